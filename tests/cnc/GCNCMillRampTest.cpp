// The ramped contour judged through the interpreter: the ramp descends along the tool path and
// every level is the whole loop at its height, so no lap cuts across the part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cnc/GCNCMill.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegFactory.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "modeler/GKernova.h"
#include "tests/cnc/CNCTestSet.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cnc/SetProgramText.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"

namespace {

// The horizontal cut at one height: its length and the signed area its moves enclose in program
// order (positive counter-clockwise; a path that does not return to its start is closed by the
// chord back to it).
struct LevelCut {
    double length = 0.0;
    double area = 0.0;
};

LevelCut CutAt(const Rs274Run& run, double level) {
    LevelCut cut;
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid || std::fabs(move.from.z - level) > 1e-6 ||
            std::fabs(move.to.z - level) > 1e-6)
            continue;
        cut.length += Rs274MoveLength(move);
        const std::vector<GeoVec3> points = Rs274Sample(move, 0.01);
        for (size_t i = 0; i + 1 < points.size(); ++i)
            cut.area += 0.5 * (points[i].x * points[i + 1].y - points[i + 1].x * points[i].y);
    }
    return cut;
}

class MillRamp : public ::testing::Test {
protected:
    MillRamp() {
        SetInterpreterProgramTexts();
        GCNCResetToolPosition();
    }
    ~MillRamp() override { GCNCResetToolPosition(); }

    CodeListScope scope;
    GKernova modeler;
    GCNCCode program;
};

} // namespace

// A 20 x 20 square ramped along its path used to cut a chord from the end of each ramp to the
// end of the lap, 4.27 mm inside the square; now each level -2.5, -5, -6 is the whole loop.
TEST_F(MillRamp, EveryLevelIsTheWholeLoopAlongThePart) {
    struct Case {
        const char* why;
        int pathType;
        double width, height;
    };
    const Case cases[] = {
        {"60 x 40 outside", CNCPathOutside, 60.0, 40.0},
        {"60 x 40 inside", CNCPathInside, 60.0, 40.0},
        {"20 x 20 outside", CNCPathOutside, 20.0, 20.0},
        {"20 x 20 inside", CNCPathInside, 20.0, 20.0},
    };
    const double levels[] = {-2.5, -5.0, -6.0};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GCNCCodeResetEmitter();
        GCNCResetToolPosition();
        program.Restart();
        const Rs274Tool tools[] = {{3, 6.0}};
        GCNCMill& set = AddMill6Set(*modeler.BasePlane(), "ramp", row.pathType, 6.0, 2.5);
        set.program = &program;
        AddRectangleEdges(set, row.width, row.height);
        // The same set entering each level vertically cuts the loops the ramp must cut too.
        const Rs274Run vertical = RunAccepted(SetProgramText(set, program), tools);
        GCNCCodeResetEmitter();
        GCNCResetToolPosition();
        program.Restart();
        set.params.entryMode = 4;
        set.params.angle = 10.0;
        const std::string text = SetProgramText(set, program);
        const Rs274Run run = RunAccepted(text, tools);
        GeoSeg outline = GeoSegMakeRectangle({0, 0, 0}, {row.width, row.height, 0});
        outline.MakeCounterClockwise();
        const GeoBer part(outline);
        // The material kept: the square itself, or what lies around the pocket it leaves.
        GeoSeg around = outline;
        around.Reverse();
        const GeoBer keep = row.pathType == CNCPathOutside ? part : GeoBer(around);
        EXPECT_TRUE(FeedsNotBelow(run.moves, -6.0)) << text;
        EXPECT_TRUE(ToolCentreClearOf(run.moves, keep, 3.0, 0.0)) << text;
        EXPECT_TRUE(FeedsAlongContour(run.moves, part, 3.0, 0.0)) << text;
        EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0)) << text;
        EXPECT_TRUE(FeedsCutAtLevels(run.moves, levels, 0.0)) << text;
        const double side = row.pathType == CNCPathOutside ? 3.0 : -3.0;
        const GeoBer toolPath = GeoSegOffsetLoop(outline, gUnitZ, GeoCornerMode::Round, -side).region;
        ASSERT_EQ(toolPath.Count(), 1);
        for (double level : levels) {
            SCOPED_TRACE(level);
            EXPECT_TRUE(LevelCutAlong(run.moves, toolPath, level)) << text;
            // One whole loop in the direction of the vertical entry's loop.
            const LevelCut ramped = CutAt(run, level);
            const LevelCut plain = CutAt(vertical, level);
            EXPECT_NEAR(ramped.length, plain.length, 1e-3) << text;
            EXPECT_NEAR(ramped.area, plain.area, 1e-2 * std::fabs(plain.area)) << text;
        }
        set.Detach();
    }
}

// A depth step at or below the tolerance cannot advance: the ramped contour takes it as no step
// and goes down to the depth in one ramp and one lap, instead of ten thousand laps a micrometre
// apart (or none at all).
TEST_F(MillRamp, StepAtOrBelowTheToleranceRampsToTheDepthInOneLap) {
    const Rs274Tool tools[] = {{3, 6.0}};
    for (const double step : {1e-6, gTolerance}) {
        SCOPED_TRACE(step);
        GCNCCodeResetEmitter();
        GCNCResetToolPosition();
        program.Restart();
        GCNCMill& set = AddMill6Set(*modeler.BasePlane(), "ramp", CNCPathOutside, 10.0 * gTolerance, step);
        set.program = &program;
        set.params.entryMode = 4;
        set.params.angle = 10.0;
        AddRectangleEdges(set, 60.0, 40.0);
        const std::string text = SetProgramText(set, program);
        const Rs274Run run = RunAccepted(text, tools);
        const double depth = -10.0 * gTolerance;
        EXPECT_TRUE(FeedsNotBelow(run.moves, depth)) << text;
        std::vector<double> heights;
        int feeds = 0;
        for (const Rs274Move& move : run.moves) {
            if (move.kind == Rs274Move::Kind::Rapid)
                continue;
            ++feeds;
            if (std::fabs(move.from.z - move.to.z) < 1e-9 && move.to.z < 0.0 &&
                std::find(heights.begin(), heights.end(), move.to.z) == heights.end())
                heights.push_back(move.to.z);
        }
        ASSERT_EQ(heights.size(), 1u) << text;
        EXPECT_NEAR(heights.front(), depth, 1e-9) << text;
        // A ramp and one lap of four sides and four corners, split where the ramp ended.
        EXPECT_LT(feeds, 20) << text;
        const LevelCut lap = CutAt(run, heights.front());
        EXPECT_NEAR(lap.length, 2.0 * (60.0 + 40.0) + 2.0 * std::numbers::pi * 3.0, 1e-3) << text;
        set.Detach();
    }
}
