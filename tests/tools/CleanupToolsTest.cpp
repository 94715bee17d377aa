// The clean-up commands driven through the tools' command list: merge doubles and invert.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/CleanupTools.h"
#include "tools/ToolCommands.h"

namespace {

// Commands 1109, 1198 and 1108 are started on small models of lines, paths and loops, and the
// tests check the geometry, the undo count and the messages that result. CleanupModel adds and
// selects objects under an activation of its model. With a selection a command does its work
// within StartToolCommand; without one, 1109 leaves a message and 1108 waits for clicks. The
// selection therefore has to be complete before the command starts, and the undo count has to be
// read after the setup.
constexpr double kClose = 1e-9;

// Wraps a session so that tests can add and select objects in one call. The reference binds to a
// member of session, so session has to stay declared before it.
struct CleanupModel {
    ToolSession session;
    ScriptedKernova& model = session.model;

    // Takes ownership and passes it on to the model. The returned pointer does not own the object
    // and is good for as long as the model keeps it.
    GObject* Add(std::unique_ptr<GObject> object) {
        // Stays in force until the return, so it covers the opening of the change, the adding and
        // the box request.
        GKernovaActivation active(model);
        model.BeginChange();
        GObject* added = model.AddObject(std::move(object));
        model.ModelBox();
        return added;
    }
    GObject* AddLine(const GeoVec3& p, const GeoVec3& q, const char* name) {
        return Add(std::make_unique<GLine>(p, q, name));
    }
    // Adds to the selection: calling it for two objects leaves both selected, which the tests for
    // pairs depend on.
    void Select(GObject* object) {
        GKernovaActivation active(model);
        model.SelectObject(object, 1);
    }
};

TEST(MergeDoublesCommand, TwoEqualLinesLeaveOneInOneUndoStepUnderBothNumbers) {
    // Both command numbers have to give the same result, so the body runs once for each on a fresh
    // model.
    for (const int command : {1109, 1198}) {
        SCOPED_TRACE(command);
        CleanupModel doubled;
        GObject* first = doubled.AddLine({0, 0, 0}, {10, 0, 0}, "a");
        GObject* second = doubled.AddLine({0, 0, 0}, {10, 0, 0}, "b");
        doubled.Select(first);
        doubled.Select(second);
        const uint32_t undos = doubled.model.UndoCount();
        ASSERT_TRUE(StartToolCommand(doubled.model, command));
        // The merge removes one of the two lines, so the survivor is looked up in the model and
        // not through first or second, one of which may no longer be valid.
        const std::vector<GLine*> lines = FindAll<GLine>(doubled.model);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_VEC_NEAR(lines[0]->GetContour().StartPoint(), GeoVec3(0, 0, 0), kClose);
        EXPECT_VEC_NEAR(lines[0]->GetContour().EndPoint(), GeoVec3(10, 0, 0), kClose);
        EXPECT_EQ(doubled.model.UndoCount(), undos + 1);
        EXPECT_TRUE(doubled.model.messages.empty());
    }
}

// Starting still returns true, although the equal lines are left as they are. What remains is one
// message, both lines and an unchanged undo count.
TEST(MergeDoublesCommand, EmptySelectionOnlyAsksForASelection) {
    CleanupModel lonely;
    lonely.AddLine({0, 0, 0}, {10, 0, 0}, "a");
    lonely.AddLine({0, 0, 0}, {10, 0, 0}, "b");
    const uint32_t undos = lonely.model.UndoCount();
    ASSERT_TRUE(StartToolCommand(lonely.model, 1109));
    EXPECT_EQ(lonely.model.messages, std::vector<std::string>{"1:"});
    EXPECT_EQ(FindAll<GLine>(lonely.model).size(), 2u);
    EXPECT_EQ(lonely.model.UndoCount(), undos);
}

// The selection {line, path} is reversed as a whole in one step, and one undo brings both back.
TEST(InvertCommand, SelectionOfALineAndAPathIsReversedInOneUndoStep) {
    // The helper is itself called model here, so model.model is the container behind it.
    CleanupModel model;
    GObject* line = model.AddLine({0, 0, 0}, {10, 0, 0}, "line");
    // The path runs (0, 5) to (10, 5) to (10, 15). Reversed as a whole it starts at (10, 15) and
    // ends at (0, 5).
    const GeoSeg pieces[] = {GeoSegMakeLineXY(0, 5, 10, 5), GeoSegMakeLineXY(10, 5, 10, 15)};
    GObject* path = model.Add(std::make_unique<GPath>(pieces, "path"));
    model.Select(line);
    model.Select(path);
    const uint32_t undos = model.model.UndoCount();
    ASSERT_TRUE(StartToolCommand(model.model, 1108));
    // The pointers from before the command are still used here: inverting turns the objects in
    // place and does not replace them.
    EXPECT_VEC_NEAR(line->GetContour().StartPoint(), GeoVec3(10, 0, 0), kClose);
    EXPECT_VEC_NEAR(path->GetContour().StartPoint(), GeoVec3(10, 15, 0), kClose);
    EXPECT_VEC_NEAR(path->GetContour().EndPoint(), GeoVec3(0, 5, 0), kClose);
    EXPECT_EQ(model.model.UndoCount(), undos + 1);
    EXPECT_FALSE(model.model.View().IsToolRunning()) << "the select tool follows";
    model.model.Undo();
    // After the undo the objects are searched again instead of using line and path, so the check
    // does not depend on those pointers surviving it.
    const std::vector<GLine*> lines = FindAll<GLine>(model.model);
    const std::vector<GPath*> paths = FindAll<GPath>(model.model);
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_VEC_NEAR(lines.front()->GetContour().StartPoint(), GeoVec3(0, 0, 0), kClose);
    EXPECT_VEC_NEAR(paths[0]->GetContour().StartPoint(), GeoVec3(0, 5, 0), kClose);
}

// Without a selection each click reverses the curve under it and the tool stays for the next;
// a loop is not among the pickable kinds, so a click on it changes nothing.
TEST(InvertCommand, WithoutSelectionEachClickReversesOneCurveAndALoopCannotBePicked) {
    CleanupModel model;
    GObject* first = model.AddLine({0, 0, 0}, {10, 0, 0}, "first");
    GObject* second = model.AddLine({0, 20, 0}, {10, 20, 0}, "second");
    GObject* loop = model.Add(std::make_unique<GLoop>(GeoSegMakeCircle(GeoVec3(50, 0, 0), 5.0), "loop"));
    // Kept as values, so a later change to the loop's contour cannot change what it is compared
    // with.
    const GeoVec3 loopStart = loop->GetContour().StartPoint();
    const GeoVec3 loopMiddle = loop->GetContour().MidPoint();
    ASSERT_TRUE(StartToolCommand(model.model, 1108));
    // Read after the start, so each click can be matched with exactly one step, or with none for
    // the loop.
    const uint32_t undos = model.model.UndoCount();
    model.session.driver.Click(5, 0);
    EXPECT_VEC_NEAR(first->GetContour().StartPoint(), GeoVec3(10, 0, 0), kClose);
    EXPECT_EQ(model.model.UndoCount(), undos + 1);
    EXPECT_TRUE(model.model.View().IsToolRunning()) << "the tool repeats";
    model.session.driver.Click(5, 20);
    EXPECT_VEC_NEAR(second->GetContour().StartPoint(), GeoVec3(10, 20, 0), kClose);
    EXPECT_EQ(model.model.UndoCount(), undos + 2);
    // (55, 0) lies exactly on the circle of radius 5 about (50, 0). The click is therefore refused
    // for the kind of object and not for missing the curve.
    model.session.driver.Click(55, 0);
    EXPECT_VEC_NEAR(loop->GetContour().StartPoint(), loopStart, kClose);
    EXPECT_VEC_NEAR(loop->GetContour().MidPoint(), loopMiddle, kClose);
    EXPECT_EQ(model.model.UndoCount(), undos + 2);
    EXPECT_VEC_NEAR(first->GetContour().StartPoint(), GeoVec3(10, 0, 0), kClose) << "no other curve turned";
}

} // namespace
