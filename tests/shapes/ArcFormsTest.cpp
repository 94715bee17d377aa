// The sector and the circular cap: outlines from arcs of either sense, degenerate arcs, and
// the drags that keep the cap's height.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoSegFactory.h"
#include "shapes/GCirCap.h"
#include "shapes/GSector.h"
#include "tests/shapes/FormTestSupport.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// Builds each form from three points, then compares outline pieces, areas and arc radii with
// values worked out by hand. Other tests change a finished form by new points, a new arc or a
// dragged handle, and check whether the outline follows or the earlier one stays. This tolerance
// serves most of the comparisons, for lengths in drawing units as well as for whole outlines.
constexpr double kClose = 1e-9;

TEST(GSector, QuarterSectorRunsFromTheCentreRoundTheArc) {
    const GSector sector({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, gUnitZ, "sector");
    const std::vector<GeoSeg> pieces = OutlinePieces(sector);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_VEC_NEAR(pieces[0].StartPoint(), GeoVec3{0, 0, 0}, kClose);
    EXPECT_VEC_NEAR(pieces[1].StartPoint(), GeoVec3{10, 0, 0}, kClose);
    // The middle at 45 degrees, about (7.07, 7.07), shows that the arc takes the short way; the
    // other way round it would lie at 225 degrees.
    EXPECT_VEC_NEAR(pieces[1].MidPoint(), GeoVec3FromAngle(std::numbers::pi / 4) * 10, kClose);
    EXPECT_VEC_NEAR(pieces[2].StartPoint(), GeoVec3{0, 10, 0}, kClose);
    EXPECT_VEC_NEAR(pieces[2].EndPoint(), GeoVec3{0, 0, 0}, kClose);
    // A quarter of the disc of radius 10: 100 pi / 4 = 25 pi.
    ExpectAreaNear(sector, 25 * std::numbers::pi);
}

TEST(GSector, ArcAboutMinusZGivesTheSameRegion) {
    const GSector up({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, gUnitZ, "sector");
    // Start and end are swapped together with the normal. Turning the normal alone would describe
    // the remaining three quarters of the disc.
    const GSector down({0, 0, 0}, {0, 10, 0}, {10, 0, 0}, -gUnitZ, "sector");
    EXPECT_LT(down.GetSegment().CarrierPlane().normal.z, 0) << "stored about -Z";
    EXPECT_TRUE(SameOutline(down.GetRegion(), up.GetRegion(), 1e-9));
    EXPECT_TRUE(LoopsClosedAndOriented(down));
}

TEST(GSector, ZeroLengthArcKeepsThePreviousRegion) {
    GSector sector({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, gUnitZ, "sector");
    const GeoBer before = sector.GetRegion();
    GeoSeg point = sector.GetSegment();
    point.SetInterval(0, 0);
    sector.SetArc(point);
    // The build is called explicitly, so the comparison shows that building from an empty arc
    // leaves the stored region alone.
    sector.BuildShape();
    EXPECT_TRUE(SameOutline(sector.GetRegion(), before, kClose));
}

TEST(GSector, CollinearPointsGiveAStraightSegmentAndNoNewOutline) {
    GSector sector({0, 0, 0}, {10, 0, 0}, {0, 10, 0}, gUnitZ, "sector");
    const GeoBer before = sector.GetRegion();
    // Centre, start and end lie on one ray, at 0, 5 and 10, so no circle about the centre passes
    // through both ends.
    sector.SetPoints({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, gUnitZ});
    EXPECT_TRUE(sector.GetSegment().IsLine());
    EXPECT_TRUE(SameOutline(sector.GetRegion(), before, kClose));
}

TEST(GCirCap, HalfDiscAndItsHeightAfterAnEndDrag) {
    GCirCap cap({-10, 0, 0}, {0, 10, 0}, {10, 0, 0}, "cap");
    ExpectAreaNear(cap, 50 * std::numbers::pi);
    EXPECT_TRUE(LoopsClosedAndOriented(cap));
    // Handle 100 moves the start point, as the points read back below show.
    DragHandle(cap, 100, {-20, 0, 0});
    const GCirCap::Points points = cap.GetPoints();
    EXPECT_VEC_NEAR(points.start, GeoVec3{-20, 0, 0}, kClose);
    EXPECT_VEC_NEAR(points.end, GeoVec3{10, 0, 0}, kClose);
    // The chord now runs from x = -20 to x = 10, so its middle is at -5; the height of 10 is kept
    // and the arc's radius changes instead.
    EXPECT_VEC_NEAR(points.middle, GeoVec3{-5, 10, 0}, 1e-9) << "height 10 over the new chord's middle";
    EXPECT_TRUE(LoopsClosedAndOriented(cap));
}

TEST(GCirCap, CollinearPointsGiveAFlatArcNotAFailure) {
    const GCirCap cap({0, 0, 0}, {5, 0, 0}, {10, 0, 0}, "cap");
    ASSERT_EQ(LoopCount(cap), 1u);
    EXPECT_TRUE(cap.GetSegment().IsCircle());
    EXPECT_NEAR(cap.GetPoints().middle.y, 2 * gTolerance, 1e-9) << "nudged to the left of the chord";
    const std::vector<double> radii = ArcRadii(cap);
    ASSERT_EQ(radii.size(), 1u);
    // From r = (a² + h²) / (2h) with half chord a = 5 and height h = 2 gTolerance.
    EXPECT_NEAR(radii[0], (25 + 4 * gTolerance * gTolerance) / (4 * gTolerance), 1e-6)
        << "chord 10, height 2 gTolerance";
    EXPECT_TRUE(LoopsClosedAndOriented(cap));
}

} // namespace
