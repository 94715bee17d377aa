// The area strategy of the milling set judged on its moves after the interpreter has run the
// program: contour-parallel pockets with and without islands, circular pockets, coordinate
// drilling and the areas that have no step over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCTool.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "modeler/GKernova.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cnc/SetProgramText.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"

namespace {

constexpr double kLevel = -3.0;

GeoSeg CounterClockwiseRectangle(double x0, double y0, double x1, double y1) {
    GeoSeg outline = GeoSegMakeRectangle({x0, y0, 0}, {x1, y1, 0});
    outline.MakeCounterClockwise();
    return outline;
}

// The feed points below the material top, sampled along the moves.
std::vector<GeoVec3> CuttingPoints(const Rs274Run& run) {
    std::vector<GeoVec3> points;
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid)
            continue;
        for (const GeoVec3& point : Rs274Sample(move, 0.1))
            if (point.z < -1e-9)
                points.push_back(point);
    }
    return points;
}

// Every point of the region lies within `reach` of a cutting point (tested on a 0.25 grid).
::testing::AssertionResult Covered(const GeoBer& region, const std::vector<GeoVec3>& points, double reach) {
    const GeoBox3 box = region.BoundingBox3();
    for (double x = box.xmin; x <= box.xmax + 1e-9; x += 0.25) {
        for (double y = box.ymin; y <= box.ymax + 1e-9; y += 0.25) {
            const GeoVec3 probe{x, y, 0};
            if (region.PointSide(probe) < 0)
                continue;
            const bool reached = std::any_of(points.begin(), points.end(), [&](const GeoVec3& point) {
                return std::hypot(point.x - x, point.y - y) <= reach + kMoveCheckSlack;
            });
            if (!reached)
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is farther than " << reach
                                                     << " from every cutting point";
        }
    }
    return ::testing::AssertionSuccess();
}

class PocketProgram : public ::testing::Test {
protected:
    PocketProgram() {
        SetInterpreterProgramTexts();
        GCNCResetToolPosition();
    }
    ~PocketProgram() override { GCNCResetToolPosition(); }

    // Each case of a table starts a new program.
    void StartProgram() {
        GCNCCodeResetEmitter();
        GCNCResetToolPosition();
        program.Restart();
    }

    // A unit set with the 6 mm end mill, depth 3 in one level, step over 2.5.
    GCNCMill& AddSet(int pathType) {
        GCNCMill& set = AddMill6Set(*modeler.BasePlane(), "pocket", pathType, -kLevel, -kLevel);
        set.params.rough.stepxy = 2.5;
        set.SetFlags(GOF_UNIT, true);
        set.program = &program;
        return set;
    }

    static void AddOutline(GCNCMill& set, const GeoSeg& outline) {
        for (const GeoSeg& piece : outline.ExplodeOneLevel())
            set.InsertOwnedAfter(std::make_unique<GLine>(piece.StartPoint(), piece.EndPoint(), "edge"));
    }

    Rs274Run Generate(GCNCMill& set) {
        text = SetProgramText(set, program);
        const Rs274Tool tools[] = {{3, 6.0}};
        return RunAccepted(text, tools);
    }

    CodeListScope scope;
    GKernova modeler;
    GCNCCode program;
    std::string text;
};

} // namespace

TEST_F(PocketProgram, ContourParallelClearsTheRectangleAroundItsIsland) {
    struct Case {
        const char* what;
        bool island;
        int entryMode;
        double helixDiameter;
    };
    // Entries into the innermost loops stay inside the pocket as well: a helix without room
    // shrinks or becomes a ramp.
    const Case cases[] = {{"plain rectangle", false, 1, CNCUndefined},
                          {"rectangle with an island", true, 1, CNCUndefined},
                          {"helix entry", false, 2, 5.0},
                          {"helix entry beside the island", true, 2, 5.0},
                          {"helix of undefined diameter beside the island", true, 2, CNCUndefined},
                          {"ramp entry", true, 4, CNCUndefined},
                          {"swinging entry", true, 8, CNCUndefined}};
    const GeoSeg outline = CounterClockwiseRectangle(0, 0, 40, 20);
    const GeoSeg island = CounterClockwiseRectangle(15, 7, 25, 13);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram();
        GCNCMill& set = AddSet(CNCPathPocketParallel);
        set.params.entryMode = c.entryMode;
        set.params.diameter = c.helixDiameter;
        AddOutline(set, outline);
        // The material to keep: around the rectangle and the island itself.
        GeoBer keep(outline);
        keep.segments.front().Reverse();
        GeoBer toolCentres(CounterClockwiseRectangle(3, 3, 37, 17));
        if (c.island) {
            AddOutline(set, island);
            keep.segments.push_back(island);
            GeoSeg around = GeoSegOffsetLoop(island, gUnitZ, 0, -3.0).region.segments.front();
            around.Reverse();
            toolCentres.segments.push_back(around);
        }
        const Rs274Run run = Generate(set);
        const double levels[] = {kLevel};
        EXPECT_TRUE(FeedsCutAtLevels(run.moves, levels, 0.0));
        EXPECT_TRUE(FeedsNotBelow(run.moves, kLevel));
        EXPECT_TRUE(ToolCentreClearOf(run.moves, keep, 3.0, 0.0));
        EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
        const std::vector<GeoVec3> points = CuttingPoints(run);
        // The tool's edge reaches every point of the pocket, and no two neighbouring loops
        // leave more than the step over between them.
        EXPECT_TRUE(Covered(toolCentres, points, 3.0));
        EXPECT_TRUE(Covered(toolCentres, points, 2.5));
        set.Detach();
    }
}

TEST_F(PocketProgram, ContourParallelEndsOnTheWallLoop) {
    GCNCMill& set = AddSet(CNCPathPocketParallel);
    AddOutline(set, CounterClockwiseRectangle(0, 0, 40, 20));
    const Rs274Run run = Generate(set);
    const GeoBer wall(CounterClockwiseRectangle(3, 3, 37, 17));
    // Walking back from the last cutting move at the level: the moves on the wall loop make up
    // its whole length before any move off it.
    double length = 0.0;
    bool started = false;
    for (auto it = run.moves.rbegin(); it != run.moves.rend(); ++it) {
        const Rs274Move& move = *it;
        const bool atLevel = std::fabs(move.from.z - kLevel) < 1e-9 && std::fabs(move.to.z - kLevel) < 1e-9;
        if (move.kind == Rs274Move::Kind::Rapid || !atLevel) {
            if (started)
                break;
            continue;
        }
        started = true;
        if (GeoBerDistanceXY(wall, move.from) > 1e-3 || GeoBerDistanceXY(wall, move.to) > 1e-3)
            break;
        length += Rs274MoveLength(move);
    }
    EXPECT_NEAR(length, 2.0 * (34.0 + 14.0), 1e-3) << text;
}

TEST_F(PocketProgram, CircularPocketSpiralsOutBySemicircles) {
    struct Case {
        const char* what;
        int entryMode;
        double helixDiameter;
        double holeRadius;
    };
    // An undefined helix diameter once sent the entry 5 m away from the pocket. The smallest
    // helix a tool allows may still be wider than the tool-centre circle of a small hole.
    const Case cases[] = {{"vertical entry", 1, CNCUndefined, 10.0},
                          {"helix of undefined diameter", 2, CNCUndefined, 10.0},
                          {"helix wider than the pocket", 2, 30.0, 10.0},
                          {"ramp", 4, CNCUndefined, 10.0},
                          {"helix in a hole barely wider than the tool", 2, 1.0, 3.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram();
        GCNCMill& set = AddSet(CNCPathPocketParallel);
        set.params.rough.stepxy = 4.0;
        set.params.entryMode = c.entryMode;
        set.params.diameter = c.helixDiameter;
        set.InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle({0, 0, 0}, c.holeRadius), "hole"));
        const Rs274Run run = Generate(set);
        set.Detach();
        ASSERT_FALSE(run.moves.empty());
        // The program starts above the centre: no move of any kind leaves the tool-centre circle
        // (by more than the program's rounding of the centres of small arcs).
        const double reach = c.holeRadius - 3.0;
        for (const Rs274Move& move : run.moves)
            for (const GeoVec3& point : Rs274Sample(move, 0.1))
                ASSERT_LE(std::hypot(point.x, point.y), reach + 0.005)
                    << "canonical line " << move.canonLine << "\n"
                    << text;
        EXPECT_TRUE(FeedsNotBelow(run.moves, kLevel));
        if (c.entryMode != 1)
            continue;
        // Semicircles at the level end on the x axis at growing radii, then two close the circle.
        std::vector<double> radii;
        for (const Rs274Move& move : run.moves)
            if (move.kind == Rs274Move::Kind::Arc && std::fabs(move.to.z - kLevel) < 1e-9 &&
                std::fabs(move.from.z - kLevel) < 1e-9 && std::fabs(move.to.y) < 1e-6)
                radii.push_back(std::round(std::fabs(move.to.x) * 1000.0) / 1000.0);
        EXPECT_EQ(radii, (std::vector<double>{2.0, 4.0, 6.0, 7.0, 7.0, 7.0})) << text;
    }
}

TEST_F(PocketProgram, HoleTheToolFillsIsOnePlunge) {
    struct Case {
        const char* what;
        int pathType;
    };
    const Case cases[] = {{"pocket", CNCPathPocketParallel}, {"coordinate drilling", CNCPathDrill}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram();
        GCNCMill& set = AddSet(c.pathType);
        set.InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle({20, 10, 0}, 3.0), "hole"));
        const Rs274Run run = Generate(set);
        int plunges = 0;
        for (const Rs274Move& move : run.moves) {
            if (move.from.z >= 0.0 && move.to.z >= 0.0)
                continue;
            EXPECT_NEAR(move.from.x, 20.0, 1e-9);
            EXPECT_NEAR(move.from.y, 10.0, 1e-9);
            EXPECT_NEAR(move.to.x, 20.0, 1e-9);
            EXPECT_NEAR(move.to.y, 10.0, 1e-9);
            if (move.to.z < move.from.z) {
                EXPECT_EQ(move.kind, Rs274Move::Kind::Feed);
                EXPECT_NEAR(move.to.z, kLevel, 1e-9);
                ++plunges;
            }
        }
        EXPECT_EQ(plunges, 1) << text;
        set.Detach();
    }
}

TEST_F(PocketProgram, PeckDrillingFeedsLevelByLevelStraightDown) {
    GCNCMill& set = AddSet(CNCPathDrill);
    set.params.rough.depth = 10.0;
    set.params.rough.stepz = 3.0;
    set.InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{10, 10, 0}, "hole"));
    const Rs274Run run = Generate(set);
    std::vector<double> depths;
    double previous = 0.0;
    for (const Rs274Move& move : run.moves) {
        if (move.from.z >= 0.0 && move.to.z >= 0.0)
            continue;
        EXPECT_NEAR(move.from.x, 10.0, 1e-9) << "canonical line " << move.canonLine;
        EXPECT_NEAR(move.from.y, 10.0, 1e-9) << "canonical line " << move.canonLine;
        EXPECT_NEAR(move.to.x, 10.0, 1e-9) << "canonical line " << move.canonLine;
        EXPECT_NEAR(move.to.y, 10.0, 1e-9) << "canonical line " << move.canonLine;
        if (move.to.z >= move.from.z)
            continue;
        // A rapid re-entry stops above the depth drilled before; the feed goes on from there.
        if (move.kind == Rs274Move::Kind::Rapid) {
            EXPECT_GT(move.to.z, previous) << "canonical line " << move.canonLine;
            continue;
        }
        EXPECT_GT(move.from.z, previous) << "canonical line " << move.canonLine;
        depths.push_back(move.to.z);
        previous = move.to.z;
    }
    EXPECT_EQ(depths, (std::vector<double>{-3.0, -6.0, -9.0, -10.0})) << text;
    EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
}

TEST_F(PocketProgram, DrilledCircleKeepsItsSizeOnlyForAnEndMill) {
    struct Case {
        const char* what;
        int toolType;
        double reach; // farthest tool centre from the circle's centre
    };
    // A drill makes its own diameter: one plunge. An end mill clears the circle of radius 4.
    const Case cases[] = {{"drill", CNCToolDrill, 0.0}, {"end mill", CNCToolEndMill, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram();
        GCNCMill& set = AddSet(CNCPathDrill);
        set.params.roughTool.type = c.toolType;
        set.InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle({20, 10, 0}, 4.0), "hole"));
        const Rs274Run run = Generate(set);
        double reach = -1.0;
        for (const GeoVec3& point : CuttingPoints(run))
            reach = std::max(reach, std::hypot(point.x - 20.0, point.y - 10.0));
        EXPECT_NEAR(reach, c.reach, kMoveCheckSlack) << text;
        EXPECT_TRUE(FeedsNotBelow(run.moves, kLevel));
        set.Detach();
    }
}

TEST_F(PocketProgram, AreaWithoutStepOverIsAnErrorWithoutMotion) {
    // The roughing step over, or the finishing one where a floor allowance is finished.
    for (bool floorFinishing : {false, true}) {
        for (int type : {5, 6, 7, 8}) {
            for (double step : {0.0, -1.0, CNCUndefined}) {
                SCOPED_TRACE(::testing::Message() << (floorFinishing ? "finishing" : "roughing") << " type "
                                                  << type << ", step " << step);
                StartProgram();
                GCNCMill& set = AddSet(type);
                if (floorFinishing) {
                    set.params.finishOn = true;
                    set.params.gapOn = true;
                    set.params.gapz = 0.5;
                    set.params.finish.stepxy = step;
                } else {
                    set.params.rough.stepxy = step;
                }
                AddOutline(set, CounterClockwiseRectangle(0, 0, 40, 20));
                const Rs274Run run = Generate(set);
                for (const Rs274Move& move : run.moves)
                    EXPECT_GE(move.to.z, 0.0) << "canonical line " << move.canonLine;
                EXPECT_NE(text.find("step over not specified"), std::string::npos) << text;
                set.Detach();
            }
        }
    }
}

TEST_F(PocketProgram, AllowancesLeaveTheWallsAndFloorToTheFinishingPasses) {
    struct Case {
        const char* what;
        bool allowanceOn;
        bool finishOn;
        std::vector<double> levels;
        double clearance;  // of every move off the wall loop
        double wallLength; // cut on the wall loop at the depth
    };
    // Roughing stops 0.5 above the depth and 0.5 off the walls; the floor is finished at the
    // depth, still off the walls, and the walls by their own pass. Allowances that are stored
    // but switched off change nothing: the finishing pass still runs along the walls. Without
    // finishing, roughing goes down to the depth (as the contour passes do) and only the walls
    // keep their allowance.
    const Case cases[] = {{"allowances on", true, true, {-1.5, -2.5, kLevel}, 3.5, 96.0},
                          {"allowances stored but off", false, true, {-1.5, kLevel}, 3.0, 2.0 * 96.0},
                          {"allowances without finishing", true, false, {-1.5, kLevel}, 3.5, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram();
        GCNCMill& set = AddSet(CNCPathPocketParallel);
        AddOutline(set, CounterClockwiseRectangle(0, 0, 40, 20));
        CNCMachiningParams& p = set.params;
        p.rough.stepz = 1.5;
        p.finishOn = c.finishOn;
        p.finish.stepz = 3.0;
        p.finish.stepxy = 2.5;
        p.gapOn = c.allowanceOn;
        p.gapxy = 0.5;
        p.gapz = 0.5;
        const Rs274Run run = Generate(set);
        EXPECT_TRUE(FeedsCutAtLevels(run.moves, c.levels, 0.0));
        EXPECT_TRUE(FeedsNotBelow(run.moves, kLevel));
        GeoBer keep(CounterClockwiseRectangle(0, 0, 40, 20));
        keep.segments.front().Reverse();
        EXPECT_TRUE(ToolCentreClearOf(run.moves, keep, 3.0, 0.0));
        const GeoBer wall(CounterClockwiseRectangle(3, 3, 37, 17));
        std::vector<Rs274Move> awayFromWall;
        double wallLength = 0.0;
        for (const Rs274Move& move : run.moves) {
            const bool onWall = move.kind != Rs274Move::Kind::Rapid &&
                                GeoBerDistanceXY(wall, move.from) < 1e-6 &&
                                GeoBerDistanceXY(wall, move.to) < 1e-6;
            if (!onWall)
                awayFromWall.push_back(move);
            else if (std::fabs(move.from.z - kLevel) < 1e-9 && std::fabs(move.to.z - kLevel) < 1e-9)
                wallLength += Rs274MoveLength(move);
        }
        EXPECT_TRUE(ToolCentreClearOf(awayFromWall, keep, c.clearance, 0.0));
        EXPECT_NEAR(wallLength, c.wallLength, 1e-3) << text;
        set.Detach();
    }
}

TEST_F(PocketProgram, SeparateAreasOfOneSetAreEachCleared) {
    GCNCMill& set = AddSet(CNCPathPocketParallel);
    AddOutline(set, CounterClockwiseRectangle(0, 0, 40, 20));
    AddOutline(set, CounterClockwiseRectangle(60, 0, 80, 30));
    const Rs274Run run = Generate(set);
    GeoBer keep(CounterClockwiseRectangle(0, 0, 40, 20));
    keep.segments.push_back(CounterClockwiseRectangle(60, 0, 80, 30));
    for (GeoSeg& loop : keep.segments)
        loop.Reverse();
    EXPECT_TRUE(ToolCentreClearOf(run.moves, keep, 3.0, 0.0));
    EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
    const std::vector<GeoVec3> points = CuttingPoints(run);
    EXPECT_TRUE(Covered(GeoBer(CounterClockwiseRectangle(3, 3, 37, 17)), points, 2.5));
    EXPECT_TRUE(Covered(GeoBer(CounterClockwiseRectangle(63, 3, 77, 27)), points, 2.5));
}

TEST_F(PocketProgram, OpenContourIsCutAlongItselfAtEachLevel) {
    struct Case {
        const char* what;
        int pathType;
        double distance; // of the tool centre from the line
    };
    const Case cases[] = {{"on the contour", CNCPathCenter, 0.0}, {"left of it", CNCPathLeft, 3.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartProgram();
        GCNCMill& set = AddSet(c.pathType);
        set.params.rough.depth = 6.0;
        set.params.rough.stepz = 2.0;
        set.InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{40, 0, 0}, "edge"));
        const Rs274Run run = Generate(set);
        const double levels[] = {-2.0, -4.0, -6.0};
        EXPECT_TRUE(FeedsCutAtLevels(run.moves, levels, 0.0));
        EXPECT_TRUE(FeedsNotBelow(run.moves, -6.0));
        EXPECT_TRUE(
            FeedsAlongContour(run.moves, GeoBer(GeoSegMakeLine({0, 0, 0}, {40, 0, 0})), c.distance, 0.0));
        set.Detach();
    }
}
