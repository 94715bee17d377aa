// Tests of the triangulation of regions: the triangles cover the region exactly (areas add up,
// every triangle lies inside, sampled points are covered once), the diagonals tie holes to
// their surroundings without crossing a loop, and degenerate regions give no triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoBerTriangulate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "tests/kernel/OffsetFixtures.h"
#include "tests/support/GeoTestCurves.h"

namespace {

using Loop = std::vector<GeoVec3>;

double CrossXY(const GeoVec3& u, const GeoVec3& v) {
    return u.x * v.y - u.y * v.x;
}

// The closed polyline through the points (the first point repeated at the end).
GeoSeg ClosedPolyline(Loop points) {
    points.push_back(points.front());
    return GeoSegMakePolyline(points);
}

GeoBer RegionOf(const std::vector<Loop>& loops) {
    GeoBer region(gUnitZ);
    for (const Loop& loop : loops)
        region.segments.push_back(ClosedPolyline(loop));
    return region;
}

// Signed area by the shoelace formula: positive for a counter-clockwise loop.
double ShoelaceArea(const Loop& loop) {
    double twice = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i)
        twice += CrossXY(loop[i], loop[(i + 1) % loop.size()]);
    return 0.5 * twice;
}

double TriangleArea(const GeoFillTriangulation& state, int t) {
    const GeoVec3& a = state.points[state.triangleIndices[3 * t]];
    const GeoVec3& b = state.points[state.triangleIndices[3 * t + 1]];
    const GeoVec3& c = state.points[state.triangleIndices[3 * t + 2]];
    return 0.5 * CrossXY(b - a, c - a);
}

// Strictly inside the counter-clockwise triangle t.
bool InTriangle(const GeoFillTriangulation& state, int t, const GeoVec3& p) {
    const GeoVec3& a = state.points[state.triangleIndices[3 * t]];
    const GeoVec3& b = state.points[state.triangleIndices[3 * t + 1]];
    const GeoVec3& c = state.points[state.triangleIndices[3 * t + 2]];
    return CrossXY(b - a, p - a) > 0.0 && CrossXY(c - b, p - b) > 0.0 && CrossXY(a - c, p - c) > 0.0;
}

bool SegmentsCross(const GeoVec3& p, const GeoVec3& q, const GeoVec3& r, const GeoVec3& s) {
    const double d1 = CrossXY(s - r, p - r);
    const double d2 = CrossXY(s - r, q - r);
    const double d3 = CrossXY(q - p, r - p);
    const double d4 = CrossXY(q - p, s - p);
    return d1 * d2 < 0.0 && d3 * d4 < 0.0;
}

// The triangles tile the region: their areas add up to `area` (within areaTol), none is turned
// clockwise, the centroid of each lies in the region, and every sampled point farther than
// `margin` from the loops is covered by exactly one triangle when inside and by none outside.
::testing::AssertionResult TilesRegion(const GeoBer& region, const GeoFillTriangulation& state, double area,
                                       double areaTol, double margin, unsigned seed) {
    if (state.triangleIndices.size() % 3 != 0)
        return ::testing::AssertionFailure()
               << "index count " << state.triangleIndices.size() << " is no multiple of 3";
    double sum = 0.0;
    for (int t = 0; t < state.TriangleCount(); ++t) {
        for (int k = 0; k < 3; ++k) {
            const int index = state.triangleIndices[3 * t + k];
            if (index < 0 || index >= state.PointCount())
                return ::testing::AssertionFailure() << "triangle " << t << " has index " << index;
        }
        const double triangleArea = TriangleArea(state, t);
        if (triangleArea < -1e-12)
            return ::testing::AssertionFailure()
                   << "triangle " << t << " is clockwise, area " << triangleArea;
        sum += triangleArea;
        const GeoVec3 centroid =
            (state.points[state.triangleIndices[3 * t]] + state.points[state.triangleIndices[3 * t + 1]] +
             state.points[state.triangleIndices[3 * t + 2]]) *
            (1.0 / 3.0);
        if (region.PointSide(centroid) < 0)
            return ::testing::AssertionFailure() << "centroid of triangle " << t << " (" << centroid.x << ", "
                                                 << centroid.y << ") lies outside the region";
    }
    if (std::fabs(sum - area) > areaTol)
        return ::testing::AssertionFailure()
               << "triangle areas add up to " << sum << ", expected " << area << " +- " << areaTol;

    const GeoBox3 box = region.BoundingBox3();
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> xs(box.xmin - 1.0, box.xmax + 1.0);
    std::uniform_real_distribution<double> ys(box.ymin - 1.0, box.ymax + 1.0);
    for (int sample = 0; sample < 400; ++sample) {
        const GeoVec3 p(xs(random), ys(random), 0.0);
        const double distance = region.SignedDistanceXY(p);
        if (std::fabs(distance) <= margin)
            continue;
        int covering = 0;
        for (int t = 0; t < state.TriangleCount(); ++t)
            covering += InTriangle(state, t, p) ? 1 : 0;
        const int expected = distance > 0.0 ? 1 : 0;
        if (covering != expected)
            return ::testing::AssertionFailure() << "point (" << p.x << ", " << p.y << ") at signed distance "
                                                 << distance << " is covered by " << covering << " triangles";
    }
    return ::testing::AssertionSuccess();
}

// No diagonal crosses a loop edge of the flattened region.
::testing::AssertionResult DiagonalsCrossNoEdge(const GeoFillTriangulation& state) {
    for (const GeoFillDiagonal& d : state.diagonals) {
        for (int loop = 0; loop < state.LoopCount(); ++loop) {
            const int start = state.loopStarts[loop];
            const int count = state.loopCounts[loop];
            for (int k = 0; k < count; ++k) {
                const GeoVec3& p = state.points[start + k];
                const GeoVec3& q = state.points[start + (k + 1) % count];
                if (SegmentsCross(state.points[d.a], state.points[d.b], p, q))
                    return ::testing::AssertionFailure()
                           << "diagonal " << d.a << "-" << d.b << " crosses the edge " << start + k << "-"
                           << start + (k + 1) % count;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

const Loop kSquare{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
// Clockwise, from the top-left corner: top-left, top-right, bottom-right, bottom-left.
const Loop kSquareHole{{3, 7, 0}, {7, 7, 0}, {7, 3, 0}, {3, 3, 0}};

// Restores the abort flag of the process.
class AbortFlagGuard {
public:
    AbortFlagGuard() : saved_(gAbortRequested.load()) {}
    ~AbortFlagGuard() { gAbortRequested.store(saved_); }

private:
    uint8_t saved_;
};

// Sets gChordTolerance, the flattening of the area properties, for the scope.
class ChordToleranceGuard {
public:
    explicit ChordToleranceGuard(double tolerance) : saved_(gChordTolerance) { gChordTolerance = tolerance; }
    ~ChordToleranceGuard() { gChordTolerance = saved_; }

private:
    double saved_;
};

// A star-shaped loop about the centre: `count` vertices at jittered, increasing angles with
// radii between rMin and rMax, counter-clockwise.
Loop StarLoop(std::mt19937& random, const GeoVec3& centre, int count, double rMin, double rMax) {
    std::uniform_real_distribution<double> jitter(-0.4, 0.4);
    std::uniform_real_distribution<double> radius(rMin, rMax);
    const double step = 2.0 * std::numbers::pi / count;
    Loop loop;
    for (int k = 0; k < count; ++k) {
        const double angle = (k + jitter(random)) * step;
        const double r = radius(random);
        loop.push_back(centre + GeoVec3(std::cos(angle), std::sin(angle), 0.0) * r);
    }
    return loop;
}

} // namespace

// ---- Fixed shapes ----------------------------------------------------------------------------

TEST(GeoBerTriangulate, SquareGivesTwoTrianglesWithoutDiagonals) {
    const GeoBer region = RegionOf({kSquare});
    GeoFillTriangulation state;
    const GeoFillResult result = GeoBerTriangulate(state, 0.05, region);
    EXPECT_EQ(result.status, GeoFillStatus::Complete);
    EXPECT_EQ(state.PointCount(), 4);
    EXPECT_TRUE(state.diagonals.empty());
    // A convex quadrilateral: n - 2 = 2 triangles.
    EXPECT_EQ(result.indexCount, 6);
    EXPECT_TRUE(TilesRegion(region, state, 100.0, 1e-9, 1e-6, 11));
}

TEST(GeoBerTriangulate, SquareHoleIsTiedByTwoDiagonals) {
    const GeoBer region = RegionOf({kSquare, kSquareHole});
    GeoFillTriangulation state;
    const GeoFillResult result = GeoBerTriangulate(state, 0.05, region);
    EXPECT_EQ(state.loopCounts, (std::vector<int>{4, 4, 0}));
    EXPECT_EQ(state.loopStarts, (std::vector<int>{0, 4, -1}));
    // The hole's top-left corner (point 4) is its reflex maximum, its bottom-right corner
    // (point 6) its reflex minimum; the other hole corners have a neighbour at the same height.
    ASSERT_EQ(state.diagonals.size(), 2u);
    EXPECT_EQ(state.diagonals[0].a, 4);
    EXPECT_EQ(state.diagonals[1].a, 6);
    EXPECT_TRUE(DiagonalsCrossNoEdge(state));
    // 8 points and one hole: 8 + 2 * 1 - 2 = 8 triangles.
    EXPECT_EQ(result.indexCount, 24);
    EXPECT_TRUE(TilesRegion(region, state, 100.0 - 16.0, 1e-9, 1e-6, 12));
}

TEST(GeoBerTriangulate, NotchOfAnMReachesDownToTheBottomEdge) {
    // Counter-clockwise M: the notch (5, 4) is a reflex local minimum. Its ray hits the bottom
    // edge from (0, 0) to (10, 0) in the middle; both ends are equally near and the edge's end
    // point (10, 0) wins the tie.
    const GeoBer region = RegionOf({{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {5, 4, 0}, {0, 10, 0}}});
    GeoFillTriangulation state;
    const GeoFillResult result = GeoBerTriangulate(state, 0.05, region);
    ASSERT_EQ(state.diagonals.size(), 1u);
    EXPECT_EQ(state.diagonals[0].a, 3);
    EXPECT_EQ(state.diagonals[0].b, 1);
    // Five points, no hole: 3 triangles.
    EXPECT_EQ(result.indexCount, 9);
    EXPECT_TRUE(TilesRegion(region, state, 100.0 - 30.0, 1e-9, 1e-6, 13));
}

TEST(GeoBerTriangulate, LShapeIsTiled) {
    const Loop shape{{0, 0, 0}, {20, 0, 0}, {20, 10, 0}, {10, 10, 0}, {10, 20, 0}, {0, 20, 0}};
    const GeoBer region = RegionOf({shape});
    GeoFillTriangulation state;
    GeoBerTriangulate(state, 0.05, region);
    EXPECT_TRUE(TilesRegion(region, state, 300.0, 1e-9, 1e-6, 14));
}

TEST(GeoBerTriangulate, DisjointSquaresAreBothFilled) {
    Loop second = kSquare;
    for (GeoVec3& p : second)
        p.x += 20.0;
    const GeoBer region = RegionOf({kSquare, second});
    GeoFillTriangulation state;
    const GeoFillResult result = GeoBerTriangulate(state, 0.05, region);
    EXPECT_EQ(result.indexCount, 12);
    EXPECT_TRUE(TilesRegion(region, state, 200.0, 1e-9, 1e-6, 15));
}

TEST(GeoBerTriangulate, SquareWithCircularHole) {
    // A clockwise circle of radius 8 in a 40 x 40 square. The flattened hole is a polygon
    // inscribed in the circle: it is smaller than the circle by less than its perimeter times
    // the chord tolerance, so the triangles cover at least the exact area and not much more.
    const double chord = 0.01;
    GeoBer region(gUnitZ);
    region.segments.push_back(ClosedPolyline({{0, 0, 0}, {40, 0, 0}, {40, 40, 0}, {0, 40, 0}}));
    region.segments.push_back(GeoSegMakeCircle({20, 20, 0}, -8.0));
    ASSERT_EQ(region.segments[1].Orientation(gUnitZ), -1);
    GeoFillTriangulation state;
    GeoBerTriangulate(state, chord, region);
    const double exact = 1600.0 - std::numbers::pi * 64.0;
    const double slack = 2.0 * std::numbers::pi * 8.0 * chord;
    EXPECT_TRUE(TilesRegion(region, state, exact + slack / 2.0, slack / 2.0, 2.0 * chord, 16));
    EXPECT_TRUE(DiagonalsCrossNoEdge(state));
}

TEST(GeoBerTriangulate, DiagonalAvoidsAHoleBesideTheRay) {
    // The notch (0, 10) is a reflex minimum whose ray hits the bottom edge at (0, 0); the edge
    // end (20, 0) is first replaced by a point of the triangle (0, 10), (0, 0), (20, 0). Hole A
    // (listed first) has a vertex at (12, 2) in that triangle; the sliver hole B lies across the
    // segment from the notch to (12, 2) with all its vertices outside the triangle of the notch,
    // the hit point and (12, 2). Taking points in index order would join the notch to (12, 2)
    // straight through B. The vertex seen at the smallest angle from the ray is (6, 0.5), a
    // corner of B, and that segment crosses nothing.
    const Loop outer{{-20, 0, 0}, {20, 0, 0}, {20, 20, 0}, {5, 20, 0}, {0, 10, 0}, {-5, 20, 0}, {-20, 20, 0}};
    const Loop holeA{{12, 2, 0}, {13, 2.5, 0}, {13, 1.5, 0}};
    const Loop holeB{{7, 6, 0}, {7.3, 6, 0}, {6.3, 0.5, 0}, {6, 0.5, 0}};
    ASSERT_LT(ShoelaceArea(holeA), 0.0);
    ASSERT_LT(ShoelaceArea(holeB), 0.0);
    const GeoBer region = RegionOf({outer, holeA, holeB});
    GeoFillTriangulation state;
    ASSERT_GT(GeoBerFlattenLoops(state, 0.05, region), 0);
    const int notch = 4;
    const int bCorner = 7 + 3 + 3; // (6, 0.5): the last point of hole B
    EXPECT_EQ(GeoFillFindDiagonalForMinimum(state, notch), bCorner);

    GeoBerTriangulate(state, 0.05, region);
    EXPECT_TRUE(DiagonalsCrossNoEdge(state));
    const double area = ShoelaceArea(outer) + ShoelaceArea(holeA) + ShoelaceArea(holeB);
    EXPECT_TRUE(TilesRegion(region, state, area, 1e-9, 1e-6, 17));
}

// ---- Random regions ------------------------------------------------------------------------

TEST(GeoBerTriangulate, RandomStarsWithHolesAreTiled) {
    // Outer loops: 24 vertices with radii 20..50, so the disc of radius 19 lies inside (two
    // neighbours are at most 1.8 steps = 27 degrees apart). Holes: clockwise stars of radius up
    // to 3 on a grid of pitch 8 within radius 15, so they neither touch each other nor the
    // outer loop.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> holeVertices(3, 8);
        std::uniform_real_distribution<double> keep(0.0, 1.0);
        std::uniform_real_distribution<double> shift(-0.5, 0.5);
        std::vector<Loop> loops{StarLoop(random, gOrigin, 24, 20.0, 50.0)};
        double area = ShoelaceArea(loops.front());
        for (int i = -2; i <= 2; ++i) {
            for (int j = -2; j <= 2; ++j) {
                const GeoVec3 centre(8.0 * i + shift(random), 8.0 * j + shift(random), 0.0);
                if (GeoVec3Length(centre) > 15.0 || keep(random) < 0.3)
                    continue;
                Loop hole = StarLoop(random, centre, holeVertices(random), 1.0, 3.0);
                std::reverse(hole.begin(), hole.end());
                area += ShoelaceArea(hole);
                loops.push_back(std::move(hole));
            }
        }
        const GeoBer region = RegionOf(loops);
        GeoFillTriangulation state;
        const GeoFillResult result = GeoBerTriangulate(state, 0.05, region);
        EXPECT_EQ(result.status, GeoFillStatus::Complete);
        EXPECT_TRUE(DiagonalsCrossNoEdge(state));
        EXPECT_TRUE(TilesRegion(region, state, area, 1e-7, 1e-6, seed));
    }
}

TEST(GeoBerTriangulate, RegionsOfTheOffsetFixturesAreTiled) {
    // The named regions of the offset tests (squares, circles, a frame with a square hole, a
    // waist with a narrow neck). The triangles must tile the flattened loops, whose area the
    // area properties measure on the same flattening by Green's theorem.
    const double chord = 0.01;
    const ChordToleranceGuard guard(chord);
    std::vector<GeoBer (*)()> seen;
    unsigned seed = 100;
    for (const OffsetFixture& fixture : OffsetFixtures()) {
        if (std::find(seen.begin(), seen.end(), fixture.makeRegion) != seen.end())
            continue;
        seen.push_back(fixture.makeRegion);
        SCOPED_TRACE(fixture.name);
        const GeoBer region = fixture.makeRegion();
        const double area = region.AreaProperties().area;
        ASSERT_GT(area, 0.0);
        GeoFillTriangulation state;
        const GeoFillResult result = GeoBerTriangulate(state, chord, region);
        EXPECT_EQ(result.status, GeoFillStatus::Complete);
        EXPECT_TRUE(DiagonalsCrossNoEdge(state));
        EXPECT_TRUE(TilesRegion(region, state, area, 1e-9, 2.0 * chord, ++seed));
    }
}

TEST(GeoBerTriangulate, UnionsOfGridCellsAreTiled) {
    // Regions made by uniting random cells of an 8 x 8 grid: many level edges and collinear
    // vertices, holes, and loops that touch each other or themselves at a corner where two
    // cells meet diagonally.
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> fill(0.0, 1.0);
        GeoBer region(gUnitZ);
        int cells = 0;
        for (int i = 1; i < 7; ++i) {
            for (int j = 1; j < 7; ++j) {
                if (fill(random) >= 0.7)
                    continue;
                const double x = i;
                const double y = j;
                const GeoBer cell = RegionOf({{{x, y, 0}, {x + 1, y, 0}, {x + 1, y + 1, 0}, {x, y + 1, 0}}});
                region = GeoBerBoolean(region, cell, BOOL_UNION).region;
                ++cells;
            }
        }
        ASSERT_NEAR(region.AreaProperties().area, cells, 1e-9);
        GeoFillTriangulation state;
        GeoBerTriangulate(state, 0.05, region);
        EXPECT_TRUE(DiagonalsCrossNoEdge(state));
        EXPECT_TRUE(TilesRegion(region, state, cells, 1e-9, 1e-6, seed));
    }
}

TEST(GeoFillTriangulatePolygon, RingsThatTouchThemselvesAreCutExactly) {
    struct Case {
        const char* name;
        Loop ring;
        double area;
    } cases[] = {
        // The first ear (5, 3), (7, 1), (7, 3) has the vertex (6, 3) on its new edge: cutting
        // it would leave the ring running out to (7, 3) and back, and the later ear (5, 4),
        // (5, 3), (7, 3) would cover the edge from (6, 3) up to (6, 5).
        {"vertex on the new edge of an ear",
         {{5, 3, 0}, {7, 1, 0}, {7, 3, 0}, {6, 3, 0}, {6, 5, 0}, {6, 6, 0}, {4, 6, 0}, {4, 4, 0}, {5, 4, 0}},
         7.0},
        // A unit square hangs at (2, 6) on a 1 x 4 strip: the ring passes (2, 6) twice. Once the
        // square is cut away, the ring runs out to (1, 7) and straight back; an ear leaning on
        // that spike, (3, 4), (2, 6), (1, 7), would lie outside the ring.
        {"ring touching itself at a point",
         {{3, 4, 0},
          {3, 6, 0},
          {2, 6, 0},
          {2, 7, 0},
          {1, 7, 0},
          {1, 6, 0},
          {2, 6, 0},
          {2, 4, 0},
          {2, 2, 0},
          {3, 2, 0}},
         5.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ASSERT_NEAR(ShoelaceArea(row.ring), row.area, 1e-12);
        GeoFillTriangulation state;
        state.points = row.ring;
        std::vector<int> polygon(row.ring.size());
        for (std::size_t i = 0; i < polygon.size(); ++i)
            polygon[i] = static_cast<int>(i);
        const int written = GeoFillTriangulatePolygon(state, polygon);
        EXPECT_EQ(written, static_cast<int>(state.triangleIndices.size()));
        double sum = 0.0;
        for (int t = 0; t < state.TriangleCount(); ++t) {
            EXPECT_GE(TriangleArea(state, t), 0.0);
            sum += TriangleArea(state, t);
        }
        EXPECT_NEAR(sum, row.area, 1e-12);
    }
}

// ---- Degenerate input, tolerance and abort -------------------------------------------------

TEST(GeoBerTriangulate, DegenerateRegionsGiveNoTriangles) {
    GeoBer backAndForth(gUnitZ);
    const Loop there{{0, 0, 0}, {10, 0, 0}, {0, 0, 0}};
    backAndForth.segments.push_back(GeoSegMakePolyline(there));
    GeoBer emptySlot(1u);
    GeoBer clockwiseSquare = RegionOf({kSquare});
    clockwiseSquare.ReverseDirection();
    struct Case {
        const char* name;
        GeoBer region;
    } cases[] = {
        {"no loops", GeoBer(gUnitZ)},
        {"an empty segment slot", emptySlot},
        {"a loop of two distinct points", backAndForth},
        {"a lone clockwise loop: all vertices reflex, no ear", clockwiseSquare},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GeoFillTriangulation state;
        const GeoFillResult result = GeoBerTriangulate(state, 0.05, row.region);
        EXPECT_EQ(result.indexCount, 0);
        EXPECT_TRUE(state.triangleIndices.empty());
    }
}

TEST(GeoBerTriangulate, StateIsReusedWithoutLeftovers) {
    GeoFillTriangulation state;
    GeoFillTriangulationInit(state);
    GeoBerTriangulate(state, 0.05, RegionOf({kSquare, kSquareHole}));
    const GeoBer single = RegionOf({kSquare});
    const GeoFillResult result = GeoBerTriangulate(state, 0.05, single);
    EXPECT_EQ(state.PointCount(), 4);
    EXPECT_TRUE(state.diagonals.empty());
    EXPECT_EQ(result.indexCount, 6);
    EXPECT_TRUE(TilesRegion(single, state, 100.0, 1e-9, 1e-6, 18));
    GeoFillTriangulationFree(state);
    EXPECT_EQ(state.PointCount(), 0);
    EXPECT_TRUE(state.triangleIndices.empty());
}

TEST(GeoBerTriangulate, ChordToleranceBelowTheToleranceIsRaised) {
    // A circle flattened by the generic subdivision, which takes the tolerance as it is given:
    // at 1e-9 it would need some 70000 chords. The tolerance is raised to gTolerance, so the
    // points are those of a flattening at gTolerance.
    const GeoBer disc(GeoSeg(0.0, 20.0 * std::numbers::pi, std::make_unique<GeoTestCircle>(gOrigin, 10.0)));
    GeoFillTriangulation fine;
    GeoFillTriangulation atTolerance;
    GeoBerFlattenLoops(fine, 1e-9, disc);
    GeoBerFlattenLoops(atTolerance, gTolerance, disc);
    ASSERT_EQ(fine.PointCount(), atTolerance.PointCount());
    for (int i = 0; i < fine.PointCount(); ++i)
        ASSERT_EQ(fine.points[i], atTolerance.points[i]);
    // Every chord stays within gTolerance of the circle: half angle a with 10 (1 - cos a) <= tol.
    for (int i = 0; i < fine.PointCount(); ++i) {
        const GeoVec3 middle = GeoVec3Midpoint(fine.points[i], fine.points[(i + 1) % fine.PointCount()]);
        EXPECT_LE(10.0 - GeoVec3Length(middle), gTolerance + 1e-12);
    }
}

TEST(GeoBerTriangulate, AbortIsReported) {
    AbortFlagGuard guard;
    const GeoBer region = RegionOf({kSquare, kSquareHole});
    GeoFillTriangulation state;
    gAbortRequested.store(1);
    const GeoFillResult aborted = GeoBerTriangulate(state, 0.05, region);
    EXPECT_TRUE(aborted.IsAborted());
    EXPECT_TRUE(state.IsAborted());
    EXPECT_EQ(aborted.indexCount, 0);

    gAbortRequested.store(0);
    const GeoFillResult complete = GeoBerTriangulate(state, 0.05, region);
    EXPECT_FALSE(complete.IsAborted());
    EXPECT_EQ(complete.indexCount, 24);
}

TEST(GeoFillTriangulation, VertexTypesAndTurnAngles) {
    struct Case {
        const char* name;
        GeoVec3 previous, vertex, next;
        int type;
    } cases[] = {
        {"right turn at a peak", {0, 0, 0}, {1, 1, 0}, {2, 0, 0}, kFillVertexMaximum},
        {"left turn at a peak (convex top of a ccw loop)", {2, 0, 0}, {1, 1, 0}, {0, 0, 0}, kFillVertexOther},
        {"right turn at a valley", {2, 1, 0}, {1, 0, 0}, {0, 1, 0}, kFillVertexMinimum},
        {"peak with a level next point", {0, 0, 0}, {1, 1, 0}, {2, 1, 0}, kFillVertexMaximum},
        {"peak with a level previous point", {0, 1, 0}, {1, 1, 0}, {2, 0, 0}, kFillVertexOther},
        {"reflex top-left corner of a cw hole", {3, 3, 0}, {3, 7, 0}, {7, 7, 0}, kFillVertexMaximum},
        {"reflex but monotone", {0, 0, 0}, {1, 1, 0}, {3, 2, 0}, kFillVertexOther},
        {"collinear", {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, kFillVertexOther},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GeoFillVertexType(row.previous, row.vertex, row.next), row.type);
    }
    EXPECT_NEAR(GeoFillTurnAngle(gUnitX, gUnitY), std::numbers::pi / 2.0, 1e-15);
    EXPECT_NEAR(GeoFillTurnAngle(gUnitY, gUnitX), -std::numbers::pi / 2.0, 1e-15);
    EXPECT_NEAR(GeoFillTurnAngle(gUnitX, GeoVec3(-1, 1e-9, 0)), std::numbers::pi, 1e-8);
}
