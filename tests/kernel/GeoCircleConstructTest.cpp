// Tests of the circle constructions: the circumcentre, the three-point and centre-start
// circles, and the circles that touch one, two or three segments.
#include "kernel/GeoCircleConstruct.h"

#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSeg.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

GeoVec3 RandomVec(std::mt19937& rng, double range) {
    std::uniform_real_distribution<double> coordinate(-range, range);
    return {coordinate(rng), coordinate(rng), coordinate(rng)};
}

// A straight segment from p to q, built from its curve so that these tests do not depend on
// the segment factories.
GeoSeg LineSegment(const GeoVec3& p, const GeoVec3& q) {
    return GeoSeg(0.0, GeoVec3Distance(p, q), GeoGrd::ThroughPoints(p, q));
}

// A full counter-clockwise circle about +Z.
GeoSeg CircleSegment(const GeoVec3& centre, double radius) {
    return GeoSeg(0.0, 2.0 * kPi * radius, GeoKrs(centre, gUnitZ, GeoVec3(radius, 0, 0)));
}

// The distance of a point from a circle in its plane, computed from the fields.
double DistanceFromCircle(const GeoKrs& circle, const GeoVec3& p) {
    const GeoVec3 d = p - circle.center;
    const double height = GeoVec3Dot(d, circle.normal);
    const GeoVec3 inPlane = d - circle.normal * height;
    return std::hypot(std::sqrt(GeoVec3Dot(inPlane, inPlane)) - circle.radius, height);
}

// The sides of the right triangle (0,0), (4,0), (0,3); its incircle has centre (1, 1) and
// radius 1 and touches the sides at (1, 0), (1.6, 1.8) and (0, 1).
const GeoVec3 kA{0, 0, 0};
const GeoVec3 kB{4, 0, 0};
const GeoVec3 kC{0, 3, 0};

} // namespace

// ---- Circumcentre --------------------------------------------------------------------------

TEST(GeoCircumcenter, KnownTriangles) {
    struct Case {
        const char* name;
        GeoVec3 p1, p2, p3;
        GeoVec3 expected;
        double tol;
    };
    const Case cases[] = {
        {"right triangle: centre on the hypotenuse's midpoint",
         {0, 0, 0},
         {2, 0, 0},
         {0, 2, 0},
         {1, 1, 0},
         1e-12},
        {"clockwise order gives the same centre", {0, 2, 0}, {2, 0, 0}, {0, 0, 0}, {1, 1, 0}, 1e-12},
        {"triangle in space: the corners of the unit axes",
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 1},
         {1.0 / 3, 1.0 / 3, 1.0 / 3},
         1e-12},
        {"equilateral about (5, -2, 3) in a vertical plane",
         {5, -2 + 2, 3},
         {5, -2 - 1, 3 + std::sqrt(3.0)},
         {5, -2 - 1, 3 - std::sqrt(3.0)},
         {5, -2, 3},
         1e-12},
        // Sides of 1e-3 far from the origin: the scaled normal keeps the bisectors defined.
        {"tiny triangle far out",
         {100, 200, 0},
         {100.001, 200, 0},
         {100, 200.001, 0},
         {100.0005, 200.0005, 0},
         1e-9},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_VEC_NEAR(GeoCircumcenter(row.p1, row.p2, row.p3), row.expected, row.tol);
    }
}

TEST(GeoCircumcenter, CollinearOrCoincidentPointsHaveNoCentre) {
    EXPECT_EQ(GeoCircumcenter({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), gUndefinedPoint);
    EXPECT_EQ(GeoCircumcenter({0, 0, 0}, {3, 0, 0}, {-1, 0, 0}), gUndefinedPoint); // turns back on its line
    EXPECT_EQ(GeoCircumcenter({1, 2, 3}, {1, 2, 3}, {4, 5, 6}), gUndefinedPoint);
}

TEST(GeoCircumcenter, RandomTrianglesGiveAnEquidistantPointInTheirPlane) {
    const unsigned seed = 20240611;
    std::mt19937 rng(seed);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", triangle " << i);
        const GeoVec3 p1 = RandomVec(rng, 50);
        const GeoVec3 p2 = RandomVec(rng, 50);
        const GeoVec3 p3 = RandomVec(rng, 50);
        const GeoVec3 normal = GeoVec3Normalized(GeoVec3Cross(p2 - p1, p3 - p1));
        if (GeoVec3Length(GeoVec3Cross(GeoVec3Normalized(p2 - p1), GeoVec3Normalized(p3 - p1))) < 0.05)
            continue; // nearly collinear: the centre is far away and ill-conditioned
        const GeoVec3 centre = GeoCircumcenter(p1, p2, p3);
        const double r1 = GeoVec3Distance(centre, p1);
        EXPECT_NEAR(GeoVec3Distance(centre, p2), r1, 1e-8 * (1 + r1));
        EXPECT_NEAR(GeoVec3Distance(centre, p3), r1, 1e-8 * (1 + r1));
        EXPECT_NEAR(GeoVec3Dot(centre - p1, normal), 0.0, 1e-8 * (1 + r1));
    }
}

// ---- Circle through three points -----------------------------------------------------------

TEST(GeoKrsFromThreePoints, OrderOfThePointsFixesTheSense) {
    const GeoKrs ccw = GeoKrsFromThreePoints({1, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    EXPECT_VEC_NEAR(ccw.center, {0, 0, 0}, 1e-12);
    EXPECT_VEC_NEAR(ccw.normal, {0, 0, 1}, 1e-12);
    EXPECT_VEC_NEAR(ccw.startVector, {1, 0, 0}, 1e-12);
    EXPECT_NEAR(ccw.radius, 1.0, 1e-12);
    EXPECT_TRUE(ccw.IsValid());

    const GeoKrs cw = GeoKrsFromThreePoints({1, 0, 0}, {0, -1, 0}, {-1, 0, 0});
    EXPECT_VEC_NEAR(cw.normal, {0, 0, -1}, 1e-12);
    EXPECT_VEC_NEAR(cw.PointAt(kPi / 2), {0, -1, 0}, 1e-12);
}

TEST(GeoKrsFromThreePoints, CollinearPointsGiveAnInvalidCircle) {
    const GeoKrs circle = GeoKrsFromThreePoints({0, 0, 0}, {1, 0, 0}, {5, 0, 0});
    EXPECT_EQ(circle.center, gUndefinedPoint);
    EXPECT_EQ(circle.normal, gZeroVector);
    EXPECT_EQ(circle.startVector, gZeroVector);
    EXPECT_EQ(circle.radius, 0.0);
    EXPECT_FALSE(circle.IsValid());
}

TEST(GeoKrsFromThreePoints, RandomPointsLieOnTheCircleInTheGivenOrder) {
    const unsigned seed = 77;
    std::mt19937 rng(seed);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", case " << i);
        const GeoVec3 p1 = RandomVec(rng, 20);
        const GeoVec3 p2 = RandomVec(rng, 20);
        const GeoVec3 p3 = RandomVec(rng, 20);
        if (GeoVec3Length(GeoVec3Cross(GeoVec3Normalized(p2 - p1), GeoVec3Normalized(p3 - p1))) < 0.05)
            continue;
        const GeoKrs circle = GeoKrsFromThreePoints(p1, p2, p3);
        const double scale = 1 + circle.radius;
        EXPECT_NEAR(GeoVec3Length(circle.normal), 1.0, 1e-12);
        EXPECT_VEC_NEAR(circle.PointAt(0), p1, 1e-8 * scale);
        EXPECT_LT(DistanceFromCircle(circle, p2), 1e-8 * scale);
        EXPECT_LT(DistanceFromCircle(circle, p3), 1e-8 * scale);
        EXPECT_LT(circle.ClosestParameter(p2), circle.ClosestParameter(p3));
    }
}

// ---- Circle about a centre from a start point ----------------------------------------------

TEST(GeoKrsFromCenterStartDir, ReferenceNormalChoosesTheSide) {
    struct Case {
        const char* name;
        GeoVec3 q, v, expectedNormal;
    };
    const Case cases[] = {
        {"sense point left, reference up", {0, 3, 0}, {0, 0, 1}, {0, 0, 1}},
        {"sense point left, reference down", {0, 3, 0}, {0, 0, -1}, {0, 0, -1}},
        {"sense point right, reference up", {0, -3, 0}, {0, 0, 1}, {0, 0, 1}},
        {"reference only tilted up still picks up", {1, 3, 0}, {0.5, 0.5, 0.2}, {0, 0, 1}},
        {"half circle: the reference decides", {-4, 0, 0}, {0, 0, -1}, {0, 0, -1}},
        {"sense point beyond the start on its ray", {7, 0, 0}, {0, 0, 1}, {0, 0, 1}},
        // A reference of any length leaves a unit normal (the circle's invariant).
        {"half circle with a long reference", {-4, 0, 0}, {0, 0, 5}, {0, 0, 1}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GeoKrs circle = GeoKrsFromCenterStartDir({1, 1, 0}, {3, 1, 0}, GeoVec3(1, 1, 0) + row.q, row.v);
        EXPECT_VEC_NEAR(circle.center, {1, 1, 0}, 0);
        EXPECT_VEC_NEAR(circle.startVector, {2, 0, 0}, 0);
        EXPECT_EQ(circle.radius, 2.0);
        EXPECT_VEC_NEAR(circle.normal, row.expectedNormal, 1e-12);
    }
}

TEST(GeoKrsFromCenterStartDir, ReferencePerpendicularToThePlaneNormalIsTaken) {
    // The points span the XY plane, but the reference normal lies in that plane: the plane of
    // the points cannot be oriented by it, so the reference itself becomes the normal.
    const GeoKrs circle = GeoKrsFromCenterStartDir({0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 1, 0});
    EXPECT_VEC_NEAR(circle.normal, {0, 1, 0}, 1e-12);
}

// ---- Circles touching segments -------------------------------------------------------------

TEST(GeoKrsThreeTangents, TriangleSidesPickedAtTheirMiddlesGiveTheIncircle) {
    const GeoSeg bottom = LineSegment(kA, kB);
    const GeoSeg hypotenuse = LineSegment(kB, kC);
    const GeoSeg left = LineSegment(kC, kA);
    GeoVec3 pick1{2, 0, 0};
    GeoVec3 pick2{2, 1.5, 0};
    GeoVec3 pick3{0, 1.5, 0};
    const GeoKrs circle = GeoKrsThreeTangents(bottom, pick1, hypotenuse, pick2, left, pick3);
    EXPECT_VEC_NEAR(circle.center, {1, 1, 0}, 1e-6);
    EXPECT_NEAR(circle.radius, 1.0, 1e-6);
    EXPECT_VEC_NEAR(pick1, {1, 0, 0}, 1e-6);
    EXPECT_VEC_NEAR(pick2, {1.6, 1.8, 0}, 1e-6);
    EXPECT_VEC_NEAR(pick3, {0, 1, 0}, 1e-6);
    EXPECT_VEC_NEAR(circle.PointAt(0), pick1, 1e-6);
    // Bottom, hypotenuse, left run counter-clockwise round the centre.
    EXPECT_VEC_NEAR(circle.normal, {0, 0, 1}, 1e-9);
    EXPECT_TRUE(circle.IsValid());
}

TEST(GeoKrsThreeTangents, ReversedPickOrderReversesTheSense) {
    GeoVec3 pick1{0, 1.5, 0};
    GeoVec3 pick2{2, 1.5, 0};
    GeoVec3 pick3{2, 0, 0};
    const GeoKrs circle = GeoKrsThreeTangents(LineSegment(kC, kA), pick1, LineSegment(kB, kC), pick2,
                                              LineSegment(kA, kB), pick3);
    EXPECT_VEC_NEAR(circle.center, {1, 1, 0}, 1e-6);
    EXPECT_VEC_NEAR(circle.normal, {0, 0, -1}, 1e-9);
    EXPECT_VEC_NEAR(circle.PointAt(0), {0, 1, 0}, 1e-6);
    EXPECT_LT(circle.ClosestParameter(pick2), circle.ClosestParameter(pick3));
}

TEST(GeoKrsThreeTangents, PicksOnTheExtendedSidesFindAnExcircle) {
    // The excircle opposite the right angle touches the hypotenuse and the extensions of
    // both legs: radius area / (s - a) = 6 / (6 - 5) = 6, centre (6, 6); its touching points
    // are (6, 0), (0, 6) and (6, 6) - 6 (3, 4) / 5 = (2.4, 1.2).
    const GeoSeg xAxis(-100, 100, GeoGrd(gOrigin, gUnitX));
    const GeoSeg yAxis(-100, 100, GeoGrd(gOrigin, gUnitY));
    const GeoSeg hypotenuse = LineSegment(kB, kC);
    GeoVec3 pick1{7, 0.5, 0};
    GeoVec3 pick2{2.5, 1.0, 0};
    GeoVec3 pick3{0.5, 7, 0};
    const GeoKrs circle = GeoKrsThreeTangents(xAxis, pick1, hypotenuse, pick2, yAxis, pick3);
    EXPECT_VEC_NEAR(circle.center, {6, 6, 0}, 1e-6);
    EXPECT_NEAR(circle.radius, 6.0, 1e-6);
    EXPECT_VEC_NEAR(pick1, {6, 0, 0}, 1e-6);
    EXPECT_VEC_NEAR(pick2, {2.4, 1.2, 0}, 1e-6);
    EXPECT_VEC_NEAR(pick3, {0, 6, 0}, 1e-6);
}

TEST(GeoKrsThreeTangents, ThreeParallelLinesLeaveAnInvalidCircle) {
    GeoVec3 pick1{0, 0, 0};
    GeoVec3 pick2{1, 1, 0};
    GeoVec3 pick3{2, 2, 0};
    const GeoKrs circle =
        GeoKrsThreeTangents(LineSegment({-10, 0, 0}, {10, 0, 0}), pick1, LineSegment({-10, 1, 0}, {10, 1, 0}),
                            pick2, LineSegment({-10, 2, 0}, {10, 2, 0}), pick3);
    EXPECT_FALSE(circle.IsValid());
}

TEST(GeoKrsTwoTangentsPoint, ParallelLinesAndAPointBetweenThem) {
    // Circles through (0, 1) touching y = 0 and y = 2 have radius 1 and centres (+-1, 1);
    // picks at x > 0 choose the right one.
    const GeoSeg lower = LineSegment({-10, 0, 0}, {10, 0, 0});
    const GeoSeg upper = LineSegment({-10, 2, 0}, {10, 2, 0});
    GeoVec3 pick1{3, 0.2, 0};
    GeoVec3 pick2{4, 2, 0};
    const GeoKrs circle = GeoKrsTwoTangentsPoint(lower, pick1, upper, pick2, {0, 1, 0});
    EXPECT_VEC_NEAR(circle.center, {1, 1, 0}, 1e-6);
    EXPECT_NEAR(circle.radius, 1.0, 1e-6);
    EXPECT_VEC_NEAR(pick1, {1, 0, 0}, 1e-6);
    EXPECT_VEC_NEAR(pick2, {1, 2, 0}, 1e-6);
    EXPECT_VEC_NEAR(circle.PointAt(0), pick1, 1e-6);
    // (1, 0) -> (1, 2) -> (0, 1) runs counter-clockwise.
    EXPECT_VEC_NEAR(circle.normal, {0, 0, 1}, 1e-9);

    GeoVec3 left1{-3, 0, 0};
    GeoVec3 left2{-4, 2, 0};
    const GeoKrs mirrored = GeoKrsTwoTangentsPoint(lower, left1, upper, left2, {0, 1, 0});
    EXPECT_VEC_NEAR(mirrored.center, {-1, 1, 0}, 1e-6);
    EXPECT_VEC_NEAR(mirrored.normal, {0, 0, -1}, 1e-9);
}

TEST(GeoKrsTwoPointsTangentEnd, PickChoosesTheSideOfTheLine) {
    // Circles through (0, 1) and (0, 3) touching y = 0 have radius 2 and centres (+-sqrt 3, 2).
    const GeoSeg ground = LineSegment({-10, 0, 0}, {10, 0, 0});
    const double root3 = std::sqrt(3.0);
    struct Case {
        const char* name;
        GeoVec3 pick;
        double side;
    };
    const Case cases[] = {{"pick right", {1, 0, 0}, 1}, {"pick left", {-0.5, 0.3, 0}, -1}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GeoVec3 pick = row.pick;
        const GeoKrs circle = GeoKrsTwoPointsTangentEnd({0, 1, 0}, {0, 3, 0}, ground, pick);
        EXPECT_VEC_NEAR(circle.center, {row.side * root3, 2, 0}, 1e-6);
        EXPECT_NEAR(circle.radius, 2.0, 1e-6);
        EXPECT_VEC_NEAR(pick, {row.side * root3, 0, 0}, 1e-6);
        EXPECT_VEC_NEAR(circle.PointAt(0), {0, 1, 0}, 1e-12);
        EXPECT_LT(circle.ClosestParameter({0, 3, 0}), circle.ClosestParameter(pick));
    }
}

TEST(GeoKrsTwoPointsTangentEnd, PickChoosesOuterOrInnerTouchOfACircle) {
    // Circles through (-1, 3) and (1, 3) touching the unit circle: from outside with centre
    // (0, 2.25) and radius 1.25 (touching at (0, 1)), or enclosing it with centre (0, 1.125)
    // and radius 2.125 (touching at (0, -1)).
    const GeoSeg unit = CircleSegment(gOrigin, 1.0);
    struct Case {
        const char* name;
        GeoVec3 pick;
        GeoVec3 centre;
        double radius;
        GeoVec3 touch;
    };
    const Case cases[] = {
        {"pick on the near side: outer touch", {0.3, 0.9, 0}, {0, 2.25, 0}, 1.25, {0, 1, 0}},
        {"pick on the far side: inner touch", {0.3, -0.9, 0}, {0, 1.125, 0}, 2.125, {0, -1, 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GeoVec3 pick = row.pick;
        const GeoKrs circle = GeoKrsTwoPointsTangentEnd({-1, 3, 0}, {1, 3, 0}, unit, pick);
        EXPECT_VEC_NEAR(circle.center, row.centre, 1e-6);
        EXPECT_NEAR(circle.radius, row.radius, 1e-6);
        EXPECT_VEC_NEAR(pick, row.touch, 1e-6);
    }
}

TEST(GeoKrsTwoPointsTangentMid, RunsFromTheFirstPointThroughTheTouchingPoint) {
    // Through (1, 1) and (-1, 1) touching y = 0: centre (0, 1), radius 1, touching at the
    // origin; (1, 1) -> (0, 0) -> (-1, 1) runs clockwise.
    GeoVec3 pick{0.4, 0, 0};
    const GeoKrs circle =
        GeoKrsTwoPointsTangentMid({1, 1, 0}, LineSegment({-5, 0, 0}, {5, 0, 0}), pick, {-1, 1, 0});
    EXPECT_VEC_NEAR(circle.center, {0, 1, 0}, 1e-6);
    EXPECT_VEC_NEAR(pick, {0, 0, 0}, 1e-6);
    EXPECT_VEC_NEAR(circle.PointAt(0), {1, 1, 0}, 1e-9);
    EXPECT_VEC_NEAR(circle.normal, {0, 0, -1}, 1e-9);
}

TEST(GeoKrsTangentStartTwoPoints, StartsAtTheTouchingPoint) {
    GeoVec3 pick{0.3, 0, 0};
    const GeoKrs circle =
        GeoKrsTangentStartTwoPoints(LineSegment({-5, 0, 0}, {5, 0, 0}), pick, {1, 1, 0}, {-1, 1, 0});
    EXPECT_VEC_NEAR(circle.center, {0, 1, 0}, 1e-6);
    EXPECT_NEAR(circle.radius, 1.0, 1e-6);
    EXPECT_VEC_NEAR(pick, {0, 0, 0}, 1e-6);
    EXPECT_VEC_NEAR(circle.PointAt(0), {0, 0, 0}, 1e-6);
    // (0, 0) -> (1, 1) -> (-1, 1) runs counter-clockwise.
    EXPECT_VEC_NEAR(circle.normal, {0, 0, 1}, 1e-9);
}

TEST(GeoKrsTangentStartTwoPoints, TouchingPointOutsideTheSegmentIsClampedToItsEnd) {
    // The circle through (1, 1) and (-1, 1) tangent to y = 0 would touch at the origin, but
    // the segment only covers x in [2, 5]: the touching point stays at its start (2, 0), and
    // the circle passes through the three points instead.
    const GeoSeg shortPiece = LineSegment({2, 0, 0}, {5, 0, 0});
    GeoVec3 pick{3, 0, 0};
    const GeoKrs circle = GeoKrsTangentStartTwoPoints(shortPiece, pick, {1, 1, 0}, {-1, 1, 0});
    EXPECT_VEC_NEAR(pick, {2, 0, 0}, 1e-9);
    EXPECT_NEAR(GeoVec3Distance(circle.center, pick), circle.radius, 1e-9);
    EXPECT_NEAR(GeoVec3Distance(circle.center, {1, 1, 0}), circle.radius, 1e-9);
}

TEST(GeoCircleFits, TouchingPointsLieOnTheirSegmentsAndTheCircle) {
    // A line and an arc: circles through a point touching both, and through two points
    // touching the arc.
    const GeoSeg line = LineSegment({-10, -3, 0}, {10, -3, 0});
    const GeoSeg arc(0.0, kPi * 2.0, GeoKrs({0, 4, 0}, gUnitZ, {2, 0, 0})); // upper half of r = 2
    {
        SCOPED_TRACE("two tangents and a point");
        GeoKrs circle(0.0);
        GeoVec3 onLine{1, -3, 0};
        GeoVec3 onArc{1, 5, 0};
        GeoKrsFitTwoTangentsPoint(circle, {3, 1, 0}, line, onLine, arc, onArc);
        EXPECT_TRUE(circle.IsValid());
        EXPECT_LT(line.DistanceTo(onLine), 0.1 * gTolerance);
        EXPECT_LT(arc.DistanceTo(onArc), 0.1 * gTolerance);
        EXPECT_NEAR(GeoVec3Distance(circle.center, {3, 1, 0}), circle.radius, 1e-9);
        EXPECT_NEAR(GeoVec3Distance(circle.center, onLine), circle.radius, 1e-6);
        EXPECT_NEAR(GeoVec3Distance(circle.center, onArc), circle.radius, 1e-6);
        // Touching: the radius at the touching point is perpendicular to the line, and the
        // centres and the touching point on the arc are in line.
        EXPECT_NEAR(circle.center.x, onLine.x, 1e-6);
        EXPECT_NEAR(GeoVec3Length(GeoVec3Cross(GeoVec3Normalized(onArc - GeoVec3(0, 4, 0)),
                                               GeoVec3Normalized(circle.center - GeoVec3(0, 4, 0)))),
                    0.0, 1e-6);
        EXPECT_VEC_NEAR(circle.PointAt(0), {3, 1, 0}, 1e-9);
    }
    {
        SCOPED_TRACE("two points and a tangent");
        GeoKrs circle(0.0);
        GeoVec3 onArc{-1, 5.5, 0};
        GeoKrsFitTwoPointsTangent(circle, {-4, 8, 0}, {-5, 4, 0}, arc, onArc);
        EXPECT_TRUE(circle.IsValid());
        EXPECT_LT(arc.DistanceTo(onArc), 0.1 * gTolerance);
        EXPECT_NEAR(GeoVec3Distance(circle.center, {-5, 4, 0}), circle.radius, 1e-9);
        EXPECT_NEAR(GeoVec3Distance(circle.center, onArc), circle.radius, 1e-6);
        // Picked on the near side, the arc is touched from outside: the centres lie the sum
        // of the radii apart.
        EXPECT_NEAR(GeoVec3Distance(circle.center, {0, 4, 0}), circle.radius + 2.0, 1e-6);
        EXPECT_VEC_NEAR(circle.PointAt(0), {-4, 8, 0}, 1e-9);
        EXPECT_NEAR(std::abs(circle.normal.z), 1.0, 1e-12);
    }
}
