// The hole circle and the hole line: separate and united holes, single holes, the handles
// and the hole line's frame mapping.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "shapes/GHoleCircle.h"
#include "shapes/GHoleLine.h"
#include "tests/shapes/FormTestSupport.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kClose = 1e-9;

TEST(GHoleCircle, HolesApartStaySeparateAndOverlappingOnesUnite) {
    // The constructor takes no hole count, so the count comes from the default this scope sets;
    // the scope has to be declared before the shape is built.
    FormDefaultCountScope six(6);
    {
        SCOPED_TRACE("r 10 on pitch 30: 30 sin 30 = 15 > 10");
        const GHoleCircle holes(GeoAxes{}, 30, 10, "holes");
        EXPECT_EQ(LoopCount(holes), 6u);
        EXPECT_EQ(holes.ElementCount(), 6);
        EXPECT_TRUE(LoopsClosedAndOriented(holes));
        // The plain sum of six discs of radius 10 holds only because none of them overlap.
        ExpectAreaNear(holes, 6 * std::numbers::pi * 100);
    }
    {
        SCOPED_TRACE("r 16: one contour with a hole in the middle");
        // Neighbouring centres lie 2 x 30 sin 30 = 30 apart, less than the 32 of two radii, so the
        // ring closes. The holes reach inward only to 30 - 16 = 14 from the centre, which leaves
        // the origin uncovered and gives the second, inner loop.
        const GHoleCircle holes(GeoAxes{}, 30, 16, "holes");
        EXPECT_EQ(LoopCount(holes), 2u);
        EXPECT_TRUE(LoopsClosedAndOriented(holes));
        EXPECT_FALSE(holes.GetRegion().ContainsPoint({0, 0, 0}));
        EXPECT_TRUE(holes.GetRegion().ContainsPoint({30, 0, 0}));
    }
}

TEST(GHoleCircle, OneHoleAndInvertedPlacement) {
    FormDefaultCountScope one(1);
    GHoleCircle holes(GeoAxes{}, 30, 5, "holes");
    ASSERT_EQ(LoopCount(holes), 1u);
    EXPECT_VEC_NEAR(OutlinePieces(holes)[0].Center(), GeoVec3{30, 0, 0}, kClose);

    // The count stands between the pitch radius and the hole radius. Seven holes on radius 30 are
    // about 26 apart, so with radius 5 they stay separate.
    holes.SetParams({30, 7, 5});
    holes.SetPlacementXYA(10, 0, 0, 0.3, true);
    holes.BuildShape();
    EXPECT_EQ(LoopCount(holes), 7u);
    EXPECT_TRUE(LoopsClosedAndOriented(holes));
}

TEST(GHoleCircle, HoleCentreHandleTurnsThePatternAndSetsThePitch) {
    FormDefaultCountScope six(6);
    GHoleCircle holes(GeoAxes{}, 30, 5, "holes");
    // The cursor's distance from the pattern's centre becomes the pitch radius, and its direction
    // becomes the x axis.
    DragHandle(holes, 101, {0, 40, 0});
    EXPECT_NEAR(holes.GetParams().pitrad, 40, kClose);
    EXPECT_VEC_NEAR(holes.GetPlacement().xAxis, GeoVec3{0, 1, 0}, kClose);
    EXPECT_VEC_NEAR(holes.ModelHandlePoints()[1], GeoVec3{0, 40, 0}, kClose) << "hole 0 follows the cursor";
    // This builds on the drag before: hole 0 is now centred at (0, 40), so a cursor at 48 gives
    // the radius 48 - 40 = 8.
    DragHandle(holes, 102, {0, 48, 0});
    EXPECT_NEAR(holes.GetParams().rad, 8, kClose);
}

TEST(GHoleLine, CoincidentEndsGiveOneHole) {
    FormDefaultCountScope three(3);
    const GHoleLine holes({5, 5, 0}, {5, 5, 0}, 4, "line");
    ASSERT_EQ(LoopCount(holes), 1u);
    EXPECT_VEC_NEAR(OutlinePieces(holes)[0].Center(), GeoVec3{5, 5, 0}, kClose);
}

TEST(GHoleLine, CentredEndDragMovesTheOtherEndSymmetrically) {
    FormDefaultCountScope three(3);
    GHoleLine holes({0, 0, 0}, {100, 0, 0}, 4, "line");
    holes.SetParams({{0, 0, 0}, {100, 0, 0}, 3, 4, true});
    // The midpoint (50, 0) stays fixed, so the other end becomes 2 x 50 + 10 = 110 and 0 - 5 = -5.
    DragHandle(holes, 100, {-10, 5, 0});
    EXPECT_VEC_NEAR(holes.FirstPoint(), GeoVec3{-10, 5, 0}, kClose);
    EXPECT_VEC_NEAR(holes.SecondPoint(), GeoVec3{110, -5, 0}, kClose);
    EXPECT_EQ(LoopCount(holes), 3u);
    DragHandle(holes, 104, {50, 20, 0});
    EXPECT_VEC_NEAR(GeoVec3Midpoint(holes.FirstPoint(), holes.SecondPoint()), GeoVec3{50, 20, 0}, kClose);
}

TEST(GHoleLine, TouchingHolesUnite) {
    FormDefaultCountScope four(4);
    // Four holes leave three gaps of 30 / 3 = 10, less than the diameter 12.
    const GHoleLine holes({0, 0, 0}, {30, 0, 0}, 6, "line");
    EXPECT_EQ(LoopCount(holes), 1u) << "10 apart with radius 6";
    EXPECT_TRUE(LoopsClosedAndOriented(holes));
}

// A frame used to map only the loops; the next rebuild put the holes back where the points
// still were.
TEST(GHoleLine, FrameMapsThePointsSoARebuildKeepsTheMappedHoles) {
    FormDefaultCountScope three(3);
    GHoleLine holes({0, 0, 0}, {100, 0, 0}, 4, "line");
    const GeoAxes frame = GeoAxesFromAngle({50, -20, 0}, 1.1);
    // Taken before the line itself is transformed; afterwards the frame would be applied twice.
    const GeoBer mapped = holes.GetRegion().TransformedCopy(frame);
    holes.TransformByFrame(frame);
    holes.BuildShape();
    EXPECT_TRUE(SameOutline(holes.GetRegion(), mapped, 1e-9));
}

} // namespace
