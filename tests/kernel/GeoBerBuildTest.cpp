// Tests of building regions from loops (re-orientation by nesting and combination by the
// boolean), splitting a region into outer loops with their holes, replacing a loop, and the
// area properties.
#include "kernel/GeoBer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include <gtest/gtest.h>

#include "bench/BenchRegion.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoBerBoolean.h"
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

// The 200 x 200 plate with a 20 x 20 grid of holes of radius 2 on a pitch of 10, one in the
// middle of every cell, the outline first and the holes row by row; holes clockwise unless
// asked otherwise.
std::vector<GeoSeg> PlateWithHoles(bool holesCounterClockwise = false) {
    std::vector<GeoSeg> loops = {Square(0, 0, 200, 200)};
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            loops.push_back(
                GeoSegMakeCircleXY(10.0 * i + 5.0, 10.0 * j + 5.0, holesCounterClockwise ? 2.0 : -2.0));
    return loops;
}

struct SidePoint {
    GeoVec3 point;
    int side;
    const char* where;
};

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

TEST(GeoBerSetLoops, PlateGivenOutlineLastIsSortedByNesting) {
    // The 400 holes come first and all counter-clockwise, then an island in hole (55, 55), the
    // plate outline, and a square beside the plate. The outline must end up first with every
    // hole inside it turned clockwise, the island counter-clockwise inside its hole, and the
    // square beside the plate an outer loop of its own.
    std::vector<GeoSeg> loops = PlateWithHoles(true);
    const GeoSeg outline = loops.front();
    loops.erase(loops.begin());
    loops.push_back(GeoSegMakeCircleXY(55, 55, 1));
    loops.push_back(ClockwiseSquare(0, 0, 200, 200));
    loops.push_back(ClockwiseSquare(220, 0, 230, 10));
    GeoBer region;
    region.SetLoops(loops);
    ASSERT_EQ(region.Count(), 403u);
    EXPECT_NEAR(region.segments.front().Length(), 800.0, 1e-9) << "the outline comes first";
    int outer = 0;
    for (const GeoSeg& loop : region.segments) {
        const GeoVec3 start = loop.StartPoint();
        const bool isOutline = std::fabs(loop.Length() - 800.0) < 1e-9;
        const bool isBeside = start.x >= 220.0;
        const bool isIsland = std::fabs(loop.Length() - 2.0 * kPi) < 1e-9;
        SCOPED_TRACE(::testing::Message() << "loop starting at " << start.x << ", " << start.y);
        EXPECT_EQ(loop.Orientation(gUnitZ), isOutline || isBeside || isIsland ? 1 : -1);
        outer += isOutline || isBeside ? 1 : 0;
    }
    EXPECT_EQ(outer, 2);
    const SidePoint samples[] = {
        {{1, 1, 0}, 1, "plate between holes"},
        {{55, 53.5, 0}, -1, "hole around the island"},
        {{55, 55, 0}, 1, "island"},
        {{155, 155, 0}, -1, "an ordinary hole"},
        {{225, 5, 0}, 1, "square beside the plate"},
        {{210, 5, 0}, -1, "between plate and square"},
    };
    for (const SidePoint& sample : samples) {
        SCOPED_TRACE(sample.where);
        EXPECT_EQ(region.PointSide(sample.point), sample.side);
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

// The plate with its 400 holes and a few loops that overlap or nest:
//  - a clockwise slot [5, 15] x [4, 6] joining holes (5, 5) and (15, 5) into one hole;
//  - a clockwise square [100.5, 109.5]^2 around hole (105, 105), which it swallows, with a
//    counter-clockwise island of radius 1 at (105, 105) inside it;
//  - a counter-clockwise tab [190, 210] x [50, 60] reaching out of the plate's right edge
//    around hole (195, 55), which stays a hole.
std::vector<GeoSeg> PlateWithHolesAndExtras() {
    std::vector<GeoSeg> loops = PlateWithHoles();
    loops.push_back(ClockwiseSquare(5, 4, 15, 6));
    loops.push_back(ClockwiseSquare(100.5, 100.5, 109.5, 109.5));
    loops.push_back(GeoSegMakeCircleXY(105, 105, 1));
    loops.push_back(Square(190, 50, 210, 60));
    return loops;
}

// The region those loops bound, checked by its loops, its area and the side of sample points.
void ExpectPlateWithHolesAndExtras(const GeoBer& region) {
    // One outline (the plate with the tab), 397 plain holes, the joined slot hole, the square
    // hole and the island.
    ASSERT_EQ(region.Count(), 401u);
    int counterClockwise = 0;
    int clockwise = 0;
    for (const GeoSeg& loop : region.segments) {
        EXPECT_TRUE(loop.IsClosed());
        const int sense = loop.Orientation(gUnitZ);
        counterClockwise += sense == 1 ? 1 : 0;
        clockwise += sense == -1 ? 1 : 0;
    }
    EXPECT_EQ(counterClockwise, 2) << "the outline and the island";
    EXPECT_EQ(clockwise, 399);

    // The slot hole is two discs of radius 2 and the 10 x 2 rectangle between their centres,
    // less the two parts of the discs inside the rectangle, each the integral of
    // 2 sqrt(4 - y^2) / 2 over |y| <= 1, that is sqrt(3) + 2 pi / 3.
    const double disc = 4.0 * kPi;
    const double slotHole = 2.0 * disc + 20.0 - 2.0 * (std::sqrt(3.0) + 2.0 * kPi / 3.0);
    const double expected = 200.0 * 200.0 + 10.0 * 10.0 - 397.0 * disc - slotHole - 9.0 * 9.0 + kPi;
    // Flattened at gTolerance, every loop loses less than gTolerance per unit of its length
    // (about 5100 in all).
    ChordToleranceScope fine(gTolerance);
    EXPECT_NEAR(region.AreaProperties().area, expected, gTolerance * 6000.0);

    const SidePoint samples[] = {
        {{10, 10, 0}, 1, "plate between four holes"},
        {{10, 5, 0}, -1, "slot between the joined holes"},
        {{10, 6.5, 0}, 1, "just beside the slot"},
        {{55, 55, 0}, -1, "an ordinary hole"},
        {{101, 101, 0}, -1, "square hole"},
        {{106.5, 105, 0}, -1, "where the swallowed hole was"},
        {{105, 105, 0}, 1, "island"},
        {{205, 55, 0}, 1, "tab outside the plate's edge"},
        {{200, 57, 0}, 1, "the plate's edge inside the tab"},
        {{195, 55, 0}, -1, "the hole inside the tab"},
        {{205, 45, 0}, -1, "beside the tab"},
        {{200, 100, 0}, 0, "on the plate's edge"},
        {{-1, 100, 0}, -1, "left of the plate"},
    };
    for (const SidePoint& sample : samples) {
        SCOPED_TRACE(sample.where);
        EXPECT_EQ(region.PointSide(sample.point), sample.side);
    }
}

TEST(GeoBerBuildFromSegments, PlateWithManyHolesAndOverlappingAndNestedLoops) {
    GeoBer region;
    const GeoBoolReport report = region.BuildFromSegments(PlateWithHolesAndExtras(), gUnitZ);
    EXPECT_TRUE(report.IsComplete());
    EXPECT_EQ(region.normal, gUnitZ);
    ExpectPlateWithHolesAndExtras(region);
}

TEST(GeoBerBuildFromSegments, PlateInAnyLoopOrderBoundsTheSameArea) {
    // Loops are combined outermost first whatever order they come in, so shuffling them changes
    // at most the order of the result's loops.
    constexpr unsigned kSeed = 20240611;
    std::mt19937 random(kSeed);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(::testing::Message() << "seed " << kSeed << ", shuffle " << round);
        std::vector<GeoSeg> loops = PlateWithHolesAndExtras();
        std::shuffle(loops.begin(), loops.end(), random);
        GeoBer region;
        EXPECT_TRUE(region.BuildFromSegments(loops, gUnitZ).IsComplete());
        ExpectPlateWithHolesAndExtras(region);
    }
}

TEST(GeoBerBuildFromSegments, PlateAboutMinusZ) {
    // Seen from below, every loop reversed bounds the same plate: the loops come out about the
    // region's normal -Z, which reversed again gives the region about +Z.
    std::vector<GeoSeg> loops = PlateWithHolesAndExtras();
    for (GeoSeg& loop : loops)
        loop.Reverse();
    GeoBer region(-gUnitZ);
    EXPECT_TRUE(region.BuildFromSegments(loops, -gUnitZ).IsComplete());
    EXPECT_EQ(region.normal, -gUnitZ);
    GeoBer aboutPlusZ = region.ReversedCopy();
    aboutPlusZ.normal = gUnitZ;
    ExpectPlateWithHolesAndExtras(aboutPlusZ);
}

TEST(GeoBerBuildFromSegments, AbortBeforeTheCallGivesAnEmptyAbortedRegion) {
    const uint8_t saved = gAbortRequested.load();
    gAbortRequested = 1;
    GeoBer region;
    const GeoBoolReport report = region.BuildFromSegments(PlateWithHoles(), gUnitZ);
    gAbortRequested = saved;
    EXPECT_TRUE(report.IsAborted());
    EXPECT_EQ(region.Count(), 0u);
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

TEST(GeoBerSplitIntoRegions, PlateWithManyHolesKeepsEveryHoleInItsOuterLoop) {
    // The built plate has two counter-clockwise loops: the outline (with the tab) and the island
    // in the square hole. Every hole lies in the outline's region; the island is a region of its
    // own.
    GeoBer plate;
    plate.BuildFromSegments(PlateWithHolesAndExtras(), gUnitZ);
    const GeoBerSplitResult split = GeoBerSplitIntoRegions(plate);
    EXPECT_TRUE(split.report.IsComplete());
    ASSERT_EQ(split.regions.size(), 2u);
    const bool islandFirst = split.regions[0].Count() == 1;
    const GeoBer& outer = split.regions[islandFirst ? 1 : 0];
    const GeoBer& island = split.regions[islandFirst ? 0 : 1];
    EXPECT_EQ(outer.Count(), 400u);
    ASSERT_EQ(island.Count(), 1u);
    ChordToleranceScope fine(gTolerance);
    EXPECT_NEAR(island.AreaProperties().area, kPi, gTolerance * 10.0);
    EXPECT_NEAR(outer.AreaProperties().area + island.AreaProperties().area, plate.AreaProperties().area,
                gTolerance * 10.0);
    const SidePoint outerSamples[] = {
        {{10, 10, 0}, 1, "plate between four holes"},
        {{10, 5, 0}, -1, "slot"},
        {{55, 55, 0}, -1, "an ordinary hole"},
        {{105, 105, 0}, -1, "island, not part of the plate"},
        {{205, 55, 0}, 1, "tab"},
    };
    for (const SidePoint& sample : outerSamples) {
        SCOPED_TRACE(sample.where);
        EXPECT_EQ(outer.PointSide(sample.point), sample.side);
    }
    EXPECT_EQ(island.PointSide({105, 105, 0}), 1);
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

TEST(GeoBerReplaceLoop, PlateOutlineReplacedKeepsAllItsHoles) {
    // The plate's outline (with its tab) gives way to the square [-10, 210]^2: the tab is gone
    // into the larger plate, every hole, the slot and the square hole with its island stay.
    GeoBer plate;
    plate.BuildFromSegments(PlateWithHolesAndExtras(), gUnitZ);
    unsigned outline = plate.Count();
    for (unsigned i = 0; i < plate.Count(); ++i)
        if (plate.segments[i].BoundingBox().xmax > 205.0)
            outline = i;
    ASSERT_LT(outline, plate.Count());
    EXPECT_TRUE(plate.ReplaceLoop(outline, Square(-10, -10, 210, 210)).IsComplete());
    ASSERT_EQ(plate.Count(), 401u);
    const double disc = 4.0 * kPi;
    const double slotHole = 2.0 * disc + 20.0 - 2.0 * (std::sqrt(3.0) + 2.0 * kPi / 3.0);
    const double expected = 220.0 * 220.0 - 397.0 * disc - slotHole - 9.0 * 9.0 + kPi;
    ChordToleranceScope fine(gTolerance);
    EXPECT_NEAR(plate.AreaProperties().area, expected, gTolerance * 6000.0);
    const SidePoint samples[] = {
        {{-5, 100, 0}, 1, "new margin of the plate"},
        {{-11, 100, 0}, -1, "beyond the new outline"},
        {{205, 45, 0}, 1, "beside the old tab"},
        {{10, 5, 0}, -1, "slot"},
        {{105, 105, 0}, 1, "island"},
        {{101, 101, 0}, -1, "square hole"},
        {{195, 55, 0}, -1, "the hole that was in the tab"},
    };
    for (const SidePoint& sample : samples) {
        SCOPED_TRACE(sample.where);
        EXPECT_EQ(plate.PointSide(sample.point), sample.side);
    }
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

// The plate of 20 x 20 holes meets ten slots: each slot less the 18 half-holes that reach into
// it, 10 (176 * 4 + 4 pi - 18 * 2 pi) = 6034.690 mm^2. Each result loop is a chain of about 60
// lines and arcs; flattened with one buffer shared among its pieces, its arcs were cut far
// coarser than asked and the area came out 2.6 mm^2 too large at either chord tolerance.
// Flattened piece by piece, an inscribed polygon of sagitta s misses at most about (2/3) s per
// unit of arc length (1,257 mm of arcs here; the half-holes bulge inwards, so there the polygon
// adds area).
TEST(GeoBerAreaProperties, PlateWithSlotsMatchesTheExactArea) {
    const GeoBoolResult result = BenchPlate(20).Intersection(BenchSlotPattern());
    ASSERT_TRUE(result.report.IsComplete());
    const double exact = BenchPlateSlotAreas(20).Of(BOOL_INTERSECTION);
    EXPECT_NEAR(exact, 10.0 * (176.0 * 4.0 + 4.0 * kPi - 18.0 * 2.0 * kPi), 1e-5);
    for (const double chord : {1e-3, 1e-4}) {
        SCOPED_TRACE(chord);
        const double saved = gChordTolerance;
        gChordTolerance = chord;
        const double area = result.region.AreaProperties().area;
        gChordTolerance = saved;
        EXPECT_NEAR(area, exact, 1e-3 * exact);
        EXPECT_NEAR(area, exact, (2.0 / 3.0) * chord * 1300.0);
    }
}

TEST(GeoBerAreaProperties, EmptyRegionGivesZeros) {
    const GeoAreaProperties p = GeoBer().AreaProperties();
    EXPECT_EQ(p.area, 0.0);
    EXPECT_EQ(p.ix, 0.0);
    EXPECT_EQ(p.principalFrame.origin, gOrigin);
}
