// The undo history of the model container: bounded undo steps, redo, bursts of changes as one
// step, the unmodified state around saving, and pointers resolved again after a step.
#include "modeler/GKernova.h"

#include <gtest/gtest.h>

#include "model/GGroup.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

int PlaneChildCount(const GKernova& model) {
    return model.BasePlane() ? model.BasePlane()->ChildCount() : -1;
}

// Ten separate edits, each adding one point to the base plane.
void AddTenPoints(GKernova& model) {
    for (int i = 0; i < 10; ++i) {
        model.BeginChange();
        model.AddObject(NewPoint("p", i));
    }
}

TEST(GKernovaUndo, CapacityThreeAllowsExactlyThreeSteps) {
    ProgramOptionsScope options;
    gProgramOptions.max_undos = 3;
    GKernova model;
    AddTenPoints(model);
    EXPECT_EQ(model.UndoCount(), 3u);
    for (int expected : {9, 8, 7}) {
        SCOPED_TRACE(expected);
        model.Undo();
        EXPECT_EQ(PlaneChildCount(model), expected);
    }
    EXPECT_EQ(model.UndoCount(), 0u);
    // The store keeps no state that undo can no longer reach.
    EXPECT_EQ(model.UndoStore().StatesBeforeCurrent(), 0);
    model.Undo();
    EXPECT_EQ(PlaneChildCount(model), 7);
    EXPECT_EQ(model.RedoCount(), 3u);
}

TEST(GKernovaUndo, UndoThenRedoRestoresTheLastEdit) {
    GKernova model;
    AddTenPoints(model);
    ASSERT_EQ(PlaneChildCount(model), 10);
    model.Undo();
    EXPECT_EQ(PlaneChildCount(model), 9);
    EXPECT_EQ(model.RedoCount(), 1u);
    model.Redo();
    EXPECT_EQ(PlaneChildCount(model), 10);
    EXPECT_EQ(model.BasePlane()->LastChild()->Name(), "p");
    EXPECT_EQ(model.RedoCount(), 0u);
    // Nothing further to redo: the model stays.
    model.Redo();
    EXPECT_EQ(PlaneChildCount(model), 10);
}

TEST(GKernovaUndo, EditAfterUndoLeavesNoRedoStep) {
    GKernova model;
    AddTenPoints(model);
    model.Undo();
    model.Undo();
    ASSERT_EQ(model.RedoCount(), 2u);
    model.BeginChange();
    model.AddObject(NewPoint("new"));
    EXPECT_EQ(model.RedoCount(), 0u);
    model.Redo();
    EXPECT_EQ(PlaneChildCount(model), 9);
    EXPECT_EQ(model.BasePlane()->LastChild()->Name(), "new");
}

TEST(GKernovaUndo, TwoInsertionsBetweenTwoChangesAreOneStep) {
    GKernova model;
    model.BeginChange();
    model.AddObject(NewPoint("a"));
    model.BeginChange();
    model.AddObject(NewPoint("b"));
    model.AddObject(NewPoint("c"));
    EXPECT_EQ(model.UndoCount(), 2u);
    model.Undo();
    EXPECT_EQ(ChildNames(model.BasePlane()), "a");
}

// Saving marks the model unmodified; what could be redone before the save stays redoable.
TEST(GKernovaUndo, UnmodifiedAfterSaveKeepsUndoAndRedo) {
    GKernova model;
    AddTenPoints(model);
    model.Undo();
    ASSERT_FALSE(model.IsUnmodified());
    model.SetModified(false);
    EXPECT_TRUE(model.IsUnmodified());
    EXPECT_EQ(model.UndoCount(), 9u);
    EXPECT_EQ(model.RedoCount(), 1u);
    model.Redo();
    EXPECT_EQ(PlaneChildCount(model), 10);
    model.BeginChange();
    model.AddObject(NewPoint("after save"));
    EXPECT_FALSE(model.IsUnmodified());
}

TEST(GKernovaUndo, LoweredCapacityTrimsAtTheNextSnapshot) {
    ProgramOptionsScope options;
    GKernova model;
    AddTenPoints(model);
    ASSERT_EQ(model.UndoCount(), 10u);
    ProgramOptions fewer;
    fewer.max_undos = 4;
    model.ApplyOptions(fewer);
    model.BeginChange();
    model.AddObject(NewPoint("eleventh"));
    EXPECT_EQ(model.UndoCount(), 4u);
    for (int i = 0; i < 4; ++i)
        model.Undo();
    EXPECT_EQ(PlaneChildCount(model), 7);
    EXPECT_EQ(model.UndoStore().StatesBeforeCurrent(), 0);
}

TEST(GKernovaUndo, PointersAreFoundAgainAndTheSelectionIsEmptied) {
    GKernova model;
    model.BeginChange();
    GGroup* group = model.CreateOpenGroup("group");
    const uint64_t groupId = group->GetId();
    GObject* point = model.AddObject(NewPoint("in group"));
    model.Selection().SetSelected(point, 1, nullptr);
    model.BeginChange();
    model.AddObject(NewPoint("second"));
    model.Undo();
    EXPECT_TRUE(model.Selection().IsEmpty());
    ASSERT_NE(model.OpenGroup(), nullptr);
    EXPECT_EQ(model.OpenGroup()->GetId(), groupId);
    EXPECT_EQ(model.OpenGroup(), model.FindObjectById(groupId));
    EXPECT_EQ(model.BasePlane(), model.FindObjectById(kBasePlaneId));
    EXPECT_EQ(model.ActivePlane(), model.BasePlane());
    EXPECT_EQ(ChildNames(model.OpenGroup()), "in group");
    // Stored states never carry selection marks.
    EXPECT_EQ(model.OpenGroup()->FirstChild()->SelectionMark(), 0u);
    // Editing continues in the restored model.
    model.BeginChange();
    EXPECT_NE(model.AddObject(NewPoint("third")), nullptr);
    EXPECT_EQ(ChildNames(model.OpenGroup()), "in group third");
}

TEST(GKernovaUndo, NoActivePlaneSurvivesUndo) {
    GKernova model;
    AddTenPoints(model);
    model.SetActivePlane(nullptr);
    model.Undo();
    EXPECT_TRUE(model.HasNoActivePlane());
    EXPECT_EQ(model.ActivePlane(), nullptr);
    EXPECT_EQ(model.OpenGroup(), model.BasePlane());
}

TEST(GKernovaUndo, ResetStartsAFreshHistory) {
    GKernova model;
    AddTenPoints(model);
    model.Reset();
    EXPECT_EQ(model.UndoCount(), 0u);
    EXPECT_EQ(model.RedoCount(), 0u);
    EXPECT_EQ(PlaneChildCount(model), 0);
    EXPECT_EQ(model.UndoStore().StateCount(), 1);
}

} // namespace
