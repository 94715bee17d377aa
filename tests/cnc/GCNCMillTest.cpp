// The milling set judged on its moves after the interpreter has run the program: the levels, the
// tool's distance to the part, the corners, the allowances, tabs and entry moves; and the level
// sequence for steps that cannot advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <numbers>
#include <string>
#include <vector>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCToolTable.h"
#include "kernel/GeoSegFactory.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "modeler/GKernova.h"
#include "tests/cnc/CNCTestSet.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cnc/SetProgramText.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/GCodeArcs.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"

namespace {

// The 50 x 30 rectangle with a 6 mm end mill, start 0, depth 6, step 2, vertical entry.
GCNCMill& AddMillRectangle(GList& plane, int pathType) {
    // Depth 6 and step 2 are passed here and the tests build on them: the levels -2, -4, -6 and
    // the limit of -6 follow from these two numbers, so changing either means changing the
    // expectations throughout.
    GCNCMill& set = AddMill6Set(plane, "mill", pathType, 6.0, 2.0);
    AddRectangleEdges(set, 50, 30);
    return set;
}

// Builds a milling set, generates its program and runs the text through the interpreter, so that a
// test judges moves rather than code words. GoogleTest makes a new fixture for each test, which
// gives it a fresh modeler and program. The tool position and the emitter are reached through free
// functions and outlive the fixture, so a test that generates more than once in its body resets
// them itself and restarts the program.
class MillProgram : public ::testing::Test {
protected:
    // The position is cleared before and after each test, so that the first approach of a program
    // does not depend on where an earlier test left the tool.
    MillProgram() {
        SetInterpreterProgramTexts();
        GCNCResetToolPosition();
    }
    ~MillProgram() override { GCNCResetToolPosition(); }

    // Binds the set to the fixture's program, which has to be done before Generate. Sets placed in
    // a GCNCKernova model skip this step and use AddMillRectangle or AddMill6Set directly.
    GCNCMill& AddRectangleSet(int pathType) {
        GCNCMill& set = AddMillRectangle(*modeler.BasePlane(), pathType);
        set.program = &program;
        return set;
    }

    Rs274Run Generate(GCNCMill& set) {
        const Rs274Tool tools[] = {{3, 6.0}, {4, 4.0}};
        return RunAccepted(SetProgramText(set, program), tools);
    }

    // The heights of the horizontal feed moves below the top, rounded to a micrometre.
    static std::vector<double> CutLevels(const Rs274Run& run) {
        // Levels are kept in the order they are first cut, so comparing with a list checks the
        // sequence as well as the values. Rounding to a thousandth lets the exact search and the
        // exact vector comparison work on interpreted coordinates.
        std::vector<double> levels;
        for (const Rs274Move& move : run.moves) {
            if (move.kind == Rs274Move::Kind::Rapid || move.to.z >= 0.0 ||
                std::fabs(move.to.z - move.from.z) > 1e-9)
                continue;
            const double z = std::round(move.to.z * 1000.0) / 1000.0;
            if (std::find(levels.begin(), levels.end(), z) == levels.end())
                levels.push_back(z);
        }
        return levels;
    }

    // The same outline that AddMillRectangle mills, turned counter-clockwise so that the region is
    // the material inside it. The two must keep the same size, or the distance checks measure
    // against the wrong part.
    static GeoBer Part() {
        GeoSeg outline = GeoSegMakeRectangle({0, 0, 0}, {50, 30, 0});
        outline.MakeCounterClockwise();
        return GeoBer(outline);
    }

    // Declared first, so the code list scope is constructed before the modeler and the program and
    // destroyed after both.
    CodeListScope scope;
    GKernova modeler;
    GCNCCode program;
};

} // namespace

// No program is assigned to the set here; the text comes from the model's own GenerateCode and
// AssembleProgram, not from the fixture's program.
TEST_F(MillProgram, SetInACNCModelWritesIntoTheModelsProgram) {
    GCNCKernova model;
    AddMillRectangle(*model.BasePlane(), CNCPathOutside);
    model.GenerateCode();
    std::string text;
    ASSERT_TRUE(model.AssembleProgram(text).has_value());
    const Rs274Tool tools[] = {{3, 6.0}};
    EXPECT_TRUE(RFormArcsWithin(text));
    const Rs274Run run = RunRs274(text, tools);
    ASSERT_TRUE(Rs274Accepted(run)) << text;
    EXPECT_TRUE(FeedsNotBelow(run.moves, -6.0));
    EXPECT_TRUE(ToolCentreClearOf(run.moves, Part(), 3.0, 0.0));
    EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
    // FeedsNotBelow limits the depth from one side only. This asks that some feed really gets to
    // -6, within a micrometre, so a program that cuts too shallow does not pass.
    const bool cuts = std::any_of(run.moves.begin(), run.moves.end(), [](const Rs274Move& move) {
        return move.kind != Rs274Move::Kind::Rapid && move.to.z < -5.999;
    });
    EXPECT_TRUE(cuts) << text;
}

// The header of a generated program: its box is the box of the moves the interpreter makes, and
// its tool list names the tool it changes to although the tool table does not hold it. The box
// used to reach 1 mm beyond the first approach (Y min -7 for a cut whose lowest point is -6) and
// the tool list left the unknown tool out.
TEST_F(MillProgram, HeaderHoldsTheBoxOfTheMovesAndEveryToolUsed) {
    GCNCKernova model;
    GCNCMill& set = AddMill6Set(*model.BasePlane(), "mill", CNCPathOutside, 6.0, 2.0);
    // The part is shifted down by 3 mm, so the centre of the 6 mm tool runs at y = -3 - 3 = -6
    // along the lower edge. That makes the expected Y minimum a known number.
    const GeoVec3 corners[] = {{0, -3, 0}, {50, -3, 0}, {50, 27, 0}, {0, 27, 0}};
    set.SetFlags(GOF_UNIT, true);
    // The modulo closes the contour: the last edge runs from corner 3 at (0, 27) back to corner 0
    // at (0, -3).
    for (int i = 0; i < 4; ++i)
        set.InsertOwnedAfter(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4], "edge"));
    model.GenerateCode();
    std::string text;
    ASSERT_TRUE(model.AssembleProgram(text).has_value());
    EXPECT_NE(text.find("( T03: - not in the tool table)"), std::string::npos) << text;
    const Rs274Tool tools[] = {{3, 6.0}};
    const Rs274Run run = RunRs274(text, tools);
    ASSERT_TRUE(Rs274Accepted(run)) << text;
    // The interpreter starts at its own origin; the program's moves begin where it leaves it.
    GeoVec3 low{1e9, 1e9, 1e9};
    // Both corners start inside out, low at +1e9 and high at -1e9, so the first sampled point
    // replaces them in every axis.
    GeoVec3 high{-1e9, -1e9, -1e9};
    for (size_t i = 0; i < run.moves.size(); ++i) {
        // An arc can bulge beyond both of its end points, so the box is taken from points sampled
        // along each move and not from the ends alone.
        const std::vector<GeoVec3> points = Rs274Sample(run.moves[i], 0.01);
        for (size_t k = i == 0 ? 1 : 0; k < points.size(); ++k) {
            low = {std::min(low.x, points[k].x), std::min(low.y, points[k].y), std::min(low.z, points[k].z)};
            high = {std::max(high.x, points[k].x), std::max(high.y, points[k].y),
                    std::max(high.z, points[k].z)};
        }
    }
    // Reads the two numbers behind the first occurrence of a label. A failed ASSERT leaves only
    // this lambda, not the test, and min and max then still hold the values of the label read
    // before.
    const auto headerValues = [&](const char* label, double& min, double& max) {
        const size_t at = text.find(label);
        ASSERT_NE(at, std::string::npos) << text;
        ASSERT_EQ(std::sscanf(text.c_str() + at + std::strlen(label), " %lf / %lf", &min, &max), 2) << text;
    };
    double min = 0.0;
    double max = 0.0;
    headerValues("X min/max:", min, max);
    EXPECT_NEAR(min, low.x, 0.006);
    EXPECT_NEAR(max, high.x, 0.006);
    headerValues("Y min/max:", min, max);
    // Compared with the fixed number as well as with the interpreted moves, so a header and a tool
    // path that are wrong by the same amount still fail.
    EXPECT_NEAR(min, -6.0, 0.006);
    EXPECT_NEAR(min, low.y, 0.006);
    EXPECT_NEAR(max, high.y, 0.006);
    headerValues("Z min/max:", min, max);
    EXPECT_NEAR(min, low.z, 0.006);
    EXPECT_NEAR(max, high.z, 0.006);
}

TEST_F(MillProgram, OutsideRectangleCutsThreeLevelsAtTheToolRadius) {
    GCNCMill& set = AddRectangleSet(CNCPathOutside);
    const Rs274Run run = Generate(set);
    const double levels[] = {-2.0, -4.0, -6.0};
    EXPECT_TRUE(FeedsCutAtLevels(run.moves, levels, 0.0));
    EXPECT_TRUE(FeedsNotBelow(run.moves, -6.0));
    EXPECT_TRUE(FeedsAlongContour(run.moves, Part(), 3.0, 0.0));
    EXPECT_TRUE(ToolCentreClearOf(run.moves, Part(), 3.0, 0.0));
    EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
    // Per level one closed loop: four sides and four corner arcs of radius 3.
    for (double level : levels) {
        SCOPED_TRACE(level);
        double length = 0.0;
        int arcs = 0;
        for (const Rs274Move& move : run.moves) {
            // Both ends must lie at the level, which leaves out the plunge down to it and the
            // retract from it. A second lap at the same height would double the length and the arc
            // count.
            if (move.kind == Rs274Move::Kind::Rapid || std::fabs(move.from.z - level) > 1e-9 ||
                std::fabs(move.to.z - level) > 1e-9)
                continue;
            length += Rs274MoveLength(move);
            if (move.kind == Rs274Move::Kind::Arc) {
                ++arcs;
                EXPECT_NEAR(std::hypot(move.to.x - move.centerX, move.to.y - move.centerY), 3.0, 1e-3);
            }
        }
        // The sides give 2 * (50 + 30) = 160 and the four quarter arcs of radius 3 together make
        // one full circle, 2 * pi * 3, about 178.85 in all.
        EXPECT_NEAR(length, 160.0 + 6.0 * std::numbers::pi, 1e-3);
        EXPECT_EQ(arcs, 4);
    }
    // The first plunge into the material is a feed from the feed start height.
    const Rs274Move* plunge = nullptr;
    // Moves are in program order, so the first one that ends below zero is the entry into the
    // stock. Were it a rapid, the check of its kind below would fail.
    for (const Rs274Move& move : run.moves) {
        if (move.to.z < 0.0) {
            plunge = &move;
            break;
        }
    }
    ASSERT_NE(plunge, nullptr);
    EXPECT_EQ(plunge->kind, Rs274Move::Kind::Feed);
    EXPECT_NEAR(plunge->from.z, 0.5, 1e-9);
    EXPECT_NEAR(plunge->to.z, -2.0, 1e-9);
}

TEST_F(MillProgram, InsideRectangleTracesTheInnerCornersWithoutArcs) {
    GCNCMill& set = AddRectangleSet(CNCPathInside);
    const Rs274Run run = Generate(set);
    EXPECT_TRUE(FeedsNotBelow(run.moves, -6.0));
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid || move.to.z >= 0.0)
            continue;
        // Inside the rectangle the offset sides meet in sharp corners, so the tool centre has no
        // corner to roll around and any arc below the top is wrong.
        EXPECT_NE(move.kind, Rs274Move::Kind::Arc) << "canonical line " << move.canonLine;
        // Both ends are judged, and an end at or above the top is passed over, so a plunge is
        // checked only where it lands.
        for (const GeoVec3& point : {move.from, move.to}) {
            if (point.z >= 0.0)
                continue;
            // The centre path is the rectangle shrunk by the radius 3: x from 3 to 50 - 3 = 47 and
            // y from 3 to 30 - 3 = 27. A point must lie on one of these four lines and also within
            // the length of that side.
            const bool onX = std::fabs(point.x - 3.0) < 1e-3 || std::fabs(point.x - 47.0) < 1e-3;
            const bool onY = std::fabs(point.y - 3.0) < 1e-3 || std::fabs(point.y - 27.0) < 1e-3;
            EXPECT_TRUE((onX && point.y > 3.0 - 1e-3 && point.y < 27.0 + 1e-3) ||
                        (onY && point.x > 3.0 - 1e-3 && point.x < 47.0 + 1e-3))
                << point.x << " " << point.y << " canonical line " << move.canonLine;
        }
    }
}

TEST_F(MillProgram, AllowancesLeaveStockForTheFinishingPass) {
    // Roughing has to stop 0.3 above the depth and 0.5 outside the finished wall: its last level
    // is -(5 - 0.3) = -4.7 and its centre distance 3 + 0.5 = 3.5. Finishing, with a step as large
    // as the depth, goes to -5 at once at distance 3.
    GCNCMill& set = AddRectangleSet(CNCPathOutside);
    set.params.rough.depth = 5.0;
    set.params.finishOn = true;
    set.params.finish.stepz = 5.0;
    set.params.gapOn = true;
    set.params.gapz = 0.3;
    set.params.gapxy = 0.5;
    const Rs274Run run = Generate(set);
    std::vector<double> rough;
    std::vector<double> finish;
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid || move.to.z >= 0.0 ||
            std::fabs(move.to.z - move.from.z) > 1e-9)
            continue;
        const double distance = Part().segments.front().DistanceXY(move.to);
        const double z = std::round(move.to.z * 1000.0) / 1000.0;
        // The distance to the contour tells the two passes apart. Whatever is not at 3.5 counts as
        // finishing and must then be at 3.0, so a cut at any other distance fails.
        std::vector<double>& levels = std::fabs(distance - 3.5) < 1e-3 ? rough : finish;
        if (std::fabs(distance - 3.5) >= 1e-3) {
            EXPECT_NEAR(distance, 3.0, 1e-3) << "canonical line " << move.canonLine;
        }
        if (std::find(levels.begin(), levels.end(), z) == levels.end())
            levels.push_back(z);
    }
    EXPECT_EQ(rough, (std::vector<double>{-2.0, -4.0, -4.7}));
    EXPECT_EQ(finish, (std::vector<double>{-5.0}));
    EXPECT_TRUE(FeedsNotBelow(run.moves, -5.0));
}

TEST_F(MillProgram, TabsLiftThePathAtTheLastLevel) {
    struct Case {
        const char* why;
        bool triangular;
    };
    for (const Case row : {Case{"rectangular", false}, Case{"triangular", true}}) {
        SCOPED_TRACE(row.why);
        // All rows share one fixture, so the emitter, the tool position and the program are put
        // back to their start before each; otherwise the second text would carry on from the
        // first.
        GCNCCodeResetEmitter();
        GCNCResetToolPosition();
        program.Restart();
        GCNCMill& set = AddRectangleSet(CNCPathOutside);
        // The tab is centred at x = 25 and 4 wide. With the tool radius of 3 added on both sides
        // the path is affected from 25 - 5 = 20 to 25 + 5 = 30, and the lifted height is -6 + 1.5
        // = -4.5. The level at -4 already passes above that, so only the last level changes.
        auto tab = std::make_unique<GCNCMillTab>(GeoVec3{25, 0, 0}, gUnitX, "tab");
        tab->width = 4.0;
        tab->height = 1.5;
        tab->triag = row.triangular;
        set.InsertOwnedAfter(std::move(tab));
        const Rs274Run run = Generate(set);
        EXPECT_TRUE(FeedsNotBelow(run.moves, -6.0));
        bool lifted = false;
        for (const Rs274Move& move : run.moves) {
            // Vertical moves are left out because they pass through heights between the levels,
            // which the checks below would take for a lift in the wrong place or a cut into the
            // tab.
            const bool plunge =
                std::fabs(move.from.x - move.to.x) < 1e-9 && std::fabs(move.from.y - move.to.y) < 1e-9;
            if (move.kind == Rs274Move::Kind::Rapid || move.to.z >= 0.0 || plunge)
                continue;
            for (const GeoVec3& point : Rs274Sample(move, kMoveCheckStep)) {
                if (point.y > -2.0 || point.z < -6.0 - 1e-3 || point.z > -4.0)
                    continue; // only the bottom side at the lowest levels
                const double x = point.x;
                if (std::fabs(point.z + 4.5) < 1e-3 && x > 20.0 && x < 30.0)
                    lifted = true;
                // Between 22 and 28 the tool must be up for both shapes, since the triangular
                // slope takes up only the 2 mm from 20 to 22 on this side.
                if (x > 22.0 + 1e-3 && x < 28.0 - 1e-3 && point.z < -5.0) {
                    ADD_FAILURE() << "cut into the tab at x " << x << " z " << point.z;
                    break;
                }
                // Strictly between -5 and -4 there is only the lifted path, so such a height
                // outside 20 to 30 means the lift starts too early or ends too late. The level at
                // -4 itself is excluded.
                if ((x < 20.0 - 1e-3 || x > 30.0 + 1e-3) && point.z > -5.0 && point.z < -4.0) {
                    ADD_FAILURE() << "lifted outside the tab at x " << x << " z " << point.z;
                    break;
                }
                if (row.triangular && x > 20.0 + 1e-3 && x < 22.0 - 1e-3) {
                    // The slope rises 1.5 over 2 mm: at x = 21 the expected height is -6 + 1.5 * 1
                    // / 2 = -5.25. Points at -4 belong to the level above and are let through by
                    // the next condition.
                    const double expected = -6.0 + 1.5 * (x - 20.0) / 2.0;
                    if (std::fabs(point.z - expected) > 2e-3 && std::fabs(point.z + 4.0) > 1e-3) {
                        ADD_FAILURE() << "off the ramp at x " << x << " z " << point.z;
                        break;
                    }
                }
            }
        }
        EXPECT_TRUE(lifted);
        set.Detach();
    }
}

TEST_F(MillProgram, HelixEntryOfAnOutsideContourStaysInTheWaste) {
    // Four decimals: the check measures micrometres, which three-decimal arc ends would blur.
    gCNCConfig.digits = 4;
    gCNCConfig.UpdateResolution();
    GCNCMill& set = AddRectangleSet(CNCPathOutside);
    set.params.entryMode = 2;
    set.params.diameter = 100.0; // clamped to 0.95 D
    const Rs274Run run = Generate(set);
    EXPECT_TRUE(ToolCentreClearOf(run.moves, Part(), 3.0, 0.5));
    EXPECT_TRUE(FeedsNotBelow(run.moves, -6.0));
    double radius = 0.0;
    // Only arcs that change height are measured. The flat corner arcs have radius 3 and would hide
    // the helix, whose radius is 0.95 * 6 / 2 = 2.85.
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Arc && std::fabs(move.to.z - move.from.z) > 1e-9)
            radius = std::max(radius, std::hypot(move.to.x - move.centerX, move.to.y - move.centerY));
    }
    EXPECT_NEAR(radius, 0.95 * 6.0 / 2.0, 1e-3) << "helix radius half the clamped diameter";
}

TEST_F(MillProgram, RampEntryKeepsTheEntryAngle) {
    GCNCMill& set = AddRectangleSet(CNCPathOutside);
    set.params.entryMode = 4;
    set.params.angle = 5.0;
    const Rs274Run run = Generate(set);
    EXPECT_TRUE(FeedsNotBelow(run.moves, -6.0));
    EXPECT_TRUE(ToolCentreClearOf(run.moves, Part(), 3.0, 0.5));
    EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
    // The tangent of 5 degrees is about 0.0875, so going down one step of 2 mm takes about 22.9 mm
    // of path.
    const double slope = std::tan(5.0 * std::numbers::pi / 180.0);
    bool descended = false;
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid || move.to.z >= move.from.z - 1e-9 || move.to.z >= 0.0)
            continue;
        const double drop = move.from.z - move.to.z;
        const double run2d = Rs274MoveLength(move);
        descended = true;
        // A descent may be shallower than the entry angle but not steeper. A vertical plunge below
        // the top fails here too, as its drop is far more than 0.0875 of its length.
        EXPECT_LE(drop, slope * run2d * 1.001 + 1e-6) << "canonical line " << move.canonLine;
    }
    EXPECT_TRUE(descended);
}

TEST(MillLevels, StepsFromTheStartDownToTheDepth) {
    struct Case {
        double start, step, depth;
        std::vector<double> levels;
    };
    // The last step is shortened to land on the depth (-4 to -5), and the signs of step and depth
    // do not matter. A zero, undefined or tiny step gives a single level at the depth, and a start
    // at or below the depth gives none.
    const Case cases[] = {
        {0.0, 2.0, 5.0, {-2.0, -4.0, -5.0}},
        {0.0, -2.0, -6.0, {-2.0, -4.0, -6.0}},
        {1.0, 2.0, 5.0, {-3.0, -5.0}},
        {0.0, 0.0, 5.0, {-5.0}},
        {0.0, -1.0, 3.0, {-1.0, -2.0, -3.0}},
        {0.0, CNCUndefined, 5.0, {-5.0}},
        {0.0, 1e-9, 5.0, {-5.0}},
        {5.0, 2.0, 5.0, {}},
        {6.0, 2.0, 5.0, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(testing::Message() << row.start << " " << row.step << " " << row.depth);
        const std::vector<double> levels = GCNCMillLevels(row.start, row.step, row.depth);
        // Stops the test on a difference in count, because the loop below indexes both lists by
        // the size of the first.
        ASSERT_EQ(levels.size(), row.levels.size());
        for (size_t i = 0; i < levels.size(); ++i)
            EXPECT_NEAR(levels[i], row.levels[i], 1e-9);
    }
}

// A zero or negative step must end: one level at the depth, never an endless loop.
// An undefined step down is refused before anything is cut (GCNCMillChecksTest).
TEST_F(MillProgram, ZeroAndNegativeStepsFinish) {
    for (double step : {0.0, -1.0}) {
        SCOPED_TRACE(step);
        GCNCCodeResetEmitter();
        GCNCResetToolPosition();
        program.Restart();
        GCNCMill& set = AddRectangleSet(CNCPathOutside);
        set.params.rough.stepz = step;
        auto done = std::async(std::launch::async, [&] { set.GenerateCode(); });
        ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "generation hangs";
        // The set generates directly here instead of through Generate, so the spindle stop and the
        // footer that end the program are added by the test.
        GCNCCodeEmitSpindleStop(program);
        std::string text;
        program.AssembleProgram(text, "", gCNCConfig.footer);
        EXPECT_TRUE(RFormArcsWithin(text));
        const Rs274Run run = RunRs274(text);
        EXPECT_TRUE(Rs274Accepted(run));
        std::vector<double> levels = CutLevels(run);
        // A step of -1 counts as 1 and gives six levels; a step of 0 goes to -6 in one cut.
        const std::vector<double> expected = step == -1.0
                                                 ? std::vector<double>{-1.0, -2.0, -3.0, -4.0, -5.0, -6.0}
                                                 : std::vector<double>{-6.0};
        EXPECT_EQ(levels, expected);
        set.Detach();
    }
}

TEST_F(MillProgram, StartBelowTheDepthIsReported) {
    GCNCMill& set = AddRectangleSet(CNCPathOutside);
    set.params.rough.start = 7.0;
    const Rs274Run run = Generate(set);
    std::string text;
    // Generate returns only the interpreted moves, so the text is assembled once more to look for
    // the message.
    program.AssembleProgram(text, "", "");
    EXPECT_NE(text.find("start depth greater than milling depth"), std::string::npos) << text;
    for (const Rs274Move& move : run.moves)
        EXPECT_GE(move.to.z, 0.0);
}

// A tool whose free length is shorter than the cut is an error, one whose cutting length is
// shorter a warning; the program is still written.
TEST_F(MillProgram, ShortToolsAreReported) {
    struct Case {
        const char* why;
        double freeLength;
        double cuttingLength;
        const char* expected;
        int number;
        const char* name;
    };
    // The cut is 6 deep. Each row makes one length too short, 4 or 5, and leaves the other ample,
    // so the expected message can come only from the length under test.
    const Case cases[] = {
        {"free length too short", 4.0, 20.0, "T7 Short6: extension length insufficient", 7, "Short6"},
        {"cutting length too short", 30.0, 5.0, "T8 Stub6: cutting length insufficient", 8, "Stub6"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GCNCCodeResetEmitter();
        GCNCResetToolPosition();
        program.Restart();
        // AddTool has no argument and works on editTool, so the record is cleared and filled
        // completely before the call. The numbers 7 and 8 differ, which keeps the tools of the two
        // rows apart in the shared table.
        gToolTable.editTool.Init();
        gToolTable.editTool.name = row.name;
        gToolTable.editTool.number = row.number;
        gToolTable.editTool.D = 6.0;
        gToolTable.editTool.L1 = row.cuttingLength;
        gToolTable.editTool.L2 = row.freeLength;
        gToolTable.AddTool();
        GCNCMill& set = AddRectangleSet(CNCPathOutside);
        set.params.roughTool.name = row.name;
        set.params.roughTool.number = row.number;
        const Rs274Run run = Generate(set);
        std::string text;
        program.AssembleProgram(text, "", "");
        EXPECT_NE(text.find(row.expected), std::string::npos) << text;
        const double levels[] = {-2.0, -4.0, -6.0};
        EXPECT_TRUE(FeedsCutAtLevels(run.moves, levels, 0.0));
        set.Detach();
    }
}

// Two contours with a ramped entry: each starts its descent above the material, never with a
// rapid into stock the tool has not cut.
TEST_F(MillProgram, RampedLoopsStartAboveTheMaterial) {
    // This set is built by hand because it needs two contours; its machining values are borrowed
    // from the usual rectangle set, which is detached before generating.
    auto* set =
        static_cast<GCNCMill*>(modeler.BasePlane()->InsertOwnedAfter(std::make_unique<GCNCMill>("ramp")));
    set->program = &program;
    GCNCMill& reference = AddRectangleSet(CNCPathOutside);
    set->params = reference.params;
    reference.Detach();
    set->params.entryMode = 4;
    set->SetFlags(GOF_UNIT, true);
    // The two 20 mm squares leave 60 mm of uncut stock between x = 20 and x = 80, so a rapid from
    // one to the other below the top would go through material.
    for (double x0 : {0.0, 80.0}) {
        const GeoVec3 corners[] = {{x0, 0, 0}, {x0 + 20, 0, 0}, {x0 + 20, 20, 0}, {x0, 20, 0}};
        for (int i = 0; i < 4; ++i)
            set->InsertOwnedAfter(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4], "edge"));
    }
    const Rs274Run run = Generate(*set);
    EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
    EXPECT_TRUE(FeedsNotBelow(run.moves, -6.0));
    // Both loops reach the depth.
    int loopsAtDepth = 0;
    bool wasAtDepth = false;
    for (const Rs274Move& move : run.moves) {
        // Counts arrivals at the depth. The first feed ending at -6 adds one, later feeds add
        // nothing even if they leave that height, and a rapid clears the state so that the next
        // loop counts again.
        const bool atDepth = move.kind != Rs274Move::Kind::Rapid && std::fabs(move.to.z + 6.0) < 1e-6;
        loopsAtDepth += atDepth && !wasAtDepth;
        wasAtDepth = atDepth || (wasAtDepth && move.kind != Rs274Move::Kind::Rapid);
    }
    // At least two and not exactly two, because a rapid within one loop would start a new count
    // when feeding at the depth resumes.
    EXPECT_GE(loopsAtDepth, 2);
}

TEST(MillEntry, SwingStrokesEndAtThePathStartAndDescendEvenly) {
    const GeoSeg piece = GeoSegMakeLine({0, 0, -2}, {4, 0, -2});
    // The way down from 0.3 to -2 is 2.3, so with at most 0.5 per stroke it takes five strokes or
    // more. The swing finishes at the end point of the piece, (4, 0, -2).
    const GeoSeg swing = GCNCSwingAlongPath(piece, -0.5, 0.3, -2.0);
    ASSERT_TRUE(swing.IsValid());
    EXPECT_NEAR(swing.StartPoint().z, 0.3, 1e-9);
    EXPECT_NEAR(GeoVec3Distance(swing.EndPoint(), {4, 0, -2}), 0.0, 1e-9);
    for (const GeoSeg& stroke : swing.ExplodeOneLevel()) {
        const double drop = stroke.StartPoint().z - stroke.EndPoint().z;
        EXPECT_GT(drop, 0.0);
        EXPECT_LE(drop, 0.5 + 1e-9);
    }
}

TEST(MillEntry, RampLongerThanTheLoopTakesLapsAndEndsAtTheStart) {
    const GeoSeg loop = GeoSegMakeRectangle({0, 0, -3}, {5, 5, -3});
    // The loop is 20 long, so a ramp of 50 takes two and a half laps and has to begin half a lap
    // before the start point to finish on it. Its length is the hypotenuse of 50 and the drop of
    // 3.5, as the slope is the same all along.
    const GeoSeg ramp = GCNCRampAlongPath(loop, 50.0, 0.5, -3.0);
    ASSERT_TRUE(ramp.IsValid());
    EXPECT_NEAR(ramp.Length(), std::hypot(50.0, 3.5), 1e-6);
    EXPECT_NEAR(ramp.StartPoint().z, 0.5, 1e-9);
    const GeoVec3 end = ramp.EndPoint();
    EXPECT_NEAR(std::hypot(end.x - loop.StartPoint().x, end.y - loop.StartPoint().y), 0.0, 1e-9);
    EXPECT_NEAR(end.z, -3.0, 1e-9);
}

TEST(MillEntry, HelixRadiusIsClampedToTheToolDiameter) {
    GCNCMill set("helix");
    set.params.roughTool.dia = 10.0;
    struct Case {
        double diameter;
        double radius;
    };
    // For a 10 mm tool the radius is half the diameter asked for, as 4 gives 2, held between 0.25
    // and 0.95 * 10 / 2 = 4.75. An undefined diameter ends at the lower limit.
    for (const Case row : {Case{0.1, 0.25}, Case{4.0, 2.0}, Case{30.0, 4.75}, Case{CNCUndefined, 0.25}}) {
        SCOPED_TRACE(row.diameter);
        set.params.diameter = row.diameter;
        EXPECT_NEAR(set.HelixRadius(CNCPassKind::Rough), row.radius, 1e-12);
    }
}
