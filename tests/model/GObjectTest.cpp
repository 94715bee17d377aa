// The model object: construction and copies, ids, default names, pen resolution, switching,
// view state and the walks up the tree.
#include "model/GObject.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "model/DrawStyle.h"
#include "model/GGroupDevice.h"
#include "model/GList.h"
#include "model/GRecordKeywords.h"
#include "model/LayerTable.h"
#include "model/LocalizedText.h"
#include "tests/model/ModelTestObjects.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Sets the current layer table for the length of a test.
class LayerTableScope {
public:
    // Keeps the previous table and puts it back at the end of the scope, so scopes can be nested.
    // The table is not owned: it has to be declared before the scope, so that it is destroyed
    // after it.
    explicit LayerTableScope(LayerTable* table) : saved_(gLayerTable) { gLayerTable = table; }
    ~LayerTableScope() { gLayerTable = saved_; }

private:
    // The table that was current before, which may be null.
    LayerTable* saved_;
};

// An object takes its layer from the current table when it is constructed. The first leaf is made
// before the scope is opened and stays on layer 0, the second is made inside it and gets the
// active layer 7. Id 0 stands for an object that has been given none yet.
TEST(GObject, NewObjectDefaults) {
    LayerTable table;
    table.activeLayer = 7;
    TestLeaf withoutTable("a");
    LayerTableScope scope(&table);
    TestLeaf withTable("b");
    EXPECT_EQ(withoutTable.Flags(), 0x39);
    EXPECT_EQ(withoutTable.State(), GSF_LAYER_VISIBLE);
    EXPECT_EQ(withoutTable.DrawMode(), GDrawMode::DRAW_NORMAL);
    EXPECT_EQ(withoutTable.GetId(), 0u);
    EXPECT_EQ(withoutTable.Layer(), 0);
    EXPECT_EQ(withTable.Layer(), 7);
    EXPECT_TRUE(withoutTable.CachedBox().IsEmpty());
}

// A copy takes over identity and content, here id, name, selection mark and reference positions,
// but not the passing state of the view: draw mode, emphasis, modified mark and a switched-off
// view flag are back at their defaults.
TEST(GObject, CopyKeepsIdAndNameAndComesOutNormal) {
    TestLeaf original("Teil");
    original.SetId(4711);
    original.SetDrawMode(GDrawMode::DRAW_HIDDEN);
    original.SetFlags(GOF_VIEW_VISIBLE, false);
    original.SetModified(true);
    original.SetEmphasised(true);
    original.SetSelectionMark(5);
    // AddRefPosId takes the position from this global, so it has to be set first. ControlPoint(99)
    // later returns the point stored for that id.
    gRefPosQueryPoint = {1, 2, 3};
    original.AddRefPosId(99);
    std::unique_ptr<GObject> copy = original.Clone();
    EXPECT_EQ(copy->GetId(), 4711u);
    EXPECT_EQ(copy->GetName(), "Teil");
    EXPECT_TRUE(copy->HasFlag(GOF_VIEW_VISIBLE));
    EXPECT_FALSE(copy->HasState(GSF_MODIFIED));
    EXPECT_FALSE(copy->HasDisplay(GDF_EMPHASISED));
    EXPECT_EQ(copy->DrawMode(), GDrawMode::DRAW_NORMAL);
    EXPECT_EQ(copy->SelectionMark(), 5u);
    EXPECT_EQ(copy->ControlPoint(99), (GeoVec3{1, 2, 3}));
    original.Move({1, 0, 0});
    EXPECT_EQ(copy->ControlPoint(99), (GeoVec3{1, 2, 3})); // a deep copy
}

// A new leaf has id 0, so a plain comparison would find it when asked for 0. Zero means no id and
// must match nothing, through links as well.
TEST(GObject, FindByIdNeverMatchesZero) {
    TestLeaf leaf;
    EXPECT_EQ(leaf.FindById(0), nullptr);
    leaf.SetId(3);
    EXPECT_EQ(leaf.FindById(3), &leaf);
    EXPECT_EQ(leaf.FindByIdViaLinks(0), nullptr);
}

// The object's own switch, the visibility of its layer and the draw mode must all allow it. Each
// of the first three failing rows breaks one of them, while fading changes the look and not the
// visibility.
TEST(GObject, IsDisplayed) {
    struct Row {
        const char* name;
        bool on;
        bool layerVisible;
        GDrawMode mode;
        bool displayed;
    };
    const Row rows[] = {
        {"normal", true, true, GDrawMode::DRAW_NORMAL, true},
        {"hidden mode", true, true, GDrawMode::DRAW_HIDDEN, false},
        {"off", false, true, GDrawMode::DRAW_NORMAL, false},
        {"layer hidden", true, false, GDrawMode::DRAW_NORMAL, false},
        {"faded is shown", true, true, GDrawMode::DRAW_FADED, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestLeaf leaf;
        leaf.SetOn(row.on);
        leaf.SetState(GSF_LAYER_VISIBLE, row.layerVisible);
        leaf.SetDrawMode(row.mode);
        EXPECT_EQ(leaf.IsDisplayed(), row.displayed);
    }
}

// Layer n is bit n - 1 of the mask. 0b011 covers layers 1 and 2 and so hides layer 3, 0b100 shows
// it. Layer 0 has no bit, which is why an empty mask leaves it visible.
TEST(GObject, LayerZeroIsVisibleUnderEveryMask) {
    TestLeaf leaf;
    leaf.ApplyLayerMask(0);
    EXPECT_TRUE(leaf.HasState(GSF_LAYER_VISIBLE));
    leaf.StoreLayer(3);
    leaf.ApplyLayerMask(0b011);
    EXPECT_FALSE(leaf.HasState(GSF_LAYER_VISIBLE));
    leaf.ApplyLayerMask(0b100);
    EXPECT_TRUE(leaf.HasState(GSF_LAYER_VISIBLE));
}

// ---- Ids --------------------------------------------------------------------------------

TEST(GObjectIds, FreshProcessHandsOutFromTheStartValue) {
    // The threadsafe style runs the test binary again for the child, so globals have their start
    // values there. The fast style would fork this process and carry over a counter that earlier
    // tests have moved.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process starts afresh, so the counter is at its start value there.
    EXPECT_EXIT(
        {
            TestLeaf a;
            TestLeaf b;
            const bool ok = gNextObjectId == 125358 && a.NewId(false) == 125358 && b.NewId(false) == 125359;
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(GObjectIds, ReadingAnIdRaisesTheCounterAboveIt) {
    // The counter is put back by hand at the end. The checks in between are EXPECT and not ASSERT,
    // since an ASSERT that fails would return before the counter is restored.
    const uint64_t saved = gNextObjectId;
    struct Row {
        uint64_t counter;
        uint64_t read;
        uint64_t expected;
    };
    const Row rows[] = {
        {130000, 200000, 200001},                     // above: the counter moves past it
        {130000, 130000, 130001},                     // equal: that id must not be handed out again
        {130000, 5000, 130000},                       // below: unchanged
        {130000, (1ull << 40) + 5, (1ull << 40) + 6}, // beyond 32 bits
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.read);
        gNextObjectId = row.counter;
        TestLeaf leaf;
        leaf.SetIdRaisingCounter(row.read);
        EXPECT_EQ(leaf.GetId(), row.read);
        EXPECT_EQ(gNextObjectId, row.expected);
        // The next id handed out must differ from the one read. With the counter at 130000 and id
        // 130000 read, the new leaf gets 130001.
        EXPECT_NE(TestLeaf().NewId(false), row.read);
    }
    gNextObjectId = saved;
}

// At the top of the range the counter stands still instead of going on to 0, which means no id.
// From UINT64_MAX - 1 the first call moves it to UINT64_MAX, and further calls leave it there and
// return that same value.
TEST(GObjectIds, CounterNeverWraps) {
    const uint64_t saved = gNextObjectId;
    gNextObjectId = UINT64_MAX - 1;
    EXPECT_EQ(GTakeNextObjectId(), UINT64_MAX - 1);
    GTakeNextObjectId();
    EXPECT_EQ(gNextObjectId, UINT64_MAX);
    EXPECT_EQ(GTakeNextObjectId(), UINT64_MAX);
    EXPECT_NE(gNextObjectId, 0u);
    gNextObjectId = saved;
}

// The root and the base plane are known by fixed ids, 1 and 4369, so Renumber leaves them alone
// and takes no number for them. The counter is passed by reference and moves from 500 to 501 for
// the one object that gets a new id.
TEST(GObjectIds, RenumberKeepsRootAndBasePlaneIds) {
    uint64_t counter = 500;
    TestLeaf root, plane, other;
    root.SetId(kRootId);
    plane.SetId(kBasePlaneId);
    other.SetId(77);
    root.Renumber(counter);
    plane.Renumber(counter);
    EXPECT_EQ(counter, 500u);
    other.Renumber(counter);
    EXPECT_EQ(root.GetId(), 1u);
    EXPECT_EQ(plane.GetId(), 4369u);
    EXPECT_EQ(other.GetId(), 500u);
    EXPECT_EQ(counter, 501u);
}

TEST(GObjectIds, ReplaceIdNotificationUsesFull64BitIds) {
    TestLeaf leaf;
    // The low 32 bits of this id are 17. A comparison cut to 32 bits would take the first
    // notification, meant for id 17, as its own and change the id to 5.
    const uint64_t big = (1ull << 33) + 17;
    leaf.SetId(big);
    leaf.Notify(GNotification::ReplaceId(17, 5)); // the low word alone is another id
    EXPECT_EQ(leaf.GetId(), big);
    leaf.Notify(GNotification::ReplaceId(big, (1ull << 35)));
    EXPECT_EQ(leaf.GetId(), 1ull << 35);
}

// ---- Default names ----------------------------------------------------------------------

TEST(GObjectNames, FirstUnnamedListIsListe1AndEnglishContinuesTheCounter) {
    // A child process is needed because the count for free objects lasts as long as the process.
    // The two languages share one count per class, so the English name gets number 2. The language
    // set here ends with the child and needs no restoring.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fresh process: no list has been named before.
    EXPECT_EXIT(
        {
            gUiLanguage = 0;
            GList first;
            first.NewId(false);
            gUiLanguage = 1;
            GList second;
            second.NewId(false);
            std::exit(first.GetName() == "Liste1" && second.GetName() == "list2" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A name whose stem is not the type name is counted on from its own digits, and a stem without
// digits starts at 1. The long row has more digits than a 64-bit number can hold, so the addition
// must work on the text; its carry runs into the leading zero.
TEST(GObjectNames, ForeignStemCountsOnWithoutTheCounter) {
    UiLanguageScope german(0);
    TestLeaf probe;
    const std::string before = probe.MakeDefaultName(); // "Objekt<n>", the counter moves on
    TestLeaf foo("Foo7");
    EXPECT_EQ(foo.MakeDefaultName(), "Foo8");
    TestLeaf plain("Foo");
    EXPECT_EQ(plain.MakeDefaultName(), "Foo1");
    TestLeaf nines("Bar0999999999999999999999");
    EXPECT_EQ(nines.MakeDefaultName(), "Bar1000000000000000000000");
    // The counter was not touched by the foreign stems: the next default follows `before`.
    const std::string next = probe.MakeDefaultName();
    // Objekt has six letters, so the digits begin at index 6.
    const int n = std::stoi(before.substr(6));
    EXPECT_EQ(next, "Objekt" + std::to_string(n + 1));
}

// The 4 in the name is not counted on. As the stem is the type name, the number comes from the
// counter, one after the number the probe took.
TEST(GObjectNames, TypeNameStemTakesTheCounter) {
    UiLanguageScope german(0);
    TestLeaf probe;
    const int n = std::stoi(probe.MakeDefaultName().substr(6));
    TestLeaf numbered("Objekt4");
    EXPECT_EQ(numbered.MakeDefaultName(), "Objekt" + std::to_string(n + 1));
}

// SetDefaultName, unlike MakeDefaultName, leaves a name with a stem of its own as it is and fills
// in an empty one. Searching backwards from position 0 can match at the start alone, so a result
// of 0 means that the name begins with the type name.
TEST(GObjectNames, SetDefaultNameKeepsForeignNames) {
    UiLanguageScope english(1);
    TestLeaf named("Bracket3");
    named.SetDefaultName();
    EXPECT_EQ(named.GetName(), "Bracket3");
    TestLeaf unnamed;
    unnamed.SetDefaultName();
    EXPECT_EQ(unnamed.GetName().rfind("object", 0), 0u);
}

// Forcing a name goes by the rule for foreign stems: Keep has no digits and becomes Keep1, not a
// name made of the type name.
TEST(GObjectNames, NewIdNamesOnlyUnnamedObjectsUnlessForced) {
    UiLanguageScope english(1);
    TestLeaf named("Keep");
    named.NewId(false);
    EXPECT_EQ(named.GetName(), "Keep");
    named.NewId(true);
    EXPECT_EQ(named.GetName(), "Keep1");
}

// NewId fills an empty name in place through SetDefaultName; every class must give there what its
// MakeDefaultName gives, the counter's next number included. One object of each record class
// makes the name the other way first, so the name from NewId carries the following number. (A
// link shows its target's name whatever it stores, so it has no place in the table.)
TEST(GObjectNames, NewIdGivesTheNameMakeDefaultNameGives) {
    UiLanguageScope german(0);
    // Cuts a name before its trailing digits, so stem and number can be compared apart. The cast
    // matters because isdigit is undefined for negative values, which a plain char can have for
    // letters outside ASCII.
    auto split = [](const std::string& name) {
        size_t end = name.size();
        while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1])))
            --end;
        return std::pair{name.substr(0, end), name.substr(end)};
    };
    for (const char* keyword :
         {"#PLANE", "#GROUP", "#POINT", "#POINTLIST", "#LINE", "#ARC", "#ELLIPSE", "#BEZIER", "#SPLINE",
          "#POLYLINE", "#CENTER", "#STRAIGHT", "#CIRCLE", "#PICTURE", "#PATH", "#LOOP", "#AREA"}) {
        SCOPED_TRACE(keyword);
        std::unique_ptr<GObject> probe = GRecordKeywordCreate(keyword);
        std::unique_ptr<GObject> fresh = GRecordKeywordCreate(keyword);
        ASSERT_TRUE(probe && fresh);
        // The order of the two calls fixes the expected number: the probe draws n from the class's
        // counter, and NewId on the second object must then draw n + 1.
        const auto [madeStem, madeDigits] = split(probe->MakeDefaultName());
        fresh->NewId(false);
        const auto [stem, digits] = split(fresh->GetName());
        EXPECT_FALSE(fresh->GetName().empty());
        EXPECT_EQ(stem, madeStem);
        ASSERT_FALSE(madeDigits.empty());
        EXPECT_EQ(std::stoll(digits), std::stoll(madeDigits) + 1);
    }
    // This class has a fixed name without a number, so it is checked apart from the table, whose
    // rows require digits.
    GGroupDevice device;
    device.NewId(false);
    EXPECT_EQ(device.GetName(), "GroupDevice");
}

// ---- Pen resolution ---------------------------------------------------------------------

// A plane with one leaf, the leaf's own pen set; the model container's fixture would hold
// this inside a root, which changes nothing for pens.
struct PenFixture {
    // Owns the leaf, so the pointer below is valid for as long as the fixture lives.
    TestList plane{"plane", RoleBits(GObjectRole::Plane)};
    TestLeaf* leaf = nullptr;

    // The leaf is the one child the plane has, so the first child can be cast back to its type.
    PenFixture() {
        plane.InsertOwnedAfter(std::make_unique<TestLeaf>("leaf"));
        leaf = static_cast<TestLeaf*>(plane.FirstChild());
    }
};

// Checks what the view makes of a stored pen. Emphasis, bold mode and fading add two to the width
// but stop at 9, as in 3 to 5, 7 to 9 and 8 to 9. An object marked for output shows its stored
// pen, whatever its mode, emphasis, plane or selection.
TEST(GObjectPen, ViewAdjustments) {
    const DrawStyle& style = CurrentDrawStyle();
    struct Row {
        const char* name;
        int width;
        GColour colour;
        GColour fill;
        GDrawMode mode;
        bool emphasised;
        bool output;
        bool activePlane;
        bool selected;
        int expectedWidth;
        GColour expectedColour;
        GColour expectedFill;
    };
    const GColour blue{0, 128, 255, 1};
    const GColour fill{9, 9, 9, 1};
    // Fading keeps a third of the colour and fills up with two thirds of white, cut to whole
    // numbers: 0 gives 510 / 3 = 170, 128 gives 638 / 3 = 212, and 255 stays 255.
    const GColour faded{170, 212, 255, 1};
    // The dimmed and selected colours are taken from the current style, so the expectations do not
    // depend on its actual values.
    const GColour dimmed = style.dimmedColour;
    const GColour selected = style.selectedColour;
    // Dimming removes the fill altogether, while an object that is selected outside the active
    // plane keeps it.
    const GColour none{};
    const GDrawMode normal = GDrawMode::DRAW_NORMAL;
    // clang-format off
    const Row rows[] = {
        // name                   width colour fill mode                    emph  output active select -> width colour fill
        {"emphasised 3",              3, blue, fill, normal,                 true, false, true,  false, 5, blue,     fill},
        {"emphasised 12",            12, blue, fill, normal,                 true, false, true,  false, 9, blue,     fill},
        {"emphasised 14 wraps",      14, blue, fill, normal,                 true, false, true,  false, 5, blue,     fill},
        {"bold mode",                 7, blue, fill, GDrawMode::DRAW_BOLD2,  false, false, true, false, 9, blue,     fill},
        {"faded",                     3, blue, fill, GDrawMode::DRAW_FADED,  false, false, true, false, 5, faded,    fill},
        {"faded 8 capped",            8, blue, fill, GDrawMode::DRAW_FADED,  false, false, true, false, 9, faded,    fill},
        {"dimmed",                    3, blue, fill, GDrawMode::DRAW_DIMMED, false, false, true, false, 3, dimmed,   none},
        {"output keeps stored pen",   3, blue, fill, GDrawMode::DRAW_DIMMED, true,  true, false, true,  3, blue,     fill},
        {"outside the active plane",  3, blue, fill, normal,                 false, false, false, false, 3, dimmed,  none},
        {"selected, inactive plane",  3, blue, fill, normal,                 false, false, false, true,  3, selected, fill},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PenFixture f;
        GPen pen;
        pen.Set(row.colour, 1, row.width, row.fill);
        f.leaf->SetPen(pen);
        f.leaf->SetDrawMode(row.mode);
        f.leaf->SetEmphasised(row.emphasised);
        f.leaf->SetDisplay(GDF_OUTPUT, row.output);
        // An object outside the active plane is drawn dimmed as if that were its mode, unless it
        // is selected, in which case the selection colour wins.
        f.leaf->SetFlags(GOF_ACTIVE_PLANE, row.activePlane);
        f.leaf->SetSelectionMark(row.selected ? 1 : 0);
        const GPen effective = f.leaf->GetEffectivePen();
        EXPECT_EQ(effective.LineWidth(), row.expectedWidth);
        EXPECT_EQ(effective.colour, row.expectedColour);
        EXPECT_EQ(effective.fill, row.expectedFill);
    }
}

// The pen is looked up value by value: first the object's own, then that of its parents below the
// plane, then that of its layer, and last the style's pen for the kind of object. The test fills
// these places from the last to the first and then empties them again.
TEST(GObjectPen, InheritanceFromParentLayerAndDefault) {
    LayerTable table;
    table.entries[2].colour = {1, 2, 3, 255};
    table.entries[2].style = 4;
    table.entries[2].width = 6;
    // The table is declared before the scope and so outlives it.
    LayerTableScope scope(&table);

    TestList plane("plane", RoleBits(GObjectRole::Plane));
    auto* group = static_cast<TestList*>(plane.InsertOwnedAfter(std::make_unique<TestList>("group")));
    auto* leaf = static_cast<TestLeaf*>(group->InsertOwnedAfter(std::make_unique<TestLeaf>("leaf")));

    // Nothing set anywhere: the kind pen of the leaf's class (general).
    EXPECT_EQ(leaf->GetColour(), CurrentDrawStyle().Pen(DrawStyleKind::General).colour);
    // The leaf's layer gives colour, type and width.
    leaf->SetLayer(2);
    EXPECT_EQ(leaf->GetColour(), (GColour{1, 2, 3, 255}));
    EXPECT_EQ(leaf->GetLineType(), 4);
    EXPECT_EQ(leaf->GetLineWidth(), 6);
    // A parent with a colour of its own wins over the layer.
    group->SetColour({7, 7, 7, 1});
    // Colour and width are set on the group but no line type, since each value is inherited by
    // itself.
    group->SetLineWidth(2);
    EXPECT_EQ(leaf->GetColour(), (GColour{7, 7, 7, 1}));
    EXPECT_EQ(leaf->GetLineWidth(), 2);
    // GetRgb returns the same three colour bytes, with 255 in place of the stored flag 1.
    EXPECT_EQ(leaf->GetRgb(), (GColour{7, 7, 7, 255}));
    // The own colour wins over everything.
    leaf->SetColour({9, 9, 9, 1});
    EXPECT_EQ(leaf->GetColour(), (GColour{9, 9, 9, 1}));
    // A plane's pen is never inherited.
    group->SetColour({});
    // Width 0 and an empty colour mean not set, so the group stops answering and the search goes
    // on past it.
    group->SetLineWidth(0);
    plane.SetLineWidth(8);
    plane.SetLineType(2);
    leaf->SetColour({});
    // With the leaf and the group emptied, the layer's values return. The plane's width 8 and line
    // type 2 must not show up here.
    EXPECT_EQ(leaf->GetColour(), (GColour{1, 2, 3, 255}));
    EXPECT_EQ(leaf->GetLineWidth(), 6);
    EXPECT_EQ(leaf->GetLineType(), 4);
}

TEST(GObjectPen, MachiningObjectsAnswerWithTheirRawPen) {
    TestList plane("plane", RoleBits(GObjectRole::Plane));
    plane.SetLineWidth(4);
    auto* set = static_cast<TestList*>(plane.InsertOwnedAfter(std::make_unique<TestList>("set")));
    auto* leaf = static_cast<TestLeaf*>(set->InsertOwnedAfter(std::make_unique<TestLeaf>("leaf")));
    // The plane stores width 4 but answers 0, so that nothing below takes its pen over.
    EXPECT_EQ(plane.PenLineWidth(), 0);
    // An ordinary list with no width of its own answers with the style's pen for lists. Once cnc
    // is set this fallback no longer applies, and the stored 0 comes back.
    EXPECT_EQ(set->PenLineWidth(), CurrentDrawStyle().Pen(DrawStyleKind::List).LineWidth());
    set->cnc = true;
    EXPECT_EQ(set->PenLineWidth(), 0); // raw: nothing set on the set itself
    set->SetLineWidth(7);
    EXPECT_EQ(leaf->GetLineWidth(), 7); // a machining parent's raw width is inherited
}

// The fill of the part is switched off by its flag while its colour bytes stay at 2. Code that
// draws must therefore look at the flag, not at the colour.
TEST(GObjectPen, FilledUnitDoesNotFillItsParts) {
    TestList unit("unit");
    unit.SetFlags(GOF_UNIT, true);
    unit.SetFillColour({1, 1, 1, 1});
    auto* part = static_cast<TestLeaf*>(unit.InsertOwnedAfter(std::make_unique<TestLeaf>("part")));
    part->SetFillColour({2, 2, 2, 1});
    EXPECT_EQ(part->GetEffectivePen().fill.flag, 0);
    EXPECT_EQ(part->GetEffectivePen().fill.r, 2);
}

// Here the usual order is turned round: the parent's colour 4 wins over the colour 8 that the part
// has set itself.
TEST(GObjectPen, CloneParentDrawsItsPartsWithItsOwnPen) {
    TestList clone("clone", RoleBits(GObjectRole::Clone));
    clone.SetColour({4, 4, 4, 1});
    auto* part = static_cast<TestLeaf*>(clone.InsertOwnedAfter(std::make_unique<TestLeaf>("part")));
    part->SetColour({8, 8, 8, 1});
    EXPECT_EQ(part->GetEffectivePen().colour, (GColour{4, 4, 4, 1}));
}

// ---- Switching, view state, selection and the tree walks --------------------------------

TEST(GObjectSwitch, ShowingAnOperandHidesItsOperatorAndShowsGroups) {
    // The tree is outer, op, operands, group, operand from the top down. op has the roles of
    // operator and group at once, which shows that the operator rule goes first: it is hidden
    // where a plain group would be shown.
    TestList outer("outer", RoleBits(GObjectRole::Group));
    auto* op = static_cast<TestList*>(outer.InsertOwnedAfter(
        std::make_unique<TestList>("op", RoleBits(GObjectRole::Operator) | RoleBits(GObjectRole::Group))));
    auto* operands = static_cast<TestList*>(
        op->InsertOwnedAfter(std::make_unique<TestList>("operands", RoleBits(GObjectRole::OperandList))));
    auto* group = static_cast<TestList*>(
        operands->InsertOwnedAfter(std::make_unique<TestList>("group", RoleBits(GObjectRole::Group))));
    auto* operand = group->InsertOwnedAfter(std::make_unique<TestLeaf>("operand"));
    // Everything that should be switched on starts out off, while op stays on, so the checks below
    // see a real change in both directions.
    outer.SetOn(false);
    group->SetOn(false);
    operand->SetOn(false);

    operand->SwitchOn(true);
    EXPECT_TRUE(operand->IsOn());
    EXPECT_TRUE(operand->HasState(GSF_MODIFIED));
    EXPECT_FALSE(op->IsOn());
    EXPECT_TRUE(group->IsOn());
    EXPECT_TRUE(outer.IsOn());
    // The parent directly above is told of the change, once and with the child that changed.
    ASSERT_EQ(group->changedChildren.size(), 1u);
    EXPECT_EQ(group->changedChildren[0], operand);

    // Switching to the state it has does nothing.
    operand->ClearModified();
    // The mark was cleared just before, so if it is set now it can only come from this second
    // call.
    operand->SwitchOn(true);
    EXPECT_FALSE(operand->HasState(GSF_MODIFIED));
}

TEST(GObjectModified, MarkClimbsToTheTopButNotIntoTheStore) {
    FakeModelContainer container;
    GRoot* root = container.store.LiveRoot();
    auto* list = static_cast<GList*>(root->InsertOwnedAfter(std::make_unique<TestList>("l")));
    auto* leaf = list->InsertOwnedAfter(std::make_unique<TestLeaf>("leaf"));
    // Building the tree may leave marks behind. They are cleared so that the checks below see
    // those of the one SetModified call.
    root->ClearModified();
    container.store.ClearModified();
    leaf->SetModified(true);
    EXPECT_TRUE(list->HasState(GSF_MODIFIED));
    EXPECT_TRUE(root->HasState(GSF_MODIFIED));
    // States are children of the store; a mark inside one stops below it.
    container.store.CurrentState()->SetModified(true);
    // The state is a child of the store, yet the mark does not pass from one to the other. The
    // climb has to end there, or a change in a single state would mark the whole store as
    // modified.
    EXPECT_FALSE(container.store.HasState(GSF_MODIFIED));
}

TEST(GObjectViewState, ActivePlaneForeignPlaneAndFilter) {
    TestList root("root");
    auto* planeA = static_cast<TestList*>(
        root.InsertOwnedAfter(std::make_unique<TestList>("A", RoleBits(GObjectRole::Plane))));
    auto* planeB = static_cast<TestList*>(
        root.InsertOwnedAfter(std::make_unique<TestList>("B", RoleBits(GObjectRole::Plane))));
    auto* inA = static_cast<TestLeaf*>(planeA->InsertOwnedAfter(std::make_unique<TestLeaf>("a")));
    auto* inB = static_cast<TestLeaf*>(planeB->InsertOwnedAfter(std::make_unique<TestLeaf>("b")));

    // The arguments are the active plane and the filter mask. One call at the root reaches the
    // leaves of both planes.
    root.UpdateViewState(planeA, 1);
    EXPECT_TRUE(inA->HasFlag(GOF_VIEW_VISIBLE | GOF_ACTIVE_PLANE));
    EXPECT_FALSE(inA->HasFlag(GOF_FOREIGN_PLANE));
    // Not flat in A's plane (the base object never is): hidden from the view.
    EXPECT_FALSE(inB->HasFlag(GOF_VIEW_VISIBLE));
    EXPECT_FALSE(inB->HasFlag(GOF_ACTIVE_PLANE));

    // The object's bits 2 and the mask 1 have no bit in common, so the next update filters the
    // object out.
    inA->filterBits = 2;
    root.UpdateViewState(nullptr, 1);
    EXPECT_FALSE(inA->HasFlag(GOF_VIEW_VISIBLE));
    EXPECT_TRUE(inA->HasFlag(GOF_ACTIVE_PLANE)); // kept when filtered out
}

TEST(GObjectWalks, BelowThePlane) {
    TestList root("root");
    auto* plane = static_cast<TestList*>(
        root.InsertOwnedAfter(std::make_unique<TestList>("plane", RoleBits(GObjectRole::Plane))));
    auto* outer = static_cast<TestList*>(plane->InsertOwnedAfter(std::make_unique<TestList>("outer")));
    auto* inner = static_cast<TestList*>(outer->InsertOwnedAfter(std::make_unique<TestList>("inner")));
    auto* leaf = inner->InsertOwnedAfter(std::make_unique<TestLeaf>("leaf"));
    // Both lists are units, so the walk must not stop at the first one it meets: the outermost is
    // outer. The plane is given the unit flag as well and still has to be left out of the result.
    outer->SetFlags(GOF_UNIT | GOF_RIGID, true);
    inner->SetFlags(GOF_UNIT, true);
    plane->SetFlags(GOF_UNIT | GOF_FIXED, true); // planes never count

    EXPECT_EQ(GObjectContainingPlane(leaf), plane);
    EXPECT_EQ(GObjectTopBelowPlane(leaf), outer);
    EXPECT_EQ(GObjectOutermostUnit(leaf), outer);
    EXPECT_EQ(GObjectOutermostRigid(leaf), outer);
    EXPECT_FALSE(GObjectIsFrozen(leaf));
    // The flag is set on a list above the leaf, not on the leaf itself. One such ancestor is
    // enough to freeze what lies below it.
    inner->SetFlags(GOF_FOREIGN_PLANE, true);
    EXPECT_TRUE(GObjectIsFrozen(leaf));
    outer->SetFlags(GOF_PICKABLE, false);
    // Being shown and drawable depends on the ancestors too: outer is no longer pickable, which
    // rules out the leaf two levels down, but not the plane above outer.
    EXPECT_FALSE(GObjectIsShownAndDrawable(leaf));
    EXPECT_TRUE(GObjectIsShownAndDrawable(plane));
    EXPECT_EQ(GObjectKernova(leaf), nullptr);
}

TEST(GObjectWalks, RigidTopClimbsFromOperandsToTheOperator) {
    TestList plane("plane", RoleBits(GObjectRole::Plane));
    auto* op = static_cast<TestList*>(plane.InsertOwnedAfter(
        std::make_unique<TestList>("op", RoleBits(GObjectRole::Operator) | RoleBits(GObjectRole::Group))));
    auto* operands = static_cast<TestList*>(
        op->InsertOwnedAfter(std::make_unique<TestList>("operands", RoleBits(GObjectRole::OperandList))));
    auto* rigid = static_cast<TestList*>(operands->InsertOwnedAfter(std::make_unique<TestList>("rigid")));
    auto* leaf = rigid->InsertOwnedAfter(std::make_unique<TestLeaf>("leaf"));
    rigid->SetFlags(GOF_RIGID, true);
    EXPECT_EQ(GObjectRigidTop(leaf), rigid); // operands are not rigid: the climb stops there
    // The list of operands belongs to its operator, so a climb that starts there goes on to op.
    EXPECT_EQ(GObjectRigidTop(operands), op);
    EXPECT_EQ(GObjectOutermostOperator(leaf), op);
    // The lists between the leaf and op do not have the group role, so they are passed over.
    EXPECT_EQ(GObjectParentGroup(leaf), op);
}

// Three calls lead to a single request. The second is dropped because the container is rotating,
// the third because its context has no container to ask.
TEST(GObjectGuides, SkippedWhileRotating) {
    FakeModelContainer container;
    TestLeaf leaf;
    GEditGuideContext context{&container, &leaf};
    leaf.BuildGuides(context);
    container.transformKind = GDragMode::Rotate;
    leaf.BuildGuides(context);
    GEditGuideContext noContainer{nullptr, &leaf};
    leaf.BuildGuides(noContainer);
    ASSERT_EQ(container.guideRequests.size(), 1u);
    EXPECT_EQ(container.guideRequests[0], &leaf);
}

// A leaf without a contour finds nothing. The curve has a segment, so its query goes to the
// container, and the result names the curve itself. Without a context there is no container to
// ask, and even the valid curve finds nothing.
TEST(GObjectSnap, AskedOfTheContainerOnlyWithAValidContour) {
    FakeModelContainer container;
    PickHit context;
    context.container = &container;
    SnapQuery query;
    query.context = &context;
    TestLeaf plain;
    EXPECT_FALSE(plain.FindSnapPoint(query).found);
    TestCurve curve("c", GeoSeg(0.0, 5.0, GeoGrd({1, 1, 0}, gUnitX)));
    const SnapResult result = curve.FindSnapPoint(query);
    EXPECT_TRUE(result.found);
    EXPECT_EQ(result.object, &curve);
    query.context = nullptr;
    EXPECT_FALSE(curve.FindSnapPoint(query).found);
}

// The line runs along x from 0 to 10, and four short neighbours cross it at 2, 3, 7 and 9. Seen
// from 5 the nearest crossings are 3 before and 7 after; the outer ones at 2 and 9 must not be
// taken.
TEST(GObjectTrim, NearestCrossingsOfNeighboursAroundThePoint) {
    TestList plane("plane", RoleBits(GObjectRole::Plane));
    auto* line = static_cast<TestCurve*>(plane.InsertOwnedAfter(
        std::make_unique<TestCurve>("line", GeoSeg(0.0, 10.0, GeoGrd(gOrigin, gUnitX)))));
    // These segments run along y from -1 to 1, so each of them crosses the line in its middle.
    for (double x : {2.0, 3.0, 7.0, 9.0})
        plane.InsertOwnedAfter(
            std::make_unique<TestCurve>("cut", GeoSeg(-1.0, 1.0, GeoGrd({x, 0, 0}, gUnitY))));
    const GTrimPoints trim = line->GetTrimPoints({5, 0, 0});
    EXPECT_NEAR(trim.before.x, 3.0, 1e-9);
    EXPECT_NEAR(trim.after.x, 7.0, 1e-9);
    // From 9.5 the crossing at 9 lies before the point and none lies after it. The missing side is
    // reported as gUndefinedPoint, not as the end of the line at 10, so a caller has to check for
    // it.
    const GTrimPoints end = line->GetTrimPoints({9.5, 0, 0});
    EXPECT_NEAR(end.before.x, 9.0, 1e-9);
    EXPECT_EQ(end.after, gUndefinedPoint);
}

} // namespace
