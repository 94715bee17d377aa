// The grouping command of holding tabs, run on a modeler's selection.
#include <gtest/gtest.h>

#include "cnc/GCNCTabGrouping.h"
#include "model/GPlane.h"
#include "modeler/GKernova.h"
#include "tests/cnc/CNCTestSet.h"

namespace {

// Every test starts from a set on the modeler's base plane that holds two milling tabs, t1 before
// t2, each with an id of its own. The pointers are borrowed: the modeler owns the set and the set
// owns its tabs, so a test may follow them only as long as the command under test leaves those
// objects alive.
class TabGrouping : public ::testing::Test {
protected:
    void SetUp() override {
        set = static_cast<TestCNCSet*>(modeler.BasePlane()->InsertOwnedAfter(std::make_unique<TestCNCSet>()));
        set->NewId(false);
        first = AddTab(std::make_unique<GCNCMillTab>(GeoVec3{1, 0, 0}, gUnitX, "t1"));
        second = AddTab(std::make_unique<GCNCMillTab>(GeoVec3{2, 0, 0}, gUnitX, "t2"));
    }

    template <class Tab> Tab* AddTab(std::unique_ptr<Tab> tab) {
        // Objects of a model carry ids: the selection finds its objects again by them.
        auto* added = static_cast<Tab*>(set->InsertOwnedAfter(std::move(tab)));
        added->NewId(false);
        return added;
    }

    // The 1 selects; passing 0 in its place takes an object out of the selection again.
    void Select(GObject* object) { modeler.Selection().SetSelected(object, 1, nullptr); }

    // Looks at the set's direct children and counts milling groups alone, so a beam group does not
    // show up in this number.
    int GroupCount() const {
        int count = 0;
        for (GObject* child = set->FirstChild(); child; child = child->Next())
            count += GObjectAs<GCNCMillMTab>(child) != nullptr;
        return count;
    }

    GKernova modeler;
    TestCNCSet* set = nullptr;
    GCNCMillTab* first = nullptr;
    GCNCMillTab* second = nullptr;
};

} // namespace

TEST_F(TabGrouping, SelectedTabsShareOneNewGroupAndAgainNoSecond) {
    Select(first);
    Select(second);
    // Read after selecting, so that the difference below belongs to the grouping command alone.
    const uint32_t undoSteps = modeler.UndoCount();
    GroupSelectedTabs(modeler);
    ASSERT_EQ(GroupCount(), 1);
    EXPECT_EQ(first->Parent(), second->Parent());
    auto* group = GObjectAs<GCNCMillMTab>(first->Parent());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->ChildCount(), 2);
    // No height is set in this test, so 1.0 is what untouched tabs and a new group come with.
    EXPECT_DOUBLE_EQ(group->height, 1.0);
    EXPECT_EQ(modeler.UndoCount(), undoSteps + 1);

    // Nothing is selected anew: the same two tabs now sit in a group, and a second run must
    // neither nest them nor build another one. The old group pointer is used again, so the group
    // object must also survive the run.
    GroupSelectedTabs(modeler);
    EXPECT_EQ(GroupCount(), 1);
    EXPECT_EQ(group->ChildCount(), 2);
}

TEST_F(TabGrouping, BeamTabJoinsABeamGroupOfItsOwnAndTakesItsValues) {
    auto* beam = AddTab(std::make_unique<GCNCBeamTab>(GeoVec3{3, 0, 0}, gUnitX, "b"));
    Select(first);
    Select(beam);
    GroupSelectedTabs(modeler);
    auto* group = GObjectAs<GCNCBeamMTab>(beam->Parent());
    ASSERT_NE(group, nullptr);
    // The command made this group itself, so it also has to give it the id by which the selection
    // and the model find it.
    EXPECT_NE(group->GetId(), 0u);
    EXPECT_EQ(group->ChildCount(), 1);
    EXPECT_NE(GObjectAs<GCNCMillMTab>(first->Parent()), nullptr) << "the milling tab has a milling group";
    // The values are set on the group after the tab has joined, and the tab's own fields stay
    // untouched; the getters can return 4.0 and 2.5 only by asking the parent.
    group->width = 4.0;
    group->overhang = 2.5;
    EXPECT_DOUBLE_EQ(GCNCTabWidth(*beam), 4.0);
    EXPECT_DOUBLE_EQ(GCNCBeamTabOverhang(*beam), 2.5);
}

TEST_F(TabGrouping, SelectingTheSetGroupsAllItsTabsAndAnEmptyGroupIsDeleted) {
    auto* empty = static_cast<GCNCMillMTab*>(set->InsertOwnedBefore(std::make_unique<GCNCMillMTab>("spare")));
    empty->NewId(false);
    // Neither tab is selected itself; the command has to reach them through their set.
    Select(set);
    GroupSelectedTabs(modeler);
    // The spare group was the set's first, so the tabs went into it and it stays.
    EXPECT_EQ(first->Parent(), empty);
    EXPECT_EQ(second->Parent(), empty);

    auto* lonely =
        static_cast<GCNCMillMTab*>(set->InsertOwnedAfter(std::make_unique<GCNCMillMTab>("lonely")));
    lonely->NewId(false);
    // With the set still selected, its tabs would take part in this run too; the empty group is
    // meant to be the sole input.
    modeler.Selection().SetSelected(set, 0, nullptr);
    Select(lonely);
    GroupSelectedTabs(modeler);
    EXPECT_EQ(GroupCount(), 1);
    // Searched by name, because the object behind the pointer is gone once the command has deleted
    // the group.
    EXPECT_EQ(set->FindByName("lonely"), nullptr);
}

TEST_F(TabGrouping, TabOutsideASetStaysWhereItIs) {
    auto* loose = static_cast<GCNCMillTab*>(modeler.BasePlane()->InsertOwnedAfter(
        std::make_unique<GCNCMillTab>(GeoVec3{0, 0, 0}, gUnitX, "loose")));
    loose->NewId(false);
    Select(loose);
    GroupSelectedTabs(modeler);
    EXPECT_EQ(loose->Parent(), modeler.BasePlane());
    // The fixture's two tabs were not selected, so their set must not gain a group either.
    EXPECT_EQ(GroupCount(), 0);
}
