// Tests of the generic curve searches on formula curves: plane and curve intersections,
// nearest points between curves, points with a given tangent, common tangents, the side of a
// point, and offset curves with their interval mapping.
#include "kernel/GeoKrvSearch.h"

#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "kernel/GeoEll.h"
#include "kernel/GeoEvo.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoKrv.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/GeoTestCurves.h"

namespace {

constexpr double kPi = std::numbers::pi;

// y = x^2 in the XY plane, parameterised by x.
GeoTestParabola UnitParabola() {
    return GeoTestParabola(gOrigin, gUnitX, {0, 1, 0});
}

// Distance of a point near y = x^2 (in z = 0) from the curve, to first order: the vertical
// residual scaled by the cosine of the slope.
double DistanceFromUnitParabola(const GeoVec3& p) {
    return std::hypot((p.y - p.x * p.x) / std::sqrt(1 + 4 * p.x * p.x), p.z);
}

// Crossings are accepted when both curve points agree within gTolerance per coordinate and
// reported as their midpoint, so that is their accuracy.
constexpr double kCrossingAccuracy = 2e-4;

} // namespace

// ---- Chord and plane -----------------------------------------------------------------------

TEST(GeoChordPlaneIntersection, CrossingsParallelAndOutside) {
    const GeoPlane plane{{0, 0, 1}, gUnitZ};
    struct Case {
        const char* name;
        GeoVec3 a, b;
        bool hits;
        GeoVec3 expected;
    };
    const Case cases[] = {
        {"crossing in the middle", {0, 0, 0}, {2, 4, 2}, true, {1, 2, 1}},
        {"crossing at the end", {0, 0, 0}, {0, 0, 1}, true, {0, 0, 1}},
        {"just beyond the end, within the slack", {0, 0, 0}, {0, 0, 1 - 0.5e-4}, true, {0, 0, 1}},
        {"beyond the end", {0, 0, 0}, {0, 0, 0.5}, false, {}},
        {"before the start", {0, 0, 2}, {0, 0, 3}, false, {}},
        {"parallel to the plane", {0, 0, 0}, {5, 5, 0}, false, {}},
        {"lying in the plane", {0, 0, 1}, {5, 5, 1}, false, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::optional<GeoVec3> hit = GeoChordPlaneIntersection(row.a, row.b, plane);
        ASSERT_EQ(hit.has_value(), row.hits);
        if (hit) {
            EXPECT_VEC_NEAR(*hit, row.expected, 1e-9);
        }
    }
}

TEST(GeoKrvIntersectPlane, CircleCutBySecantPlane) {
    const GeoTestCircle circle(gOrigin, 10.0);
    GeoVec3 points[4];
    const int count = circle.IntersectPlane(0, circle.Period(), GeoPlane{{3, 0, 0}, gUnitX}, 4, points);
    ASSERT_EQ(count, 2);
    const double y = std::sqrt(91.0);
    EXPECT_VEC_NEAR(points[0], {3, y, 0}, 1e-5);
    EXPECT_VEC_NEAR(points[1], {3, -y, 0}, 1e-5);
    EXPECT_EQ(circle.IntersectPlane(0, circle.Period(), GeoPlane{{3, 0, 0}, gUnitX}, 1, points), 1);
    EXPECT_EQ(circle.IntersectPlane(0, circle.Period(), GeoPlane{{11, 0, 0}, gUnitX}, 4, points), 0);
}

// The plane y = 0 meets the circle at its start, which both the first and the last chord
// reach, and half-way round, where two chords meet: two points, each reported once.
TEST(GeoKrvIntersectPlane, CrossingsAtChordEndsReportedOnce) {
    const GeoTestCircle circle(gOrigin, 10.0);
    GeoVec3 points[8];
    const int count = circle.IntersectPlane(0, circle.Period(), GeoPlane{gOrigin, gUnitY}, 8, points);
    ASSERT_EQ(count, 2);
    EXPECT_VEC_NEAR(points[0], {10, 0, 0}, 1e-5);
    EXPECT_VEC_NEAR(points[1], {-10, 0, 0}, 1e-5);
}

// Every reported crossing lies on the plane and on the curve.
TEST(GeoKrvIntersectPlane, RandomPlanesThroughAParabola) {
    const unsigned seed = 90125;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(-1, 1);
    // P(t) = (t, t^2, 0.2 t + 0.1 t^2): the point of parameter x lies next to a crossing.
    const GeoTestParabola parabola(gOrigin, {1, 0, 0.2}, {0, 1, 0.1});
    for (int i = 0; i < 30; ++i) {
        const GeoPlane plane{{unit(rng), 2 + unit(rng), 0},
                             GeoVec3Normalized({unit(rng), unit(rng), unit(rng)})};
        GeoVec3 points[4];
        const int count = parabola.IntersectPlane(-3, 3, plane, 4, points);
        for (int k = 0; k < count; ++k) {
            EXPECT_NEAR(GeoVec3Dot(points[k] - plane.point, plane.normal), 0.0, 1e-5);
            EXPECT_LT(GeoVec3Distance(parabola.PointAt(points[k].x), points[k]), 1e-4);
        }
    }
}

// ---- Curve and curve -----------------------------------------------------------------------

// y = x^2 and the circle x^2 + y^2 = 2 meet where x^2 + x^4 = 2, that is at (+-1, 1).
TEST(GeoKrvIntersectCurve, ParabolaAndCircleMeetTwice) {
    const GeoTestParabola parabola = UnitParabola();
    const GeoTestCircle circle(gOrigin, std::sqrt(2.0));
    GeoVec3 points[4];
    double t[4];
    double u[4];
    const int count = parabola.IntersectCurve(-3, 3, circle, 0, circle.Period(), 4, points, t, u);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_VEC_NEAR(points[i], {points[i].x > 0 ? 1.0 : -1.0, 1, 0}, kCrossingAccuracy);
        EXPECT_VEC_NEAR(parabola.PointAt(t[i]), points[i], kCrossingAccuracy);
        EXPECT_VEC_NEAR(circle.PointAt(u[i]), points[i], kCrossingAccuracy);
        EXPECT_GE(u[i], 0.0);
    }
    EXPECT_GT(std::fabs(points[0].x - points[1].x), 1.0);
}

TEST(GeoKrvIntersectCurve, RangesCapacityAndNullParameters) {
    const GeoTestParabola parabola = UnitParabola();
    const GeoTestCircle circle(gOrigin, std::sqrt(2.0));
    GeoVec3 points[4];
    ASSERT_EQ(parabola.IntersectCurve(0, 3, circle, 0, circle.Period(), 4, points, nullptr, nullptr), 1);
    EXPECT_VEC_NEAR(points[0], {1, 1, 0}, kCrossingAccuracy);
    EXPECT_EQ(points[1], gUndefinedPoint);
    EXPECT_EQ(parabola.IntersectCurve(-3, 3, circle, 0, circle.Period(), 1, points, nullptr, nullptr), 1);
    EXPECT_EQ(parabola.IntersectCurve(-3, 3, circle, 0, circle.Period(), 0, points, nullptr, nullptr), 0);
    // The circle's parameters of (+-1, 1) are pi/4 and 3 pi/4 times the radius.
    EXPECT_EQ(parabola.IntersectCurve(-3, 3, circle, 0, 0.5, 4, points, nullptr, nullptr), 0);
}

// A line touching the curve has the curve's tangent direction there: the tangent-line
// iteration would stop on parallel tangents, the touching test finds the point.
TEST(GeoKrvIntersectCurve, TouchingLineFound) {
    const GeoTestParabola parabola = UnitParabola();
    GeoVec3 points[4];
    double t[4];
    double u[4];
    const GeoGrd tangent({-5, 0, 0}, {1, 0, 0});
    ASSERT_EQ(parabola.IntersectCurve(-2, 2, tangent, 0, 10, 4, points, t, u), 1);
    EXPECT_VEC_NEAR(points[0], gOrigin, 1e-5);
    EXPECT_NEAR(t[0], 0.0, 1e-4);
    EXPECT_NEAR(u[0], 5.0, 1e-4);

    // The tangent at (1, 1) has the direction (1, 2).
    const GeoGrd oblique({0, -1, 0}, {1, 2, 0});
    GeoVec3 start{0.5, 0.3, 0};
    double touchT = -9;
    double touchU = -9;
    const GeoVec3 touch = parabola.IntersectCurveNear(-2, 2, oblique, -10, 10, start, touchT, touchU);
    EXPECT_VEC_NEAR(touch, {1, 1, 0}, 1e-5);
    EXPECT_NEAR(touchT, 1.0, 1e-5);
    EXPECT_NEAR(touchU, std::sqrt(5.0), 1e-5);
}

TEST(GeoKrvIntersectCurve, SecantLineMeetsTwice) {
    const GeoTestParabola parabola = UnitParabola();
    const GeoGrd line({-5, 4, 0}, {1, 0, 0});
    GeoVec3 points[4];
    double t[4];
    double u[4];
    ASSERT_EQ(parabola.IntersectCurve(-3, 3, line, 0, 10, 4, points, t, u), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_VEC_NEAR(points[i], {points[i].x > 0 ? 2.0 : -2.0, 4, 0}, kCrossingAccuracy);
        EXPECT_NEAR(u[i], points[i].x + 5.0, kCrossingAccuracy);
        EXPECT_NEAR(t[i], points[i].x, kCrossingAccuracy);
    }
}

// The circle centred at (0, 1/4) with radius 1/4 lies inside the osculating circle of the
// vertex (radius 1/2) and touches the parabola there only.
TEST(GeoKrvIntersectCurve, TouchingCircleFoundThroughTheCentreTest) {
    const GeoTestParabola parabola = UnitParabola();
    const GeoKrs circle({0, 0.25, 0}, gUnitZ, {0.25, 0, 0});
    GeoVec3 start{0.3, 0.1, 0};
    double t = -9;
    double u = -9;
    const GeoVec3 touch = parabola.IntersectCurveNear(-2, 2, circle, 0, circle.Period(), start, t, u);
    EXPECT_VEC_NEAR(touch, gOrigin, 1e-5);
    EXPECT_EQ(start, touch);
    EXPECT_NEAR(t, 0.0, 1e-4);
    EXPECT_VEC_NEAR(circle.PointAt(u), gOrigin, 1e-5);
}

TEST(GeoKrvIntersectCurve, FarCircleIsRejectedAtOnce) {
    const GeoTestParabola parabola = UnitParabola();
    const GeoKrs circle({0, -5, 0}, gUnitZ, {1, 0, 0});
    GeoVec3 start{0, 0, 0};
    double t = -9;
    double u = -9;
    EXPECT_EQ(parabola.IntersectCurveNear(-2, 2, circle, 0, circle.Period(), start, t, u), gUndefinedPoint);
    EXPECT_EQ(start, gOrigin);
    EXPECT_EQ(t, -9);
    EXPECT_EQ(u, -9);
    GeoVec3 points[2];
    EXPECT_EQ(parabola.IntersectCurve(-2, 2, circle, 0, circle.Period(), 2, points, nullptr, nullptr), 0);
}

// x^2 / 4 + 4 (y - 1)^2 = 1 about (0, 1) and y = x^2 meet in four points; each reported one
// lies on both.
TEST(GeoKrvIntersectCurve, ParabolaAndEllipse) {
    const GeoTestParabola parabola = UnitParabola();
    const GeoEll ellipse({0, 1, 0}, {2, 1, 0}, {0, 1.5, 0}, gUnitZ);
    GeoVec3 points[8];
    const int count =
        parabola.IntersectCurve(-3, 3, ellipse, 0, ellipse.Period(), 8, points, nullptr, nullptr);
    EXPECT_EQ(count, 4);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const GeoVec3& p = points[i];
        EXPECT_NEAR(p.x * p.x / 4 + 4 * (p.y - 1) * (p.y - 1), 1.0, 1e-3);
        EXPECT_LT(DistanceFromUnitParabola(p), kCrossingAccuracy);
    }
}

TEST(GeoKrvIntersectCurve, FarEllipseIsRejected) {
    const GeoTestParabola parabola = UnitParabola();
    const GeoEll ellipse({0, -5, 0}, {2, -5, 0}, {0, -4, 0}, gUnitZ);
    GeoVec3 start{0, 0, 0};
    double t = -9;
    double u = -9;
    EXPECT_EQ(parabola.IntersectCurveNear(-2, 2, ellipse, 0, ellipse.Period(), start, t, u), gUndefinedPoint);
    EXPECT_EQ(start, gOrigin);
    EXPECT_EQ(t, -9);
}

// The involute of the circle of radius 10 starts on it at (10, 0, 0), the cusp, and never
// returns to it: against its own base circle the cusp is the one touching point.
TEST(GeoKrvIntersectCurve, InvoluteTouchesItsBaseCircleAtTheCusp) {
    const GeoEvo involute(gOrigin, gUnitZ, {10, 0, 0}, 0, 0, 0);
    const GeoKrs base(gOrigin, gUnitZ, {10, 0, 0});
    GeoVec3 start{12, 8, 0};
    double t = -9;
    double u = -9;
    const GeoVec3 touch = involute.IntersectCurveNear(-5, 20, base, 0, base.Period(), start, t, u);
    EXPECT_VEC_NEAR(touch, {10, 0, 0}, 1e-9);
    EXPECT_NEAR(t, 0.0, 1e-12);
    EXPECT_NEAR(u, 0.0, 1e-6);
}

// |P(s)|^2 = r^2 + s^2 on the involute of radius r, so the circle of radius 12 about the base
// centre crosses the involute of radius 10 at s = sqrt(44). No normal of the involute passes
// through the centre, which lies inside the base circle: the crossing must not be rejected
// for want of a foot point.
TEST(GeoKrvIntersectCurve, InvoluteAndCircleAboutItsBaseCentre) {
    const GeoEvo involute(gOrigin, gUnitZ, {10, 0, 0}, 0, 0, 0);
    const GeoKrs circle(gOrigin, gUnitZ, {12, 0, 0});
    GeoVec3 points[4];
    double t[4];
    ASSERT_EQ(involute.IntersectCurve(0, 20, circle, 0, circle.Period(), 4, points, t, nullptr), 1);
    EXPECT_NEAR(t[0], std::sqrt(44.0), 1e-3);
    EXPECT_NEAR(GeoVec3Length(points[0]), 12.0, kCrossingAccuracy);
}

TEST(GeoKrvIntersectCurve, NearMissLeavesOutValuesAlone) {
    const GeoTestParabola parabola = UnitParabola();
    const GeoGrd below({-5, -1, 0}, {1, 0, 0});
    GeoVec3 start{1, 1, 0};
    double t = -9;
    double u = -9;
    EXPECT_EQ(parabola.IntersectCurveNear(-2, 2, below, 0, 10, start, t, u), gUndefinedPoint);
    EXPECT_EQ(start, GeoVec3(1, 1, 0));
    EXPECT_EQ(t, -9);
    EXPECT_EQ(u, -9);
    EXPECT_EQ(parabola.IntersectionPoint(-2, 2, below, 0, 10, {1, 1, 0}), gUndefinedPoint);
}

// Crossings found through the closed-curve seam come back with parameters in [0, period].
TEST(GeoKrvIntersectCurve, ParametersOnAClosedCurveAreNotNegative) {
    const GeoTestCircle circle(gOrigin, 10.0);
    const GeoGrd line({10, -5, 0}, {0, 1, 0});
    GeoVec3 start{10, -0.5, 0};
    double t = 0;
    double u = 0;
    const GeoVec3 hit = circle.IntersectCurveNear(0, circle.Period(), line, 0, 10, start, t, u);
    EXPECT_VEC_NEAR(hit, {10, 0, 0}, 1e-4);
    EXPECT_GE(t, 0.0);
    EXPECT_VEC_NEAR(circle.PointAt(t), hit, 1e-4);
}

// Property: every reported intersection lies on both curves, within both intervals.
TEST(GeoKrvIntersectCurve, RandomCirclesAgainstAParabola) {
    const unsigned seed = 31337;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coordinate(-2, 2);
    std::uniform_real_distribution<double> size(0.3, 3);
    const GeoTestParabola parabola = UnitParabola();
    for (int i = 0; i < 25; ++i) {
        const GeoTestCircle circle({coordinate(rng), 1 + coordinate(rng), 0}, size(rng));
        GeoVec3 points[8];
        double t[8];
        double u[8];
        const int count = parabola.IntersectCurve(-2.5, 2.5, circle, 0, circle.Period(), 8, points, t, u);
        for (int k = 0; k < count; ++k) {
            EXPECT_NEAR(GeoVec3Distance(points[k], circle.center), circle.radius, kCrossingAccuracy);
            EXPECT_LT(DistanceFromUnitParabola(points[k]), kCrossingAccuracy);
            EXPECT_GE(t[k], -2.5 - gTolerance);
            EXPECT_LE(t[k], 2.5 + gTolerance);
            for (int j = 0; j < k; ++j)
                EXPECT_GE(GeoVec3Distance(points[j], points[k]), 100 * gTolerance);
        }
    }
}

// ---- Nearest points ------------------------------------------------------------------------

// The point of y = x^2 nearest to (0, 5) satisfies 2x + 4x(x^2 - 5) = 0: x^2 = 4.5, at
// distance sqrt(4.5 + 0.25); a circle of radius 1 about (0, 5) is that distance minus 1 away.
TEST(GeoKrvClosestPoints, CircleAndParabola) {
    const GeoTestCircle circle({0, 5, 0}, 1.0);
    const GeoTestParabola parabola = UnitParabola();
    GeoVec3 onCircle;
    GeoVec3 onParabola;
    const GeoVec3 result =
        circle.ClosestPointsToCurve(0, circle.Period(), parabola, -3, 3, onCircle, onParabola);
    EXPECT_EQ(result, onCircle);
    EXPECT_NEAR(GeoVec3Distance(onCircle, onParabola), std::sqrt(4.75) - 1.0, 1e-4);
    EXPECT_NEAR(std::fabs(onParabola.x), std::sqrt(4.5), 1e-2);
    EXPECT_NEAR(GeoVec3Distance(onCircle, circle.center), 1.0, 1e-9);
}

TEST(GeoKrvClosestPoints, ParabolaAndLineBelow) {
    const GeoTestParabola parabola = UnitParabola();
    const GeoGrd line({-10, -1, 0}, {1, 0, 0});
    GeoVec3 onParabola{7, 7, 7};
    GeoVec3 onLine{7, 7, 7};
    parabola.ClosestPointsToCurve(-2, 3, line, 0, 20, onParabola, onLine);
    EXPECT_VEC_NEAR(onParabola, gOrigin, 1e-3);
    EXPECT_VEC_NEAR(onLine, {0, -1, 0}, 1e-3);

    // An interval shorter than 20 fine steps gives its start and leaves the pair alone.
    onParabola = {7, 7, 7};
    EXPECT_EQ(parabola.ClosestPointsToCurve(1, 1 + 1e-5, line, 0, 20, onParabola, onLine),
              parabola.PointAt(1));
    EXPECT_EQ(onParabola, GeoVec3(7, 7, 7));
}

// ---- Directions and tangents ---------------------------------------------------------------

TEST(GeoKrvExtremePoint, PerpendicularTangentsOfACircle) {
    const GeoTestCircle circle(gOrigin, 10.0);
    // Over angles 0.1 .. 2 rad the only tangent perpendicular to Y is at the top.
    EXPECT_VEC_NEAR(circle.ExtremePointInDirection(gOrigin, gUnitY, 1, 20), {0, 10, 0}, 1e-4);
    // Over angles 0.1 .. 1 rad there is none.
    EXPECT_EQ(circle.ExtremePointInDirection(gOrigin, gUnitY, 1, 10), gUndefinedPoint);
    // A short interval gives its start.
    EXPECT_EQ(circle.ExtremePointInDirection(gOrigin, gUnitY, 3, 3 + 1e-5), circle.PointAt(3));
}

TEST(GeoKrvTangentPoint, WithDirectionOnAParabola) {
    const GeoTestParabola parabola = UnitParabola();
    GeoVec3 ref{2, 0, 0};
    double t = -9;
    // The tangent (1, 2x) is parallel to (1, 2) at x = 1, and to (-1, -2) as well.
    const GeoVec3 point = parabola.TangentPointWithDirection(ref, {-1, -2, 0}, t, -3, 3);
    EXPECT_VEC_NEAR(point, {1, 1, 0}, 1e-4);
    EXPECT_EQ(ref, point);
    EXPECT_NEAR(t, 1.0, 1e-4);

    ref = {5, 5, 5};
    t = -9;
    EXPECT_EQ(parabola.TangentPointWithDirection(ref, {1, 2, 0}, t, 1, 1 + 1e-7), gUndefinedPoint);
    EXPECT_EQ(ref, GeoVec3(5, 5, 5));
    EXPECT_EQ(t, -9);
}

// From (20, 0) the tangents to the circle of radius 10 about the origin touch at 60 degrees.
TEST(GeoKrvTangentPoint, FromAPointOutsideACircle) {
    const GeoTestCircle circle(gOrigin, 10.0);
    const GeoVec3 through{20, 0, 0};
    GeoVec3 ref{4, 9, 0};
    const GeoVec3 upper = circle.TangentPointFrom(ref, through, 0, circle.Period());
    EXPECT_VEC_NEAR(upper, {5, std::sqrt(75.0), 0}, 1e-3);
    EXPECT_EQ(ref, upper);
    ref = {4, -9, 0};
    EXPECT_VEC_NEAR(circle.TangentPointFrom(ref, through, 0, circle.Period()), {5, -std::sqrt(75.0), 0},
                    1e-3);

    // An interval shorter than 0.2 x gTolerance has a step below the fine tolerance.
    ref = {1, 2, 3};
    EXPECT_EQ(circle.TangentPointFrom(ref, through, 5, 5 + 1.5e-5), gUndefinedPoint);
    EXPECT_EQ(ref, GeoVec3(1, 2, 3));
}

// Two unit circles five apart have the outer common tangent y = 1.
TEST(GeoKrvCommonTangent, OuterTangentOfTwoCircles) {
    const GeoTestCircle left(gOrigin, 1.0);
    const GeoTestCircle right({5, 0, 0}, 1.0);
    GeoVec3 p{-0.2, 0.9, 0};
    GeoVec3 q{5.3, 0.9, 0};
    const GeoVec3 result = left.CommonTangent(p, right, q);
    EXPECT_EQ(result, p);
    EXPECT_VEC_NEAR(p, {0, 1, 0}, 1e-3);
    EXPECT_VEC_NEAR(q, {5, 1, 0}, 1e-3);
}

// ---- Sides ---------------------------------------------------------------------------------

TEST(GeoKrvSameSide, InsideOutsideAndOnTheCurve) {
    const GeoTestCircle circle(gOrigin, 10.0);
    EXPECT_TRUE(circle.SameSide({0, 0.5, 0}, {3, -2, 0}));
    EXPECT_FALSE(circle.SameSide({0, 0.5, 0}, {20, 1, 0}));
    EXPECT_FALSE(circle.SameSide({-15, 0, 0}, {-5, 0, 0}));
    EXPECT_TRUE(circle.SameSide({0, 10, 0}, {20, 1, 0}));
    EXPECT_TRUE(circle.SameSide({0, 10, 0}, {0, 1, 0}));
    const GeoTestParabola parabola = UnitParabola();
    EXPECT_TRUE(parabola.SameSide({0, 1, 0}, {0.2, 0.5, 0}));
    EXPECT_FALSE(parabola.SameSide({0, 1, 0}, {0, -1, 0}));
    EXPECT_TRUE(parabola.SameSide({0.3, 0.09, 0}, {0, -1, 0}));
}

// ---- Offsets -------------------------------------------------------------------------------

// A counter-clockwise circle offset to the left (N = +Z, positive distance) shrinks; over the
// whole circle the interval maps onto the whole offset.
TEST(GeoKrvOffset, CircleOffsetsAndWholeInterval) {
    const GeoTestCircle circle({1, 1, 0}, 10.0);
    struct Case {
        const char* name;
        double distance;
        GeoVec3 normal;
        double radius;
    };
    const Case cases[] = {
        {"left of a ccw circle", 2.0, gUnitZ, 8.0},
        {"right of a ccw circle", -2.0, gUnitZ, 12.0},
        {"seen from below", 2.0, -gUnitZ, 12.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        double t0 = 0;
        double t1 = circle.Period();
        auto offset = circle.OffsetCurve(row.distance, row.normal, t0, t1);
        ASSERT_NE(offset, nullptr);
        const auto& result = static_cast<const GeoTestCircle&>(*offset);
        EXPECT_NEAR(result.radius, row.radius, 1e-6);
        EXPECT_EQ(t0, 0.0);
        EXPECT_NEAR(t1, 2 * kPi * row.radius, 1e-6);
    }
}

// A part of a circle maps by projecting its end points; an arc through the start point keeps
// its direction by starting one period early.
TEST(GeoKrvOffset, ArcIntervalMapping) {
    const GeoTestCircle circle(gOrigin, 10.0);
    double t0 = 5;
    double t1 = 20;
    auto offset = circle.OffsetCurve(5.0, gUnitZ, t0, t1);
    ASSERT_NE(offset, nullptr);
    EXPECT_NEAR(t0, 2.5, 1e-6);
    EXPECT_NEAR(t1, 10.0, 1e-6);

    double w0 = 55;
    double w1 = 5;
    offset = circle.OffsetCurve(5.0, gUnitZ, w0, w1);
    ASSERT_NE(offset, nullptr);
    EXPECT_NEAR(w1, 2.5, 1e-6);
    EXPECT_NEAR(w0, 27.5 - 2 * kPi * 5, 1e-6);
}

// Property: an offset keeps its distance from its source, on the requested side, and the
// interval maps onto the matching part of the offset. The parabola y = 1e-4 x^2 is flat enough
// for the searches of an open curve (33 samples over [-14560, 14560]).
TEST(GeoKrvOffset, ParabolaOffsetKeepsItsDistance) {
    const GeoTestParabola parabola(gOrigin, gUnitX, {0, 1e-4, 0});
    for (double distance : {3.0, -4.0}) {
        SCOPED_TRACE(distance);
        double t0 = -2000;
        double t1 = 3000;
        auto offset = parabola.OffsetCurve(distance, gUnitZ, t0, t1);
        ASSERT_NE(offset, nullptr);
        EXPECT_NEAR(t0, -2000.0, 1e-6);
        EXPECT_NEAR(t1, 3000.0, 1e-6);
        for (double t = -2000; t <= 3000; t += 500) {
            const GeoVec3 p = offset->PointAt(t);
            EXPECT_NEAR(parabola.DistanceTo(p), std::fabs(distance), 1e-6);
            // The parabola runs along +X at its vertex, so a positive distance lies inside.
            EXPECT_EQ(p.y > 1e-4 * t * t, distance > 0);
        }
    }
}

TEST(GeoKrvOffset, TowardPointAndThroughPoint) {
    const GeoTestParabola parabola = UnitParabola();
    double t0 = -1;
    double t1 = 1;
    auto outside = parabola.OffsetTowardPoint(0.5, {0, -3, 0}, t0, t1);
    ASSERT_NE(outside, nullptr);
    EXPECT_VEC_NEAR(outside->PointAt(0), {0, -0.5, 0}, 1e-6);
    // The sign of the distance does not matter: the point chooses the side.
    auto inside = parabola.OffsetTowardPointCurve(-0.5, {0, 3, 0});
    ASSERT_NE(inside, nullptr);
    EXPECT_VEC_NEAR(inside->PointAt(0), {0, 0.5, 0}, 1e-6);

    // Points of the parabola project onto the parallel along their common normal, so the
    // interval keeps its parameters.
    double u0 = -0.2;
    double u1 = 0.3;
    auto through = parabola.ParallelThroughPointInRange({0, -0.3, 0}, u0, u1);
    ASSERT_NE(through, nullptr);
    EXPECT_NEAR(through->DistanceTo({0, -0.3, 0}), 0.0, 1e-6);
    EXPECT_NEAR(u0, -0.2, 1e-6);
    EXPECT_NEAR(u1, 0.3, 1e-6);
}
