// Tests of the generic implementations of the curve interface, run on formula curves that
// provide nothing but the required operations: projection of points, tangents, length,
// transformations through frames, corners, shape queries, flattening and boxes.
#include "kernel/GeoKrv.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoAxes.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"
#include "tests/support/GeoTestAssert.h"
#include "tests/support/GeoTestCurves.h"

namespace {

constexpr double kPi = std::numbers::pi;

// y = x^2 in the XY plane, parameterised by x.
GeoTestParabola UnitParabola() {
    return GeoTestParabola(gOrigin, gUnitX, {0, 1, 0});
}

// The unit normal of y = x^2 at x = t, toward the inside of the bend.
GeoVec3 ParabolaNormal(double t) {
    return GeoVec3Normalized({-2 * t, 1, 0});
}

// Exact arc length of y = x^2 from 0 to x.
double ParabolaArcLength(double x) {
    return 0.5 * x * std::sqrt(1 + 4 * x * x) + 0.25 * std::asinh(2 * x);
}

GeoVec3 RandomVec(std::mt19937& rng, double range) {
    std::uniform_real_distribution<double> coordinate(-range, range);
    return {coordinate(rng), coordinate(rng), coordinate(rng)};
}

} // namespace

// ---- Projection ----------------------------------------------------------------------------

// An open curve is searched over [-14560, 14560] with 33 coarse samples 910 apart and Newton
// steps from the best one; a foot beyond the range is clamped to its end. The flat parabola
// y = 1e-4 x^2 bends little within one sample step, so every foot in range is found.
TEST(GeoKrvProject, ClosestParameterOnAnOpenCurveSearchesThePracticalRange) {
    const GeoTestParabola parabola(gOrigin, gUnitX, {0, 1e-4, 0});
    auto innerNormal = [](double t) { return GeoVec3Normalized({-2e-4 * t, 1, 0}); };
    struct Case {
        const char* name;
        double foot;
        double offset; // along the inner normal
        double expected;
    };
    const Case cases[] = {
        {"vertex from inside", 0.0, 10.0, 0.0},
        {"vertex from outside", 0.0, -10.0, 0.0},
        {"left flank", -9000.0, 25.0, -9000.0},
        {"right flank", 3000.0, -40.0, 3000.0},
        {"near the end of the range", 14000.0, 5.0, 14000.0},
        {"beyond the range", 20000.0, 5.0, 14560.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GeoVec3 query = parabola.PointAt(row.foot) + innerNormal(row.foot) * row.offset;
        EXPECT_NEAR(parabola.ClosestParameter(query), row.expected, 1e-6);
    }
}

TEST(GeoKrvProject, ClosestPointNearTheVertex) {
    const GeoTestParabola parabola = UnitParabola();
    for (double offset : {0.3, -2.0}) {
        SCOPED_TRACE(offset);
        const GeoVec3 query = GeoVec3{0, offset, 0};
        EXPECT_NEAR(parabola.ClosestParameter(query), 0.0, 1e-6);
        EXPECT_VEC_NEAR(parabola.ClosestPoint(query), gOrigin, 1e-6);
        EXPECT_NEAR(parabola.DistanceTo(query), std::fabs(offset), 1e-6);
    }
}

TEST(GeoKrvProject, ClosestParameterOnAClosedCurveAcrossTheSeam) {
    const double radius = 10.0;
    const GeoTestCircle circle({1, 2, 0}, radius);
    struct Case {
        const char* name;
        double angle;
        double distanceFromCentre;
        double expected;
    };
    const Case cases[] = {
        {"first quadrant, outside", 0.3, 14.0, 3.0},
        {"second quadrant, inside", 2.5, 6.0, 25.0},
        {"just after the start", 0.001, 12.0, 0.01},
        {"just before the end", -0.001, 12.0, 2 * kPi * radius - 0.01},
        {"just before the end, inside", -0.002, 7.0, 2 * kPi * radius - 0.02},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GeoVec3 query = circle.center + GeoVec3FromAngle(row.angle) * row.distanceFromCentre;
        EXPECT_NEAR(circle.ClosestParameter(query), row.expected, 1e-6);
    }
}

TEST(GeoKrvProject, ShortIntervalReturnsItsStart) {
    const GeoTestParabola parabola = UnitParabola();
    GeoVec3 seed{9, 9, 9};
    // 12 steps of less than the fine tolerance.
    EXPECT_EQ(parabola.ClosestPointInRange({0, 5, 0}, seed, 2.0, 2.0 + 1e-5, 1e-6), 2.0);
    EXPECT_EQ(seed, parabola.PointAt(2.0));
}

TEST(GeoKrvProject, FootOutsideTheIntervalIsClamped) {
    const GeoTestParabola parabola = UnitParabola();
    const GeoVec3 query = parabola.PointAt(2.0) + ParabolaNormal(2.0) * -0.5;
    GeoVec3 seed = query;
    EXPECT_DOUBLE_EQ(parabola.ClosestPointInRange(query, seed, -1.0, 1.0, 1e-6), 1.0);
    EXPECT_EQ(seed, parabola.PointAt(1.0));
    EXPECT_DOUBLE_EQ(parabola.ClosestParameterInRange(query, -1.0, 1.0, 1e-6), 1.0);
}

// The seed, not the query point, chooses among several feet.
TEST(GeoKrvProject, SeedSelectsTheFoot) {
    const GeoTestCircle circle(gOrigin, 10.0);
    // The centre is at the same distance from every point: each sample is a foot, and the
    // one nearest to the seed is taken.
    GeoVec3 seed{0, -10, 0};
    const double t = circle.ClosestPointInRange(gOrigin, seed, 0, circle.Period(), 1e-6);
    EXPECT_NEAR(t, 1.5 * kPi * 10.0, 1e-9);
    EXPECT_VEC_NEAR(seed, {0, -10, 0}, 1e-9);
}

TEST(GeoKrvProject, NewtonFindsTheFootFromANearbyStart) {
    const GeoTestCircle circle(gOrigin, 10.0);
    const GeoVec3 query = GeoVec3FromAngle(1.2) * 13.0;
    EXPECT_NEAR(circle.RefineFootParameter(query, 8.0), 12.0, 1e-7);
    const GeoTestParabola parabola = UnitParabola();
    EXPECT_NEAR(parabola.RefineFootParameter(parabola.PointAt(0.8) + ParabolaNormal(0.8) * -1.0, 0.5), 0.8,
                1e-7);
}

// ---- Tangent and length --------------------------------------------------------------------

TEST(GeoKrvMeasure, TangentByCentralDifference) {
    const GeoTestCircle circle(gOrigin, 5.0);
    for (double angle : {0.0, 1.0, 4.0}) {
        SCOPED_TRACE(angle);
        EXPECT_VEC_NEAR(circle.TangentAt(5.0 * angle), {-std::sin(angle), std::cos(angle), 0}, 1e-8);
    }
    const GeoTestParabola parabola = UnitParabola();
    for (double t : {-3.0, 0.0, 0.7})
        EXPECT_VEC_NEAR(parabola.TangentAt(t), parabola.ExactTangent(t), 1e-8);
}

// 256 chords of a quarter circle each subtend (pi / 2) / 256, so their sum is known exactly;
// a missing or an extra chord would change it by 1/256.
TEST(GeoKrvMeasure, LengthIsTheSumOf256Chords) {
    const double radius = 10.0;
    const GeoTestCircle circle(gOrigin, radius);
    const double chords = 256 * 2 * radius * std::sin(kPi / 2 / 256 / 2);
    EXPECT_NEAR(circle.LengthBetween(0, radius * kPi / 2), chords, 1e-9);
    EXPECT_NEAR(circle.LengthBetween(7, 7 + radius * kPi / 2), chords, 1e-9);
}

TEST(GeoKrvMeasure, LengthApproachesTheArcLength) {
    const GeoTestParabola parabola = UnitParabola();
    struct Case {
        double t0, t1;
    };
    const Case cases[] = {{0, 1}, {-2, 0.5}, {1, 3}};
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.t0 << " .. " << row.t1);
        const double exact = ParabolaArcLength(row.t1) - ParabolaArcLength(row.t0);
        EXPECT_NEAR(parabola.LengthBetween(row.t0, row.t1), exact, 1e-4 * exact);
    }
    EXPECT_EQ(parabola.LengthBetween(2, 2), 0.0);
    EXPECT_EQ(parabola.LengthBetween(2, -2), 0.0);
}

TEST(GeoKrvMeasure, MidPointAndAxis) {
    const GeoTestCircle circle(gOrigin, 10.0);
    EXPECT_VEC_NEAR(circle.MidPoint(0, 10 * kPi), {0, 10, 0}, 1e-12);
    EXPECT_EQ(circle.AxisVector(), gZeroVector);
}

// ---- Transformations -----------------------------------------------------------------------

// Each generic transformation must move every point of the curve as the corresponding point
// transformation does.
TEST(GeoKrvTransform, CurvePointsFollowThePointTransforms) {
    const GeoGrd axis({1, -1, 2}, {1, 2, 2});
    const GeoPlane plane{{0, 0, 3}, GeoVec3Normalized({0, 1, 1})};
    const GeoAxes frame = GeoAxesFromXY({4, 1, -2}, {1, 1, 0}, {0, 0, 1});
    const GeoVec3 centre{2, -3, 1};
    const GeoVec3 shift{3, -4, 5};
    struct Case {
        const char* name;
        std::function<void(GeoKrv&)> moveCurve;
        std::function<GeoVec3(GeoVec3)> movePoint;
    };
    const Case cases[] = {
        {"translate", [&](GeoKrv& c) { c.Translate(shift); }, [&](GeoVec3 p) { return p + shift; }},
        {"translate back", [&](GeoKrv& c) { c.TranslateBack(shift); }, [&](GeoVec3 p) { return p - shift; }},
        {"rotate about X", [](GeoKrv& c) { c.RotateAboutX(0.8); },
         [](GeoVec3 p) { return GeoVec3RotateAboutX(p, 0.8); }},
        {"rotate about Y", [](GeoKrv& c) { c.RotateAboutY(-0.6); },
         [](GeoVec3 p) { return GeoVec3RotateAboutY(p, -0.6); }},
        {"rotate about Z", [](GeoKrv& c) { c.RotateAboutZ(kPi / 2); },
         [](GeoVec3 p) {
             return GeoVec3{-p.y, p.x, p.z};
         }},
        {"rotate about a line", [&](GeoKrv& c) { c.RotateAboutAxis(axis, 1.3); },
         [&](GeoVec3 p) { return GeoVec3RotateAboutAxis(p, 1.3, axis); }},
        {"mirror in a plane", [&](GeoKrv& c) { c.MirrorInPlane(plane); },
         [&](GeoVec3 p) { return GeoVec3MirrorInPlane(p, plane); }},
        {"mirror at a line", [&](GeoKrv& c) { c.MirrorAtLine(axis); },
         [&](GeoVec3 p) { return GeoVec3MirrorAtLine(p, axis); }},
        {"mirror at a point", [&](GeoKrv& c) { c.MirrorAtPoint(centre); },
         [&](GeoVec3 p) { return centre * 2.0 - p; }},
        {"to a frame", [&](GeoKrv& c) { c.TransformToFrame(frame); },
         [&](GeoVec3 p) { return GeoVec3ToLocal(p, frame); }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const GeoTestParabola original(GeoVec3{1, 2, 3}, GeoVec3{1, 0.5, 0}, GeoVec3{0, 0.3, 0.2});
        GeoTestParabola moved = original;
        row.moveCurve(moved);
        for (double t : {-2.0, 0.0, 1.5})
            EXPECT_VEC_NEAR(moved.PointAt(t), row.movePoint(original.PointAt(t)), 1e-9);
    }
}

TEST(GeoKrvTransform, FromFrameThenToFrameRestoresTheCurve) {
    const unsigned seed = 424242;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 20; ++i) {
        GeoAxes frame = GeoAxesFromXY(RandomVec(rng, 100), RandomVec(rng, 1), RandomVec(rng, 1));
        if (i % 2)
            GeoAxesFlipY(frame);
        const GeoTestCircle original(RandomVec(rng, 20), 3.0);
        GeoTestCircle circle = original;
        circle.TransformFromFrame(frame);
        circle.TransformToFrame(frame);
        for (double t : {0.0, 2.0, 11.0})
            EXPECT_VEC_NEAR(circle.PointAt(t), original.PointAt(t), 1e-9);
    }
}

// ---- Corners and shape queries -------------------------------------------------------------

TEST(GeoKrvShape, CornersOfClosedAndOpenIntervals) {
    const GeoTestCircle circle(gOrigin, 10.0);
    GeoVec3 corners[2];
    EXPECT_EQ(circle.CornerCount(0, circle.Period()), 1);
    EXPECT_EQ(circle.CornerPoints(0, circle.Period(), 2, corners), 1);
    EXPECT_EQ(circle.CornerCount(0, 5), 2);
    ASSERT_EQ(circle.CornerPoints(0, 5, 2, corners), 2);
    EXPECT_EQ(corners[0], circle.PointAt(0));
    EXPECT_EQ(corners[1], circle.PointAt(5));
    EXPECT_EQ(circle.CornerPoints(0, 5, 1, corners), 0);
}

TEST(GeoKrvShape, BaseAnswersOfTheQueries) {
    const GeoTestParabola parabola = UnitParabola();
    EXPECT_FALSE(parabola.IsClosed());
    EXPECT_EQ(parabola.Period(), 1e8);
    EXPECT_FALSE(parabola.IsPlanar());
    EXPECT_EQ(parabola.OrientationAbout(gUnitZ), 0);
    const GeoPlane carrier = parabola.CarrierPlane();
    EXPECT_EQ(carrier.point, gUndefinedPoint);
    EXPECT_EQ(carrier.normal, gZeroVector);
    double lo = 0;
    double hi = 0;
    parabola.ParameterRange(lo, hi);
    EXPECT_EQ(lo, -1e8);
    EXPECT_EQ(hi, 1e8);
    EXPECT_FALSE(parabola.IsSameCurve(UnitParabola()));
    EXPECT_TRUE(parabola.DiffersFrom(UnitParabola()));
}

TEST(GeoKrvShape, PlaneTestUsesThreeSamples) {
    const GeoTestParabola parabola = UnitParabola();
    EXPECT_TRUE(parabola.LiesInPlane(GeoPlane{{5, 5, 0}, gUnitZ}));
    EXPECT_FALSE(parabola.LiesInPlane(GeoPlane{{0, 0, 0.5}, gUnitZ}));
    // y = x^2 meets the plane y = 1 at x = -1 and x = 1 but leaves it at x = 0.
    EXPECT_FALSE(parabola.LiesInPlane(GeoPlane{{0, 1, 0}, gUnitY}));
    // Bending out of the plane z = 0 shows at t = -1 and 1.
    const GeoTestParabola tilted(gOrigin, gUnitX, gUnitZ);
    EXPECT_FALSE(tilted.LiesInPlane(GeoPlane{gOrigin, gUnitZ}));
}

TEST(GeoKrvShape, ContainsPointAndNearXY) {
    const GeoTestCircle circle(gOrigin, 10.0);
    EXPECT_TRUE(circle.ContainsPoint(GeoVec3FromAngle(2.0) * 10.0));
    EXPECT_TRUE(circle.ContainsPoint(GeoVec3FromAngle(2.0) * (10.0 + 0.5e-4)));
    EXPECT_FALSE(circle.ContainsPoint(GeoVec3FromAngle(2.0) * (10.0 + 2e-4)));
    // The closest point of (10, 0, 0.3) is (10, 0, 0): far in 3D, but not in XY.
    EXPECT_TRUE(circle.IsNearXY({10, 0, 0.3}, 0.01));
    EXPECT_FALSE(circle.IsNearXY({10.5, 0, 0}, 0.4));
}

// ---- Flattening and boxes ------------------------------------------------------------------

// A full circle of radius 10 with tolerance 0.05: each of the four start quarters is halved
// while the sagitta r (1 - cos(angle / 2)) of the half-angle exceeds 0.05. For pi/8 pieces it
// is 0.192, for pi/16 pieces 0.048, so every quarter ends in 8 chords: 32 chords, 33 points.
TEST(GeoKrvSample, CircleWithinTheChordTolerance) {
    const double radius = 10.0;
    const GeoTestCircle circle({3, 4, 0}, radius);
    GeoVec3 points[64];
    const int count = circle.SamplePolyline(2, 64, points, 0.05, 0, circle.Period());
    ASSERT_EQ(count, 33);
    EXPECT_EQ(points[0], circle.PointAt(0));
    EXPECT_EQ(points[count - 1], circle.PointAt(circle.Period()));
    for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(GeoVec3Distance(points[i], circle.center), radius, 1e-9);
        if (i > 0) {
            const double chord = GeoVec3Distance(points[i - 1], points[i]);
            const double sagitta = radius - std::sqrt(radius * radius - chord * chord / 4);
            EXPECT_LE(sagitta, 0.05);
        }
    }
}

TEST(GeoKrvSample, NeverMoreThanTheCapacityAndAlwaysEndsAtT1) {
    const GeoTestCircle circle(gOrigin, 10.0);
    for (int capacity = 2; capacity <= 40; ++capacity) {
        SCOPED_TRACE(capacity);
        GeoVec3 points[41];
        points[capacity] = gUndefinedPoint;
        const int count = circle.SamplePolyline(2, capacity, points, 0.001, 1.0, 50.0);
        EXPECT_GE(count, 2);
        EXPECT_LE(count, capacity);
        EXPECT_EQ(points[count - 1], circle.PointAt(50.0));
        EXPECT_EQ(points[capacity], gUndefinedPoint);
    }
}

// On a straight curve nothing is refined, so the count shows the number of start points:
// raised to five when the capacity exceeds five, kept otherwise.
TEST(GeoKrvSample, StartPointsRaisedToFiveOnlyForLargeCapacities) {
    const GeoTestParabola straight(gOrigin, {1, 1, 0}, gZeroVector);
    GeoVec3 points[32768];
    ASSERT_EQ(straight.SamplePolyline(2, 32768, points, 0.05, 0, 8), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_VEC_NEAR(points[i], {2.0 * i, 2.0 * i, 0}, 1e-12);
    EXPECT_EQ(straight.SamplePolyline(2, 5, points, 0.05, 0, 8), 2);
    EXPECT_EQ(straight.SamplePolyline(7, 32768, points, 0.05, 0, 8), 7);
}

TEST(GeoKrvSample, DegenerateRequestsWriteNothing) {
    const GeoTestCircle circle(gOrigin, 10.0);
    GeoVec3 points[8];
    EXPECT_EQ(circle.SamplePolyline(2, 1, points, 0.05, 0, 10), 0);
    EXPECT_EQ(circle.SamplePolyline(1, 8, points, 0.05, 0, 10), 0);
    EXPECT_EQ(circle.SamplePolyline(2, 8, points, 0.05, 3, 3 + 1e-7), 0);
}

TEST(GeoKrvSample, ReversedIntervalRunsBackwards) {
    const GeoTestCircle circle(gOrigin, 10.0);
    GeoVec3 points[64];
    const int count = circle.SamplePolyline(2, 64, points, 0.05, 20, 5);
    ASSERT_GE(count, 5);
    EXPECT_EQ(points[0], circle.PointAt(20));
    EXPECT_EQ(points[count - 1], circle.PointAt(5));
    for (int i = 0; i < count; ++i)
        EXPECT_NEAR(GeoVec3Distance(points[i], gOrigin), 10.0, 1e-9);
}

// The quarter points of a full circle are start points of the flattening, so the box of the
// polygon is the circle's exact box.
TEST(GeoKrvBox, FullCircleAndDegenerateInterval) {
    const GeoTestCircle circle({1, 2, 3}, 10.0);
    const GeoBox3 box = circle.BoundingBox3(0, circle.Period());
    EXPECT_NEAR(box.xmin, -9, 1e-9);
    EXPECT_NEAR(box.xmax, 11, 1e-9);
    EXPECT_NEAR(box.ymin, -8, 1e-9);
    EXPECT_NEAR(box.ymax, 12, 1e-9);
    EXPECT_NEAR(box.zmin, 3, 1e-12);
    EXPECT_NEAR(box.zmax, 3, 1e-12);

    const GeoBox3 point = circle.BoundingBox3(5, 5);
    const GeoVec3 p = circle.PointAt(5);
    EXPECT_EQ(point.xmin, p.x);
    EXPECT_EQ(point.xmax, p.x);
    EXPECT_EQ(point.ymin, p.y);
    EXPECT_EQ(point.ymax, p.y);
}

TEST(GeoKrvBox, ArcOfAParabola) {
    const GeoTestParabola parabola = UnitParabola();
    const GeoBox3 box = parabola.BoundingBox3(-1, 2);
    EXPECT_NEAR(box.xmin, -1, 1e-12);
    EXPECT_NEAR(box.xmax, 2, 1e-12);
    EXPECT_NEAR(box.ymin, 0, gChordTolerance);
    EXPECT_NEAR(box.ymax, 4, 1e-12);
}

// The box function takes its room and tolerance as arguments and leaves the shared buffer alone;
// BoundingBox3 is that function over the shared buffer. A room of a few points coarsens the
// box of a parabola arc but still reaches the end of the range (the last point is P(t1)).
TEST(GeoKrvBox, FlattenedBoxTakesItsRoomAndTolerance) {
    const GeoTestParabola parabola = UnitParabola();
    const GeoVec3 marker{123, 456, 789};
    gCurveSampleBuffer[0] = marker;
    struct Row {
        const char* name;
        size_t room;
        double chordTolerance;
        double ymaxAtLeast; // the end point (2, 4) is always in the box
        double yminAtMost;  // the vertex region is reached within the flattening's error
    };
    const Row rows[] = {
        {"fine, large room", 4096, 1e-4, 4.0, 1e-3},
        {"coarse tolerance", 4096, 0.5, 4.0, 0.5},
        {"two points only", 2, 1e-4, 4.0, 1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<GeoVec3> room(row.room);
        const GeoBox3 box = GeoKrvFlattenedBox(parabola, -1, 2, row.chordTolerance, room);
        EXPECT_NEAR(box.xmin, -1, 1e-12);
        EXPECT_NEAR(box.xmax, 2, 1e-12);
        EXPECT_GE(box.ymax, row.ymaxAtLeast - 1e-12);
        EXPECT_LE(box.ymin, row.yminAtMost);
        EXPECT_GE(box.ymin, -1e-12);
    }
    EXPECT_EQ(gCurveSampleBuffer[0], marker);

    std::vector<GeoVec3> room(static_cast<size_t>(kCurveSampleCapacity));
    const GeoBox3 own = GeoKrvFlattenedBox(parabola, -1, 2, gChordTolerance, room);
    const GeoBox3 shared = parabola.BoundingBox3(-1, 2);
    EXPECT_EQ(own.xmin, shared.xmin);
    EXPECT_EQ(own.xmax, shared.xmax);
    EXPECT_EQ(own.ymin, shared.ymin);
    EXPECT_EQ(own.ymax, shared.ymax);

    std::vector<GeoVec3> none;
    const GeoBox3 noRoom = GeoKrvFlattenedBox(parabola, -1, 2, gChordTolerance, none);
    EXPECT_EQ(noRoom.xmin, -1.0);
    EXPECT_EQ(noRoom.xmax, -1.0);
    EXPECT_EQ(noRoom.ymin, 1.0);
    EXPECT_EQ(noRoom.ymax, 1.0);
}
