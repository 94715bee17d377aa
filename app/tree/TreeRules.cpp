// The icon table, the item label and the drop rules of the model tree.
#include "app/tree/TreeRules.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCSet.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/GCNCCode.h"
#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "model/GArc.h"
#include "model/GArea.h"
#include "model/GBezier.h"
#include "model/GCNCOrigin.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GImage.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GPointlist.h"
#include "model/GPolyline.h"
#include "model/GSegment.h"
#include "model/GSpline.h"
#include "shapes/GCNCBlank.h"
#include "shapes/GCirCap.h"
#include "shapes/GClone.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "shapes/GOblong.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOpCircuit.h"
#include "shapes/GOpCircuitBore.h"
#include "shapes/GOpCircuitPath.h"
#include "shapes/GOpCut.h"
#include "shapes/GOpExtract.h"
#include "shapes/GOpFillet.h"
#include "shapes/GOpLinPatt.h"
#include "shapes/GOpMirror.h"
#include "shapes/GOpRotPatt.h"
#include "shapes/GOpScale.h"
#include "shapes/GOpThick.h"
#include "shapes/GOpWall.h"
#include "shapes/GPolygon.h"
#include "shapes/GPolylob.h"
#include "shapes/GPulley.h"
#include "shapes/GRect.h"
#include "shapes/GSector.h"
#include "shapes/GSpokes.h"
#include "shapes/GTrapez.h"

namespace {

// True for T and for classes derived from it, since GObjectAs gives null only when the object is
// no T. That is why the order of kIconRows decides which icon a derived class gets.
template <class T> bool Is(GObject* object) {
    return GObjectAs<T>(object) != nullptr;
}

// Read both by the rows and by the cache key of TreeIconIndex, so the two agree on which form an
// object has.
bool HasUnit(GObject* object) {
    return object->HasFlag(GOF_UNIT);
}

bool HasRigid(GObject* object) {
    return object->HasFlag(GOF_RIGID);
}

// The tests are plain function pointers: the lambdas of the table capture nothing, so they convert
// and the table can be constexpr. A test may depend only on the object's class, HasUnit and
// HasRigid, because TreeIconIndex reuses one answer for all objects that agree in these three.
struct IconRow {
    int index;
    bool (*matches)(GObject*);
};

// Searched from the top: a derived class comes before its bases, and the unit and rigid forms of
// a class before its plain form.
constexpr std::array kIconRows{
    IconRow{86, [](GObject* o) { return Is<GOpRotPatt>(o); }},
    IconRow{85, [](GObject* o) { return Is<GOpLinPatt>(o); }},
    IconRow{84, [](GObject* o) { return Is<GOpExtract>(o) && !Is<GCNCBlank>(o); }},
    IconRow{83, [](GObject* o) { return Is<GOpMirror>(o); }},
    IconRow{82, [](GObject* o) { return Is<GOpScale>(o); }},
    IconRow{81, [](GObject* o) { return Is<GOpFillet>(o); }},
    IconRow{80, [](GObject* o) { return Is<GOpWall>(o); }},
    IconRow{79, [](GObject* o) { return Is<GOpThick>(o); }},
    IconRow{78, [](GObject* o) { return Is<GOpInt>(o); }},
    IconRow{77, [](GObject* o) { return Is<GOpSub>(o); }},
    IconRow{76, [](GObject* o) { return Is<GOpAdd>(o); }},
    IconRow{75, [](GObject* o) { return Is<GOpCircuitBore>(o); }},
    IconRow{74, [](GObject* o) { return Is<GOpCircuitPath>(o); }},
    IconRow{73, [](GObject* o) { return Is<GOpCircuit>(o); }},
    IconRow{72, [](GObject* o) { return Is<GClone>(o); }},
    IconRow{70, [](GObject* o) { return Is<GPulley>(o); }},
    IconRow{65, [](GObject* o) { return Is<GSpokes>(o); }},
    IconRow{64, [](GObject* o) { return Is<GHoleCircle>(o); }},
    IconRow{63, [](GObject* o) { return Is<GHoleLine>(o); }},
    IconRow{62, [](GObject* o) { return Is<GPolylob>(o); }},
    IconRow{61, [](GObject* o) { return Is<GPolygon>(o); }},
    IconRow{60, [](GObject* o) { return Is<GOblong>(o); }},
    IconRow{59, [](GObject* o) { return Is<GTrapez>(o); }},
    IconRow{58, [](GObject* o) { return Is<GRect>(o); }},
    IconRow{57, [](GObject* o) { return Is<GSector>(o); }},
    IconRow{56, [](GObject* o) { return Is<GCirCap>(o); }},
    IconRow{41, [](GObject* o) { return Is<GCNCBeamLead>(o); }},
    IconRow{40, [](GObject* o) { return Is<GCNCBegin>(o); }},
    IconRow{39, [](GObject* o) { return Is<GCNCLead>(o); }},
    IconRow{38, [](GObject* o) { return Is<GCNCBeamMTab>(o); }},
    IconRow{37, [](GObject* o) { return Is<GCNCBeamTab>(o); }},
    IconRow{36, [](GObject* o) { return Is<GCNCMTab>(o); }},
    IconRow{35, [](GObject* o) { return Is<GCNCTab>(o); }},
    IconRow{34, [](GObject* o) { return Is<GCNCOrigin>(o); }},
    IconRow{33, [](GObject* o) { return Is<GCNCCode>(o); }},
    IconRow{32, [](GObject* o) { return Is<GCNCBore>(o); }},
    IconRow{31, [](GObject* o) { return Is<GCNCCarve>(o); }},
    IconRow{30, [](GObject* o) { return Is<GCNCBeam>(o) && HasUnit(o); }},
    IconRow{29, [](GObject* o) { return Is<GCNCBeam>(o); }},
    IconRow{28, [](GObject* o) { return Is<GCNCDrag>(o) && HasUnit(o); }},
    IconRow{27, [](GObject* o) { return Is<GCNCDrag>(o); }},
    IconRow{26, [](GObject* o) { return Is<GCNCSet>(o) && HasUnit(o); }},
    IconRow{25, [](GObject* o) { return Is<GCNCSet>(o); }},
    IconRow{24, [](GObject* o) { return Is<GCNCBlank>(o); }},
    IconRow{23, [](GObject* o) { return Is<GImage>(o); }},
    IconRow{22, [](GObject* o) { return Is<GTTText>(o); }},
    IconRow{21, [](GObject* o) { return Is<GVText>(o); }},
    IconRow{20, [](GObject* o) { return Is<GCircle>(o); }},
    IconRow{19, [](GObject* o) { return Is<GStraight>(o); }},
    IconRow{18, [](GObject* o) { return Is<GCenter>(o); }},
    IconRow{17, [](GObject* o) { return Is<GPolyline>(o); }},
    IconRow{16, [](GObject* o) { return Is<GSpline>(o); }},
    IconRow{15, [](GObject* o) { return Is<GBezier>(o); }},
    IconRow{14, [](GObject* o) { return Is<GEllipse>(o); }},
    IconRow{13, [](GObject* o) { return Is<GArc>(o); }},
    IconRow{12, [](GObject* o) { return Is<GLine>(o); }},
    IconRow{11, [](GObject* o) { return Is<GSegment>(o); }},
    IconRow{10, [](GObject* o) { return Is<GPointlist>(o); }},
    IconRow{9, [](GObject* o) { return Is<GPoint>(o); }},
    IconRow{8, [](GObject* o) { return Is<GPlane>(o); }},
    IconRow{7, [](GObject* o) { return Is<GArea>(o); }},
    IconRow{6, [](GObject* o) { return Is<GLoop>(o); }},
    IconRow{5, [](GObject* o) { return Is<GPath>(o); }},
    IconRow{4, [](GObject* o) { return Is<GGroup>(o) && HasRigid(o) && HasUnit(o); }},
    IconRow{2, [](GObject* o) { return Is<GGroup>(o) && HasUnit(o); }},
    IconRow{3, [](GObject* o) { return Is<GGroup>(o) && HasRigid(o); }},
    IconRow{1, [](GObject* o) { return Is<GGroup>(o); }},
};

// The first matching row wins, so a group with both flags stops at row 4 before the rows for unit
// alone (2) and rigid alone (3) are tried. The object must not be null, as the flag tests
// dereference it; TreeIconIndex rules that out first.
int SearchIconRows(GObject* object) {
    for (const IconRow& row : kIconRows) {
        if (row.matches(object))
            return row.index;
    }
    return 0;
}

} // namespace

int TreeIconIndex(GObject* object) {
    // The link is replaced before anything else is read, so class, unit and rigid all come from
    // the final target and not from the link. A chain that yields no object gets icon 0.
    if (GObjectAs<GLink>(object) != nullptr)
        object = GLinkResolveChain(object);
    if (object == nullptr)
        return 0;
    // The rows ask only the object's class and its unit and rigid bits: the answer for that
    // pair is searched once (a tree of many objects of few classes would otherwise run dozens
    // of type tests per item at every rebuild).
    struct Key {
        std::type_index type;
        bool unit;
        bool rigid;
        // Compares all three members, so two keys that share a hash still keep separate answers.
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            // The two constants differ, so the four flag combinations of one class give four
            // different hashes: the class hash combined with 0, 0x9E37, 0x79B9 or 0xE78E.
            return key.type.hash_code() ^ (key.unit ? 0x9E37u : 0u) ^ (key.rigid ? 0x79B9u : 0u);
        }
    };
    // Kept for the whole run and shared by all trees. It holds classes and flags but no object
    // pointers, so deleting an object leaves nothing stale here, and it grows to four entries per
    // class at the most.
    static std::unordered_map<Key, int, KeyHash> known;
    // typeid of a reference to a polymorphic object gives its real class. Taken from the pointer
    // it would be the same type for all objects, and they would share the first icon found.
    const GObject& typed = *object;
    const Key key{std::type_index(typeid(typed)), HasUnit(object), HasRigid(object)};
    const auto found = known.find(key);
    if (found != known.end())
        return found->second;
    const int index = SearchIconRows(object);
    // An answer of 0 is stored as well, so a class without a row is searched only once for each
    // flag combination.
    known.emplace(key, index);
    return index;
}

// The limits rise from test to test, so each test needs only its upper end: 24 gives 20, 25 to 29
// give 24, 30 gives 28. Every value returned must also stand in kTreeIconEdges. Heights under 16,
// even negative ones, still give 16.
int TreeIconEdgeForItemHeight(int itemHeight) {
    if (itemHeight < 20)
        return 16;
    if (itemHeight <= 24)
        return 20;
    if (itemHeight < 30)
        return 24;
    if (itemHeight <= 34)
        return 28;
    if (itemHeight < 40)
        return 32;
    if (itemHeight < 50)
        return 40;
    return 48;
}

// The parentheses go on first and the asterisks around them: a modified operator "Cut" that cannot
// be picked reads "*(Cut)*".
std::string TreeItemLabel(const GObject& object) {
    std::string label = object.GetLabel();
    if (!object.HasFlag(GOF_PICKABLE))
        label = "(" + label + ")";
    if (object.HasRole(GObjectRole::Operator) && object.HasState(GSF_MODIFIED))
        label = "*" + label + "*";
    return label;
}

// For top 100, height 21 and y 106, fromCentre is 212 - 221 = -9, within the limit 21 / 2 = 10, so
// the drop is Onto; y 105 gives -11 and is Before. Exactly on the centre, an item that takes
// nothing inside gives After.
TreeDropPlace TreeDropPlacement(int itemTop, int itemHeight, int y, bool takesInside) {
    // Twice the distances, so that the quarter band of an odd height is not rounded away.
    const int fromCentre = 2 * y - (2 * itemTop + itemHeight);
    // Half the height is the limit because the distance is doubled: it stands for a quarter on
    // either side of the centre.
    if (takesInside && std::abs(fromCentre) <= itemHeight / 2)
        return TreeDropPlace::Onto;
    return fromCentre < 0 ? TreeDropPlace::Before : TreeDropPlace::After;
}

GObject* TreeDropSet(GObject* target) {
    if (target == nullptr)
        return nullptr;
    // A set answers for itself alone: one with children gives null here and its ancestors are not
    // asked.
    if (target->HasRole(GObjectRole::MachiningSet)) {
        const auto* set = GObjectAs<GList>(target);
        return set != nullptr && set->IsEmpty() ? target : nullptr;
    }
    // The search starts at the parent and accepts a set whether or not it is empty, since it
    // already contains the target.
    for (GObject* up = target->Parent(); up != nullptr; up = up->Parent()) {
        if (up->HasRole(GObjectRole::MachiningSet))
            return up;
    }
    return nullptr;
}

GText* TreeText(GObject* object) {
    // Only the texts carry the text filter bit: the cast is tried on those alone, so that a
    // rebuild of many other objects pays no cross cast.
    constexpr uint64_t kTextFilterBit = 0x400000;
    // A text class whose FilterBits lack this bit would not be recognised as a text anywhere in
    // the tree rules. The bit alone is not enough either: the cast below still decides.
    if (object == nullptr || (object->FilterBits() & kTextFilterBit) == 0)
        return nullptr;
    return dynamic_cast<GText*>(object);
}

bool TreeTakesInside(GObject* target) {
    if (target == nullptr)
        return false;
    // A TrueType text is an area, whose loops are generated: whether the text itself is generated
    // is its parent's answer.
    if (GText* text = TreeText(target))
        return text->Children().IsEmpty() &&
               (target->Parent() == nullptr || !target->Parent()->IsGenerated());
    // Operators are settled by their operands here and never reach the list tests below.
    if (target->HasRole(GObjectRole::Operator))
        return !target->HasOperands();
    const auto* list = GObjectAs<GList>(target);
    if (list == nullptr || !list->IsEmpty())
        return false;
    // Only the group is refused when generated; an empty tab group is accepted either way.
    return GObjectAs<GCNCMTab>(target) != nullptr ||
           (GObjectAs<GGroup>(target) != nullptr && !target->IsGenerated());
}

// The walk starts at the object itself, so an object counts as inside itself. A null object gives
// false, even with a null ancestor.
bool TreeIsInside(const GObject* object, const GObject* ancestor) {
    for (const GObject* up = object; up != nullptr; up = up->Parent()) {
        if (up == ancestor)
            return true;
    }
    return false;
}

// For places {2, 0, 1, 3} the entries 1, 2 and 3 form the longest rising run, so the result is
// {false, true, true, true} and only the first item moves.
std::vector<bool> TreeItemsKeptInOrder(const std::vector<size_t>& places) {
    // Patience sorting: `tails[k]` is the entry ending the rising run of length k + 1 with the
    // smallest last place so far; each entry remembers the entry before it in its run.
    std::vector<size_t> tails;
    // The size of the list is no valid entry, so it marks an entry that starts its run.
    std::vector<size_t> before(places.size(), places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        // The binary search is valid because the places of the entries in `tails` rise from front
        // to back. The comparison takes an entry on the left and a place on the right, so only the
        // left one is looked up.
        const auto at = std::lower_bound(tails.begin(), tails.end(), places[i],
                                         [&](size_t entry, size_t place) { return places[entry] < place; });
        if (at != tails.begin())
            before[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool> kept(places.size(), false);
    // The run is followed backwards through `before`, as `tails` itself need not be a run: places
    // {1, 2, 0} leave the entries 2 and 1 in it, while the walk from entry 1 to entry 0 finds the
    // true run. The mark for a run's start ends the loop, and an empty list never enters it.
    for (size_t i = tails.empty() ? places.size() : tails.back(); i < places.size(); i = before[i])
        kept[i] = true;
    return kept;
}
