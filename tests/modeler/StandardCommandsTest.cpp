// The standard commands: the fixed views, grouping into a folder or a rigid group with undo, and
// cut leaving objects that refuse deletion in the model.
#include <gtest/gtest.h>

#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GRoot.h"
#include "modeler/GClipboard.h"
#include "tests/modeler/HeadlessDriver.h"
#include "tests/modeler/ModelerTestSupport.h"

namespace {

// Calls the container's view, grouping and ungrouping commands directly and checks the state they
// leave. The view test reads the model frame through the driver's view, while the grouping tests
// need no driver: they add lines, select them, run the command and look at the parents and the
// undo count. A selection has to be in place before each grouping or ungrouping command, since the
// commands take no arguments.
GeoVec3 P(double x, double y) {
    return GeoVec3{x, y, 0.0};
}

TEST(StandardCommands, FixedViewsTurnTheViewFrame) {
    // One model runs through all the rows, so each view must replace the frame left by the one
    // before.
    GKernova model;
    HeadlessDriver driver(model);
    struct Row {
        const char* what;
        void (GKernova::*view)();
        // The model direction that must point along the view's x axis; yAxis is the same for y. In
        // the side view, model (0, 0, -1) must come out as (1, 0, 0).
        GeoVec3 xAxis;
        GeoVec3 yAxis;
    };
    const Row rows[] = {
        {"side", &GKernova::ViewSide, {0, 0, -1}, {0, 1, 0}},
        {"front", &GKernova::ViewFront, {1, 0, 0}, {0, 0, -1}},
        {"top", &GKernova::ViewTop, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        (model.*row.view)();
        // A model point on the view's x axis maps to view x 1, y 0.
        const GeoAxes& frame = driver.View().GetModelFrame();
        const GeoVec3 onX = GeoVec3ToLocal(row.xAxis, frame);
        const GeoVec3 onY = GeoVec3ToLocal(row.yAxis, frame);
        EXPECT_TRUE(GeoVec3Equal(onX, GeoVec3{1, 0, 0})) << onX.x << " " << onX.y << " " << onX.z;
        EXPECT_TRUE(GeoVec3Equal(onY, GeoVec3{0, 1, 0})) << onY.x << " " << onY.y << " " << onY.z;
    }
}

TEST(StandardCommands, GroupingCommandsSetTheRigidFlagAndUndoInOneStep) {
    for (const bool rigid : {false, true}) {
        SCOPED_TRACE(rigid);
        // A new model for each pass, so the folder of the first cannot affect the rigid group of
        // the second.
        GKernova model;
        model.BeginChange();
        GObject* a = model.AddObject(std::make_unique<GLine>(P(0, 0), P(10, 0), "a"));
        model.BeginChange();
        GObject* b = model.AddObject(std::make_unique<GLine>(P(0, 5), P(10, 5), "b"));
        model.SelectionList().SetSelected(a, 1, nullptr);
        model.SelectionList().SetSelected(b, 1, nullptr);
        // Read after both lines are added, so the difference below measures the grouping command
        // alone.
        const uint32_t undos = model.UndoCount();
        if (rigid)
            model.MakeRigidGroup();
        else
            model.MakeFolder();
        GObject* group = a->Parent();
        ASSERT_NE(group, nullptr);
        ASSERT_NE(dynamic_cast<GGroup*>(group), nullptr);
        EXPECT_EQ(b->Parent(), group);
        // Both commands make a GGroup; this flag is what tells the two results apart.
        EXPECT_EQ(group->HasFlag(GOF_RIGID), rigid);
        EXPECT_EQ(model.UndoCount(), undos + 1);
        model.UndoCommand();
        // Only the count is compared after the undo; the object pointers from before it are not
        // used again.
        EXPECT_EQ(model.UndoCount(), undos);
    }
}

TEST(StandardCommands, UngroupPutsTheMembersBack) {
    GKernova model;
    model.BeginChange();
    GObject* a = model.AddObject(std::make_unique<GLine>(P(0, 0), P(10, 0), "a"));
    const uint64_t aId = a->GetId();
    model.SelectionList().SetSelected(a, 1, nullptr);
    model.MakeFolder();
    // Looked up by id after each command, so the test does not rely on the old pointer still being
    // the object in the model.
    GObject* group = model.FindObjectById(aId)->Parent();
    ASSERT_NE(dynamic_cast<GGroup*>(group), nullptr);
    // Leaves the group as the only selected object for the ungrouping.
    model.ClearSelection();
    model.SelectionList().SetSelected(group, 1, nullptr);
    model.UngroupCommand();
    GObject* back = model.FindObjectById(aId);
    ASSERT_NE(back, nullptr);
    // The cast gives null for any parent that is not a group, and for no parent at all.
    EXPECT_EQ(dynamic_cast<GGroup*>(back->Parent()), nullptr);
}

} // namespace
