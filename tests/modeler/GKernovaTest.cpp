// The model container: a new model, the insertion rule, replacement and removal, planes and the
// open group, layers, the regeneration switch and the pen operations on the selection.
#include "modeler/GKernova.h"

#include <gtest/gtest.h>

#include "model/GGroup.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "tests/modeler/ModelerTestSupport.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// Drives the model container through its public calls and checks the object tree that results,
// often as the child names of a plane or group joined by spaces. Where an object lands depends on
// state the container keeps between calls: the current object, the open group and the active
// plane. The tests therefore set these first, and the order of their calls matters. BeginChange
// comes before edits, and is called again where the next edit must be told apart from the set-up.
// Some tests also touch process-wide globals, such as the id counter and the program options,
// which outlive a single model.
TEST(GKernovaNew, HoldsOnlyTheBasePlaneNamedInTheLanguage) {
    struct Row {
        int32_t language;
        const char* planeName;
    };
    for (const Row row : {Row{0, "XY-Ebene"}, Row{1, "xy-plane"}}) {
        SCOPED_TRACE(row.planeName);
        // Set before the model is made, so that the base plane gets its name in this language.
        UiLanguageScope language(row.language);
        GKernova model;
        EXPECT_EQ(model.UndoCount(), 0u);
        EXPECT_EQ(model.RedoCount(), 0u);
        EXPECT_TRUE(model.IsUnmodified());
        // The store already holds the starting state, though there is nothing to undo yet.
        EXPECT_EQ(model.UndoStore().StateCount(), 1);
        GRoot* root = model.LiveRoot();
        ASSERT_NE(root, nullptr);
        // The root's name is the same in both rows; only the plane's name follows the language.
        EXPECT_EQ(root->Name(), "Modell");
        EXPECT_EQ(root->GetId(), 1u);
        ASSERT_EQ(root->ChildCount(), 1);
        GPlane* plane = GObjectAsPlane(root->FirstChild());
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane, model.BasePlane());
        EXPECT_EQ(plane->GetId(), 4369u);
        EXPECT_EQ(plane->Name(), row.planeName);
        EXPECT_EQ(model.ActivePlane(), plane);
        EXPECT_EQ(model.OpenGroup(), plane);
        EXPECT_EQ(model.View().ModelerFlags(), GKernova::kDefaultFlags);
        // Made outside every entry point, the container leaves nothing active behind.
        EXPECT_EQ(gCurrentKernova, nullptr);
    }
    // Checked again once the models are gone, since destroying one must not leave it active
    // either.
    EXPECT_EQ(gCurrentKernova, nullptr);
}

TEST(GKernovaNew, UndoCapacityComesFromTheOptions) {
    ProgramOptionsScope options;
    // Must be set before the container is made, which takes its undo capacity from here.
    gProgramOptions.max_undos = 7;
    GKernova model;
    EXPECT_EQ(model.UndoStore().Capacity(), 7u);
    ProgramOptions other;
    other.max_undos = 12;
    other.annotation.height = 5.0f;
    // The options come from the argument and not from the global, which still says 7. The return
    // value is the new undo capacity.
    EXPECT_EQ(model.ApplyOptions(other), 12u);
    EXPECT_EQ(model.Annotation().height, 5.0f);
}

// The base plane keeps id 4369, so the counter must never hand that id out again.
TEST(GKernovaNew, IdCounterStandsAboveTheBasePlaneId) {
    // The counter is shared by the whole process, so its value is kept here and put back after the
    // loop.
    const uint64_t saved = gNextObjectId;
    // The starts are zero, a value below the reserved id, and the id itself. The last is the edge
    // case: without a raise, the next id drawn could be the base plane's own.
    for (uint64_t start : {uint64_t{0}, uint64_t{100}, uint64_t{4369}}) {
        SCOPED_TRACE(start);
        gNextObjectId = start;
        GKernova model;
        model.BeginChange();
        GObject* point = model.AddObject(NewPoint("p"));
        // Draws a further id after the insert, so the check covers a number taken from the counter
        // once the model exists.
        point->NewId(false);
        EXPECT_NE(point->GetId(), kBasePlaneId);
        EXPECT_GT(gNextObjectId, kBasePlaneId);
    }
    gNextObjectId = saved;
}

// Where AddObject puts a new object: after the current object in its own list, else at the end
// of the open group, else at the end of the base plane.
TEST(GKernovaAddObject, InsertionRule) {
    enum class Setup {
        CurrentInGroup,
        CurrentIsBasePlane,
        OpenGroupWithoutCurrent,
        NoOpenGroup,
        SecondAddFollowsFirst
    };
    struct Row {
        const char* why;
        Setup setup;
        const char* basePlaneChildren;
        const char* groupChildren;
    };
    // Every row starts from "a group" in the base plane and "g1 g2" in the group. With g1 current,
    // for example, the new point goes between the two and gives "g1 new g2".
    const Row rows[] = {
        {"after the current object in its list", Setup::CurrentInGroup, "a group", "g1 new g2"},
        {"the base plane as current: end of the open group", Setup::CurrentIsBasePlane, "a group",
         "g1 g2 new"},
        {"no current object: end of the open group", Setup::OpenGroupWithoutCurrent, "a group", "g1 g2 new"},
        {"no open group: end of the base plane", Setup::NoOpenGroup, "a group new", "g1 g2"},
        {"two adds in a row keep their order", Setup::SecondAddFollowsFirst, "a group", "g1 new second g2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        GKernova model;
        model.BeginChange();
        model.AddObject(NewPoint("a"));
        // The new group becomes the open one, which is why g1 and g2 land inside it and not beside
        // "a".
        GGroup* group = model.CreateOpenGroup("group");
        ASSERT_NE(group, nullptr);
        GObject* g1 = model.AddObject(NewPoint("g1"));
        model.AddObject(NewPoint("g2"));
        switch (row.setup) {
        case Setup::CurrentInGroup:
        case Setup::SecondAddFollowsFirst:
            // g1 and not g2, because behind g2 is also the end of the group and the row could not
            // tell the two rules apart.
            model.SetCurrentObject(g1);
            break;
        case Setup::CurrentIsBasePlane:
            // The base plane does not count as a place to insert behind: the point goes into the
            // open group and not next to the plane in the root's list.
            model.LiveRoot()->SetCurrentObject(model.BasePlane());
            break;
        case Setup::OpenGroupWithoutCurrent:
            model.SetCurrentObject(nullptr);
            break;
        case Setup::NoOpenGroup:
            // Both have to be cleared. The last point added, g2, is still current and would
            // otherwise draw the new one into its group.
            model.SetOpenGroup(nullptr);
            model.SetCurrentObject(nullptr);
            break;
        }
        GObject* added = model.AddObject(NewPoint("new"));
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(model.CurrentObject(), added);
        // The object just added has become the current one, so "second" goes behind "new" and not
        // directly behind g1.
        if (row.setup == Setup::SecondAddFollowsFirst)
            model.AddObject(NewPoint("second"));
        EXPECT_EQ(ChildNames(model.BasePlane()), row.basePlaneChildren);
        EXPECT_EQ(ChildNames(group), row.groupChildren);
    }
}

TEST(GKernovaInsert, BeforeAndAfterAReferenceOrAtTheOpenGroupsEnds) {
    GKernova model;
    model.BeginChange();
    GObject* a = model.AddObject(NewPoint("a"));
    model.AddObject(NewPoint("b"));
    model.InsertObjectBefore(NewPoint("beforeA"), a);
    model.InsertObjectAfter(NewPoint("afterA"), a);
    // Neither the base plane nor null names a neighbour here, so the insert falls back to the open
    // group, which is the base plane itself: its front for the first call, its end for the second.
    model.InsertObjectBefore(NewPoint("front"), model.BasePlane());
    model.InsertObjectAfter(NewPoint("end"), nullptr);
    EXPECT_EQ(ChildNames(model.BasePlane()), "front beforeA a afterA b end");
}

TEST(GKernovaInsert, FirstInThePlaneOfTheCurrentObjectWithoutAStep) {
    GKernova model;
    model.BeginChange();
    model.AddObject(NewPoint("a"));
    model.CreateOpenGroup("group");
    model.AddObject(NewPoint("inner"));
    const uint32_t steps = model.UndoCount();
    model.BeginChange();
    // The current object is "inner", inside the group, yet the point goes to the front of the
    // plane around it and not to the front of the group.
    model.InsertFirstInPlane(NewPoint("first"));
    EXPECT_EQ(ChildNames(model.BasePlane()), "first a group");
    EXPECT_EQ(model.UndoCount(), steps);
}

TEST(GKernovaInsert, ObjectsWithoutAnIdTakeOneAndKeepTheirs) {
    GKernova model;
    model.BeginChange();
    GObject* fresh = model.AddObject(NewPoint("fresh"));
    EXPECT_NE(fresh->GetId(), 0u);
    EXPECT_EQ(model.FindObjectById(fresh->GetId()), fresh);
    auto identified = NewPoint("identified");
    // An object that arrives with an id must keep it, so this one is given an id of its own before
    // the insert.
    identified->SetIdRaisingCounter(gNextObjectId + 5);
    // Read before the move, after which the pointer no longer owns the point.
    const uint64_t id = identified->GetId();
    EXPECT_EQ(model.AddObject(std::move(identified))->GetId(), id);
}

TEST(GKernovaInsert, GuidesGoIntoTheActivePlanesGuidesGroup) {
    UiLanguageScope language(1);
    GKernova model;
    model.BeginChange();
    // The group does not have to exist beforehand: this call makes it and puts it at the front of
    // the plane.
    GObject* guide = model.AddToGuidesGroup(NewPoint("guide"));
    ASSERT_NE(guide, nullptr);
    GGroup* guides = model.GuidesGroupOfActivePlane();
    ASSERT_NE(guides, nullptr);
    EXPECT_EQ(guide->Parent(), guides);
    EXPECT_EQ(model.BasePlane()->FirstChild(), guides);
    EXPECT_FALSE(model.IsUnmodified());
    // Without an active plane there is no guides group to use, so the object goes straight into
    // the base plane.
    model.SetActivePlane(nullptr);
    GObject* loose = model.AddToGuidesGroup(NewPoint("loose"));
    EXPECT_EQ(loose->Parent(), model.BasePlane());
}

TEST(GKernovaCurrentObject, ExpandingShowsEveryListDownToIt) {
    GKernova model;
    model.BeginChange();
    GGroup* outer = model.CreateOpenGroup("outer");
    GGroup* inner = model.CreateOpenGroup("inner");
    model.AddObject(NewPoint("p"));
    // Both lists are collapsed by hand so that the call has something to do. The point lies in
    // "inner", which lies in "outer", so both must open again.
    outer->SetState(GSF_EXPANDED, false);
    inner->SetState(GSF_EXPANDED, false);
    model.ExpandToCurrentObject();
    EXPECT_TRUE(outer->HasState(GSF_EXPANDED));
    EXPECT_TRUE(inner->HasState(GSF_EXPANDED));
}

TEST(GKernovaMove, ReferenceInsideTheMovedObjectIsRefusedAndNothingIsLost) {
    GKernova model;
    model.BeginChange();
    GGroup* group = model.CreateOpenGroup("group");
    GObject* inner = model.AddObject(NewPoint("inner"));
    // Opening the base plane also moves the insertion place out of the group: "outer" lands beside
    // it, although "inner" was the last object added.
    model.SetOpenGroup(model.BasePlane());
    GObject* outer = model.AddObject(NewPoint("outer"));
    // Placing the group behind its own child would make it part of itself and cut both off from
    // the tree. The refusal returns null and leaves both lists as they were.
    EXPECT_EQ(model.MoveObjectAfter(group, inner), nullptr);
    EXPECT_EQ(ChildNames(model.BasePlane()), "group outer");
    EXPECT_EQ(ChildNames(group), "inner");
    // The other way round is allowed, since "inner" is not inside "outer"; the move may cross from
    // one list into another.
    EXPECT_EQ(model.MoveObjectBefore(outer, inner), outer);
    EXPECT_EQ(ChildNames(group), "outer inner");
}

TEST(GKernovaReplace, ObjectOutsideTheLiveModelIsRefusedWithoutLeaking) {
    GKernova model;
    GKernova other;
    other.BeginChange();
    GObject* foreign = other.AddObject(NewPoint("foreign"));
    GPoint free({0, 0, 0}, "free");
    // Refused for three different reasons: the object belongs to another model, to no model, or is
    // null. The replacement is handed over with its ownership, so a refused call still has to
    // dispose of it.
    EXPECT_EQ(model.ReplaceObject(foreign, NewPoint("new")), nullptr);
    EXPECT_EQ(model.ReplaceObject(&free, NewPoint("new")), nullptr);
    EXPECT_EQ(model.ReplaceObject(nullptr, NewPoint("new")), nullptr);
    EXPECT_EQ(ChildNames(other.BasePlane()), "foreign");
    EXPECT_TRUE(model.IsUnmodified());
}

TEST(GKernovaReplace, SelectedObjectStaysSelectedInItsReplacement) {
    GKernova model;
    model.BeginChange();
    model.AddObject(NewPoint("a"));
    GObject* b = model.AddObject(NewPoint("b"));
    model.AddObject(NewPoint("c"));
    model.Selection().SetSelected(b, 1, nullptr);
    model.BeginChange();
    GObject* replacement = model.ReplaceObject(b, NewPoint("b2"));
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(ChildNames(model.BasePlane()), "a b2 c");
    EXPECT_NE(replacement->SelectionEntry(), nullptr);
    // One entry and not two: the entry of the replaced object must go, or the selection would
    // refer to an object no longer in the model.
    EXPECT_EQ(model.Selection().ChildCount(), 1);
    EXPECT_FALSE(model.IsUnmodified());
}

TEST(GKernovaRemove, DeletesSelectedObjectAndRecordsAStep) {
    GKernova model;
    model.BeginChange();
    GObject* a = model.AddObject(NewPoint("a"));
    model.AddObject(NewPoint("b"));
    model.Selection().SetSelected(a, 1, nullptr);
    // Starts a new change, so that the removal is counted as a step of its own and not as part of
    // the set-up.
    model.BeginChange();
    const uint32_t steps = model.UndoCount();
    EXPECT_TRUE(model.RemoveObject(a));
    EXPECT_EQ(ChildNames(model.BasePlane()), "b");
    // The selection entry goes together with the object; left behind, it would refer to a deleted
    // one.
    EXPECT_TRUE(model.Selection().IsEmpty());
    EXPECT_EQ(model.UndoCount(), steps + 1);
    GPoint free({0, 0, 0}, "free");
    // A point that hangs in no list cannot be removed, nor can the root, which holds the whole
    // model.
    EXPECT_FALSE(model.RemoveObject(&free));
    EXPECT_FALSE(model.RemoveObject(model.LiveRoot()));
}

// Deleting a list that holds the open group must not leave the container pointing into it.
TEST(GKernovaRemove, DeletingTheListAroundTheOpenGroupClearsIt) {
    GKernova model;
    model.BeginChange();
    GGroup* outer = model.CreateOpenGroup("outer");
    GGroup* inner = model.CreateOpenGroup("inner");
    ASSERT_EQ(model.OpenGroup(), inner);
    model.BeginChange();
    // The object deleted is not the open group itself but the list around it, so comparing the two
    // pointers would not be enough to notice that "inner" goes as well.
    EXPECT_TRUE(model.DiscardObject(outer));
    EXPECT_EQ(model.OpenGroup(), nullptr);
    model.BeginChange();
    // With no open group and nothing current, the base plane takes the new object.
    EXPECT_NE(model.AddObject(NewPoint("after")), nullptr);
    EXPECT_EQ(ChildNames(model.BasePlane()), "after");
}

TEST(GKernovaDeleteEmptyGroups, InnermostFirstAndOnlyEmptyOnes) {
    GKernova model;
    model.BeginChange();
    model.CreateOpenGroup("outer");
    model.CreateOpenGroup("inner");
    model.SetOpenGroup(model.BasePlane());
    model.CreateOpenGroup("kept");
    model.AddObject(NewPoint("p"));
    // "outer" is not empty until "inner" has been deleted, so working from the inside out clears
    // both in one call. "kept" holds a point and stays.
    model.DeleteEmptyGroups();
    EXPECT_EQ(ChildNames(model.BasePlane()), "kept");
}

TEST(GKernovaPlanes, NoActivePlaneLeavesTheBasePlaneStandingIn) {
    GKernova model;
    model.BeginChange();
    GObject* point = model.AddObject(NewPoint("p"));
    model.Selection().SetSelected(point, 1, nullptr);
    model.SetActivePlane(nullptr);
    EXPECT_EQ(model.ActivePlane(), nullptr);
    EXPECT_TRUE(model.HasNoActivePlane());
    // ActivePlane() reports null, yet the open group falls back to the base plane, so new objects
    // still have a place to go.
    EXPECT_EQ(model.OpenGroup(), model.BasePlane());
    // The base plane stood in before and after: the selection stays, also through a change.
    EXPECT_EQ(model.Selection().ChildCount(), 1);
    model.BeginChange();
    EXPECT_EQ(model.Selection().ChildCount(), 1);
    // No group is made in the base plane as a substitute; callers must expect null here.
    EXPECT_EQ(model.DraftGroupOfActivePlane(), nullptr);
}

TEST(GKernovaPlanes, ChangingThePlaneEmptiesTheSelectionAndTheSamePlaneKeepsIt) {
    GKernova model;
    model.BeginChange();
    auto* plane = static_cast<GPlane*>(model.AddObject(std::make_unique<GPlane>(GeoAxes{}, "second")));
    // Opens the base plane again, so that the point lands there and not inside the second plane.
    model.SetOpenGroup(model.BasePlane());
    GObject* point = model.AddObject(NewPoint("p"));
    model.Selection().SetSelected(point, 1, nullptr);
    model.SetActivePlane(model.BasePlane());
    EXPECT_EQ(model.Selection().ChildCount(), 1);
    model.SetActivePlane(plane);
    EXPECT_TRUE(model.Selection().IsEmpty());
    // Emptying the selection must also clear the mark on the object itself, or it would still look
    // selected.
    EXPECT_EQ(point->SelectionMark(), 0u);
    EXPECT_EQ(model.ActivePlane(), plane);
    EXPECT_EQ(model.OpenGroup(), plane);
}

TEST(GKernovaPlanes, APlaneActivatesItsEnclosingPlaneOnlyWhenNoneIsActive) {
    GKernova model;
    model.BeginChange();
    auto* outer = static_cast<GPlane*>(model.AddObject(std::make_unique<GPlane>(GeoAxes{}, "outer")));
    model.SetOpenGroup(outer);
    auto* inner = static_cast<GPlane*>(model.AddObject(std::make_unique<GPlane>(GeoAxes{}, "inner")));
    ASSERT_EQ(inner->Parent(), outer);

    model.SetActivePlane(model.BasePlane());
    // Another plane is active already, so the call changes nothing.
    inner->ActivateEnclosingPlane(model);
    EXPECT_EQ(model.ActivePlane(), model.BasePlane());

    model.SetActivePlane(nullptr);
    inner->ActivateEnclosingPlane(model);
    // The plane that becomes active is the one around "inner", not "inner" itself.
    EXPECT_EQ(model.ActivePlane(), outer);
}

TEST(GKernovaPlanes, OnlyAnEmphasisedPlaneLeavesTheModelWithoutAnActivePlane) {
    GKernova model;
    model.BeginChange();
    auto* plane = static_cast<GPlane*>(model.AddObject(std::make_unique<GPlane>(GeoAxes{}, "second")));
    model.SetActivePlane(plane);

    // Being active is not enough: without the emphasis this call has no effect, and the same call
    // clears the active plane once it is set.
    plane->DeactivateIfActive();
    EXPECT_EQ(model.ActivePlane(), plane);
    plane->SetEmphasised(true);
    plane->DeactivateIfActive();
    EXPECT_TRUE(model.HasNoActivePlane());
}

TEST(GKernovaPlanes, DraftAndCamGroupsAreFoundAgain) {
    UiLanguageScope language(1);
    GKernova model;
    model.BeginChange();
    GGroup* draft = model.DraftGroupOfActivePlane();
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->Name(), "draft");
    // The first call makes the group and later calls must find it, or each use would add another
    // group of the same name.
    EXPECT_EQ(model.DraftGroupOfActivePlane(), draft);
    GGroup* cam = model.CAMGroupOfActivePlane();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->Name(), "CAM");
    EXPECT_EQ(model.CAMGroupOfActivePlane(), cam);
    EXPECT_NE(draft, cam);
}

TEST(GKernovaLayers, ActiveLayerRuleAndVisibility) {
    GKernova model;
    // Thirty bits are set, one for each of the layers 1 to 30, with layer n at bit n - 1.
    EXPECT_EQ(model.VisibleLayerMask(), 0x3FFFFFFFu);
    model.Layers().activeLayer = 2;
    // Asking for layer 5, which has not been set up here, leaves 2 active, while 31, past the last
    // layer, falls back to 0.
    model.SetActiveLayer(5);
    EXPECT_EQ(model.ActiveLayer(), 2);
    model.SetActiveLayer(31);
    EXPECT_EQ(model.ActiveLayer(), 0);

    model.BeginChange();
    GObject* onHidden = model.AddObject(NewPoint("hidden"));
    GObject* onShown = model.AddObject(NewPoint("shown"));
    onHidden->SetLayer(4);
    onShown->SetLayer(6);
    LayerTable table;
    table.entries[4].visible = 0;
    table.entries[4].name = "four";
    model.AssignLayerTable(table);
    model.ApplyLayerVisibility();
    EXPECT_FALSE(onHidden->HasState(GSF_LAYER_VISIBLE));
    EXPECT_TRUE(onShown->HasState(GSF_LAYER_VISIBLE));
    // Layer 4 is bit 3, so the mask becomes 0x3FFFFFF7.
    EXPECT_EQ(model.VisibleLayerMask(), 0x3FFFFFFFu & ~(1u << 3));
}

TEST(GKernovaRegeneration, SlowRegenerationSwitchesOffAndFastInvalidationOn) {
    GKernova model;
    SteppingClock clock;
    // The clock moves on by stepPerCall at each reading, so the test sets how long a run seems to
    // take without waiting: a reading before and one after are one step apart.
    model.SetClock(clock.Function());
    ASSERT_NE(model.View().ModelerFlags() & GKernova::kAutoRegenerate, 0);

    // 1500 ms is more than the limit of 1000 ms, so this single run switches automatic
    // regeneration off.
    clock.stepPerCall = std::chrono::milliseconds(1500);
    model.RegenerateAll();
    EXPECT_EQ(model.View().ModelerFlags() & GKernova::kAutoRegenerate, 0);

    // Switched off: nothing runs, the clock is not even read.
    const int reads = clock.reads;
    model.RegenerateAll();
    EXPECT_EQ(clock.reads, reads);

    clock.stepPerCall = std::chrono::milliseconds(200);
    // Invalidation still runs and is timed while the switch is off, which makes it the way back
    // on; otherwise one slow run would be final.
    model.InvalidateAll();
    EXPECT_NE(model.View().ModelerFlags() & GKernova::kAutoRegenerate, 0);

    clock.stepPerCall = std::chrono::milliseconds(1000);
    model.RegenerateAll(); // exactly the limit is not more than it
    EXPECT_NE(model.View().ModelerFlags() & GKernova::kAutoRegenerate, 0);
}

TEST(GKernovaRegeneration, SlowInvalidationLeavesItOff) {
    GKernova model;
    SteppingClock clock;
    model.SetClock(clock.Function());
    clock.stepPerCall = std::chrono::milliseconds(2000);
    model.RegenerateAll();
    // Also takes 2000 ms on the test's clock, too slow to switch regeneration back on.
    model.InvalidateAll();
    EXPECT_EQ(model.View().ModelerFlags() & GKernova::kAutoRegenerate, 0);
}

TEST(GKernovaSelectionPens, WithoutSelectionModeOnlyTheNewObjectPenChanges) {
    // The pen calls below write to the global options, which other tests read too.
    ProgramOptionsScope options;
    GKernova model;
    model.BeginChange();
    GObject* point = model.AddObject(NewPoint("p"));
    model.Selection().SetSelected(point, 1, nullptr);
    model.BeginChange();
    const uint32_t steps = model.UndoCount();
    const GColour red{255, 0, 0, 255};
    // The point stays selected, but with the mode off the colour goes only to the pen for new
    // objects, and no undo step is recorded.
    model.SetSelectionMode(false);
    model.ApplyColourToSelection(red);
    EXPECT_EQ(gProgramOptions.style.newObjectPen.colour, red);
    EXPECT_NE(point->Pen().colour, red);
    EXPECT_EQ(model.UndoCount(), steps);

    model.SetSelectionMode(true);
    model.ApplyColourToSelection(red);
    EXPECT_EQ(point->Pen().colour, red);
    // Changing the selected object is an edit of the model, so this time there is a step to undo.
    EXPECT_EQ(model.UndoCount(), steps + 1);
    model.ApplyLineTypeToSelection(3);
    model.ApplyLineWidthToSelection(6);
    EXPECT_EQ(point->Pen().LineType(), 3);
    EXPECT_EQ(point->Pen().LineWidth(), 6);
    // The pen for new objects is changed in selection mode as well, along with the selected
    // objects.
    EXPECT_EQ(gProgramOptions.style.newObjectPen.LineType(), 3);
    EXPECT_EQ(gProgramOptions.style.newObjectPen.LineWidth(), 6);
}

TEST(GKernovaSelectionPens, LayerOperationSetsTheActiveLayerAndTheSelectedObjects) {
    GKernova model;
    model.Layers().entries[9].name = "nine";
    model.BeginChange();
    GObject* point = model.AddObject(NewPoint("p"));
    model.Selection().SetSelected(point, 1, nullptr);
    model.SetSelectionMode(true);
    model.ApplyLayerToSelection(9);
    EXPECT_EQ(model.ActiveLayer(), 9);
    EXPECT_EQ(point->Layer(), 9);
    // 40 is beyond the last layer. The active layer and the object both fall back to 0, so the two
    // stay in agreement.
    model.ApplyLayerToSelection(40);
    EXPECT_EQ(model.ActiveLayer(), 0);
    EXPECT_EQ(point->Layer(), 0);
}

TEST(GKernovaDevice, DrawingLeavesTheActiveModelAsItWasAndDestructionUnlinksTheDevice) {
    // Declared outside the block so that it outlives both models and can be examined after they
    // are gone.
    SilentDevice device;
    {
        GKernova first;
        GKernova second;
        EXPECT_EQ(first.View().AttachDevice(&device), nullptr);
        EXPECT_EQ(device.GetModeler(), &first.View());
        // Declared after the models, so it ends before either of them is destroyed.
        GKernovaActivation active(second);
        // Draws one model while the other is active. Any switch of the globals during drawing must
        // be undone on return, or later work would use the wrong model and layer table.
        first.View().DrawToolOverlay();
        EXPECT_EQ(gCurrentKernova, &second);
        EXPECT_EQ(gLayerTable, &second.Layers());
        EXPECT_NE(first.View().ModelerFlags() & GKernova::kOverlayDrawn, 0);
        // A redraw replaces what is on the screen, so the overlay no longer counts as drawn.
        first.View().Redraw();
        EXPECT_EQ(first.View().ModelerFlags() & GKernova::kOverlayDrawn, 0);
    }
    // The model has to unlink itself when destroyed; otherwise the device would keep a pointer to
    // a view that no longer exists.
    EXPECT_EQ(device.GetModeler(), nullptr);
    EXPECT_EQ(gCurrentKernova, nullptr);
    EXPECT_EQ(gLayerTable, nullptr);
}

} // namespace
