// Tests of the cubic Bezier curve GeoBz3: stored length, evaluation and tangent against the
// Bernstein form, continuations, reversal of the four points, comparison, validity and the
// plane queries of a curve that may leave its plane.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "kernel/GeoBz2.h"
#include "kernel/GeoBz3.h"
#include "kernel/GeoPlane.h"
#include "tests/support/GeoTestAssert.h"

namespace {

// An S-shaped cubic in z = 0.
GeoBz3 SCurve() {
    // The points are symmetric about (2, 0, 0), and both end legs have the direction (1, 2, 0).
    // The expected midpoint and continuations below rely on this.
    return GeoBz3({0.0, 0.0, 0.0}, {1.0, 2.0, 0.0}, {3.0, -2.0, 0.0}, {4.0, 0.0, 0.0}, 0.0);
}

GeoVec3 Bernstein(const GeoBz3& c, double u) {
    const double v = 1.0 - u;
    // Ignores the offset and the shift, so callers convert u to t themselves and compare only
    // curves without an offset.
    return c.start * (v * v * v) + c.control * (3 * u * v * v) + c.control2 * (3 * u * u * v) +
           c.end * (u * u * u);
}

GeoVec3 BernsteinDerivative(const GeoBz3& c, double u) {
    const double v = 1.0 - u;
    // The full derivative with respect to u, not t. The test normalises it, so the missing factor
    // 1 / L makes no difference.
    return (c.control - c.start) * (3 * v * v) + (c.control2 - c.control) * (6 * u * v) +
           (c.end - c.control2) * (3 * u * u);
}

} // namespace

TEST(GeoBz3Evaluate, StoredLengthIsThePolygonThroughTheMidpointLevel) {
    const GeoBz3 curve = SCurve();
    // A = (P0 + 2 C1 + C2) / 4 = (1.25, 0.5, 0), B = (C1 + 2 C2 + P3) / 4 = (2.75, -0.5, 0).
    const double expected = std::hypot(1.25, 0.5) + std::hypot(1.5, 1.0) + std::hypot(1.25, 0.5);
    EXPECT_NEAR(curve.StoredLength(), expected, 1e-14);
    // The curve's own midpoint lies halfway between A and B.
    EXPECT_POINTS_WITHIN(curve.PointAt(curve.StoredLength() / 2.0), {2.0, 0.0, 0.0}, 1e-12);
}

TEST(GeoBz3Evaluate, FollowsTheBernsteinFormAndItsDerivative) {
    GeoBz3 curve({1.0, -1.0, 2.0}, {2.0, 3.0, 0.0}, {5.0, 1.0, 1.0}, {6.0, -2.0, -1.0}, 0.0);
    // Moves the natural start to t = -0.4, hence the subtraction of 0.4 in the loop: u = 0 is
    // evaluated at t = -0.4.
    curve.MoveStartTo(0.4);
    const double length = curve.StoredLength();
    for (double u : {0.0, 0.1, 0.45, 0.8, 1.0}) {
        SCOPED_TRACE(u);
        const double t = u * length - 0.4;
        EXPECT_POINTS_WITHIN(curve.PointAt(t), Bernstein(curve, u), 1e-12);
        EXPECT_POINTS_WITHIN(curve.TangentAt(t), GeoVec3Normalized(BernsteinDerivative(curve, u)), 1e-12);
    }
}

TEST(GeoBz3Evaluate, ContinuesAlongTheEndLegs) {
    const GeoBz3 curve = SCurve();
    const double length = curve.StoredLength();
    // Past the end the curve runs straight along end - control2 = (1, 2, 0) at unit speed, so two
    // units of t are two units of distance.
    EXPECT_POINTS_WITHIN(curve.PointAt(length + 2.0), curve.end + GeoVec3Normalized({1.0, 2.0, 0.0}) * 2.0,
                         1e-12);
    // The start is the origin, so the expected point is just the unit vector of the first leg
    // times -3.
    EXPECT_POINTS_WITHIN(curve.PointAt(-3.0), GeoVec3Normalized({1.0, 2.0, 0.0}) * -3.0, 1e-12);
    EXPECT_POINTS_WITHIN(curve.TangentAt(length + 2.0), GeoVec3Normalized({1.0, 2.0, 0.0}), 1e-15);
}

TEST(GeoBz3Evaluate, FourEqualPointsGiveTheStartEverywhere) {
    const GeoVec3 p{-2.0, 1.0, 4.0};
    const GeoBz3 point(p, p, p, p, 0.0);
    // A zero length must not lead to a division in PointAt, which is then expected to give the
    // start point for parameters on both sides of zero.
    EXPECT_EQ(point.StoredLength(), 0.0);
    for (double t : {-1.0, 0.0, 0.5, 3.0})
        EXPECT_EQ(point.PointAt(t), p);
}

TEST(GeoBz3Parameter, ReverseSwapsBothControlPoints) {
    const GeoBz3 curve = SCurve();
    GeoBz3 reversed = curve;
    reversed.Reverse();
    EXPECT_EQ(reversed.start, curve.end);
    EXPECT_EQ(reversed.control, curve.control2);
    EXPECT_EQ(reversed.control2, curve.control);
    EXPECT_EQ(reversed.end, curve.start);
    // With L about 4.495 these values cover the start continuation, the start, the interior up to
    // just before the end, and the end continuation.
    for (double t : {-2.0, 0.0, 0.9, 2.5, 4.4, 8.0})
        EXPECT_POINTS_WITHIN(reversed.PointAt(-t), curve.PointAt(t), 1e-9) << "t = " << t;
}

TEST(GeoBz3Compare, SameCurveOnlyForCubicsWithTheSameFourPoints) {
    const GeoBz3 curve = SCurve();
    EXPECT_TRUE(curve.IsSameCurve(SCurve()));
    GeoBz3 nearCopy = SCurve();
    // Only the second control point is moved, since it is the point a quadratic lacks and a
    // comparison limited to the other three would miss.
    nearCopy.control2.y += 0.5 * gTolerance;
    EXPECT_TRUE(curve.IsSameCurve(nearCopy));
    GeoBz3 otherControl = SCurve();
    otherControl.control2.y += 3.0 * gTolerance;
    EXPECT_FALSE(curve.IsSameCurve(otherControl));
    // Shares start, first control and end with the cubic, so only the kind of curve and the second
    // control point tell them apart. Both directions are asked.
    const GeoBz2 quadratic(curve.start, curve.control, curve.end, 0.0);
    EXPECT_FALSE(curve.IsSameCurve(quadratic));
    EXPECT_FALSE(quadratic.IsSameCurve(curve));
}

TEST(GeoBz3Compare, AnUndefinedSecondControlPointMakesTheCurveInvalid) {
    GeoBz3 curve = SCurve();
    EXPECT_TRUE(curve.IsValid());
    // The other three points remain defined, so validity has to look at control2 as well.
    curve.control2 = gUndefinedPoint;
    EXPECT_FALSE(curve.IsValid());
}

TEST(GeoBz3Clone, CopiesEveryField) {
    GeoBz3 curve = SCurve();
    // The offset and the shift get nonzero values so that a clone which drops either one is
    // noticed.
    curve.offsetVector = {0.0, 0.0, 0.5};
    curve.MoveStartTo(1.0);
    const std::unique_ptr<GeoKrv> copy = curve.Clone();
    // Must hold before the static_cast below, which does not check the type itself; the assertion
    // ends the test if it fails.
    ASSERT_EQ(copy->TypeCode(), CURVE_BEZIER3);
    EXPECT_STREQ(copy->TypeName(), "GeoBz3");
    const auto& clone = static_cast<const GeoBz3&>(*copy);
    EXPECT_EQ(clone.control2, curve.control2);
    EXPECT_EQ(clone.offsetVector, curve.offsetVector);
    EXPECT_EQ(clone.parameterShift, curve.parameterShift);
    EXPECT_EQ(clone.StoredLength(), curve.StoredLength());
}

TEST(GeoBz3Plane, PlanarWhenTheFourPointsAre) {
    // A zero normal marks the rows without a carrier plane. That covers two different cases: the
    // lifted control point, which is not planar, and the straight cubic, which is planar but fixes
    // no single plane.
    struct Case {
        const char* name;
        GeoBz3 curve;
        bool planar;
        GeoVec3 normal; // expected carrier normal up to sign; zero for none
    } cases[] = {
        {"S-curve in z = 0", SCurve(), true, gUnitZ},
        {"second control lifted", GeoBz3({0, 0, 0}, {1, 2, 0}, {3, -2, 1}, {4, 0, 0}, 0.0), false,
         gZeroVector},
        {"tilted plane", GeoBz3({0, 0, 0}, {1, 0, 1}, {1, 2, 1}, {0, 2, 0}, 0.0), true,
         GeoVec3Normalized({1, 0, -1})},
        // Start, first control and end on one line: the plane comes from the second control.
        {"first three collinear", GeoBz3({0, 0, 0}, {1, 0, 0}, {3, 2, 0}, {4, 0, 0}, 0.0), true, gUnitZ},
        {"straight", GeoBz3({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}, 0.0), true, gZeroVector},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.curve.IsPlanar(), c.planar);
        const GeoPlane plane = c.curve.CarrierPlane();
        if (c.normal == gZeroVector) {
            EXPECT_FALSE(GeoPlaneIsValid(plane));
            continue;
        }
        // A failure here ends the whole test and not just this row, because the checks below need
        // a usable plane.
        ASSERT_TRUE(GeoPlaneIsValid(plane));
        // Both normals have unit length, so an absolute dot product of 1 means they are parallel.
        // The sign is left open because it depends on the order of the points.
        EXPECT_NEAR(std::fabs(GeoVec3Dot(plane.normal, c.normal)), 1.0, 1e-12);
        EXPECT_TRUE(c.curve.LiesInPlane(plane));
        // The curve itself, not only its points, lies in the plane.
        for (double t : {0.5, 1.5, 2.5})
            EXPECT_NEAR(GeoPlaneDistanceToPoint(plane, c.curve.PointAt(t)), 0.0, 1e-12);
    }
}
