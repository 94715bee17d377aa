// Tests of the region offset by loops: the shared offset fixtures (loop counts, areas, the kept
// distance), the one-loop shortcuts (open segment, clockwise loop, recursion depth), open
// curves carried along, and the reported abort.
#include "kernel/GeoBerOffset.h"

#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoAbort.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "tests/kernel/OffsetFixtures.h"
#include "tests/support/GeoBulgeLoops.h"
#include "tests/support/GeoOffsetEntryPoints.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Restores the abort flag and checks that no offset left gTolerance changed.
class GeoBerOffsetTest : public ::testing::Test {
protected:
    void TearDown() override {
        gAbortRequested.store(0);
        EXPECT_EQ(gTolerance, 0.0001);
    }
};

// The largest deviation of |distance| from the distance between the source boundary and the
// points of the result's loops flattened finely.
double LargestDistanceError(const GeoBer& source, const GeoBer& result, double distance) {
    double worst = 0.0;
    std::vector<GeoVec3> points(1 << 16);
    for (const GeoSeg& loop : result.segments) {
        const int count = loop.Polygonize(64, static_cast<int>(points.size()), points.data(), 1e-3);
        for (int k = 0; k < count; ++k)
            worst = std::max(worst, std::fabs(GeoBerDistanceTo(source, points[k]) - std::fabs(distance)));
    }
    return worst;
}

void ExpectValidClosedLoops(const GeoBer& region) {
    for (const GeoSeg& loop : region.segments) {
        EXPECT_TRUE(loop.IsValid());
        EXPECT_TRUE(loop.IsClosed());
    }
}

TEST_F(GeoBerOffsetTest, FixturesGiveTheDerivedLoopsAndAreas) {
    for (const OffsetFixture& fixture : OffsetFixtures()) {
        // The region offset by loops always rounds outer corners.
        if (fixture.cornerMode != 0)
            continue;
        SCOPED_TRACE(fixture.name);
        GeoBer source = fixture.makeRegion();
        const GeoBer pristine = source;
        const GeoBoolResult result = GeoBerOffset(source, fixture.distance, gUnitZ);
        EXPECT_FALSE(result.report.IsAborted());
        EXPECT_EQ(result.report.openChains, 0);
        ASSERT_EQ(static_cast<int>(result.region.Count()), fixture.expectedLoops);
        ExpectValidClosedLoops(result.region);
        EXPECT_NEAR(OffsetFixtureArea(result.region), fixture.expectedArea, kOffsetFixtureAreaTolerance);
        if (fixture.keepsDistance) {
            EXPECT_LT(LargestDistanceError(pristine, result.region, fixture.distance), 1e-6);
        }
    }
}

TEST_F(GeoBerOffsetTest, RectangleGrownWithRoundCornersHasFourLinesAndFourArcs) {
    GeoBer source = OffsetFixtureRectangle10x6();
    const GeoBoolResult result = GeoBerOffset(source, -2.0, gUnitZ);
    ASSERT_EQ(result.region.Count(), 1u);
    const GeoSeg& loop = result.region.segments.front();
    EXPECT_EQ(loop.Orientation(gUnitZ), 1);
    int lines = 0;
    int arcs = 0;
    for (const GeoSeg& piece : loop.Explode()) {
        if (piece.CurveType() == CURVE_STRAIGHT) {
            ++lines;
        } else {
            ASSERT_EQ(piece.CurveType(), CURVE_CIRCLE);
            ++arcs;
            EXPECT_NEAR(std::fabs(piece.Radius()), 2.0, 1e-9);
            // A quarter circle about a corner of the rectangle.
            EXPECT_NEAR(piece.Length(), kPi, 1e-9);
            const GeoVec3 c = piece.Center();
            EXPECT_TRUE((std::fabs(c.x) < 1e-9 || std::fabs(c.x - 10.0) < 1e-9) &&
                        (std::fabs(c.y) < 1e-9 || std::fabs(c.y - 6.0) < 1e-9));
        }
    }
    EXPECT_EQ(lines, 4);
    EXPECT_EQ(arcs, 4);
}

TEST_F(GeoBerOffsetTest, EmptyRegionGivesAnEmptyRegion) {
    GeoBer source(gUnitZ);
    const GeoBoolResult result = GeoBerOffset(source, 3.0, gUnitZ);
    EXPECT_EQ(result.region.Count(), 0u);
    EXPECT_FALSE(result.report.IsAborted());
}

TEST_F(GeoBerOffsetTest, SingleOpenSegmentGivesItsOwnOffset) {
    const GeoSeg line = GeoSegMakeLine({0, 0, 0}, {10, 0, 0});
    GeoBer source(line);
    const GeoBoolResult result = GeoBerOffset(source, 2.0, gUnitZ);
    GeoBer expected;
    line.Offset(expected, gUnitZ, 0, 2.0);
    ASSERT_EQ(result.region.Count(), 1u);
    ASSERT_EQ(expected.Count(), 1u);
    const GeoSeg& offset = result.region.segments.front();
    EXPECT_TRUE(offset.Equals(expected.segments.front()));
    // Left of travel along +X is +Y.
    EXPECT_NEAR(offset.StartPoint().y, 2.0, 1e-12);
    EXPECT_NEAR(offset.Length(), 10.0, 1e-12);
}

TEST_F(GeoBerOffsetTest, ClockwiseLoopIsOffsetAsTheCounterClockwiseLoopByTheNegatedDistance) {
    struct Case {
        const char* name;
        double distance;
        double expectedRadius; // a clockwise circle of radius 10: left of travel is outside
    } cases[] = {{"grows by a positive distance", 3.0, 13.0}, {"shrinks by a negative distance", -3.0, 7.0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        GeoBer clockwise(GeoSegMakeCircleXY(0, 0, -10)); // a negative radius runs clockwise
        ASSERT_EQ(clockwise.segments.front().Orientation(gUnitZ), -1);
        GeoBer counterClockwise = OffsetFixtureCircle10();
        const GeoBoolResult fromClockwise = GeoBerOffset(clockwise, row.distance, gUnitZ);
        const GeoBoolResult fromCounterClockwise = GeoBerOffset(counterClockwise, -row.distance, gUnitZ);
        // The source loop was turned in place.
        EXPECT_EQ(clockwise.segments.front().Orientation(gUnitZ), 1);
        ASSERT_EQ(fromClockwise.region.Count(), 1u);
        ASSERT_EQ(fromCounterClockwise.region.Count(), 1u);
        const GeoSeg& a = fromClockwise.region.segments.front();
        const GeoSeg& b = fromCounterClockwise.region.segments.front();
        EXPECT_NEAR(std::fabs(a.Radius()), row.expectedRadius, 1e-9);
        EXPECT_NEAR(std::fabs(b.Radius()), row.expectedRadius, 1e-9);
        EXPECT_EQ(a.Orientation(gUnitZ), b.Orientation(gUnitZ));
        EXPECT_NEAR(OffsetFixtureArea(fromClockwise.region), OffsetFixtureArea(fromCounterClockwise.region),
                    1e-9);
    }
}

TEST_F(GeoBerOffsetTest, DepthTwoReturnsACopyOfTheSource) {
    GeoBer source = OffsetFixtureSquare10();
    const GeoBoolResult result = GeoBerOffset(source, 1.0, gUnitZ, 2);
    ASSERT_EQ(result.region.Count(), 1u);
    EXPECT_TRUE(result.region.segments.front().Equals(source.segments.front()));
    EXPECT_NEAR(OffsetFixtureArea(result.region), 100.0, 1e-9);
}

TEST_F(GeoBerOffsetTest, OnlyAHoleLeavesNoBase) {
    // A clockwise loop among others is a hole; without an outline nothing is combined.
    const GeoSeg loops[] = {GeoSegReversed(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0})),
                            GeoSegReversed(GeoSegMakeRectangle({20, 0, 0}, {30, 10, 0}))};
    GeoBer source(loops, gUnitZ, false);
    const GeoBoolResult result = GeoBerOffset(source, 1.0, gUnitZ);
    EXPECT_EQ(result.region.Count(), 0u);
}

TEST_F(GeoBerOffsetTest, OpenCurvesAreCarriedAfterTheClosedLoops) {
    const GeoSeg loops[] = {GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}),
                            GeoSegMakeLine({20, 0, 0}, {30, 0, 0})};
    GeoBer source(loops, gUnitZ, false);
    const GeoBoolResult result = GeoBerOffset(source, 1.0, gUnitZ);
    ASSERT_EQ(result.region.Count(), 2u);
    const GeoSeg& closed = result.region.segments[0];
    const GeoSeg& open = result.region.segments[1];
    EXPECT_TRUE(closed.IsClosed());
    EXPECT_NEAR(OffsetFixtureArea(GeoBer(closed)), 64.0, 1e-9);
    EXPECT_FALSE(open.IsClosed());
    EXPECT_NEAR(open.StartPoint().y, 1.0, 1e-12);
    EXPECT_NEAR(open.Length(), 10.0, 1e-12);
}

TEST_F(GeoBerOffsetTest, OpenCurvesSurviveWhenEveryClosedLoopVanishes) {
    const GeoSeg loops[] = {GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}),
                            GeoSegMakeLine({20, 0, 0}, {30, 0, 0})};
    GeoBer source(loops, gUnitZ, false);
    const GeoBoolResult result = GeoBerOffset(source, 6.0, gUnitZ);
    ASSERT_EQ(result.region.Count(), 1u);
    EXPECT_FALSE(result.region.segments.front().IsClosed());
    EXPECT_NEAR(result.region.segments.front().StartPoint().y, 6.0, 1e-12);
}

TEST_F(GeoBerOffsetTest, AbortIsReportedAndLeavesTheToleranceAlone) {
    GeoBer source = OffsetFixtureFrame();
    gAbortRequested.store(1);
    const GeoBoolResult aborted = GeoBerOffset(source, 1.0, gUnitZ);
    EXPECT_TRUE(aborted.report.IsAborted());
    EXPECT_FALSE(aborted.report.IsComplete());
    EXPECT_EQ(gTolerance, 0.0001);

    gAbortRequested.store(0);
    const GeoBoolResult complete = GeoBerOffset(source, 1.0, gUnitZ);
    EXPECT_FALSE(complete.report.IsAborted());
    EXPECT_EQ(complete.region.Count(), 2u);
    EXPECT_EQ(gTolerance, 0.0001);
}

TEST_F(GeoBerOffsetTest, OneClosedCompoundLoopIsOffsetThroughTheChainOffset) {
    // A single counter-clockwise polyline loop with a reflex corner: the L shape (0,0) (10,0)
    // (10,4) (4,4) (4,10) (0,10), area 100 - 36 = 64, perimeter 40.
    const GeoVec3 points[] = {{0, 0, 0},  {10, 0, 0}, {10, 4, 0}, {4, 4, 0},
                              {4, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    GeoBer source(GeoSegMakePolyline(points));
    const GeoBer pristine = source;
    const GeoBoolResult result = GeoBerOffset(source, -1.0, gUnitZ);
    ASSERT_EQ(result.region.Count(), 1u);
    // Outward by 1: every edge contributes length x 1 (perimeter 40), the convex corners
    // (turning left by 90 degrees: five of them) add a quarter circle each, the reflex corner
    // (turning right) loses the unit square where the strips of its two edges overlap.
    EXPECT_NEAR(OffsetFixtureArea(result.region), 64.0 + 40.0 + 5.0 * kPi / 4.0 - 1.0, 1e-6);
    EXPECT_LT(LargestDistanceError(pristine, result.region, -1.0), 1e-6);
}

} // namespace

TEST(GeoBerOffsetCornerMode, EnumAndIntFormsGiveTheSameOffset) {
    // A rectangle grown by 2: round corners take pi * 4 - 16 less area than sharp ones. An int
    // mode counts by its low byte, so 256 is round.
    const GeoBer rectangle(GeoSegMakeRectangle({0, 0, 0}, {10, 6, 0}));
    const double sharpArea = 14.0 * 10.0;
    const double roundArea = sharpArea - (16.0 - 4.0 * std::numbers::pi);
    struct Row {
        GeoCornerMode mode;
        int asInt;
        double area;
    };
    const Row rows[] = {
        {GeoCornerMode::Round, 0, roundArea},
        {GeoCornerMode::Sharp, 1, sharpArea},
        {GeoCornerMode::Round, 256, roundArea},
        {GeoCornerMode::Sharp, 257, sharpArea},
    };
    auto exactArea = [](const GeoBer& region) {
        double area = 0.0;
        for (const GeoSeg& loop : region.segments)
            area += GeoBer(loop).AreaProperties().area;
        return area;
    };
    // Areas measured on a fine flattening.
    struct FineChords {
        double saved = gChordTolerance;
        FineChords() { gChordTolerance = 1e-5; }
        ~FineChords() { gChordTolerance = saved; }
    } fine;
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "int mode " << row.asInt);
        const GeoBer byEnum = GeoBerOffsetRegion(rectangle, -2.0, row.mode).region;
        const GeoBer byInt = GeoBerOffsetRegion(rectangle, -2.0, row.asInt).region;
        EXPECT_NEAR(exactArea(byEnum), row.area, 1e-3);
        EXPECT_NEAR(exactArea(byInt), row.area, 1e-3);
        GeoBer bySegment;
        rectangle.segments.front().Offset(bySegment, gUnitZ, row.mode, -2.0);
        EXPECT_NEAR(exactArea(bySegment), row.area, 1e-3);
        const GeoSeg loop = rectangle.segments.front().OffsetSegment({-5, -5, 0}, gUnitZ, row.mode, -2.0);
        EXPECT_NEAR(exactArea(GeoBer(loop)), row.area, 1e-3);
    }
}

TEST(GeoBerOffsetEntryPoints, GrownPentagonWithANotchIsClosedAtEveryJoint) {
    // Grown by 0.6657, the notch at (9.9209, 0.5818) fills up: the round corner about
    // (10.9925, 0.036) runs on to the parallel of the side after the notch. Every joint of every
    // loop meets within the tolerance, in every entry point and corner mode.
    std::vector<GeoVec3> corners{{2.8424, -9.2764, 0},
                                 {10.9925, 0.036, 0},
                                 {9.9209, 0.5818, 0},
                                 {11.2092, 1.3543, 0},
                                 {4.631, 8.5567, 0}};
    corners.push_back(corners.front());
    const GeoBer pentagon(GeoSegMakePolyline(corners));
    for (const EntryPoint& entry : EntryPoints()) {
        for (const int cornerMode : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << entry.name << ", corner mode " << cornerMode);
            const GeoBoolResult result = entry.run(pentagon, -0.6657, cornerMode);
            EXPECT_TRUE(result.report.IsComplete());
            ASSERT_EQ(result.region.Count(), 1u);
            const GeoSeg& loop = result.region.segments.front();
            EXPECT_TRUE(loop.IsClosed());
            const std::vector<GeoSeg> pieces = loop.Explode();
            for (size_t k = 0; k < pieces.size(); ++k)
                EXPECT_LE(GeoVec3Distance(pieces[k].EndPoint(), pieces[(k + 1) % pieces.size()].StartPoint()),
                          gTolerance)
                    << "after piece " << k;
        }
    }
}

TEST(GeoBerOffsetEntryPoints, UnionsOfTwentyDiscsShrunkByTwoLieAtTheDistance) {
    // Twenty discs of radius 3 to 5 with centres in a 20 mm square, united; shrunk by 2, every
    // point of the offset lies 2 from the union's boundary, to a millionth of a millimetre.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        auto uniform = [&](double lo, double hi) {
            return std::uniform_real_distribution<double>(lo, hi)(random);
        };
        std::vector<GeoSeg> discs;
        for (int k = 0; k < 20; ++k)
            discs.push_back(GeoSegMakeCircleXY(uniform(0.0, 20.0), uniform(0.0, 20.0), uniform(3.0, 5.0)));
        GeoBer source;
        ASSERT_TRUE(source.BuildFromSegments(discs, gUnitZ).IsComplete());
        for (const EntryPoint& entry : EntryPoints()) {
            if (entry.singleLoopOnly && source.Count() != 1)
                continue;
            SCOPED_TRACE(::testing::Message() << entry.name << ", seed " << seed);
            const GeoBoolResult result = entry.run(source, 2.0, 0);
            EXPECT_TRUE(result.report.IsComplete());
            ASSERT_GT(result.region.Count(), 0u);
            EXPECT_LE(LargestDistanceError(source, result.region, 2.0), 1e-6);
        }
    }
}

namespace {

// Two outlines of lines and shallow arcs whose offsets make members shorter than the tolerance
// where an arc's offset meets the next piece's: a thin outline of four corners, and an outline
// of five corners, three of them leaving arcs, with a round hole.
const std::vector<BulgeCorner> kThinOutline{
    {-20.819, 1.38, 0.031111}, {-20.554, -1.925, -0.011654}, {-19.646, -9.665, 0}, {-20.202, 16.299, 0}};
const std::vector<BulgeCorner> kOutlineAroundAHole{{6.937, 12.198, 0.315444},
                                                  {1.951, 12.454, -0.178246},
                                                  {-1.673, 11.696, 0.203494},
                                                  {6.976, -10.76, 0},
                                                  {13.544, -3.646, 0}};

GeoBer ThinOutline(double bulgeScale) {
    return GeoBer(BulgeLoop(kThinOutline, bulgeScale));
}

GeoBer OutlineAroundAHole(double bulgeScale) {
    GeoBer region(BulgeLoop(kOutlineAroundAHole, bulgeScale));
    region.segments.push_back(GeoSegMakeCircleXY(5.43, -4.849, -2.419)); // clockwise: the hole
    return region;
}

// What is wrong with an offset's result by the contract of every offset entry point: the report
// is complete, and every loop is valid and chains (taken apart, each piece starts where the one
// before ends). Empty when nothing is.
std::string OpenLoopFaults(const GeoBoolResult& result) {
    std::ostringstream fault;
    if (!result.report.IsComplete())
        fault << "the report is not complete (open chains " << result.report.openChains << "); ";
    for (const GeoSeg& loop : result.region.segments) {
        // A one-loop offset with nothing left holds one empty segment.
        if (!loop.IsValid() && result.region.Count() == 1)
            continue;
        if (!loop.IsValid() || !GeoSegLoopChains(loop))
            fault << "a loop does not chain; ";
    }
    return fault.str();
}

} // namespace

// Grown with round corners, the outline's arc offsets meet the next pieces across a member
// shorter than the tolerance (the offset by all loops runs at half the tolerance): taken apart,
// the loop was open by 1.9e-4 and 1.7e-4 mm at those members, GeoBerAllSegmentsClosed said so,
// the report said complete and the area came out short. Every entry point gives closed loops
// that chain, the exact area and a complete report.
TEST(GeoBerOffsetEntryPoints, ShallowArcsGrownGiveChainingLoopsOfTheExactArea) {
    struct Row {
        const char* name;
        GeoBer source;
        double distance;
        unsigned loops;
        double area; // of the exact offset, to the digits given
        double digits;
    };
    const Row rows[] = {
        {"thin outline grown by 0.09", ThinOutline(1.0), -0.09, 1, 17.21703, 5e-6},
        {"outline with a hole grown by 0.2", OutlineAroundAHole(1.0), -0.2, 2, 214.977, 5e-4},
    };
    for (const Row& row : rows) {
        for (const EntryPoint& entry : EntryPoints()) {
            if (entry.singleLoopOnly && row.source.Count() != 1)
                continue;
            SCOPED_TRACE(::testing::Message() << row.name << ", " << entry.name);
            const GeoBoolResult result = entry.run(row.source, row.distance, 0);
            EXPECT_EQ(OpenLoopFaults(result), "");
            EXPECT_TRUE(GeoBerAllSegmentsClosed(result.region));
            ASSERT_EQ(result.region.Count(), row.loops);
            double area = result.report.sliverArea;
            for (const GeoSeg& loop : result.region.segments)
                area += 0.5 * DoubledLoopArea(loop);
            EXPECT_NEAR(area, row.area, row.digits);
            // Within the tolerance: a bridged joint may lie a fraction of it off the distance.
            EXPECT_LT(LargestDistanceError(row.source, result.region, row.distance), gTolerance);
        }
    }
}

// The same outlines with their arcs' bulges scaled by 0.5 to 2, grown and shrunk by 0.01 to 0.5,
// through every entry point in both corner modes: every loop chains and the report is complete;
// with round corners every loop lies at the distance (within the tolerance) where the source is
// a proper region.
TEST(GeoBerOffsetEntryPoints, ShallowArcsOffsetByAnyDistanceGiveChainingLoops) {
    const double scales[] = {0.5, 0.8, 1.0, 1.4, 2.0};
    const double distances[] = {0.01, 0.03, 0.09, 0.2, 0.35, 0.5};
    for (const double scale : scales) {
        const std::pair<const char*, GeoBer> sources[] = {{"thin outline", ThinOutline(scale)},
                                                          {"outline with a hole", OutlineAroundAHole(scale)}};
        for (const auto& [name, source] : sources) {
            // With shallower arcs the hole crosses the outline: a region no drawing makes, whose
            // offset need not lie at the distance from the hole's part outside.
            const bool holeClear =
                source.Count() == 1 || source.segments[0].IntersectionList(source.segments[1]).empty();
            for (const double magnitude : distances) {
                for (const double distance : {-magnitude, magnitude}) {
                    for (const EntryPoint& entry : EntryPoints()) {
                        if (entry.singleLoopOnly && source.Count() != 1)
                            continue;
                        for (const int cornerMode : {0, 1}) {
                            if (entry.roundOnly && cornerMode != 0)
                                continue;
                            SCOPED_TRACE(::testing::Message() << name << ", bulges scaled by " << scale
                                                              << ", distance " << distance << ", " << entry.name
                                                              << ", corner mode " << cornerMode);
                            const GeoBoolResult result = entry.run(source, distance, cornerMode);
                            EXPECT_EQ(OpenLoopFaults(result), "");
                            if (cornerMode == 0 && holeClear) {
                                EXPECT_LT(LargestDistanceError(source, result.region, distance), gTolerance);
                            }
                        }
                    }
                }
            }
        }
    }
}
