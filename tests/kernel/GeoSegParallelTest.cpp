// Tests of single offset curves (GeoSeg::OffsetSegment, GeoSeg::OffsetThroughPoint),
// osculating curves and thick segments.
#include "kernel/GeoSegParallel.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/GeoTestCurves.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 1e-6;

GeoVec3 P(double x, double y) {
    return {x, y, 0.0};
}

GeoSeg Polyline(const std::vector<GeoVec3>& points) {
    return GeoSegMakePolylineChain(points);
}

GeoSeg Square(bool counterClockwise) {
    if (counterClockwise)
        return Polyline({P(0, 0), P(10, 0), P(10, 10), P(0, 10), P(0, 0)});
    return Polyline({P(0, 0), P(0, 10), P(10, 10), P(10, 0), P(0, 0)});
}

// Every sampled point of the candidate lies at the distance from the source.
void ExpectAtDistance(const GeoSeg& source, const GeoSeg& candidate, double distance) {
    for (int i = 0; i <= 40; ++i) {
        const double t = candidate.t0 + (candidate.t1 - candidate.t0) * i / 40.0;
        EXPECT_NEAR(source.DistanceTo(candidate.PointAt(t)), distance, 1e-6) << "sample " << i;
    }
}

// ---- OffsetThroughPoint and OffsetSegment ------------------------------------------------------

TEST(GeoSegOffsetThroughPoint, LineOffsetToEitherSide) {
    struct Case {
        const char* name;
        GeoVec3 point;
        double y;
    };
    const Case cases[] = {
        {"left", P(5, 3), 3.0},
        {"right", P(5, -3), -3.0},
        {"beyond the end", P(14, 2), 2.0}, // the whole line is searched for the foot
    };
    const GeoSeg line = GeoSegMakeLine(P(0, 0), P(10, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoSeg offset = line.OffsetThroughPoint(c.point, 0);
        ASSERT_TRUE(offset.IsValid());
        EXPECT_VEC_NEAR(offset.StartPoint(), P(0, c.y), kTol);
        EXPECT_VEC_NEAR(offset.EndPoint(), P(10, c.y), kTol);
    }
}

TEST(GeoSegOffsetThroughPoint, ClosedContourThroughAnOutsidePoint) {
    // A point 2 outside the square's right side: the outward offset with rounded corners.
    const GeoSeg offset = Square(true).OffsetThroughPoint(P(12, 5), 0);
    ASSERT_TRUE(offset.IsValid());
    EXPECT_TRUE(offset.IsClosed());
    EXPECT_NEAR(offset.Length(), 40.0 + 2.0 * kPi * 2.0, 1e-6);
    EXPECT_LT(offset.DistanceTo(P(12, 5)), kTol);
    ExpectAtDistance(Square(true), offset, 2.0);
}

TEST(GeoSegOffsetSegment, ClosedContourWithTheNormalDownTakesTheNegatedDistance) {
    // Whatever the loop's sense, the normal -Z with the distance d gives the offset of +Z with
    // -d; on the counter-clockwise square +Z with 1 lies inside (8 x 8), -Z outside (rounded
    // corners).
    for (bool counterClockwise : {true, false}) {
        SCOPED_TRACE(counterClockwise ? "counter-clockwise" : "clockwise");
        const GeoSeg source = Square(counterClockwise);
        const GeoSeg down = source.OffsetSegment(P(5, 5), -gUnitZ, 0, 1.0);
        const GeoSeg negated = source.OffsetSegment(P(5, 5), gUnitZ, 0, -1.0);
        const GeoSeg up = source.OffsetSegment(P(5, 5), gUnitZ, 0, 1.0);
        ASSERT_TRUE(down.IsValid());
        ASSERT_TRUE(negated.IsValid());
        ASSERT_TRUE(up.IsValid());
        EXPECT_TRUE(down.IsClosed());
        EXPECT_NEAR(down.Length(), negated.Length(), 1e-9);
        EXPECT_TRUE(down.BoundingBox().xmin == negated.BoundingBox().xmin);
        ExpectAtDistance(source, down, 1.0);
        ExpectAtDistance(source, up, 1.0);
        EXPECT_NEAR(up.Length() + down.Length(), 32.0 + 40.0 + 2.0 * kPi, 1e-6);
        if (counterClockwise) {
            EXPECT_NEAR(up.Length(), 32.0, 1e-6);
            EXPECT_NEAR(down.Length(), 40.0 + 2.0 * kPi, 1e-6);
        }
    }
}

TEST(GeoSegOffsetSegment, OpenSegmentOffsetsAboutTheNormal) {
    const GeoSeg line = GeoSegMakeLine(P(0, 0), P(10, 0));
    const GeoSeg up = line.OffsetSegment(P(0, 0), gUnitZ, 0, 2.0);
    const GeoSeg down = line.OffsetSegment(P(0, 0), -gUnitZ, 0, 2.0);
    EXPECT_VEC_NEAR(up.StartPoint(), P(0, 2), kTol);
    EXPECT_VEC_NEAR(up.EndPoint(), P(10, 2), kTol);
    EXPECT_VEC_NEAR(down.StartPoint(), P(0, -2), kTol);
    EXPECT_VEC_NEAR(down.EndPoint(), P(10, -2), kTol);
}

TEST(GeoSegOffsetSegment, OffsetThatFallsApartGivesTheLoopNearestThePoint) {
    // Two 10 x 10 lobes joined by a corridor 2 wide: offset 1.5 inward the corridor closes and
    // one loop remains in each lobe.
    const GeoSeg dumbbell = Polyline({P(0, 0), P(10, 0), P(10, 4), P(20, 4), P(20, 0), P(30, 0), P(30, 10),
                                      P(20, 10), P(20, 6), P(10, 6), P(10, 10), P(0, 10), P(0, 0)});
    struct Case {
        const char* name;
        GeoVec3 reference;
        bool left;
    };
    const Case cases[] = {
        {"left lobe", P(2, 5), true},
        {"right lobe", P(27, 9), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoSeg loop = dumbbell.OffsetSegment(c.reference, gUnitZ, 0, 1.5);
        ASSERT_TRUE(loop.IsValid());
        EXPECT_TRUE(loop.IsClosed());
        ExpectAtDistance(dumbbell, loop, 1.5);
        const GeoBox3 box = loop.BoundingBox();
        if (c.left) {
            EXPECT_NEAR(box.xmin, 1.5, 1e-3);
            EXPECT_LT(box.xmax, 10.0);
        } else {
            EXPECT_GT(box.xmin, 20.0);
            EXPECT_NEAR(box.xmax, 28.5, 1e-3);
        }
        EXPECT_NEAR(box.ymin, 1.5, 1e-3);
        EXPECT_NEAR(box.ymax, 8.5, 1e-3);
    }
}

TEST(GeoSegOffsetSegment, VanishingOffsetGivesTheEmptySegment) {
    const GeoSeg circle = GeoSegMakeCircle(P(0, 0), 2.0);
    EXPECT_FALSE(circle.OffsetSegment(P(0, 0), gUnitZ, 0, 3.0).IsValid());
}

// Random points around an arc: the offset through the point passes through it and keeps its
// distance from the arc's circle.
TEST(GeoSegOffsetThroughPoint, RandomPointsAroundAnArc) {
    const unsigned seed = 99u;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> radius(1.0, 9.0);
    std::uniform_real_distribution<double> angle(0.2, 1.3);
    const GeoSeg arc = GeoSegMakeArc(P(0, 0), 5.0, 0.0, kPi / 2.0);
    for (int trial = 0; trial < 20; ++trial) {
        const double r = radius(random);
        const double a = angle(random);
        const GeoVec3 point = P(r * std::cos(a), r * std::sin(a));
        SCOPED_TRACE(::testing::Message() << "trial " << trial << " r " << r);
        const GeoSeg offset = arc.OffsetThroughPoint(point, 0);
        ASSERT_TRUE(offset.IsValid());
        EXPECT_LT(offset.DistanceTo(point), 1e-6);
        EXPECT_NEAR(offset.Radius(), r, 1e-6);
        EXPECT_VEC_NEAR(offset.Center(), P(0, 0), 1e-9);
    }
}

// ---- Osculating curves -------------------------------------------------------------------------

TEST(GeoSegMakeOsculatingCurve, ArcGivesItsFullCircle) {
    const GeoSeg arc = GeoSegMakeArc(P(1, 2), 3.0, 0.2, 1.0);
    const GeoSeg circle = GeoSegMakeOsculatingCurve(arc, 0.5);
    ASSERT_TRUE(circle.IsValid());
    EXPECT_EQ(circle.CurveType(), CURVE_CIRCLE);
    EXPECT_VEC_NEAR(circle.Center(), P(1, 2), 1e-12);
    EXPECT_NEAR(circle.Radius(), 3.0, 1e-12);
    EXPECT_TRUE(circle.IsClosed());
    EXPECT_NEAR(circle.Length(), 2.0 * kPi * 3.0, 1e-9);
}

TEST(GeoSegMakeOsculatingCurve, LineGivesTheLineThroughThePoint) {
    const GeoSeg line = GeoSegMakeLine(P(1, 1), P(4, 5)); // direction (0.6, 0.8)
    const GeoSeg carrier = GeoSegMakeOsculatingCurve(line, 2.5);
    ASSERT_TRUE(carrier.IsValid());
    EXPECT_EQ(carrier.CurveType(), CURVE_STRAIGHT);
    EXPECT_VEC_NEAR(carrier.PointAt(0.0), P(2.5, 3), 1e-9);
    EXPECT_VEC_NEAR(carrier.TangentAt(0.0), P(0.6, 0.8), 1e-9);
    EXPECT_LT(carrier.DistanceTo(P(1 - 6, 1 - 8)), 1e-9); // beyond the segment's start
}

TEST(GeoSegMakeOsculatingCurve, OtherCurvesGetTheCircleOfCurvature) {
    // The parabola y = x^2 / 2 has the radius of curvature 1 at its vertex; the ellipse with
    // semi-axes 4 and 2 has b^2 / a = 1 at the end of its major axis. The three-point circle
    // follows within a few thousandths.
    struct Case {
        const char* name;
        GeoSeg segment;
        double t;
        GeoVec3 centre;
        double radius;
    };
    const Case cases[] = {
        {"parabola vertex", GeoSeg(-3.0, 3.0, std::make_unique<GeoTestParabola>(P(0, 0), gUnitX, P(0, 0.5))),
         0.0, P(0, 1), 1.0},
        {"ellipse major axis", GeoSegMakeEllipseXY(0.0, 0.0, 0.0, 4.0, 2.0), 0.0, P(3, 0), 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.segment.IsValid());
        const GeoSeg circle = GeoSegMakeOsculatingCurve(c.segment, c.t);
        ASSERT_EQ(circle.CurveType(), CURVE_CIRCLE);
        EXPECT_NEAR(circle.Radius(), c.radius, 5e-3);
        EXPECT_VEC_NEAR(circle.Center(), c.centre, 5e-3);
        EXPECT_LT(circle.DistanceTo(c.segment.PointAt(c.t)), 1e-9);
    }
}

TEST(GeoSegMakeOsculatingCurveAt, UsesTheFootOfThePoint) {
    const GeoSeg line = GeoSegMakeLine(P(0, 0), P(10, 0));
    const GeoSeg carrier = GeoSegMakeOsculatingCurveAt(line, P(4, 3));
    ASSERT_TRUE(carrier.IsValid());
    EXPECT_VEC_NEAR(carrier.PointAt(0.0), P(4, 0), 1e-9);

    const GeoSeg parabola(-3.0, 3.0, std::make_unique<GeoTestParabola>(P(0, 0), gUnitX, P(0, 0.5)));
    const GeoSeg circle = GeoSegMakeOsculatingCurveAt(parabola, P(0, -2));
    EXPECT_NEAR(circle.Radius(), 1.0, 5e-3);
}

// ---- Thick segments ----------------------------------------------------------------------------

// Areas are measured on flattened loops: a fine chord tolerance for the length of the test.
// The flattening never goes below gTolerance, and each chord cuts off at most that height
// over its length, so the area may fall short by up to gTolerance times the curved length.
double FlatteningAreaTolerance(double curvedLength) {
    return gTolerance * curvedLength;
}

class GeoBerMakeThickSegmentTest : public ::testing::Test {
protected:
    void SetUp() override { gChordTolerance = 1e-5; }
    void TearDown() override { gChordTolerance = saved_; }

private:
    double saved_ = gChordTolerance;
};

TEST_F(GeoBerMakeThickSegmentTest, LineBecomesACounterClockwiseSlot) {
    for (double width : {2.0, -2.0}) {
        SCOPED_TRACE(::testing::Message() << "width " << width);
        const GeoBer band = GeoBerMakeThickSegment(GeoSegMakeLine(P(0, 0), P(10, 0)), width);
        ASSERT_EQ(band.Count(), 1u);
        const GeoSeg& loop = band.segments[0];
        EXPECT_TRUE(loop.IsClosed());
        EXPECT_EQ(loop.Orientation(gUnitZ), 1);
        EXPECT_VEC_NEAR(band.normal, gUnitZ, 0.0);
        // Two sides of 10 and two half circles of radius 1.
        EXPECT_NEAR(loop.Length(), 20.0 + 2.0 * kPi, 1e-6);
        EXPECT_NEAR(band.AreaProperties().area, 20.0 + kPi, FlatteningAreaTolerance(2.0 * kPi));
        for (const GeoVec3& onBorder :
             {P(5, -1), P(11, 0), P(5, 1), P(-1, 0), P(10.7071067811865, -0.7071067811865)})
            EXPECT_LT(loop.DistanceTo(onBorder), 1e-6) << onBorder.x << ", " << onBorder.y;
    }
}

TEST_F(GeoBerMakeThickSegmentTest, ArcBecomesACurvedSlot) {
    // The quarter arc of radius 10 with width 2: a quarter of the ring 9..11 and two half
    // discs of radius 1 at the ends.
    const GeoBer band = GeoBerMakeThickSegment(GeoSegMakeArc(P(0, 0), 10.0, 0.0, kPi / 2.0), 2.0);
    ASSERT_EQ(band.Count(), 1u);
    EXPECT_EQ(band.segments[0].Orientation(gUnitZ), 1);
    EXPECT_NEAR(band.AreaProperties().area, kPi * (121.0 - 81.0) / 4.0 + kPi,
                FlatteningAreaTolerance(kPi * (11.0 + 9.0) / 2.0 + 2.0 * kPi));
    EXPECT_LT(band.segments[0].DistanceTo(P(0, 11)), 1e-6);
    EXPECT_LT(band.segments[0].DistanceTo(P(11, 0)), 1e-6);
    EXPECT_LT(band.segments[0].DistanceTo(P(10, -1)), 1e-6);
}

TEST_F(GeoBerMakeThickSegmentTest, FullCircleBecomesARing) {
    const GeoBer ring = GeoBerMakeThickSegment(GeoSegMakeCircle(P(0, 0), 5.0), 2.0);
    ASSERT_EQ(ring.Count(), 2u);
    EXPECT_NEAR(ring.AreaProperties().area, kPi * (36.0 - 16.0),
                FlatteningAreaTolerance(2.0 * kPi * (6.0 + 4.0)));
    int outer = 0;
    int holes = 0;
    for (const GeoSeg& loop : ring.segments) {
        const int sense = loop.Orientation(gUnitZ);
        EXPECT_NEAR(loop.Radius(), sense > 0 ? 6.0 : 4.0, 1e-9);
        (sense > 0 ? outer : holes)++;
    }
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(holes, 1);
    EXPECT_EQ(ring.PointSide(P(5, 0)), 1);
    EXPECT_EQ(ring.PointSide(P(0, 0)), -1);
    EXPECT_EQ(ring.PointSide(P(0, 7)), -1);
}

TEST_F(GeoBerMakeThickSegmentTest, ClosedPolylineBecomesABandAroundIt) {
    // The square 10 x 10 with width 2: outside the offset 1 with rounded corners, inside the
    // square 8 x 8 with sharp inner corners.
    const GeoBer band = GeoBerMakeThickSegment(Square(true), 2.0);
    ASSERT_EQ(band.Count(), 2u);
    const double outerArea = 12.0 * 12.0 - 4.0 + kPi;
    EXPECT_NEAR(band.AreaProperties().area, outerArea - 64.0, FlatteningAreaTolerance(2.0 * kPi));
    EXPECT_EQ(band.PointSide(P(10, 5)), 1);
    EXPECT_EQ(band.PointSide(P(5, 5)), -1);
}

TEST_F(GeoBerMakeThickSegmentTest, ZeroWidthGivesTheEmptyRegion) {
    EXPECT_EQ(GeoBerMakeThickSegment(GeoSegMakeLine(P(0, 0), P(10, 0)), 0.0).Count(), 0u);
    EXPECT_EQ(GeoBerMakeThickSegment(GeoSegMakeCircle(P(0, 0), 5.0), 0.5 * GeoFineTolerance()).Count(), 0u);
}

TEST_F(GeoBerMakeThickSegmentTest, EmptySegmentGivesTheEmptyRegion) {
    // The empty segment has no curve to run along: no loop, not a region holding an empty slot.
    EXPECT_EQ(GeoBerMakeThickSegment(GeoSeg(), 2.0).Count(), 0u);
}

} // namespace
