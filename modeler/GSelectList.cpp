// The selection list: forwarding, entries, and the selection commands.
#include "modeler/GSelectList.h"

#include <algorithm>
#include <unordered_map>

#include "kernel/GeoBer.h"
#include "model/GGroup.h"
#include "model/GObjectRecord.h"
#include "model/GRoot.h"
#include "model/GSegment.h"
#include "modeler/GKernova.h"

// Read at each call of Heal and handed to the healer factory, so a new value takes effect with the
// next heal command and not before.
double gHealTolerance = 1.0;

// Null goes through: a null entry, an entry of another type and a selection without a target all
// give null. The walks below rely on this, since they pass in cursors that may already be null.
GObject* GSelectionTarget(const GObject* entry) {
    const auto* selection = dynamic_cast<const GSelection*>(entry);
    return selection ? selection->Target() : nullptr;
}

namespace {

// Null when the object is null, has no parent, or has a parent that is not a list. Callers treat
// these cases alike, as there is no place to insert a neighbour.
GList* ParentListOf(const GObject* object) {
    return object ? dynamic_cast<GList*>(object->Parent()) : nullptr;
}

// An object with only some of its selectable parts picked has fewer bits set than its mask and
// does not count. MakeGroup uses this to leave partly selected objects where they are.
bool WhollySelected(const GObject* object) {
    return object->SelectedBits() == object->SelectableMask();
}

// The plane an object of `list` lies in: the list itself when it is a plane.
GObject* PlaneOfList(GObject* list) {
    return list && list->HasRole(GObjectRole::Plane) ? list : GObjectContainingPlane(list);
}

} // namespace

GSelectList::GSelectList(GKernova* modeler) : modeler_(modeler) {
    SetState(GSF_EXPANDED, true);
}

// The cursor is not carried over, because it would point at an entry of the other list. The
// entries are not copied here either: Clone adds them afterwards with CloneChildrenFrom.
GSelectList::GSelectList(const GSelectList& other) : GSelectListBase(other), modeler_(other.modeler_) {}

std::unique_ptr<GObject> GSelectList::Clone() const {
    auto copy = std::unique_ptr<GSelectList>(new GSelectList(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

// ---- Forwarding ------------------------------------------------------------------------------

std::vector<GObject*> GSelectList::SelectedObjects() const {
    // A snapshot in selection order. Commands that move, delete or reselect objects loop over this
    // copy, because such changes can add or remove entries while the loop runs. It stops at the
    // first entry without a target, so nothing behind that entry is returned.
    std::vector<GObject*> objects;
    for (GObject* entry = FirstChild(); entry; entry = entry->Next()) {
        GObject* object = GSelectionTarget(entry);
        if (!object)
            break;
        objects.push_back(object);
    }
    return objects;
}

// Walks the live entries, not a snapshot, and stops at the first one without a target. It shares
// cursor_ with FirstSelected and NextSelected and leaves it null, so a forwarded call made between
// those two ends the caller's walk: the following NextSelected gives null.
template <class Operation> void GSelectList::ForEachSelected(Operation operation) {
    for (cursor_ = FirstChild(); cursor_; cursor_ = cursor_->Next()) {
        GObject* object = GSelectionTarget(cursor_);
        if (!object)
            break;
        operation(*object);
    }
    cursor_ = nullptr;
}

// Writes a complete model of its own around the selected objects: version line, #MODEL, then the
// records between #BEGIN and #END. The same version goes into the header and to each object, so
// header and records agree.
void GSelectList::WriteRecord(std::FILE* file, GModelContainer* container, int32_t version) {
    std::fprintf(file, "#FILEVERSION %d\n", static_cast<int>(version));
    std::fputs("#MODEL\n#BEGIN\n", file);
    ForEachSelected([&](GObject& object) { object.WriteRecord(file, container, version); });
    std::fputs("#END\n", file);
}

// Like the setters below, this stores nothing in the selection list itself; each selected object
// receives the call and applies it in its own way.
void GSelectList::SetPenAll(const GPen& pen) {
    ForEachSelected([&](GObject& object) { object.SetPenAll(pen); });
}
void GSelectList::SetLineTypeAll(int lineType) {
    ForEachSelected([&](GObject& object) { object.SetLineTypeAll(lineType); });
}
void GSelectList::SetLineWidthAll(int widthIndex) {
    ForEachSelected([&](GObject& object) { object.SetLineWidthAll(widthIndex); });
}
void GSelectList::SetOwnColourFlagAll(uint8_t flag) {
    ForEachSelected([&](GObject& object) { object.SetOwnColourFlagAll(flag); });
}
void GSelectList::SetColourAll(const GColour& colour) {
    ForEachSelected([&](GObject& object) { object.SetColourAll(colour); });
}
void GSelectList::SetFillColourAll(const GColour& fill) {
    ForEachSelected([&](GObject& object) { object.SetFillColourAll(fill); });
}
void GSelectList::SetLayer(int layer) {
    ForEachSelected([&](GObject& object) { object.SetLayer(layer); });
}
void GSelectList::SetDimStyleAll(int style) {
    ForEachSelected([&](GObject& object) { object.SetDimStyleAll(style); });
}
void GSelectList::SetDimTextHeightAll(double height) {
    ForEachSelected([&](GObject& object) { object.SetDimTextHeightAll(height); });
}
void GSelectList::SetDimToleranceScaleAll(double scale) {
    ForEachSelected([&](GObject& object) { object.SetDimToleranceScaleAll(scale); });
}
void GSelectList::SetDimArrowTypeAll(int type) {
    ForEachSelected([&](GObject& object) { object.SetDimArrowTypeAll(type); });
}
void GSelectList::SetDimArrowLengthAll(double length) {
    ForEachSelected([&](GObject& object) { object.SetDimArrowLengthAll(length); });
}
void GSelectList::SetDimGapAll(double gap) {
    ForEachSelected([&](GObject& object) { object.SetDimGapAll(gap); });
}
void GSelectList::SetDimExtensionAll(double extension) {
    ForEachSelected([&](GObject& object) { object.SetDimExtensionAll(extension); });
}
// Unlike the other forwarded setters, this one also sets the flag on the selection list itself,
// not just on the selected objects.
void GSelectList::SetEmphasised(bool emphasised) {
    SetDisplay(GDF_EMPHASISED, emphasised);
    ForEachSelected([&](GObject& object) { object.SetEmphasised(emphasised); });
}
void GSelectList::Move(const GeoVec3& vector) {
    ForEachSelected([&](GObject& object) { object.Move(vector); });
}
void GSelectList::TransformSelected(const TransformRequest& request) {
    ForEachSelected([&](GObject& object) { object.TransformSelected(request); });
}
void GSelectList::Mirror(const GeoGrd& line) {
    ForEachSelected([&](GObject& object) { object.Mirror(line); });
}
void GSelectList::Rotate(const GeoGrd& axis, double angle) {
    ForEachSelected([&](GObject& object) { object.Rotate(axis, angle); });
}

// The entries are matched with the live tree first, so an entry whose object was replaced or has
// gone is dropped through DeleteEntry. The base class then clears what remains. The cursor is
// reset before that, as it would otherwise point at a deleted entry.
void GSelectList::DeleteAll() {
    ResolveEntries();
    cursor_ = nullptr;
    GList::DeleteAll();
}

// The selected objects are not regenerated from here; the list just brings its entries in line
// with the live tree and clears its own modified state.
void GSelectList::Regenerate(GModelContainer*) {
    ResolveEntries();
    SetState(GSF_MODIFIED, false);
}

// ---- Entries ---------------------------------------------------------------------------------

void GSelectList::DeleteEntry(GSelection* entry) {
    // Must come before the drop, otherwise the next NextSelected would step on from a deleted
    // entry.
    if (cursor_ == entry)
        cursor_ = nullptr;
    GSelection::Drop(entry);
}

// Matches each entry with the object that now carries its id in the live tree. An entry whose
// target is still that object stays untouched. Otherwise the entry goes, and if the id leads to
// another object, a new entry takes its position, so the selection order survives. Without a live
// root no id is resolved, and every entry that still has a target is dropped.
void GSelectList::ResolveEntries() {
    GRoot* root = modeler_ ? modeler_->LiveRoot() : nullptr;
    // One walk of the tree for all entries: a search by id per entry would make a large
    // selection cost the tree's size times the selection's.
    std::unordered_map<uint64_t, GObject*> live;
    // Id 0 is not looked up. Ids start with a null object, so one that the walk does not find
    // reads as gone in the loop below.
    for (GObject* child = FirstChild(); child; child = child->Next())
        if (const uint64_t id = static_cast<GSelection*>(child)->TargetId(); id != 0)
            live.emplace(id, nullptr);
    if (root && !live.empty())
        GObjectsWithIds(*root, live);
    for (GObject* child = FirstChild(); child;) {
        // Taken before the entry can be deleted; it also marks the position where a replacement is
        // inserted.
        GObject* next = child->Next();
        auto* entry = static_cast<GSelection*>(child);
        const auto found = live.find(entry->TargetId());
        GObject* object = found != live.end() ? found->second : nullptr;
        if (object != entry->Target()) {
            // Read before the entry goes, because the old target is reached through it. The new
            // object then gets the same mark; with no old target it gets all bits set.
            const uint32_t marks = entry->Target() ? entry->Target()->SelectionMark() : 0xFFFFFFFFu;
            DeleteEntry(entry);
            if (object) {
                InsertOwnedBefore(std::make_unique<GSelection>(object), next);
                object->SetSelectionMark(marks);
            }
        }
        child = next;
    }
}

// Null and objects that are not editable are refused before the base class sees them, leaving the
// selection as it was.
GObject* GSelectList::SetSelected(GObject* object, int mode, GObject* plane) {
    if (!object || !GObjectIsEditable(object))
        return nullptr;
    // Any mode but 1 may remove the object's entry, so a cursor resting on it is cleared first. A
    // FirstSelected/NextSelected walk then ends there, with null, instead of going on from a
    // deleted entry.
    if (cursor_ && FindEntry(object) == cursor_ && mode != 1)
        cursor_ = nullptr;
    return GSelectListBase::SetSelected(object, mode, plane);
}

GObject* GSelectList::FirstSelected() {
    cursor_ = FirstChild();
    return GSelectionTarget(cursor_);
}

GObject* GSelectList::NextSelected() {
    // Stays null once the end is reached or the cursor was reset, so further calls keep giving
    // null.
    cursor_ = cursor_ ? cursor_->Next() : nullptr;
    return GSelectionTarget(cursor_);
}

// Goes through the selection in order; for each object the object itself counts first, then the
// group around it. With a segment inside group G selected before group H, the result is G.
GObject* GSelectList::FirstGroup() const {
    for (GObject* object : SelectedObjects()) {
        if (dynamic_cast<GGroup*>(object))
            return object;
        if (GObject* group = GObjectParentGroup(object))
            return group;
    }
    return nullptr;
}

// Children without an entry are skipped, so SetSelected with mode 0 is called just for those that
// are selected.
void GSelectList::DeselectChildrenOf(const GList& list, GObject* plane) {
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        if (FindEntry(child))
            SetSelected(child, 0, plane);
}

void GSelectList::ClearSegmentStates() {
    for (GObject* object : SelectedObjects())
        if (auto* segment = dynamic_cast<GSegment*>(object))
            segment->SetPickMark(kPickNone);
}

// ---- Commands --------------------------------------------------------------------------------

void GSelectList::DeleteObjects() {
    // By id: a selected object inside another selected one is gone with its parent.
    std::vector<uint64_t> ids;
    for (GObject* object : SelectedObjects())
        ids.push_back(object->GetId());
    // Without a live root nothing is deleted, yet the selection is still emptied at the end.
    GRoot* root = modeler_ ? modeler_->LiveRoot() : nullptr;
    for (uint64_t id : ids) {
        // Looked up anew for each id, because an earlier deletion may have taken this object
        // along. With a group and its child both selected, the child's id finds nothing once the
        // group is gone.
        GObject* object = root ? root->FindById(id) : nullptr;
        if (object && object->IsDeletable())
            delete object; // its entry goes with it
    }
    DeleteAll();
}

bool GSelectList::AnyDeletable() const {
    const std::vector<GObject*> objects = SelectedObjects();
    return std::any_of(objects.begin(), objects.end(), [](GObject* object) { return object->IsDeletable(); });
}

void GSelectList::ReverseAll() {
    ForEachSelected([](GObject& object) { object.Reverse(); });
}

// Detach hands over ownership, and an object that gives none is passed over. The selection is
// emptied afterwards, whether or not everything moved.
void GSelectList::MoveInto(GList& list) {
    for (GObject* object : SelectedObjects())
        if (std::unique_ptr<GObject> detached = object->Detach())
            list.InsertOwnedAfter(std::move(detached));
    DeleteAll();
}

namespace {

// The operand list embedded in an operator. The operators live above this layer; their list is
// reached through the list search by its fixed name "Op" and known by its role and its owner.
GList* OperandListOf(GObject& op) {
    // Anything that is not an operator is turned away before its lists are searched.
    if (!op.HasRole(GObjectRole::Operator))
        return nullptr;
    auto* operator_ = dynamic_cast<GList*>(&op);
    GList* list = operator_ ? operator_->FindListByName("Op") : nullptr;
    if (!list || !list->HasRole(GObjectRole::OperandList) || list->Parent() != &op) {
        // An operator named "Op" finds itself first; its first operand still knows the list.
        GObject* operand = op.SearchFirstChild();
        list = operand ? dynamic_cast<GList*>(operand->Parent()) : nullptr;
    }
    // The role is tested again because the fallback takes whatever list the first operand lies in,
    // which need not be an operand list.
    return list && list->HasRole(GObjectRole::OperandList) ? list : nullptr;
}

} // namespace

// False means no operand list was found, with objects and selection untouched. True means the
// command ran and the selection was emptied, even if no object could be moved.
bool GSelectList::MoveIntoOperator(GObject& op) {
    GList* operands = OperandListOf(op);
    if (!operands)
        return false;
    for (GObject* object : SelectedObjects()) {
        // An object that contains the operator cannot become its operand: the tree would then hold
        // a loop.
        if (GObjectIsInSubtree(&op, object))
            continue;
        if (std::unique_ptr<GObject> detached = object->Detach()) {
            // Kept because the owning pointer is empty after the insertion. LastChild is read
            // again for each object, so the operands are appended in selection order.
            GObject* raw = detached.get();
            if (operands->InsertOwnedAfter(std::move(detached), operands->LastChild()))
                raw->SetModified(true);
        }
    }
    DeleteAll();
    return true;
}

// The first object goes before the reference and each later one after the object placed last,
// which keeps the selection order: A, B, C moved before R give A, B, C, R. An object that contains
// the last placed one is skipped, and a failed move ends the loop.
void GSelectList::MoveBefore(GObject* reference) {
    GList* list = ParentListOf(reference);
    const std::vector<GObject*> objects = SelectedObjects();
    if (!list || objects.empty() || !reference->TopRoot())
        return;
    GObject* placed = list->MoveChildBefore(objects.front(), reference);
    for (size_t i = 1; i < objects.size() && placed; ++i)
        if (!GObjectIsInSubtree(placed, objects[i]))
            placed = list->MoveChildAfter(objects[i], placed);
    DeleteAll();
}

void GSelectList::MoveAfter(GObject* reference) {
    GList* list = ParentListOf(reference);
    const std::vector<GObject*> objects = SelectedObjects();
    if (!list || objects.empty() || !reference->TopRoot())
        return;
    // Starts at the reference and moves on with each placed object, so A and B moved after R give
    // R, A, B. Putting each directly after R would reverse them.
    GObject* placed = reference;
    for (GObject* object : objects)
        if (!GObjectIsInSubtree(reference, object))
            placed = list->MoveChildAfter(object, placed);
    DeleteAll();
}

// A given parent list wins; without one the group goes into the list of the reference. Null is
// returned when neither gives a list, when the insertion fails or when nothing was selected.
GGroup* GSelectList::MakeGroup(GList* parent, GObject* reference) {
    if (!parent)
        parent = ParentListOf(reference);
    if (!parent)
        return nullptr;
    auto owned = std::make_unique<GGroup>(std::string_view{}, true);
    owned->SetId(GTakeNextObjectId());
    auto* group = static_cast<GGroup*>(parent->InsertOwnedAfter(std::move(owned), reference));
    if (!group)
        return nullptr;
    // Noted before the objects move, so that the test below does not depend on what moving them
    // does to their entries.
    const bool hadEntries = FirstChild() != nullptr;
    for (GObject* object : SelectedObjects())
        if (WhollySelected(object) && !GObjectIsInSubtree(group, object))
            group->MoveChildAfter(object);
    if (!hadEntries) {
        delete group;
        return nullptr;
    }
    // The old entries go first, which leaves the new group as the sole selection.
    DeleteAll();
    SetSelected(group, 1, PlaneOfList(parent));
    return group;
}

void GSelectList::Ungroup() {
    const std::vector<GObject*> objects = SelectedObjects();
    // The snapshot is processed from last to first. Objects that are not groups are passed over
    // and stay selected.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        auto* group = dynamic_cast<GGroup*>(*it);
        if (!group)
            continue;
        group->BreakUp();
        GList* parent = ParentListOf(group);
        if (!parent)
            continue;
        // Read while the group is still in the tree, since the children are selected with this
        // plane.
        GObject* plane = GObjectContainingPlane(group);
        // Each child is placed after the one before it, starting at the group. A group G with
        // children a and b gives G, a, b in the parent, and a, b once G is deleted, so order and
        // position are kept.
        GObject* placed = group;
        while (GObject* child = group->FirstChild()) {
            placed = parent->MoveChildAfter(child, placed);
            if (!placed)
                break;
            if (!child->HasRole(GObjectRole::Plane) && !FindEntry(child))
                SetSelected(child, 1, plane);
        }
        // Removed before the group itself, so neither an entry nor the cursor is left pointing to
        // a deleted object.
        if (GSelection* entry = FindEntry(group))
            DeleteEntry(entry);
        delete group;
    }
}

void GSelectList::MergeGeometryInto(GList& list) {
    auto owned = std::make_unique<GGroup>(std::string_view{}, true);
    owned->SetId(GTakeNextObjectId());
    GGroup* group = owned.get();
    for (GObject* object : SelectedObjects())
        GListCollectGeometry(group, object);
    // Tested before anything changes: when no geometry was collected, the selection stays as it
    // was and the temporary group is freed with its owner.
    if (group->IsEmpty())
        return;
    DeleteAll();
    list.InsertOwnedAfter(std::move(owned));
    // Ungroup works on the selection, so the new group has to be its only entry. After it, the
    // collected pieces lie directly in the list and are themselves selected.
    SetSelected(group, 1, PlaneOfList(&list));
    Ungroup();
}

// The first selected object with a box that is not empty is the reference and stays put; the
// others move along one axis. With a reference from x 10 to 30 and a box from 50 to 60, kind 0
// shifts by -40 (xmin to xmin), kind 1 by -35 (centre to centre) and kind 2 by -30 (xmax to xmax).
// Kinds 4, 8 and 32 do the same in y for ymax, centre and ymin.
void GSelectList::Align(int kind) {
    bool haveReference = false;
    GBox2 reference;
    for (GObject* object : SelectedObjects()) {
        const GBox2 box = object->GetBox2D();
        if (box.IsEmpty())
            continue;
        if (!haveReference) {
            reference = box;
            haveReference = true;
            continue;
        }
        GeoVec3 shift;
        switch (kind) {
        case 0:
            shift.x = reference.xmin - box.xmin;
            break;
        case 1:
            shift.x = (reference.xmin + reference.xmax) / 2.0 - (box.xmin + box.xmax) / 2.0;
            break;
        case 2:
            shift.x = reference.xmax - box.xmax;
            break;
        case 4:
            shift.y = reference.ymax - box.ymax;
            break;
        case 8:
            shift.y = (reference.ymin + reference.ymax) / 2.0 - (box.ymin + box.ymax) / 2.0;
            break;
        case 32:
            shift.y = reference.ymin - box.ymin;
            break;
        default:
            break;
        }
        object->Move(shift);
    }
}

GHealReport GSelectList::Heal() {
    // Without a healer in the container's services the command heals nothing.
    const GContourHealerFactory* factory = modeler_ ? &modeler_->Services().ContourHealerFactory() : nullptr;
    // Both the pointer and the factory behind it are tested, since a container may have none set.
    // An empty report is returned then, and also when the factory gives no healer.
    std::unique_ptr<GContourHealing> healer = factory && *factory ? (*factory)(gHealTolerance) : nullptr;
    if (!healer)
        return {};
    std::vector<GObject*> objects = SelectedObjects();
    // A removed piece takes its selection entry with it (GObject's destructor).
    return healer->HealObjects(objects);
}

namespace {

// A chain member: a curve object (not a guide) or a rigid group whose contour is a valid,
// open curve of some length.
bool IsChainCandidate(const GObject& object) {
    const bool curve = object.HasRole(GObjectRole::Segment) && !object.HasRole(GObjectRole::Guide);
    const bool rigidGroup = dynamic_cast<const GGroup*>(&object) && object.HasFlag(GOF_RIGID);
    if (!curve && !rigidGroup)
        return false;
    const GeoSeg& contour = object.GetContour();
    // The ends are compared as well as the closed flag: a curve whose ends coincide offers no free
    // end to continue a chain.
    return contour.IsValid() && !contour.IsClosed() &&
           !GeoVec3Equal(contour.StartPoint(), contour.EndPoint());
}

// The displayed objects of the plane, descending into groups that are not rigid.
void CollectChainCandidates(const GObject& list, std::vector<GObject*>& out) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        // Skipping an object here also skips everything below it, so the contents of a hidden
        // group or a nested plane are not collected.
        if (!child->IsDisplayed() || child->HasRole(GObjectRole::Plane))
            continue;
        // A rigid group is taken as one piece or left out; its members are never offered singly.
        if (IsChainCandidate(*child))
            out.push_back(child);
        else if (dynamic_cast<GList*>(child) && !child->HasFlag(GOF_RIGID))
            CollectChainCandidates(*child, out);
    }
}

} // namespace

// Grows a chain from the object in both directions over candidates of the same plane that share an
// end point, then applies the mode to every member. The start has to be a segment with a valid
// contour; rigid groups can join a chain but not start one.
void GSelectList::SelectChain(GObject* object, int mode, GObject* plane) {
    if (!object || !plane || object->HasRole(GObjectRole::Plane) || GObjectContainingPlane(object) != plane ||
        !GObjectIsEditable(object))
        return;
    if (!object->HasRole(GObjectRole::Segment) || !object->GetContour().IsValid())
        return;
    GeoVec3 chainStart = object->GetContour().StartPoint();
    GeoVec3 chainEnd = object->GetContour().EndPoint();
    std::vector<GObject*> candidates;
    CollectChainCandidates(*plane, candidates);
    std::vector<GObject*> members{object};
    // Passes repeat until one adds nothing, as a piece may fit only after a later one has joined.
    // With a chain from 0 to 1 and candidates 2-3 and 2-1, the first pass takes 2-1 (end now 2),
    // the second takes 2-3 (end now 3) and the third finds nothing.
    for (bool added = true; added;) {
        added = false;
        for (GObject* candidate : candidates) {
            if (std::find(members.begin(), members.end(), candidate) != members.end())
                continue;
            const GeoSeg& contour = candidate->GetContour();
            const GeoVec3 start = contour.StartPoint();
            const GeoVec3 end = contour.EndPoint();
            if (GeoVec3Equal(start, chainEnd) || GeoVec3Equal(end, chainEnd)) {
                // The joined piece may run either way; its far end becomes the new chain end. At a
                // fork the candidate met first therefore takes the end.
                chainEnd = GeoVec3Equal(start, chainEnd) ? end : start;
            } else if (GeoVec3Equal(start, chainStart) || GeoVec3Equal(end, chainStart)) {
                chainStart = GeoVec3Equal(start, chainStart) ? end : start;
            } else {
                continue;
            }
            members.push_back(candidate);
            added = true;
        }
    }
    // The contour is built from clones, so the members stay in their own lists; the clones go when
    // this temporary group does.
    GGroup chain;
    for (GObject* member : members)
        chain.InsertOwnedAfter(member->Clone());
    const GeoBer region = chain.RegionFromMembers();
    // Holds the first contour of the region, or an empty one when the members form none, so no
    // contour of an earlier chain remains.
    chainContour_ = region.Count() > 0 ? region.SegmentAt(0) : GeoSeg();
    for (GObject* member : members)
        SetSelected(member, mode, plane);
}
