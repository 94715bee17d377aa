// Tests of the helix GeoHlx: parameterisation, the nearest point, projected length,
// re-parameterisation, transforms (with the parameter reversal of reflections) and flattening.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoHlx.h"
#include "kernel/GeoPlane.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The helix of the examples: about Z from (10, 0, 0), pitch 2.
GeoHlx ZHelix() {
    // The arguments are a point on the axis, the axis direction, the start point and the rise per
    // turn. The parameter is arc length on the projected circle, so with radius 10 the angle is t
    // / 10 and a full turn takes 20 pi.
    return GeoHlx(gOrigin, gUnitZ, {10.0, 0.0, 0.0}, 2.0);
}

// A helix about a tilted axis, descending.
GeoHlx TiltedHelix() {
    // The direction is not of unit length and the axis point is not level with the start, so the
    // constructor has to normalise and find the foot. The foot is (1, 2, -1) + 4/6 * (1, -1, 2),
    // about (1.667, 1.333, 0.333), and the radius about 2.887.
    return GeoHlx({1.0, 2.0, -1.0}, {1.0, -1.0, 2.0}, {4.0, 3.0, 0.0}, -1.5);
}

// ---- Construction and evaluation ---------------------------------------------------------------

TEST(GeoHlxConstruct, ExamplePoints) {
    const GeoHlx helix = ZHelix();
    EXPECT_EQ(helix.TypeCode(), CURVE_HELIX);
    EXPECT_STREQ(helix.TypeName(), "GeoHlx");
    EXPECT_VEC_NEAR(helix.PointAt(0.0), {10.0, 0.0, 0.0}, 1e-12);
    // A quarter turn is 5 pi of parameter and rises a quarter pitch.
    EXPECT_VEC_NEAR(helix.PointAt(5.0 * kPi), {0.0, 10.0, 0.5}, 1e-12);
    EXPECT_VEC_NEAR(helix.PointAt(20.0 * kPi), {10.0, 0.0, 2.0}, 1e-12);
    // A negative parameter runs backwards from the start: the angle is -pi / 2 and the height -2 /
    // 4.
    EXPECT_VEC_NEAR(helix.PointAt(-5.0 * kPi), {0.0, -10.0, -0.5}, 1e-12);
    EXPECT_DOUBLE_EQ(helix.Radius(), 10.0);
}

TEST(GeoHlxConstruct, CentreIsTheFootOfTheStartOnTheAxis) {
    // The axis point lies 7 above the start and the direction has length 3. The stored centre must
    // drop to z = 0 and the axis must become a unit vector, or heights along it would be scaled by
    // 3.
    const GeoHlx helix(GeoVec3(0.0, 0.0, 7.0), GeoVec3(0.0, 0.0, 3.0), GeoVec3(10.0, 0.0, 0.0), 2.0);
    EXPECT_VEC_NEAR(helix.center, gOrigin, 1e-15);
    EXPECT_VEC_NEAR(helix.axis, gUnitZ, 1e-15);
    EXPECT_VEC_NEAR(helix.PointAt(0.0), {10.0, 0.0, 0.0}, 1e-15);
    EXPECT_EQ(helix.Center(), helix.center);

    const GeoHlx tilted = TiltedHelix();
    EXPECT_NEAR(GeoVec3Length(tilted.axis), 1.0, 1e-15);
    // The start vector is perpendicular to the axis because the centre is the foot of the start.
    // Turning it about the axis then adds no height, and the rise comes from the pitch alone.
    EXPECT_NEAR(GeoVec3Dot(tilted.startVector, tilted.axis), 0.0, 1e-12);
    EXPECT_VEC_NEAR(tilted.PointAt(0.0), {4.0, 3.0, 0.0}, 1e-12);
}

TEST(GeoHlxConstruct, PointsStayOnTheCylinderAndRiseEvenly) {
    const GeoHlx helix = TiltedHelix();
    const double r = helix.Radius();
    // The samples run from -14 to 14. A turn takes 2 pi * 2.887, about 18.1, so they cover roughly
    // one and a half turns on both sides of the start.
    for (int i = -20; i <= 20; ++i) {
        const double t = 0.7 * i;
        const GeoVec3 w = helix.PointAt(t) - helix.center;
        // The dot product with the unit axis gives the height; what remains of w after taking that
        // part away is the radial vector, whose length must stay at the radius.
        const double height = GeoVec3Dot(w, helix.axis);
        SCOPED_TRACE(t);
        EXPECT_NEAR(GeoVec3Length(w - helix.axis * height), r, 1e-12);
        // The pitch is negative, so the height falls as t grows: at t = 14 it is about -1.16.
        EXPECT_NEAR(height, helix.pitch * t / (2.0 * kPi * r), 1e-12);
    }
}

TEST(GeoHlxConstruct, DegenerateHelixIsTheAxisLine) {
    // The start lies on the axis, so the radius is zero and the angle t / r has no value. The
    // parameter then counts distance along the axis: t = 3 moves z from 4 to 7, and the pitch of 2
    // plays no part.
    const GeoHlx helix({1.0, 1.0, 0.0}, gUnitZ, {1.0, 1.0, 4.0}, 2.0);
    EXPECT_VEC_NEAR(helix.PointAt(0.0), {1.0, 1.0, 4.0}, 1e-15);
    EXPECT_VEC_NEAR(helix.PointAt(3.0), {1.0, 1.0, 7.0}, 1e-15);
    GeoVec3 seed;
    // The result is a fixed 0 here, not the nearest parameter: the point is level with t = 5,
    // which lies inside the range.
    EXPECT_EQ(helix.ClosestPointInRange({5.0, 5.0, 9.0}, seed, -10.0, 10.0, 0.0), 0.0);
    std::vector<GeoVec3> points(64);
    // Zero radius gives an empty polyline even though the buffer has room, so callers must cope
    // with a count of 0.
    EXPECT_EQ(helix.SamplePolyline(2, 64, points.data(), 0.01, 0.0, 5.0), 0);
}

TEST(GeoHlxConstruct, CloneSameCurveAndValidity) {
    const GeoHlx helix = TiltedHelix();
    const std::unique_ptr<GeoKrv> copy = helix.Clone();
    EXPECT_TRUE(copy->IsSameCurve(helix));
    for (double t : {-3.0, 0.0, 5.0})
        EXPECT_VEC_NEAR(copy->PointAt(t), helix.PointAt(t), 1e-12);
    // A pitch difference of 1e-9 is already enough to make two helices different curves.
    GeoHlx otherPitch = helix;
    otherPitch.pitch += 1e-9;
    EXPECT_FALSE(otherPitch.IsSameCurve(helix));
    // The reversed helix covers the same points, but the direction of travel counts in the
    // comparison.
    GeoHlx reversed = helix;
    reversed.Reverse();
    EXPECT_FALSE(reversed.IsSameCurve(helix));

    EXPECT_TRUE(helix.IsValid());
    GeoHlx broken = helix;
    broken.center = gUndefinedPoint;
    EXPECT_FALSE(broken.IsValid());
    // Restoring the copy first makes sure that the second failure comes from the start vector and
    // not from the undefined centre.
    broken = helix;
    broken.startVector = {2e8, 0.0, 0.0};
    EXPECT_FALSE(broken.IsValid());
}

// ---- Nearest point -----------------------------------------------------------------------------

TEST(GeoHlxClosest, ExamplePointsFindTheirTurn) {
    const GeoHlx helix = ZHelix();
    // The direction from the axis gives a quarter turn, which fits 5 pi plus a multiple of 20 pi.
    // The height selects the turn: 0.5 belongs to 5 pi and 2.5 to 25 pi.
    EXPECT_NEAR(helix.ClosestParameter({0.0, 10.0, 2.5}), 25.0 * kPi, 1e-12);
    // The angle about the axis fixes the parameter within the turn, so lying 2 outside the
    // cylinder and 0.1 too low leaves it at 5 pi.
    EXPECT_NEAR(helix.ClosestParameter({0.0, 12.0, 0.4}), 5.0 * kPi, 1e-12);
    // Below the start and behind it: negative parameters.
    EXPECT_NEAR(helix.ClosestParameter({0.0, -10.0, -0.5}), -5.0 * kPi, 1e-12);
    GeoVec3 seed;
    // The range 0 to 1 does not confine the result, which is half a turn on at 10 pi. The seed
    // comes back holding the curve point at that parameter.
    const double t = helix.ClosestPointInRange({-11.0, 0.0, 1.0}, seed, 0.0, 1.0, 0.0);
    EXPECT_NEAR(t, 10.0 * kPi, 1e-12);
    EXPECT_VEC_NEAR(seed, {-10.0, 0.0, 1.0}, 1e-12);
}

TEST(GeoHlxClosest, PointsBesideTheCurveReturnTheirParameter) {
    const unsigned seedValue = 1143;
    SCOPED_TRACE(::testing::Message() << "seed " << seedValue);
    std::mt19937 random(seedValue);
    // The range is just under one turn of the first helix and more than three of the second,
    // either way. Choosing a wrong turn would miss t by about 62.8 or 18.1.
    std::uniform_real_distribution<double> parameter(-60.0, 60.0);
    std::uniform_real_distribution<double> radial(-0.5, 0.5);
    for (const GeoHlx& helix : {ZHelix(), TiltedHelix()}) {
        for (int i = 0; i < 40; ++i) {
            const double t = parameter(random);
            // Moved straight away from the axis: the foot stays at t.
            const GeoVec3 w = helix.PointAt(t) - helix.center;
            const GeoVec3 outward = GeoVec3Normalized(w - helix.axis * GeoVec3Dot(w, helix.axis));
            // The shift is at most 0.5, less than both radii, so the point stays on its side of
            // the axis. Crossing the axis would change the angle by half a turn.
            const GeoVec3 point = helix.PointAt(t) + outward * radial(random);
            SCOPED_TRACE(t);
            EXPECT_NEAR(helix.ClosestParameter(point), t, 1e-9);
        }
    }
}

// ---- Measures and re-parameterisation ----------------------------------------------------------

TEST(GeoHlxMeasure, LengthIsThatOfTheProjection) {
    const GeoHlx helix = ZHelix();
    // The rise is left out: the true arc of this turn is sqrt((20 pi)^2 + 2^2), about 62.86,
    // against the expected 62.83.
    EXPECT_DOUBLE_EQ(helix.LengthBetween(0.0, 20.0 * kPi), 20.0 * kPi);
    EXPECT_DOUBLE_EQ(helix.LengthBetween(3.0, 5.0), 2.0);
    EXPECT_EQ(helix.AxisVector(), gUnitZ);
    EXPECT_FALSE(helix.IsClosed());
    EXPECT_EQ(helix.Period(), gInfinite);
    EXPECT_FALSE(helix.IsPlanar());
    // The plane contains the start point and the projected circle, yet the curve leaves it as soon
    // as it rises.
    EXPECT_FALSE(helix.LiesInPlane(GeoPlaneFromPointNormal(gOrigin, gUnitZ)));
    const GeoPlane plane = TiltedHelix().CarrierPlane();
    EXPECT_VEC_NEAR(plane.normal, TiltedHelix().axis, 1e-15);
    EXPECT_VEC_NEAR(plane.point, TiltedHelix().center, 1e-15);
}

TEST(GeoHlxParameter, ReverseAndMoveStartTo) {
    const GeoHlx original = TiltedHelix();
    GeoHlx reversed = ZHelix();
    reversed.Reverse();
    EXPECT_VEC_NEAR(reversed.PointAt(-5.0 * kPi), {0.0, 10.0, 0.5}, 1e-12);

    GeoHlx moved = ZHelix();
    // Centre and start vector have to move together: the quarter turn swings the start to +Y and
    // lifts the centre by 2 / 4, keeping it level with the new start.
    moved.MoveStartTo(5.0 * kPi);
    EXPECT_VEC_NEAR(moved.center, {0.0, 0.0, 0.5}, 1e-12);
    EXPECT_VEC_NEAR(moved.startVector, {0.0, 10.0, 0.0}, 1e-12);

    GeoHlx tiltedReversed = original;
    tiltedReversed.Reverse();
    GeoHlx tiltedMoved = original;
    tiltedMoved.MoveStartTo(-4.2);
    for (double t : {-9.0, 0.0, 2.5, 17.0}) {
        SCOPED_TRACE(t);
        EXPECT_VEC_NEAR(tiltedReversed.PointAt(t), original.PointAt(-t), 1e-12);
        EXPECT_VEC_NEAR(tiltedMoved.PointAt(t), original.PointAt(t - 4.2), 1e-12);
    }
    tiltedReversed.Reverse();
    EXPECT_TRUE(tiltedReversed.IsSameCurve(original));
}

// ---- Transforms --------------------------------------------------------------------------------

TEST(GeoHlxTransform, ScaleAboutExampleAndNegativeFactor) {
    GeoHlx helix = ZHelix();
    helix.ScaleAbout(gOrigin, 2.0);
    EXPECT_VEC_NEAR(helix.startVector, {20.0, 0.0, 0.0}, 1e-15);
    EXPECT_EQ(helix.pitch, 4.0);
    EXPECT_EQ(helix.axis, gUnitZ);
    // With the radius doubled to 20, a quarter turn takes 10 pi and rises 4 / 4.
    EXPECT_VEC_NEAR(helix.PointAt(10.0 * kPi), {0.0, 20.0, 1.0}, 1e-12);

    const GeoVec3 c(1.0, -1.0, 2.0);
    const GeoHlx original = TiltedHelix();
    GeoHlx scaled = original;
    // A negative factor also reflects through c. The parameter still scales by the size of the
    // factor, 0.5, and keeps its sign, unlike under MirrorAtPoint.
    scaled.ScaleAbout(c, -0.5);
    for (double t : {-6.0, 0.0, 3.0})
        EXPECT_VEC_NEAR(scaled.PointAt(0.5 * t), c + (original.PointAt(t) - c) * -0.5, 1e-12);
}

TEST(GeoHlxTransform, MirrorInXYExample) {
    GeoHlx helix = ZHelix();
    // Axis and pitch both change sign. At -5 pi the turn of -90 degrees about -Z leads to +Y, and
    // the height -2 * -1/4 = 0.5 along -Z gives z = -0.5.
    helix.MirrorInPlane(GeoPlaneFromPointNormal(gOrigin, gUnitZ));
    EXPECT_VEC_NEAR(helix.axis, {0.0, 0.0, -1.0}, 1e-15);
    EXPECT_VEC_NEAR(helix.startVector, {10.0, 0.0, 0.0}, 1e-15);
    EXPECT_EQ(helix.pitch, -2.0);
    EXPECT_VEC_NEAR(helix.PointAt(-5.0 * kPi), {0.0, 10.0, -0.5}, 1e-12);
}

TEST(GeoHlxTransform, MotionsKeepAndReflectionsReverseTheParameter) {
    const GeoGrd line({1.0, 0.0, 2.0}, {1.0, 2.0, -1.0});
    const GeoPlane plane = GeoPlaneFromPointNormal({0.5, 1.0, 0.0}, {1.0, -1.0, 2.0});
    const GeoVec3 q(2.0, -1.0, 0.5);
    const GeoAxes rotated = GeoAxesFromXY({3.0, 1.0, -2.0}, {1.0, 1.0, 0.0}, {0.0, 1.0, 1.0});
    GeoAxes mirrored = rotated;
    // Flipping one axis changes the handedness of the frame, so converting with it includes a
    // reflection.
    GeoAxesFlipZ(mirrored);

    struct Case {
        const char* name;
        std::function<void(GeoHlx&)> apply;
        // Moves a single point with the plain vector functions, giving an expected position that
        // does not depend on how the helix updates its fields.
        std::function<GeoVec3(GeoVec3)> image;
        double parameterSign; // the image of the old point at t is the new point at sign * t
    };
    // Reflections in a plane, at a point or through the mirrored frame reverse the sense of
    // turning and have sign -1. Mirroring at a line is a half turn in space, hence a motion with
    // sign 1.
    const std::vector<Case> cases = {
        {"translate",
         [](GeoHlx& h) {
             h.Translate({1.0, 2.0, 3.0});
         },
         [](GeoVec3 p) { return p + GeoVec3(1.0, 2.0, 3.0); }, 1.0},
        {"translate back",
         [](GeoHlx& h) {
             h.TranslateBack({1.0, 2.0, 3.0});
         },
         [](GeoVec3 p) { return p - GeoVec3(1.0, 2.0, 3.0); }, 1.0},
        {"rotate about line", [&](GeoHlx& h) { h.RotateAboutAxis(line, 0.7); },
         [&](GeoVec3 p) { return GeoVec3RotateAboutAxis(p, 0.7, line); }, 1.0},
        {"rotate about x", [](GeoHlx& h) { h.RotateAboutX(0.4); },
         [](GeoVec3 p) { return GeoVec3RotateAboutX(p, 0.4); }, 1.0},
        {"rotate about y", [](GeoHlx& h) { h.RotateAboutY(-0.9); },
         [](GeoVec3 p) { return GeoVec3RotateAboutY(p, -0.9); }, 1.0},
        {"rotate about z", [](GeoHlx& h) { h.RotateAboutZ(1.1); },
         [](GeoVec3 p) { return GeoVec3RotatedXY(p, 1.1); }, 1.0},
        {"from frame", [&](GeoHlx& h) { h.TransformFromFrame(rotated); },
         [&](GeoVec3 p) { return GeoVec3ToGlobal(p, rotated); }, 1.0},
        {"to frame", [&](GeoHlx& h) { h.TransformToFrame(rotated); },
         [&](GeoVec3 p) { return GeoVec3ToLocal(p, rotated); }, 1.0},
        {"from mirrored frame", [&](GeoHlx& h) { h.TransformFromFrame(mirrored); },
         [&](GeoVec3 p) { return GeoVec3ToGlobal(p, mirrored); }, -1.0},
        {"to mirrored frame", [&](GeoHlx& h) { h.TransformToFrame(mirrored); },
         [&](GeoVec3 p) { return GeoVec3ToLocal(p, mirrored); }, -1.0},
        {"mirror in plane", [&](GeoHlx& h) { h.MirrorInPlane(plane); },
         [&](GeoVec3 p) { return GeoVec3MirrorInPlane(p, plane); }, -1.0},
        {"mirror at line", [&](GeoHlx& h) { h.MirrorAtLine(line); },
         [&](GeoVec3 p) { return GeoVec3MirrorAtLine(p, line); }, 1.0},
        {"mirror at point", [&](GeoHlx& h) { h.MirrorAtPoint(q); }, [&](GeoVec3 p) { return q * 2.0 - p; },
         -1.0},
    };
    const GeoHlx original = TiltedHelix();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The transforms work in place, so each case starts from a fresh copy.
        GeoHlx moved = original;
        c.apply(moved);
        for (double t : {-7.0, 0.0, 1.9, 12.0})
            EXPECT_VEC_NEAR(moved.PointAt(c.parameterSign * t), c.image(original.PointAt(t)), 1e-11);
    }
}

// ---- Offsets -----------------------------------------------------------------------------------

TEST(GeoHlxOffset, OffsetsAreCopiesOfTheHelix) {
    const GeoHlx helix = TiltedHelix();
    // The point, the distance and the side have no effect on the result: these calls return the
    // same helix.
    EXPECT_TRUE(helix.ParallelThroughPoint({9.0, 9.0, 9.0})->IsSameCurve(helix));
    EXPECT_TRUE(helix.OffsetTowardPointCurve(2.0, {9.0, 9.0, 9.0})->IsSameCurve(helix));
    // The interval is handed over in variables and read back below; as the curve does not change,
    // its limits must not either.
    double t0 = 0.0;
    double t1 = 10.0;
    const std::unique_ptr<GeoKrv> offset = helix.OffsetCurve(1.0, gUnitZ, t0, t1);
    ASSERT_NE(offset, nullptr);
    EXPECT_TRUE(offset->IsSameCurve(helix));
    EXPECT_NEAR(t0, 0.0, 1e-9);
    EXPECT_NEAR(t1, 10.0, 1e-9);
}

// ---- Flattening --------------------------------------------------------------------------------

TEST(GeoHlxSample, ChordsStayWithinTheToleranceOfTheCylinder) {
    const GeoHlx helix = ZHelix();
    struct Case {
        const char* name;
        int nStart;
        int capacity;
        double tol;
        double t0;
        double t1;
    };
    // A chord over the angle a sags by 10 * (1 - cos(a / 2)). A tolerance of 0.01 allows a of
    // about 0.089, so two turns need about 141 chords; the last case would need about 222 but has
    // room for 9.
    const Case cases[] = {{"two turns", 2, 32768, 0.01, 0.0, 40.0 * kPi},
                          {"short piece", 2, 32768, 0.001, 1.0, 3.0},
                          {"many start points", 200, 32768, 0.05, 0.0, 20.0 * kPi},
                          {"small capacity", 2, 10, 0.001, 0.0, 20.0 * kPi}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The extra slot past the capacity holds a marker, which shows below whether the sampler
        // wrote beyond its limit.
        std::vector<GeoVec3> points(c.capacity + 1, gUndefinedPoint);
        const int count = helix.SamplePolyline(c.nStart, c.capacity, points.data(), c.tol, c.t0, c.t1);
        ASSERT_GE(count, 2);
        ASSERT_LE(count, c.capacity);
        EXPECT_EQ(points[c.capacity], gUndefinedPoint);
        EXPECT_VEC_NEAR(points[0], helix.PointAt(c.t0), 1e-12);
        // The comparison is exact, so the last point has to be evaluated at t1 itself; a parameter
        // reached by adding up steps could differ in the last bits.
        EXPECT_EQ(points[count - 1], helix.PointAt(c.t1));
        if (c.nStart > 2) {
            EXPECT_GE(count, c.nStart);
        }
        // Chord midpoints sag toward the axis by less than the tolerance, unless the capacity
        // forced longer chords.
        if (c.capacity > 1000) {
            for (int i = 0; i + 1 < count; ++i) {
                // The axis of this helix is the Z axis, so the hypotenuse of x and y is the
                // distance from it and the rise drops out.
                const GeoVec3 middle = GeoVec3Midpoint(points[i], points[i + 1]);
                EXPECT_GT(std::hypot(middle.x, middle.y), helix.Radius() - c.tol) << "chord " << i;
            }
        }
    }
}

TEST(GeoHlxSample, ShortOrBackwardIntervals) {
    const GeoHlx helix = ZHelix();
    std::vector<GeoVec3> points(16);
    // An interval of zero length gives no points at all, not a single one.
    EXPECT_EQ(helix.SamplePolyline(2, 16, points.data(), 0.01, 2.0, 2.0), 0);
    // Backwards: only the end point.
    EXPECT_EQ(helix.SamplePolyline(2, 16, points.data(), 0.01, 5.0, 1.0), 1);
    EXPECT_EQ(points[0], helix.PointAt(1.0));
}

} // namespace
