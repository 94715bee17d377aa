// The undo history of the model container: bounded undo steps, redo, bursts of changes as one
// step, the unmodified state around saving, and pointers resolved again after a step.
#include "modeler/GKernova.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <typeinfo>
#include <vector>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GLink.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "tests/modeler/ModelerTestSupport.h"
#include "tests/support/TestTextStream.h"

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

// ---- Random edit, undo and redo sequences against full snapshots ------------------------------

// What a record does not show of the tree: the flags and states a copy keeps, the selection mark
// and where each link leads.
void DescribeTree(const GObject& list, int depth, std::string& text) {
    constexpr uint8_t kKeptFlags = GOF_ON | GOF_FIXED | GOF_RIGID | GOF_UNIT;
    for (const GObject* child = list.FirstChild(); child; child = child->Next()) {
        text += std::string(static_cast<size_t>(depth), ' ') + typeid(*child).name() + " " +
                std::to_string(child->GetId()) + " flags " + std::to_string(child->Flags() & kKeptFlags) +
                " expanded " + std::to_string(child->HasState(GSF_EXPANDED)) + " mark " +
                std::to_string(child->SelectionMark());
        if (const auto* link = dynamic_cast<const GLink*>(child))
            text += " -> " + (link->Target() ? std::to_string(link->Target()->GetId()) : std::string("?"));
        text += "\n";
        DescribeTree(*child, depth + 1, text);
    }
}

// The whole model as its records write it (ids, names, pens, layers, geometry, links), and the
// rest of the tree: a snapshot taken without the undo store.
std::string Snapshot(GKernova& model) {
    TestTextStream stream;
    model.LiveRoot()->WriteRecord(stream.get(), &model, kCurrentFileVersion);
    std::string text = stream.Contents();
    DescribeTree(*model.LiveRoot(), 0, text);
    return text;
}

void CollectObjects(GObject& list, std::vector<GObject*>& objects) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        objects.push_back(child);
        CollectObjects(*child, objects);
    }
}

// The history a user sees: the snapshot after every recorded step, the position of the live
// model in it, and the oldest position that undo can still reach.
struct ExpectedHistory {
    std::vector<std::string> states;
    size_t position = 0;
    size_t oldestReachable = 0;
    size_t capacity = 0;

    void Recorded(std::string state) {
        states.resize(position + 1);
        states.push_back(std::move(state));
        ++position;
        if (position - oldestReachable > capacity)
            oldestReachable = position - capacity;
    }
};

class RandomEdits {
public:
    RandomEdits(GKernova& model, uint32_t seed) : model_(model), random_(seed) {}

    // One edit of a random kind on random objects, made the way the modeler makes it.
    void Edit(int step) {
        std::vector<GObject*> objects;
        CollectObjects(*model_.BasePlane(), objects);
        GObject* some = objects.empty() ? nullptr : objects[Pick(objects.size())];
        const GeoVec3 at{Coordinate(), Coordinate(), 0.0};
        const std::string name = "o" + std::to_string(step);
        model_.BeginChange();
        switch (objects.empty() ? 0 : Pick(12)) {
        case 0:
        case 1:
            model_.AddObject(std::make_unique<GLine>(at, at + GeoVec3{Coordinate(), 1.0, 0.0}, name));
            break;
        case 2:
            model_.AddObject(std::make_unique<GArc>(GeoSegMakeCircle(at, 1.0 + Pick(5)), name));
            break;
        case 3:
            model_.AddObject(GLinkMakeTo(*some));
            break;
        case 4:
            model_.RemoveObject(some);
            break;
        case 5: // moved as a drag or an arrow key moves the selection
            model_.SelectionList().SetSelected(some, 1, nullptr);
            model_.MoveSelectionBy(at);
            break;
        case 6: // changed in place, then reported
            some->Move(at);
            model_.SetModified(true);
            break;
        case 7:
            some->SetColourAll(GColour(static_cast<uint8_t>(Pick(256)), 0, 9, 1));
            some->SetLayer(static_cast<int>(Pick(4)));
            model_.SetModified(true);
            break;
        case 8:
            some->SetName(name);
            if (auto* line = dynamic_cast<GLine*>(some))
                line->SetContour(GeoSegMakeLine(at, at + GeoVec3{2.0, Coordinate(), 0.0}));
            model_.SetModified(true);
            break;
        case 9:
        case 10: { // grouped as a folder or a rigid group; the model records the grouping itself
            model_.SelectionList().SetSelected(some, 1, nullptr);
            GObject* other = objects[Pick(objects.size())];
            if (!GObjectIsInSubtree(other, some) && !GObjectIsInSubtree(some, other))
                model_.SelectionList().SetSelected(other, 1, nullptr);
            if (GGroup* group = model_.GroupSelection())
                group->SetFlags(GOF_RIGID, Pick(2) == 0);
            break;
        }
        default: {
            GObject* group = nullptr;
            for (GObject* object : objects)
                if (dynamic_cast<GGroup*>(object) && (!group || Pick(2) == 0))
                    group = object;
            if (group) {
                model_.SelectionList().SetSelected(group, 1, nullptr);
                model_.UngroupSelection();
            }
            break;
        }
        }
        model_.ClearSelection();
    }

    size_t Pick(size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random_); }

private:
    double Coordinate() { return static_cast<double>(std::uniform_int_distribution<int>(-40, 40)(random_)); }

    GKernova& model_;
    std::mt19937 random_;
};

// Every state that undo and redo bring back equals, record by record and link by link, the
// snapshot taken of the model when it was made, over long seeded sequences of inserts, deletes,
// moves, changes of pen, layer, name and shape, groupings, links, undos and redos, with a
// capacity small enough that the oldest states are dropped along the way.
TEST(GKernovaUndo, RandomEditsUndoAndRedoRestoreTheSnapshotOfEachState) {
    for (const uint32_t seed : {1u, 7u, 2024u, 90210u}) {
        SCOPED_TRACE(seed);
        ProgramOptionsScope options;
        gProgramOptions.max_undos = 6;
        GKernova model;
        RandomEdits edits(model, seed);
        ExpectedHistory expected;
        expected.capacity = model.UndoStore().Capacity();
        expected.states.push_back(Snapshot(model));
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE(step);
            const size_t kind = edits.Pick(10);
            if (kind < 3) {
                ASSERT_EQ(model.UndoCount(), expected.position - expected.oldestReachable);
                model.Undo();
                if (expected.position > expected.oldestReachable)
                    --expected.position;
            } else if (kind < 5) {
                ASSERT_EQ(model.RedoCount(), expected.states.size() - 1 - expected.position);
                model.Redo();
                if (expected.position + 1 < expected.states.size())
                    ++expected.position;
            } else {
                edits.Edit(step);
                // A step was recorded exactly when the model now differs from its stored state.
                if (model.UndoStore().IsChangePending())
                    expected.Recorded(Snapshot(model));
            }
            ASSERT_EQ(Snapshot(model), expected.states[expected.position]);
            ASSERT_FALSE(model.SelectionNotEmpty());
        }
    }
}

// An edit of one object changes nothing else in the states around it: after many edits of one
// model, undoing all of them and redoing all of them passes every stored state again.
TEST(GKernovaUndo, UndoingAndRedoingTheWholeHistoryPassesEveryState) {
    GKernova model;
    RandomEdits edits(model, 5);
    ExpectedHistory expected;
    expected.capacity = model.UndoStore().Capacity();
    expected.states.push_back(Snapshot(model));
    for (int step = 0; step < 45; ++step) {
        edits.Edit(step);
        if (model.UndoStore().IsChangePending())
            expected.Recorded(Snapshot(model));
    }
    const size_t newest = expected.position;
    while (model.UndoCount() > 0) {
        model.Undo();
        --expected.position;
        ASSERT_EQ(Snapshot(model), expected.states[expected.position]) << expected.position;
    }
    EXPECT_EQ(expected.position, expected.oldestReachable);
    while (model.RedoCount() > 0) {
        model.Redo();
        ++expected.position;
        ASSERT_EQ(Snapshot(model), expected.states[expected.position]) << expected.position;
    }
    EXPECT_EQ(expected.position, newest);
}

// A container without property dialogs (the base's EditObject) edits nothing: asking it to edit
// an object leaves the object in place, records no undo step and keeps the model unmodified.
TEST(GKernovaUndo, EditingWithoutADialogChangesNothing) {
    GKernova model;
    model.BeginChange();
    GObject* point = model.AddObject(NewPoint("p", 1.0));
    ASSERT_NE(point, nullptr);
    const uint64_t id = point->GetId();
    model.SetModified(false);
    const size_t undoSteps = model.UndoCount();
    EXPECT_EQ(model.EditObjectById(id), 0);
    EXPECT_EQ(model.FindObjectById(id), point);
    EXPECT_EQ(model.UndoCount(), undoSteps);
    EXPECT_TRUE(model.IsUnmodified());
}

} // namespace

TEST(GKernovaUndo, LayerEditIsOneStepThatUndoAndRedoTakeBackAmidObjectEdits) {
    GKernova model;
    model.BeginChange();
    model.AddObject(NewPoint("p", 0));
    LayerTable named = model.Layers();
    named.entries[7].name = "Holes";
    named.entries[3].visible = 0;
    model.ChangeLayerTable(named, 7);
    EXPECT_EQ(model.UndoCount(), 2u);
    EXPECT_FALSE(model.IsUnmodified());
    EXPECT_EQ(model.ActiveLayer(), 7);
    // A later object edit keeps the layers; undoing it leaves them.
    model.BeginChange();
    model.AddObject(NewPoint("q", 1));
    model.Undo();
    EXPECT_EQ(model.Layers().entries[7].name, "Holes");
    EXPECT_EQ(PlaneChildCount(model), 1);
    // Undoing the layer edit restores the names, the visibility and the active layer.
    model.Undo();
    EXPECT_EQ(model.Layers().entries[7].name, "");
    EXPECT_EQ(model.Layers().entries[3].visible, 1);
    EXPECT_EQ(model.ActiveLayer(), 0);
    EXPECT_EQ(PlaneChildCount(model), 1) << "the object added before the layer edit stays";
    model.Redo();
    EXPECT_EQ(model.Layers().entries[7].name, "Holes");
    EXPECT_EQ(model.ActiveLayer(), 7);
}
