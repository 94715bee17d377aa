// Tests of the offset engine of loops and regions: rectangles round and sharp, loops that merge
// and split, the distance of every offset point from its source, tolerance and abort handling.
#include "kernel/engine/GeoBerOffsetEngine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoAbort.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegWinding.h"
#include "kernel/engine/GeoOffsetRaw.h"
#include "tests/kernel/OffsetFixtures.h"
#include "tests/support/GeoAbortingCurves.h"
#include "tests/support/GeoTestCurves.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr GeoVec3 kUp{0.0, 0.0, 1.0};

// ---- Shapes ----------------------------------------------------------------------------------

// The closed polyline through the corners, back to the first.
GeoSeg Polygon(std::vector<GeoVec3> corners) {
    corners.push_back(corners.front());
    return GeoSegMakePolyline(corners);
}

GeoSeg Rectangle10x6() {
    return Polygon({{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}});
}

// A 20-square and a 10-square joined by a bridge 2 wide, counter-clockwise.
GeoSeg Dumbbell() {
    return Polygon({{0, 0, 0},
                    {20, 0, 0},
                    {20, 9, 0},
                    {30, 9, 0},
                    {30, 5, 0},
                    {40, 5, 0},
                    {40, 15, 0},
                    {30, 15, 0},
                    {30, 11, 0},
                    {20, 11, 0},
                    {20, 20, 0},
                    {0, 20, 0}});
}

// ---- Measures --------------------------------------------------------------------------------

// Twice the signed area enclosed by a loop, exact for lines and arcs: the integral of
// x dy - y dx is (P0 x P1).z over a line and (c x (P1 - P0)).z + r L n.z over an arc of radius
// r and length L about c with normal n.
double DoubledArea(const GeoSeg& loop) {
    double sum = 0.0;
    for (const GeoSeg& piece : loop.Explode()) {
        const GeoVec3 p0 = piece.StartPoint();
        const GeoVec3 p1 = piece.EndPoint();
        if (const auto* circle = dynamic_cast<const GeoKrs*>(piece.curve.get())) {
            sum +=
                GeoVec3Cross(circle->center, p1 - p0).z + circle->radius * piece.Length() * circle->normal.z;
        } else {
            sum += GeoVec3Cross(p0, p1).z;
        }
    }
    return sum;
}

double RegionArea(const GeoBer& region) {
    double sum = 0.0;
    for (const GeoSeg& loop : region.segments)
        if (loop.IsValid())
            sum += DoubledArea(loop);
    return 0.5 * sum;
}

int ValidLoops(const GeoBer& region) {
    return static_cast<int>(std::count_if(region.segments.begin(), region.segments.end(),
                                          [](const GeoSeg& loop) { return loop.IsValid(); }));
}

// Area of the two discs of radius r whose centres lie c apart, united.
double TwoDiscUnion(double r, double c) {
    const double lens = 2.0 * (r * r * std::acos(c / (2.0 * r)) - 0.5 * c * std::sqrt(r * r - 0.25 * c * c));
    return 2.0 * kPi * r * r - lens;
}

// The largest deviation of the loops' flattened points from the distance |d| to the source.
template <typename DistanceToSource>
double WorstDistanceError(const GeoBer& result, double d, DistanceToSource distanceTo) {
    std::vector<GeoVec3> points(1 << 16);
    double worst = 0.0;
    for (const GeoSeg& loop : result.segments) {
        if (!loop.IsValid())
            continue;
        const int count = loop.Polygonize(16, static_cast<int>(points.size()), points.data(), 0.01);
        for (int i = 0; i < count; ++i)
            worst = std::max(worst, std::fabs(distanceTo(points[i]) - std::fabs(d)));
    }
    return worst;
}

double WorstDistanceError(const GeoBer& result, double d, const GeoSeg& source) {
    return WorstDistanceError(result, d, [&](const GeoVec3& p) { return source.DistanceTo(p); });
}

double WorstDistanceError(const GeoBer& result, double d, const GeoBer& source) {
    return WorstDistanceError(result, d, [&](const GeoVec3& p) { return GeoBerDistanceTo(source, p); });
}

// Crossing parity and distance of a point against a closed polygon given by its corners,
// computed directly from the corners.
struct PolygonPointTest {
    bool inside = false;
    double distance = 0.0;
};

PolygonPointTest TestPointAgainstPolygon(const std::vector<GeoVec3>& corners, double x, double y) {
    PolygonPointTest test;
    test.distance = 1e300;
    const size_t n = corners.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const GeoVec3& a = corners[j];
        const GeoVec3& b = corners[i];
        if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y))
            test.inside = !test.inside;
        const double ex = b.x - a.x;
        const double ey = b.y - a.y;
        const double s = std::clamp(((x - a.x) * ex + (y - a.y) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
        test.distance = std::min(test.distance, std::hypot(x - a.x - s * ex, y - a.y - s * ey));
    }
    return test;
}

bool HasVertexAt(const GeoSeg& loop, const GeoVec3& corner) {
    for (const GeoSeg& piece : loop.Explode())
        if (GeoVec3Distance(piece.StartPoint(), corner) < 1e-6)
            return true;
    return false;
}

// Resets the abort flag around every test and checks that gTolerance is back after each one.
class GeoBerOffsetEngineTest : public ::testing::Test {
protected:
    void SetUp() override { gAbortRequested.store(0); }
    void TearDown() override {
        gAbortRequested.store(0);
        EXPECT_EQ(gTolerance, 0.0001);
    }
};

// ---- Rectangles ------------------------------------------------------------------------------

TEST_F(GeoBerOffsetEngineTest, RectangleOffsetsRoundAndSharp) {
    const GeoSeg source = Rectangle10x6();
    struct Row {
        const char* name;
        double distance;
        int cornerMode;
        int loops;
        double area;
        std::vector<GeoVec3> corners; // vertices every sharp result must have
    };
    const Row rows[] = {
        {"outward round: sides and quarter arcs of radius 2",
         -2.0,
         0,
         1,
         60.0 + 2.0 * 2.0 * 16.0 + 4.0 * kPi,
         {}},
        {"outward sharp: the 14 x 10 rectangle",
         -2.0,
         1,
         1,
         140.0,
         {{-2, -2, 0}, {12, -2, 0}, {12, 8, 0}, {-2, 8, 0}}},
        {"inward round: the 6 x 2 rectangle", 2.0, 0, 1, 12.0, {{2, 2, 0}, {8, 2, 0}, {8, 4, 0}, {2, 4, 0}}},
        {"inward sharp: the same", 2.0, 1, 1, 12.0, {{2, 2, 0}, {8, 2, 0}, {8, 4, 0}, {2, 4, 0}}},
        {"only the low byte of the mode counts", -2.0, 0x100, 1, 60.0 + 64.0 + 4.0 * kPi, {}},
        {"inward past half the width: nothing", 4.0, 0, 0, 0.0, {}},
        {"inward past half the width, sharp", 4.0, 1, 0, 0.0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoOffsetEngineResult result = GeoSegOffsetLoop(source, kUp, row.cornerMode, row.distance);
        EXPECT_TRUE(result.IsComplete());
        ASSERT_EQ(ValidLoops(result.region), row.loops);
        if (row.loops == 0) {
            // No loop at the distance: one empty segment, not a region without loops.
            EXPECT_EQ(result.region.Count(), 1u);
            continue;
        }
        EXPECT_NEAR(RegionArea(result.region), row.area, 1e-6);
        for (const GeoVec3& corner : row.corners)
            EXPECT_TRUE(HasVertexAt(result.region.segments.front(), corner)) << corner.x << ", " << corner.y;
        if ((row.cornerMode & 0xFF) == 0 || row.distance > 0.0) {
            EXPECT_LT(WorstDistanceError(result.region, row.distance, source), 1e-6);
        }
    }
}

TEST_F(GeoBerOffsetEngineTest, OutwardRoundCornersAreQuarterArcsAboutTheCorners) {
    const GeoOffsetEngineResult result = GeoSegOffsetLoop(Rectangle10x6(), kUp, 0, -2.0);
    ASSERT_EQ(ValidLoops(result.region), 1);
    const std::vector<GeoSeg> pieces = result.region.segments.front().Explode();
    ASSERT_EQ(pieces.size(), 8u);
    const GeoVec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}};
    int arcs = 0;
    for (const GeoSeg& piece : pieces) {
        if (piece.IsLine())
            continue;
        ASSERT_EQ(piece.CurveType(), CURVE_CIRCLE);
        ++arcs;
        EXPECT_NEAR(piece.Radius(), 2.0, 1e-9);
        EXPECT_NEAR(piece.Length(), 0.5 * kPi * 2.0, 1e-9);
        EXPECT_TRUE(std::any_of(std::begin(corners), std::end(corners),
                                [&](const GeoVec3& c) { return GeoVec3Distance(c, piece.Center()) < 1e-9; }));
    }
    EXPECT_EQ(arcs, 4);
}

TEST_F(GeoBerOffsetEngineTest, OppositeNormalAndDistanceGiveTheSameGeometry) {
    const GeoSeg source = Rectangle10x6();
    const GeoOffsetEngineResult up = GeoSegOffsetLoop(source, kUp, 0, -2.0);
    const GeoOffsetEngineResult down = GeoSegOffsetLoop(source, -kUp, 0, 2.0);
    ASSERT_EQ(ValidLoops(down.region), 1);
    EXPECT_NEAR(std::fabs(RegionArea(down.region)), RegionArea(up.region), 1e-6);
    EXPECT_LT(WorstDistanceError(down.region, 2.0, source), 1e-6);
}

TEST_F(GeoBerOffsetEngineTest, TinyDistanceGivesTheSourceItself) {
    const GeoOffsetEngineResult result = GeoSegOffsetLoop(Rectangle10x6(), kUp, 0, 1e-8);
    ASSERT_EQ(ValidLoops(result.region), 1);
    EXPECT_NEAR(RegionArea(result.region), 60.0, 1e-9);
}

TEST_F(GeoBerOffsetEngineTest, CircleOffsetBeyondItsCentreIsEmpty) {
    const GeoSeg circle = GeoSegMakeCircleXY(0.0, 0.0, 5.0);
    EXPECT_EQ(GeoSegOffsetLoop(circle, kUp, 0, 6.0).region.Count(), 0u);
    const GeoOffsetEngineResult shrunk = GeoSegOffsetLoop(circle, kUp, 0, 2.0);
    ASSERT_EQ(ValidLoops(shrunk.region), 1);
    EXPECT_NEAR(RegionArea(shrunk.region), kPi * 9.0, 1e-9);
}

TEST_F(GeoBerOffsetEngineTest, OpenSegmentIsHandedToTheSegmentOffset) {
    const GeoSeg line = GeoSegMakeLineXY(0, 0, 10, 0);
    const GeoOffsetEngineResult result = GeoSegOffsetLoop(line, kUp, 0, 1.0);
    ASSERT_EQ(ValidLoops(result.region), 1);
    EXPECT_TRUE(GeoPointNear(result.region.segments.front().StartPoint(), {0, 1, 0}, 1e-9));
    EXPECT_TRUE(GeoPointNear(result.region.segments.front().EndPoint(), {10, 1, 0}, 1e-9));
}

// ---- Merging and splitting -------------------------------------------------------------------

TEST_F(GeoBerOffsetEngineTest, TwoCirclesGrowIntoOneLoop) {
    GeoBer region(GeoSegMakeCircleXY(0.0, 0.0, 10.0));
    region.segments.push_back(GeoSegMakeCircleXY(25.0, 0.0, 10.0));
    // Outward is right of the counter-clockwise circles: a negative distance about +Z.
    const GeoOffsetEngineResult result = GeoBerOffsetRegion(region, -5.0, 0);
    EXPECT_TRUE(result.IsComplete());
    ASSERT_EQ(ValidLoops(result.region), 1);
    EXPECT_NEAR(RegionArea(result.region), TwoDiscUnion(15.0, 25.0), 1e-6);
    EXPECT_LT(WorstDistanceError(result.region, 5.0, region), 1e-6);
}

TEST_F(GeoBerOffsetEngineTest, GrowingHolesMergeInsideTheirPlate) {
    // A 100 x 60 plate with two holes of radius 5 whose centres lie 20 apart; offset inward by
    // 6 the holes grow to radius 11 and overlap, the plate shrinks to 88 x 48.
    GeoBer plate(Polygon({{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}}));
    plate.segments.push_back(GeoSegMakeCircleXY(40.0, 30.0, -5.0));
    plate.segments.push_back(GeoSegMakeCircleXY(60.0, 30.0, -5.0));
    const GeoOffsetEngineResult result = GeoBerOffsetLoops(plate, kUp, 0, 6.0);
    EXPECT_TRUE(result.IsComplete());
    ASSERT_EQ(ValidLoops(result.region), 2);
    EXPECT_NEAR(RegionArea(result.region), 88.0 * 48.0 - TwoDiscUnion(11.0, 20.0), 1e-6);
    EXPECT_LT(WorstDistanceError(result.region, 6.0, plate), 1e-6);
}

TEST_F(GeoBerOffsetEngineTest, SharpCornerNearAnotherLoopKeepsItsLoop) {
    // A plate with a triangular hole and a square hole, grown by 0.5 with sharp corners. The
    // triangle's corner of 45 degrees at the origin points at the square, whose side lies at
    // x = 2.2. The mitred corner point (0.5 / sin(22.5 deg), 0) = (1.31, 0) is 0.89 from that
    // side but 1.31 from its own corner; the grown square begins at x = 1.7, so the two grown
    // holes do not meet and both stay. Measured at the mitred corner, the triangle's loop would
    // seem 0.89 rather than 0.5 from the holes and be dropped.
    GeoBer plate(Polygon({{-20, -20, 0}, {20, -20, 0}, {20, 20, 0}, {-20, 20, 0}}));
    const double t = std::tan(kPi / 8.0);
    plate.segments.push_back(Polygon({{0, 0, 0}, {-10, -10 * t, 0}, {-10, 10 * t, 0}}));
    plate.segments.push_back(Polygon({{2.2, -3, 0}, {2.2, 3, 0}, {8.2, 3, 0}, {8.2, -3, 0}}));
    const GeoOffsetEngineResult result = GeoBerOffsetLoops(plate, kUp, 1, 0.5);
    EXPECT_TRUE(result.IsComplete());
    ASSERT_EQ(ValidLoops(result.region), 3);
    // The triangle grown by 0.5 with sharp corners is similar to it, its inradius grown by 0.5;
    // the square becomes 7 x 7.
    const double side = 10.0 * t;
    const double inradius = 10.0 * side / (side + std::hypot(10.0, side));
    const double scale = (inradius + 0.5) / inradius;
    const double triangle = 10.0 * side * scale * scale;
    EXPECT_NEAR(RegionArea(result.region), 39.0 * 39.0 - triangle - 49.0, 1e-6);
}

TEST_F(GeoBerOffsetEngineTest, DumbbellSplitsWhereItsBridgeIsTooNarrow) {
    // Inward by 1.5 the bridge of width 2 vanishes. Round: the reflex corners where the bridge
    // leaves each square become arcs of radius 1.5 that cross each other, leaving a bump of
    // 2 * integral over [0, 1] of (1.5 - sqrt(2.25 - u^2)) du on each square.
    const double bump = 2.0 * (1.5 - 0.5 * std::sqrt(1.25) - 1.125 * std::asin(2.0 / 3.0));
    struct Row {
        const char* name;
        int cornerMode;
        double bigArea;
        double smallArea;
    };
    const Row rows[] = {
        {"round", 0, 17.0 * 17.0 + bump, 7.0 * 7.0 + bump},
        {"sharp: the reflex corners are extended and the squares come out plain", 1, 17.0 * 17.0, 7.0 * 7.0},
    };
    const GeoSeg source = Dumbbell();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoOffsetEngineResult result = GeoSegOffsetLoop(source, kUp, row.cornerMode, 1.5);
        EXPECT_TRUE(result.IsComplete());
        ASSERT_EQ(ValidLoops(result.region), 2);
        std::vector<double> areas;
        for (const GeoSeg& loop : result.region.segments)
            areas.push_back(0.5 * DoubledArea(loop));
        std::sort(areas.begin(), areas.end());
        EXPECT_NEAR(areas[0], row.smallArea, 1e-6);
        EXPECT_NEAR(areas[1], row.bigArea, 1e-6);
        if (row.cornerMode == 0) {
            EXPECT_LT(WorstDistanceError(result.region, 1.5, source), 1e-6);
        }
    }
}

TEST_F(GeoBerOffsetEngineTest, NearlyStraightCornerStaysSharpInRoundMode) {
    // The corner at (10, 0) turns by atan(0.01), less than 2 degrees: the offset lines are
    // extended to their crossing instead of getting an arc.
    const GeoSeg source = Polygon({{0, 0, 0}, {10, 0, 0}, {20, 0.1, 0}, {20, 10, 0}, {0, 10, 0}});
    const GeoOffsetEngineResult result = GeoSegOffsetLoop(source, kUp, 0, -1.0);
    ASSERT_EQ(ValidLoops(result.region), 1);
    const std::vector<GeoSeg> pieces = result.region.segments.front().Explode();
    for (const GeoSeg& piece : pieces) {
        if (piece.IsCircle()) {
            EXPECT_GT(GeoVec3Distance(piece.Center(), {10, 0, 0}), 1.0);
        }
    }
    // The crossing of y = -1 with the right-hand parallel of the slanted side.
    const double length = std::hypot(10.0, 0.1);
    const GeoVec3 u{10.0 / length, 0.1 / length, 0.0};
    const GeoVec3 q = GeoVec3{10, 0, 0} + GeoVec3{u.y, -u.x, 0.0};
    const double s = (-1.0 - q.y) / u.y;
    EXPECT_TRUE(HasVertexAt(result.region.segments.front(), q + u * s));
}

// ---- Shared fixtures -------------------------------------------------------------------------

TEST_F(GeoBerOffsetEngineTest, SharedFixturesGiveTheDerivedLoopsAndAreas) {
    for (const OffsetFixture& fixture : OffsetFixtures()) {
        SCOPED_TRACE(fixture.name);
        const GeoBer source = fixture.makeRegion();
        const GeoOffsetEngineResult result = GeoBerOffsetRegion(source, fixture.distance, fixture.cornerMode);
        EXPECT_TRUE(result.IsComplete());
        ASSERT_EQ(ValidLoops(result.region), fixture.expectedLoops);
        EXPECT_NEAR(OffsetFixtureArea(result.region), fixture.expectedArea, kOffsetFixtureAreaTolerance);
        if (fixture.keepsDistance) {
            EXPECT_LT(WorstDistanceError(result.region, fixture.distance, source), 1e-6);
        }
    }
}

// ---- Convenience entries ---------------------------------------------------------------------

TEST_F(GeoBerOffsetEngineTest, ClosedOffsetCombinesLoopsAboutTheSourcesSense) {
    // The distance keeps its side (left of the travel); the split loops of a clockwise
    // dumbbell are combined about -Z, where they run counter-clockwise, and all survive.
    const GeoSeg ccw = Dumbbell();
    const GeoSeg cw = GeoSegReversed(ccw);
    const double bump = 2.0 * (1.5 - 0.5 * std::sqrt(1.25) - 1.125 * std::asin(2.0 / 3.0));
    for (const GeoSeg* source : {&ccw, &cw}) {
        SCOPED_TRACE(source == &ccw ? "counter-clockwise" : "clockwise");
        const double inward = source == &ccw ? 1.5 : -1.5;
        const GeoOffsetEngineResult shrunk = GeoSegOffsetClosed(*source, inward, 0);
        ASSERT_EQ(ValidLoops(shrunk.region), 2);
        EXPECT_NEAR(std::fabs(RegionArea(shrunk.region)), 289.0 + 49.0 + 2.0 * bump, 1e-6);
        const GeoOffsetEngineResult grown = GeoSegOffsetClosed(*source, -inward, 0);
        ASSERT_EQ(ValidLoops(grown.region), 1);
        EXPECT_LT(WorstDistanceError(grown.region, 1.5, *source), 1e-6);
    }
    EXPECT_EQ(ValidLoops(GeoSegOffsetClosed(GeoSegMakeLineXY(0, 0, 5, 0), 1.0, 0).region), 0);
}

TEST_F(GeoBerOffsetEngineTest, OffsetThroughPointPassesThroughIt) {
    const GeoSeg ccw = Rectangle10x6();
    const GeoSeg cw = GeoSegReversed(ccw);
    struct Row {
        const char* name;
        GeoVec3 point;
        double area; // of the offset, whatever its sense
    };
    const Row rows[] = {
        {"3 outside the right side", {13, 3, 0}, 60.0 + 3.0 * 32.0 + 9.0 * kPi},
        {"1 inside the bottom side", {5, 1, 0}, 8.0 * 4.0},
    };
    for (const GeoSeg* source : {&ccw, &cw}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (source == &ccw ? ", counter-clockwise" : ", clockwise"));
            const GeoOffsetEngineResult result = GeoSegOffsetRegionThroughPoint(*source, row.point, 0);
            ASSERT_EQ(ValidLoops(result.region), 1);
            EXPECT_LT(result.region.segments.front().DistanceTo(row.point), 1e-6);
            EXPECT_NEAR(std::fabs(RegionArea(result.region)), row.area, 1e-6);
        }
    }
}

// ---- Distance property -----------------------------------------------------------------------

// Random convex polygons (inscribed in a circle) offset both ways with round corners: every
// point of the result lies at |d| from the source. (A corner turning by less than 2 degrees
// would get a sharp corner instead of an arc, up to |d| (1 / cos 1 deg - 1) farther out; the
// draws here turn by more.)
TEST_F(GeoBerOffsetEngineTest, ConvexPolygonOffsetsKeepTheirDistance) {
    const unsigned seed = 20240611u;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 25; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const int n = 3 + static_cast<int>(unit(random) * 10.0);
        const double radius = 5.0 + 15.0 * unit(random);
        const GeoVec3 centre{100.0 * unit(random) - 50.0, 100.0 * unit(random) - 50.0, 0.0};
        std::vector<double> angles;
        for (int i = 0; i < n; ++i)
            angles.push_back(2.0 * kPi * unit(random));
        std::sort(angles.begin(), angles.end());
        std::vector<GeoVec3> corners;
        for (double a : angles)
            corners.push_back(centre + GeoVec3{std::cos(a), std::sin(a), 0.0} * radius);
        const GeoSeg source = Polygon(corners);
        if (GeoSegWinding(source, kUp) <= 0)
            continue; // degenerate draw: all corners on one side
        const double d = (unit(random) < 0.5 ? -1.0 : 1.0) * (0.2 + 6.0 * unit(random));
        SCOPED_TRACE("distance " + std::to_string(d));
        const GeoOffsetEngineResult result = GeoSegOffsetLoop(source, kUp, 0, d);
        EXPECT_TRUE(result.IsComplete());
        EXPECT_LE(ValidLoops(result.region), 1);
        if (d < 0.0) {
            EXPECT_EQ(ValidLoops(result.region), 1);
        }
        EXPECT_LT(WorstDistanceError(result.region, d, source), 1e-6);
    }
}

// Random star-shaped polygons offset both ways with round corners; the area is compared with
// a count of grid points that lie inside the polygon and at least |d| from it (inward), or
// inside or within |d| of it (outward).
TEST_F(GeoBerOffsetEngineTest, StarPolygonOffsetsKeepTheirDistanceAndArea) {
    const unsigned seed = 77031u;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const int n = 5 + static_cast<int>(unit(random) * 8.0);
        std::vector<GeoVec3> corners;
        for (int i = 0; i < n; ++i) {
            const double a = 2.0 * kPi * (i + 0.8 * unit(random)) / n;
            const double r = 6.0 + 9.0 * unit(random);
            corners.push_back(GeoVec3{std::cos(a), std::sin(a), 0.0} * r);
        }
        const GeoSeg source = Polygon(corners);
        const double d = trial % 2 == 0 ? -(0.5 + 3.0 * unit(random)) : 0.3 + 2.5 * unit(random);
        SCOPED_TRACE("distance " + std::to_string(d));
        const GeoOffsetEngineResult result = GeoSegOffsetLoop(source, kUp, 0, d);
        EXPECT_TRUE(result.IsComplete());
        EXPECT_LT(WorstDistanceError(result.region, d, source), 1e-6);

        const double step = 0.1;
        long inside = 0;
        for (double x = -20.0 + 0.5 * step; x < 20.0; x += step) {
            for (double y = -20.0 + 0.5 * step; y < 20.0; y += step) {
                const PolygonPointTest test = TestPointAgainstPolygon(corners, x, y);
                if (d > 0.0 ? (test.inside && test.distance >= d) : (test.inside || test.distance <= -d))
                    ++inside;
            }
        }
        const double gridArea = inside * step * step;
        EXPECT_NEAR(RegionArea(result.region), gridArea, 0.02 * gridArea + 1.0);
    }
}

// ---- Capacity --------------------------------------------------------------------------------

TEST_F(GeoBerOffsetEngineTest, LoopOfMoreThan32768PiecesStaysClosed) {
    // A 33000-gon of radius 100: every corner turns by less than 2 degrees, so each side's
    // offset is a line of its own, cut at its crossings with its neighbours.
    const int n = 33000;
    std::vector<GeoVec3> corners;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * kPi * i / n;
        corners.push_back({100.0 * std::cos(a), 100.0 * std::sin(a), 0.0});
    }
    const GeoSeg source = Polygon(corners);
    ASSERT_EQ(source.CountSimplePieces(), n);
    const GeoOffsetEngineResult result = GeoSegOffsetLoop(source, kUp, 0, -1.0);
    ASSERT_EQ(ValidLoops(result.region), 1);
    const GeoSeg& loop = result.region.segments.front();
    EXPECT_TRUE(loop.IsClosed());
    // Sampled rather than flattened: the distance search runs over all 33000 source pieces.
    for (int k = 0; k < 50; ++k) {
        const GeoVec3 p = loop.PointAt(loop.t0 + (loop.t1 - loop.t0) * (k + 0.37) / 50.0);
        EXPECT_NEAR(source.DistanceTo(p), 1.0, 1e-6);
    }
}

// ---- Chains, crossings and walks ---------------------------------------------------------------

TEST_F(GeoBerOffsetEngineTest, ChainsFollowConnectedPiecesAndWrapRound) {
    // Pieces 0 -> 1 connect, 2 stands alone, 3 ends where 0 starts: the first chain takes 3 in
    // front of 0 and 1 and closes nothing; 2 is a chain of its own.
    const std::vector<GeoSeg> raw = {GeoSegMakeLineXY(0, 0, 1, 0), GeoSegMakeLineXY(1, 0, 1, 1),
                                     GeoSegMakeLineXY(5, 5, 6, 5), GeoSegMakeLineXY(0, 1, 0, 0)};
    const std::vector<OffsetChain> chains = GeoOffsetSplitChains(raw);
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[0].pieces, (std::vector<int>{3, 0, 1}));
    EXPECT_FALSE(chains[0].closed);
    EXPECT_EQ(chains[1].pieces, (std::vector<int>{2}));
    EXPECT_EQ(chains[1].PieceAt(1), -1);

    // The outward round offset of the rectangle is one closed chain without crossings.
    const std::vector<GeoSeg> ring = GeoSegOffsetPieces(Rectangle10x6().Explode(), kUp, 0, -2.0);
    std::vector<OffsetChain> single = GeoOffsetSplitChains(ring);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_TRUE(single[0].closed);
    EXPECT_EQ(GeoOffsetIntersectChains(single, ring), nullptr);
    EXPECT_TRUE(single[0].IsFreeAndClosed());
    EXPECT_NEAR(0.5 * DoubledArea(GeoOffsetLoopFromChain(single[0], ring)), 124.0 + 4.0 * kPi, 1e-9);
}

TEST_F(GeoBerOffsetEngineTest, CoincidingCrossingPointsMakeOneCrossing) {
    // Three lines through the origin, each a chain of its own: the pairs (0, 2) and (1, 2) meet
    // where (0, 1) already made its two nodes.
    const std::vector<GeoSeg> raw = {GeoSegMakeLineXY(-1, 0, 1, 0), GeoSegMakeLineXY(0, -1, 0, 1),
                                     GeoSegMakeLineXY(-1, -1, 1, 1)};
    std::vector<OffsetChain> chains = GeoOffsetSplitChains(raw);
    ASSERT_EQ(chains.size(), 3u);
    const std::unique_ptr<OffsetCrossing> nodes = GeoOffsetIntersectChains(chains, raw);
    int count = 0;
    for (const OffsetCrossing* node = nodes.get(); node; node = node->next.get()) {
        ++count;
        EXPECT_TRUE(GeoPointNear(node->point, gOrigin, 1e-9));
        EXPECT_EQ(node->partner->partner, node);
    }
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(chains[2].crossings.empty());
}

TEST_F(GeoBerOffsetEngineTest, PiecesOnOneCarrierMeetInTheMiddleOfTheirOverlap) {
    struct Row {
        const char* name;
        GeoSeg a;
        GeoSeg b;
        bool meets;
        GeoVec3 point;   // the middle of the overlap's chord
        GeoVec3 onPiece; // the point of the parameters found for it
    };
    const GeoVec3 arcStart{5.0 * std::cos(1.0), 5.0 * std::sin(1.0), 0.0};
    const GeoVec3 arcEnd{5.0 * std::cos(2.0), 5.0 * std::sin(2.0), 0.0};
    const Row rows[] = {
        {"b overlaps the end of a",
         GeoSegMakeLineXY(0, 0, 4, 0),
         GeoSegMakeLineXY(2, 0, 8, 0),
         true,
         {3, 0, 0},
         {3, 0, 0}},
        {"a overlaps the end of b",
         GeoSegMakeLineXY(2, 0, 8, 0),
         GeoSegMakeLineXY(0, 0, 4, 0),
         true,
         {3, 0, 0},
         {3, 0, 0}},
        {"b inside a",
         GeoSegMakeLineXY(0, 0, 10, 0),
         GeoSegMakeLineXY(6, 0, 8, 0),
         true,
         {7, 0, 0},
         {7, 0, 0}},
        {"a inside b, opposite sense",
         GeoSegMakeLineXY(3, 0, 1, 0),
         GeoSegMakeLineXY(0, 0, 10, 0),
         true,
         {2, 0, 0},
         {2, 0, 0}},
        {"touching end to start",
         GeoSegMakeLineXY(0, 0, 4, 0),
         GeoSegMakeLineXY(4, 0, 6, 0),
         true,
         {4, 0, 0},
         {4, 0, 0}},
        {"apart on one line", GeoSegMakeLineXY(0, 0, 4, 0), GeoSegMakeLineXY(5, 0, 6, 0), false, {}, {}},
        {"arcs of one circle",
         GeoSegMakeArcXY(0, 0, 5, 0.0, 2.0),
         GeoSegMakeArcXY(0, 0, 5, 1.0, 3.0),
         true,
         GeoVec3Midpoint(arcStart, arcEnd),
         {5.0 * std::cos(1.5), 5.0 * std::sin(1.5), 0.0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<GeoOffsetPieceCrossing> found = GeoOffsetOverlapCrossing(row.a, row.b);
        ASSERT_EQ(found.has_value(), row.meets);
        if (!found)
            continue;
        EXPECT_TRUE(GeoPointNear(found->point, row.point, 1e-9));
        EXPECT_TRUE(GeoPointNear(row.a.PointAt(found->paramOnA), row.onPiece, 1e-9));
        EXPECT_TRUE(GeoPointNear(row.b.PointAt(found->paramOnB), row.onPiece, 1e-9));
    }
}

TEST_F(GeoBerOffsetEngineTest, CopyBetweenNodesGoesRoundOnlyClosedChains) {
    // The rectangle's four sides as one closed chain; nodes by position and parameter.
    const std::vector<GeoSeg> raw = Rectangle10x6().Explode();
    OffsetChain closed;
    closed.pieces = {0, 1, 2, 3};
    closed.closed = true;
    OffsetChain open = closed;
    open.closed = false;
    auto node = [](int position, double parameter) {
        auto made = std::make_unique<OffsetCrossing>();
        made->position = position;
        made->parameter = parameter;
        return made;
    };
    struct Row {
        const char* name;
        const OffsetChain* chain;
        int fromPosition;
        double fromParameter;
        int toPosition;
        double toParameter;
        int count;
        GeoVec3 start;
        GeoVec3 end;
    };
    const Row rows[] = {
        {"forward on one piece", &closed, 0, 2.0, 0, 7.0, 1, {2, 0, 0}, {7, 0, 0}},
        {"over the following pieces", &closed, 1, 2.0, 3, 1.0, 3, {10, 2, 0}, {0, 5, 0}},
        {"past the chain's end", &closed, 3, 1.0, 1, 2.0, 3, {0, 5, 0}, {10, 2, 0}},
        {"back on one piece: once round", &closed, 2, 4.0, 2, 1.0, 5, {6, 6, 0}, {9, 6, 0}},
        {"past the end of an open chain", &open, 3, 1.0, 1, 2.0, 0, {}, {}},
        {"back on one piece of an open chain", &open, 2, 4.0, 2, 1.0, 0, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto from = node(row.fromPosition, row.fromParameter);
        const auto to = node(row.toPosition, row.toParameter);
        std::vector<GeoSeg> out;
        ASSERT_EQ(GeoOffsetCopyBetween(*row.chain, from.get(), to.get(), raw, out), row.count);
        ASSERT_EQ(static_cast<int>(out.size()), row.count);
        if (row.count == 0)
            continue;
        EXPECT_TRUE(GeoPointNear(out.front().StartPoint(), row.start, 1e-9));
        EXPECT_TRUE(GeoPointNear(out.back().EndPoint(), row.end, 1e-9));
        for (size_t i = 1; i < out.size(); ++i)
            EXPECT_TRUE(GeoPointNear(out[i - 1].EndPoint(), out[i].StartPoint(), 1e-9));
    }
}

TEST_F(GeoBerOffsetEngineTest, WalksOfTheInwardRectangleCloseOnce) {
    // Shrunk by 2 the four side offsets are separate chains crossing at the corners of the
    // 6 x 2 rectangle; of all walks exactly one closes, and it is that rectangle.
    const std::vector<GeoSeg> raw = GeoSegOffsetPieces(Rectangle10x6().Explode(), kUp, 0, 2.0);
    std::vector<OffsetChain> chains = GeoOffsetSplitChains(raw);
    ASSERT_EQ(chains.size(), 4u);
    const std::unique_ptr<OffsetCrossing> nodes = GeoOffsetIntersectChains(chains, raw);
    std::vector<GeoSeg> loops;
    for (OffsetCrossing* node = nodes.get(); node; node = node->next.get()) {
        GeoSeg loop = GeoOffsetWalkLoop(chains, node, raw);
        if (loop.IsValid())
            loops.push_back(std::move(loop));
    }
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_NEAR(0.5 * DoubledArea(loops.front()), 12.0, 1e-9);
    EXPECT_TRUE(GeoOffsetLoopAtDistance(Rectangle10x6(), loops.front(), 2.0));
    // Walks leave from each node once.
    for (OffsetCrossing* node = nodes.get(); node; node = node->next.get())
        EXPECT_FALSE(GeoOffsetWalkLoop(chains, node, raw).IsValid());
}

TEST_F(GeoBerOffsetEngineTest, LoopsAreKeptOnlyAtTheOffsetDistance) {
    const GeoSeg source = Rectangle10x6();
    GeoBer plate(source);
    plate.segments.push_back(GeoSegMakeCircleXY(5.0, 3.0, -1.0));
    struct Row {
        const char* name;
        GeoSeg loop;
        double distance;
        bool keptFromLoop;
        bool keptFromRegion;
    };
    const Row rows[] = {
        // The 6 x 2 rectangle touches the hole of radius 1 about (5, 3) in (5, 2).
        {"the 6 x 2 rectangle at 2", Polygon({{2, 2, 0}, {8, 2, 0}, {8, 4, 0}, {2, 4, 0}}), 2.0, true, false},
        {"the 6 x 2 rectangle measured at 1.5", Polygon({{2, 2, 0}, {8, 2, 0}, {8, 4, 0}, {2, 4, 0}}), 1.5,
         false, false},
        {"a square left over in a corner",
         Polygon({{0.5, 0.5, 0}, {1.5, 0.5, 0}, {1.5, 1.5, 0}, {0.5, 1.5, 0}}), 2.0, false, false},
        {"the 8 x 4 rectangle at 1, also 1 from the hole",
         Polygon({{1, 1, 0}, {9, 1, 0}, {9, 5, 0}, {1, 5, 0}}), 1.0, true, true},
        {"a circle 0.5 around the hole", GeoSegMakeCircleXY(5.0, 3.0, 1.5), 0.5, false, true},
        {"the empty segment", GeoSeg(), 2.0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GeoOffsetLoopAtDistance(source, row.loop, row.distance), row.keptFromLoop);
        EXPECT_EQ(GeoOffsetLoopAtDistanceFromRegion(plate, row.loop, row.distance), row.keptFromRegion);
    }
}

// ---- Tolerance and abort ---------------------------------------------------------------------

TEST_F(GeoBerOffsetEngineTest, MultiLoopOffsetHalvesTheToleranceOnlyWhileItRuns) {
    GeoBer region(AbortingRectangle());
    region.segments.push_back(GeoSegMakeCircleXY(5.0, 3.0, -1.0));
    AbortingLine::toleranceSeen = 0.0;
    const GeoOffsetEngineResult result = GeoBerOffsetLoops(region, kUp, 0, 0.5);
    EXPECT_EQ(AbortingLine::toleranceSeen, 0.00005);
    EXPECT_EQ(gTolerance, 0.0001);
    EXPECT_TRUE(result.IsAborted());
}

TEST_F(GeoBerOffsetEngineTest, AbortedOffsetsSayTheyAreIncomplete) {
    GeoBer plate(Rectangle10x6());
    plate.segments.push_back(GeoSegMakeCircleXY(5.0, 3.0, -1.0));
    const GeoOffsetEngineResult complete = GeoBerOffsetLoops(plate, kUp, 0, 0.5);
    EXPECT_FALSE(complete.IsAborted());
    ASSERT_EQ(ValidLoops(complete.region), 2);
    EXPECT_NEAR(RegionArea(complete.region), 9.0 * 5.0 - kPi * 1.5 * 1.5, 1e-6);

    // The flag raised while the loops are offset: the rest of the run is cut short.
    GeoBer aborting(AbortingRectangle());
    aborting.segments.push_back(GeoSegMakeCircleXY(5.0, 3.0, -1.0));
    EXPECT_TRUE(GeoBerOffsetLoops(aborting, kUp, 0, 0.5).IsAborted());
    EXPECT_EQ(gTolerance, 0.0001);
    gAbortRequested.store(0);

    const GeoOffsetEngineResult single = GeoSegOffsetLoop(AbortingRectangle(), kUp, 0, 1.0);
    EXPECT_TRUE(single.IsAborted());
    EXPECT_EQ(ValidLoops(single.region), 0);
    gAbortRequested.store(0);

    // The flag already set: nothing is offset, and the result says so.
    gAbortRequested.store(1);
    const GeoOffsetEngineResult early = GeoBerOffsetLoops(plate, kUp, 0, 0.5);
    EXPECT_TRUE(early.IsAborted());
    EXPECT_EQ(ValidLoops(early.region), 0);
    EXPECT_EQ(gTolerance, 0.0001);
    EXPECT_TRUE(GeoSegOffsetLoop(Rectangle10x6(), kUp, 0, 1.0).IsAborted());
    EXPECT_TRUE(GeoBerOffsetRegion(plate, 0.5, 1).IsAborted());
    EXPECT_EQ(gTolerance, 0.0001);
}

} // namespace
