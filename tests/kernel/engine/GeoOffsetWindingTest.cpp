// Offsets of shapes on which loops used to be lost, invented or kept too near the source, run
// through every region offset entry point and judged against the distance itself.
#include "kernel/engine/GeoOffsetWinding.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegBand.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/engine/GeoBerOffsetEngine.h"
#include "tests/support/GeoAbortingCurves.h"
#include "tests/support/GeoOffsetEntryPoints.h"
#include "tests/support/GeoOffsetOracle.h"

namespace {

GeoSeg Polygon(const std::vector<GeoVec3>& corners) {
    std::vector<GeoVec3> points = corners;
    points.push_back(corners.front());
    return GeoSegMakePolyline(points);
}

int ValidLoops(const GeoBer& region) {
    int count = 0;
    for (const GeoSeg& loop : region.segments)
        count += loop.IsValid() ? 1 : 0;
    return count;
}

struct Shape {
    const char* name;
    GeoBer region;
    double distance; // about +Z: negative grows a counter-clockwise outline
    int cornerMode;
    int expectedLoops;
};

std::vector<Shape> Shapes() {
    std::vector<Shape> shapes;
    shapes.push_back(
        {"pentagon grown by 23",
         GeoBer(Polygon(
             {{13.2, -31.1, 0}, {16.7, -26.7, 0}, {19.7, -25.2, 0}, {24.5, -22.7, 0}, {-3.8, -32, 0}})),
         -23.0, 0, 1});
    shapes.push_back(
        {"triangle grown by 17", GeoBer(Polygon({{-1, -19, 0}, {19, 5, 0}, {21, 8, 0}})), -17.0, 0, 1});
    shapes.push_back({"11-gon grown by 13, sharp",
                      GeoBer(Polygon({{15, -5, 0},
                                      {19, -1, 0},
                                      {14, 16, 0},
                                      {8, 17, 0},
                                      {4, 11, 0},
                                      {-1, 20, 0},
                                      {-2, 13, 0},
                                      {-12, 17, 0},
                                      {-13, 5, 0},
                                      {-9, -13, 0},
                                      {1, -13, 0}})),
                      -13.0, 1, 1});
    shapes.push_back(
        {"7-gon shrunk by 17",
         GeoBer(Polygon(
             {{2, -23, 0}, {25, -2, 0}, {22, 1, 0}, {23, 5, 0}, {1, 24, 0}, {-2, 22, 0}, {-17, 14, 0}})),
         17.0, 0, -1});
    {
        const GeoSeg loops[] = {
            Polygon({{-15.14, 1.35, 0}, {15.72, -4.01, 0}, {-0.26, 15.8, 0}}),
            Polygon({{-7.43, 6.01, 0}, {-7.79, 6.21, 0}, {-8.10, 6.19, 0}, {-7.10, 6.99, 0}})};
        shapes.push_back(
            {"triangle with a small hole shrunk by 3", GeoBer(loops, gUnitZ, false), 3.0, 0, -1});
    }
    return shapes;
}

// The outline of 30 overlapping discs of radius 1 to 3 with centres in a 20 x 20 square.
GeoBer DiscOutline(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> centre(0.0, 20.0);
    std::uniform_real_distribution<double> radius(1.0, 3.0);
    GeoBer region(gUnitZ);
    for (int k = 0; k < 30; ++k) {
        const GeoBer disc(GeoSegMakeCircleXY(centre(random), centre(random), radius(random)));
        region = GeoBerBoolean(region, disc, BOOL_UNION).region;
    }
    return region;
}

} // namespace

TEST(GeoSegOffsetReport, CompoundLoopOffsetHandsItsReportToTheCaller) {
    struct Row {
        const char* name;
        std::function<GeoBoolReport()> run;
    };
    const Row rows[] = {
        {"GeoSeg::Offset",
         [] {
             GeoBer out;
             GeoBoolReport report;
             AbortingRectangle().Offset(out, gUnitZ, 0, 1.0, report);
             return report;
         }},
        {"the band of a closed loop",
         [] { return GeoSegBandRegion(AbortingRectangle(), 0, 1, 0.5, 1.0).report; }},
        {"the offset engine", [] { return GeoSegOffsetLoop(AbortingRectangle(), gUnitZ, 0, 1.0).report; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gAbortRequested.store(0);
        const GeoBoolReport report = row.run();
        gAbortRequested.store(0);
        EXPECT_TRUE(report.IsAborted());
        EXPECT_FALSE(report.IsComplete());
    }
}

TEST(GeoOffsetLoopsByWinding, ShapesThatLostOrInventedLoopsGiveTheOffsetInEveryEntryPoint) {
    for (const Shape& shape : Shapes()) {
        for (const EntryPoint& entry : EntryPoints()) {
            if ((entry.roundOnly && shape.cornerMode != 0) ||
                (entry.singleLoopOnly && shape.region.Count() != 1))
                continue;
            SCOPED_TRACE(std::string(shape.name) + " through " + entry.name);
            const GeoBoolResult result = entry.run(shape.region, shape.distance, shape.cornerMode);
            EXPECT_TRUE(result.report.IsComplete());
            if (shape.expectedLoops > 0) {
                EXPECT_EQ(ValidLoops(result.region), shape.expectedLoops);
            }
            EXPECT_TRUE(GeoOffsetKeepsDistance(shape.region, result.region, std::fabs(shape.distance)));
            if (shape.cornerMode == 0) {
                EXPECT_TRUE(
                    GeoOffsetMatchesRoundOffset(shape.region, result.region, shape.distance, 0.5, 0.02));
            }
        }
    }
}

TEST(GeoOffsetLoopsByWinding, GrownDiscOutlinesKeepTheBaysThatPinchOffIntoHoles) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const GeoBer outline = DiscOutline(seed);
        for (const EntryPoint& entry : EntryPoints()) {
            if (entry.singleLoopOnly && outline.Count() != 1)
                continue;
            SCOPED_TRACE(entry.name);
            const GeoBoolResult result = entry.run(outline, -1.5, 0);
            EXPECT_TRUE(result.report.IsComplete());
            EXPECT_TRUE(GeoOffsetMatchesRoundOffset(outline, result.region, -1.5, 0.4, 0.02));
        }
    }
}

TEST(GeoOffsetLoopsByWinding, PocketingPassesStayAtTheirDistance) {
    // The plate with two islands, offset inward pass after pass by the step.
    const GeoSeg loops[] = {Polygon({{0, 0, 0}, {60, 0, 0}, {60, 40, 0}, {30, 48, 0}, {0, 40, 0}}),
                            GeoSegReversed(GeoSegMakeCircleXY(18, 20, 6)),
                            GeoSegReversed(Polygon({{38, 12, 0}, {48, 14, 0}, {44, 28, 0}}))};
    const GeoBer plate(loops, gUnitZ, false);
    GeoBer pass = plate;
    for (int k = 1; k <= 12 && pass.Count() > 0; ++k) {
        SCOPED_TRACE(k);
        GeoOffsetEngineResult next = GeoBerOffsetRegion(pass, 1.5, 0);
        EXPECT_TRUE(next.IsComplete());
        EXPECT_TRUE(GeoOffsetMatchesRoundOffset(plate, next.region, 1.5 * k, 0.5, 0.02 * k));
        pass = std::move(next.region);
        std::erase_if(pass.segments, [](const GeoSeg& loop) { return !loop.IsValid(); });
    }
}

TEST(GeoOffsetKeepDistanceFromChain, OpenChainOffsetsKeepTheDistanceFromTheWholeChain) {
    struct Row {
        const char* name;
        std::vector<GeoVec3> points;
        double distance;
        std::vector<GeoVec3> kept;    // points the offset still runs through
        std::vector<GeoVec3> removed; // points of the untrimmed offset that are cut away
    };
    const Row rows[] = {
        {"a hook whose free end comes back near its first side",
         {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}, {3, 5, 0}, {3, 0.2, 0}},
         0.5,
         {{1, 0.5, 0}, {6, 0.5, 0}, {9.5, 2.5, 0}, {6, 4.5, 0}, {3.5, 2, 0}},
         {{3.5, 0.2, 0}, {3.5, 0.4, 0}, {3, 0.5, 0}}},
        {"a slot narrower than twice the distance",
         {{0, 0, 0}, {10, 0, 0}, {10, 1, 0}, {0, 1, 0}},
         0.8,
         {},
         {{5, 0.8, 0}, {5, 0.2, 0}}},
        {"a plain corner keeps all of its offset",
         {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}},
         1.0,
         {{0, 1, 0}, {9, 5, 0}, {9, 10, 0}},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoSeg chain = GeoSegMakePolyline(row.points);
        GeoBer offset;
        GeoBoolReport report;
        chain.Offset(offset, gUnitZ, 0, row.distance, report);
        EXPECT_TRUE(report.IsComplete());
        const GeoBer source(chain);
        EXPECT_TRUE(GeoOffsetKeepsDistance(source, offset, row.distance));
        auto onOffset = [&](const GeoVec3& p) {
            for (const GeoSeg& run : offset.segments)
                if (run.IsValid() && run.DistanceTo(p) < 1e-6)
                    return true;
            return false;
        };
        for (const GeoVec3& p : row.kept)
            EXPECT_TRUE(onOffset(p)) << "(" << p.x << ", " << p.y << ") is missing";
        for (const GeoVec3& p : row.removed)
            EXPECT_FALSE(onOffset(p)) << "(" << p.x << ", " << p.y << ") is kept";
    }
}

TEST(GeoLoopsOfWinding, UncutLoopsBoundTheirInsideOnlyWhenTheyRunAboutTheNormal) {
    // Pieces that nothing cuts and that close into one loop: the loop is its own boundary when
    // it runs about the normal and bounds nothing the other way. A bow tie whose two lobes meet
    // only in a corner of both is cut nowhere but is no simple loop: its lobes run opposite
    // ways, and only the one that runs about the normal is kept.
    const std::vector<GeoVec3> square = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const std::vector<GeoVec3> squareClockwise = {{0, 0, 0}, {0, 4, 0}, {4, 4, 0}, {4, 0, 0}};
    // Lower lobe counter-clockwise about +Z, upper lobe clockwise; they meet at (2, 2).
    const std::vector<GeoVec3> bowTie = {{0, 0, 0}, {4, 0, 0}, {2, 2, 0}, {0, 4, 0}, {4, 4, 0}, {2, 2, 0}};
    auto pieces = [](const std::vector<GeoVec3>& corners) {
        std::vector<GeoSeg> lines;
        for (size_t k = 0; k < corners.size(); ++k)
            lines.push_back(GeoSegMakeLine(corners[k], corners[(k + 1) % corners.size()]));
        return lines;
    };
    struct Row {
        const char* name;
        std::vector<GeoSeg> pieces;
        GeoVec3 normal;
        double area; // of the result about +Z, 0 for none
    };
    const Row rows[] = {
        {"counter-clockwise about +Z", pieces(square), gUnitZ, 16.0},
        {"clockwise about +Z", pieces(squareClockwise), gUnitZ, 0.0},
        {"clockwise about -Z", pieces(squareClockwise), -gUnitZ, -16.0},
        {"counter-clockwise about -Z", pieces(square), -gUnitZ, 0.0},
        {"bow tie about +Z", pieces(bowTie), gUnitZ, 4.0},
        {"bow tie about -Z", pieces(bowTie), -gUnitZ, -4.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoWindingOffset result = GeoLoopsOfWinding(row.pieces, row.normal, 1);
        EXPECT_TRUE(result.report.IsComplete());
        double area = 0.0;
        for (const GeoSeg& loop : result.loops) {
            EXPECT_TRUE(loop.IsClosed());
            area += GeoBer(loop).AreaProperties().area; // clockwise loops count negative
        }
        EXPECT_NEAR(area, row.area, 1e-9);
        EXPECT_EQ(result.loops.empty(), row.area == 0.0);
    }
}

TEST(GeoLoopsOfWinding, LoopsThatTouchInAPointStayApart) {
    // Every loop of the result is simple: none passes a point twice. Outer loops that touch in
    // a point are as much separate loops as holes that do; neither may come back as one loop
    // pinched at the point.
    auto pieces = [](std::initializer_list<std::vector<GeoVec3>> loops) {
        std::vector<GeoSeg> lines;
        for (const std::vector<GeoVec3>& corners : loops)
            for (size_t k = 0; k < corners.size(); ++k)
                lines.push_back(GeoSegMakeLine(corners[k], corners[(k + 1) % corners.size()]));
        return lines;
    };
    const std::vector<GeoVec3> lower = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const std::vector<GeoVec3> upper = {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}};
    const std::vector<GeoVec3> lowerHole = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    const std::vector<GeoVec3> upperHole = {{1, 1, 0}, {1, 2, 0}, {2, 2, 0}, {2, 1, 0}};
    const std::vector<GeoVec3> frame = {{-5, -5, 0}, {5, -5, 0}, {5, 5, 0}, {-5, 5, 0}};
    // A triangle whose tip touches the middle of the lower square's top side from above.
    const std::vector<GeoVec3> tip = {{0.5, 1, 0}, {1, 3, 0}, {0, 3, 0}};
    struct Row {
        const char* name;
        std::vector<GeoSeg> pieces;
        int threshold;
        std::vector<double> areas; // of the loops, in any order
    };
    const Row rows[] = {
        {"squares touching in a corner", pieces({lower, upper}), 1, {1.0, 1.0}},
        {"holes touching in a corner", pieces({frame, lowerHole, upperHole}), 1, {100.0, -1.0, -1.0}},
        {"tip touching a side", pieces({lower, tip}), 1, {1.0, 1.0}},
        {"tip touching a side, overlap of the frame", pieces({frame, lower, tip}), 2, {1.0, 1.0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoWindingOffset result = GeoLoopsOfWinding(row.pieces, gUnitZ, row.threshold);
        EXPECT_TRUE(result.report.IsComplete());
        std::vector<double> areas;
        for (const GeoSeg& loop : result.loops) {
            areas.push_back(GeoBer(loop).AreaProperties().area);
            const std::vector<GeoSeg> loopPieces = loop.Explode();
            for (size_t i = 0; i < loopPieces.size(); ++i)
                for (size_t j = i + 1; j < loopPieces.size(); ++j)
                    EXPECT_FALSE(GeoVec3Equal(loopPieces[i].StartPoint(), loopPieces[j].StartPoint()))
                        << "the loop passes (" << loopPieces[i].StartPoint().x << ", "
                        << loopPieces[i].StartPoint().y << ") twice";
        }
        std::vector<double> expected = row.areas;
        std::sort(areas.begin(), areas.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(areas.size(), expected.size());
        for (size_t k = 0; k < areas.size(); ++k)
            EXPECT_NEAR(areas[k], expected[k], 1e-9);
    }
}

TEST(GeoLoopsOfWinding, GapAtTheSeamIsClosedLikeAnyOtherJoint) {
    // A square away from the origin whose last side ends half a tolerance beyond the corner the
    // first side starts at, and the same gap at a joint inside the loop. A gap this short is
    // closed by moving the start of the shorter line beside it, at the seam as anywhere else:
    // four sides, the loop ending where it starts. Read after the first side had been taken for
    // the loop, the seam's gap was measured to the origin instead, and the loop kept its gap. A
    // half circle and a flatter arc back whose end stops half a tolerance short of the half
    // circle's start have no line to move: the gap is bridged, and the loop closes.
    const double gap = 0.5 * gTolerance;
    auto sides = [](std::initializer_list<std::pair<GeoVec3, GeoVec3>> ends) {
        std::vector<GeoSeg> lines;
        for (const auto& [from, to] : ends)
            lines.push_back(GeoSegMakeLine(from, to));
        return lines;
    };
    const double r = 5.0;
    const GeoSeg halfCircle = GeoSegMakeArcStartDirEnd({6 + r, 6, 0}, {0, 1, 0}, {6 - r, 6, 0});
    // The area of the two arcs meeting exactly, measured the same way.
    const GeoSeg arcsMeeting[] = {halfCircle,
                                  GeoSegMakeArcStartDirEnd({6 - r, 6, 0}, {0.6, -0.8, 0}, {6 + r, 6, 0})};
    const double arcsArea = GeoBer(GeoSegMakeCompound(arcsMeeting)).AreaProperties().area;
    struct Row {
        const char* name;
        std::vector<GeoSeg> pieces;
        double area;
        int members;
    };
    const Row rows[] = {
        {"gap at the seam",
         sides({{{1, 1, 0}, {11, 1, 0}},
                {{11, 1, 0}, {11, 11, 0}},
                {{11, 11, 0}, {1, 11, 0}},
                {{1, 11, 0}, {1, 1 - gap, 0}}}),
         100.0, 4},
        {"gap inside the loop",
         sides({{{1, 1, 0}, {11, 1, 0}},
                {{11, 1, 0}, {11, 11, 0}},
                {{11, 11, 0}, {1 - gap, 11, 0}},
                {{1, 11, 0}, {1, 1, 0}}}),
         100.0, 4},
        {"gap between two arcs at the seam",
         {halfCircle, GeoSegMakeArcStartDirEnd({6 - r, 6, 0}, {0.6, -0.8, 0}, {6 + r - gap, 6, 0})},
         arcsArea,
         3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const GeoWindingOffset result = GeoLoopsOfWinding(row.pieces, gUnitZ, 1, true);
        EXPECT_TRUE(result.report.IsComplete());
        ASSERT_EQ(result.loops.size(), 1u);
        const GeoSeg& loop = result.loops.front();
        EXPECT_TRUE(loop.IsClosed());
        EXPECT_NEAR(GeoBer(loop).AreaProperties().area, row.area, 1e-3);
        EXPECT_EQ(loop.PieceCount(), row.members);
        const GeoVec3 end = loop.EndPoint();
        EXPECT_LE(GeoVec3Distance(end, loop.StartPoint()), GeoFineTolerance())
            << "the loop ends at (" << end.x << ", " << end.y << ")";
    }
}

// Loops read at gTolerance: a corner cut off by two members each shorter than the tolerance
// (which taking the loop apart leaves out, opening it by 1.8 tolerances) is mended without
// changing the area; a loop whose ends do not meet is left out and counted as an open chain; a
// loop that chains and an empty slot stay as they are.
TEST(GeoOffsetMendLoops, LoopsThatDoNotChainAreMendedOrLeftOutAndCounted) {
    const double t = gTolerance;
    const std::vector<GeoVec3> cutCorner{
        {0, 0, 0}, {10 - 1.8 * t, 0, 0}, {10 - 0.9 * t, 0.3 * t, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    const GeoSeg notched = GeoSegMakePolyline(cutCorner);
    ASSERT_FALSE(GeoSegLoopChains(notched));
    const std::vector<GeoVec3> open{{20, 0, 0}, {30, 0, 0}, {30, 10, 0}, {20, 10, 0}, {20, 0.5, 0}};
    std::vector<GeoSeg> loops{notched, GeoSegMakePolyline(open), GeoSeg(), GeoSegMakeCircleXY(50, 0, 3)};
    GeoBoolReport report;
    GeoOffsetMendLoops(loops, report);
    EXPECT_EQ(report.openChains, 1);
    ASSERT_EQ(loops.size(), 3u);
    EXPECT_TRUE(GeoSegLoopChains(loops[0]));
    // The square less the notch, to the square of the tolerance.
    EXPECT_NEAR(GeoBer(loops[0]).AreaProperties().area + report.sliverArea, 100.0 - 0.5 * 1.8 * t * 0.3 * t,
                t * t);
    EXPECT_FALSE(loops[1].IsValid());
    EXPECT_EQ(loops[2].CurveType(), CURVE_CIRCLE);
}
