// Tests of the segment crossings, common tangents, sense of rotation, counter-clockwise
// normalisation and nearest compound corner.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoGrd.h"
#include "kernel/GeoIntersect.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVrb.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

GeoSeg Line(const GeoVec3& p, const GeoVec3& q) {
    return GeoSeg(0.0, GeoVec3Distance(p, q), std::make_unique<GeoGrd>(p, q - p));
}

// Arc in the XY plane from angle a0 to a1: counter-clockwise when a1 > a0, else clockwise.
GeoSeg Arc(const GeoVec3& c, double r, double a0, double a1) {
    auto circle = std::make_unique<GeoKrs>(c, gUnitZ, GeoVec3(std::cos(a0), std::sin(a0), 0.0) * r);
    return GeoSeg(0.0, r * (a1 - a0), std::move(circle));
}

GeoSeg FullCircle(const GeoVec3& c, double r, const GeoVec3& normal = gUnitZ) {
    return GeoSeg(0.0, 2.0 * kPi * r, std::make_unique<GeoKrs>(c, normal, GeoVec3(r, 0.0, 0.0)));
}

GeoSeg Polyline(const std::vector<GeoVec3>& points) {
    auto compound = std::make_unique<GeoVrb>(std::span<const GeoVec3>(points));
    const double length = compound->TotalLength();
    return GeoSeg(0.0, length, std::move(compound));
}

GeoSeg Compound(const std::vector<GeoSeg>& pieces) {
    auto compound = std::make_unique<GeoVrb>(std::span<const GeoSeg>(pieces));
    const double length = compound->TotalLength();
    return GeoSeg(0.0, length, std::move(compound));
}

// The square [0, 10] x [0, 10], counter-clockwise or clockwise from the origin.
GeoSeg Square(bool counterClockwise) {
    if (counterClockwise)
        return Polyline({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    return Polyline({{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}});
}

// Checks that every reported crossing lies on both segments at its reported parameters and
// that the list is sorted by the parameter on the first segment.
void ExpectCrossingsConsistent(const GeoSeg& a, const GeoSeg& b, int count, const GeoVec3* points,
                               const double* u, const double* v) {
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE("crossing " + std::to_string(i));
        EXPECT_LE(a.DistanceTo(points[i]), gTolerance);
        EXPECT_LE(b.DistanceTo(points[i]), gTolerance);
        EXPECT_VEC_NEAR(a.PointAt(u[i]), points[i], gTolerance);
        EXPECT_VEC_NEAR(b.PointAt(v[i]), points[i], gTolerance);
        if (i > 0) {
            EXPECT_LE(u[i - 1], u[i]);
        }
    }
}

} // namespace

// ---- Intersections -------------------------------------------------------------------------

TEST(GeoSegIntersections, KnownCrossingsLieOnBothSegments) {
    struct Row {
        const char* name;
        GeoSeg a, b;
        int expectedCount;
    };
    const Row rows[] = {
        {"two crossing lines", Line({0, 0, 0}, {10, 10, 0}), Line({0, 10, 0}, {10, 0, 0}), 1},
        {"lines that would cross beyond the end of one", Line({0, 0, 0}, {4, 0, 0}),
         Line({6, -1, 0}, {6, 1, 0}), 0},
        {"circle and a line through its centre", FullCircle(gOrigin, 5.0), Line({-8, 0, 0}, {8, 0, 0}), 2},
        {"upper half arc and a vertical line", Arc(gOrigin, 5.0, 0.0, kPi), Line({3, -8, 0}, {3, 8, 0}), 1},
        {"two circles crossing", FullCircle(gOrigin, 5.0), FullCircle({6, 0, 0}, 5.0), 2},
        {"square and a diagonal line through it", Square(true), Line({-5, 2, 0}, {15, 4, 0}), 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoVec3 points[8];
        double u[8], v[8];
        const int count = row.a.Intersections(row.b, 8, points, u, v);
        EXPECT_EQ(count, row.expectedCount);
        ExpectCrossingsConsistent(row.a, row.b, count, points, u, v);
    }
}

TEST(GeoSegIntersections, RandomLinesAndCirclesGiveConsistentCrossings) {
    const unsigned seed = 7411;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coordinate(-20.0, 20.0);
    std::uniform_real_distribution<double> radius(1.0, 15.0);
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", trial " + std::to_string(trial));
        const GeoSeg line =
            Line({coordinate(rng), coordinate(rng), 0.0}, {coordinate(rng), coordinate(rng), 0.0});
        const GeoSeg circle = FullCircle({coordinate(rng), coordinate(rng), 0.0}, radius(rng));
        const GeoSeg& first = trial % 2 == 0 ? line : circle;
        const GeoSeg& second = trial % 2 == 0 ? circle : line;
        GeoVec3 points[8];
        double u[8], v[8];
        const int count = first.Intersections(second, 8, points, u, v);
        ExpectCrossingsConsistent(first, second, count, points, u, v);
        // The independent count: the roots s in (0, 1) of |p + s d - c| = r, skipping
        // near-tangent lines whose count depends on the tolerance.
        const GeoVec3 p = line.StartPoint();
        const GeoVec3 d = line.EndPoint() - p;
        const GeoVec3 f = p - circle.Center();
        const double r = circle.Radius();
        const double qa = GeoVec3Dot(d, d), qb = 2.0 * GeoVec3Dot(f, d), qc = GeoVec3Dot(f, f) - r * r;
        const double disc = qb * qb - 4.0 * qa * qc;
        int expected = 0;
        if (disc > 1e-6) {
            for (double s : {(-qb - std::sqrt(disc)) / (2 * qa), (-qb + std::sqrt(disc)) / (2 * qa)})
                expected += (s > 1e-6 && s < 1.0 - 1e-6) ? 1 : 0;
            EXPECT_EQ(count, expected);
        }
    }
}

TEST(GeoSegIntersections, SegmentsMeetingAtAnEndPointReportItOnce) {
    const GeoVec3 corner(10, 0, 0);
    const GeoSeg endsThere = Line({0, 0, 0}, corner);
    const GeoSeg startsThere = Line(corner, {10, 5, 0});
    struct Row {
        const char* name;
        GeoSeg a, b;
        double expectU, expectV;
    };
    const Row rows[] = {
        {"end of this on start of the other", endsThere, startsThere, 10.0, 0.0},
        {"start of this on end of the other", startsThere, endsThere, 0.0, 10.0},
        {"start on start", Line(corner, {0, 0, 0}), startsThere, 0.0, 0.0},
        {"end on end", endsThere, Line({10, 5, 0}, corner), 10.0, 5.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoVec3 points[4];
        double u[4], v[4];
        ASSERT_EQ(row.a.Intersections(row.b, 4, points, u, v), 1);
        EXPECT_VEC_NEAR(points[0], corner, gTolerance);
        EXPECT_NEAR(u[0], row.expectU, gTolerance);
        EXPECT_NEAR(v[0], row.expectV, gTolerance);
    }
}

TEST(GeoSegIntersections, ArcAndItsChordShareTwoEndsEachListedOnce) {
    const GeoSeg arc = Arc(gOrigin, 10.0, 0.0, kPi); // (10, 0) over the top to (-10, 0)
    const GeoSeg chord = Line({-10, 0, 0}, {10, 0, 0});
    GeoVec3 points[4];
    double u[4], v[4];
    ASSERT_EQ(arc.Intersections(chord, 4, points, u, v), 2);
    EXPECT_VEC_NEAR(points[0], {10, 0, 0}, gTolerance);
    EXPECT_VEC_NEAR(points[1], {-10, 0, 0}, gTolerance);
    EXPECT_NEAR(u[0], 0.0, gTolerance);
    EXPECT_NEAR(u[1], 10.0 * kPi, gTolerance);
    EXPECT_NEAR(v[0], 20.0, gTolerance);
    EXPECT_NEAR(v[1], 0.0, gTolerance);

    // A full list takes nothing more; without room nothing is reported.
    EXPECT_EQ(arc.Intersections(chord, 1, points, u, v), 1);
    EXPECT_EQ(arc.Intersections(chord, 0, points, u, v), 0);
}

// A crossing at an arc's start whose parameter comes out a whole turn on, beyond the arc's
// interval: just behind the start of a quarter circle, within the slack the crossings allow,
// where a line crosses; or where another circle crosses it, at the start of an arc that runs
// from there to the other crossing (the closed form may give the start a whole turn on).
// Such a crossing was lost unless an end of the other segment lay there too.
TEST(GeoSegIntersections, CrossingsAtTheStartOfAnArcAreReportedWithinItsInterval) {
    const GeoSeg quarter = Arc(gOrigin, 10.0, 0.0, 0.5 * kPi); // from (10, 0) to (0, 10)
    const GeoSeg across = Line({5, -5e-5, 0}, {15, -5e-5, 0});  // 5e-5 behind the arc's start
    GeoVec3 points[4];
    double u[4], v[4];
    ASSERT_EQ(quarter.Intersections(across, 4, points, u, v), 1);
    EXPECT_VEC_NEAR(points[0], {10, -5e-5, 0}, 1e-9);
    EXPECT_NEAR(u[0], -5e-5, 1e-9);
    EXPECT_NEAR(v[0], 5.0, 1e-9);
    ASSERT_EQ(across.Intersections(quarter, 4, points, u, v), 1);
    EXPECT_NEAR(v[0], -5e-5, 1e-9);

    // Arcs of random circles crossing the circle of radius 3 about the origin, each running from
    // one crossing to the other, its start at the first.
    const GeoSeg rim = FullCircle(gOrigin, 3.0);
    std::mt19937 random(125);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    for (int k = 0; k < 200; ++k) {
        const double radius = uniform(0.05, 2.0);
        const double distance = uniform(std::max(1.0, 3.0 - 0.98 * radius), 3.0 + 0.98 * radius);
        const double angle = uniform(0.0, 2.0 * kPi);
        const GeoVec3 centre = GeoVec3(std::cos(angle), std::sin(angle), 0.0) * distance;
        const GeoKrs bump(centre, gUnitZ, GeoVec3(radius, 0.0, 0.0));
        const GeoCircleCircleHits hits = GeoCircleCircleIntersect(bump, static_cast<const GeoKrs&>(rim.Curve()));
        ASSERT_EQ(hits.count, 2);
        const GeoVec3 from = hits.points[0] - centre;
        const GeoVec3 to = hits.points[1] - centre;
        double sweep = std::atan2(GeoVec3Cross(from, to).z, GeoVec3Dot(from, to));
        if (sweep < 0.0)
            sweep += 2.0 * kPi;
        const GeoSeg arc(0.0, radius * sweep, std::make_unique<GeoKrs>(centre, gUnitZ, from));
        SCOPED_TRACE(::testing::Message() << "bump " << k << ", radius " << radius << " at " << distance);
        for (const bool arcFirst : {true, false}) {
            const int count = arcFirst ? arc.Intersections(rim, 4, points, u, v) : rim.Intersections(arc, 4, points, v, u);
            ASSERT_EQ(count, 2) << (arcFirst ? "arc first" : "rim first");
            for (int i = 0; i < 2; ++i) {
                EXPECT_GE(u[i], -gTolerance);
                EXPECT_LE(u[i], arc.t1 + gTolerance);
                EXPECT_VEC_NEAR(arc.PointAt(u[i]), points[i], gTolerance);
                EXPECT_VEC_NEAR(rim.PointAt(v[i]), points[i], gTolerance);
            }
        }
    }
}

TEST(GeoSegIntersections, CountDoesNotDependOnWhichArraysAreGiven) {
    const GeoSeg endsThere = Line({0, 0, 0}, {10, 0, 0});
    const GeoSeg startsThere = Line({10, 0, 0}, {10, 5, 0});
    const GeoSeg circle = FullCircle({5, 0, 0}, 3.0);
    struct Case {
        const char* why;
        const GeoSeg* other;
        std::vector<GeoVec3> expected;
    } const cases[] = {
        {"the lines share the end point (10, 0)", &startsThere, {{10, 0, 0}}},
        {"the circle of radius 3 about (5, 0) crosses the axis at 2 and 8", &circle, {{2, 0, 0}, {8, 0, 0}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GeoVec3 points[4];
        double u[4], v[4];
        const int full = endsThere.Intersections(*row.other, 4, points, u, v);
        ASSERT_EQ(full, static_cast<int>(row.expected.size()));
        for (const GeoVec3& expected : row.expected)
            EXPECT_TRUE(
                std::any_of(points, points + full,
                            [&](const GeoVec3& point) { return GeoVec3Distance(point, expected) < 1e-9; }))
                << expected.x << ", " << expected.y;
        EXPECT_EQ(endsThere.Intersections(*row.other, 4, nullptr, nullptr, nullptr), full);
        EXPECT_EQ(endsThere.Intersections(*row.other, 4, points, nullptr, nullptr), full);
    }
}

// ---- IntersectionPoint ---------------------------------------------------------------------

TEST(GeoSegIntersectionPoint, AcceptsCrossingsWithinBothSegmentsAndSnapsToTouchingEnds) {
    const GeoSeg base = Line({0, 0, 0}, {10, 0, 0});
    const double tol = gTolerance;
    struct Row {
        const char* name;
        GeoSeg other;
        GeoVec3 expected;
    };
    const Row rows[] = {
        {"proper crossing", Line({4, -3, 0}, {4, 3, 0}), {4, 0, 0}},
        {"meeting half a tolerance beyond the end gives the end point",
         Line({10 + 0.5 * tol, -3, 0}, {10 + 0.5 * tol, 3, 0}),
         {10, 0, 0}},
        {"other ends half a tolerance short of this line",
         Line({6, 5, 0}, {6, 0.5 * tol, 0}),
         {6, 0.5 * tol, 0}},
        {"crossing one unit beyond the end", Line({11, -3, 0}, {11, 3, 0}), gUndefinedPoint},
        {"crossing beyond the other's end", Line({5, 2, 0}, {5, 6, 0}), gUndefinedPoint},
        {"parallel distinct lines", Line({0, 1, 0}, {10, 1, 0}), gUndefinedPoint},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoVec3 guess(5, 0, 0);
        const GeoVec3 found = base.IntersectionPoint(row.other, guess);
        if (row.expected == gUndefinedPoint) {
            EXPECT_EQ(found, gUndefinedPoint);
            continue;
        }
        EXPECT_VEC_NEAR(found, row.expected, 1e-9);
        // The result is also written into the guess.
        EXPECT_VEC_NEAR(guess, row.expected, 1e-9);
    }
}

TEST(GeoSegIntersectionPoint, NearVariantPicksTheCrossingNearTheGuessAndKeepsIt) {
    const GeoSeg circle = FullCircle(gOrigin, 5.0);
    const GeoSeg line = Line({-8, 3, 0}, {8, 3, 0});
    const GeoVec3 guess(-3, 3, 0);
    EXPECT_VEC_NEAR(circle.IntersectionPointNear(line, guess), {-4, 3, 0}, 1e-9);
    EXPECT_VEC_NEAR(circle.IntersectionPointNear(line, {5, 4, 0}), {4, 3, 0}, 1e-9);
    EXPECT_EQ(guess, GeoVec3(-3, 3, 0));
}

// ---- Common tangents -----------------------------------------------------------------------

TEST(GeoSegCommonTangent, OuterTangentOfTwoCircles) {
    const GeoSeg left = FullCircle(gOrigin, 2.0);
    const GeoSeg right = FullCircle({10, 0, 0}, 2.0);
    GeoVec3 a(0.5, 3.0, 0.0), b(9.5, 3.0, 0.0);
    const GeoVec3 touch = left.CommonTangentPoints(a, right, b);
    EXPECT_VEC_NEAR(touch, {0, 2, 0}, 1e-9);
    EXPECT_VEC_NEAR(a, {0, 2, 0}, 1e-9);
    EXPECT_VEC_NEAR(b, {10, 2, 0}, 1e-9);
}

TEST(GeoSegCommonTangent, TouchingPointOutsideTheArcGivesNothing) {
    const GeoSeg right = FullCircle({10, 0, 0}, 2.0);
    // The upper outer tangent touches the left circle at 90 degrees.
    const GeoSeg containing = Arc(gOrigin, 2.0, kPi / 6, 5 * kPi / 6);
    GeoVec3 a(0.5, 3.0, 0.0), b(9.5, 3.0, 0.0);
    EXPECT_VEC_NEAR(containing.CommonTangentPoints(a, right, b), {0, 2, 0}, 1e-9);

    const GeoSeg missing = Arc(gOrigin, 2.0, 100.0 * kPi / 180, 170.0 * kPi / 180);
    GeoVec3 c(-1.0, 3.0, 0.0), d(9.5, 3.0, 0.0);
    EXPECT_EQ(missing.CommonTangentPoints(c, right, d), gUndefinedPoint);
    EXPECT_EQ(c, gUndefinedPoint);
    EXPECT_EQ(d, gUndefinedPoint);
}

// ---- Orientation ---------------------------------------------------------------------------

TEST(GeoSegOrientation, SenseOfClosedSegmentsAboutANormal) {
    const GeoVec3 up = gUnitZ;
    const GeoVec3 down(0, 0, -1);
    // Arc from (-10, 0) clockwise over the top to (10, 0), closed by the chord back.
    const GeoSeg clockwiseArcAndChord =
        Compound({Arc(gOrigin, 10.0, kPi, 0.0), Line({10, 0, 0}, {-10, 0, 0})});
    // An L-shaped (concave) hexagon, counter-clockwise.
    const GeoSeg ell =
        Polyline({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}, {4, 4, 0}, {4, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    struct Row {
        const char* name;
        GeoSeg seg;
        GeoVec3 normal;
        int expected;
    };
    const Row rows[] = {
        {"open line", Line({0, 0, 0}, {5, 0, 0}), up, 0},
        {"open arc", Arc(gOrigin, 3.0, 0.0, 2.0), up, 0},
        {"zero-length segment", GeoSeg(0.0, 0.0, std::make_unique<GeoKrs>(gOrigin, gUnitZ, gUnitX)), up, 0},
        {"counter-clockwise circle about +Z", FullCircle(gOrigin, 3.0), up, 1},
        {"counter-clockwise circle about -Z", FullCircle(gOrigin, 3.0), down, -1},
        {"clockwise circle about +Z", FullCircle(gOrigin, 3.0, down), up, -1},
        {"counter-clockwise square", Square(true), up, 1},
        {"clockwise square", Square(false), up, -1},
        {"clockwise square seen from below", Square(false), down, 1},
        {"concave L, counter-clockwise", ell, up, 1},
        {"clockwise arc with its chord", clockwiseArcAndChord, up, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.seg.Orientation(row.normal), row.expected);
    }
}

// ---- MakeCounterClockwise ------------------------------------------------------------------

TEST(GeoSegMakeCounterClockwise, ClockwiseLoopsAreReversedOthersKept) {
    struct Row {
        const char* name;
        GeoSeg seg;
        bool expectReversed;
    };
    const Row rows[] = {
        {"counter-clockwise square", Square(true), false},
        {"clockwise square", Square(false), true},
        {"clockwise arc and its chord (two joints, no corner-polygon area)",
         Compound({Arc(gOrigin, 10.0, kPi, 0.0), Line({10, 0, 0}, {-10, 0, 0})}), true},
        {"counter-clockwise arc and its chord",
         Compound({Line({-10, 0, 0}, {10, 0, 0}), Arc(gOrigin, 10.0, 0.0, kPi)}), false},
        {"clockwise circle of two arcs",
         Compound({Arc(gOrigin, 4.0, kPi, 0.0), Arc(gOrigin, 4.0, 0.0, -kPi)}), true},
        {"small clockwise circle of two arcs, radius below the chord tolerance",
         Compound({Arc(gOrigin, 0.01, kPi, 0.0), Arc(gOrigin, 0.01, 0.0, -kPi)}), true},
        {"clockwise full circle", FullCircle({2, 2, 0}, 3.0, {0, 0, -1}), true},
        {"counter-clockwise full circle", FullCircle({2, 2, 0}, 3.0), false},
        {"open clockwise arc is not a loop", Arc(gOrigin, 4.0, kPi, 0.0), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoSeg seg(row.seg);
        seg.MakeCounterClockwise();
        // A point a short way along the loop shows its direction of travel.
        const double step = 0.1 * (row.seg.t1 - row.seg.t0);
        const GeoVec3 expectedAhead =
            row.expectReversed ? row.seg.PointAt(row.seg.t1 - step) : row.seg.PointAt(row.seg.t0 + step);
        EXPECT_VEC_NEAR(seg.StartPoint(), row.expectReversed ? row.seg.EndPoint() : row.seg.StartPoint(),
                        1e-7);
        EXPECT_VEC_NEAR(seg.PointAt(seg.t0 + step), expectedAhead, 1e-7);
        if (row.seg.IsClosed()) {
            EXPECT_EQ(seg.Orientation(gUnitZ), 1);
        }
    }
}

// The rectangle [-50, 50] x [-100, 0] with a half-disc pocket of radius 20 about the origin
// cut into its top edge, traced clockwise from (-20, 0): first round the pocket along a
// polygon of 1100 sides, then along the top, down, back along the bottom and up. A clockwise
// loop passes round a pocket counter-clockwise, so the polygon of its first 1024 corners,
// closed across the pocket's mouth, runs counter-clockwise: a corner list cut at 1024 points
// would leave this loop as it is.
TEST(GeoSegMakeCounterClockwise, ClockwiseLoopWithMoreThanAThousandCornersIsReversed) {
    const int sides = 1100;
    std::vector<GeoVec3> corners;
    for (int i = 0; i <= sides; ++i) {
        const double angle = kPi + kPi * i / sides;
        corners.push_back({20.0 * std::cos(angle), 20.0 * std::sin(angle), 0});
    }
    corners.back() = {20, 0, 0};
    for (const GeoVec3& corner : {GeoVec3(50, 0, 0), GeoVec3(50, -100, 0), GeoVec3(-50, -100, 0),
                                  GeoVec3(-50, 0, 0), GeoVec3(-20, 0, 0)})
        corners.push_back(corner);
    const GeoSeg pocketed = Polyline(corners);
    ASSERT_TRUE(pocketed.IsClosed());
    EXPECT_EQ(pocketed.Orientation(gUnitZ), -1);

    GeoSeg seg(pocketed);
    seg.MakeCounterClockwise();
    EXPECT_EQ(seg.Orientation(gUnitZ), 1);
    // Reversed: from (-20, 0) it now runs left along the top edge and ends round the pocket.
    EXPECT_VEC_NEAR(seg.StartPoint(), GeoVec3(-20, 0, 0), 1e-9);
    EXPECT_VEC_NEAR(seg.PointAt(seg.t0 + 10.0), GeoVec3(-30, 0, 0), 1e-9);
    EXPECT_VEC_NEAR(seg.PointAt(seg.t1 - 1.0), pocketed.PointAt(pocketed.t0 + 1.0), 1e-9);
}

// ---- NearestCorner -------------------------------------------------------------------------

TEST(GeoSegNearestCorner, FindsTheNearestTurningJointOfTheWholeCompound) {
    const GeoSeg square = Square(true);
    GeoVec3 query(9, 1, 0);
    EXPECT_VEC_NEAR(square.NearestCorner(query), {10, 0, 0}, 1e-12);
    EXPECT_VEC_NEAR(query, {10, 0, 0}, 1e-12);

    // The joint from the last side back to the first counts as well.
    GeoVec3 nearStart(-1, -1, 0);
    EXPECT_VEC_NEAR(square.NearestCorner(nearStart), {0, 0, 0}, 1e-12);

    // Only a part of the compound is the segment, but every corner of the compound counts.
    GeoSeg part(square);
    part.t1 = 5.0;
    GeoVec3 farCorner(0, 11, 0);
    EXPECT_VEC_NEAR(part.NearestCorner(farCorner), {0, 10, 0}, 1e-12);
}

TEST(GeoSegNearestCorner, SmoothJointsAndSimpleCurvesHaveNoCorner) {
    // A slot outline: two lines and two half circles meeting tangentially everywhere.
    const GeoSeg slot = Compound({Line({0, -2, 0}, {10, -2, 0}), Arc({10, 0, 0}, 2.0, -kPi / 2, kPi / 2),
                                  Line({10, 2, 0}, {0, 2, 0}), Arc(gOrigin, 2.0, kPi / 2, 3 * kPi / 2)});
    GeoVec3 query(10, -2, 0);
    EXPECT_EQ(slot.NearestCorner(query), gUndefinedPoint);
    EXPECT_EQ(query, gUndefinedPoint) << "the undefined result is written into the point";

    // A D shape: the joints of line and arc turn, the corners are the chord's ends.
    const GeoSeg dShape = Compound({Line({0, -5, 0}, {0, 5, 0}), Arc(gOrigin, 5.0, kPi / 2, -kPi / 2)});
    GeoVec3 nearTop(1, 4, 0);
    EXPECT_VEC_NEAR(dShape.NearestCorner(nearTop), {0, 5, 0}, 1e-9);

    const GeoSeg line = Line({0, 0, 0}, {5, 0, 0});
    GeoVec3 untouched(1, 1, 0);
    EXPECT_EQ(line.NearestCorner(untouched), gUndefinedPoint);
    EXPECT_EQ(untouched, GeoVec3(1, 1, 0));
}
