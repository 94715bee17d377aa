// Tests of the cubic polynomial curve GeoKub: the end-tangent construction, evaluation and its
// straight continuations, reversal, comparison, the closest-point search, offsets, the offset
// vector under transformations, and the plane queries.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKub.h"
#include "kernel/GeoPlane.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// From (0,0,0) up along +Y, arriving at (10,0,0) heading down along -Y.
GeoKub Hump() {
    // The chord is 10 long and the factor is 1, so the parameter runs over L = 10. Matching both
    // ends gives the cubic term (t0 + t1)/L^2 - 2*chord/L^3 and the quadratic term 3*chord/L^2 -
    // (2*t0 + t1)/L. In x these are -20/1000 = -0.02 and 30/100 = 0.3; in y they are 0 and -(2 -
    // 1)/10 = -0.1. Several tests below rely on the apex (5, 2.5, 0) at u = 5.
    return GeoKub::FromEndTangents({0, 0, 0}, {0, 1, 0}, {10, 0, 0}, {0, -1, 0}, 1.0, 0.0);
}

// Differentiates the bare polynomial. It describes PointAt only while the parameter shift and the
// offset vector are zero and u lies between 0 and parameterLength.
GeoVec3 SecondDerivative(const GeoKub& c, double u) {
    return c.cubicCoefficient * (6.0 * u) + c.quadraticCoefficient * 2.0;
}
// Works from the coefficients, so TangentAt is checked against something other than itself. The
// length is kept: on the hump it is 1 at both ends, but 1.5 at u = 5.
GeoVec3 FirstDerivative(const GeoKub& c, double u) {
    return c.cubicCoefficient * (3.0 * u * u) + c.quadraticCoefficient * (2.0 * u) + c.linearCoefficient;
}

} // namespace

// ---- End-tangent construction ------------------------------------------------------------------

TEST(GeoKubConstruct, HumpHasTheHermiteCoefficients) {
    const GeoKub hump = Hump();
    EXPECT_DOUBLE_EQ(hump.parameterLength, 10.0);
    EXPECT_POINTS_WITHIN(hump.cubicCoefficient, {-0.02, 0.0, 0.0}, 1e-15);
    EXPECT_POINTS_WITHIN(hump.quadraticCoefficient, {0.3, -0.1, 0.0}, 1e-15);
    EXPECT_POINTS_WITHIN(hump.linearCoefficient, {0.0, 1.0, 0.0}, 1e-15);
    EXPECT_POINTS_WITHIN(hump.PointAt(5.0), {5.0, 2.5, 0.0}, 1e-12);
    // One unit past the end, the curve runs straight along the end tangent. Extending the
    // polynomial instead would give (9.68, -1.1, 0), so this value tells the two apart.
    EXPECT_POINTS_WITHIN(hump.PointAt(11.0), {10.0, -1.0, 0.0}, 1e-12);
    EXPECT_POINTS_WITHIN(hump.PointAt(-2.0), {0.0, -2.0, 0.0}, 1e-12);
}

// Random ends and tangents check the four conditions that fix a cubic: two points and two
// derivatives. With a factor of 1 the parameter length must equal the chord.
TEST(GeoKubConstruct, EndsAndTangentsAreMet) {
    const unsigned seed = 77;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-5.0, 5.0);
    auto randomVector = [&] { return GeoVec3{coordinate(random), coordinate(random), coordinate(random)}; };
    for (int trial = 0; trial < 20; ++trial) {
        const GeoVec3 p0 = randomVector();
        const GeoVec3 p1 = randomVector();
        const GeoVec3 t0 = GeoVec3Normalized(randomVector());
        const GeoVec3 t1 = GeoVec3Normalized(randomVector());
        // The start tangent is passed three times too long on purpose. If its length leaked into
        // the coefficients, the derivative at 0 would be 3*t0 instead of t0.
        const GeoKub cubic = GeoKub::FromEndTangents(p0, t0 * 3.0, p1, t1, 1.0, 0.0);
        const double length = cubic.parameterLength;
        EXPECT_NEAR(length, GeoVec3Distance(p0, p1), 1e-12);
        EXPECT_POINTS_WITHIN(cubic.PointAt(0.0), p0, 1e-12);
        // The tolerance is wider at the far end because the terms in u^2 and u^3 add rounding
        // there, while at u = 0 they vanish.
        EXPECT_POINTS_WITHIN(cubic.PointAt(length), p1, 1e-9);
        EXPECT_POINTS_WITHIN(FirstDerivative(cubic, 0.0), t0, 1e-12); // the tangent is normalised
        EXPECT_POINTS_WITHIN(FirstDerivative(cubic, length), t1, 1e-9);
    }
}

// A zero tangent marks an end as free. The missing derivative condition is then replaced by a zero
// second derivative at that end, while the other end keeps its given tangent.
TEST(GeoKubConstruct, FreeEndsHaveNoCurvature) {
    const GeoVec3 p0{1, 1, 0};
    const GeoVec3 p1{7, 3, 2};
    const GeoVec3 tangent = GeoVec3Normalized({0, 1, 1});
    struct Case {
        const char* name;
        GeoVec3 t0, t1;
    } cases[] = {{"free end", tangent, gZeroVector}, {"free start", gZeroVector, tangent}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoKub cubic = GeoKub::FromEndTangents(p0, c.t0, p1, c.t1, 1.0, 0.0);
        // The length is read back from the curve, because this test makes no assumption about how
        // a free end affects it.
        const double length = cubic.parameterLength;
        EXPECT_POINTS_WITHIN(cubic.PointAt(length), p1, 1e-12);
        // The exact comparison works because the table passes gZeroVector itself. The curvature is
        // checked at the free end and the tangent at the opposite one.
        const bool startFree = c.t0 == gZeroVector;
        EXPECT_POINTS_WITHIN(SecondDerivative(cubic, startFree ? 0.0 : length), gZeroVector, 1e-12);
        EXPECT_POINTS_WITHIN(FirstDerivative(cubic, startFree ? length : 0.0), tangent, 1e-12);
    }
}

// The chord (3, 4, 0) has length 5, and with no tangents to weight, the factor 3 must not stretch
// the parameter. One unit of parameter is therefore one unit of distance: PointAt(1) moves by
// (0.6, 0.8, 0), and PointAt(2.5) is the midpoint.
TEST(GeoKubConstruct, TwoFreeEndsGiveTheStraightLineWhateverTheFactor) {
    const GeoVec3 p0{1, 2, 3};
    const GeoVec3 p1{4, 6, 3};
    const GeoKub line = GeoKub::FromEndTangents(p0, gZeroVector, p1, gZeroVector, 3.0, 0.0);
    EXPECT_DOUBLE_EQ(line.parameterLength, 5.0);
    EXPECT_POINTS_WITHIN(line.PointAt(2.5), {2.5, 4.0, 3.0}, 1e-12);
    EXPECT_POINTS_WITHIN(line.PointAt(1.0), p0 + GeoVec3{0.6, 0.8, 0.0}, 1e-12);
}

// With no chord the length is 0 and there is no span to interpolate over, so what remains is a
// line through the point along the normalised start tangent. Parameter 3 gives (2, 2 + 3, 0) and
// the end tangent has no influence.
TEST(GeoKubConstruct, CoincidentEndsGiveTheLineAlongTheStartTangent) {
    const GeoVec3 p{2, 2, 0};
    const GeoKub cubic = GeoKub::FromEndTangents(p, {0, 2, 0}, p, {1, 0, 0}, 1.0, 0.0);
    EXPECT_EQ(cubic.parameterLength, 0.0);
    EXPECT_POINTS_WITHIN(cubic.PointAt(0.0), p, 1e-15);
    EXPECT_POINTS_WITHIN(cubic.PointAt(3.0), {2, 5, 0}, 1e-12);
    EXPECT_POINTS_WITHIN(cubic.PointAt(-1.0), {2, 1, 0}, 1e-12);
}

// With end slopes of +1 and -1 the height at mid-parameter is L/8 + L/8 = L/4, which is 2.5 for
// the hump's L = 10. A longer parameter raises it, while both ends stay fixed.
TEST(GeoKubConstruct, TangentFactorBulgesTheCurveButKeepsItsEnds) {
    const GeoKub loose = GeoKub::FromEndTangents({0, 0, 0}, {0, 1, 0}, {10, 0, 0}, {0, -1, 0}, 2.0, 0.0);
    EXPECT_POINTS_WITHIN(loose.PointAt(0.0), {0, 0, 0}, 1e-12);
    EXPECT_POINTS_WITHIN(loose.PointAt(loose.parameterLength), {10, 0, 0}, 1e-9);
    // The longer parameter with unit end derivatives lets the curve rise higher than the hump.
    EXPECT_GT(loose.PointAt(loose.parameterLength / 2.0).y, Hump().PointAt(5.0).y);
}

// ---- Evaluation and tangent --------------------------------------------------------------------

TEST(GeoKubEvaluate, TangentFollowsTheDerivativeAndTheEnds) {
    // Inside the span the tangent must be the normalised derivative; outside it must freeze at the
    // end value. Without the freeze, the derivative at 14 would be (-3.36, -1.8, 0) rather than
    // pointing along -Y.
    const GeoKub hump = Hump();
    for (double u : {0.0, 2.0, 5.0, 9.0, 10.0})
        EXPECT_POINTS_WITHIN(hump.TangentAt(u), GeoVec3Normalized(FirstDerivative(hump, u)), 1e-15) << u;
    EXPECT_POINTS_WITHIN(hump.TangentAt(-4.0), gUnitY, 1e-15);
    EXPECT_POINTS_WITHIN(hump.TangentAt(14.0), -gUnitY, 1e-15);
}

// Each invalid case changes one field of a fresh hump, so a failure points to a single cause. The
// negative coefficient shows that its magnitude counts, not its signed value.
TEST(GeoKubEvaluate, ValidityLimitsCoefficientsAndPoint) {
    EXPECT_TRUE(Hump().IsValid());
    GeoKub large = Hump();
    large.quadraticCoefficient.z = -1e8;
    EXPECT_FALSE(large.IsValid());
    GeoKub far = Hump();
    far.constantCoefficient.x = 9e7;
    EXPECT_FALSE(far.IsValid());
}

// ---- Parameterisation and comparison -----------------------------------------------------------

TEST(GeoKubParameter, ReverseRetracesTheCurveWithItsOffset) {
    // Reversal maps parameter t to -t and turns the tangent round. The curve carries a non-zero
    // offset and a moved start, since a Reverse that forgot either would still pass on a plain
    // hump.
    GeoKub curve = Hump();
    curve.offsetVector = {0, 0, 0.7};
    curve.MoveStartTo(2.0);
    GeoKub reversed = curve;
    reversed.Reverse();
    for (double t : {-5.0, -2.0, 0.0, 3.0, 7.9, 12.0}) {
        SCOPED_TRACE(t);
        EXPECT_POINTS_WITHIN(reversed.PointAt(-t), curve.PointAt(t), 1e-9);
        EXPECT_POINTS_WITHIN(reversed.TangentAt(-t), -curve.TangentAt(t), 1e-9);
    }
    // Reversing twice must restore the stored fields as well as the shape. The flag and the offset
    // must come back exactly, the shift to within a few units of rounding.
    reversed.Reverse();
    EXPECT_EQ(reversed.reversed, curve.reversed);
    EXPECT_EQ(reversed.offsetVector, curve.offsetVector);
    EXPECT_DOUBLE_EQ(reversed.parameterShift, curve.parameterShift);
    for (double t : {-1.0, 4.0, 11.0})
        EXPECT_POINTS_WITHIN(reversed.PointAt(t), curve.PointAt(t), 1e-12);
}

// Scaling changes the coefficients and leaves the length at 10, so inside the span PointAt(t) is
// simply doubled. The continuations differ: they advance one unit of distance per unit of
// parameter, so PointAt(12) is (20, -2, 0) and not twice the hump's (10, -2, 0).
TEST(GeoKubParameter, ScaleKeepsTheParameter) {
    const GeoKub hump = Hump();
    GeoKub scaled = hump;
    scaled.ScaleAbout(gOrigin, 2.0);
    EXPECT_EQ(scaled.parameterLength, hump.parameterLength);
    EXPECT_EQ(scaled.parameterShift, hump.parameterShift);
    for (double t : {0.0, 3.0, 7.5, 10.0})
        EXPECT_POINTS_WITHIN(scaled.PointAt(t), hump.PointAt(t) * 2.0, 1e-9) << t;
    // The continuations stay parameterised by distance along the scaled end tangents.
    EXPECT_POINTS_WITHIN(scaled.PointAt(12.0), GeoVec3{20, 0, 0} - gUnitY * 2.0, 1e-9);
    EXPECT_POINTS_WITHIN(scaled.PointAt(-1.0), -gUnitY, 1e-9);
}

// Moving the start renumbers the parameter without moving any point, so the curves still compare
// as the same.
TEST(GeoKubCompare, SameCurveIgnoresShiftButNotShapeOrOffset) {
    const GeoKub hump = Hump();
    GeoKub moved = hump;
    moved.MoveStartTo(3.0);
    EXPECT_TRUE(hump.IsSameCurve(moved));
    GeoKub shifted = hump;
    shifted.constantCoefficient.y += 0.5 * gTolerance;
    EXPECT_TRUE(hump.IsSameCurve(shifted));
    // The displacement adds up to 2.5 times gTolerance here, because the earlier half is still in
    // place.
    shifted.constantCoefficient.y += 2.0 * gTolerance;
    EXPECT_FALSE(hump.IsSameCurve(shifted));
    GeoKub offset = hump;
    offset.offsetVector = {0, 0, 1};
    EXPECT_FALSE(hump.IsSameCurve(offset));
    GeoKub longer = hump;
    // The coefficients still match, but the polynomial now ends elsewhere, so the length has to
    // take part in the comparison.
    longer.parameterLength += 0.1;
    EXPECT_FALSE(hump.IsSameCurve(longer));
    EXPECT_FALSE(hump.IsSameCurve(GeoGrd({0, 0, 0}, gUnitY)));
}

// ---- Closest point -----------------------------------------------------------------------------

TEST(GeoKubClosest, ContinuationsAndClampedIntervals) {
    // The end continuation runs down x = 10 from parameter 10, so a point 4 below the end has its
    // foot at 10 + 4 = 14, whatever its sideways distance. Limited to 0..10, the same query must
    // stop at the end point.
    const GeoKub hump = Hump();
    const GeoVec3 below{10.3, -4.0, 0.0}; // beside the end continuation, 4 below the end
    EXPECT_NEAR(hump.ClosestParameter(below), 14.0, 1e-6);
    GeoVec3 foot;
    EXPECT_DOUBLE_EQ(hump.ClosestPointInRange(below, foot, 0.0, 10.0, GeoFineTolerance()), 10.0);
    EXPECT_POINTS_WITHIN(foot, {10, 0, 0}, 1e-12);
    EXPECT_NEAR(hump.ClosestParameter({-0.5, -3.0, 0.0}), -3.0, 1e-6);
    // An empty range returns its own start and does not write the foot. A caller must not read the
    // foot afterwards unless it set a value first.
    GeoVec3 untouched{1, 2, 3};
    EXPECT_EQ(hump.ClosestPointInRange(below, untouched, 2.0, 2.0, GeoFineTolerance()), 2.0);
    EXPECT_EQ(untouched, GeoVec3(1, 2, 3));
}

// Under the arch the distance can have a local minimum on each leg, so a search that settles for
// the first one fails here. The samples lie 0.005 apart in parameter.
TEST(GeoKubClosest, FootIsNearestAmongDenseSamples) {
    const unsigned seed = 4711;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-2.0, 12.0);
    const GeoKub hump = Hump();
    for (int trial = 0; trial < 40; ++trial) {
        const GeoVec3 q{coordinate(random), coordinate(random) * 0.5, 0.0};
        GeoVec3 foot;
        const double t = hump.ClosestPointInRange(q, foot, 0.0, 10.0, GeoFineTolerance());
        double nearest = gInfinite;
        for (int i = 0; i <= 2000; ++i)
            nearest = std::min(nearest, GeoVec3Distance(q, hump.PointAt(10.0 * i / 2000.0)));
        // The check is one-sided: the true foot may lie closer than every sample, but it must not
        // lie farther away than the best of them.
        EXPECT_LE(GeoVec3Distance(q, foot), nearest + 1e-6) << "trial " << trial << ", t = " << t;
    }
}

// ---- Offsets -----------------------------------------------------------------------------------

TEST(GeoKubOffset, TowardPointGoesToThePointsSide) {
    // The given point picks the side, so the sign of d must not matter: both values move the apex
    // from y = 2.5 down to 0.5.
    const GeoKub hump = Hump();
    const GeoVec3 inside{5.0, 1.0, 0.0}; // below the apex (5, 2.5): right of the travel
    for (double d : {2.0, -2.0}) {
        SCOPED_TRACE(d);
        const std::unique_ptr<GeoKrv> offset = hump.OffsetTowardPointCurve(d, inside);
        EXPECT_POINTS_WITHIN(offset->PointAt(5.0), {5.0, 0.5, 0.0}, 1e-9);
    }
}

TEST(GeoKubOffset, OffsetCurveKeepsItsDistanceOnTheSignedSide) {
    const GeoKub hump = Hump();
    for (double d : {1.5, -1.5}) {
        SCOPED_TRACE(d);
        double t0 = 0.0;
        double t1 = 10.0;
        const std::unique_ptr<GeoKrv> offset = hump.OffsetCurve(d, gUnitZ, t0, t1);
        ASSERT_NE(offset, nullptr);
        for (double t : {0.0, 2.0, 5.0, 8.5, 10.0}) {
            const GeoVec3 expected = hump.PointAt(t) + GeoVec3Cross(gUnitZ, hump.TangentAt(t)) * d;
            EXPECT_POINTS_WITHIN(offset->PointAt(t), expected, 1e-9) << t;
        }
        // The limits are passed by reference and may be changed by the call. For this offset they
        // must still be 0 and 10.
        EXPECT_NEAR(t0, 0.0, 1e-6);
        EXPECT_NEAR(t1, 10.0, 1e-6);
    }
}

// The nearest point of the hump to (5, 6, 0) is its apex, 3.5 away. That distance becomes the
// offset, so it must also be found at a parameter far from the apex.
TEST(GeoKubOffset, ParallelThroughPointPassesThroughIt) {
    const GeoKub hump = Hump();
    const GeoVec3 through{5.0, 6.0, 0.0};
    const std::unique_ptr<GeoKrv> parallel = hump.ParallelThroughPoint(through);
    EXPECT_POINTS_WITHIN(parallel->ClosestPoint(through), through, 1e-6);
    EXPECT_NEAR(GeoVec3Distance(parallel->PointAt(2.0), hump.PointAt(2.0)), 3.5, 1e-9);
}

// ---- Transformations carry the offset vector ---------------------------------------------------

TEST(GeoKubTransform, OffsetCurveStaysTheOffsetOfTheImage) {
    // An offset side defined by a cross product flips when a mapping reverses handedness. The
    // mirrors in a plane and at a point, the negative scaling and the flipped frame all do so; the
    // mirror at a line is a half turn and does not. Comparing against mapped points catches an
    // offset that ends up on the wrong side.
    const GeoGrd axis({1, 2, -1}, {1, -1, 2});
    const GeoPlane plane = GeoPlaneFromPointNormal({0.5, 0.5, 0}, {1, 2, 0.5});
    const GeoVec3 centre{2, -1, 0.5};
    GeoAxes mirroredFrame = GeoAxesFromXY({1, 1, 1}, {0, 1, 1}, {1, 0, 0});
    GeoAxesFlipY(mirroredFrame);
    struct Case {
        const char* name;
        // Both functions of a case must describe the same mapping, one applied to a whole curve in
        // place, the other to a single point. Mind that the curve methods and the point functions
        // take their arguments in different orders.
        std::function<void(GeoKrv&)> curve;
        std::function<GeoVec3(GeoVec3)> point;
        bool keepsContinuations = true; // a scaling keeps the parameter only on the polynomial
    } cases[] = {
        {"rotate about x", [](GeoKrv& c) { c.RotateAboutX(0.7); },
         [](GeoVec3 p) { return GeoVec3RotateAboutX(p, 0.7); }},
        {"rotate about z", [](GeoKrv& c) { c.RotateAboutZ(-2.0); },
         [](GeoVec3 p) { return GeoVec3RotatedXY(p, -2.0); }},
        {"rotate about axis", [&](GeoKrv& c) { c.RotateAboutAxis(axis, 0.9); },
         [&](GeoVec3 p) { return GeoVec3RotateAboutAxis(p, 0.9, axis); }},
        {"mirror in plane", [&](GeoKrv& c) { c.MirrorInPlane(plane); },
         [&](GeoVec3 p) { return GeoVec3MirrorInPlane(p, plane); }},
        {"mirror at line", [&](GeoKrv& c) { c.MirrorAtLine(axis); },
         [&](GeoVec3 p) { return GeoVec3MirrorAtLine(p, axis); }},
        {"mirror at point", [&](GeoKrv& c) { c.MirrorAtPoint(centre); },
         [&](GeoVec3 p) { return GeoVec3MirrorAtPoint(p, centre); }},
        {"scale negative", [&](GeoKrv& c) { c.ScaleAbout(centre, -1.5); },
         [&](GeoVec3 p) { return GeoVec3ScaleAbout(p, -1.5, centre); }, false},
        {"from mirrored frame", [&](GeoKrv& c) { c.TransformFromFrame(mirroredFrame); },
         [&](GeoVec3 p) { return GeoVec3ToGlobal(p, mirroredFrame); }},
        {"to mirrored frame", [&](GeoKrv& c) { c.TransformToFrame(mirroredFrame); },
         [&](GeoVec3 p) { return GeoVec3ToLocal(p, mirroredFrame); }},
    };
    // The point lies 1.5 above the apex, so the curve under test has a non-zero offset. With a
    // zero offset the side could never go wrong.
    const std::unique_ptr<GeoKrv> offset = Hump().ParallelThroughPoint({5.0, 4.0, 0.0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes its own clone, so no mapping builds on the previous one.
        std::unique_ptr<GeoKrv> image = offset->Clone();
        c.curve(*image);
        for (double t : {-2.0, 1.0, 5.0, 9.0, 12.0}) {
            // At -2 and 12 the scaled curve has moved 2 units along its continuation, but the
            // mapped point has moved 1.5 * 2 = 3, so these two samples cannot agree.
            if (!c.keepsContinuations && (t < 0.0 || t > 10.0))
                continue;
            EXPECT_POINTS_WITHIN(image->PointAt(t), c.point(offset->PointAt(t)), 1e-9) << "t = " << t;
        }
    }
}

// ---- Planes ------------------------------------------------------------------------------------

TEST(GeoKubPlane, PlanarCubicsHaveTheirCarrierPlane) {
    const GeoKub hump = Hump();
    EXPECT_TRUE(hump.IsPlanar());
    const GeoPlane plane = hump.CarrierPlane();
    // The sign of the normal is left open, since both directions describe the same plane.
    EXPECT_NEAR(std::fabs(plane.normal.z), 1.0, 1e-12);
    EXPECT_TRUE(hump.LiesInPlane(GeoPlaneFromPointNormal({3, 3, 0}, gUnitZ)));
    // The plane y = 0 holds both end points of the hump but not its arch, so testing the ends
    // alone would not be enough.
    EXPECT_FALSE(hump.LiesInPlane(GeoPlaneFromPointNormal({0, 0, 0}, gUnitY)));

    // Parallel end tangents: the plane comes from the start tangent and the chord.
    const GeoKub wave = GeoKub::FromEndTangents({0, 0, 0}, {1, 0, 1}, {4, 0, 0}, {1, 0, 1}, 1.0, 0.0);
    ASSERT_TRUE(wave.IsPlanar());
    EXPECT_NEAR(std::fabs(wave.CarrierPlane().normal.y), 1.0, 1e-12);

    // The start tangent, the end tangent and the chord point along Y, Z and X, so no plane can
    // hold all three. The carrier plane reports this through an undefined point.
    const GeoKub twisted = GeoKub::FromEndTangents({0, 0, 0}, {0, 1, 0}, {4, 0, 0}, {0, 0, 1}, 1.0, 0.0);
    EXPECT_FALSE(twisted.IsPlanar());
    EXPECT_EQ(twisted.CarrierPlane().point, gUndefinedPoint);

    // A straight curve lies in infinitely many planes: it counts as planar, yet its carrier plane
    // has a zero normal. Planarity alone therefore does not promise a usable normal.
    const GeoKub straight = GeoKub::FromEndTangents({0, 0, 0}, gZeroVector, {1, 2, 3}, gZeroVector, 1.0, 0.0);
    EXPECT_TRUE(straight.IsPlanar());
    EXPECT_EQ(straight.CarrierPlane().normal, gZeroVector);
}
