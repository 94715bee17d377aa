// Tests of the circle GeoKrs: parameterisation and projection, transforms, tangents, offsets,
// intersections with lines, circles and planes, and flattening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoPlane.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Distance of a point from the circle as a set: its distance to the plane and to the rim.
double DistanceToRim(const GeoKrs& circle, const GeoVec3& p) {
    const double height = GeoVec3Dot(p - circle.center, circle.normal);
    const GeoVec3 inPlane = p - circle.normal * height - circle.center;
    return std::hypot(height, GeoVec3Length(inPlane) - std::fabs(circle.radius));
}

// A tilted circle that is neither axis-aligned nor at the origin.
GeoKrs TiltedCircle() {
    return GeoKrs({1.0, -2.0, 0.5}, {1.0, 2.0, 2.0}, {2.0, -1.0, 0.0});
}

// ---- Construction and evaluation ---------------------------------------------------------------

TEST(GeoKrsConstruct, NormalisesNormalAndProjectsStartVector) {
    const GeoKrs circle(gOrigin, {0.0, 0.0, 2.0}, {3.0, 0.0, 4.0});
    EXPECT_POINTS_WITHIN(circle.normal, {0.0, 0.0, 1.0}, 1e-15);
    EXPECT_POINTS_WITHIN(circle.startVector, {3.0, 0.0, 0.0}, 1e-15);
    EXPECT_DOUBLE_EQ(circle.radius, 3.0);
    // A quarter of the way round counter-clockwise about +Z from (3, 0, 0).
    EXPECT_POINTS_WITHIN(circle.PointAt(3.0 * kPi / 2.0), {0.0, 3.0, 0.0}, 1e-12);
}

TEST(GeoKrsConstruct, RadiusConstructorKeepsTheSignItIsGiven) {
    const GeoKrs circle(-2.0);
    EXPECT_EQ(circle.radius, -2.0);
    EXPECT_EQ(circle.center, gOrigin);
    EXPECT_EQ(circle.normal, gUnitZ);
    EXPECT_EQ(circle.startVector, GeoVec3(-2.0, 0.0, 0.0));
}

TEST(GeoKrsConstruct, ZeroRadiusEvaluatesToCentreAndIsInvalid) {
    const GeoKrs circle({1.0, 2.0, 3.0}, gUnitZ, {0.0, 0.0, 5.0}); // start vector along the normal
    EXPECT_EQ(circle.radius, 0.0);
    for (double t : {-3.0, 0.0, 0.7, 100.0})
        EXPECT_EQ(circle.PointAt(t), GeoVec3(1.0, 2.0, 3.0));
    EXPECT_FALSE(circle.IsValid());
    EXPECT_TRUE(GeoKrs({1.0, 2.0, 3.0}, gUnitZ, {0.0, 1.0, 0.0}).IsValid());
    EXPECT_FALSE(GeoKrs(gUndefinedPoint, gUnitZ, gUnitX).IsValid());
}

TEST(GeoKrsConstruct, CloneIsAnExactCopy) {
    GeoKrs circle = TiltedCircle();
    circle.ScaleAbout(gOrigin, -1.5); // negative radius: kept by the copy
    const std::unique_ptr<GeoKrv> copy = circle.Clone();
    ASSERT_EQ(copy->TypeCode(), CURVE_CIRCLE);
    const auto& clone = static_cast<const GeoKrs&>(*copy);
    EXPECT_EQ(clone.radius, circle.radius);
    for (double t : {0.0, 1.0, 4.0})
        EXPECT_EQ(clone.PointAt(t), circle.PointAt(t));
}

TEST(GeoKrsConstruct, PointsLieOnTheRimAndParameterIsArcLength) {
    const unsigned seed = 1123;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    for (int trial = 0; trial < 50; ++trial) {
        const GeoKrs circle({coordinate(random), coordinate(random), coordinate(random)},
                            {coordinate(random), coordinate(random), coordinate(random)},
                            {coordinate(random), coordinate(random), coordinate(random)});
        if (circle.radius < 0.1)
            continue;
        const double t = std::uniform_real_distribution<double>(0.0, circle.Period())(random);
        const GeoVec3 p = circle.PointAt(t);
        EXPECT_LT(DistanceToRim(circle, p), 1e-9);
        // A step h along the parameter moves by a chord of length 2 r sin(h / 2r), h within
        // h^3 / (24 r^2).
        const double h = 1e-3;
        EXPECT_NEAR(GeoVec3Distance(p, circle.PointAt(t + h)), h, 1e-8);
        // The tangent is the unit derivative.
        const double dh = 1e-5;
        const GeoVec3 derivative = (circle.PointAt(t + dh) - circle.PointAt(t - dh)) * (1.0 / (2.0 * dh));
        EXPECT_POINTS_WITHIN(circle.TangentAt(t), derivative, 1e-6);
        // Projection gives the parameter back.
        EXPECT_NEAR(circle.ClosestParameter(p), t, 1e-9);
        // A point off the rim projects radially.
        const GeoVec3 outside = p + (p - circle.center) * 0.5 + circle.normal * 2.0;
        EXPECT_POINTS_WITHIN(circle.ClosestPoint(outside), p, 1e-9);
    }
}

// ---- Projection --------------------------------------------------------------------------------

TEST(GeoKrsProjection, ClosestParameterNearTheStart) {
    const GeoKrs circle(gOrigin, gUnitZ, {5.0, 0.0, 0.0});
    EXPECT_EQ(circle.ClosestParameter({5.0, 0.0, 0.0}), 0.0);
    EXPECT_EQ(circle.ClosestParameter(gOrigin), 0.0);
    // 1e-6 clockwise behind the start is just below 0, not near the end of the period.
    const double behind = circle.ClosestParameter({5.0, -1e-6, 0.0});
    EXPECT_NEAR(behind, -1e-6, 1e-12);
    // Farther behind wraps to the end of the period.
    EXPECT_NEAR(circle.ClosestParameter({5.0, -1e-3, 0.0}), 10.0 * kPi - 1e-3, 1e-9);
    EXPECT_NEAR(circle.ClosestParameter({0.0, -7.0, 0.0}), 7.5 * kPi, 1e-12);
}

TEST(GeoKrsProjection, ClosestParameterInRangeFallsBackToTheNearerEnd) {
    const GeoKrs circle(gOrigin, gUnitZ, {1.0, 0.0, 0.0});
    // Arc over the upper half [0, pi]; the point below at angle -60 degrees is nearer to the
    // start (angle 0) than to the end (angle 180).
    const GeoVec3 below{std::cos(-kPi / 3.0), std::sin(-kPi / 3.0), 0.0};
    EXPECT_DOUBLE_EQ(circle.ClosestParameterInRange(below, 0.0, kPi, 1e-6), 0.0);
    const GeoVec3 belowLeft{std::cos(-2.0 * kPi / 3.0), std::sin(-2.0 * kPi / 3.0), 0.0};
    EXPECT_DOUBLE_EQ(circle.ClosestParameterInRange(belowLeft, 0.0, kPi, 1e-6), kPi);
    EXPECT_NEAR(circle.ClosestParameterInRange({0.0, 3.0, 0.0}, 0.0, kPi, 1e-6), kPi / 2.0, 1e-12);
}

TEST(GeoKrsProjection, ClosestPointInRangeKeepsTheFootNearTheSeed) {
    const GeoKrs circle(gOrigin, gUnitZ, {2.0, 0.0, 0.0});
    const GeoVec3 query{0.5, 0.0, 0.0}; // feet at (2, 0) (nearest) and (-2, 0) (farthest)
    GeoVec3 seed{-1.9, 0.1, 0.0};
    EXPECT_NEAR(circle.ClosestPointInRange(query, seed, 0.0, 4.0 * kPi, 0.0), 2.0 * kPi, 1e-12);
    EXPECT_POINTS_WITHIN(seed, {-2.0, 0.0, 0.0}, 1e-12);

    seed = {1.9, 0.1, 0.0};
    EXPECT_NEAR(circle.ClosestPointInRange(query, seed, 0.0, 4.0 * kPi, 0.0), 0.0, 1e-12);
    EXPECT_POINTS_WITHIN(seed, {2.0, 0.0, 0.0}, 1e-12);

    // The selected foot (-2, 0) lies outside [0, pi/2 r]; the end nearer to the seed wins.
    seed = {-1.9, 0.5, 0.0};
    EXPECT_DOUBLE_EQ(circle.ClosestPointInRange(query, seed, 0.0, kPi, 0.0), kPi);
    EXPECT_POINTS_WITHIN(seed, {0.0, 2.0, 0.0}, 1e-12);
}

// ---- Measures and shape queries ----------------------------------------------------------------

TEST(GeoKrsMeasure, LengthBetweenWrapsThroughTheStart) {
    const GeoKrs circle(1.0);
    EXPECT_DOUBLE_EQ(circle.LengthBetween(5.0, 1.0), 1.0 - 5.0 + 2.0 * kPi);
    EXPECT_DOUBLE_EQ(circle.LengthBetween(1.0, 5.0), 4.0);
    EXPECT_EQ(circle.LengthBetween(2.0, 2.0 + 1e-7), 0.0);
    EXPECT_DOUBLE_EQ(GeoKrs(3.0).Circumference(), 6.0 * kPi);
    EXPECT_DOUBLE_EQ(GeoKrs(3.0).Diameter(), 6.0);
}

TEST(GeoKrsMeasure, CornerCountOfFullCircleAndOpenArc) {
    const GeoKrs circle(gOrigin, gUnitZ, {10.0, 0.0, 0.0});
    EXPECT_EQ(circle.CornerCount(0.0, circle.Period()), 1);
    EXPECT_EQ(circle.CornerCount(0.0, 0.5 * circle.Period()), 2);
}

TEST(GeoKrsMeasure, ParameterRangeAndPeriod) {
    const GeoKrs circle(2.5);
    double lo = -1.0;
    double hi = -1.0;
    circle.ParameterRange(lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_DOUBLE_EQ(hi, 5.0 * kPi);
    EXPECT_TRUE(circle.IsClosed());
    EXPECT_POINTS_WITHIN(circle.PointAt(hi), circle.PointAt(0.0), 1e-12);
}

TEST(GeoKrsMeasure, OrientationAboutFollowsTheNormal) {
    const GeoKrs circle(gOrigin, {0.0, 0.0, 1.0}, gUnitX);
    EXPECT_EQ(circle.OrientationAbout(gUnitZ), 1);
    EXPECT_EQ(circle.OrientationAbout({0.0, 0.0, -3.0}), -1);
    EXPECT_EQ(circle.OrientationAbout(gUnitX), 0);
}

TEST(GeoKrsMeasure, IsNearXYMeasuresFromTheRim) {
    const GeoKrs circle({1.0, 1.0, 0.0}, gUnitZ, {2.0, 0.0, 0.0});
    EXPECT_TRUE(circle.IsNearXY({3.4, 1.0, 50.0}, 0.5)); // 0.4 outside, z ignored
    EXPECT_FALSE(circle.IsNearXY({1.0, 1.0, 0.0}, 0.5)); // the centre is 2 from the rim
    EXPECT_TRUE(circle.IsNearXY({1.0, 2.7, 0.0}, 0.5));
}

TEST(GeoKrsMeasure, PlaneRelations) {
    const GeoKrs circle = TiltedCircle();
    const GeoPlane carrier = circle.CarrierPlane();
    EXPECT_EQ(carrier.point, circle.center);
    EXPECT_POINTS_WITHIN(carrier.normal, GeoVec3{1.0, 2.0, 2.0} * (1.0 / 3.0), 1e-15);
    EXPECT_TRUE(circle.LiesInPlane(carrier));
    EXPECT_TRUE(circle.LiesInPlane({circle.center + GeoVec3{2.0, -1.0, 0.0}, -carrier.normal}));
    EXPECT_FALSE(circle.LiesInPlane({circle.center + carrier.normal * 1e-3, carrier.normal}));
    EXPECT_FALSE(circle.LiesInPlane({circle.center, {1.0, 0.0, 0.0}}));

    GeoKrs other(circle.center + GeoVec3{2.0, -1.0, 0.0} * 3.0, -circle.normal, {0.0, 2.0, -2.0});
    EXPECT_TRUE(circle.IsCoplanarWith(other));
    other.Translate(carrier.normal * 1e-3);
    EXPECT_FALSE(circle.IsCoplanarWith(other));
}

TEST(GeoKrsMeasure, IsSameCurve) {
    const GeoKrs circle = TiltedCircle();
    GeoKrs reversed = circle;
    reversed.Reverse();
    reversed.MoveStartTo(1.0);
    EXPECT_TRUE(circle.IsSameCurve(reversed)); // sense and start do not matter

    GeoKrs bigger = circle;
    bigger.ScaleAbout(circle.center, 1.001);
    EXPECT_FALSE(circle.IsSameCurve(bigger));
    GeoKrs moved = circle;
    moved.Translate({0.0, 2e-4, 0.0});
    EXPECT_FALSE(circle.IsSameCurve(moved));
    GeoKrs tilted = circle;
    tilted.RotateAboutAxis(GeoGrd(circle.center, circle.startVector), 0.01);
    EXPECT_FALSE(circle.IsSameCurve(tilted));
    EXPECT_FALSE(circle.IsSameCurve(GeoGrd(circle.center, gUnitX)));
}

// ---- Parameterisation changes and transforms ---------------------------------------------------

TEST(GeoKrsTransform, ReverseRunsBackwardsAndTwiceRestores) {
    const GeoKrs circle = TiltedCircle();
    GeoKrs reversed = circle;
    reversed.Reverse();
    for (double t : {0.3, 1.0, 5.0})
        EXPECT_POINTS_WITHIN(reversed.PointAt(t), circle.PointAt(-t), 1e-12);
    reversed.Reverse();
    EXPECT_EQ(reversed.normal, circle.normal);
    EXPECT_EQ(reversed.startVector, circle.startVector);
}

TEST(GeoKrsTransform, MoveStartToShiftsTheParameter) {
    const GeoKrs circle = TiltedCircle();
    GeoKrs moved = circle;
    moved.MoveStartTo(2.0);
    for (double s : {0.0, 0.5, 3.0})
        EXPECT_POINTS_WITHIN(moved.PointAt(s), circle.PointAt(2.0 + s), 1e-12);
}

// Checks that `changed` maps every P(t) of `original` by `map` (with t mapped by `param`).
template <typename PointMap, typename ParamMap>
void ExpectImage(const GeoKrs& original, const GeoKrs& changed, PointMap map, ParamMap param) {
    for (double t : {0.0, 0.4, 1.7, 3.9, 6.5}) {
        SCOPED_TRACE(::testing::Message() << "t " << t);
        EXPECT_POINTS_WITHIN(changed.PointAt(param(t)), map(original.PointAt(t)), 1e-12);
    }
}

TEST(GeoKrsTransform, RigidMotionsMapEveryPoint) {
    const GeoKrs circle = TiltedCircle();
    const auto same = [](double t) { return t; };
    const GeoVec3 shift{3.0, -1.0, 2.0};

    GeoKrs moved = circle;
    moved.Translate(shift);
    ExpectImage(
        circle, moved, [&](GeoVec3 p) { return p + shift; }, same);
    moved.TranslateBack(shift);
    ExpectImage(
        circle, moved, [](GeoVec3 p) { return p; }, same);

    GeoKrs rotated = circle;
    rotated.RotateAboutX(0.7);
    ExpectImage(
        circle, rotated, [](GeoVec3 p) { return GeoVec3RotateAboutX(p, 0.7); }, same);
    rotated = circle;
    rotated.RotateAboutY(-1.2);
    ExpectImage(
        circle, rotated, [](GeoVec3 p) { return GeoVec3RotateAboutY(p, -1.2); }, same);
    rotated = circle;
    rotated.RotateAboutZ(2.1);
    ExpectImage(
        circle, rotated, [](GeoVec3 p) { return GeoVec3RotatedXY(p, 2.1); }, same);

    const GeoGrd axis({1.0, 1.0, 0.0}, {0.0, 1.0, 1.0});
    rotated = circle;
    rotated.RotateAboutAxis(axis, 0.9);
    ExpectImage(
        circle, rotated, [&](GeoVec3 p) { return GeoVec3RotateAboutAxis(p, 0.9, axis); }, same);
}

TEST(GeoKrsTransform, ReflectionsMapEveryPoint) {
    const GeoKrs circle = TiltedCircle();
    const auto same = [](double t) { return t; };

    const GeoPlane plane{{0.0, 1.0, 0.0}, GeoVec3Normalized({1.0, 1.0, 0.0})};
    GeoKrs mirrored = circle;
    mirrored.MirrorInPlane(plane);
    ExpectImage(
        circle, mirrored, [&](GeoVec3 p) { return GeoVec3MirrorInPlane(p, plane); }, same);

    const GeoGrd line({2.0, 0.0, 1.0}, {1.0, 0.0, 1.0});
    mirrored = circle;
    mirrored.MirrorAtLine(line);
    ExpectImage(
        circle, mirrored, [&](GeoVec3 p) { return GeoVec3MirrorAtLine(p, line); }, same);

    // A point reflection reverses the sense: the image of P(t) is the new P(-t).
    const GeoVec3 centre{1.0, 2.0, 3.0};
    mirrored = circle;
    mirrored.MirrorAtPoint(centre);
    ExpectImage(
        circle, mirrored, [&](GeoVec3 p) { return GeoVec3MirrorAtPoint(p, centre); },
        [](double t) { return -t; });
}

TEST(GeoKrsTransform, FramesMapEveryPointAndRoundTrip) {
    const GeoKrs circle = TiltedCircle();
    const auto same = [](double t) { return t; };
    const double c = std::cos(0.6);
    const double s = std::sin(0.6);
    GeoAxes frame;
    frame.origin = {4.0, -3.0, 1.0};
    frame.xAxis = {c, s, 0.0};
    frame.yAxis = {-s, c, 0.0};
    frame.zAxis = {0.0, 0.0, 1.0};
    GeoAxes mirroredFrame = frame;
    mirroredFrame.zAxis = {0.0, 0.0, -1.0};
    mirroredFrame.mirrored = 1;

    for (const GeoAxes& f : {frame, mirroredFrame}) {
        SCOPED_TRACE(::testing::Message() << "mirrored " << f.mirrored);
        GeoKrs placed = circle;
        placed.TransformFromFrame(f);
        ExpectImage(
            circle, placed, [&](GeoVec3 p) { return GeoVec3ToGlobal(p, f); }, same);
        GeoKrs local = circle;
        local.TransformToFrame(f);
        ExpectImage(
            circle, local, [&](GeoVec3 p) { return GeoVec3ToLocal(p, f); }, same);
        placed.TransformToFrame(f);
        ExpectImage(
            circle, placed, [](GeoVec3 p) { return p; }, same);
    }
}

TEST(GeoKrsTransform, ScaleAboutScalesPointsAndParameters) {
    const GeoKrs circle = TiltedCircle();
    const GeoVec3 centre{-1.0, 0.5, 2.0};
    GeoKrs scaled = circle;
    scaled.ScaleAbout(centre, 2.5);
    EXPECT_DOUBLE_EQ(scaled.radius, 2.5 * circle.radius);
    ExpectImage(
        circle, scaled, [&](GeoVec3 p) { return centre + (p - centre) * 2.5; },
        [](double t) { return 2.5 * t; });
    // A negative factor is a point reflection with a scale: radius and parameter change sign
    // together, so the image of P(t) is the new P(|s| t).
    GeoKrs negative = circle;
    negative.ScaleAbout(centre, -2.0);
    EXPECT_DOUBLE_EQ(negative.radius, -2.0 * circle.radius);
    ExpectImage(
        circle, negative, [&](GeoVec3 p) { return centre + (p - centre) * -2.0; },
        [](double t) { return 2.0 * t; });
}

// ---- Tangents ----------------------------------------------------------------------------------

TEST(GeoKrsTangent, TangentPointWithDirection) {
    const GeoKrs circle(gOrigin, gUnitZ, {2.0, 0.0, 0.0});
    GeoVec3 ref{0.3, 1.5, 0.0};
    double t = -1.0;
    // Tangent along X at the top and the bottom; the top is nearer to ref.
    EXPECT_POINTS_WITHIN(circle.TangentPointWithDirection(ref, {3.0, 0.0, 0.0}, t, 0.0, circle.Period()),
                         {0.0, 2.0, 0.0}, 1e-12);
    EXPECT_NEAR(t, kPi, 1e-12);
    EXPECT_POINTS_WITHIN(ref, {0.0, 2.0, 0.0}, 1e-12);

    // The bottom is nearer to ref but lies outside the upper half [0, pi r]: the top is taken.
    ref = {0.3, -1.5, 0.0};
    EXPECT_POINTS_WITHIN(circle.TangentPointWithDirection(ref, gUnitX, t, 0.0, 2.0 * kPi), {0.0, 2.0, 0.0},
                         1e-12);
    EXPECT_NEAR(t, kPi, 1e-12);

    // Neither candidate in range: undefined, outputs unchanged.
    ref = {0.3, 1.5, 0.0};
    t = -1.0;
    EXPECT_EQ(circle.TangentPointWithDirection(ref, gUnitX, t, 0.5, 1.0), gUndefinedPoint);
    EXPECT_EQ(ref, GeoVec3(0.3, 1.5, 0.0));
    EXPECT_EQ(t, -1.0);
}

TEST(GeoKrsTangent, ExtremePointInDirection) {
    const GeoKrs circle({1.0, 1.0, 0.0}, gUnitZ, {2.0, 0.0, 0.0});
    EXPECT_POINTS_WITHIN(circle.ExtremePointInDirection({4.0, 1.5, 0.0}, gUnitX, 0.0, circle.Period()),
                         {3.0, 1.0, 0.0}, 1e-12);
    EXPECT_POINTS_WITHIN(circle.ExtremePointInDirection({-4.0, 1.5, 0.0}, gUnitX, 0.0, circle.Period()),
                         {-1.0, 1.0, 0.0}, 1e-12);
    EXPECT_POINTS_WITHIN(
        circle.ExtremePointInDirection({0.0, 9.0, 0.0}, {0.0, -1.0, 0.0}, 0.0, circle.Period()),
        {1.0, 3.0, 0.0}, 1e-12);
}

TEST(GeoKrsTangent, TangentPointFromAPointOutside) {
    const GeoKrs circle(gOrigin, gUnitZ, {2.0, 0.0, 0.0});
    const GeoVec3 q{4.0, 0.0, 0.0};
    // Right angle at the touching point: cos(angle at the centre) = r / d = 1/2.
    const GeoVec3 upper{1.0, std::sqrt(3.0), 0.0};
    const GeoVec3 lower{1.0, -std::sqrt(3.0), 0.0};

    GeoVec3 ref{1.0, 1.0, 0.0};
    EXPECT_POINTS_WITHIN(circle.TangentPointFrom(ref, q, 0.0, circle.Period()), upper, 1e-9);
    EXPECT_POINTS_WITHIN(ref, upper, 1e-9);
    ref = {1.0, -1.0, 0.0};
    EXPECT_POINTS_WITHIN(circle.TangentPointFrom(ref, q, 0.0, circle.Period()), lower, 1e-9);
    // A point above the plane is projected into it first.
    ref = {1.0, 1.0, 0.0};
    EXPECT_POINTS_WITHIN(circle.TangentPointFrom(ref, q + GeoVec3{0.0, 0.0, 5.0}, 0.0, circle.Period()),
                         upper, 1e-9);

    // Without opposite: the touching point where the line from q continues counter-clockwise.
    EXPECT_POINTS_WITHIN(circle.TangentPointFromPoint(q, false), upper, 1e-9);
    EXPECT_POINTS_WITHIN(circle.TangentPointFromPoint(q, true), lower, 1e-9);
    GeoKrs clockwise = circle;
    clockwise.Reverse();
    EXPECT_POINTS_WITHIN(clockwise.TangentPointFromPoint(q, false), lower, 1e-9);
}

TEST(GeoKrsTangent, TangentPointFromInsideIsUndefined) {
    const GeoKrs circle(gOrigin, gUnitZ, {2.0, 0.0, 0.0});
    GeoVec3 ref{1.0, 1.0, 0.0};
    EXPECT_EQ(circle.TangentPointFrom(ref, {0.5, 0.5, 0.0}, 0.0, circle.Period()), gUndefinedPoint);
    EXPECT_EQ(ref, GeoVec3(1.0, 1.0, 0.0));
    EXPECT_EQ(circle.TangentPointFromPoint({0.5, 0.5, 0.0}, false), gUndefinedPoint);
}

// True when the line through a and b touches the circle: at distance r from the centre, with
// its foot point on the touching point given.
::testing::AssertionResult TouchesAt(const GeoVec3& a, const GeoVec3& b, const GeoKrs& circle,
                                     const GeoVec3& touch) {
    const GeoGrd line = GeoGrd::ThroughPoints(a, b);
    const GeoVec3 foot = line.ClosestPoint(circle.center);
    if (std::fabs(GeoVec3Distance(foot, circle.center) - circle.radius) > 1e-9)
        return ::testing::AssertionFailure() << "line at distance " << GeoVec3Distance(foot, circle.center)
                                             << " from a centre, radius " << circle.radius;
    return GeoPointsWithin(foot, touch, 1e-9);
}

TEST(GeoKrsTangent, CommonTangentOfCoplanarCircles) {
    const GeoKrs small({6.0, 0.0, 0.0}, gUnitZ, {1.0, 0.0, 0.0});
    const GeoKrs big(gOrigin, gUnitZ, {2.0, 0.0, 0.0});
    const GeoKrs twin({4.0, 0.0, 0.0}, gUnitZ, {0.0, 2.0, 0.0});
    const GeoKrs farTwin({7.0, 0.0, 0.0}, gUnitZ, {2.0, 0.0, 0.0});
    struct Case {
        const char* name;
        const GeoKrs& first;
        const GeoKrs& second;
        GeoVec3 pick1;
        GeoVec3 pick2;
        // Expected signs of y at the touching points: an outer tangent keeps both on one side
        // of the centre line, a crossing one puts them on opposite sides.
        double side1;
        double side2;
    };
    const Case cases[] = {
        {"outer, equal radii, above", big, twin, {0.5, 1.8, 0.0}, {4.2, 1.9, 0.0}, 1.0, 1.0},
        {"outer, equal radii, below", big, twin, {0.5, -1.8, 0.0}, {4.2, -1.9, 0.0}, -1.0, -1.0},
        {"outer, big first", big, small, {0.5, 1.8, 0.0}, {6.0, 0.9, 0.0}, 1.0, 1.0},
        {"outer, small first", small, big, {6.0, -0.9, 0.0}, {0.5, -1.8, 0.0}, -1.0, -1.0},
        {"crossing, big first", big, small, {1.0, 1.7, 0.0}, {5.5, -0.8, 0.0}, 1.0, -1.0},
        {"crossing, small first", small, big, {5.5, -0.8, 0.0}, {1.0, 1.7, 0.0}, -1.0, 1.0},
        {"crossing, equal radii", big, farTwin, {1.0, -1.7, 0.0}, {6.0, 1.7, 0.0}, -1.0, 1.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GeoVec3 p = row.pick1;
        GeoVec3 q = row.pick2;
        const GeoVec3 result = row.first.CommonTangent(p, row.second, q);
        ASSERT_TRUE(GeoVec3IsValid(result));
        EXPECT_EQ(result, p);
        EXPECT_LT(DistanceToRim(row.first, p), 1e-9);
        EXPECT_LT(DistanceToRim(row.second, q), 1e-9);
        EXPECT_TRUE(TouchesAt(p, q, row.first, p));
        EXPECT_TRUE(TouchesAt(p, q, row.second, q));
        EXPECT_GT(p.y * row.side1, 0.0);
        EXPECT_GT(q.y * row.side2, 0.0);
    }
}

TEST(GeoKrsTangent, CommonTangentFailures) {
    const GeoKrs circle(gOrigin, gUnitZ, {2.0, 0.0, 0.0});
    // Equal circles whose discs overlap have no crossing tangent.
    const GeoKrs overlapping({3.0, 0.0, 0.0}, gUnitZ, {2.0, 0.0, 0.0});
    GeoVec3 p{0.5, 1.8, 0.0};
    GeoVec3 q{3.5, -1.8, 0.0};
    EXPECT_EQ(circle.CommonTangent(p, overlapping, q), gUndefinedPoint);
    EXPECT_EQ(p, GeoVec3(0.5, 1.8, 0.0));
    EXPECT_EQ(q, GeoVec3(3.5, -1.8, 0.0));
    // Circles in different planes.
    const GeoKrs raised({6.0, 0.0, 1.0}, gUnitZ, {1.0, 0.0, 0.0});
    EXPECT_EQ(circle.CommonTangent(p, raised, q), gUndefinedPoint);
    EXPECT_EQ(p, GeoVec3(0.5, 1.8, 0.0));
}

// ---- Offsets -----------------------------------------------------------------------------------

TEST(GeoKrsOffset, OffsetTowardTheCentreAndOutward) {
    const GeoKrs circle({1.0, 2.0, 0.0}, gUnitZ, {0.0, 5.0, 0.0});
    struct Case {
        const char* name;
        double distance;
        GeoVec3 sideNormal;
        double expectedRadius;
    };
    const Case cases[] = {
        {"positive about the own normal shrinks", 2.0, gUnitZ, 3.0},
        {"negative about the own normal grows", -2.0, gUnitZ, 7.0},
        {"positive about the opposite normal grows", 2.0, {0.0, 0.0, -1.0}, 7.0},
        {"distance equal to the radius", 5.0, gUnitZ, 0.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        double t0 = 1.0;
        double t1 = 4.0;
        const std::unique_ptr<GeoKrv> offset = circle.OffsetCurve(row.distance, row.sideNormal, t0, t1);
        ASSERT_NE(offset, nullptr);
        ASSERT_EQ(offset->TypeCode(), CURVE_CIRCLE);
        const auto& result = static_cast<const GeoKrs&>(*offset);
        EXPECT_NEAR(result.radius, row.expectedRadius, 1e-12);
        EXPECT_EQ(result.center, circle.center);
        // Same angles: the mapped interval starts and ends on the rays of the old ends.
        EXPECT_NEAR(t0, 1.0 * row.expectedRadius / 5.0, 1e-12);
        EXPECT_NEAR(t1, 4.0 * row.expectedRadius / 5.0, 1e-12);
        if (row.expectedRadius > 0.0) {
            const GeoVec3 ray = GeoVec3Normalized(circle.PointAt(4.0) - circle.center);
            EXPECT_POINTS_WITHIN(result.PointAt(t1), circle.center + ray * row.expectedRadius, 1e-12);
        }
    }
    double t0 = 0.0;
    double t1 = 1.0;
    EXPECT_EQ(circle.OffsetCurve(5.5, gUnitZ, t0, t1), nullptr);
}

TEST(GeoKrsOffset, ParallelThroughPointIsConcentric) {
    const GeoKrs circle = TiltedCircle();
    const GeoVec3 point{4.0, 1.0, -2.0};
    const std::unique_ptr<GeoKrv> parallel = circle.ParallelThroughPoint(point);
    ASSERT_EQ(parallel->TypeCode(), CURVE_CIRCLE);
    const auto& result = static_cast<const GeoKrs&>(*parallel);
    EXPECT_TRUE(result.ContainsPoint(point));
    EXPECT_POINTS_WITHIN(result.normal, circle.normal, 1e-15);
    // The new centre lies on the old axis.
    EXPECT_LT(GeoVec3Length(GeoVec3Cross(result.center - circle.center, circle.normal)), 1e-12);
    // The start keeps its direction.
    EXPECT_POINTS_WITHIN(GeoVec3Normalized(result.startVector), GeoVec3Normalized(circle.startVector), 1e-12);
}

// ---- Closest points between curves -------------------------------------------------------------

TEST(GeoKrsClosest, ClosestPointsToCoplanarLineAndCircle) {
    const GeoKrs circle(gOrigin, gUnitZ, {1.0, 0.0, 0.0});
    GeoVec3 onThis;
    GeoVec3 onOther;
    const GeoGrd line({-5.0, 3.0, 0.0}, gUnitX);
    EXPECT_POINTS_WITHIN(circle.ClosestPointsToCurve(0.0, circle.Period(), line, 0.0, 10.0, onThis, onOther),
                         {0.0, 1.0, 0.0}, 1e-12);
    EXPECT_POINTS_WITHIN(onThis, {0.0, 1.0, 0.0}, 1e-12);
    EXPECT_POINTS_WITHIN(onOther, {0.0, 3.0, 0.0}, 1e-12);

    // The line's interval ends at x = -2: the pair moves to that end and its radial projection.
    circle.ClosestPointsToCurve(0.0, circle.Period(), line, 0.0, 3.0, onThis, onOther);
    EXPECT_POINTS_WITHIN(onOther, {-2.0, 3.0, 0.0}, 1e-12);
    EXPECT_POINTS_WITHIN(onThis, GeoVec3Normalized({-2.0, 3.0, 0.0}), 1e-12);

    const GeoKrs other({5.0, 0.0, 0.0}, {0.0, 0.0, -1.0}, {0.0, 1.0, 0.0});
    circle.ClosestPointsToCurve(0.0, circle.Period(), other, 0.0, other.Period(), onThis, onOther);
    EXPECT_POINTS_WITHIN(onThis, {1.0, 0.0, 0.0}, 1e-12);
    EXPECT_POINTS_WITHIN(onOther, {4.0, 0.0, 0.0}, 1e-12);
}

// The nearest pair as the generic search finds it. The generic search reads [t0, t1] as a plain
// interval inside the first period, so an arc through the start point, or one given by
// parameters of another period, is searched as its pieces in the first period. A piece too short
// for the generic search to answer (under 20 fine tolerances) is left to its neighbour, whose
// end lies within that of it.
struct NearestPair {
    GeoVec3 onThis = gUndefinedPoint;
    GeoVec3 onOther = gUndefinedPoint;
    double distance = 1e300;
};

NearestPair GenericNearestPair(const GeoKrs& circle, double t0, double t1, const GeoKrv& other, double u0,
                               double u1) {
    const double period = circle.Period();
    double start = std::fmod(t0, period);
    if (start < 0.0)
        start += period;
    const double end = start + circle.LengthBetween(t0, t1);
    NearestPair best;
    auto search = [&](double a, double b) {
        if (b - a < 20.0 * GeoFineTolerance())
            return;
        NearestPair pair;
        circle.GeoKrv::ClosestPointsToCurve(a, b, other, u0, u1, pair.onThis, pair.onOther);
        pair.distance = GeoVec3Distance(pair.onThis, pair.onOther);
        if (pair.distance < best.distance)
            best = pair;
    };
    search(start, std::min(end, period));
    if (end > period)
        search(0.0, end - period);
    return best;
}

TEST(GeoKrsClosest, LineAlongTheNormalMeetsTheNearestPointOfTheArc) {
    // Radius 2 about +Z; parameters are arc lengths, so angle a has t = 2 a.
    const GeoKrs circle(gOrigin, gUnitZ, {2.0, 0.0, 0.0});
    const struct {
        const char* name;
        double t0;
        double t1;
        GeoVec3 cursor; // where the line along -Z passes the plane
        GeoVec3 expected;
    } rows[] = {
        {"quarter arc, cursor outside within the sweep",
         0.0,
         kPi,
         {3.0, 3.0, 0.0},
         {std::sqrt(2.0), std::sqrt(2.0), 0.0}},
        {"quarter arc, cursor inside within the sweep",
         0.0,
         kPi,
         {0.3, 0.3, 0.0},
         {std::sqrt(2.0), std::sqrt(2.0), 0.0}},
        {"quarter arc, cursor beyond the end", 0.0, kPi, {-1.0, 0.2, 0.0}, {0.0, 2.0, 0.0}},
        {"quarter arc, cursor behind the start", 0.0, kPi, {3.0, -1.0, 0.0}, {2.0, 0.0, 0.0}},
        // At 250 degrees: 110 from the start, 160 from the end. The foot's parameter clamped
        // into the interval would give the end; the start is nearer.
        {"quarter arc, cursor opposite nearer the start",
         0.0,
         kPi,
         {std::cos(250.0 * kPi / 180.0), std::sin(250.0 * kPi / 180.0), 0.0},
         {2.0, 0.0, 0.0}},
        {"arc through the start point (270 to 90 degrees)",
         3.0 * kPi,
         kPi,
         {5.0, -0.5, 0.0},
         GeoVec3Normalized({5.0, -0.5, 0.0}) * 2.0},
        {"arc through the start point, cursor nearer its end",
         3.0 * kPi,
         kPi,
         {-3.0, 0.5, 0.0},
         {0.0, 2.0, 0.0}},
        {"arc through the start point, cursor nearer its start",
         3.0 * kPi,
         kPi,
         {-3.0, -0.5, 0.0},
         {0.0, -2.0, 0.0}},
        {"arc given past the period (300 to 420 degrees)",
         10.0 * kPi / 3.0,
         14.0 * kPi / 3.0,
         {1.0, 0.1, 0.0},
         GeoVec3Normalized({1.0, 0.1, 0.0}) * 2.0},
        {"arc given before 0 (-60 to 60 degrees)",
         -2.0 * kPi / 3.0,
         2.0 * kPi / 3.0,
         {-1.0, -3.0, 0.0},
         {1.0, -std::sqrt(3.0), 0.0}},
        {"full circle from 90 degrees, cursor at 45",
         kPi,
         5.0 * kPi,
         {1.0, 1.0, 0.0},
         {std::sqrt(2.0), std::sqrt(2.0), 0.0}},
        {"cursor at the centre takes the start point", kPi, 2.0 * kPi, {0.0, 0.0, 0.0}, {0.0, 2.0, 0.0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoGrd pickLine(row.cursor + GeoVec3{0.0, 0.0, 50.0}, {0.0, 0.0, -1.0});
        GeoVec3 onThis;
        GeoVec3 onOther;
        const GeoVec3 returned =
            circle.ClosestPointsToCurve(row.t0, row.t1, pickLine, -gInfinite, gInfinite, onThis, onOther);
        EXPECT_POINTS_WITHIN(onThis, row.expected, 1e-12);
        EXPECT_EQ(returned, onThis);
        EXPECT_POINTS_WITHIN(onOther, row.cursor, 1e-12);
    }
}

// Random arcs in planes turned every way, each with a line along its normal through the plane
// at a cursor of one kind, against the generic search over the same arc. The generic search
// stops bisecting once its step is half gTolerance of arc length and keeps the point before that
// step, so its points (and the distances, where the line meets the rim) are good to gTolerance;
// both are compared within it.
TEST(GeoKrsClosest, LineAlongTheNormalAgreesWithTheGenericSearch) {
    const unsigned seed = 4711;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto unitVector = [&] {
        for (;;) {
            const GeoVec3 v{uniform(-1.0, 1.0), uniform(-1.0, 1.0), uniform(-1.0, 1.0)};
            if (GeoVec3Length(v) > 0.1 && GeoVec3Length(v) <= 1.0)
                return GeoVec3Normalized(v);
        }
    };

    // Where the cursor lies, as its angle from the arc's start (in units of the sweep, or in
    // radians past an end) and its distance from the centre in radii.
    enum class Angle { InSweep, NearStart, NearEnd, BeyondEnds };
    const struct {
        const char* name;
        Angle angle;
        double radiiLo;
        double radiiHi;
    } kinds[] = {
        {"inside, within the sweep", Angle::InSweep, 0.01, 0.99},
        {"outside, within the sweep", Angle::InSweep, 1.01, 5.0},
        {"on the rim", Angle::InSweep, 1.0, 1.0},
        {"near the start, either side", Angle::NearStart, 0.2, 3.0},
        {"near the end, either side", Angle::NearEnd, 0.2, 3.0},
        {"beyond the ends", Angle::BeyondEnds, 0.01, 5.0},
        {"at the centre", Angle::InSweep, 0.0, 0.0},
    };
    const double tolerance = gTolerance;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        for (int trial = 0; trial < 150; ++trial) {
            SCOPED_TRACE(::testing::Message() << "trial " << trial);
            const double radius = std::pow(10.0, uniform(-1.0, 3.0));
            const GeoVec3 normal = unitVector();
            const GeoVec3 centre{uniform(-1000.0, 1000.0), uniform(-1000.0, 1000.0),
                                 uniform(-1000.0, 1000.0)};
            const GeoKrs circle(centre, normal,
                                GeoVec3Normalized(GeoVec3Cross(normal, unitVector())) * radius);
            const double period = circle.Period();
            const double startAngle = uniform(0.0, 2.0 * kPi);
            const double sweep = trial % 8 == 0 ? 2.0 * kPi : uniform(0.05, 2.0 * kPi - 0.05);
            // The same arc given by parameters of the first period, wrapped through the start
            // point where it passes it, or shifted a period down.
            double t0 = startAngle * radius;
            double t1 = t0 + sweep * radius;
            switch (trial % 3) {
            case 1:
                if (t1 > period && sweep < 2.0 * kPi) {
                    t1 -= period;
                }
                break;
            case 2:
                t0 -= period;
                t1 -= period;
                break;
            default:
                break;
            }
            double cursorAngle = startAngle;
            switch (kind.angle) {
            case Angle::InSweep:
                cursorAngle += uniform(0.0, 1.0) * sweep;
                break;
            case Angle::NearStart:
                cursorAngle += uniform(-0.01, 0.01);
                break;
            case Angle::NearEnd:
                cursorAngle += sweep + uniform(-0.01, 0.01);
                break;
            case Angle::BeyondEnds:
                cursorAngle += sweep + uniform(0.0, 1.0) * (2.0 * kPi - sweep);
                break;
            }
            const double cursorRadii = uniform(kind.radiiLo, kind.radiiHi);
            const GeoVec3 u = GeoVec3Normalized(circle.startVector);
            const GeoVec3 w = GeoVec3Cross(circle.normal, u);
            const GeoVec3 cursor =
                centre + (u * std::cos(cursorAngle) + w * std::sin(cursorAngle)) * (cursorRadii * radius);
            // A line of either direction, its origin off the plane, every fifth of the temporary
            // kind; mostly unbounded as a pick line is, a quarter of them bounded to a stretch
            // that may miss the plane.
            const GeoVec3 lineOrigin = cursor + normal * uniform(-500.0, 500.0);
            const GeoVec3 lineDirection = trial % 2 == 0 ? normal : -normal;
            const GeoGrd plainLine(lineOrigin, lineDirection);
            const GeoTmp temporaryLine(lineOrigin, lineDirection);
            const GeoGrd& line = trial % 5 == 4 ? temporaryLine : plainLine;
            double u0 = -gInfinite;
            double u1 = gInfinite;
            if (trial % 4 == 3) {
                u0 = uniform(-600.0, 600.0);
                u1 = u0 + uniform(1.0, 100.0);
            }

            GeoVec3 onThis;
            GeoVec3 onOther;
            const GeoVec3 returned = circle.ClosestPointsToCurve(t0, t1, line, u0, u1, onThis, onOther);
            const NearestPair generic = GenericNearestPair(circle, t0, t1, line, u0, u1);
            EXPECT_EQ(returned, onThis);
            EXPECT_NEAR(GeoVec3Distance(onThis, onOther), generic.distance, tolerance);
            EXPECT_LT(DistanceToRim(circle, onThis), 1e-9 * radius);
            EXPECT_POINTS_WITHIN(onOther, line.PointAt(std::clamp(line.ClosestParameter(onThis), u0, u1)),
                                 1e-9);
            if (cursorRadii == 0.0) {
                // Every point of the rim is equally near; the start point is taken.
                EXPECT_POINTS_WITHIN(onThis, circle.PointAt(t0), 1e-9 * radius);
            } else {
                EXPECT_POINTS_WITHIN(onThis, generic.onThis, tolerance);
                EXPECT_POINTS_WITHIN(onOther, generic.onOther, tolerance);
            }
        }
    }
}

// Lines not along the normal, down to just outside the parallel test, keep the generic search.
TEST(GeoKrsClosest, LineNotAlongTheNormalKeepsTheGenericSearch) {
    const GeoKrs circle = TiltedCircle();
    const GeoVec3 u = GeoVec3Normalized(circle.startVector);
    const struct {
        const char* name;
        double tilt; // radians from the normal towards the start vector
    } rows[] = {
        {"steep", 0.3},
        {"just outside the parallel test", 3.0 * gTolerance},
        {"across the plane", kPi / 2.0 - 0.2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Off the rim at two fifths of the way round, well inside the interval.
        const double angle = 0.8 * kPi;
        const GeoVec3 through =
            circle.center + (u * std::cos(angle) + GeoVec3Cross(circle.normal, u) * std::sin(angle)) * 3.5;
        const GeoGrd line(through, circle.normal * std::cos(row.tilt) + u * std::sin(row.tilt));
        const double t0 = 1.0;
        const double t1 = 0.7 * circle.Period();
        GeoVec3 onThis;
        GeoVec3 onOther;
        GeoVec3 genericThis;
        GeoVec3 genericOther;
        circle.ClosestPointsToCurve(t0, t1, line, -gInfinite, gInfinite, onThis, onOther);
        circle.GeoKrv::ClosestPointsToCurve(t0, t1, line, -gInfinite, gInfinite, genericThis, genericOther);
        EXPECT_EQ(onThis, genericThis);
        EXPECT_EQ(onOther, genericOther);
    }
}

// ---- Intersections -----------------------------------------------------------------------------

TEST(GeoKrsIntersect, CirclesTouchingFromOutsideMeetOnce) {
    const GeoKrs c1({1.0, 1.0, 0.0}, gUnitZ, {2.0, 0.0, 0.0});
    // Centres 5 apart along (3, 4): 2 + 3.
    const GeoKrs c2({4.0, 5.0, 0.0}, gUnitZ, {3.0, 0.0, 0.0});
    GeoVec3 points[4];
    double t[4];
    double u[4];
    ASSERT_EQ(c1.IntersectCurve(0.0, c1.Period(), c2, 0.0, c2.Period(), 4, points, t, u), 1);
    EXPECT_POINTS_WITHIN(points[0], {1.0 + 2.0 * 0.6, 1.0 + 2.0 * 0.8, 0.0}, 1e-12);
    EXPECT_POINTS_WITHIN(c1.PointAt(t[0]), points[0], 1e-9);
    EXPECT_POINTS_WITHIN(c2.PointAt(u[0]), points[0], 1e-9);
}

TEST(GeoKrsIntersect, CirclesTouchingInsideReportTheTouchOnce) {
    const GeoKrs c1(gOrigin, gUnitZ, {3.0, 0.0, 0.0});
    const GeoKrs c2({1.0, 0.0, 0.0}, gUnitZ, {2.0, 0.0, 0.0});
    GeoVec3 points[2];
    ASSERT_EQ(c1.IntersectCurve(0.0, c1.Period(), c2, 0.0, c2.Period(), 2, points, nullptr, nullptr), 1);
    EXPECT_POINTS_WITHIN(points[0], {3.0, 0.0, 0.0}, 1e-6);
}

TEST(GeoKrsIntersect, CrossingsLieOnBothCurvesAndRespectTheIntervals) {
    const GeoKrs circle(gOrigin, gUnitZ, {5.0, 0.0, 0.0});
    const GeoGrd line({-10.0, 3.0, 0.0}, gUnitX); // meets at (-4, 3) and (4, 3)
    GeoVec3 points[2];
    double t[2];
    double u[2];
    ASSERT_EQ(circle.IntersectCurve(0.0, circle.Period(), line, -1e8, 1e8, 2, points, t, u), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_POINTS_WITHIN(circle.PointAt(t[i]), points[i], 1e-9);
        EXPECT_POINTS_WITHIN(line.PointAt(u[i]), points[i], 1e-9);
        EXPECT_NEAR(std::fabs(points[i].x), 4.0, 1e-12);
        EXPECT_NEAR(points[i].y, 3.0, 1e-12);
    }
    // Line interval [0, 10] reaches only to x = 0: the crossing at x = -4 alone.
    ASSERT_EQ(circle.IntersectCurve(0.0, circle.Period(), line, 0.0, 10.0, 2, points, t, u), 1);
    EXPECT_POINTS_WITHIN(points[0], {-4.0, 3.0, 0.0}, 1e-12);
    // Circle interval over the first quarter only: (4, 3); room for one point is enough.
    ASSERT_EQ(circle.IntersectCurve(0.0, 2.5 * kPi, line, -1e8, 1e8, 1, points, t, u), 1);
    EXPECT_POINTS_WITHIN(points[0], {4.0, 3.0, 0.0}, 1e-12);
    // Over the second quarter only the later crossing (-4, 3) is in range; it takes the one
    // place even though the earlier crossing was rejected.
    ASSERT_EQ(circle.IntersectCurve(2.5 * kPi, 5.0 * kPi, line, -1e8, 1e8, 1, points, t, u), 1);
    EXPECT_POINTS_WITHIN(points[0], {-4.0, 3.0, 0.0}, 1e-12);
    EXPECT_EQ(circle.IntersectCurve(0.0, circle.Period(), line, -1e8, 1e8, 0, points, t, u), 0);
}

TEST(GeoKrsIntersect, IntersectCurveNearTakesTheCrossingNearTheStart) {
    const GeoKrs circle(gOrigin, gUnitZ, {5.0, 0.0, 0.0});
    const GeoKrs other({6.0, 0.0, 0.0}, gUnitZ, {5.0, 0.0, 0.0}); // crossings (3, -4) and (3, 4)
    GeoVec3 start{2.0, 3.0, 0.0};
    double t = -1.0;
    double u = -1.0;
    EXPECT_POINTS_WITHIN(
        circle.IntersectCurveNear(0.0, circle.Period(), other, 0.0, other.Period(), start, t, u),
        {3.0, 4.0, 0.0}, 1e-9);
    EXPECT_POINTS_WITHIN(start, {3.0, 4.0, 0.0}, 1e-9);
    EXPECT_POINTS_WITHIN(circle.PointAt(t), start, 1e-9);
    EXPECT_POINTS_WITHIN(other.PointAt(u), start, 1e-9);

    // Intervals in reverse order restrict the same way: only the lower half of this circle.
    start = {2.0, 3.0, 0.0};
    EXPECT_POINTS_WITHIN(
        circle.IntersectCurveNear(circle.Period(), kPi * 5.0, other, 0.0, other.Period(), start, t, u),
        {3.0, -4.0, 0.0}, 1e-9);

    // A line that misses: undefined, outputs unchanged.
    start = {2.0, 3.0, 0.0};
    t = -1.0;
    EXPECT_EQ(circle.IntersectCurveNear(0.0, circle.Period(), GeoGrd({0.0, 6.0, 0.0}, gUnitX), -1e8, 1e8,
                                        start, t, u),
              gUndefinedPoint);
    EXPECT_EQ(start, GeoVec3(2.0, 3.0, 0.0));
    EXPECT_EQ(t, -1.0);
}

TEST(GeoKrsIntersect, IntersectPlaneCutsTheFullCircle) {
    const GeoKrs circle(gOrigin, gUnitZ, {5.0, 0.0, 0.0});
    GeoVec3 points[2];
    const GeoPlane cut{{3.0, 0.0, 0.0}, gUnitX};
    ASSERT_EQ(circle.IntersectPlane(0.0, 1.0, cut, 2, points), 2);
    EXPECT_NEAR(points[0].x, 3.0, 1e-12);
    EXPECT_NEAR(points[1].x, 3.0, 1e-12);
    EXPECT_NEAR(std::fabs(points[0].y), 4.0, 1e-12);
    EXPECT_NEAR(points[0].y + points[1].y, 0.0, 1e-12);
    // Room for one point gives one point.
    ASSERT_EQ(circle.IntersectPlane(0.0, 1.0, cut, 1, points), 1);
    EXPECT_NEAR(points[0].x, 3.0, 1e-12);
    // A plane that misses, and one parallel to the circle.
    EXPECT_EQ(circle.IntersectPlane(0.0, 1.0, {{6.0, 0.0, 0.0}, gUnitX}, 2, points), 0);
    EXPECT_EQ(circle.IntersectPlane(0.0, 1.0, {{0.0, 0.0, 1.0}, gUnitZ}, 2, points), 0);
}

// ---- Flattening --------------------------------------------------------------------------------

TEST(GeoKrsSample, FullCircleOfRadiusTenWithChordTolerance) {
    const GeoKrs circle({2.0, -1.0, 0.0}, gUnitZ, {10.0, 0.0, 0.0});
    const double t1 = 20.0 * kPi;
    std::vector<GeoVec3> out(kCurveSampleCapacity);
    // The arc step is 10 acos(1 - 2 * 0.05 / 10) = 10 acos(0.99) ~ 1.4154, and 20 pi / 1.4154
    // ~ 44.4: 44 whole steps fit, so the circle is cut into 45 equal steps and 46 points.
    const int count = circle.SamplePolyline(2, kCurveSampleCapacity, out.data(), 0.05, 0.0, t1);
    ASSERT_EQ(count, 46);
    const double step = t1 / 45.0;
    for (int i = 0; i < 45; ++i)
        EXPECT_POINTS_WITHIN(out[i], circle.PointAt(i * step), 1e-12) << "point " << i;
    EXPECT_EQ(out[45], circle.PointAt(t1));
}

TEST(GeoKrsSample, ChordsStayWithinTheTolerance) {
    struct Case {
        const char* name;
        double radius;
        double tol;
        double t0;
        double t1;
    };
    const Case cases[] = {
        {"small radius", 0.5, 0.01, 0.0, kPi},
        {"large radius", 500.0, 0.05, 100.0, 2000.0},
        {"arc across the start", 3.0, 0.001, -2.0, 4.0},
        {"tolerance below gTolerance", 1.0, 1e-9, 0.0, 0.1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GeoKrs circle(gOrigin, gUnitZ, {row.radius, 0.0, 0.0});
        std::vector<GeoVec3> out(kCurveSampleCapacity);
        const int count = circle.SamplePolyline(2, kCurveSampleCapacity, out.data(), row.tol, row.t0, row.t1);
        ASSERT_GE(count, 2);
        EXPECT_EQ(out[0], circle.PointAt(row.t0));
        EXPECT_EQ(out[count - 1], circle.PointAt(row.t1));
        const double allowed = std::max(row.tol, gTolerance);
        for (int i = 0; i + 1 < count; ++i) {
            const GeoVec3 middle = GeoVec3Midpoint(out[i], out[i + 1]);
            ASSERT_LT(row.radius - GeoVec3Distance(middle, circle.center), allowed) << "chord " << i;
            ASSERT_GT(GeoVec3Distance(out[i], out[i + 1]), 0.0) << "chord " << i;
        }
    }
}

TEST(GeoKrsSample, LimitsAndDegenerateIntervals) {
    const GeoKrs circle(gOrigin, gUnitZ, {10.0, 0.0, 0.0});
    GeoVec3 out[8];
    // Capacity 5 over the full circle: evenly in 4 steps, ending exactly at P(t1).
    ASSERT_EQ(circle.SamplePolyline(2, 5, out, 0.05, 0.0, 20.0 * kPi), 5);
    EXPECT_POINTS_WITHIN(out[1], {0.0, 10.0, 0.0}, 1e-12);
    EXPECT_POINTS_WITHIN(out[2], {-10.0, 0.0, 0.0}, 1e-12);
    EXPECT_EQ(out[4], circle.PointAt(20.0 * kPi));
    // nStart 5 caps the step at a quarter of the interval even with a coarse tolerance.
    ASSERT_EQ(circle.SamplePolyline(5, 8, out, 50.0, 0.0, 20.0 * kPi), 5);
    // A reversed interval gives its end point alone; an empty one nothing.
    ASSERT_EQ(circle.SamplePolyline(2, 8, out, 0.05, 3.0, 1.0), 1);
    EXPECT_EQ(out[0], circle.PointAt(1.0));
    EXPECT_EQ(circle.SamplePolyline(2, 8, out, 0.05, 1.0, 1.0 + 1e-7), 0);
    EXPECT_EQ(GeoKrs(gOrigin, gUnitZ, gZeroVector).SamplePolyline(2, 8, out, 0.05, 0.0, 1.0), 0);
}

} // namespace
