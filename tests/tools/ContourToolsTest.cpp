// The manual contour, the outline around a point and extract geometry driven through the
// container's mouse entry points.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GArea.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "shapes/GRect.h"
#include "tests/support/GeoAbortingCurves.h"
#include "tests/support/UiLanguageScope.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/ToolCommands.h"

namespace {

// Four lines around 0..10 x 0..5 whose ends overhang the corners by 2.
void AddOverhangingRectangle(GKernova& model) {
    // Crossings lie at the corners and not at the line ends, so a tool has to trim each line by 2
    // at both ends to get the rectangle.
    AddToModel(model, std::make_unique<GLine>(GeoVec3{-2, 0, 0}, GeoVec3{12, 0, 0}, "bottom"));
    AddToModel(model, std::make_unique<GLine>(GeoVec3{10, -2, 0}, GeoVec3{10, 7, 0}, "right"));
    AddToModel(model, std::make_unique<GLine>(GeoVec3{12, 5, 0}, GeoVec3{-2, 5, 0}, "top"));
    AddToModel(model, std::make_unique<GLine>(GeoVec3{0, 7, 0}, GeoVec3{0, -2, 0}, "left"));
}

// The loops the tools made (not the lines' own objects).
std::vector<GLoop*> Loops(GKernova& model) {
    std::vector<GLoop*> loops;
    // An area is also found as a GLoop, so it is filtered out to leave the plain loops.
    for (GLoop* loop : FindAll<GLoop>(model))
        if (!dynamic_cast<GArea*>(loop))
            loops.push_back(loop);
    return loops;
}

// The trimmed outline measures 2 * (10 + 5) = 30; an overhang left in place would make it longer.
// Together with the four corners and the count of four pieces this pins down the rectangle without
// fixing its start or direction.
void ExpectTheRectangle(const GLoop& loop) {
    const GeoSeg& contour = loop.GetContour();
    EXPECT_TRUE(contour.IsClosed());
    EXPECT_NEAR(contour.Length(), 30.0, 1e-6);
    for (const GeoVec3& corner : {GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, GeoVec3{10, 5, 0}, GeoVec3{0, 5, 0}})
        EXPECT_NEAR(contour.DistanceTo(corner), 0.0, 1e-6);
    EXPECT_EQ(contour.Explode().size(), 4u);
}

TEST(ManualContourTool, FourOverhangingLinesPickedInOrderAndTheFirstAgainCloseALoop) {
    ToolSession s;
    AddOverhangingRectangle(s.model);
    ASSERT_TRUE(StartToolCommand(s.model, 1111));
    for (const GeoVec3& pick : {GeoVec3{5, 0, 0}, GeoVec3{10, 2.5, 0}, GeoVec3{5, 5, 0}, GeoVec3{0, 2.5, 0}})
        s.driver.Click(pick.x, pick.y);
    EXPECT_TRUE(Loops(s.model).empty()) << "not closed yet";
    // Hits the bottom line again, at another spot than the first pick at (5, 0). It is the object
    // that counts for closing, not the position.
    s.driver.Click(6, 0);
    const std::vector<GLoop*> loops = Loops(s.model);
    ASSERT_EQ(loops.size(), 1u);
    ExpectTheRectangle(*loops[0]);
    // Four source lines plus the four lines inside the loop, since the search also finds the
    // loop's own children.
    EXPECT_EQ(FindAll<GLine>(s.model).size(), 4u + 4u) << "the sources stay, the loop holds its own lines";
}

// The picks also choose which part of a line is kept. The lines cross at (5, 0); (2, 0) keeps the
// left half of a and (5, 3) the upper half of b, 5 + 5 = 10 long. Picking the last line again ends
// the chain without closing it.
TEST(ManualContourTool, TwoCrossingLinesAndTheSecondAgainGiveAnOpenPath) {
    ToolSession s;
    AddToModel(s.model, std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "a"));
    AddToModel(s.model, std::make_unique<GLine>(GeoVec3{5, -5, 0}, GeoVec3{5, 5, 0}, "b"));
    StartToolCommand(s.model, 1111);
    s.driver.Click(2, 0);
    s.driver.Click(5, 3);
    s.driver.Click(5, 4); // the same object again: finished
    std::vector<GPath*> paths;
    // A loop is also found as a GPath, so closed results are left out and just open chains are
    // counted.
    for (GPath* path : FindAll<GPath>(s.model))
        if (!dynamic_cast<GLoop*>(path))
            paths.push_back(path);
    ASSERT_EQ(paths.size(), 1u);
    const GeoSeg& chain = paths[0]->GetContour();
    EXPECT_NEAR(chain.Length(), 10.0, 1e-6); // (0,0)-(5,0) and (5,0)-(5,5)
    EXPECT_NEAR(chain.DistanceTo(GeoVec3{5, 5, 0}), 0.0, 1e-6);
}

TEST(OutlineAroundPointTool, AClickInsideTracesTheRectangle) {
    ToolSession s;
    AddOverhangingRectangle(s.model);
    ASSERT_TRUE(StartToolCommand(s.model, 1112));
    const uint32_t undos = s.model.UndoCount();
    // Any element is at least 2.5 away from this point; the click names the inside of the outline,
    // and the tool finds the surrounding lines itself.
    s.driver.Click(5, 2.5);
    const std::vector<GLoop*> loops = Loops(s.model);
    ASSERT_EQ(loops.size(), 1u);
    ExpectTheRectangle(*loops[0]);
    EXPECT_GT(s.model.UndoCount(), undos);
}

// A trace stopped before it finished holds part of an outline: adding it as a contour would
// hand a wrong outline on to machining. It is reported and nothing is added.
TEST(OutlineAroundPointTool, ATraceStoppedShortIsReportedAndAddsNothing) {
    // The message is searched for English words further down, so the language is set before the
    // session is created.
    UiLanguageScope english{1};
    ToolSession s;
    AddOverhangingRectangle(s.model);
    StartToolCommand(s.model, 1112);
    s.driver.MoveTo(5, 2.5);
    {
        // Lives in its own block, so the simulated key is gone again before the results are
        // checked.
        const EscapeWhileRunning escape; // pressed while the search runs: it stops short
        s.driver.Click(5, 2.5);
    }
    EXPECT_TRUE(Loops(s.model).empty());
    // Exactly one message is required before messages[0] is read.
    ASSERT_EQ(s.model.messages.size(), 1u);
    EXPECT_NE(s.model.messages[0].find("outline search"), std::string::npos) << s.model.messages[0];
}

TEST(ExtractGeometryTool, ARectangleFormGivesAPlainAreaAndStays) {
    ToolSession s;
    AddToModel(s.model, std::make_unique<GRect>(GeoVec3{0, 0, 0}, GeoVec3{20, 10, 0}, "plate"));
    ASSERT_TRUE(StartToolCommand(s.model, 1115));
    // Lies on the right edge of the rectangle, which is how the form is picked.
    s.driver.Click(20, 5);
    EXPECT_EQ(FindAll<GRect>(s.model).size(), 1u);
    std::vector<GArea*> areas;
    // The source rectangle is itself a GArea, so it is filtered out to leave the extracted area.
    for (GArea* area : FindAll<GArea>(s.model))
        if (!dynamic_cast<GRect*>(area))
            areas.push_back(area);
    ASSERT_EQ(areas.size(), 1u);
    // One closed outline and no holes are expected, with the area 20 * 10 = 200 of the source.
    EXPECT_EQ(areas[0]->GetRegion().segments.size(), 1u);
    EXPECT_NEAR(areas[0]->GetRegion().AreaProperties().area, 200.0, 1e-6);
}

} // namespace
