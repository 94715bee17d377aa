// The circular cap, sector and trapeze tools driven through the container's mouse and value
// entry.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoBer.h"
#include "shapes/GCirCap.h"
#include "shapes/GHoleCircle.h"
#include "shapes/GSector.h"
#include "shapes/GTrapez.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/tools/FormToolTestSupport.h"
#include "tools/BaseLineFormTools.h"
#include "tools/FormToolMemory.h"
#include "tools/ToolCommands.h"

namespace {

constexpr double kClose = 1e-9;

TEST(SectorTool, EverythingFixedOneClickFollowsTheFixedBaseAngleWhateverRanBefore) {
    FormSession session;
    // An earlier tool leaves its points behind (a bolt circle away from the origin).
    ASSERT_TRUE(StartToolCommand(session.model, 1962));
    // These three points are far from the sector's centre, so if any of them were reused, the
    // centre and start checks below would fail.
    session.driver.Click(100, 100);
    session.driver.Click(100, 130);
    session.driver.Click(100, 135);
    ASSERT_EQ(FindAll<GHoleCircle>(session.model).size(), 1u);

    ASSERT_TRUE(StartToolCommand(session.model, 1960));
    EnterValues(session.model, session.driver, {{1, 10.0}, {2, 0.0}, {3, 90.0}}, 50, 50);
    // The cursor is at about 120 degrees from the origin here; the base angle must still come from
    // the fixed 0 and not from this preview position.
    session.driver.MoveTo(-40, 70); // the preview runs elsewhere first
    session.driver.Click(0, 0);
    const std::vector<GSector*> made = FindAll<GSector>(session.model);
    ASSERT_EQ(made.size(), 1u);
    const GSector::Points points = made[0]->GetPoints();
    EXPECT_VEC_NEAR(points.centre, (GeoVec3{0, 0, 0}), kClose);
    EXPECT_VEC_NEAR(points.start, (GeoVec3{10, 0, 0}), kClose);
    EXPECT_VEC_NEAR(points.end, (GeoVec3{0, 10, 0}), 1e-7);
    EXPECT_TRUE(made[0]->GetRegion().ContainsPoint(GeoVec3{5, 5, 0}));
    // Both possible sectors share the same three points, so the corner points alone can't tell the
    // quarter from the remaining 270 degrees. A point inside each one decides it.
    EXPECT_FALSE(made[0]->GetRegion().ContainsPoint(GeoVec3{-5, -5, 0})) << "the quarter, not the rest";
}

TEST(SectorTool, ANegativeFixedOpeningSweepsClockwise) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1960));
    // With all three values fixed there is no cursor side to consult, so the sign of the opening
    // decides: -90 sweeps from +X down to -Y.
    EnterValues(session.model, session.driver, {{1, 10.0}, {2, 0.0}, {3, -90.0}}, 50, 50);
    session.driver.Click(0, 0);
    const std::vector<GSector*> made = FindAll<GSector>(session.model);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->GetRegion().ContainsPoint(GeoVec3{5, -5, 0}));
    EXPECT_FALSE(made[0]->GetRegion().ContainsPoint(GeoVec3{5, 5, 0}));
}

TEST(SectorTool, AFixedOpeningOpensTowardsTheCursorsSideOfTheStartRay) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1960));
    // Only the opening is fixed, so three clicks are needed: the centre, the start point, and a
    // last one that just chooses the side.
    EnterValues(session.model, session.driver, {{3, 90.0}}, 50, 50);
    session.driver.Click(0, 0);
    session.driver.Click(10, 0);
    // The cursor is about 291 degrees counter-clockwise from the start ray. That is more than 180,
    // so the positive 90 is opened clockwise, into the fourth quadrant.
    session.driver.Click(3, -8); // beyond the half turn counter-clockwise
    const std::vector<GSector*> made = FindAll<GSector>(session.model);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0]->GetRegion().ContainsPoint(GeoVec3{5, -5, 0}));
    EXPECT_FALSE(made[0]->GetRegion().ContainsPoint(GeoVec3{5, 5, 0}));
}

TEST(BaseLine, AFixedAngleIsMetInTheSenseThatFacesTheCursor) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1961));
    EnterValues(session.model, session.driver, {{2, 30.0}}, 50, 50);
    session.driver.Click(0, 0);
    session.driver.MoveTo(-20, -1);
    session.model.View().DrawToolOverlay();
    const std::shared_ptr<BaseLineRun> run = session.model.View().ToolState<BaseLineRun>();
    ASSERT_NE(run, nullptr);
    // A fixed angle of 30 allows the directions 30 and 210 degrees. The cursor at (-20,-1) lies at
    // about 183 degrees, nearer to 210, so the base line runs that way.
    const double turn = 210.0 * 0.017453292519943295;
    // The free length is the cursor's full distance from the start, about 20.02, and not its
    // projection onto the fixed direction, which would be about 17.8.
    const double length = GeoVec3Length(GeoVec3{-20, -1, 0});
    EXPECT_VEC_NEAR(run->p2, (GeoVec3{std::cos(turn) * length, std::sin(turn) * length, 0}), 1e-9);
    // Index 1 is field 2, the angle. It must stay at the entered 30 although the line is drawn at
    // 210, or the user's value would change under the mouse.
    EXPECT_DOUBLE_EQ(session.model.View().CurrentToolValues().value[1], 30.0)
        << "the field keeps the fixed angle";
}

TEST(CirCapTool, AFreeHeightPutsTheCursorOnTheArc) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1959));
    session.driver.Click(0, 0);
    session.driver.Click(20, 0);
    session.driver.Click(4, 8);
    const std::vector<GCirCap*> made = FindAll<GCirCap>(session.model);
    ASSERT_EQ(made.size(), 1u);
    const GCirCap::Points points = made[0]->GetPoints();
    EXPECT_VEC_NEAR(points.start, (GeoVec3{0, 0, 0}), 1e-9);
    EXPECT_VEC_NEAR(points.end, (GeoVec3{20, 0, 0}), 1e-9);
    // The circle through (0,0), (20,0) and (4,8): centre (10, 0), radius 10.
    const double height = 10.0;
    // The middle point is the top of the arc above the centre of the base, not the clicked point
    // (4,8), which only has to lie on the arc.
    EXPECT_NEAR(points.middle.x, 10.0, 1e-7);
    EXPECT_NEAR(points.middle.y, height, 1e-7);
    // The remembered height is that of the arc, 10, and not the cursor's distance of 8 from the
    // base.
    EXPECT_NEAR(gFormToolMemory.height, height, 1e-9);
}

TEST(CirCapTool, AFreeHeightBelowTheBaseGivesTheArcThroughTheCursorOnThatSide) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1959));
    session.driver.Click(0, 0);
    session.driver.Click(20, 0);
    session.driver.Click(2, -4); // circle through (0,0), (20,0), (2,-4): centre (10, 2.5)
    const std::vector<GCirCap*> made = FindAll<GCirCap>(session.model);
    ASSERT_EQ(made.size(), 1u);
    // The radius is sqrt(10² + 2.5²) = sqrt(106.25), about 10.31. The centre lies 2.5 above the
    // base, so the arc reaches about 7.81 below it.
    const double height = std::sqrt(106.25) - 2.5;
    EXPECT_NEAR(made[0]->GetPoints().middle.y, -height, 1e-7);
}

TEST(TrapezTool, EverythingFixedTheFirstClickFixesTheStartAndTheSecondCreates) {
    FormSession session;
    ASSERT_TRUE(StartToolCommand(session.model, 1961));
    // The fields are the base length, its angle, the width and the length of the top, in that
    // order; the checks below read them back as length1, width and length2.
    EnterValues(session.model, session.driver, {{1, 20.0}, {2, 0.0}, {3, 5.0}, {4, 8.0}}, 50, 50);
    session.driver.Click(0, 0);
    EXPECT_TRUE(FindAll<GTrapez>(session.model).empty());
    // The cursor is 30 below the base, but the fixed width of 5 holds and only the side is taken
    // from it.
    session.driver.Click(3, -30); // the side of the top: below the base
    const std::vector<GTrapez*> made = FindAll<GTrapez>(session.model);
    ASSERT_EQ(made.size(), 1u);
    const GTrapez::Params params = made[0]->GetParams();
    EXPECT_NEAR(params.length1, 20.0, kClose);
    EXPECT_NEAR(params.length2, 8.0, kClose);
    EXPECT_NEAR(params.width, 5.0, kClose);
    // GetParams shows a positive width for either side, so this point, half the width below the
    // middle of the base, is what proves the side.
    EXPECT_TRUE(made[0]->GetRegion().ContainsPoint(GeoVec3{10, -2.5, 0}));
}

} // namespace
