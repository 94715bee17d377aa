// Tests of the line, circle and arc segment factories, the reversed copy, the parallel on the
// side of a point and the rectangle.
#include "kernel/GeoSegFactory.h"

#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// The tests call one factory after another with small, hand-solvable geometry and compare the
// type, length, direction and selected points of the result. For circles and arcs a point between
// the ends is checked as well, since both ways round share the same end points. Several tangency
// factories take their pick points by reference, choose the solution from them and write the
// touching points back. Degenerate input is covered too, and the tests keep apart the empty
// segment, a segment that is merely not valid and a fallback to a straight line. The parallel
// distance is global state, which a fixture puts back after its test.
constexpr double kPi = std::numbers::pi;
// This is the sine and cosine of 45 degrees. It is const and not constexpr because std::sqrt need
// not be usable in constant expressions.
const double kHalfRoot2 = std::sqrt(0.5);

// The braces fix the order of the three draws as x, y, z, so a seed repeats the same points with a
// given standard library. Another library may turn the same generator output into other values.
GeoVec3 RandomVec(std::mt19937& rng, double range) {
    std::uniform_real_distribution<double> coordinate(-range, range);
    return {coordinate(rng), coordinate(rng), coordinate(rng)};
}

// The type has to be checked as well as the interval: a line between coincident points also has
// both limits at zero, but keeps its straight carrier and is not the empty segment.
bool IsEmptySegment(const GeoSeg& segment) {
    return segment.t0 == 0.0 && segment.t1 == 0.0 && segment.CurveType() == CURVE_VOID;
}

// The reference points into the segment's curve, so with a temporary segment read the wanted field
// within the same expression.
const GeoKrs& CircleOf(const GeoSeg& segment) {
    EXPECT_EQ(segment.CurveType(), CURVE_CIRCLE);
    return static_cast<const GeoKrs&>(segment.Curve());
}

// The sense of a planar arc or circle about +Z, from the z of (start - centre) x (P - centre)
// with P a quarter of the way along (less than a half turn on), which is independent of how
// the curve stores its normal.
double TurnAboutZ(const GeoSeg& arc, const GeoVec3& centre) {
    // Positive means counter-clockwise. For centre (0, 1), start (0, 0) and a quarter point (1,
    // 1), the vectors (0, -1) and (1, 0) give z = 0 * 0 - (-1) * 1 = 1.
    return GeoVec3Cross(arc.StartPoint() - centre, arc.PointAt(arc.t0 + 0.25 * (arc.t1 - arc.t0)) - centre).z;
}

// Restores the parallel distance that the tests set.
class GeoSegParallelDefault : public testing::Test {
protected:
    // Runs after the test body even when an assertion in it has failed, so a changed distance does
    // not leak into later tests.
    void TearDown() override { gParallelDistance = saved_; }

private:
    // GoogleTest constructs a new fixture object for each test before its body runs, so this
    // initialiser catches the value from before the test changes it.
    double saved_ = gParallelDistance;
};

} // namespace

// ---- Straight lines ------------------------------------------------------------------------

TEST(GeoSegMakeLine, RunsFromTheFirstPointByArcLength) {
    const GeoSeg line = GeoSegMakeLine({0, 0, 0}, {3, 4, 0});
    EXPECT_EQ(line.CurveType(), CURVE_STRAIGHT);
    EXPECT_EQ(line.t0, 0.0);
    // The parameter is a true length: the vector (3, 4, 0) is 5 long, so the line runs from 0 to
    // 5.
    EXPECT_NEAR(line.t1, 5.0, 1e-12);
    EXPECT_VEC_NEAR(line.StartPoint(), {0, 0, 0}, 0);
    EXPECT_VEC_NEAR(line.EndPoint(), {3, 4, 0}, 1e-12);
    EXPECT_TRUE(line.IsValid());

    const GeoSeg xy = GeoSegMakeLineXY(1, 2, -2, 6);
    EXPECT_NEAR(xy.Length(), 5.0, 1e-12);
    EXPECT_VEC_NEAR(xy.StartPoint(), {1, 2, 0}, 0);
    EXPECT_VEC_NEAR(xy.EndPoint(), {-2, 6, 0}, 1e-12);

    // The second argument is a displacement from the start, not an end point, and its length of 2
    // becomes the length of the line.
    const GeoSeg byVector = GeoSegMakeLineByVector({1, 1, 1}, {0, 0, -2});
    EXPECT_NEAR(byVector.t1, 2.0, 1e-12);
    EXPECT_VEC_NEAR(byVector.EndPoint(), {1, 1, -1}, 1e-12);
}

TEST(GeoSegMakeLine, CoincidentPointsGiveAZeroLengthLineNotTheEmptySegment) {
    for (const GeoSeg& line :
         {GeoSegMakeLine({2, 3, 4}, {2, 3, 4}), GeoSegMakeLineByVector({2, 3, 4}, gZeroVector)}) {
        EXPECT_EQ(line.CurveType(), CURVE_STRAIGHT);
        EXPECT_EQ(line.t0, 0.0);
        EXPECT_EQ(line.t1, 0.0);
        const auto& carrier = static_cast<const GeoGrd&>(line.Curve());
        EXPECT_EQ(carrier.origin, GeoVec3(2, 3, 4));
        EXPECT_EQ(carrier.direction, gUnitX);
        // Callers have to tell this line from a usable one with IsValid, because its type alone
        // looks normal.
        EXPECT_FALSE(line.IsValid());
    }
}

TEST(GeoSegMakeInfiniteLine, KeepsItsIntervalAndItsOrigin) {
    // The direction has length 2 but is normalised: parameter 7 moves the point 7 along Y, from 2
    // to 9, and not 14.
    const GeoSeg line = GeoSegMakeInfiniteLine({1, 2, 3}, {0, 2, 0});
    EXPECT_EQ(line.t0, -20000.0);
    EXPECT_EQ(line.t1, 20000.0);
    EXPECT_VEC_NEAR(line.PointAt(0), {1, 2, 3}, 0);
    EXPECT_VEC_NEAR(line.PointAt(7), {1, 9, 3}, 1e-12);
    EXPECT_TRUE(line.IsValid());

    const GeoSeg twoPoints = GeoSegMakeInfiniteLine2P({1, 1, 0}, {4, 5, 0});
    EXPECT_EQ(twoPoints.t0, -20000.0);
    EXPECT_VEC_NEAR(twoPoints.PointAt(0), {1, 1, 0}, 0);
    // The points are 5 apart, so the second one lies at parameter 5, while the first one is the
    // origin at parameter 0 in the middle of the interval.
    EXPECT_VEC_NEAR(twoPoints.PointAt(5), {4, 5, 0}, 1e-12);
}

TEST(GeoSegMakeInfiniteLine, DegenerateDirectionsGiveTheEmptySegment) {
    const double fine = GeoFineTolerance();
    // The vector is about 0.71 of the fine tolerance long, and both of its parts are below that
    // tolerance too. Twice the tolerance along X is enough to build the line.
    EXPECT_TRUE(IsEmptySegment(GeoSegMakeInfiniteLine({1, 2, 3}, {0.5 * fine, -0.5 * fine, 0})));
    EXPECT_FALSE(IsEmptySegment(GeoSegMakeInfiniteLine({1, 2, 3}, {2 * fine, 0, 0})));
    // The form with two points compares against gTolerance and not the fine tolerance used for a
    // direction vector, so the two forms have separate limits.
    EXPECT_TRUE(IsEmptySegment(GeoSegMakeInfiniteLine2P({1, 2, 3}, {1 + 0.5 * gTolerance, 2, 3})));
    EXPECT_FALSE(IsEmptySegment(GeoSegMakeInfiniteLine2P({1, 2, 3}, {1 + 2 * gTolerance, 2, 3})));
}

TEST(GeoSegMakePerpendicularBisector, TurnsRightOfTheGivenDirection) {
    const GeoSeg bisector = GeoSegMakePerpendicularBisector({0, 0, 0}, {2, 0, 0});
    EXPECT_VEC_NEAR(bisector.PointAt(0), {1, 0, 0}, 1e-12);
    // The direction from the first point to the second is +X; turned right by a quarter, seen from
    // above, it becomes -Y. Swapping the points would reverse the bisector.
    EXPECT_VEC_NEAR(bisector.StartTangent(), {0, -1, 0}, 1e-12);
    EXPECT_EQ(bisector.t0, -20000.0);

    const GeoSeg slanted = GeoSegMakePerpendicularBisector({1, 1, 0}, {3, 5, 0});
    // Every point of the bisector is equally far from both points.
    for (double t : {-7.0, 0.0, 3.5}) {
        const GeoVec3 p = slanted.PointAt(t);
        EXPECT_NEAR(GeoVec3Distance(p, {1, 1, 0}), GeoVec3Distance(p, {3, 5, 0}), 1e-12);
    }
    // Coincident points have no bisector direction, which gives the empty segment.
    EXPECT_TRUE(IsEmptySegment(GeoSegMakePerpendicularBisector({1, 1, 0}, {1, 1, 0})));
}

TEST(GeoSegMakeShortestLine, JoinsTheNearestPointsOfTwoSegments) {
    struct Case {
        const char* name;
        GeoSeg a, b;
        GeoVec3 from, to;
    };
    // The rows give the expected start on a and the expected end on b, so the direction of the
    // joining line is checked too. In the second row the foot would lie at x = 14, so the start is
    // held at a's end (10, 0, 0).
    const Case cases[] = {
        {"a line and a line above its middle",
         GeoSegMakeLine({0, 0, 0}, {10, 0, 0}),
         GeoSegMakeLine({5, 3, 0}, {5, 10, 0}),
         {5, 0, 0},
         {5, 3, 0}},
        {"the nearest point of b is beyond a's end",
         GeoSegMakeLine({0, 0, 0}, {10, 0, 0}),
         GeoSegMakeLine({14, -2, 0}, {14, 5, 0}),
         {10, 0, 0},
         {14, 0, 0}},
        {"a line below a circle",
         GeoSegMakeLine({0, 0, 0}, {10, 0, 0}),
         GeoSegMakeCircle({5, 5, 0}, 1),
         {5, 0, 0},
         {5, 4, 0}},
        {"crossing lines touch",
         GeoSegMakeLine({0, 0, 0}, {4, 4, 0}),
         GeoSegMakeLine({0, 4, 0}, {4, 0, 0}),
         {2, 2, 0},
         {2, 2, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GeoSeg shortest = GeoSegMakeShortestLine(row.a, row.b);
        // Validity is not checked here because the crossing lines meet at (2, 2, 0): the result is
        // a straight segment of zero length.
        EXPECT_EQ(shortest.CurveType(), CURVE_STRAIGHT);
        EXPECT_VEC_NEAR(shortest.StartPoint(), row.from, 1e-6);
        EXPECT_VEC_NEAR(shortest.EndPoint(), row.to, 1e-6);
    }
}

TEST(GeoSegMakeTangentLine, OuterAndCrossingTangentsOfTwoCircles) {
    const GeoSeg left = GeoSegMakeCircle({0, 0, 0}, 1);
    const GeoSeg right = GeoSegMakeCircle({5, 0, 0}, 1);
    {
        SCOPED_TRACE("picks above the centre line: the upper outer tangent");
        // The picks are in and out values: they choose among the tangents and are then overwritten
        // with the touching points, so they cannot be const or temporaries.
        GeoVec3 pickA{0.2, 0.9, 0};
        GeoVec3 pickB{4.7, 1.1, 0};
        const GeoSeg tangent = GeoSegMakeTangentLine(left, pickA, right, pickB);
        EXPECT_VEC_NEAR(tangent.StartPoint(), {0, 1, 0}, 1e-6);
        EXPECT_VEC_NEAR(tangent.EndPoint(), {5, 1, 0}, 1e-6);
        EXPECT_VEC_NEAR(pickA, {0, 1, 0}, 1e-6);
        EXPECT_VEC_NEAR(pickB, {5, 1, 0}, 1e-6);
    }
    {
        // The crossing tangent passes the midpoint H = (2.5, 0); from H the touching point on
        // the left circle lies at the angle acos(1 / 2.5) from the centre line.
        SCOPED_TRACE("picks on opposite sides: a crossing tangent");
        GeoVec3 pickA{0.3, 0.9, 0};
        GeoVec3 pickB{4.7, -0.9, 0};
        const GeoSeg tangent = GeoSegMakeTangentLine(left, pickA, right, pickB);
        // The cosine is the radius over the distance to H: 1 / 2.5 = 0.4, and s is then about
        // 0.917.
        const double c = 0.4;
        const double s = std::sqrt(1 - c * c);
        EXPECT_VEC_NEAR(tangent.StartPoint(), {c, s, 0}, 1e-6);
        // The figure is symmetric about H = (2.5, 0), so the second touching point is the first
        // one mirrored through H: (5 - 0.4, -0.917).
        EXPECT_VEC_NEAR(tangent.EndPoint(), {5 - c, -s, 0}, 1e-6);
    }
}

TEST(GeoSegMakeTangentLine, NoTangentWithinTheFirstSegmentGivesUndefinedPicks) {
    // The lower half arc of the left circle cannot carry the upper outer tangent.
    const GeoSeg lowerHalf = GeoSegMakeArc({0, 0, 0}, 1, kPi, 2 * kPi);
    const GeoSeg right = GeoSegMakeCircle({5, 0, 0}, 1);
    GeoVec3 pickA{0.1, 0.95, 0};
    GeoVec3 pickB{5, 1, 0};
    const GeoSeg tangent = GeoSegMakeTangentLine(lowerHalf, pickA, right, pickB);
    // Both picks are overwritten, although only the first segment fails to carry the tangent. A
    // caller that wants to try again must keep its own copy of the picks.
    EXPECT_EQ(pickA, gUndefinedPoint);
    EXPECT_EQ(pickB, gUndefinedPoint);
    EXPECT_EQ(tangent.t1, 0.0);
    EXPECT_FALSE(tangent.IsValid());
}

TEST_F(GeoSegParallelDefault, UsesTheToolDistanceOnTheSideOfThePoint) {
    const GeoSeg line = GeoSegMakeLine({0, 0, 0}, {10, 0, 0});
    // The factory takes no distance argument and reads this global at the time of the call, so it
    // has to be set before.
    gParallelDistance = 2.0;
    const GeoSeg above = GeoSegMakeParallelDefault(line, {5, 5, 0});
    EXPECT_VEC_NEAR(above.StartPoint(), {0, 2, 0}, 1e-12);
    EXPECT_VEC_NEAR(above.EndPoint(), {10, 2, 0}, 1e-12);
    gParallelDistance = 3.0;
    // The point chooses the side and nothing else: it lies 0.5 below the line, yet the parallel is
    // 3 below.
    const GeoSeg below = GeoSegMakeParallelDefault(line, {5, -0.5, 0});
    EXPECT_VEC_NEAR(below.StartPoint(), {0, -3, 0}, 1e-12);
    EXPECT_VEC_NEAR(below.EndPoint(), {10, -3, 0}, 1e-12);
}

TEST(GeoSegMakeParallel, ArcKeepsItsAnglesOnTheConcentricCircle) {
    const GeoSeg arc = GeoSegMakeArc({0, 0, 0}, 5, 0, kPi / 2);
    // The point (1, 1) is about 1.4 from the centre, inside the radius of 5, so the parallel goes
    // inwards to radius 4. The angles stay and the length shrinks to 4 * pi / 2 = 2 pi.
    const GeoSeg inner = GeoSegMakeParallel(arc, 1, {1, 1, 0});
    EXPECT_VEC_NEAR(inner.StartPoint(), {4, 0, 0}, 1e-9);
    EXPECT_VEC_NEAR(inner.EndPoint(), {0, 4, 0}, 1e-9);
    EXPECT_NEAR(inner.Length(), 2 * kPi, 1e-9);
    // This point is about 14.1 from the centre and so outside the arc, which selects radius 5 + 1
    // = 6.
    const GeoSeg outer = GeoSegMakeParallel(arc, 1, {10, 10, 0});
    EXPECT_VEC_NEAR(outer.StartPoint(), {6, 0, 0}, 1e-9);
    EXPECT_VEC_NEAR(outer.EndPoint(), {0, 6, 0}, 1e-9);
    // An empty segment has no side to offset to, and the result is simply not valid.
    EXPECT_FALSE(GeoSegMakeParallel(GeoSeg(), 1, {1, 1, 0}).IsValid());
}

TEST(GeoSegNearestPointOf, ClampsToTheSegment) {
    const GeoSeg line = GeoSegMakeLine({0, 0, 0}, {10, 0, 0});
    EXPECT_VEC_NEAR(GeoSegNearestPointOf({4, 3, 0}, line), {4, 0, 0}, 1e-12);
    // The foot on the endless carrier would be x = 15; it is held at the end of the segment, x =
    // 10.
    EXPECT_VEC_NEAR(GeoSegNearestPointOf({15, 3, 0}, line), {10, 0, 0}, 1e-12);
}

// ---- Full circles --------------------------------------------------------------------------

TEST(GeoSegMakeCircle, SignOfTheRadiusSetsTheSense) {
    const GeoVec3 c{1, 2, 3};
    struct Case {
        const char* name;
        GeoSeg circle;
        GeoVec3 start, quarter; // relative to c
    };
    // The two factories treat a negative radius differently. Both start at -X, but
    // GeoSegMakeCircle then runs clockwise, through +Y, and GeoSegMakeCircleRadius
    // counter-clockwise, through -Y. The quarter point tells the two apart.
    const Case cases[] = {
        {"positive radius: counter-clockwise from +X", GeoSegMakeCircle(c, 2), {2, 0, 0}, {0, 2, 0}},
        {"negative radius: clockwise from -X", GeoSegMakeCircle(c, -2), {-2, 0, 0}, {0, 2, 0}},
        {"radius form, positive", GeoSegMakeCircleRadius(c, 2), {2, 0, 0}, {0, 2, 0}},
        {"radius form, negative: counter-clockwise from -X",
         GeoSegMakeCircleRadius(c, -2),
         {-2, 0, 0},
         {0, -2, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.circle.t0, 0.0);
        EXPECT_NEAR(row.circle.t1, 4 * kPi, 1e-12);
        EXPECT_NEAR(row.circle.Length(), 4 * kPi, 1e-12);
        EXPECT_TRUE(row.circle.IsValid());
        EXPECT_TRUE(row.circle.IsClosed());
        EXPECT_VEC_NEAR(row.circle.StartPoint(), c + row.start, 1e-12);
        // The full length is 4 pi at radius 2, so parameter pi is a quarter of the way round.
        EXPECT_VEC_NEAR(row.circle.PointAt(kPi), c + row.quarter, 1e-12);
    }
    const GeoSeg xy = GeoSegMakeCircleXY(1, 2, 3);
    EXPECT_VEC_NEAR(xy.StartPoint(), {4, 2, 0}, 1e-12);
}

TEST(GeoSegMakeCircle, DegenerateRadii) {
    // This form is held only to an invalid result at radius zero, while the radius form below must
    // return the empty segment for a radius under the fine tolerance of either sign.
    EXPECT_FALSE(GeoSegMakeCircle({0, 0, 0}, 0).IsValid());
    EXPECT_TRUE(IsEmptySegment(GeoSegMakeCircleRadius({0, 0, 0}, 0.5 * GeoFineTolerance())));
    EXPECT_TRUE(IsEmptySegment(GeoSegMakeCircleRadius({0, 0, 0}, -0.5 * GeoFineTolerance())));
    // Just above the threshold a circle is built (too short to be a valid segment, but not
    // the empty one).
    const double small = 2 * GeoFineTolerance();
    // The stored radius is positive for both signs. The comparison limit is 1e-18 because the
    // radius itself is tiny, and a usual limit such as 1e-12 could accept a wrong value.
    EXPECT_NEAR(CircleOf(GeoSegMakeCircleRadius({0, 0, 0}, small)).radius, small, 1e-18);
    EXPECT_NEAR(CircleOf(GeoSegMakeCircleRadius({0, 0, 0}, -small)).radius, small, 1e-18);
}

TEST(GeoSegMakeCircle, CentreAndPointForms) {
    {
        SCOPED_TRACE("centre and point: the point is projected into the centre's plane");
        // Without its height the point is (3, 4) away from the centre, so the radius is 5 and the
        // circle stays at the centre's z = 1. The distance in space would be larger.
        const GeoSeg circle = GeoSegMakeCircleCenterPoint({1, 1, 1}, {4, 5, 7});
        EXPECT_NEAR(circle.Radius(), 5.0, 1e-12);
        EXPECT_VEC_NEAR(circle.StartPoint(), {4, 5, 1}, 1e-12);
        EXPECT_NEAR(circle.t1, 10 * kPi, 1e-12);
    }
    {
        SCOPED_TRACE("centre, point and normal: a circle in the YZ plane");
        // The normal has length 2 to show that its length does not matter; the radius of 3 comes
        // from the point.
        const GeoSeg circle = GeoSegMakeCircleCenterPointNormal({0, 0, 0}, {0, 3, 0}, {2, 0, 0});
        EXPECT_VEC_NEAR(circle.StartPoint(), {0, 3, 0}, 1e-12);
        EXPECT_VEC_NEAR(circle.PointAt(1.5 * kPi), {0, 0, 3}, 1e-12); // (1,0,0) x (0,3,0) = (0,0,3)
    }
    {
        SCOPED_TRACE("centre, normal and start vector");
        // The third argument is a vector from the centre, and its length of 2 is the radius. The
        // start is therefore (1, 0, 0) + (0, 2, 0).
        const GeoSeg circle = GeoSegMakeCircleCenterNormalStart({1, 0, 0}, {0, 0, -1}, {0, 2, 0});
        EXPECT_VEC_NEAR(circle.StartPoint(), {1, 2, 0}, 1e-12);
        EXPECT_VEC_NEAR(circle.PointAt(kPi), {3, 0, 0}, 1e-12); // clockwise about +Z
    }
    {
        SCOPED_TRACE("diameter: starts at the first point");
        const GeoSeg circle = GeoSegMakeCircleDiameter({0, 0, 0}, {4, 0, 0});
        EXPECT_EQ(circle.Center(), GeoVec3(2, 0, 0));
        EXPECT_NEAR(circle.Radius(), 2.0, 1e-12);
        EXPECT_VEC_NEAR(circle.StartPoint(), {0, 0, 0}, 1e-12);
        // The circle starts at the first point, at -X from the centre (2, 0, 0), and runs
        // counter-clockwise, so a quarter turn later it is at the bottom.
        EXPECT_VEC_NEAR(circle.PointAt(kPi), {2, -2, 0}, 1e-12);
    }
    const double fine = GeoFineTolerance();
    EXPECT_TRUE(IsEmptySegment(GeoSegMakeCircleCenterPoint({1, 1, 1}, {1 + 0.5 * gTolerance, 1, 1})));
    // From here on one input at a time is spoilt: a normal that is too short, a point in the
    // centre, a start vector that is too short, a zero normal and a diameter of no length.
    EXPECT_TRUE(IsEmptySegment(GeoSegMakeCircleCenterPointNormal({0, 0, 0}, {1, 0, 0}, {0, 0, 0.5 * fine})));
    EXPECT_TRUE(IsEmptySegment(GeoSegMakeCircleCenterPointNormal({0, 0, 0}, {0, 0, 0}, {0, 0, 1})));
    EXPECT_TRUE(IsEmptySegment(GeoSegMakeCircleCenterNormalStart({0, 0, 0}, {0, 0, 1}, {0.5 * fine, 0, 0})));
    EXPECT_TRUE(IsEmptySegment(GeoSegMakeCircleCenterNormalStart({0, 0, 0}, gZeroVector, {1, 0, 0})));
    EXPECT_TRUE(IsEmptySegment(GeoSegMakeCircleDiameter({3, 3, 0}, {3, 3, 0})));
}

TEST(GeoSegMakeCircle3P, ThroughThreePointsInTheirOrder) {
    const GeoSeg ccw = GeoSegMakeCircle3P({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    EXPECT_EQ(ccw.CurveType(), CURVE_CIRCLE);
    EXPECT_NEAR(ccw.t1, 2 * kPi, 1e-12);
    EXPECT_VEC_NEAR(ccw.StartPoint(), {1, 0, 0}, 1e-12);
    // The radius is 1, so pi / 2 is a quarter turn. Reaching the second point here shows that the
    // order of the points sets the sense.
    EXPECT_VEC_NEAR(ccw.PointAt(kPi / 2), {0, 1, 0}, 1e-12);

    // The same start and third point with the second one below must run clockwise.
    const GeoSeg cw = GeoSegMakeCircle3P({1, 0, 0}, {0, -1, 0}, {-1, 0, 0});
    EXPECT_VEC_NEAR(cw.PointAt(kPi / 2), {0, -1, 0}, 1e-12);
}

TEST(GeoSegMakeCircle3P, CollinearPointsGiveTheLineThroughTheOuterPoints) {
    const GeoSeg line = GeoSegMakeCircle3P({0, 0, 0}, {1, 1, 0}, {3, 3, 0});
    EXPECT_EQ(line.CurveType(), CURVE_STRAIGHT);
    // The fallback is the infinite line with its origin in the first point, since a full circle
    // has no ends. The arc through three collinear points gives a bounded line instead.
    EXPECT_EQ(line.t0, -20000.0);
    EXPECT_VEC_NEAR(line.PointAt(0), {0, 0, 0}, 0);
    EXPECT_VEC_NEAR(line.StartTangent(), {kHalfRoot2, kHalfRoot2, 0}, 1e-12);
}

TEST(GeoSegMakeCircleTangent, FullCirclesOfTheTangencyConstructions) {
    const GeoSeg ground = GeoSegMakeLine({-10, 0, 0}, {10, 0, 0});
    const GeoSeg roof = GeoSegMakeLine({-10, 2, 0}, {10, 2, 0});
    const GeoSeg wall = GeoSegMakeLine({3, -10, 0}, {3, 10, 0});
    {
        // Touching y = 0, y = 2 and x = 3 from the left: centre (2, 1), radius 1.
        SCOPED_TRACE("three tangents");
        // Each pick lies on its own line near the wanted touching point. The picks matter because
        // another circle of radius 1 touches the same lines from the right of the wall.
        GeoVec3 p1{1, 0, 0}, p2{1.5, 2, 0}, p3{3, 0.5, 0};
        const GeoSeg circle = GeoSegMakeCircleTan3(ground, p1, roof, p2, wall, p3);
        EXPECT_VEC_NEAR(circle.Center(), {2, 1, 0}, 1e-6);
        EXPECT_NEAR(circle.t1, 2 * kPi * 1.0, 1e-6);
        // The circle starts where it touches the first segment, straight below the centre.
        EXPECT_VEC_NEAR(circle.StartPoint(), {2, 0, 0}, 1e-6);
        // The third pick has been moved along the wall from y = 0.5 to the real touching point.
        EXPECT_VEC_NEAR(p3, {3, 1, 0}, 1e-6);
    }
    {
        SCOPED_TRACE("two tangents and a point");
        // Between the two lines the radius must be 1, and the circles through (0, 1) have their
        // centres at x = 1 or x = -1. The picks at x = 3 and x = 4 select the right one.
        GeoVec3 p1{3, 0, 0}, p2{4, 2, 0};
        const GeoSeg circle = GeoSegMakeCircleTan2P(ground, p1, roof, p2, {0, 1, 0});
        EXPECT_VEC_NEAR(circle.Center(), {1, 1, 0}, 1e-6);
        EXPECT_VEC_NEAR(circle.StartPoint(), {1, 0, 0}, 1e-6);
        EXPECT_NEAR(circle.Length(), 2 * kPi, 1e-6);
    }
    {
        // Circles through (1, 1) and (-1, 1) touching y = 0: centre (0, 1), radius 1.
        SCOPED_TRACE("tangent at the start");
        GeoVec3 pick{0.3, 0, 0};
        // A circle through both points has its centre at (0, k), and touching y = 0 makes its
        // radius k. From 1 + (1 - k)^2 = k^2 follows k = 1.
        const GeoSeg circle = GeoSegMakeCircleTanStart2P(ground, pick, {1, 1, 0}, {-1, 1, 0});
        EXPECT_VEC_NEAR(circle.StartPoint(), {0, 0, 0}, 1e-6);
        EXPECT_NEAR(circle.Length(), 2 * kPi, 1e-6);
        // Start and length are the same for both senses. Passing (1, 1) before (-1, 1) from the
        // bottom means turning counter-clockwise.
        EXPECT_GT(TurnAboutZ(circle, {0, 1, 0}), 0.0);
    }
    {
        SCOPED_TRACE("tangent in the middle");
        GeoVec3 pick{-0.2, 0, 0};
        // It is the circle of the block above, but the order is point, touch, point. From (1, 1)
        // the touch at (0, 0) comes before (-1, 1) when the circle runs clockwise.
        const GeoSeg circle = GeoSegMakeCircleTanMid({1, 1, 0}, ground, pick, {-1, 1, 0});
        EXPECT_VEC_NEAR(circle.StartPoint(), {1, 1, 0}, 1e-9);
        EXPECT_VEC_NEAR(circle.PointAt(kPi / 2), {0, 0, 0}, 1e-6); // clockwise through the touch
    }
    {
        SCOPED_TRACE("tangent at the end");
        GeoVec3 pick{-0.2, 0, 0};
        // With the touch last, the circle passes the second point first and so runs the other way
        // round from the same start.
        const GeoSeg circle = GeoSegMakeCircleTanEnd({1, 1, 0}, {-1, 1, 0}, ground, pick);
        EXPECT_VEC_NEAR(circle.StartPoint(), {1, 1, 0}, 1e-9);
        EXPECT_VEC_NEAR(circle.PointAt(kPi / 2), {0, 2, 0}, 1e-6); // counter-clockwise through b
        EXPECT_VEC_NEAR(pick, {0, 0, 0}, 1e-6);
    }
}

// ---- Arcs ----------------------------------------------------------------------------------

TEST(GeoSegMakeArc, AnglesGiveStartEndAndSense) {
    const GeoVec3 c{2, -1, 0};
    struct Case {
        const char* name;
        GeoSeg arc;
        GeoVec3 start, end, mid; // relative to c
        double length;
    };
    // The midpoint column decides the way round, because two ends alone fit two arcs. In the third
    // row the angles run from -90 to 180 degrees, 270 degrees in all: the length is 2 * 1.5 pi = 3
    // pi and the middle lies at 45 degrees.
    const Case cases[] = {
        {"quarter counter-clockwise",
         GeoSegMakeArc(c, 1, 0, kPi / 2),
         {1, 0, 0},
         {0, 1, 0},
         {kHalfRoot2, kHalfRoot2, 0},
         kPi / 2},
        {"the same quarter run backwards",
         GeoSegMakeArc(c, 1, kPi / 2, 0),
         {0, 1, 0},
         {1, 0, 0},
         {kHalfRoot2, kHalfRoot2, 0},
         kPi / 2},
        {"three quarters through the start direction",
         GeoSegMakeArc(c, 2, -kPi / 2, kPi),
         {0, -2, 0},
         {-2, 0, 0},
         {2 * kHalfRoot2, 2 * kHalfRoot2, 0},
         3 * kPi},
        {"negative radius: angles from -X, clockwise",
         GeoSegMakeArc(c, -1, 0, kPi / 2),
         {-1, 0, 0},
         {0, 1, 0},
         {-kHalfRoot2, kHalfRoot2, 0},
         kPi / 2},
        {"XY form",
         GeoSegMakeArcXY(2, -1, 1, kPi, 1.5 * kPi),
         {-1, 0, 0},
         {0, -1, 0},
         {-kHalfRoot2, -kHalfRoot2, 0},
         kPi / 2},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.arc.t0, 0.0);
        EXPECT_NEAR(row.arc.Length(), row.length, 1e-12);
        EXPECT_VEC_NEAR(row.arc.StartPoint(), c + row.start, 1e-12);
        EXPECT_VEC_NEAR(row.arc.EndPoint(), c + row.end, 1e-12);
        EXPECT_VEC_NEAR(row.arc.MidPoint(), c + row.mid, 1e-12);
    }
    // Equal angles give an arc of zero length and not a full turn. It keeps its circle type,
    // unlike the empty segment.
    const GeoSeg zero = GeoSegMakeArc(c, 1, 0.7, 0.7);
    EXPECT_EQ(zero.CurveType(), CURVE_CIRCLE);
    EXPECT_EQ(zero.t1, 0.0);
}

TEST(GeoSegMakeArc3P, FromTheFirstPointThroughTheSecondToTheThird) {
    const GeoSeg ccw = GeoSegMakeArc3P({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    EXPECT_NEAR(ccw.Length(), kPi, 1e-12);
    EXPECT_VEC_NEAR(ccw.MidPoint(), {0, 1, 0}, 1e-12);
    EXPECT_VEC_NEAR(ccw.EndPoint(), {-1, 0, 0}, 1e-12);
    // The ends are the same as before; the middle point alone moves the arc to the lower half.
    const GeoSeg cw = GeoSegMakeArc3P({1, 0, 0}, {0, -1, 0}, {-1, 0, 0});
    EXPECT_VEC_NEAR(cw.MidPoint(), {0, -1, 0}, 1e-12);

    // Collinear points give the line from the first to the third point, bounded by them. The
    // middle point has no influence, as the next case shows with one beyond the end.
    const GeoSeg line = GeoSegMakeArc3P({0, 0, 0}, {1, 0, 0}, {3, 0, 0});
    EXPECT_EQ(line.CurveType(), CURVE_STRAIGHT);
    EXPECT_VEC_NEAR(line.StartPoint(), {0, 0, 0}, 0);
    EXPECT_VEC_NEAR(line.EndPoint(), {3, 0, 0}, 1e-12);
    // The middle point beyond the end on the same line: still the straight line p1 -> p3.
    const GeoSeg folded = GeoSegMakeArc3P({0, 0, 0}, {5, 0, 0}, {3, 0, 0});
    EXPECT_EQ(folded.CurveType(), CURVE_STRAIGHT);
    EXPECT_NEAR(folded.Length(), 3.0, 1e-12);
}

TEST(GeoSegMakeArc3P, RandomPointsLieOnTheArcInOrder) {
    const unsigned seed = 4711;
    std::mt19937 rng(seed);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", case " << i);
        const GeoVec3 p1 = RandomVec(rng, 20);
        const GeoVec3 p2 = RandomVec(rng, 20);
        const GeoVec3 p3 = RandomVec(rng, 20);
        // The cross product of the unit vectors is the sine of the bend at p2. Below 0.05, about 3
        // degrees, the radius grows very large and the result may be a line, so such cases are
        // skipped.
        if (GeoVec3Length(GeoVec3Cross(GeoVec3Normalized(p2 - p1), GeoVec3Normalized(p3 - p2))) < 0.05)
            continue;
        const GeoSeg arc = GeoSegMakeArc3P(p1, p2, p3);
        // Rounding errors in the points grow with the radius, so the limits grow with it. The
        // added 1 keeps them from vanishing for small arcs.
        const double scale = 1 + arc.Radius();
        EXPECT_VEC_NEAR(arc.StartPoint(), p1, 1e-8 * scale);
        EXPECT_VEC_NEAR(arc.EndPoint(), p3, 1e-8 * scale);
        // The distance is taken to the arc and not to its full circle, so an arc that goes round
        // the side without p2 fails.
        EXPECT_LT(arc.DistanceTo(p2), 1e-8 * scale);
        EXPECT_LT(arc.Length(), 2 * kPi * arc.Radius());
    }
}

TEST(GeoSegMakeArcCenterStartEnd, ReferenceNormalChoosesTheWayRound) {
    const GeoVec3 c{0, 0, 0};
    // The radius comes from the start point, here 2. The end point at distance 5 gives just the
    // direction in which the arc stops, at (0, 2, 0).
    const GeoSeg ccw = GeoSegMakeArcCenterStartEnd(c, {2, 0, 0}, {0, 5, 0}, {0, 0, 1});
    EXPECT_NEAR(ccw.Length(), kPi, 1e-12);
    EXPECT_VEC_NEAR(ccw.EndPoint(), {0, 2, 0}, 1e-12);
    const GeoSeg cw = GeoSegMakeArcCenterStartEnd(c, {2, 0, 0}, {0, 5, 0}, {0, 0, -1});
    // About -Z the same ends are joined the long way: 270 degrees at radius 2 are 3 pi, with the
    // middle at -135 degrees.
    EXPECT_NEAR(cw.Length(), 3 * kPi, 1e-12);
    EXPECT_VEC_NEAR(cw.MidPoint(), {-2 * kHalfRoot2, -2 * kHalfRoot2, 0}, 1e-12);
    // A half circle: the end is opposite the start and only the reference fixes the side.
    const GeoSeg upper = GeoSegMakeArcCenterStartEnd(c, {2, 0, 0}, {-2, 0, 0}, {0, 0, 1});
    EXPECT_VEC_NEAR(upper.MidPoint(), {0, 2, 0}, 1e-12);
    const GeoSeg lower = GeoSegMakeArcCenterStartEnd(c, {2, 0, 0}, {-2, 0, 0}, {0, 0, -1});
    EXPECT_VEC_NEAR(lower.MidPoint(), {0, -2, 0}, 1e-12);
}

TEST(GeoSegMakeArcCenterStartEnd, SnapWritesTheFootOfTheEndBack) {
    GeoVec3 e{0, 5, 0};
    // The end is passed by reference and replaced by the point of the circle in its direction, so
    // the caller's end point then lies on the arc.
    const GeoSeg arc = GeoSegMakeArcCenterStartEndSnap({0, 0, 0}, {2, 0, 0}, e, {0, 0, 1});
    EXPECT_VEC_NEAR(e, {0, 2, 0}, 1e-12);
    EXPECT_VEC_NEAR(arc.EndPoint(), {0, 2, 0}, 1e-12);
    EXPECT_NEAR(arc.Length(), kPi, 1e-12);
}

TEST(GeoSegMakeArcTangent, ArcsOfTheTangencyConstructionsEndAtTheirLastPoint) {
    // The triangle (0,0), (4,0), (0,3): incircle centre (1, 1), radius 1, touching at
    // (1, 0), (1.6, 1.8) and (0, 1), which lie at -90, 53.13 and 180 degrees round the centre.
    const GeoSeg bottom = GeoSegMakeLine({0, 0, 0}, {4, 0, 0});
    const GeoSeg hypotenuse = GeoSegMakeLine({4, 0, 0}, {0, 3, 0});
    const GeoSeg left = GeoSegMakeLine({0, 3, 0}, {0, 0, 0});
    {
        SCOPED_TRACE("three tangents");
        GeoVec3 p1{2, 0, 0}, p2{2, 1.5, 0}, p3{0, 1.5, 0};
        const GeoSeg arc = GeoSegMakeArcTan3(bottom, p1, hypotenuse, p2, left, p3);
        EXPECT_VEC_NEAR(arc.StartPoint(), {1, 0, 0}, 1e-6);
        EXPECT_VEC_NEAR(arc.EndPoint(), {0, 1, 0}, 1e-6);
        // From -90 degrees counter-clockwise to 180 degrees are 270 degrees, 1.5 pi at radius 1.
        // This way round passes 53.13 degrees, where the second touching point lies; the short way
        // does not.
        EXPECT_NEAR(arc.Length(), 1.5 * kPi, 1e-6);
        EXPECT_LT(arc.DistanceTo({1.6, 1.8, 0}), 1e-6);
    }
    const GeoSeg ground = GeoSegMakeLine({-10, 0, 0}, {10, 0, 0});
    const GeoSeg roof = GeoSegMakeLine({-10, 2, 0}, {10, 2, 0});
    {
        SCOPED_TRACE("two tangents and a point");
        GeoVec3 p1{3, 0, 0}, p2{4, 2, 0};
        // The circle is centred at (1, 1) with radius 1, as in the full circle test. The arc
        // starts at the bottom, must touch the roof at (1, 2) and stops in the given point on the
        // left.
        const GeoSeg arc = GeoSegMakeArcTan2P(ground, p1, roof, p2, {0, 1, 0});
        EXPECT_VEC_NEAR(arc.StartPoint(), {1, 0, 0}, 1e-6);
        EXPECT_VEC_NEAR(arc.EndPoint(), {0, 1, 0}, 1e-6);
        EXPECT_NEAR(arc.Length(), 1.5 * kPi, 1e-6);
        EXPECT_LT(arc.DistanceTo({1, 2, 0}), 1e-6);
    }
    {
        SCOPED_TRACE("tangent at the start");
        GeoVec3 pick{0.3, 0, 0};
        const GeoSeg arc = GeoSegMakeArcTanStart2P(ground, pick, {1, 1, 0}, {-1, 1, 0});
        EXPECT_VEC_NEAR(arc.StartPoint(), {0, 0, 0}, 1e-6);
        EXPECT_VEC_NEAR(arc.EndPoint(), {-1, 1, 0}, 1e-6);
        // The arc from the bottom to (-1, 1) has to pass (1, 1) on the way, so it takes the long
        // way of 270 degrees.
        EXPECT_NEAR(arc.Length(), 1.5 * kPi, 1e-6);
    }
    {
        SCOPED_TRACE("tangent in the middle");
        GeoVec3 pick{0.3, 0, 0};
        const GeoSeg arc = GeoSegMakeArcTanMid({1, 1, 0}, ground, pick, {-1, 1, 0});
        EXPECT_VEC_NEAR(arc.StartPoint(), {1, 1, 0}, 1e-9);
        EXPECT_VEC_NEAR(arc.EndPoint(), {-1, 1, 0}, 1e-6);
        // The ends lie symmetrically about the touching point, so the touch falls exactly in the
        // middle of the half circle.
        EXPECT_VEC_NEAR(arc.MidPoint(), {0, 0, 0}, 1e-6);
        EXPECT_NEAR(arc.Length(), kPi, 1e-6);
    }
}

TEST(GeoSegMakeArcStartDirEnd, LeavesTheStartAlongTheDirection) {
    // The centre lies at right angles to the direction at the start and equally far from both
    // points. For the direction +X and the end (1, 1) that is (0, 1), with radius 1.
    const GeoSeg left = GeoSegMakeArcStartDirEnd({0, 0, 0}, {1, 0, 0}, {1, 1, 0});
    EXPECT_EQ(left.CurveType(), CURVE_CIRCLE);
    EXPECT_VEC_NEAR(left.Center(), {0, 1, 0}, 1e-12);
    EXPECT_NEAR(left.Radius(), 1.0, 1e-12);
    EXPECT_NEAR(left.Length(), kPi / 2, 1e-12);
    EXPECT_VEC_NEAR(left.EndPoint(), {1, 1, 0}, 1e-12);
    EXPECT_GT(TurnAboutZ(left, {0, 1, 0}), 0.0);

    const GeoSeg right = GeoSegMakeArcStartDirEnd({0, 0, 0}, {1, 0, 0}, {1, -1, 0});
    EXPECT_VEC_NEAR(right.Center(), {0, -1, 0}, 1e-12);
    // The end to the right of the direction makes the arc turn clockwise.
    EXPECT_LT(TurnAboutZ(right, {0, -1, 0}), 0.0);

    // A half circle: the end lies straight across from the start.
    const GeoSeg half = GeoSegMakeArcStartDirEnd({0, 0, 0}, {0, 3, 0}, {-4, 0, 0});
    EXPECT_VEC_NEAR(half.Center(), {-2, 0, 0}, 1e-12);
    EXPECT_VEC_NEAR(half.MidPoint(), {-2, 2, 0}, 1e-12);

    // With the end on the line of the direction no circle exists. The result is the straight line
    // to the end, even when the direction points away from it, so the start tangent is not kept in
    // that case.
    for (const GeoVec3& d : {GeoVec3(1, 1, 0), GeoVec3(-2, -2, 0)}) {
        const GeoSeg line = GeoSegMakeArcStartDirEnd({0, 0, 0}, d, {1, 1, 0});
        EXPECT_EQ(line.CurveType(), CURVE_STRAIGHT);
        EXPECT_VEC_NEAR(line.EndPoint(), {1, 1, 0}, 1e-12);
    }
}

TEST(GeoSegMakeArcStartDirEnd, RandomArcsMeetTheirEndPointsAndDirections) {
    const unsigned seed = 1234;
    std::mt19937 rng(seed);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", case " << i);
        const GeoVec3 s = RandomVec(rng, 10);
        const GeoVec3 d = RandomVec(rng, 3);
        const GeoVec3 e = RandomVec(rng, 10);
        // The sine between the direction and the chord is tested. Near zero the arc turns into a
        // straight line or one of enormous radius, where the fixed limits of 1e-9 would not hold.
        if (GeoVec3Length(GeoVec3Cross(GeoVec3Normalized(d), GeoVec3Normalized(e - s))) < 0.05)
            continue;
        {
            SCOPED_TRACE("given direction at the start");
            const GeoSeg arc = GeoSegMakeArcStartDirEnd(s, d, e);
            EXPECT_VEC_NEAR(arc.StartPoint(), s, 1e-9);
            EXPECT_VEC_NEAR(arc.EndPoint(), e, 1e-9);
            // The direction is random and not of unit length, so it is normalised before it is
            // compared with the tangent.
            EXPECT_VEC_NEAR(arc.StartTangent(), GeoVec3Normalized(d), 1e-9);
        }
        {
            SCOPED_TRACE("given direction at the end");
            // The argument order differs from the factory above: both points come first and the
            // direction last.
            const GeoSeg arc = GeoSegMakeArcFromTangent(s, e, d);
            EXPECT_VEC_NEAR(arc.StartPoint(), s, 1e-9);
            EXPECT_VEC_NEAR(arc.EndPoint(), e, 1e-9);
            EXPECT_VEC_NEAR(arc.EndTangent(), GeoVec3Normalized(d), 1e-9);
        }
    }
}

TEST(GeoSegMakeArcFromTangent, ArrivesAlongTheDirection) {
    // From (0,0) to (1,1) arriving along +Y: the quarter about (0, 1), turning left.
    const GeoSeg arc = GeoSegMakeArcFromTangent({0, 0, 0}, {1, 1, 0}, {0, 1, 0});
    EXPECT_VEC_NEAR(arc.Center(), {0, 1, 0}, 1e-12);
    EXPECT_NEAR(arc.Length(), kPi / 2, 1e-12);
    EXPECT_VEC_NEAR(arc.EndTangent(), {0, 1, 0}, 1e-12);
    // The direction is parallel to the chord but points backwards, and the result is still the
    // line from start to end.
    const GeoSeg line = GeoSegMakeArcFromTangent({0, 0, 0}, {2, 0, 0}, {-1, 0, 0});
    EXPECT_EQ(line.CurveType(), CURVE_STRAIGHT);
    EXPECT_NEAR(line.Length(), 2.0, 1e-12);
}

TEST(GeoSegMakeTangentArcFrom, ContinuesTheSegmentSmoothly) {
    const GeoSeg line = GeoSegMakeLine({-3, 0, 0}, {1, 0, 0});
    // The start and the direction come from the end of the line, (1, 0, 0) along +X. The centre
    // therefore lies straight above that point.
    const GeoSeg arc = GeoSegMakeTangentArcFrom(line, {2, 1, 0});
    EXPECT_VEC_NEAR(arc.StartPoint(), {1, 0, 0}, 1e-12);
    EXPECT_VEC_NEAR(arc.Center(), {1, 1, 0}, 1e-12);
    EXPECT_VEC_NEAR(arc.EndPoint(), {2, 1, 0}, 1e-12);

    // Continuing a clockwise arc: the new arc starts with the old end tangent.
    const GeoSeg cw = GeoSegMakeArc({0, 0, 0}, 1, kPi / 2, 0);
    const GeoSeg next = GeoSegMakeTangentArcFrom(cw, {3, -2, 0});
    EXPECT_VEC_NEAR(next.StartPoint(), {1, 0, 0}, 1e-12);
    // The clockwise quarter from (0, 1) arrives at (1, 0) heading down. Taking the tangent without
    // regard to the arc's sense would give +Y.
    EXPECT_VEC_NEAR(next.StartTangent(), {0, -1, 0}, 1e-12);
    EXPECT_VEC_NEAR(next.EndPoint(), {3, -2, 0}, 1e-9);
}

// ---- Copies and other shapes ---------------------------------------------------------------

TEST(GeoSegReversed, RunsFromTheOldEndToTheOldStart) {
    const GeoSeg segments[] = {GeoSegMakeLine({0, 0, 0}, {3, 4, 0}), GeoSegMakeArc({1, 1, 0}, 2, 0.3, 2.0),
                               GeoSegMakeCircle({0, 0, 0}, 3), GeoSegMakeInfiniteLine({1, 0, 0}, {0, 1, 0})};
    for (const GeoSeg& segment : segments) {
        SCOPED_TRACE(segment.Curve().TypeName());
        const GeoSeg reversed = GeoSegReversed(segment);
        // The interval is kept as it is and the curve is turned round inside it, also for the
        // infinite line, whose interval does not start at zero.
        EXPECT_EQ(reversed.t0, segment.t0);
        EXPECT_EQ(reversed.t1, segment.t1);
        EXPECT_VEC_NEAR(reversed.StartPoint(), segment.EndPoint(), 1e-9);
        EXPECT_VEC_NEAR(reversed.EndPoint(), segment.StartPoint(), 1e-9);
        const double u = segment.t0 + 0.3 * (segment.t1 - segment.t0);
        // Old parameter u becomes t0 + t1 - u. For the line of length 5, u = 1.5 is found again at
        // 3.5. The value of 0.3 is off the middle, where a copy that was not reversed would pass.
        EXPECT_VEC_NEAR(reversed.PointAt(segment.t0 + segment.t1 - u), segment.PointAt(u), 1e-9);
        const GeoSeg twice = GeoSegReversed(reversed);
        EXPECT_VEC_NEAR(twice.StartPoint(), segment.StartPoint(), 1e-9);
        EXPECT_VEC_NEAR(twice.PointAt(u), segment.PointAt(u), 1e-9);
    }
}

TEST(GeoSegMakeRectangle, ClosedCounterClockwiseFromTheLowerLeftCorner) {
    // The two corners may be given in either diagonal order and their heights are dropped. The
    // smaller and larger values, x from 0 to 4 and y from 1 to 3, form the rectangle at z = 0.
    const GeoSeg rectangle = GeoSegMakeRectangle({4, 1, 7}, {0, 3, -2});
    EXPECT_TRUE(rectangle.IsValid());
    EXPECT_TRUE(rectangle.IsClosed());
    EXPECT_EQ(rectangle.t0, 0.0);
    // The parameter is the length along the outline: 2 * (4 + 2) = 12.
    EXPECT_NEAR(rectangle.t1, 12.0, 1e-12);
    struct Corner {
        double t;
        GeoVec3 point;
    };
    // The corners come after 4, 6, 10 and 12, by adding up the sides. The extra value 5 lies
    // halfway up the right side and shows that points between corners follow the edge.
    const Corner corners[] = {{0, {0, 1, 0}},  {4, {4, 1, 0}},  {6, {4, 3, 0}},
                              {10, {0, 3, 0}}, {12, {0, 1, 0}}, {5, {4, 2, 0}}};
    for (const Corner& corner : corners) {
        SCOPED_TRACE(corner.t);
        EXPECT_VEC_NEAR(rectangle.PointAt(corner.t), corner.point, 1e-12);
    }
}
