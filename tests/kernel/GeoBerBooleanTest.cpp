// Tests of the region boolean: union, intersection and difference of squares and discs, shared
// edges, nesting, degenerate operands, exact arcs, abort, and seeded membership and area
// properties on random rectangles and discs.
#include "kernel/GeoBerBoolean.h"
#include "kernel/engine/GeoBerBooleanEngine.h"

#include <cmath>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoAbort.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoOffsetOracle.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

GeoSeg Square(double x0, double y0, double x1, double y1) {
    return GeoSegMakeRectangle({x0, y0, 0.0}, {x1, y1, 0.0});
}

GeoBer SquareRegion(double x0, double y0, double x1, double y1) {
    return GeoBer(Square(x0, y0, x1, y1));
}

GeoBer DiscRegion(double cx, double cy, double r) {
    return GeoBer(GeoSegMakeCircleXY(cx, cy, r));
}

// Twice the signed area swept by one simple piece, by Green's theorem: a line contributes
// x0 y1 - x1 y0; an arc of radius r about c turning by dtheta (signed, counter-clockwise
// positive) contributes r^2 dtheta + cx (y1 - y0) - cy (x1 - x0).
double DoubledPieceArea(const GeoSeg& piece) {
    const GeoVec3 s = piece.StartPoint();
    const GeoVec3 e = piece.EndPoint();
    if (piece.CurveType() == CURVE_CIRCLE) {
        const auto& circle = static_cast<const GeoKrs&>(piece.Curve());
        const double r = std::fabs(circle.radius);
        const GeoVec3 c = circle.center;
        const double turn = GeoVec3Cross(s - c, piece.StartTangent()).z > 0.0 ? 1.0 : -1.0;
        const double dtheta = turn * (piece.t1 - piece.t0) / r;
        return r * r * dtheta + c.x * (e.y - s.y) - c.y * (e.x - s.x);
    }
    EXPECT_EQ(piece.CurveType(), CURVE_STRAIGHT) << "only lines and arcs are expected here";
    return s.x * e.y - e.x * s.y;
}

// Exact signed area of a region made of lines and arcs (holes negative).
double ExactArea(const GeoBer& region) {
    double doubled = 0.0;
    for (const GeoSeg& loop : region.segments)
        for (const GeoSeg& piece : loop.Explode())
            doubled += DoubledPieceArea(piece);
    return doubled * 0.5;
}

struct PieceCounts {
    int lines = 0;
    int arcs = 0;
    int other = 0;
};

PieceCounts CountPieces(const GeoSeg& loop) {
    PieceCounts counts;
    for (const GeoSeg& piece : loop.Explode()) {
        if (piece.CurveType() == CURVE_STRAIGHT)
            ++counts.lines;
        else if (piece.CurveType() == CURVE_CIRCLE)
            ++counts.arcs;
        else
            ++counts.other;
    }
    return counts;
}

// Every result loop is a valid closed loop.
void ExpectClosedLoops(const GeoBer& region) {
    for (const GeoSeg& loop : region.segments) {
        EXPECT_TRUE(loop.IsValid());
        EXPECT_TRUE(loop.IsClosed());
    }
}

class AbortFlagScope {
public:
    explicit AbortFlagScope(uint8_t value) : saved_(gAbortRequested.load()) { gAbortRequested = value; }
    ~AbortFlagScope() { gAbortRequested = saved_; }

private:
    uint8_t saved_;
};

} // namespace

// ---- Two overlapping squares -----------------------------------------------------------------

TEST(GeoBerBoolean, OverlappingSquaresGiveOutlineCommonSquareAndNotch) {
    // A = [0,10]^2, B = [5,15]^2 overlap in [5,10]^2 (area 25). The union outline has the 8
    // sides of an L-shaped double square (100 + 100 - 25 = 175); the common square has 4 sides;
    // A minus B is A with a 5x5 notch at its upper-right corner: 6 sides, 100 - 25 = 75.
    const GeoBer a = SquareRegion(0, 0, 10, 10);
    const GeoBer b = SquareRegion(5, 5, 15, 15);
    struct Row {
        const char* name;
        GeoBoolResult result;
        int lines;
        double area;
    };
    const Row rows[] = {
        {"union", a.Union(b), 8, 175.0},
        {"intersection", a.Intersection(b), 4, 25.0},
        {"difference", a.Difference(b), 6, 75.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.result.report.IsComplete());
        ASSERT_EQ(row.result.region.Count(), 1u);
        const GeoSeg& loop = row.result.region.segments[0];
        const PieceCounts counts = CountPieces(loop);
        EXPECT_EQ(counts.lines, row.lines);
        EXPECT_EQ(counts.arcs + counts.other, 0);
        EXPECT_EQ(loop.Orientation(gUnitZ), 1);
        EXPECT_NEAR(ExactArea(row.result.region), row.area, 1e-9);
        EXPECT_NEAR(row.result.region.AreaProperties().area, row.area, 1e-9);
        EXPECT_EQ(row.result.region.normal, gUnitZ);
        ExpectClosedLoops(row.result.region);
    }
}

TEST(GeoBerBoolean, CompoundLoopsOfEveryFormAreCutAlike) {
    // The pieces of a compound loop are cut from its members: the loop run from its own start,
    // restarted in the middle of a side, nested one level, or with a member shorter than the
    // tolerance at a corner must all give the same outlines and areas.
    auto restarted = [](GeoSeg loop, const GeoVec3& start) {
        loop.SetClosedStart(start);
        return GeoBer(loop);
    };
    auto nested = [](double x0, double y0, double x1, double y1) {
        const std::vector<GeoSeg> lower = {GeoSegMakeLineXY(x0, y0, x1, y0),
                                           GeoSegMakeLineXY(x1, y0, x1, y1)};
        const std::vector<GeoSeg> upper = {GeoSegMakeLineXY(x1, y1, x0, y1),
                                           GeoSegMakeLineXY(x0, y1, x0, y0)};
        const std::vector<GeoSeg> halves = {GeoSegMakeCompound(lower), GeoSegMakeCompound(upper)};
        return GeoBer(GeoSegMakeCompound(halves));
    };
    const std::vector<GeoVec3> withSliver = {{5, 5, 0},   {15, 5, 0}, {15 + 3e-5, 5 + 3e-5, 0},
                                             {15, 15, 0}, {5, 15, 0}, {5, 5, 0}};
    const GeoBer a = SquareRegion(0, 0, 10, 10);
    struct Row {
        const char* name;
        GeoBer b;
        double common; // the area a and b share
    };
    const Row rows[] = {
        {"from its start", SquareRegion(5, 5, 15, 15), 25.0},
        {"restarted inside a", restarted(Square(5, 5, 15, 15), {7, 5, 0}), 25.0},
        {"restarted outside a", restarted(Square(5, 5, 15, 15), {15, 12, 0}), 25.0},
        {"nested one level", nested(5, 5, 15, 15), 25.0},
        {"with a sliver at a corner", GeoBer(GeoSegMakePolyline(withSliver)), 25.0},
        {"touching in a corner, restarted", restarted(Square(10, 10, 20, 20), {20, 15, 0}), 0.0},
        {"touching along half a side, restarted", restarted(Square(10, 5, 20, 15), {15, 5, 0}), 0.0},
    };
    for (const Row& row : rows) {
        const double areaA = ExactArea(a);
        const double areaB = ExactArea(row.b);
        struct Case {
            const char* name;
            GeoBoolResult result;
            double area;
        };
        const Case cases[] = {
            {"a + b", a.Union(row.b), areaA + areaB - row.common},
            {"b + a", row.b.Union(a), areaA + areaB - row.common},
            {"a * b", a.Intersection(row.b), row.common},
            {"b * a", row.b.Intersection(a), row.common},
            {"a - b", a.Difference(row.b), areaA - row.common},
            {"b - a", row.b.Difference(a), areaB - row.common},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << row.name << ": " << c.name);
            EXPECT_TRUE(c.result.report.IsComplete());
            ExpectClosedLoops(c.result.region);
            EXPECT_NEAR(ExactArea(c.result.region), c.area, 1e-6);
        }
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(GeoBooleanMatchesPointwise(a, row.b, a.Union(row.b).region, BOOL_UNION, 0.25, 0.01));
        EXPECT_TRUE(
            GeoBooleanMatchesPointwise(a, row.b, a.Difference(row.b).region, BOOL_DIFFERENCE, 0.25, 0.01));
    }
}

TEST(GeoBerBoolean, InPlaceMethodsMatchTheCopyingOnes) {
    const GeoBer b = SquareRegion(5, 5, 15, 15);
    GeoBer united = SquareRegion(0, 0, 10, 10);
    GeoBer common = united;
    GeoBer notched = united;
    EXPECT_TRUE(united.Unite(b).IsComplete());
    EXPECT_TRUE(common.IntersectWith(b).IsComplete());
    EXPECT_TRUE(notched.Subtract(b).IsComplete());
    EXPECT_NEAR(ExactArea(united), 175.0, 1e-9);
    EXPECT_NEAR(ExactArea(common), 25.0, 1e-9);
    EXPECT_NEAR(ExactArea(notched), 75.0, 1e-9);
}

TEST(GeoBerBoolean, SquaresSharingAnEdgeUniteIntoOneRectangle) {
    // [0,10]x[0,10] and [10,20]x[0,10] touch along x = 10 from outside: that edge runs in
    // opposite senses in the two loops and vanishes from both, leaving the 20x10 rectangle.
    const GeoBoolResult result = SquareRegion(0, 0, 10, 10).Union(SquareRegion(10, 0, 20, 10));
    ASSERT_EQ(result.region.Count(), 1u);
    EXPECT_EQ(result.region.CornerPoints(16).size(), 4u);
    EXPECT_NEAR(ExactArea(result.region), 200.0, 1e-9);
    EXPECT_EQ(result.region.PointSide({10.0, 5.0, 0.0}), 1) << "the shared edge is now interior";
    EXPECT_TRUE(result.report.IsComplete());
}

TEST(GeoBerBoolean, SquareWithItselfKeepsTheSquare) {
    // Every edge of a lies on b with the same sense: kept once from a, dropped from b.
    const GeoBer a = SquareRegion(0, 0, 10, 10);
    for (const GeoBoolResult& result : {a.Union(a), a.Intersection(a)}) {
        ASSERT_EQ(result.region.Count(), 1u);
        EXPECT_NEAR(ExactArea(result.region), 100.0, 1e-9);
    }
}

TEST(GeoBerBoolean, DisjointSquaresUniteToTwoLoopsAndIntersectToNone) {
    const GeoBer a = SquareRegion(0, 0, 10, 10);
    const GeoBer b = SquareRegion(20, 0, 30, 10);
    const GeoBoolResult united = a.Union(b);
    ASSERT_EQ(united.region.Count(), 2u);
    EXPECT_NEAR(ExactArea(united.region), 200.0, 1e-9);
    EXPECT_EQ(a.Intersection(b).region.Count(), 0u);
    const GeoBoolResult difference = a.Difference(b);
    ASSERT_EQ(difference.region.Count(), 1u);
    EXPECT_NEAR(ExactArea(difference.region), 100.0, 1e-9);
}

TEST(GeoBerBoolean, NestedSquares) {
    // Inner [3,7]^2 (area 16) lies inside outer [0,10]^2 (area 100).
    const GeoBer outer = SquareRegion(0, 0, 10, 10);
    const GeoBer inner = SquareRegion(3, 3, 7, 7);

    const GeoBoolResult united = outer.Union(inner);
    ASSERT_EQ(united.region.Count(), 1u);
    EXPECT_NEAR(ExactArea(united.region), 100.0, 1e-9);
    EXPECT_VEC_NEAR(united.region.BoundingBox3().xmax * gUnitX, 10.0 * gUnitX, 1e-9);

    const GeoBoolResult common = outer.Intersection(inner);
    ASSERT_EQ(common.region.Count(), 1u);
    EXPECT_NEAR(ExactArea(common.region), 16.0, 1e-9);

    const GeoBoolResult ring = outer.Difference(inner);
    ASSERT_EQ(ring.region.Count(), 2u);
    int counterClockwise = 0;
    int clockwise = 0;
    for (const GeoSeg& loop : ring.region.segments)
        (loop.Orientation(gUnitZ) > 0 ? counterClockwise : clockwise)++;
    EXPECT_EQ(counterClockwise, 1);
    EXPECT_EQ(clockwise, 1);
    EXPECT_NEAR(ExactArea(ring.region), 84.0, 1e-9);
    EXPECT_EQ(ring.region.PointSide({5.0, 5.0, 0.0}), -1) << "the hole is outside";
    EXPECT_EQ(ring.region.PointSide({1.0, 5.0, 0.0}), 1);
}

// ---- Arcs ------------------------------------------------------------------------------------

TEST(GeoBerBoolean, SquareMinusDiscKeepsOneExactArc) {
    // The disc of radius 5 about the corner (10,10) cuts a quarter disc from [0,10]^2; the cut
    // is the circle itself, run clockwise from (10,5) to (5,10): area 100 - 25 pi / 4.
    const GeoBoolResult result = SquareRegion(0, 0, 10, 10).Difference(DiscRegion(10, 10, 5));
    ASSERT_EQ(result.region.Count(), 1u);
    const std::vector<GeoSeg> pieces = result.region.segments[0].Explode();
    int arcs = 0;
    for (const GeoSeg& piece : pieces) {
        if (piece.CurveType() != CURVE_CIRCLE)
            continue;
        ++arcs;
        const auto& circle = static_cast<const GeoKrs&>(piece.Curve());
        EXPECT_VEC_NEAR(circle.center, {10.0, 10.0, 0.0}, 1e-12);
        EXPECT_NEAR(std::fabs(circle.radius), 5.0, 1e-12);
        EXPECT_NEAR(piece.t1 - piece.t0, 5.0 * kPi / 2.0, 1e-7) << "a quarter of the circle";
    }
    EXPECT_EQ(arcs, 1);
    EXPECT_NEAR(ExactArea(result.region), 100.0 - 25.0 * kPi / 4.0, 1e-7);
}

TEST(GeoBerBoolean, UnionOfOverlappingDiscsIsTheLens) {
    // Discs of radius 5 with centres 6 apart: the lens has area 2 r^2 acos(d / 2r) - (d / 2)
    // sqrt(4 r^2 - d^2), the union 2 pi r^2 minus it.
    const double r = 5.0;
    const double d = 6.0;
    const double lens = 2.0 * r * r * std::acos(d / (2.0 * r)) - 0.5 * d * std::sqrt(4.0 * r * r - d * d);
    const GeoBer a = DiscRegion(0, 0, r);
    const GeoBer b = DiscRegion(d, 0, r);
    const GeoBoolResult united = a.Union(b);
    ASSERT_EQ(united.region.Count(), 1u);
    EXPECT_EQ(CountPieces(united.region.segments[0]).arcs, 2);
    EXPECT_NEAR(ExactArea(united.region), 2.0 * kPi * r * r - lens, 1e-7);
    EXPECT_NEAR(ExactArea(a.Intersection(b).region), lens, 1e-7);
    EXPECT_NEAR(ExactArea(a.Difference(b).region), kPi * r * r - lens, 1e-7);
}

TEST(GeoBerBoolean, DiscTouchingASquareInOnePointStaysWhole) {
    // The disc about (15,5) with radius 5 touches [0,10]^2 only at (10,5).
    const GeoBoolResult result = SquareRegion(0, 0, 10, 10).Union(DiscRegion(15, 5, 5));
    ASSERT_EQ(result.region.Count(), 2u);
    EXPECT_NEAR(ExactArea(result.region), 100.0 + 25.0 * kPi, 1e-7);
    ExpectClosedLoops(result.region);
}

// ---- Degenerate operands ---------------------------------------------------------------------

TEST(GeoBerBoolean, EmptyOperands) {
    const GeoBer square = SquareRegion(0, 0, 10, 10);
    const GeoBer empty;
    struct Row {
        const char* name;
        GeoBoolResult result;
        double area;
    };
    const Row rows[] = {
        {"a union empty", GeoBerBoolean(square, empty, BOOL_UNION), 100.0},
        {"empty union b", GeoBerBoolean(empty, square, BOOL_UNION), 100.0},
        {"a minus empty", GeoBerBoolean(square, empty, BOOL_DIFFERENCE), 100.0},
        {"a with empty", GeoBerBoolean(square, empty, BOOL_INTERSECTION), 0.0},
        {"empty with b", GeoBerBoolean(empty, square, BOOL_INTERSECTION), 0.0},
        {"empty minus b", GeoBerBoolean(empty, square, BOOL_DIFFERENCE), 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.result.region.Count(), row.area > 0.0 ? 1u : 0u);
        EXPECT_NEAR(ExactArea(row.result.region), row.area, 1e-9);
        EXPECT_TRUE(row.result.report.IsComplete());
    }
}

TEST(GeoBerBoolean, NormalsNotParallelGiveACopyOfTheFirstOperand) {
    GeoBer side = SquareRegion(5, 5, 15, 15);
    side.normal = gUnitX;
    for (BoolMode mode : {BOOL_UNION, BOOL_INTERSECTION, BOOL_DIFFERENCE}) {
        const GeoBoolResult result = GeoBerBoolean(SquareRegion(0, 0, 10, 10), side, mode);
        ASSERT_EQ(result.region.Count(), 1u);
        EXPECT_NEAR(ExactArea(result.region), 100.0, 1e-9);
    }
}

TEST(GeoBerBoolean, RegionAboutMinusZCombinesAsTheSameArea) {
    // [0,10]^2 run clockwise about +Z is counter-clockwise about -Z: with normal -Z it is the
    // same square area, and must combine with [5,15]^2 exactly like the +Z square.
    GeoBer flipped = SquareRegion(0, 0, 10, 10).ReversedCopy();
    flipped.normal = -gUnitZ;
    const GeoBer b = SquareRegion(5, 5, 15, 15);
    const GeoBoolResult united = GeoBerBoolean(flipped, b, BOOL_UNION);
    EXPECT_EQ(united.region.normal, gUnitZ);
    ASSERT_EQ(united.region.Count(), 1u);
    EXPECT_NEAR(ExactArea(united.region), 175.0, 1e-9);
    const GeoBoolResult common = GeoBerBoolean(b, flipped, BOOL_INTERSECTION);
    EXPECT_NEAR(ExactArea(common.region), 25.0, 1e-9);
}

TEST(GeoBerBoolean, DifferenceTakesThePlainSubtrahend) {
    // The difference reverses b itself: b is passed as the area to remove, whatever its normal,
    // and with a hole in b the hole's area stays in the result.
    const GeoBer a = SquareRegion(0, 0, 10, 10);
    GeoBer aboutMinusZ = SquareRegion(5, 5, 15, 15).ReversedCopy();
    aboutMinusZ.normal = -gUnitZ;
    GeoBer frame = SquareRegion(-5, -5, 15, 15);
    frame.segments.push_back(GeoSegReversed(Square(2, 2, 8, 8)));
    struct Row {
        const char* name;
        GeoBer b;
        double area;
    };
    const Row rows[] = {
        {"b about +Z", SquareRegion(5, 5, 15, 15), 75.0},
        {"b about -Z", aboutMinusZ, 75.0},
        {"b with a hole", frame, 36.0},
        {"b apart", SquareRegion(20, 20, 30, 30), 100.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoBoolResult result = GeoBerBoolean(a, row.b, BOOL_DIFFERENCE);
        ExpectClosedLoops(result.region);
        EXPECT_NEAR(ExactArea(result.region), row.area, 1e-9);
        EXPECT_NEAR(ExactArea(a.Difference(row.b).region), row.area, 1e-9);
        GeoBer inPlace = a;
        inPlace.Subtract(row.b);
        EXPECT_NEAR(ExactArea(inPlace), row.area, 1e-9);
    }
}

TEST(GeoBerBoolean, OpenSegmentsNeverReachTheResult) {
    GeoBer a = SquareRegion(0, 0, 10, 10);
    a.segments.push_back(GeoSegMakeLineXY(-5, 5, 20, 5));
    const GeoBoolResult result = a.Union(SquareRegion(20, 20, 30, 30));
    ASSERT_EQ(result.region.Count(), 2u);
    for (const GeoSeg& loop : result.region.segments)
        EXPECT_TRUE(loop.IsClosed());
    EXPECT_NEAR(ExactArea(result.region), 200.0, 1e-9);
}

TEST(GeoBerBoolean, AbortBeforeTheCallGivesAnEmptyAbortedResult) {
    AbortFlagScope abort(1);
    const GeoBoolResult result = SquareRegion(0, 0, 10, 10).Union(SquareRegion(5, 5, 15, 15));
    EXPECT_EQ(result.region.Count(), 0u);
    EXPECT_TRUE(result.report.IsAborted());
    EXPECT_FALSE(result.report.IsComplete());
}

TEST(GeoBerBoolean, ChainThatCannotCloseIsLeftOutAndCounted) {
    // b holds the square [5,15]^2 twice. Each copy is cut at (10,5) and (5,10); each copy's
    // piece outside a runs from (10,5) round to (5,10) (union) and each copy's piece inside a
    // from (5,10) to (10,5) (intersection, difference). The first copy closes the result loop
    // with a's kept piece; the second copy's piece then starts a chain that nothing continues.
    // The result keeps the correct loop, and the report says one chain was left open.
    const GeoBer a = SquareRegion(0, 0, 10, 10);
    GeoBer b = SquareRegion(5, 5, 15, 15);
    b.segments.push_back(Square(5, 5, 15, 15));
    struct Row {
        const char* name;
        GeoBoolResult result;
        double area;
    };
    const Row rows[] = {
        {"union", a.Union(b), 175.0},
        {"intersection", a.Intersection(b), 25.0},
        {"difference", GeoBerBoolean(a, b, BOOL_DIFFERENCE), 75.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.result.report.openChains, 1);
        EXPECT_FALSE(row.result.report.IsAborted());
        EXPECT_FALSE(row.result.report.IsComplete());
        ASSERT_EQ(row.result.region.Count(), 1u);
        ExpectClosedLoops(row.result.region);
        EXPECT_NEAR(ExactArea(row.result.region), row.area, 1e-9);
    }
}

TEST(GeoBerBoolean, ManyDisjointHolesAreCutExactly) {
    // A 200x200 plate minus a 20x20 grid of discs of radius 2 (one per 10x10 cell): every hole
    // stays a separate clockwise circle; area 40000 - 400 * 4 pi.
    std::vector<GeoSeg> holes;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            holes.push_back(GeoSegMakeCircleXY(5.0 + 10.0 * i, 5.0 + 10.0 * j, 2.0));
    const GeoBer discs(holes, gUnitZ, false);
    const GeoBoolResult plate = SquareRegion(0, 0, 200, 200).Difference(discs);
    ASSERT_EQ(plate.region.Count(), 401u);
    EXPECT_NEAR(ExactArea(plate.region), 40000.0 - 400.0 * 4.0 * kPi, 1e-6);
    EXPECT_EQ(plate.region.PointSide({5.0, 5.0, 0.0}), -1);
    EXPECT_EQ(plate.region.PointSide({10.0, 10.0, 0.0}), 1);
}

TEST(GeoBerBoolean, ResultLoopsAreNotLimitedInNumber) {
    // 33 x 32 = 1056 separate discs united with a far square: every one of the 1057 loops is
    // kept, also beyond the 1024 loops that a fixed result array would hold.
    std::vector<GeoSeg> discs;
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 32; ++j)
            discs.push_back(GeoSegMakeCircleXY(3.0 * i, 3.0 * j, 1.0));
    const GeoBoolResult result = GeoBer(discs, gUnitZ, false).Union(SquareRegion(200, 0, 210, 10));
    EXPECT_EQ(result.region.Count(), 1057u);
    EXPECT_NEAR(ExactArea(result.region), 1056.0 * kPi + 100.0, 1e-6);
    EXPECT_TRUE(result.report.IsComplete());
}

TEST(GeoBerBoolean, EdgeThroughThePointWhereTwoLoopsTouch) {
    // a: the square [4,7]x[1,4] and the disc of radius 4 about (7,8), which touches the
    // square's corner (7,4) from above. b: [7,13]x[2,5], whose left edge runs up the square's
    // right edge and on through the touching point into the disc. Beside that edge, points are
    // as near to the square's corner as to the circle; the pieces of b there lie inside the
    // disc and must be classified so, or the kept pieces no longer close into loops.
    GeoBer a = SquareRegion(4, 1, 7, 4);
    a.segments.push_back(GeoSegMakeCircleXY(7, 8, 4));
    const GeoBer b = SquareRegion(7, 2, 13, 5);
    const GeoBoolResult difference = a.Difference(b);
    const GeoBoolResult common = a.Intersection(b);
    const GeoBoolResult united = a.Union(b);
    for (const GeoBoolResult* result : {&difference, &common, &united}) {
        EXPECT_TRUE(result->report.IsComplete());
        ExpectClosedLoops(result->region);
    }
    EXPECT_NEAR(ExactArea(difference.region) + ExactArea(common.region), ExactArea(a), 1e-6);
    EXPECT_NEAR(ExactArea(united.region) + ExactArea(common.region), ExactArea(a) + ExactArea(b), 1e-6);
}

// ---- Uniting when overlapping ----------------------------------------------------------------

TEST(GeoBerUniteIfOverlapping, OverlappingRegionsAreUnitedIntoTheFirst) {
    GeoBer a = SquareRegion(0, 0, 10, 10);
    GeoBer b = SquareRegion(5, 5, 15, 15);
    const std::optional<GeoBoolReport> report = GeoBerUniteIfOverlapping(a, b);
    ASSERT_TRUE(report.has_value());
    EXPECT_TRUE(report->IsComplete());
    EXPECT_NEAR(ExactArea(a), 175.0, 1e-9);
    EXPECT_EQ(b.Count(), 0u);
}

TEST(GeoBerUniteIfOverlapping, SeparateRegionsStayAsTheyAre) {
    GeoBer a = SquareRegion(0, 0, 10, 10);
    GeoBer b = SquareRegion(20, 0, 30, 10);
    EXPECT_FALSE(GeoBerUniteIfOverlapping(a, b).has_value());
    EXPECT_NEAR(ExactArea(a), 100.0, 1e-9);
    EXPECT_NEAR(ExactArea(b), 100.0, 1e-9);

    // A region about -Z is turned to +Z but keeps its area.
    GeoBer flipped = SquareRegion(40, 0, 50, 10).ReversedCopy();
    flipped.normal = -gUnitZ;
    EXPECT_FALSE(GeoBerUniteIfOverlapping(a, flipped).has_value());
    EXPECT_EQ(flipped.normal, gUnitZ);
    EXPECT_EQ(flipped.PointSide({45.0, 5.0, 0.0}), 1);
}

TEST(GeoBerUniteReach, RegionsTheUnionJoinsHaveOverlappingReach) {
    // Callers skip the union for regions whose reach boxes lie apart: every pair the union
    // would join, crossing or only touching, must have overlapping boxes.
    struct Row {
        const char* name;
        GeoBer a;
        GeoBer b;
        bool joined;
    };
    const Row rows[] = {
        {"crossing squares", SquareRegion(0, 0, 10, 10), SquareRegion(5, 5, 15, 15), true},
        {"squares with a common corner", SquareRegion(0, 0, 10, 10), SquareRegion(10, 10, 20, 20), true},
        {"disc touching a square's side", SquareRegion(0, 0, 10, 10), DiscRegion(13, 5, 3), true},
        {"discs touching", DiscRegion(0, 0, 2), DiscRegion(4, 0, 2), true},
        {"disc across a square's corner", SquareRegion(0, 0, 10, 10), DiscRegion(10, 10, 1), true},
        // Within the tolerance counts as touching: the reach must allow for it.
        {"squares half a tolerance apart", SquareRegion(0, 0, 10, 10),
         SquareRegion(10 + 0.5 * gTolerance, 0, 20, 10), true},
        {"disc half a tolerance from a square's side", SquareRegion(0, 0, 10, 10),
         DiscRegion(13 + 0.5 * gTolerance, 5, 3), true},
        {"disc a hair away from a square", SquareRegion(0, 0, 10, 10), DiscRegion(13.001, 5, 3), false},
        {"squares apart", SquareRegion(0, 0, 10, 10), SquareRegion(20, 0, 30, 10), false},
        {"disc inside a square", SquareRegion(0, 0, 10, 10), DiscRegion(5, 5, 2), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoBox3 reachA = GeoBerUniteReach(row.a);
        const GeoBox3 reachB = GeoBerUniteReach(row.b);
        for (const auto& [region, reach] : {std::pair{&row.a, reachA}, std::pair{&row.b, reachB}}) {
            const GeoBox3 loops = region->SegmentAt(0).BoundingBox();
            EXPECT_TRUE(reach.xmin <= loops.xmin && loops.xmax <= reach.xmax && reach.ymin <= loops.ymin &&
                        loops.ymax <= reach.ymax)
                << "the reach holds the region's loop";
        }
        GeoBer a = row.a;
        GeoBer b = row.b;
        const bool joined = GeoBerUniteIfOverlapping(a, b).has_value();
        EXPECT_EQ(joined, row.joined);
        if (joined) {
            EXPECT_TRUE(GeoBox3Overlap(reachA, reachB));
        }
    }
}

TEST(GeoBerUniteReach, OpenLoopsHaveNoReach) {
    GeoBer open(GeoSegMakeLineXY(0, 0, 10, 10));
    EXPECT_TRUE(GeoBox3IsEmpty(GeoBerUniteReach(open)));
    // Beside a closed loop the open one adds nothing: a square crossing only the open line is
    // not joined, and its box lies apart from the reach.
    open.segments.push_back(Square(20, 20, 30, 30));
    const GeoBox3 reach = GeoBerUniteReach(open);
    EXPECT_GE(reach.xmin, 20.0 - 1.0);
    GeoBer crossing = SquareRegion(4, 4, 6, 6);
    EXPECT_FALSE(GeoBox3Overlap(reach, GeoBerUniteReach(crossing)));
    EXPECT_FALSE(GeoBerUniteIfOverlapping(open, crossing).has_value());
}

// ---- Piece classification and the point index ------------------------------------------------

TEST(GeoBoolClassifyPiece, InsideOutsideAndSharedEdges) {
    const GeoBer square = SquareRegion(0, 0, 10, 10);
    const GeoBer right = SquareRegion(10, 0, 20, 10);
    struct Row {
        const char* name;
        GeoSeg piece;
        const GeoBer& own;
        BoolPieceClass expected;
    };
    const Row rows[] = {
        {"inside", GeoSegMakeLineXY(2, 2, 8, 2), right, PIECE_INSIDE},
        {"outside", GeoSegMakeLineXY(12, 2, 18, 2), right, PIECE_OUTSIDE},
        // The right square's left edge runs down x = 10; the square's interior lies left of
        // its own edge (west), the right square's east of it: opposite sides.
        {"shared opposite", GeoSegMakeLineXY(10, 10, 10, 0), right, PIECE_SHARED_OPPOSITE},
        {"shared same", GeoSegMakeLineXY(10, 0, 10, 10), square, PIECE_SHARED_SAME},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GeoBoolClassifyPiece(row.piece, square, row.own), row.expected);
    }
}

TEST(GeoBerSideIndex, AgreesWithPointSideOnSeededPoints) {
    const unsigned seed = 20240611u;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-10.0, 110.0);
    GeoBer region = SquareRegion(0, 0, 100, 100);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j)
            region.segments.push_back(GeoSegMakeCircleXY(10.0 + 20.0 * i, 10.0 + 20.0 * j, -3.0));
    const GeoBerSideIndex index(region);
    for (int k = 0; k < 500; ++k) {
        const GeoVec3 point(coordinate(random), coordinate(random), 0.0);
        ASSERT_EQ(index.PointSide(point), region.PointSide(point)) << point.x << ", " << point.y;
    }
}

TEST(GeoBerSideIndex, EmptySlotsTakeNoPart) {
    // The empty curve of an empty slot sits at the origin, inside the square: it is no boundary.
    GeoBer region = SquareRegion(-10, -10, 10, 10);
    region.segments.emplace_back();
    const GeoBerSideIndex index(region);
    EXPECT_EQ(index.PointSide({1.0, 0.0, 0.0}), 1);
    EXPECT_EQ(index.PointSide({0.00005, 0.0, 0.0}), 1);
    EXPECT_EQ(index.PointSide({11.0, 0.0, 0.0}), -1);
    EXPECT_EQ(GeoBerSideIndex(GeoBer(2u)).PointSide(gOrigin), -1);
}

TEST(GeoBerSideIndex, PointsBesideATouchingPointCountTheEnclosingLoop) {
    // The square [4,7]x[1,4] and the disc of radius 4 about (7,8) touch at (7,4). The point
    // (7, 4.3) lies 0.3 from the square's corner and 0.3 from the circle: the nearest-loop rule
    // has no answer there, but the point lies inside the disc.
    GeoBer region = SquareRegion(4, 1, 7, 4);
    region.segments.push_back(GeoSegMakeCircleXY(7, 8, 4));
    EXPECT_EQ(GeoBerSideIndex(region).PointSide({7.0, 4.3, 0.0}), 1);
    EXPECT_EQ(GeoBerSideIndex(region).PointSide({6.7, 3.8, 0.0}), 1) << "inside the square";
    EXPECT_EQ(GeoBerSideIndex(region).PointSide({7.3, 4.0, 0.0}), -1) << "beside both, inside neither";
}

// Where the nearest loops tie and disagree, the loops that enclose the point decide by their
// senses: a hole touching the outline from inside, and an island touching the hole's far side.
// Each point lies 0.3 from both touching loops; only the count of enclosing loops (outline +1,
// hole -1, island +1) gives the side.
TEST(GeoBerSideIndex, TiedLoopsAtATouchingHoleAndIslandCountTheEnclosingLoops) {
    GeoBer region = SquareRegion(0, 0, 10, 10);
    region.segments.push_back(GeoSegMakeCircleXY(5, 3, -3)); // the hole touches the bottom at (5, 0)
    region.segments.push_back(GeoSegMakeCircleXY(5, 4, 2));  // the island touches the hole at (5, 6)
    struct Case {
        const char* why;
        GeoVec3 point;
        int side;
    };
    const Case cases[] = {{"below the outline, beside the hole", {5, -0.3, 0}, -1},
                          {"in the hole next to the outline", {5, 0.3, 0}, -1},
                          {"in the island next to the hole", {5, 5.7, 0}, 1},
                          {"above the touching hole and island, in the part", {5, 6.3, 0}, 1}};
    const GeoBerSideIndex index(region);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(index.PointSide(row.point), row.side);
    }
}

// The plausibility bounds of a boolean's area: a union lies between the larger operand and the
// sum of both, an intersection between zero and the smaller, a difference between the minuend
// less the subtrahend and the minuend; the slack grows with the operands' perimeters.
TEST(GeoBoolAreaOutOfBounds, FlagsAreasOutsideWhatTheOperandsAllow) {
    struct Case {
        const char* why;
        double a, b, area;
        BoolMode mode;
        bool outOfBounds;
    };
    // Operands of areas 100 and 60 (the subtrahend of a difference clockwise, -60), perimeter 70.
    const Case cases[] = {
        {"union smaller than the larger operand", 100, 60, 90, BOOL_UNION, true},
        {"union larger than the sum", 100, 60, 170, BOOL_UNION, true},
        {"union in between", 100, 60, 130, BOOL_UNION, false},
        {"union equal to the larger operand", 100, 60, 100, BOOL_UNION, false},
        {"union equal to the sum", 100, 60, 160, BOOL_UNION, false},
        {"intersection negative", 100, 60, -5, BOOL_INTERSECTION, true},
        {"intersection larger than the smaller operand", 100, 60, 65, BOOL_INTERSECTION, true},
        {"intersection in between", 100, 60, 30, BOOL_INTERSECTION, false},
        {"intersection equal to the smaller operand", 100, 60, 60, BOOL_INTERSECTION, false},
        {"difference larger than the minuend", 100, -60, 110, BOOL_DIFFERENCE, true},
        {"difference below the minuend less the subtrahend", 100, -60, 35, BOOL_DIFFERENCE, true},
        {"difference in between", 100, -60, 70, BOOL_DIFFERENCE, false},
        {"difference equal to the minuend", 100, -60, 100, BOOL_DIFFERENCE, false},
        {"difference equal to the minuend less the subtrahend", 100, -60, 40, BOOL_DIFFERENCE, false},
        {"difference by a counter-clockwise subtrahend, equal to the minuend", 100, 60, 100, BOOL_DIFFERENCE,
         false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(GeoBoolAreaOutOfBounds(row.a, row.b, row.area, 70.0, row.mode), row.outOfBounds);
    }
    // The slack: ten tolerances along the perimeters and one chord tolerance. Just inside it an
    // area below the larger operand passes, just outside it is flagged.
    const double slack = 10.0 * gTolerance * 70.0 + gChordTolerance;
    EXPECT_FALSE(GeoBoolAreaOutOfBounds(100, 60, 100 - 0.9 * slack, 70.0, BOOL_UNION));
    EXPECT_TRUE(GeoBoolAreaOutOfBounds(100, 60, 100 - 1.1 * slack, 70.0, BOOL_UNION));
}

// ---- Seeded properties -----------------------------------------------------------------------

TEST(GeoBerBooleanProperty, MembershipAndAreasOfRandomRectanglesAndDiscs) {
    const unsigned seed = 7106u;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> position(0.0, 20.0);
    std::uniform_real_distribution<double> size(2.0, 10.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto randomShape = [&]() {
        const double x = position(random);
        const double y = position(random);
        if (unit(random) < 0.5)
            return SquareRegion(x, y, x + size(random), y + size(random));
        return DiscRegion(x, y, 0.5 * size(random));
    };
    std::uniform_real_distribution<double> sample(-6.0, 32.0);

    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(::testing::Message() << "trial " << trial);
        const GeoBer a = randomShape();
        const GeoBer b = randomShape();
        const GeoBoolResult united = a.Union(b);
        const GeoBoolResult common = a.Intersection(b);
        const GeoBoolResult difference = a.Difference(b);
        for (const GeoBoolResult* result : {&united, &common, &difference}) {
            EXPECT_TRUE(result->report.IsComplete());
            ExpectClosedLoops(result->region);
        }
        EXPECT_NEAR(ExactArea(united.region) + ExactArea(common.region), ExactArea(a) + ExactArea(b), 1e-6);
        EXPECT_NEAR(ExactArea(difference.region) + ExactArea(common.region), ExactArea(a), 1e-6);

        for (int k = 0; k < 40; ++k) {
            const GeoVec3 point(sample(random), sample(random), 0.0);
            // Points on or next to a boundary have no reliable side; they are not asked.
            if (GeoBerDistanceTo(a, point) < 1e-3 || GeoBerDistanceTo(b, point) < 1e-3)
                continue;
            const bool inA = a.PointSide(point) > 0;
            const bool inB = b.PointSide(point) > 0;
            SCOPED_TRACE(::testing::Message() << "point " << point.x << ", " << point.y);
            EXPECT_EQ(united.region.PointSide(point) > 0, inA || inB);
            EXPECT_EQ(common.region.PointSide(point) > 0, inA && inB);
            EXPECT_EQ(difference.region.PointSide(point) > 0, inA && !inB);
        }
    }
}

TEST(GeoBerBooleanProperty, AreasAddUpForShapesOnAnIntegerGrid) {
    // Corners and centres on whole millimetres make edges coincide, overlap in part, and meet
    // circles exactly at corners: the shared-edge and touching cases of the classification.
    const unsigned seed = 3141u;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> position(0, 10);
    std::uniform_int_distribution<int> size(1, 6);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto randomShape = [&]() {
        const double x = position(random);
        const double y = position(random);
        if (unit(random) < 0.7)
            return SquareRegion(x, y, x + size(random), y + size(random));
        return DiscRegion(x, y, size(random));
    };
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE(::testing::Message() << "trial " << trial);
        const GeoBer a = randomShape();
        const GeoBer b = randomShape();
        const GeoBoolResult united = a.Union(b);
        const GeoBoolResult common = a.Intersection(b);
        const GeoBoolResult difference = a.Difference(b);
        for (const GeoBoolResult* result : {&united, &common, &difference}) {
            EXPECT_TRUE(result->report.IsComplete());
            ExpectClosedLoops(result->region);
        }
        EXPECT_NEAR(ExactArea(united.region) + ExactArea(common.region), ExactArea(a) + ExactArea(b), 1e-6);
        EXPECT_NEAR(ExactArea(difference.region) + ExactArea(common.region), ExactArea(a), 1e-6);
    }
}

TEST(GeoBerBoolean, OperandsAFewTolerancesApartKeepEveryLoop) {
    // Vertices 2e-4 apart, and squares whose sides lie exactly one tolerance apart: cutting and
    // classifying by point sides there made pieces near the tolerance and chains that could
    // not close, and loops went missing.
    auto polygon = [](std::vector<GeoVec3> corners) {
        corners.push_back(corners.front());
        return GeoBer(GeoSegMakePolyline(corners));
    };
    const GeoBer left = polygon({{4.452, 19.7493, 0}, {-2.0308, 36.9739, 0}, {-37.931, -2.8342, 0}});
    const GeoBer right = polygon({{-2.0308, 36.9741, 0}, {10.4036, -29.5204, 0}, {12.4689, -22.229, 0}});
    const GeoBer square = polygon({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    const GeoBer shifted = polygon({{1e-4, 0, 0}, {10 + 1e-4, 0, 0}, {10 + 1e-4, 10, 0}, {1e-4, 10, 0}});
    const GeoBer nudged = polygon({{3, 2e-4, 0}, {13, 2e-4, 0}, {13, 10 + 2e-4, 0}, {3, 10 + 2e-4, 0}});
    struct Row {
        const char* name;
        const GeoBer& a;
        const GeoBer& b;
    };
    const Row rows[] = {
        {"triangles meeting at vertices 2e-4 apart", left, right},
        {"a square and itself shifted by one tolerance", square, shifted},
        {"squares overlapping with sides 2e-4 apart", square, nudged},
    };
    for (const Row& row : rows) {
        for (BoolMode mode : {BOOL_UNION, BOOL_INTERSECTION, BOOL_DIFFERENCE}) {
            SCOPED_TRACE(::testing::Message() << row.name << ", mode " << mode);
            const GeoBoolResult result =
                mode == BOOL_DIFFERENCE ? row.a.Difference(row.b) : GeoBerBoolean(row.a, row.b, mode);
            EXPECT_TRUE(result.report.IsComplete());
            ExpectClosedLoops(result.region);
            for (const GeoSeg& loop : result.region.segments)
                EXPECT_TRUE(loop.IsClosed());
            EXPECT_TRUE(GeoBooleanMatchesPointwise(row.a, row.b, result.region, mode, 0.25, 0.01));
        }
    }
}

TEST(GeoBerBoolean, NearCoincidentOperandsGiveGaplessCounterClockwiseOutlinesOrSaySo) {
    // Operands whose edges lie between a fraction of the tolerance and a few tolerances apart.
    // Chaining kept pieces there gave loops whose consecutive pieces stood 1e-4 to 2e-4 apart
    // (reported as closed), an intersection made of a lone clockwise loop (a hole without an
    // outline: the complement of the common area), and a union left as an unclosed segment
    // reported complete. A complete result must have none of these.
    auto polygon = [](std::vector<GeoVec3> corners) {
        corners.push_back(corners.front());
        return GeoBer(GeoSegMakePolyline(corners));
    };
    auto rotated = [](const GeoBer& region, double angle) {
        GeoBer turned = region;
        for (GeoSeg& loop : turned.segments)
            loop.RotateAboutZ(angle);
        return turned;
    };
    const GeoBer square = SquareRegion(0, 0, 10, 10);
    struct Row {
        const char* name;
        GeoBer b;
    };
    const Row rows[] = {
        {"shifted by half a tolerance", SquareRegion(0.5e-4, 0, 10 + 0.5e-4, 10)},
        {"shifted by 1.5 tolerances", SquareRegion(1.5e-4, 0, 10 + 1.5e-4, 10)},
        {"shifted by 2 tolerances diagonally", SquareRegion(2e-4, 2e-4, 10 + 2e-4, 10 + 2e-4)},
        {"shifted by 3 tolerances down", SquareRegion(0, -3e-4, 10, 10 - 3e-4)},
        {"grown by a tolerance", SquareRegion(-1e-4, -1e-4, 10 + 1e-4, 10 + 1e-4)},
        {"shrunk by 1.5 tolerances", SquareRegion(1.5e-4, 1.5e-4, 10 - 1.5e-4, 10 - 1.5e-4)},
        {"turned so that the far corners move 3 tolerances", rotated(square, 3e-4 / 10.0)},
        {"a triangle on the diagonal 2e-4 off", polygon({{2e-4, 0, 0}, {10, 0, 0}, {10, 10 - 2e-4, 0}})},
        {"a neighbour 1.5 tolerances over the shared edge", SquareRegion(10 - 1.5e-4, 0, 20, 10)},
        {"a neighbour 1.5 tolerances off the shared edge", SquareRegion(10 + 1.5e-4, 2, 20, 8)},
    };
    for (const Row& row : rows) {
        for (BoolMode mode : {BOOL_UNION, BOOL_INTERSECTION, BOOL_DIFFERENCE}) {
            SCOPED_TRACE(::testing::Message() << row.name << ", mode " << mode);
            const GeoBoolResult result =
                mode == BOOL_DIFFERENCE ? square.Difference(row.b) : GeoBerBoolean(square, row.b, mode);
            if (!result.report.IsComplete())
                continue;
            double outlineArea = 0.0;
            for (const GeoSeg& loop : result.region.segments) {
                ASSERT_TRUE(loop.IsValid());
                EXPECT_TRUE(loop.IsClosed());
                const std::vector<GeoSeg> pieces = loop.Explode();
                for (size_t k = 0; k < pieces.size(); ++k) {
                    const double gap =
                        GeoVec3Distance(pieces[k].EndPoint(), pieces[(k + 1) % pieces.size()].StartPoint());
                    EXPECT_LE(gap, gTolerance)
                        << "between pieces " << k << " and " << (k + 1) % pieces.size();
                }
                const double area = ExactArea(GeoBer(loop));
                if (area > 0.0)
                    outlineArea += area;
            }
            // Holes lie inside outlines: the outlines enclose at least the whole result area.
            EXPECT_GE(outlineArea, ExactArea(result.region) - 1e-9);
            if (!result.region.segments.empty()) {
                EXPECT_GT(outlineArea, 0.0) << "only clockwise loops";
            }
            EXPECT_TRUE(GeoBooleanMatchesPointwise(square, row.b, result.region, mode, 0.25, 0.01));
        }
    }
}

// ---- Lone loops and engines kept between calls -----------------------------------------------

namespace {

GeoSeg SlotLoop(double x0, double x1, double y, double r) {
    const std::vector<GeoSeg> sides = {
        GeoSegMakeLineXY(x0, y - r, x1, y - r), GeoSegMakeArcXY(x1, y, r, -0.5 * kPi, 0.5 * kPi),
        GeoSegMakeLineXY(x1, y + r, x0, y + r), GeoSegMakeArcXY(x0, y, r, 0.5 * kPi, 1.5 * kPi)};
    return GeoSegMakeCompound(sides);
}

// The pieces of both regions, loop by loop, bit for bit: the same curves in the same order
// with the same ends and midpoints, and the same report.
void ExpectSameResult(const GeoBoolResult& actual, const GeoBoolResult& expected) {
    EXPECT_EQ(actual.report.status, expected.report.status);
    EXPECT_EQ(actual.report.openChains, expected.report.openChains);
    EXPECT_EQ(actual.region.normal, expected.region.normal);
    ASSERT_EQ(actual.region.Count(), expected.region.Count());
    for (unsigned i = 0; i < actual.region.Count(); ++i) {
        const std::vector<GeoSeg> got = actual.region.segments[i].Explode();
        const std::vector<GeoSeg> want = expected.region.segments[i].Explode();
        ASSERT_EQ(got.size(), want.size()) << "loop " << i;
        for (size_t k = 0; k < got.size(); ++k) {
            SCOPED_TRACE(::testing::Message() << "loop " << i << ", piece " << k);
            EXPECT_EQ(got[k].CurveType(), want[k].CurveType());
            EXPECT_EQ(got[k].StartPoint(), want[k].StartPoint());
            EXPECT_EQ(got[k].MidPoint(), want[k].MidPoint());
            EXPECT_EQ(got[k].EndPoint(), want[k].EndPoint());
        }
    }
}

} // namespace

TEST(GeoBerSideIndex, LoneLoopAgreesWithPointSideOnSeededPoints) {
    // With one loop the index answers without a search; the nearest-loop rule of PointSide must
    // still decide, on the boundary (within gTolerance) and just off it as well as far away.
    struct Row {
        const char* name;
        GeoSeg loop;
    };
    const Row rows[] = {
        {"square", Square(0, 0, 10, 10)},
        {"disc", GeoSegMakeCircleXY(5, 5, 4)},
        {"clockwise disc: everything but a hole", GeoSegMakeCircleXY(5, 5, -4)},
        {"slot of lines and arcs", SlotLoop(2, 8, 5, 2)},
        {"notched outline",
         GeoSegMakePolylineChain(std::vector<GeoVec3>{
             {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {6, 10, 0}, {5, 3, 0}, {4, 10, 0}, {0, 10, 0}, {0, 0, 0}})},
    };
    const unsigned seed = 20261214u;
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-2.0, 12.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double offsets[] = {0.0, 0.5 * gTolerance, 2.0 * gTolerance, -2.0 * gTolerance, 1e-3, -1e-3};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoBer region(row.loop);
        const GeoBerSideIndex index(region);
        for (int k = 0; k < 300; ++k) {
            const GeoVec3 point(coordinate(random), coordinate(random), 0.0);
            ASSERT_EQ(index.PointSide(point), region.PointSide(point)) << point.x << ", " << point.y;
        }
        for (int k = 0; k < 100; ++k) {
            const double t = row.loop.t0 + unit(random) * (row.loop.t1 - row.loop.t0);
            const GeoVec3 onLoop = row.loop.PointAt(t);
            const GeoVec3 normal = GeoVec3Normalized(GeoVec3Cross(gUnitZ, row.loop.TangentAt(t)));
            for (double offset : offsets) {
                const GeoVec3 point = onLoop + offset * normal;
                ASSERT_EQ(index.PointSide(point), region.PointSide(point)) << point.x << ", " << point.y;
            }
        }
    }
}

TEST(GeoBerBoolean, CallsOnOneThreadAgreeWithCallsOnFreshThreads) {
    // Engines are kept per thread between calls: whatever ran before on the thread, a boolean
    // must give what it gives on a thread that never ran one. The cases mix sizes, so that
    // engines are taken up again after larger and smaller calls, and degenerate contacts.
    GeoBer plate = SquareRegion(0, 0, 100, 100);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            plate.segments.push_back(GeoSegMakeCircleXY(4.0 + 8.0 * i, 4.0 + 8.0 * j, -1.5));
    GeoBer slots;
    for (int k = 0; k < 6; ++k)
        slots.segments.push_back(SlotLoop(5, 95, 4.0 + 16.0 * k, 1.0));
    GeoBer withOpen = SquareRegion(5, 5, 15, 15);
    withOpen.segments.push_back(GeoSegMakeLineXY(0, 12, 20, 12));
    struct Row {
        const char* name;
        GeoBer a;
        GeoBer b;
    };
    const Row rows[] = {
        {"overlapping squares", SquareRegion(0, 0, 10, 10), SquareRegion(5, 5, 15, 15)},
        {"plate with holes and slots", plate, slots},
        {"squares sharing an edge", SquareRegion(0, 0, 10, 10), SquareRegion(10, 0, 20, 10)},
        {"squares touching at a corner", SquareRegion(0, 0, 10, 10), SquareRegion(10, 10, 20, 20)},
        {"identical squares", SquareRegion(0, 0, 10, 10), SquareRegion(0, 0, 10, 10)},
        {"one square inside the other", SquareRegion(0, 0, 10, 10), SquareRegion(3, 3, 7, 7)},
        {"disjoint squares", SquareRegion(0, 0, 10, 10), SquareRegion(20, 0, 30, 10)},
        {"square and disc", SquareRegion(0, 0, 10, 10), DiscRegion(10, 10, 5)},
        {"slot across a square", SquareRegion(0, 0, 10, 10), GeoBer(SlotLoop(-5, 5, 5, 2))},
        {"open segment beside a square", withOpen, SquareRegion(10, 0, 20, 10)},
    };
    const BoolMode modes[] = {BOOL_UNION, BOOL_INTERSECTION, BOOL_DIFFERENCE};
    auto run = [](const Row& row, BoolMode mode) {
        return mode == BOOL_DIFFERENCE ? row.a.Difference(row.b) : GeoBerBoolean(row.a, row.b, mode);
    };
    std::vector<GeoBoolResult> fresh;
    for (const Row& row : rows) {
        for (BoolMode mode : modes) {
            std::thread thread([&] { fresh.push_back(run(row, mode)); });
            thread.join();
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        size_t k = 0;
        for (const Row& row : rows) {
            for (BoolMode mode : modes) {
                SCOPED_TRACE(::testing::Message() << row.name << ", mode " << mode << ", pass " << pass);
                ExpectSameResult(run(row, mode), fresh[k++]);
            }
        }
    }
}
