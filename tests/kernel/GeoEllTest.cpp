// Tests of the ellipse GeoEll: parameterisation, parallels, the foot search, transforms with
// the sense of rotation they leave, re-parameterisation and flattening.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "kernel/GeoAxes.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoEll.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The ellipse of the examples: centre 0, a = 4 along +X, b = 2, in the XY plane (m = 3).
GeoEll FlatEllipse() {
    // The third argument only fixes b. Its distance from the major axis counts, so the 1 along X
    // is ignored and the 2 along Y gives b = 2.
    return GeoEll(gOrigin, {4.0, 0.0, 0.0}, {1.0, 2.0, 0.0}, gUnitZ);
}

// An ellipse in a tilted plane away from the origin.
GeoEll TiltedEllipse() {
    const GeoVec3 centre(1.0, -2.0, 3.0);
    // The normal (1, 1, 1) is not perpendicular to the major direction (3, 1, 1), their product
    // being 5, so the constructor has to straighten it. That gives a = sqrt(11), about 3.32, and b
    // about 1.06, slim enough to strain the foot search.
    return GeoEll(centre, centre + GeoVec3(3.0, 1.0, 1.0), centre + GeoVec3(-1.0, 2.0, 0.5), {1.0, 1.0, 1.0});
}

// How far a point is from the base ellipse (a, b) of `ellipse`, in its local coordinates:
// (x / a)^2 + (y / b)^2 - 1, with the height above its plane.
double ImplicitResidual(const GeoEll& ellipse, const GeoVec3& p) {
    // The offset is left out, so the residual is zero only for curves with offset 0. Both
    // semi-axes must be nonzero because they divide. The two parts are added as absolute values so
    // that an error in the plane cannot cancel a height.
    const GeoVec3 w = p - ellipse.frame.origin;
    const double x = GeoVec3Dot(w, ellipse.frame.xAxis) / ellipse.semiAxisA;
    const double y = GeoVec3Dot(w, ellipse.frame.yAxis) / ellipse.semiAxisB;
    return std::fabs(x * x + y * y - 1.0) + std::fabs(GeoVec3Dot(w, ellipse.frame.zAxis));
}

// The nearest of many curve points: an independent estimate of the distance to the curve.
double SampledDistance(const GeoKrv& curve, double t0, double t1, const GeoVec3& p, int samples = 20000) {
    // Each sample lies on the curve, so apart from rounding the result is never below the true
    // distance. Callers can therefore demand that a computed foot be at most this far away, with a
    // small allowance for rounding.
    double best = 1e300;
    for (int i = 0; i <= samples; ++i)
        best = std::min(best, GeoVec3Distance(p, curve.PointAt(t0 + (t1 - t0) * i / samples)));
    return best;
}

// The sense in which the curve runs about a direction, from its points and tangents.
int RunningSense(const GeoEll& ellipse, const GeoVec3& direction) {
    // The sense comes from PointAt alone, by a central difference over 2e-4 in the parameter, so
    // it can check OrientationAbout without relying on the stored axes' handedness. Unlike
    // OrientationAbout it has no result 0: a direction lying in the plane of the curve gives 1 or
    // -1 by rounding.
    const double t = 0.3 * ellipse.Period();
    const GeoVec3 radial = ellipse.PointAt(t) - ellipse.frame.origin;
    const GeoVec3 velocity = ellipse.PointAt(t + 1e-4) - ellipse.PointAt(t - 1e-4);
    return GeoVec3Dot(GeoVec3Cross(radial, velocity), direction) > 0.0 ? 1 : -1;
}

// ---- Construction and evaluation ---------------------------------------------------------------

TEST(GeoEllConstruct, ExampleEllipsePointsAndParameterScale) {
    const GeoEll ellipse = FlatEllipse();
    EXPECT_DOUBLE_EQ(ellipse.semiAxisA, 4.0);
    EXPECT_DOUBLE_EQ(ellipse.semiAxisB, 2.0);
    // The mean radius is (4 + 2) / 2 = 3 and scales the parameter, so one turn is 2 pi * 3 = 6 pi.
    EXPECT_DOUBLE_EQ(ellipse.meanRadius, 3.0);
    EXPECT_DOUBLE_EQ(ellipse.Period(), 6.0 * kPi);
    EXPECT_EQ(ellipse.TypeCode(), CURVE_ELLIPSE);
    EXPECT_STREQ(ellipse.TypeName(), "GeoEll");
    // theta = t / m, so 3 pi / 2 is the quarter turn to the end of the minor axis.
    EXPECT_VEC_NEAR(ellipse.PointAt(0.0), {4.0, 0.0, 0.0}, 1e-12);
    EXPECT_VEC_NEAR(ellipse.PointAt(3.0 * kPi / 2.0), {0.0, 2.0, 0.0}, 1e-12);
    EXPECT_VEC_NEAR(ellipse.PointAt(3.0 * kPi), {-4.0, 0.0, 0.0}, 1e-12);
    // The tangent has unit length although the parameter is not arc length: at t = 0 the
    // derivative by t is b / m = 2 / 3, not 1.
    EXPECT_VEC_NEAR(ellipse.TangentAt(0.0), {0.0, 1.0, 0.0}, 1e-12);
}

TEST(GeoEllConstruct, NormalIsMadePerpendicularAndMinorPointMeasuredFromMajorAxis) {
    // The normal leans toward the major axis; the minor point lies off the plane and beside
    // the centre along the major axis, which does not change b.
    const GeoEll ellipse(gOrigin, {0.0, 5.0, 0.0}, {0.0, 7.0, 3.0}, {0.0, 1.0, 1.0});
    // The major direction is kept as given and the normal gives way: (0, 1, 1) loses its part
    // along Y and becomes Z. The y axis then follows as z cross x, which is -X.
    EXPECT_VEC_NEAR(ellipse.frame.xAxis, {0.0, 1.0, 0.0}, 1e-15);
    EXPECT_VEC_NEAR(ellipse.frame.zAxis, {0.0, 0.0, 1.0}, 1e-15);
    EXPECT_VEC_NEAR(ellipse.frame.yAxis, {-1.0, 0.0, 0.0}, 1e-15);
    EXPECT_DOUBLE_EQ(ellipse.semiAxisA, 5.0);
    // Relative to the centre the minor point has 7 along the major axis, 3 along the normal and
    // nothing along the y axis, hence b = 0. An ellipse flattened to a segment still counts as
    // valid.
    EXPECT_DOUBLE_EQ(ellipse.semiAxisB, 0.0);
    EXPECT_TRUE(ellipse.IsValid());
}

TEST(GeoEllConstruct, PointsLieOnTheEllipseInATiltedPlane) {
    const GeoEll ellipse = TiltedEllipse();
    for (int i = 0; i < 50; ++i) {
        // The parameters start at -1, so the evaluation is also checked before the start of the
        // period.
        const double t = ellipse.Period() * i / 50.0 - 1.0;
        SCOPED_TRACE(t);
        EXPECT_LT(ImplicitResidual(ellipse, ellipse.PointAt(t)), 1e-12);
    }
    EXPECT_TRUE(ellipse.LiesInPlane(ellipse.CarrierPlane()));
    EXPECT_TRUE(ellipse.IsPlanar());
    EXPECT_TRUE(ellipse.IsClosed());
}

TEST(GeoEllConstruct, InvalidOnlyForBadPlacement) {
    EXPECT_TRUE(FlatEllipse().IsValid());
    GeoEll ellipse = FlatEllipse();
    ellipse.frame.origin = gUndefinedPoint;
    EXPECT_FALSE(ellipse.IsValid());
    // The curve is built afresh so that the zero normal is the only defect when validity is asked
    // again.
    ellipse = FlatEllipse();
    ellipse.frame.zAxis = gZeroVector;
    EXPECT_FALSE(ellipse.IsValid());
    // A zero major direction leaves a zero x axis.
    EXPECT_FALSE(GeoEll(gOrigin, gOrigin, {0.0, 1.0, 0.0}, gUnitZ).IsValid());
}

// ---- Parallel curves ---------------------------------------------------------------------------

TEST(GeoEllOffset, OffsetMovesAlongOutwardNormalAndRescalesParameter) {
    const GeoEll base = FlatEllipse();
    const GeoEll parallel(base, 1.0);
    EXPECT_DOUBLE_EQ(parallel.offset, 1.0);
    // The offset is added to the mean radius, 3 + 1 = 4. The same angle therefore belongs to
    // different parameters on the two curves, and the loop below multiplies theta by each curve's
    // own mean radius to compare matching points.
    EXPECT_DOUBLE_EQ(parallel.meanRadius, 4.0);
    EXPECT_DOUBLE_EQ(parallel.Period(), 8.0 * kPi);
    EXPECT_VEC_NEAR(parallel.PointAt(0.0), {5.0, 0.0, 0.0}, 1e-12);
    // Each point lies at distance 1 from the base point of the same angle, perpendicular to
    // the base tangent, and outside the base ellipse.
    for (int i = 0; i < 24; ++i) {
        const double theta = 2.0 * kPi * i / 24.0;
        const GeoVec3 onBase = base.PointAt(theta * base.meanRadius);
        const GeoVec3 onParallel = parallel.PointAt(theta * parallel.meanRadius);
        SCOPED_TRACE(theta);
        EXPECT_NEAR(GeoVec3Distance(onBase, onParallel), 1.0, 1e-12);
        EXPECT_NEAR(GeoVec3Dot(onParallel - onBase, base.TangentAt(theta * base.meanRadius)), 0.0, 1e-12);
        // Comparing lengths works as an outside test only because the centre is the origin.
        EXPECT_GT(GeoVec3Length(onParallel), GeoVec3Length(onBase));
    }
}

TEST(GeoEllOffset, OffsetCopyKeepsTheStartAngle) {
    GeoEll base = FlatEllipse();
    // The offset copy has mean radius 2.5, so its start must move to 2 / 3 * 2.5 = 1.667 in its
    // own parameter. Taking over the 2 unchanged would start it at angle 0.8, and the
    // perpendicularity check below would fail.
    base.MoveStartTo(2.0); // the start at angle 2 / 3
    const GeoEll parallel(base, -0.5);
    const GeoVec3 baseStart = base.PointAt(0.0);
    const GeoVec3 parallelStart = parallel.PointAt(0.0);
    EXPECT_NEAR(GeoVec3Distance(baseStart, parallelStart), 0.5, 1e-12);
    EXPECT_NEAR(GeoVec3Dot(parallelStart - baseStart, base.TangentAt(0.0)), 0.0, 1e-12);
}

TEST(GeoEllOffset, ParallelThroughPointPassesThroughIt) {
    const GeoEll ellipse = TiltedEllipse();
    const GeoVec3 normal = GeoVec3Normalized(ellipse.frame.zAxis);
    struct Case {
        const char* name;
        double t;
        double outward; // signed distance along the outward normal
        double height;  // distance above the plane
    };
    const Case cases[] = {{"outside", 1.0, 0.7, 0.0}, {"inside", 5.0, -0.4, 0.0}, {"above", 9.0, 0.3, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoVec3 tangent = ellipse.TangentAt(c.t);
        // The curve runs counter-clockwise about its normal, so tangent cross normal points
        // outward. Both are unit vectors at right angles, so the factor in the target is a true
        // distance.
        const GeoVec3 outwardNormal = GeoVec3Cross(tangent, normal);
        const GeoVec3 target = ellipse.PointAt(c.t) + outwardNormal * c.outward + normal * c.height;
        const std::unique_ptr<GeoKrv> parallel = ellipse.ParallelThroughPoint(target);
        ASSERT_EQ(parallel->TypeCode(), CURVE_ELLIPSE);
        const auto& result = static_cast<const GeoEll&>(*parallel);
        // The offset is measured in the plane only. For "above" it must be 0.3, not the spatial
        // distance sqrt(0.3^2 + 2^2), about 2.02; the height is taken up by moving the centre
        // along the normal, as checked below.
        EXPECT_NEAR(result.offset, c.outward, 1e-9);
        EXPECT_LT(GeoVec3Distance(result.ClosestPoint(target), target), 1e-9);
        EXPECT_VEC_NEAR(result.frame.origin, ellipse.frame.origin + normal * c.height, 1e-12);
    }
}

TEST(GeoEllOffset, GenericOffsetOfCounterClockwiseEllipseGoesInside) {
    const GeoEll ellipse = FlatEllipse();
    double t0 = 0.0;
    double t1 = ellipse.Period();
    // A positive distance goes to the left of the running direction seen from the given normal. At
    // (4, 0, 0) the curve runs along +Y, so left is -X, toward the centre, and the stored offset
    // becomes -0.5.
    const std::unique_ptr<GeoKrv> offset = ellipse.OffsetCurve(0.5, gUnitZ, t0, t1);
    ASSERT_NE(offset, nullptr);
    ASSERT_EQ(offset->TypeCode(), CURVE_ELLIPSE);
    EXPECT_NEAR(static_cast<const GeoEll&>(*offset).offset, -0.5, 1e-9);
    EXPECT_NEAR(t0, 0.0, 1e-12);
    // The interval is passed by reference and rewritten in the parameter of the new curve: the
    // mean radius drops from 3 to 2.5, so the end goes from 6 pi to 5 pi.
    EXPECT_NEAR(t1, offset->Period(), 1e-12);
    EXPECT_VEC_NEAR(offset->PointAt(0.0), {3.5, 0.0, 0.0}, 1e-9);
}

// ---- Foot search -------------------------------------------------------------------------------

TEST(GeoEllClosest, CentreGivesAnEndOfTheShorterAxis) {
    // The Newton start at the centre is the angle 0, a foot at distance a = 4; the ends of the
    // minor axis are nearer (b = 2).
    const GeoEll ellipse = FlatEllipse();
    GeoVec3 seed = gOrigin;
    const double t = ellipse.ClosestPointInRange(gOrigin, seed, 0.0, ellipse.Period(), 0.0);
    EXPECT_NEAR(GeoVec3Length(seed), 2.0, 1e-12);
    // Both ends of the minor axis are equally near, so the sign of y is left open. On return the
    // second argument holds the foot belonging to the returned parameter.
    EXPECT_NEAR(std::fabs(seed.y), 2.0, 1e-12);
    EXPECT_VEC_NEAR(ellipse.PointAt(t), seed, 1e-15);
}

TEST(GeoEllClosest, InsideASlimEllipseTheNearerOfTwoFeet) {
    // Beyond the evolute of a slim ellipse a point has four feet; just below the major axis
    // the lower one is the nearest.
    const GeoEll slim(gOrigin, {4.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, gUnitZ);
    // The second point lies 5 above the plane, and the height must not influence which foot is
    // chosen. Multiplying the two y values checks for the same side of the major axis, whether the
    // point is below or above it.
    for (const GeoVec3 point : {GeoVec3(-1.7, -0.13, 0.0), GeoVec3(1.1, 0.1, 5.0)}) {
        SCOPED_TRACE(::testing::Message() << point.x << ", " << point.y);
        const GeoVec3 foot = slim.ClosestPoint(point);
        EXPECT_GT(foot.y * point.y, 0.0);
        EXPECT_LE(GeoVec3Distance(point, foot), SampledDistance(slim, 0.0, slim.Period(), point) + 1e-9);
    }
}

TEST(GeoEllClosest, FootIsPerpendicularAndNearest) {
    // The fixed seed makes a failing case repeatable, and the trace prints it together with the
    // offset and the case number.
    const unsigned seedValue = 1131;
    SCOPED_TRACE(::testing::Message() << "seed " << seedValue);
    std::mt19937 random(seedValue);
    std::uniform_real_distribution<double> coordinate(-7.0, 7.0);
    for (const double offset : {0.0, 0.8}) {
        const GeoEll ellipse(TiltedEllipse(), offset);
        for (int i = 0; i < 40; ++i) {
            const GeoVec3 point =
                ellipse.frame.origin + GeoVec3(coordinate(random), coordinate(random), coordinate(random));
            SCOPED_TRACE(::testing::Message() << "offset " << offset << " case " << i);
            const double t = ellipse.ClosestParameter(point);
            EXPECT_GE(t, -gTolerance);
            EXPECT_LE(t, ellipse.Period() + gTolerance);
            const GeoVec3 foot = ellipse.PointAt(t);
            // Perpendicularity alone would also hold at the farthest point of the curve, so the
            // comparison with the samples below is needed to show that the foot is the nearest
            // one.
            EXPECT_NEAR(GeoVec3Dot(point - foot, ellipse.TangentAt(t)), 0.0, 1e-6);
            EXPECT_LE(GeoVec3Distance(point, foot),
                      SampledDistance(ellipse, 0.0, ellipse.Period(), point) + 1e-6);
        }
    }
}

TEST(GeoEllClosest, FootOutsideTheIntervalTakesTheNearerEndAcrossTheSeam) {
    const GeoEll ellipse = FlatEllipse();
    const double period = ellipse.Period();
    GeoVec3 seed;
    // Just behind the start: nearer to t0 = 1 across the seam than to t1 = 2.
    const GeoVec3 behindStart = ellipse.PointAt(period - 0.1) * 1.1;
    // The foot is near 18.75 with a period of 18.85. Across the seam it is about 1.1 from t0 = 1,
    // while without wrapping it would be 17.75 from t0 and 16.75 from t1, and the wrong end would
    // win.
    EXPECT_DOUBLE_EQ(ellipse.ClosestPointInRange(behindStart, seed, 1.0, 2.0, 0.0), 1.0);
    EXPECT_VEC_NEAR(seed, ellipse.PointAt(1.0), 1e-12);
    // Just beyond the end.
    const GeoVec3 beyondEnd = ellipse.PointAt(2.5) * 1.1;
    EXPECT_DOUBLE_EQ(ellipse.ClosestPointInRange(beyondEnd, seed, 1.0, 2.0, 0.0), 2.0);
    // Inside the interval the foot itself.
    EXPECT_NEAR(ellipse.ClosestPointInRange(ellipse.PointAt(1.5), seed, 1.0, 2.0, 0.0), 1.5, 1e-7);
}

// ---- Re-parameterisation and direction ---------------------------------------------------------

TEST(GeoEllParameter, MoveStartToWrapsThePhaseIntoOneHalfPeriodEachWay) {
    GeoEll ellipse = FlatEllipse();
    const GeoEll original = ellipse;
    ellipse.MoveStartTo(4.0 * kPi);
    // Half a period is 3 pi. A shift of 4 pi exceeds it and is reduced by the period 6 pi to -2
    // pi, which gives the same points.
    EXPECT_NEAR(ellipse.phase, -2.0 * kPi, 1e-12);
    for (double t : {0.0, 1.0, 7.5})
        EXPECT_VEC_NEAR(ellipse.PointAt(t), original.PointAt(t + 4.0 * kPi), 1e-12);
}

TEST(GeoEllParameter, ReverseRunsBackwardsAndIsAnotherCurve) {
    const GeoEll original(TiltedEllipse(), 0.3);
    GeoEll reversed = original;
    reversed.Reverse();
    for (double t : {0.0, 0.4, 3.0, 11.0})
        EXPECT_VEC_NEAR(reversed.PointAt(t), original.PointAt(-t), 1e-12);
    // Both curves cover the same set of points, but the comparison takes the direction into
    // account. The start point stays fixed under the reversal, as t = 0 in the loop above shows.
    EXPECT_FALSE(reversed.IsSameCurve(original));
    EXPECT_TRUE(reversed.DiffersFrom(original));
    EXPECT_EQ(reversed.OrientationAbout(original.frame.zAxis),
              -original.OrientationAbout(original.frame.zAxis));
    reversed.Reverse();
    EXPECT_TRUE(reversed.IsSameCurve(original));
}

TEST(GeoEllParameter, CloneIsEqual) {
    // A nonzero offset and a moved start ensure that a clone losing either would be noticed. The
    // points are compared exactly, because a copy has no reason to round.
    GeoEll ellipse(TiltedEllipse(), -0.2);
    ellipse.MoveStartTo(1.7);
    const std::unique_ptr<GeoKrv> copy = ellipse.Clone();
    EXPECT_TRUE(copy->IsSameCurve(ellipse));
    for (double t : {0.0, 2.0, 9.0})
        EXPECT_EQ(copy->PointAt(t), ellipse.PointAt(t));
}

// ---- Transforms --------------------------------------------------------------------------------

TEST(GeoEllTransform, ScaleAboutMapsThePointOfScaledParameter) {
    const GeoVec3 c(1.0, 2.0, -1.0);
    for (const double factor : {2.0, 0.5, -1.5}) {
        SCOPED_TRACE(factor);
        // Offset and start shift must scale along with the semi-axes. With both nonzero, a
        // transform that left one of them unscaled would miss the expected points.
        GeoEll original(TiltedEllipse(), 0.4);
        original.MoveStartTo(1.0);
        GeoEll scaled = original;
        scaled.ScaleAbout(c, factor);
        // The parameter grows with the size of the curve, so only the magnitude of the factor
        // counts. With factor -1.5 the image of t = 6 is found at t = 9, on the other side of c,
        // while the semi-axes stay non-negative.
        EXPECT_NEAR(scaled.Period(), std::fabs(factor) * original.Period(), 1e-12);
        EXPECT_GE(scaled.semiAxisA, 0.0);
        for (double t : {0.0, 1.3, 6.0, 12.0})
            EXPECT_VEC_NEAR(scaled.PointAt(std::fabs(factor) * t), c + (original.PointAt(t) - c) * factor,
                            1e-11);
        GeoVec3 seed;
        // The foot search of the scaled curve still terminates inside one period.
        const double t = scaled.ClosestPointInRange(c, seed, 0.0, scaled.Period(), 0.0);
        EXPECT_GE(t, -gTolerance);
        EXPECT_LE(t, scaled.Period() + gTolerance);
    }
}

TEST(GeoEllTransform, RigidMotionsAndReflectionsMapEveryPoint) {
    const GeoGrd line({1.0, 0.0, 2.0}, {1.0, 2.0, -1.0});
    const GeoPlane plane = GeoPlaneFromPointNormal({0.5, 1.0, 0.0}, {1.0, -1.0, 2.0});
    const GeoVec3 q(2.0, -1.0, 0.5);
    GeoAxes rotated = GeoAxesFromXY({3.0, 1.0, -2.0}, {1.0, 1.0, 0.0}, {0.0, 1.0, 1.0});
    // With one axis flipped the frame is left-handed, so transforming through it includes a
    // reflection. This is where the stored axes and the real running sense can come apart.
    GeoAxes mirrored = rotated;
    GeoAxesFlipY(mirrored);

    // Each case pairs the member under test with the same map applied to a single point. Checking
    // the curve against mapped points needs no knowledge of how the member updates the frame, the
    // phase or the direction.
    struct Case {
        const char* name;
        std::function<void(GeoEll&)> apply;
        std::function<GeoVec3(GeoVec3)> image;
    };
    const std::vector<Case> cases = {
        {"translate",
         [](GeoEll& e) {
             e.Translate({1.0, 2.0, 3.0});
         },
         [](GeoVec3 p) { return p + GeoVec3(1.0, 2.0, 3.0); }},
        {"rotate about line", [&](GeoEll& e) { e.RotateAboutAxis(line, 0.7); },
         [&](GeoVec3 p) { return GeoVec3RotateAboutAxis(p, 0.7, line); }},
        {"rotate about z", [](GeoEll& e) { e.RotateAboutZ(1.1); },
         [](GeoVec3 p) { return GeoVec3RotatedXY(p, 1.1); }},
        {"from frame", [&](GeoEll& e) { e.TransformFromFrame(rotated); },
         [&](GeoVec3 p) { return GeoVec3ToGlobal(p, rotated); }},
        {"to frame", [&](GeoEll& e) { e.TransformToFrame(rotated); },
         [&](GeoVec3 p) { return GeoVec3ToLocal(p, rotated); }},
        {"from mirrored frame", [&](GeoEll& e) { e.TransformFromFrame(mirrored); },
         [&](GeoVec3 p) { return GeoVec3ToGlobal(p, mirrored); }},
        {"to mirrored frame", [&](GeoEll& e) { e.TransformToFrame(mirrored); },
         [&](GeoVec3 p) { return GeoVec3ToLocal(p, mirrored); }},
        {"mirror in plane", [&](GeoEll& e) { e.MirrorInPlane(plane); },
         [&](GeoVec3 p) { return GeoVec3MirrorInPlane(p, plane); }},
        {"mirror at line", [&](GeoEll& e) { e.MirrorAtLine(line); },
         [&](GeoVec3 p) { return GeoVec3MirrorAtLine(p, line); }},
        {"mirror at point", [&](GeoEll& e) { e.MirrorAtPoint(q); }, [&](GeoVec3 p) { return q * 2.0 - p; }},
    };
    const GeoEll original(TiltedEllipse(), 0.25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GeoEll moved = original;
        c.apply(moved);
        for (double t : {0.0, 0.9, 4.0, 10.0})
            EXPECT_VEC_NEAR(moved.PointAt(t), c.image(original.PointAt(t)), 1e-11);
        // The reported sense of rotation is the one in which the image runs.
        const GeoVec3 up = GeoVec3Normalized(moved.frame.zAxis);
        // The direction is the transformed curve's own normal, so the answer may be 1 or -1
        // depending on how a reflection was stored. What matters is that it agrees with the order
        // of the points, since offsets and other side decisions depend on it.
        EXPECT_EQ(moved.OrientationAbout(up), RunningSense(moved, up));
        EXPECT_TRUE(moved.LiesInPlane(moved.CarrierPlane()));
    }
}

// ---- Shape queries -----------------------------------------------------------------------------

TEST(GeoEllShape, OrientationPlaneAndRange) {
    const GeoEll ellipse = FlatEllipse();
    EXPECT_EQ(ellipse.OrientationAbout(gUnitZ), 1);
    EXPECT_EQ(ellipse.OrientationAbout(-gUnitZ), -1);
    // A direction in the plane of the curve sees it edge-on, so no sense of rotation exists and
    // the result is 0.
    EXPECT_EQ(ellipse.OrientationAbout(gUnitX), 0);
    // The normal is reversed and the base point is not on the curve; only the plane itself
    // matters. The next two planes fail for different reasons: one is parallel but 0.1 away, the
    // other stands at right angles through the centre.
    EXPECT_TRUE(ellipse.LiesInPlane(GeoPlaneFromPointNormal({5.0, 5.0, 0.0}, -gUnitZ)));
    EXPECT_FALSE(ellipse.LiesInPlane(GeoPlaneFromPointNormal({0.0, 0.0, 0.1}, gUnitZ)));
    EXPECT_FALSE(ellipse.LiesInPlane(GeoPlaneFromPointNormal(gOrigin, gUnitX)));
    double lo = 0.0;
    double hi = 0.0;
    ellipse.ParameterRange(lo, hi);
    EXPECT_EQ(lo, 0.0);
    EXPECT_DOUBLE_EQ(hi, 6.0 * kPi);
    EXPECT_EQ(ellipse.AxisVector(), gZeroVector);
}

// ---- Flattening --------------------------------------------------------------------------------

TEST(GeoEllSample, ChordsStayWithinTheTolerance) {
    struct Case {
        const char* name;
        double offset;
        double t0;
        double t1;
        double tol;
    };
    // The offset case ends at one full period, its mean radius being 3 + 0.6 = 3.6. The last case
    // has t0 greater than t1, so the polyline must run from 5 down to 2.
    const Case cases[] = {{"full", 0.0, 0.0, 6.0 * kPi, 0.01},
                          {"arc", 0.0, 1.0, 4.0, 0.001},
                          {"offset full", 0.6, 0.0, 2.0 * kPi * 3.6, 0.05},
                          {"backwards", 0.0, 5.0, 2.0, 0.01}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoEll ellipse(FlatEllipse(), c.offset);
        // The buffer is large so that the tolerance, not the capacity, decides the number of
        // points.
        std::vector<GeoVec3> points(4096);
        const int count = ellipse.SamplePolyline(2, 4096, points.data(), c.tol, c.t0, c.t1);
        ASSERT_GE(count, 3);
        EXPECT_VEC_NEAR(points[0], ellipse.PointAt(c.t0), 1e-12);
        // The last point must equal the evaluation at t1 exactly, not merely closely, so the
        // stepping may not leave an accumulated rounding error at the end.
        EXPECT_EQ(points[count - 1], ellipse.PointAt(c.t1));
        for (int i = 0; i + 1 < count; ++i) {
            // The middle of a chord is roughly where it strays farthest. The deviation is about
            // chord^2 / (8 r), and r ranges from b^2 / a = 1 at the major ends to a^2 / b = 8 at
            // the minor ends, so 0.01 allows chords of about 0.28 and 0.8.
            const GeoVec3 middle = GeoVec3Midpoint(points[i], points[i + 1]);
            ASSERT_LT(GeoVec3Distance(ellipse.ClosestPoint(middle), middle), c.tol) << "chord " << i;
        }
    }
}

TEST(GeoEllSample, RespectsTheCapacity) {
    const GeoEll ellipse = FlatEllipse();
    for (const int capacity : {2, 3, 5, 12}) {
        SCOPED_TRACE(capacity);
        // One extra element beyond the capacity serves as a guard: it must still be undefined
        // afterwards. The tolerance 1e-6 asks for far more than 12 points, so the capacity has to
        // cut the count while both ends are kept.
        std::vector<GeoVec3> points(capacity + 1, gUndefinedPoint);
        const int count = ellipse.SamplePolyline(2, capacity, points.data(), 1e-6, 0.0, ellipse.Period());
        EXPECT_GE(count, 2);
        EXPECT_LE(count, capacity);
        EXPECT_EQ(points[capacity], gUndefinedPoint);
        EXPECT_VEC_NEAR(points[0], ellipse.PointAt(0.0), 1e-12);
        EXPECT_EQ(points[count - 1], ellipse.PointAt(ellipse.Period()));
    }
}

TEST(GeoEllSample, DegenerateEllipseOnlyWhenTheSmallerSideVanishes) {
    // The minor point lies on the major axis: b = 0.
    const GeoEll flat(gOrigin, {4.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, gUnitZ);
    EXPECT_EQ(flat.semiAxisB, 0.0);
    EXPECT_TRUE(flat.IsValid());
    std::vector<GeoVec3> points(256);
    // With b = 0 and no offset, nothing is written and the count is 0. An offset of 1 gives the
    // smaller side 0 + 1 = 1, so the parallel curve of the same flat ellipse is sampled normally.
    EXPECT_EQ(flat.SamplePolyline(2, 256, points.data(), 0.01, 0.0, flat.Period()), 0);
    const GeoEll thickened(flat, 1.0);
    EXPECT_GT(thickened.SamplePolyline(2, 256, points.data(), 0.01, 0.0, thickened.Period()), 2);
    // A zero-length interval writes nothing.
    EXPECT_EQ(FlatEllipse().SamplePolyline(2, 256, points.data(), 0.01, 1.0, 1.0), 0);
}

} // namespace

// The box of an ellipse or circle arc is exact: it holds every point of the arc and each of its
// sides is touched, to the precision of a dense sampling of the arc (1e-7 of its size). Random
// arcs in tilted planes, the ends anywhere (the arc passing its seam or not).
TEST(GeoEllBox, ArcBoxesOfEllipsesAndCirclesAreExact) {
    const unsigned seed = 20261216u;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        const GeoVec3 centre{50 * unit(random), 50 * unit(random), 10 * unit(random)};
        // The fixed z part of 1 keeps the vector away from zero and limits the tilt. The cross
        // product below then gives a major direction exactly in the plane, up to rounding.
        const GeoVec3 normal = GeoVec3Normalized(GeoVec3{0.5 * unit(random), 0.5 * unit(random), 1.0});
        const GeoVec3 inPlane =
            GeoVec3Normalized(GeoVec3Cross(normal, GeoVec3{unit(random), unit(random), unit(random)}));
        // Both radii range from 1 to 41 independently, so b may well be larger than a.
        const double a = 1.0 + 20.0 * (unit(random) + 1.0);
        const double b = 1.0 + 20.0 * (unit(random) + 1.0);
        GeoSeg curve = trial % 2 == 0 ? GeoSegMakeEllipse(centre, centre + inPlane * a,
                                                          centre + GeoVec3Cross(normal, inPlane) * b, normal)
                                      : GeoSegMakeCircle(centre, a);
        const double length = curve.t1 - curve.t0;
        const double from = curve.t0 + length * 0.5 * (unit(random) + 1.0);
        // Every fifth trial keeps the whole curve. In the others the span is random, and an end
        // beyond t1 is cut back: with an interval from 0 to 10, a start at 7 and a span of 6 give
        // the arc from 7 to 10.
        const double span = length * (trial % 5 == 0 ? 1.0 : 0.5 * (unit(random) + 1.0));
        double to = from + span;
        if (to > curve.t1)
            to = curve.t1;
        if (trial % 5 != 0)
            curve.SetInterval(from, to);
        const GeoBox3 box = curve.BoundingBox();
        GeoBox3 sampled = GeoBox3Empty();
        // On a full turn the step is 2 pi / 200000, about 3.1e-5 rad. An extreme is missed by at
        // most half a step, which costs about 1.2e-10 of the radius, far below the allowed 1e-7.
        const int samples = 200000;
        // The points of the segment as it stands (its interval as the kernel keeps it).
        for (int i = 0; i <= samples; ++i)
            GeoBox3Extend(sampled, curve.PointAt(curve.t0 + (curve.t1 - curve.t0) * i / samples));
        const double size = a + b;
        // The comparison works both ways: a box that is too small fails, and so does one that is
        // too large, such as the box of the whole ellipse returned for a short arc.
        EXPECT_NEAR(box.xmin, sampled.xmin, 1e-7 * size);
        EXPECT_NEAR(box.xmax, sampled.xmax, 1e-7 * size);
        EXPECT_NEAR(box.ymin, sampled.ymin, 1e-7 * size);
        EXPECT_NEAR(box.ymax, sampled.ymax, 1e-7 * size);
        EXPECT_NEAR(box.zmin, sampled.zmin, 1e-7 * size);
        EXPECT_NEAR(box.zmax, sampled.zmax, 1e-7 * size);
    }
}
