// The trim, corner trim, delete section and split tools driven through the container's mouse
// entry points, started by their command numbers.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/ToolCommands.h"

namespace {

// Each test builds its own ToolSession, fills the model with a line or loop and mostly cutters,
// starts a tool by its command number and sends clicks through the session's driver. The results
// are then read back from the model as contours, object counts, ids, pens and undo steps. Pointers
// taken before the clicks are used again afterwards where the tool is expected to change the
// object in place, while ids stand in for objects that are expected to disappear. All coordinates
// lie in the plane z = 0, so expected cuts can be worked out by hand.
constexpr double kClose = 1e-6;

// The cast relies on AddToModel handing back the very object that was passed in, which is created
// here as a GLine.
GLine* AddLine(GKernova& model, GeoVec3 a, GeoVec3 b, const char* name) {
    return static_cast<GLine*>(AddToModel(model, std::make_unique<GLine>(a, b, name)));
}

// Start and end are compared in order, so a line with the right ends but reversed direction fails.
void ExpectLine(const GObject& line, GeoVec3 a, GeoVec3 b) {
    const GeoSeg& contour = line.GetContour();
    EXPECT_VEC_NEAR(contour.StartPoint(), a, kClose);
    EXPECT_VEC_NEAR(contour.EndPoint(), b, kClose);
}

TEST(TrimTool, CutsOrProlongsToTheSecondElementKeepingTheSideClickedFirst) {
    struct Case {
        const char* why;
        GeoVec3 cutterFrom, cutterTo;
        GeoVec3 first, second; // the clicks
        GeoVec3 start, end;
    } const cases[] = {
        // clang-format off
        {"a vertical beyond the end prolongs the line", {15, -5, 0}, {15, 5, 0}, {2, 0, 0}, {15, 3, 0}, {0, 0, 0}, {15, 0, 0}},
        {"a vertical across the line cuts it", {5, -5, 0}, {5, 5, 0}, {2, 0, 0}, {5, 3, 0}, {0, 0, 0}, {5, 0, 0}},
        {"clicked behind the cut: that side stays", {5, -5, 0}, {5, 5, 0}, {8, 0, 0}, {5, 3, 0}, {5, 0, 0}, {10, 0, 0}},
        {"a vertical that stops short is prolonged", {5, 2, 0}, {5, 6, 0}, {2, 0, 0}, {5, 4, 0}, {0, 0, 0}, {5, 0, 0}},
        {"no cutter: the cut is the click itself", {50, 50, 0}, {60, 50, 0}, {2, 0, 0}, {7, 0, 0}, {0, 0, 0}, {7, 0, 0}},
        // clang-format on
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // A fresh session per row keeps the cutter and the undo steps of one case out of the next.
        ToolSession s;
        GLine* line = AddLine(s.model, {0, 0, 0}, {10, 0, 0}, "L");
        // Even the row without a cutter adds this line, but at y = 50, far from the second click
        // at (7,0), so the cut has to come from the click itself.
        AddLine(s.model, row.cutterFrom, row.cutterTo, "C");
        ASSERT_TRUE(StartToolCommand(s.model, 1100));
        s.driver.Click(row.first.x, row.first.y);
        // Read after the first click, so the check below demands that the second click alone adds
        // exactly one undo step.
        const uint32_t undos = s.model.UndoCount();
        s.driver.Click(row.second.x, row.second.y);
        ExpectLine(*line, row.start, row.end);
        EXPECT_EQ(s.model.UndoCount(), undos + 1);
    }
}

// An object deleted between the two clicks (undo, another view) must not be changed or
// brought back: the second click ends the step without an undo step.
TEST(CuttingTools, AnObjectGoneBeforeTheSecondClickEndsTheStepWithoutAChange) {
    for (const int command : {1100, 1106}) {
        SCOPED_TRACE(command);
        ToolSession s;
        GLine* line = AddLine(s.model, {0, 0, 0}, {10, 0, 0}, "L");
        AddLine(s.model, {5, -5, 0}, {5, 5, 0}, "C");
        StartToolCommand(s.model, command);
        s.driver.Click(2, 0);
        // The removal gets its own undo step. The count is read only after it, so any further step
        // must come from the second click.
        s.model.BeginChange();
        s.model.RemoveObject(line);
        const uint32_t undos = s.model.UndoCount();
        s.driver.Click(5, 3);
        EXPECT_EQ(s.model.UndoCount(), undos);
        // Two lines were added and one removed, so only the cutter may remain; a revived line or a
        // split piece would make it two.
        EXPECT_EQ(FindAll<GLine>(s.model).size(), 1u);
    }
}

TEST(TrimCornerTool, TwoCrossingLinesKeepTheirPickedSides) {
    ToolSession s;
    GLine* a = AddLine(s.model, {0, 0, 0}, {10, 0, 0}, "A");
    GLine* b = AddLine(s.model, {6, -4, 0}, {6, 4, 0}, "B");
    ASSERT_TRUE(StartToolCommand(s.model, 1101));
    // The lines cross at (6,0). This click picks the part of A left of the crossing, and the next
    // one the part of B above it.
    s.driver.Click(2, 0);
    s.driver.Click(6, 3);
    ExpectLine(*a, {0, 0, 0}, {6, 0, 0});
    const GeoSeg& second = b->GetContour();
    // Comparing the smaller and larger y leaves the direction of the trimmed line open; only the
    // span from 0 to 4 counts.
    EXPECT_NEAR(std::min(second.StartPoint().y, second.EndPoint().y), 0.0, kClose);
    EXPECT_NEAR(std::max(second.StartPoint().y, second.EndPoint().y), 4.0, kClose);
}

TEST(DeleteSectionTool, TheMiddleOfALineCrossedTwiceGoesAndItsEndBecomesANewLineWithItsPen) {
    ToolSession s;
    GLine* line = AddLine(s.model, {0, 0, 0}, {30, 0, 0}, "L");
    GPen pen = line->Pen();
    pen.colour = GColour{10, 200, 30, 255};
    // The pen is changed as a local copy and set back; the copy then serves as the expected value
    // for the new piece.
    line->SetPen(pen);
    AddLine(s.model, {10, -5, 0}, {10, 5, 0}, "C1");
    AddLine(s.model, {20, -5, 0}, {20, 5, 0}, "C2");
    ASSERT_TRUE(StartToolCommand(s.model, 1102));
    s.driver.Click(15, 0);
    // The object that was there before keeps the part at its start, so the pointer still refers to
    // the section from 0 to 10.
    ExpectLine(*line, {0, 0, 0}, {10, 0, 0});
    std::vector<GLine*> lines = FindAll<GLine>(s.model);
    // The four are the shortened line, the two cutters and the new end piece.
    ASSERT_EQ(lines.size(), 4u);
    GLine* rest = nullptr;
    // The cutters start and end at y = -5 and y = 5, so the test for y = 0 at both ends leaves
    // only the new piece.
    for (GLine* candidate : lines)
        if (candidate != line && candidate->GetContour().StartPoint().y == 0.0 &&
            candidate->GetContour().EndPoint().y == 0.0)
            rest = candidate;
    ASSERT_NE(rest, nullptr);
    ExpectLine(*rest, {20, 0, 0}, {30, 0, 0});
    EXPECT_EQ(rest->Pen().colour, pen.colour);
    EXPECT_NE(rest->GetId(), line->GetId());
}

TEST(DeleteSectionTool, AnEndSectionShortensAndAnUncrossedLineIsRemoved) {
    ToolSession s;
    GLine* line = AddLine(s.model, {0, 0, 0}, {30, 0, 0}, "L");
    AddLine(s.model, {10, -5, 0}, {10, 5, 0}, "C");
    StartToolCommand(s.model, 1102);
    // The only crossing is at x = 10, so a click at 25 lies in the section from 10 to 30, and that
    // end goes.
    s.driver.Click(25, 0);
    ExpectLine(*line, {0, 0, 0}, {10, 0, 0});
    GLine* alone = AddLine(s.model, {0, 50, 0}, {30, 50, 0}, "alone");
    // The id is kept because the pointer must not be used once the tool has removed the line.
    const uint64_t aloneId = alone->GetId();
    StartToolCommand(s.model, 1102);
    s.driver.Click(15, 50);
    EXPECT_EQ(s.model.FindObjectById(aloneId), nullptr);
}

TEST(DeleteSectionTool, ALoopCrossedTwiceBecomesAPathWithTheLoopsPen) {
    ToolSession s;
    GLoop* loop = static_cast<GLoop*>(
        AddToModel(s.model, std::make_unique<GLoop>(GeoSegMakeCircle(GeoVec3{0, 0, 0}, 10.0), "ring")));
    GPen pen = loop->Pen();
    pen.colour = GColour{200, 10, 30, 255};
    loop->SetPen(pen);
    const uint64_t loopId = loop->GetId();
    // The line y = 5 meets the circle of radius 10 at x = -8.66 and x = 8.66, which leaves a small
    // arc above and a long one below.
    AddLine(s.model, {-20, 5, 0}, {20, 5, 0}, "C");
    ASSERT_TRUE(StartToolCommand(s.model, 1102));
    s.driver.Click(0, 10); // on the small arc above the line
    EXPECT_EQ(s.model.FindObjectById(loopId), nullptr);
    std::vector<GPath*> paths;
    // The search for GPath can also return loops, so they are filtered out before counting.
    for (GPath* path : FindAll<GPath>(s.model))
        if (!dynamic_cast<GLoop*>(path))
            paths.push_back(path);
    ASSERT_EQ(paths.size(), 1u);
    const GeoSeg& rest = paths[0]->GetContour();
    EXPECT_FALSE(rest.IsClosed());
    EXPECT_EQ(paths[0]->Pen().colour, pen.colour);
    // What is left is the long arc below the line: through (0,-10), not through (0,10).
    EXPECT_NEAR(rest.DistanceTo(GeoVec3{0, -10, 0}), 0.0, kClose);
    // The ends of the remaining arc lie 10 away from (0,10), so a limit of 1 clearly separates the
    // two arcs.
    EXPECT_GT(rest.DistanceTo(GeoVec3{0, 10, 0}), 1.0);
    // The removed arc spans acos(5/10) = 60 degrees to each side of the top, so 240 degrees
    // remain, a length of about 41.89.
    EXPECT_NEAR(rest.Length(), 2.0 * 10.0 * (3.14159265358979 - std::acos(0.5)), 1e-4);
}

TEST(SplitTool, ALineCutByACrossingLineBecomesTwoLines) {
    ToolSession s;
    GLine* line = AddLine(s.model, {0, 0, 0}, {10, 0, 0}, "L");
    AddLine(s.model, {4, -5, 0}, {4, 5, 0}, "C");
    ASSERT_TRUE(StartToolCommand(s.model, 1106));
    // The click picks the part right of the cut, yet the existing object is expected to keep the
    // part at its start.
    s.driver.Click(8, 0);
    s.driver.Click(4, 3);
    ExpectLine(*line, {0, 0, 0}, {4, 0, 0});
    std::vector<GLine*> lines = FindAll<GLine>(s.model);
    ASSERT_EQ(lines.size(), 3u);
    int found = 0;
    // The cutter starts at y = -5 and is skipped; the count below makes sure that exactly one new
    // piece was checked.
    for (GLine* candidate : lines)
        if (candidate != line && candidate->GetContour().StartPoint().y == 0.0) {
            ExpectLine(*candidate, {4, 0, 0}, {10, 0, 0});
            ++found;
        }
    EXPECT_EQ(found, 1);
}

TEST(SplitTool, AtAPickedPositionWithoutACutter) {
    ToolSession s;
    GLine* line = AddLine(s.model, {0, 0, 0}, {10, 0, 0}, "L");
    StartToolCommand(s.model, 1106);
    s.driver.Click(8, 0);
    s.driver.Click(3, 0); // on the line itself: split where the click's foot lies
    ExpectLine(*line, {0, 0, 0}, {3, 0, 0});
    EXPECT_EQ(FindAll<GLine>(s.model).size(), 2u);
}

// A loop holds a closed contour only: split by a line crossing it twice, both open pieces
// become paths with the loop's pen, and together they are the whole circle.
TEST(SplitTool, ALoopCutTwiceBecomesTwoPathsWithItsPen) {
    ToolSession s;
    GLoop* loop = static_cast<GLoop*>(
        AddToModel(s.model, std::make_unique<GLoop>(GeoSegMakeCircle(GeoVec3{0, 0, 0}, 10.0), "ring")));
    GPen pen = loop->Pen();
    pen.colour = GColour{1, 2, 3, 255};
    loop->SetPen(pen);
    AddLine(s.model, {-20, 5, 0}, {20, 5, 0}, "C");
    ASSERT_TRUE(StartToolCommand(s.model, 1106));
    s.driver.Click(0, -10);
    // The point (15,5) is on the cutter but outside the circle, so the click cannot hit the loop
    // instead.
    s.driver.Click(15, 5);
    EXPECT_TRUE(FindAll<GLoop>(s.model).empty());
    std::vector<GPath*> paths = FindAll<GPath>(s.model);
    ASSERT_EQ(paths.size(), 2u);
    double length = 0.0;
    for (GPath* path : paths) {
        EXPECT_FALSE(path->GetContour().IsClosed());
        EXPECT_EQ(path->Pen().colour, pen.colour);
        length += path->GetContour().Length();
    }
    // The sum must be the full circumference, about 62.83, so a gap or an overlap between the
    // pieces shows up.
    EXPECT_NEAR(length, 2.0 * 3.14159265358979 * 10.0, 1e-4);
}

} // namespace
