// The polyline tool driven through the container's mouse entries.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/GPolyline.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/UiLanguageScope.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/LineTools.h"
#include "tools/PolylineTool.h"
#include "tools/ToolCommands.h"

namespace {

// Clicks out polylines point by point and compares the stored vertices with the expected ones. No
// polyline exists in the model until it is finished, which happens on a click on the first point,
// on a double click or when the maximum number of points is reached. Until then the points and
// pieces can be seen through their named guides. Further tests fix the length or the relative
// angle in the value entry and check how the clicks are adjusted to it.
constexpr double kClose = 1e-9;

// Returns one vertex list per polyline. An empty result means that the tool is still collecting
// points or has refused them.
std::vector<std::vector<GeoVec3>> Polylines(GKernova& model) {
    std::vector<std::vector<GeoVec3>> all;
    for (const GPolyline* polyline : FindAll<GPolyline>(model))
        all.push_back(polyline->GetVertices());
    return all;
}

void ExpectPoints(const std::vector<GeoVec3>& points, const std::vector<GeoVec3>& expected) {
    // The size check protects the indexing below. A failed ASSERT leaves this helper, not the test
    // that called it.
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_VEC_NEAR(points[i], expected[i], kClose) << "point " << i;
}

const GeoVec3 kA{0, 0, 0};
const GeoVec3 kB{10, 0, 0};
const GeoVec3 kC{10, 8, 0};
const GeoVec3 kD{3, 12, 0};

TEST(PolylineTool, AClickOnTheFirstPointClosesIt) {
    UiLanguageScope english(1);
    ToolSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1074));
    const uint32_t undos = session.model.UndoCount();
    // The fourth click repeats the first point and so ends the polyline. The first vertex is
    // stored again at the end, which makes four vertices for three pieces.
    for (const GeoVec3& p : {kA, kB, kC, kA})
        session.driver.Click(p.x, p.y);
    const auto polylines = Polylines(session.model);
    ASSERT_EQ(polylines.size(), 1u);
    ExpectPoints(polylines[0], {kA, kB, kC, kA});
    // All four clicks together make a single undo step.
    EXPECT_EQ(session.model.UndoCount(), undos + 1);
    EXPECT_EQ(session.model.View().Prompt(), "1st point") << "the command repeats";
}

TEST(PolylineTool, ADoubleClickEndsIt) {
    ToolSession session;
    StartPolylineTool(session.model, ToolMode::Repeat);
    for (const GeoVec3& p : {kA, kB, kC, kD})
        session.driver.Click(p.x, p.y);
    EXPECT_TRUE(Polylines(session.model).empty());
    // The view's double click: the double-click message and the second release.
    session.driver.DoubleClick(kD.x, kD.y);
    session.driver.Release(kD.x, kD.y);
    const auto polylines = Polylines(session.model);
    ASSERT_EQ(polylines.size(), 1u);
    // The double click at the last point finishes the polyline without adding a fifth vertex.
    ExpectPoints(polylines[0], {kA, kB, kC, kD});
}

TEST(PolylineTool, GuidesNameEveryPointAndPiece) {
    UiLanguageScope english(1);
    ToolSession session;
    StartPolylineTool(session.model, ToolMode::Repeat);
    for (const GeoVec3& p : {kA, kB, kC})
        session.driver.Click(p.x, p.y);
    EXPECT_EQ(session.model.View().Prompt(), "next point (doubleclick to finish)");
    const std::vector<std::string> names = GuideNames(session.model);
    // Points are numbered from 0 and pieces from 1, so line1 joins control0 and control1. Three
    // points give two pieces, hence no line3.
    for (const char* name : {"control0", "control1", "control2", "line1", "line2"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    EXPECT_EQ(std::find(names.begin(), names.end(), "line3"), names.end());
}

TEST(PolylineTool, AFixedLengthMakesEveryPieceThatLong) {
    UiLanguageScope english(1);
    ToolSession session;
    ScriptedKernova& model = session.model;
    StartPolylineTool(model, ToolMode::Repeat);
    EnterValues(model, session.driver, {{kLineLengthField, 10.0}}, 50, 50);
    // A click gives the direction and the fixed length the distance. (3, 4) is 5 away from the
    // start and becomes (6, 8); from there (30, 8) becomes (16, 8).
    for (const GeoVec3& p : {GeoVec3{0, 0, 0}, GeoVec3{3, 4, 0}, GeoVec3{30, 8, 0}, GeoVec3{20, 30, 0}})
        session.driver.Click(p.x, p.y);
    const std::vector<std::string> names = GuideNames(model);
    EXPECT_NE(std::find(names.begin(), names.end(), "distance"), names.end()) << "the circle of the length";
    session.driver.DoubleClick(20, 30);
    session.driver.Release(20, 30);
    const auto polylines = Polylines(model);
    ASSERT_EQ(polylines.size(), 1u);
    ASSERT_EQ(polylines[0].size(), 4u);
    for (size_t i = 1; i < polylines[0].size(); ++i)
        EXPECT_NEAR(GeoVec3Distance(polylines[0][i - 1], polylines[0][i]), 10.0, 1e-9) << "piece " << i;
    EXPECT_VEC_NEAR(polylines[0][1], GeoVec3(6, 8, 0), kClose) << "towards the cursor";
}

TEST(PolylineTool, AFixedRelativeAngleTurnsFromThePreviousPiece) {
    ToolSession session;
    ScriptedKernova& model = session.model;
    StartPolylineTool(model, ToolMode::Repeat);
    session.driver.Click(0, 0);
    session.driver.Click(10, 0);
    // Entered after two points, because a relative angle needs a previous piece to be measured
    // from.
    EnterValues(model, session.driver, {{kLineRelAngleField, 90.0}}, 10, 0);
    // The previous piece runs along +X: the next one at 90 degrees to it, up or down.
    session.driver.Click(12, 7);
    session.driver.Click(4, 9); // the piece before now runs along +Y: this one along X
    session.driver.DoubleClick(4, 9);
    session.driver.Release(4, 9);
    const auto polylines = Polylines(model);
    ASSERT_EQ(polylines.size(), 1u);
    // The clicks are projected onto the permitted direction: (12, 7) drops onto the vertical
    // through (10, 0) and gives (10, 7), then (4, 9) drops onto y = 7 and gives (4, 7).
    ExpectPoints(polylines[0], {{0, 0, 0}, {10, 0, 0}, {10, 7, 0}, {4, 7, 0}});
}

TEST(PolylineTool, ASecondClickOnTheFirstPointIsNotTaken) {
    ToolSession session;
    StartPolylineTool(session.model, ToolMode::Repeat);
    session.driver.Click(kA.x, kA.y);
    // With a single point there is nothing to close, and a second vertex here would make a piece
    // of zero length. The final list shows that kA was stored once at the beginning.
    session.driver.Click(kA.x, kA.y);
    EXPECT_TRUE(Polylines(session.model).empty());
    for (const GeoVec3& p : {kB, kC, kA})
        session.driver.Click(p.x, p.y);
    const auto polylines = Polylines(session.model);
    ASSERT_EQ(polylines.size(), 1u);
    ExpectPoints(polylines[0], {kA, kB, kC, kA});
}

TEST(PolylineTool, TheThousandTwentyFourthPointFinishesIt) {
    ToolSession session;
    StartPolylineTool(session.model, ToolMode::Repeat);
    for (int i = 0; i < kPolylineToolMaxPoints; ++i) {
        EXPECT_TRUE(Polylines(session.model).empty()) << "before point " << i;
        // X grows with every click, so no click returns to the first point and closes the polyline
        // early; y switches between 0 and 5 to make a zigzag.
        session.driver.Click(i, (i % 2) * 5.0);
    }
    const auto polylines = Polylines(session.model);
    ASSERT_EQ(polylines.size(), 1u);
    EXPECT_EQ(polylines[0].size(), static_cast<size_t>(kPolylineToolMaxPoints));
}

} // namespace
