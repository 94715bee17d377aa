// Tests of building regions from loops (re-orientation by nesting and combination by the
// boolean), splitting a region into outer loops with their holes, replacing a loop, and the
// area properties.
#include "kernel/GeoBer.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "kernel/GeoAbort.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "tests/support/GeoTestAssert.h"

namespace {

constexpr double kPi = std::numbers::pi;

GeoSeg Square(double x0, double y0, double x1, double y1) {
    return GeoSegMakeRectangle({x0, y0, 0.0}, {x1, y1, 0.0});
}

GeoSeg ClockwiseSquare(double x0, double y0, double x1, double y1) {
    return GeoSegReversed(Square(x0, y0, x1, y1));
}

// Sets gChordTolerance for the scope, so that flattened areas come close to the exact ones.
class ChordToleranceScope {
public:
    explicit ChordToleranceScope(double tolerance) : saved_(gChordTolerance) { gChordTolerance = tolerance; }
    ~ChordToleranceScope() { gChordTolerance = saved_; }

private:
    double saved_;
};

std::vector<int> Orientations(const GeoBer& region) {
    std::vector<int> senses;
    for (const GeoSeg& loop : region.segments)
        senses.push_back(loop.Orientation(gUnitZ));
    return senses;
}

} // namespace

// ---- Re-orientation by nesting ---------------------------------------------------------------

TEST(GeoBerSetLoops, OuterLoopFirstCounterClockwiseHoleClockwise) {
    const std::vector<GeoSeg> loops = {ClockwiseSquare(0, 0, 10, 10), Square(3, 3, 7, 7)};
    GeoBer region;
    region.SetLoops(loops);
    ASSERT_EQ(region.Count(), 2u);
    EXPECT_EQ(Orientations(region), (std::vector<int>{1, -1}));
    EXPECT_NEAR(region.segments[0].Length(), 40.0, 1e-9) << "the outer square comes first";
    EXPECT_EQ(region.PointSide({5, 5, 0}), -1);
    EXPECT_EQ(region.PointSide({1, 5, 0}), 1);
}

TEST(GeoBerSetLoops, NestedLoopsGivenInnermostFirstComeOutOutermostFirst) {
    const std::vector<GeoSeg> loops = {Square(4, 4, 6, 6), Square(2, 2, 8, 8), Square(0, 0, 10, 10)};
    GeoBer region;
    region.SetLoops(loops);
    ASSERT_EQ(region.Count(), 3u);
    EXPECT_EQ(Orientations(region), (std::vector<int>{1, -1, 1}));
    EXPECT_NEAR(region.segments[0].Length(), 40.0, 1e-9);
    EXPECT_NEAR(region.segments[1].Length(), 24.0, 1e-9);
    EXPECT_NEAR(region.segments[2].Length(), 8.0, 1e-9);
}

TEST(GeoBerSetLoops, SiblingsOfAnEnclosedLoopKeepTheirOwnPlace) {
    // Loops A and B lie inside C, loop D beside C; given in the order A, B, D, C. When C
    // arrives it encloses A, and the loops that followed A (B and D) must be placed one by
    // one: B goes inside C, D stays an outer loop. Placed as one chain behind B, D would end
    // up inside C and be turned into a clockwise hole.
    const std::vector<GeoSeg> loops = {Square(1, 1, 3, 3), Square(5, 5, 7, 7), Square(20, 0, 30, 10),
                                       Square(0, 0, 10, 10)};
    GeoBer region;
    region.SetLoops(loops);
    ASSERT_EQ(region.Count(), 4u);
    for (const GeoSeg& loop : region.segments) {
        const bool isD = loop.StartPoint().x >= 20.0;
        const bool isC = std::fabs(loop.Length() - 40.0) < 1e-9 && !isD;
        SCOPED_TRACE(::testing::Message() << "loop starting at " << loop.StartPoint().x);
        EXPECT_EQ(loop.Orientation(gUnitZ), isD || isC ? 1 : -1);
    }
}

TEST(GeoBerSetLoopsFromRegions, LoopsOfAllRegionsAreSortedTogether) {
    const std::vector<GeoBer> regions = {GeoBer(Square(3, 3, 7, 7)), GeoBer(ClockwiseSquare(0, 0, 10, 10))};
    GeoBer region;
    EXPECT_EQ(region.SetLoopsFromRegions(regions), GeoBoolStatus::Ok);
    EXPECT_EQ(Orientations(region), (std::vector<int>{1, -1}));

    const std::vector<GeoBer> firstEmpty = {GeoBer(), GeoBer(Square(0, 0, 1, 1))};
    region.SetLoopsFromRegions(firstEmpty);
    EXPECT_EQ(region.Count(), 0u);
}

TEST(GeoBerSetLoopsFromRegions, AbortStopsTheScan) {
    const uint8_t saved = gAbortRequested.load();
    gAbortRequested = 1;
    const std::vector<GeoBer> regions = {GeoBer(Square(0, 0, 1, 1)), GeoBer(Square(3, 0, 4, 1))};
    GeoBer region;
    const GeoBoolStatus status = region.SetLoopsFromRegions(regions);
    gAbortRequested = saved;
    EXPECT_EQ(status, GeoBoolStatus::Aborted);
    EXPECT_EQ(region.Count(), 0u);
}

// ---- Combination by the boolean --------------------------------------------------------------

TEST(GeoBerBuildFromSegments, OverlappingCirclesRingsAndClockwiseOnly) {
    // Flattened no finer than gTolerance, an inscribed polygon loses about (2/3) gTolerance
    // of area per unit of perimeter (about 50 here).
    ChordToleranceScope fine(gTolerance);
    const double flatteningLoss = (2.0 / 3.0) * gTolerance * 60.0;
    // Discs of radius 5 with centres 6 apart unite into one loop of area 2 pi r^2 minus the lens.
    const double lens = 2.0 * 25.0 * std::acos(0.6) - 3.0 * 8.0;
    const std::vector<GeoSeg> overlapping = {GeoSegMakeCircleXY(0, 0, 5), GeoSegMakeCircleXY(6, 0, 5)};
    const GeoSeg clockwiseSmall = GeoSegMakeCircleXY(0, 0, -2);
    const std::vector<GeoSeg> ring = {GeoSegMakeCircleXY(0, 0, 5), clockwiseSmall};
    const std::vector<GeoSeg> clockwiseOnly = {clockwiseSmall, GeoSegMakeCircleXY(20, 0, -3)};
    struct Row {
        const char* name;
        const std::vector<GeoSeg>& loops;
        unsigned count;
        double area;
    };
    const Row rows[] = {
        {"overlapping circles", overlapping, 1u, 50.0 * kPi - lens},
        {"ring", ring, 2u, 25.0 * kPi - 4.0 * kPi},
        {"only clockwise loops", clockwiseOnly, 0u, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GeoBer region;
        EXPECT_TRUE(region.BuildFromSegments(row.loops, gUnitZ).IsComplete());
        EXPECT_EQ(region.Count(), row.count);
        EXPECT_NEAR(region.AreaProperties().area, row.area, flatteningLoss);
    }
}

TEST(GeoBerBuildFromSegments, LoopsWithoutAreaAreLeftOut) {
    // A slot traced out and back along one line is closed but encloses nothing; an open line
    // bounds nothing. Combined by their orientation 0 they would intersect the square away.
    const GeoVec3 there[] = {{20, 0, 0}, {30, 0, 0}, {20, 0, 0}};
    const std::vector<GeoSeg> loops = {Square(0, 0, 10, 10), GeoSegMakePolyline(there),
                                       GeoSegMakeLineXY(0, 20, 10, 20), Square(5, 5, 15, 15)};
    GeoBer region;
    region.BuildFromSegments(loops, gUnitZ);
    ASSERT_EQ(region.Count(), 1u);
    EXPECT_NEAR(region.AreaProperties().area, 175.0, 1e-9);
}

TEST(GeoBerBuildFromSegments, ConstructorWithTheBuildFlagCombinesInsteadOfReorienting) {
    // Loops are combined by their own sense, not re-oriented by nesting: the small
    // counter-clockwise square starts the result and the clockwise big square around it cuts
    // its whole interior away, the small square included. Without the flag both stay.
    const std::vector<GeoSeg> loops = {Square(3, 3, 7, 7), ClockwiseSquare(0, 0, 10, 10)};
    EXPECT_EQ(GeoBer(loops, gUnitZ, true).Count(), 0u);
    EXPECT_EQ(GeoBer(loops, gUnitZ, false).Count(), 2u);

    const std::vector<GeoSeg> ring = {Square(3, 3, 7, 7), Square(0, 0, 10, 10)};
    const GeoBer united(ring, gUnitZ, true);
    ASSERT_EQ(united.Count(), 1u);
    EXPECT_NEAR(united.AreaProperties().area, 100.0, 1e-9);
}

TEST(GeoBerBuildFromSegments, RegionAboutMinusZ) {
    // Seen from below (normal -Z) the square run clockwise about +Z is the outer loop and the
    // small square run counter-clockwise about +Z is a hole: a ring, whatever normal the
    // booleans work with inside.
    const std::vector<GeoSeg> loops = {ClockwiseSquare(0, 0, 10, 10), Square(3, 3, 7, 7),
                                       ClockwiseSquare(20, 0, 30, 10)};
    const GeoBer region(loops, -gUnitZ, true);
    EXPECT_EQ(region.normal, -gUnitZ);
    ASSERT_EQ(region.Count(), 3u);
    EXPECT_EQ(region.PointSide({1, 5, 0}), 1);
    EXPECT_EQ(region.PointSide({5, 5, 0}), -1);
    EXPECT_EQ(region.PointSide({25, 5, 0}), 1);
    EXPECT_EQ(region.PointSide({15, 5, 0}), -1);
}

// ---- Splitting into regions ------------------------------------------------------------------

TEST(GeoBerSplitIntoRegions, EachOuterLoopTakesItsHoles) {
    GeoBer source;
    source.segments = {Square(0, 0, 10, 10), Square(20, 0, 30, 10), ClockwiseSquare(22, 2, 24, 4),
                       ClockwiseSquare(2, 2, 4, 4), GeoSegMakeLineXY(0, 50, 10, 50)};
    const GeoBerSplitResult split = GeoBerSplitIntoRegions(source);
    EXPECT_TRUE(split.report.IsComplete());
    ASSERT_EQ(split.regions.size(), 3u);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(split.regions[k].Count(), 2u);
        EXPECT_NEAR(split.regions[k].AreaProperties().area, 96.0, 1e-9);
    }
    EXPECT_EQ(split.regions[0].PointSide({3, 3, 0}), -1);
    EXPECT_EQ(split.regions[1].PointSide({23, 3, 0}), -1);
    ASSERT_EQ(split.regions[2].Count(), 1u);
    EXPECT_FALSE(split.regions[2].segments[0].IsClosed()) << "the open line has a region of its own";
}

TEST(GeoBerSplitIntoRegions, HoleOutsideEveryOuterLoopIsDropped) {
    GeoBer source;
    source.segments = {Square(0, 0, 10, 10), ClockwiseSquare(40, 40, 45, 45)};
    const GeoBerSplitResult split = GeoBerSplitIntoRegions(source);
    ASSERT_EQ(split.regions.size(), 1u);
    EXPECT_EQ(split.regions[0].Count(), 1u);
}

// ---- Replacing a loop ------------------------------------------------------------------------

TEST(GeoBerReplaceLoop, NewOuterOutlineKeepsTheHole) {
    GeoBer region(Square(0, 0, 10, 10));
    region.segments.push_back(ClockwiseSquare(2, 2, 4, 4));
    EXPECT_TRUE(region.ReplaceLoop(0, Square(0, 0, 20, 10)).IsComplete());
    ASSERT_EQ(region.Count(), 2u);
    EXPECT_NEAR(region.AreaProperties().area, 200.0 - 4.0, 1e-9);
    EXPECT_EQ(region.PointSide({15, 5, 0}), 1);
    EXPECT_EQ(region.PointSide({3, 3, 0}), -1);
}

TEST(GeoBerReplaceLoop, NewHoleOutline) {
    GeoBer region(Square(0, 0, 10, 10));
    region.segments.push_back(ClockwiseSquare(2, 2, 4, 4));
    region.ReplaceLoop(1, ClockwiseSquare(5, 5, 8, 8));
    ASSERT_EQ(region.Count(), 2u);
    EXPECT_NEAR(region.AreaProperties().area, 100.0 - 9.0, 1e-9);
    EXPECT_EQ(region.PointSide({3, 3, 0}), 1) << "the old hole is filled";
    EXPECT_EQ(region.PointSide({6, 6, 0}), -1);
}

TEST(GeoBerReplaceLoop, SelfCrossingOutlineKeepsTheLobeOfTheLoopsSense) {
    // The bow tie (0,0) -> (10,10) -> (10,0) -> (0,10) -> (0,0) crosses itself at (5,5): its
    // right lobe runs clockwise, its left lobe, the triangle (0,0), (5,5), (0,10) of area 25,
    // counter-clockwise like the outer loop it replaces.
    const GeoVec3 tie[] = {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}};
    GeoBer region(Square(-20, -20, 20, 20));
    region.ReplaceLoop(0, GeoSegMakePolyline(tie));
    ASSERT_EQ(region.Count(), 1u);
    EXPECT_NEAR(region.AreaProperties().area, 25.0, 1e-9);
    EXPECT_EQ(region.PointSide({1, 5, 0}), 1);
    EXPECT_EQ(region.PointSide({9, 5, 0}), -1);
}

TEST(GeoBerReplaceLoop, OutlineOfTheWrongSenseLeavesNothingOfIt) {
    // The outer loop runs counter-clockwise; an outline running clockwise has no loop of that
    // sense, so the region keeps only what the other loops give.
    GeoBer region(Square(0, 0, 10, 10));
    region.ReplaceLoop(0, ClockwiseSquare(0, 0, 20, 10));
    EXPECT_EQ(region.Count(), 0u);
    const GeoBer loops = GeoBer().SegmentLoopsWithOrientation(Square(0, 0, 1, 1), 1);
    EXPECT_EQ(loops.Count(), 1u);
}

// ---- Area properties -------------------------------------------------------------------------

TEST(GeoBerAreaProperties, SquareAndItsReverse) {
    // The 2x2 square: A = 4, centroid (1, 1), Sx = Sy = 4, Ix = Iy = b h^3 / 12 = 4/3, no
    // product moment, Ip = 8/3, principal moments 4/3 along the axes.
    const GeoBer square(Square(0, 0, 2, 2));
    const GeoAreaProperties p = square.AreaProperties();
    EXPECT_NEAR(p.area, 4.0, 1e-12);
    EXPECT_VEC_NEAR(p.principalFrame.origin, {1.0, 1.0, 0.0}, 1e-12);
    EXPECT_NEAR(p.sx, 4.0, 1e-12);
    EXPECT_NEAR(p.sy, 4.0, 1e-12);
    EXPECT_NEAR(p.ix, 4.0 / 3.0, 1e-12);
    EXPECT_NEAR(p.iy, 4.0 / 3.0, 1e-12);
    EXPECT_NEAR(p.ixy, 0.0, 1e-12);
    EXPECT_NEAR(p.ip, 8.0 / 3.0, 1e-12);
    EXPECT_NEAR(p.i1, 4.0 / 3.0, 1e-12);
    EXPECT_NEAR(p.i2, 4.0 / 3.0, 1e-12);
    EXPECT_VEC_NEAR(p.principalFrame.xAxis, gUnitX, 1e-12);

    EXPECT_NEAR(GeoBer(ClockwiseSquare(0, 0, 2, 2)).AreaProperties().area, -4.0, 1e-12);
}

TEST(GeoBerAreaProperties, RightTriangle) {
    // Legs of 3 along the axes: A = 4.5, centroid (1, 1); about the centroid Ix = Iy =
    // b h^3 / 36 = 2.25 and the product integral -b^2 h^2 / 72 = -1.125, reported negated.
    const GeoVec3 corners[] = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {0, 0, 0}};
    const GeoAreaProperties p = GeoBer(GeoSegMakePolyline(corners)).AreaProperties();
    EXPECT_NEAR(p.area, 4.5, 1e-12);
    EXPECT_VEC_NEAR(p.principalFrame.origin, {1.0, 1.0, 0.0}, 1e-12);
    EXPECT_NEAR(p.ix, 2.25, 1e-12);
    EXPECT_NEAR(p.iy, 2.25, 1e-12);
    EXPECT_NEAR(p.ixy, 1.125, 1e-12);
}

TEST(GeoBerAreaProperties, RotatedRectangleHasItsPrincipalAxes) {
    // A 4x2 rectangle about (5, 5) turned by 30 degrees: the first principal axis lies along
    // its long side at 30 degrees with I1 = 4 * 2^3 / 12 = 8/3, I2 = 2 * 4^3 / 12 = 32/3.
    const double angle = kPi / 6.0;
    const GeoVec3 along(std::cos(angle), std::sin(angle), 0.0);
    const GeoVec3 across(-std::sin(angle), std::cos(angle), 0.0);
    const GeoVec3 c(5.0, 5.0, 0.0);
    const GeoVec3 corners[] = {c - 2.0 * along - across, c + 2.0 * along - across, c + 2.0 * along + across,
                               c - 2.0 * along + across, c - 2.0 * along - across};
    const GeoAreaProperties p = GeoBer(GeoSegMakePolyline(corners)).AreaProperties();
    EXPECT_NEAR(p.area, 8.0, 1e-12);
    EXPECT_VEC_NEAR(p.principalFrame.origin, c, 1e-12);
    EXPECT_NEAR(p.i1, 8.0 / 3.0, 1e-12);
    EXPECT_NEAR(p.i2, 32.0 / 3.0, 1e-12);
    EXPECT_VEC_NEAR(p.principalFrame.xAxis, along, 1e-12);
}

TEST(GeoBerAreaProperties, RingOfCircles) {
    // Outer radius 2 counter-clockwise, inner radius 1 clockwise: 3 pi, up to the flattening.
    GeoBer ring(GeoSegMakeCircleXY(0, 0, 2));
    ring.segments.push_back(GeoSegMakeCircleXY(0, 0, -1));
    const GeoAreaProperties p = ring.AreaProperties();
    // An inscribed polygon with sagitta s misses about (2/3) s per unit of perimeter.
    const double flatteningLoss = (2.0 / 3.0) * gChordTolerance * (2.0 * kPi * 3.0);
    EXPECT_NEAR(p.area, 3.0 * kPi, flatteningLoss);
    EXPECT_VEC_NEAR(p.principalFrame.origin, gOrigin, 1e-9);
}

TEST(GeoBerAreaProperties, EmptyRegionGivesZeros) {
    const GeoAreaProperties p = GeoBer().AreaProperties();
    EXPECT_EQ(p.area, 0.0);
    EXPECT_EQ(p.ix, 0.0);
    EXPECT_EQ(p.principalFrame.origin, gOrigin);
}
