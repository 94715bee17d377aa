// Tests of the Bezier segment factories: the quadratic and cubic curve from their points and
// the piece of a Bezier curve between the feet of two points.
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/GeoBz2.h"
#include "kernel/GeoBz3.h"
#include "kernel/GeoSegBezierFactory.h"
#include "tests/support/GeoTestAssert.h"

// Builds Bezier segments through the factories and checks the parameter interval, the end and
// middle points and the stored curve of the results. Parameters run in units of the curve's stored
// length instead of 0 to 1, so the piece tests first take points from a curve at chosen
// parameters, then expect the factory to find those parameters again by projection.
TEST(GeoSegBezierFactory, QuadraticRunsOverItsStoredLength) {
    const GeoSeg segment = GeoSegMakeQuadBezier({0, 0, 0}, {1, 1, 0}, {2, 0, 0});
    ASSERT_EQ(segment.CurveType(), CURVE_BEZIER2);
    EXPECT_TRUE(segment.IsValid());
    EXPECT_EQ(segment.t0, 0.0);
    // The stored length is that of the two chords through the point at u = 1/2, 2 * sqrt(1 + 0.25)
    // = sqrt(5), not the true arc length of about 2.2956.
    EXPECT_NEAR(segment.t1, 2.2360680, 1e-7);
    EXPECT_EQ(segment.StartPoint(), GeoVec3(0, 0, 0));
    EXPECT_EQ(segment.EndPoint(), GeoVec3(2, 0, 0));
    // u = 1/2: (P0 + 2 C + P2) / 4 = (1, 0.5, 0).
    EXPECT_POINTS_WITHIN(segment.MidPoint(), {1, 0.5, 0}, 1e-12);
}

TEST(GeoSegBezierFactory, CubicRunsOverItsStoredLength) {
    const GeoSeg segment = GeoSegMakeCubicBezier({0, 0, 0}, {0, 3, 0}, {4, 3, 0}, {4, 0, 0});
    ASSERT_EQ(segment.CurveType(), CURVE_BEZIER3);
    // The cast is unchecked; the ASSERT above ends the test first if the curve is of another type.
    const auto& bezier = static_cast<const GeoBz3&>(*segment.curve);
    EXPECT_EQ(bezier.control, GeoVec3(0, 3, 0));
    EXPECT_EQ(bezier.control2, GeoVec3(4, 3, 0));
    EXPECT_EQ(segment.t1, bezier.StoredLength());
    // u = 1/2: (P0 + 3 C1 + 3 C2 + P3) / 8 = (2, 2.25, 0).
    EXPECT_POINTS_WITHIN(segment.MidPoint(), {2, 2.25, 0}, 1e-12);
    EXPECT_EQ(segment.EndPoint(), GeoVec3(4, 0, 0));
}

TEST(GeoSegBezierFactory, CoincidentPointsGiveAnInvalidSegment) {
    const GeoVec3 p{1, 1, 1};
    EXPECT_FALSE(GeoSegMakeQuadBezier(p, p, p).IsValid());
    EXPECT_FALSE(GeoSegMakeCubicBezier(p, p, p, p).IsValid());
}

TEST(GeoSegBezierFactory, PieceRunsBetweenTheFeetOfTwoPoints) {
    const GeoBz3 curve({0, 0, 0}, {0, 3, 0}, {4, 3, 0}, {4, 0, 0}, 0.0);
    const double length = curve.StoredLength();
    const GeoVec3 a = curve.PointAt(0.25 * length);
    const GeoVec3 b = curve.PointAt(0.75 * length);
    struct Case {
        const char* name;
        GeoVec3 from, to;
    } cases[] = {{"forward", a, b}, {"backward", b, a}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The curve lies in z = 0, so lifting the point by 0.5 along z leaves its foot at c.from.
        const GeoSeg piece = GeoSegMakeBezierPiece(curve, c.from + GeoVec3{0, 0, 0.5}, c.to);
        ASSERT_EQ(piece.CurveType(), CURVE_BEZIER3);
        // A piece inside the curve gets its own parameters from 0, and they also increase when the
        // feet come in backward order.
        EXPECT_EQ(piece.t0, 0.0);
        EXPECT_NEAR(piece.t1, 0.5 * length, 1e-6);
        EXPECT_POINTS_WITHIN(piece.StartPoint(), c.from, 1e-6);
        EXPECT_POINTS_WITHIN(piece.EndPoint(), c.to, 1e-6);
        // The feet at 0.25 and 0.75 of the length have their middle at 0.5 in both directions.
        EXPECT_POINTS_WITHIN(piece.MidPoint(), curve.PointAt(0.5 * length), 1e-6);
    }
}

TEST(GeoSegBezierFactory, PieceReachesOntoTheContinuations) {
    GeoBz2 curve({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 0.0);
    curve.offsetVector = {0, 0, 0.25}; // the piece keeps the offset
    const double length = curve.StoredLength();
    // Parameters below 0 or above the length lie on the continuations past the curve's ends.
    const GeoVec3 before = curve.PointAt(-1.0);
    const GeoVec3 beyond = curve.PointAt(length + 2.0);
    const GeoSeg piece = GeoSegMakeBezierPiece(curve, before, beyond);
    // A foot before the start keeps its negative parameter.
    EXPECT_NEAR(piece.t0, -1.0, 1e-6);
    // The far end is likewise not clamped, so the piece spans length + 3 in the curve's own
    // parameters.
    EXPECT_NEAR(piece.t1, length + 2.0, 1e-6);
    EXPECT_POINTS_WITHIN(piece.StartPoint(), before, 1e-6);
    EXPECT_POINTS_WITHIN(piece.EndPoint(), beyond, 1e-6);
    EXPECT_EQ(static_cast<const GeoBz2&>(*piece.curve).offsetVector, curve.offsetVector);
}
