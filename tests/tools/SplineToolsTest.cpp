// The spline, Bézier and tangential-connection tools driven through the container's mouse.
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "model/GBezier.h"
#include "model/GLine.h"
#include "model/GSpline.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/ToolTestSupport.h"
#include "tools/SplineTools.h"
#include "tools/ToolCommands.h"
#include "tools/ToolMemory.h"

namespace {

constexpr double kClose = 1e-9;
// Half a unit in the fourth decimal, for expected values written rounded to four places, such as
// 15.6569 for 15.65685.
constexpr double kFourDigits = 5e-5;

// Points step 3 in x while y alternates between 0 and 2, so i = 3 gives (9, 2, 0). No two points
// coincide, which matters because a click back on the first point would end the spline early.
GeoVec3 Zigzag(int i) {
    return GeoVec3{3.0 * i, (i % 2) * 2.0, 0.0};
}

TEST(SplineTool, TheThirtiethSingleClickMakesTheSpline) {
    for (const int command : {1092, 1094}) {
        SCOPED_TRACE(command);
        ToolSession session;
        ASSERT_TRUE(StartToolCommand(session.model, command));
        // Read after the tool has started, so the difference checked below covers the clicks
        // alone.
        const uint32_t undos = session.model.UndoCount();
        // Clicks 0 to 28 are 29 points, one short of the limit. The click at Zigzag(29) = (87, 2,
        // 0) is the one that must finish the spline, with no double click.
        for (int i = 0; i < 29; ++i)
            session.driver.Click(Zigzag(i).x, Zigzag(i).y);
        EXPECT_TRUE(FindAll<GSpline>(session.model).empty()) << "not before the 30th point";
        session.driver.Click(Zigzag(29).x, Zigzag(29).y);
        const std::vector<GSpline*> splines = FindAll<GSpline>(session.model);
        ASSERT_EQ(splines.size(), 1u);
        EXPECT_EQ(splines[0]->Type(), command == 1092 ? 2 : 1);
        ASSERT_EQ(splines[0]->ControlPoints().size(), 30u);
        for (int i = 0; i < 30; ++i)
            EXPECT_VEC_NEAR(splines[0]->ControlPoints()[static_cast<size_t>(i)], Zigzag(i), kClose);
        EXPECT_EQ(session.model.UndoCount(), undos + 1);
        EXPECT_EQ(session.model.GuideList(), nullptr) << "the control guides go with the run";
    }
}

TEST(SplineTool, ADoubleClickOrAClickOnTheFirstPointEndsIt) {
    struct Case {
        const char* why;
        std::vector<GeoVec3> clicks;
        bool doubleClickAtLast;
        // Expected number of control points. The double click repeats the third position without
        // adding a fourth point, whereas the closing click on the first point is kept, giving 5
        // with equal ends.
        size_t points;
    } const cases[] = {
        {"double click after three points", {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}, true, 3},
        {"the first point again after four",
         {{0, 0, 0}, {5, 5, 0}, {10, 0, 0}, {5, -5, 0}, {0, 0, 0}},
         false,
         5},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        ToolSession session;
        StartToolCommand(session.model, 1092);
        for (const GeoVec3& p : row.clicks)
            session.driver.Click(p.x, p.y);
        if (row.doubleClickAtLast) {
            session.driver.DoubleClick(row.clicks.back().x, row.clicks.back().y);
            session.driver.Release(row.clicks.back().x, row.clicks.back().y);
        }
        const std::vector<GSpline*> splines = FindAll<GSpline>(session.model);
        ASSERT_EQ(splines.size(), 1u);
        EXPECT_EQ(splines[0]->ControlPoints().size(), row.points);
        EXPECT_VEC_NEAR(splines[0]->ControlPoints().back(), row.clicks.back(), kClose);
    }
}

TEST(BezierTool, FourClicksAreTheFourControlPoints) {
    ToolSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1091));
    const std::vector<GeoVec3> clicks{{0, 0, 0}, {2, 6, 0}, {8, 6, 0}, {10, 0, 0}};
    for (size_t i = 0; i < clicks.size(); ++i) {
        // Checked before every click, so the last pass proves that three points alone make no
        // curve.
        EXPECT_TRUE(FindAll<GBezier>(session.model).empty());
        session.driver.Click(clicks[i].x, clicks[i].y);
    }
    const std::vector<GBezier*> curves = FindAll<GBezier>(session.model);
    ASSERT_EQ(curves.size(), 1u);
    const std::array<GeoVec3, 4> points = curves[0]->ControlPoints();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_VEC_NEAR(points[i], clicks[i], kClose);
}

struct Connection : ::testing::Test {
    ToolSession session;
    // Bound to the session's model, so it has to be declared after session.
    ScriptedKernova& model = session.model;
    // The lines are in the model before a test body runs, so undo counts taken there leave them
    // out.
    void SetUp() override {
        AddToModel(model, std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "A"));
        AddToModel(model, std::make_unique<GLine>(GeoVec3{20, 10, 0}, GeoVec3{30, 10, 0}, "B"));
        StartToolCommand(model, 1090);
    }
};

TEST_F(Connection, FromTheEndOfOneLineToTheStartOfAnotherItContinuesBoth) {
    session.driver.Click(10, 0);
    session.driver.Click(20, 10);
    const std::vector<GBezier*> curves = FindAll<GBezier>(model);
    ASSERT_EQ(curves.size(), 1u);
    const std::array<GeoVec3, 4> points = curves[0]->ControlPoints();
    EXPECT_VEC_NEAR(points[0], (GeoVec3{10, 0, 0}), kFourDigits);
    // Both lines run along x, so the inner points keep the y of their ends. The chord from (10, 0)
    // to (20, 10) is 14.1421 long and 0.4 of it is 5.6569, giving 10 + 5.6569 here and 20 - 5.6569
    // = 14.3431 for the next point.
    EXPECT_VEC_NEAR(points[1], (GeoVec3{15.6569, 0, 0}), kFourDigits);
    EXPECT_VEC_NEAR(points[2], (GeoVec3{14.3431, 10, 0}), kFourDigits);
    EXPECT_VEC_NEAR(points[3], (GeoVec3{20, 10, 0}), kFourDigits);
}

TEST_F(Connection, ASecondPointOnTheFirstMakesNothing) {
    const uint32_t undos = model.UndoCount();
    session.driver.Click(10, 0);
    session.driver.Click(10, 0);
    // This click would complete the connection if the first point were still waiting for its
    // partner, so it shows that the repeated point dropped it.
    session.driver.Click(20, 10);
    EXPECT_TRUE(FindAll<GBezier>(model).empty());
    EXPECT_EQ(model.UndoCount(), undos);
}

// Default segments give no tangent to follow. On a chord of 10 the inner points lie 4 from the
// start and 4.8 from the end, so the result is not symmetric and swapping the ends changes it.
TEST(TangentialConnectionControlPoints, WithoutContoursTheyLieOnTheChord) {
    const std::array<GeoVec3, 4> p =
        TangentialConnection(GeoSeg(), GeoVec3{0, 0, 0}, GeoSeg(), GeoVec3{10, 0, 0});
    EXPECT_VEC_NEAR(p[1], (GeoVec3{4, 0, 0}), kClose);
    EXPECT_VEC_NEAR(p[2], (GeoVec3{5.2, 0, 0}), kClose);
}

} // namespace
