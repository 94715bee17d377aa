// The plain rules of the model tree: the drop band of an item, the icon by class and flags, the
// label markers, the items that stay when a list is put in a new order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "app/tree/TreeRules.h"
#include "cnc/GCNCMill.h"
#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GPath.h"
#include "shapes/GCNCBlank.h"
#include "shapes/GClone.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOpCut.h"
#include "shapes/GOpExtract.h"

namespace {

TEST(TreeRules, DropBandIsAQuarterOfTheItemHeightAroundItsCentre) {
    // An item from y 100 to 120: centre 110, the band 105..115.
    struct Case {
        int y;
        bool takesInside;
        TreeDropPlace place;
    };
    const Case cases[] = {
        {100, true, TreeDropPlace::Before},  {104, true, TreeDropPlace::Before},
        {105, true, TreeDropPlace::Onto},    {110, true, TreeDropPlace::Onto},
        {115, true, TreeDropPlace::Onto},    {116, true, TreeDropPlace::After},
        {109, false, TreeDropPlace::Before}, {110, false, TreeDropPlace::After},
        {119, false, TreeDropPlace::After},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(TreeDropPlacement(100, 20, c.y, c.takesInside), c.place);
    }
}

TEST(TreeRules, GroupIconFollowsRigidAndUnitBitsAndSetsAndPathsKeepTheirOwn) {
    struct Case {
        const char* what;
        std::unique_ptr<GObject> object;
        uint8_t flags;
        int icon;
    };
    Case cases[] = {
        {"group", std::make_unique<GGroup>("g"), 0, 1},
        {"rigid group", std::make_unique<GGroup>("g"), GOF_RIGID, 3},
        {"unit group", std::make_unique<GGroup>("g"), GOF_UNIT, 2},
        {"rigid unit group", std::make_unique<GGroup>("g"), GOF_RIGID | GOF_UNIT, 4},
        {"unit set", std::make_unique<GCNCMill>("s"), GOF_UNIT, 26},
        {"set", std::make_unique<GCNCMill>("s"), 0, 25},
        {"path", std::make_unique<GPath>("p"), 0, 5},
        {"line", std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{1, 0, 0}, "l"), 0, 12},
        // Operators are unit groups underneath: their own icons come first.
        {"union", std::make_unique<GOpAdd>("u"), GOF_UNIT, 76},
        {"difference", std::make_unique<GOpSub>("d"), GOF_UNIT, 77},
        {"extract", std::make_unique<GOpExtract>("e"), GOF_UNIT, 84},
        {"blank, an extract of its own kind", std::make_unique<GCNCBlank>("b"), GOF_UNIT, 24},
        {"clone", std::make_unique<GClone>("c"), 0, 72},
        // A TrueType text is an area underneath: its own icon comes first.
        {"TrueType text", std::make_unique<GTTText>("t"), 0, 22},
        {"single-stroke text", std::make_unique<GVText>("v"), 0, 21},
        // The answer for a class is remembered per unit and rigid bits, never for the class alone.
        {"group after its rigid form", std::make_unique<GGroup>("g"), 0, 1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.object->SetFlags(GOF_RIGID | GOF_UNIT, false);
        c.object->SetFlags(c.flags, true);
        EXPECT_EQ(TreeIconIndex(c.object.get()), c.icon);
    }
}

TEST(TreeRules, UnpickableObjectsShowTheirNameInParentheses) {
    GLine line(GeoVec3{0, 0, 0}, GeoVec3{1, 0, 0}, "Kante ä");
    EXPECT_EQ(TreeItemLabel(line), "Kante ä");
    line.SetFlags(GOF_PICKABLE, false);
    EXPECT_EQ(TreeItemLabel(line), "(Kante ä)");
}

TEST(TreeRules, NonEmptyMachiningSetReceivesNothingAndAChildFindsItsSet) {
    GCNCMill set("s");
    EXPECT_EQ(TreeDropSet(&set), &set);
    GObject* line = set.InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{1, 0, 0}, "l"));
    EXPECT_EQ(TreeDropSet(&set), nullptr);
    EXPECT_EQ(TreeDropSet(line), &set);
    GGroup empty("e");
    EXPECT_TRUE(TreeTakesInside(&empty));
    EXPECT_FALSE(TreeTakesInside(&set));
}

// A text takes a dropped object inside while it has no children; its outline loops do not count.
TEST(TreeRules, TextWithoutChildrenTakesADropInside) {
    GTTText trueType(GFont("DejaVu Sans"), GeoAxesInitIdentity(), "O", "t");
    trueType.UpdateForOutput();
    ASSERT_FALSE(trueType.IsEmpty()) << "the letter's loops are the area's children";
    GVText stroke("v");
    for (GObject* text : {static_cast<GObject*>(&trueType), static_cast<GObject*>(&stroke)}) {
        SCOPED_TRACE(text->Name());
        ASSERT_NE(TreeText(text), nullptr);
        EXPECT_TRUE(TreeTakesInside(text));
        TreeText(text)->AppendChild(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{1, 0, 0}, "l"));
        EXPECT_FALSE(TreeTakesInside(text));
    }
    GGroup group("g");
    EXPECT_EQ(TreeText(&group), nullptr);
}

// Every order of up to seven items: the items that stay keep rising places, and as many stay as
// the longest rising run has (counted by the plain quadratic recurrence), so that no item moves
// that need not.
TEST(TreeRules, ItemsKeptInOrderAreALongestRisingRun) {
    for (size_t count = 0; count <= 7; ++count) {
        std::vector<size_t> places(count);
        std::iota(places.begin(), places.end(), size_t{0});
        do {
            std::vector<size_t> runEndingAt(count, 1);
            size_t longest = 0;
            for (size_t i = 0; i < count; ++i) {
                for (size_t j = 0; j < i; ++j) {
                    if (places[j] < places[i])
                        runEndingAt[i] = std::max(runEndingAt[i], runEndingAt[j] + 1);
                }
                longest = std::max(longest, runEndingAt[i]);
            }
            const std::vector<bool> kept = TreeItemsKeptInOrder(places);
            ASSERT_EQ(kept.size(), count);
            size_t keptCount = 0;
            size_t lastPlace = 0;
            for (size_t i = 0; i < count; ++i) {
                if (!kept[i])
                    continue;
                ASSERT_TRUE(keptCount == 0 || places[i] > lastPlace) << "kept places fall at entry " << i;
                lastPlace = places[i];
                ++keptCount;
            }
            ASSERT_EQ(keptCount, longest) << "for " << count << " items";
        } while (std::next_permutation(places.begin(), places.end()));
    }
}

// Places need not be consecutive: the kept items of a list where some new items join between.
TEST(TreeRules, ItemsKeptInOrderAmongGaps) {
    // The item now third belongs first: it moves, the others stay.
    EXPECT_EQ(TreeItemsKeptInOrder({2, 5, 0, 9}), (std::vector<bool>{true, true, false, true}));
    EXPECT_EQ(TreeItemsKeptInOrder({0, 3, 7}), (std::vector<bool>{true, true, true}));
}

} // namespace
