// The milling set's parallel-line, face and edge passes judged on their moves after the
// interpreter has run the program: axis-parallel pockets with and without an island, exposing a
// part from a larger stock, face milling levels and turns, the chamfer of an outside contour, and
// step overs that cannot advance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "cnc/GCNCMill.h"
#include "cnc/GCNCMillPasses.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoSegFactory.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "modeler/GKernova.h"
#include "tests/cnc/CNCTestSet.h"
#include "tests/cnc/SetProgramText.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"

namespace {

constexpr int kRoughTool = 3;
constexpr int kEdgeTool = 5;

GeoBer RectangleRegion(double x0, double y0, double x1, double y1, bool counterClockwise = true) {
    GeoSeg outline = GeoSegMakeRectangle({x0, y0, 0}, {x1, y1, 0});
    outline.MakeCounterClockwise();
    if (!counterClockwise)
        outline.Reverse();
    return GeoBer(outline);
}

void AddRectangleLoop(GCNCSet& set, double x0, double y0, double x1, double y1) {
    const GeoVec3 corners[] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
    for (int i = 0; i < 4; ++i)
        set.InsertOwnedAfter(std::make_unique<GLine>(corners[i], corners[(i + 1) % 4], "edge"));
}

// Feed moves (straight or arcs) below `top`.
std::vector<Rs274Move> FeedsBelow(const Rs274Run& run, double top) {
    std::vector<Rs274Move> feeds;
    for (const Rs274Move& move : run.moves)
        if (move.kind != Rs274Move::Kind::Rapid && std::min(move.from.z, move.to.z) < top)
            feeds.push_back(move);
    return feeds;
}

// Points of the feed moves at the height, no further than 0.25 apart.
std::vector<GeoVec3> CuttingPointsAt(const Rs274Run& run, double z) {
    std::vector<GeoVec3> points;
    for (const Rs274Move& move : FeedsBelow(run, z + 1e-6))
        for (const GeoVec3& point : Rs274Sample(move, 0.25))
            if (std::fabs(point.z - z) < 1e-9)
                points.push_back(point);
    return points;
}

// Every grid point of the box (0.5 apart) that `skip` does not leave out lies within the tool
// radius of a cutting point: the tool has been everywhere there.
template <class Skip>
void ExpectCovered(const std::vector<GeoVec3>& cutting, double x0, double y0, double x1, double y1,
                   double radius, Skip skip) {
    for (double x = x0; x <= x1; x += 0.5) {
        for (double y = y0; y <= y1; y += 0.5) {
            if (skip(GeoVec3{x, y, 0}))
                continue;
            double nearest = gInfinite;
            for (const GeoVec3& point : cutting)
                nearest = std::min(nearest, std::hypot(point.x - x, point.y - y));
            EXPECT_LE(nearest, radius) << "uncut at " << x << "," << y;
        }
    }
}

// The 40 x 20 pocket with the 10 x 6 island cut at depth 3 with the 6 mm tool: the tool keeps
// its radius from the walls and the island, rapids only cross cut material, and the floor around
// the island is cut everywhere.
void ExpectIslandPocketCut(const Rs274Run& run) {
    EXPECT_TRUE(FeedsNotBelow(run.moves, -3.0));
    EXPECT_TRUE(ToolCentreClearOf(run.moves, RectangleRegion(0, 0, 40, 20, false), 3.0, 0.0));
    EXPECT_TRUE(ToolCentreClearOf(run.moves, RectangleRegion(15, 7, 25, 13), 3.0, 0.0));
    EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
    const GeoBer island = RectangleRegion(12, 4, 28, 16);
    ExpectCovered(CuttingPointsAt(run, -3.0), 3.0, 3.0, 37.0, 17.0, 3.0,
                  [&](const GeoVec3& point) { return island.PointSide(point) > 0; });
}

// Edge processing of the type with a flat 6 mm edge tool, bottom-up passes `step` apart.
void UseFlatEdgeTool(CNCMachiningParams& p, int32_t edgeType, double step) {
    p.edgeToolOn = true;
    p.edgeTool.number = kEdgeTool;
    p.edgeTool.name = "Flat6";
    p.edgeTool.type = CNCToolEndMill;
    p.edgeTool.dia = 6.0;
    p.edgeTool.rev = 12000.0;
    p.edgeTool.feedxy = 10.0;
    p.edgeTool.feedz = 5.0;
    p.edgeType = edgeType;
    p.edge.stepxy = step;
    p.edge.dirz = 2;
    p.edge.start = 0.0;
}

bool IsHorizontalLineAlongX(const Rs274Move& move) {
    return move.kind == Rs274Move::Kind::Feed && std::fabs(move.from.z - move.to.z) < 1e-9 &&
           std::fabs(move.from.y - move.to.y) < 1e-9 && std::fabs(move.from.x - move.to.x) > 1e-6;
}

class MillFillProgram : public ::testing::Test {
protected:
    MillFillProgram() {
        gCNCConfig.cmd_toolchange = "M6";
        gCNCConfig.comment_begin = "(";
        gCNCConfig.comment_end = ")";
        gCNCConfig.footer = "M2";
        GCNCResetToolPosition();
    }
    ~MillFillProgram() override { GCNCResetToolPosition(); }

    // A unit set of the given path type with a 6 mm end mill, start 0, one level at depth 3.
    GCNCMill& AddSet(int pathType) {
        auto* set =
            static_cast<GCNCMill*>(modeler.BasePlane()->InsertOwnedAfter(std::make_unique<GCNCMill>("fill")));
        CNCMachiningParams& p = set->params;
        p.roughTool.number = kRoughTool;
        p.roughTool.name = "Mill6";
        p.roughTool.dia = 6.0;
        p.roughTool.rev = 12000.0;
        p.roughTool.feedxy = 10.0;
        p.roughTool.feedz = 5.0;
        p.pathType = pathType;
        p.bstep = 10.0;
        p.mstart = 0.5;
        p.entryMode = 1;
        p.rough.start = 0.0;
        p.rough.depth = 3.0;
        p.rough.stepz = 3.0;
        p.rough.stepxy = 2.0;
        p.rough.angle = 0.0;
        set->SetFlags(GOF_UNIT, true);
        set->program = &program;
        return *set;
    }

    std::string Assemble(GCNCSet& set) { return SetProgramText(set, program); }

    Rs274Run Run(const std::string& text) {
        const Rs274Tool tools[] = {{kRoughTool, 6.0}, {kEdgeTool, 6.0}, {7, 20.0}};
        return RunAccepted(text, tools);
    }

    Rs274Run Generate(GCNCSet& set) { return Run(Assemble(set)); }

    // A new program from nothing, for the next case of a table.
    void StartAfresh() {
        GCNCCodeResetEmitter();
        GCNCResetToolPosition();
        program.Restart();
    }

    CodeListScope scope;
    GKernova modeler;
    GCNCCode program;
};

} // namespace

// ---- Axis-parallel pockets ----------------------------------------------------------------------

TEST_F(MillFillProgram, AxisParallelPocketZigZagsInsideThenCutsTheWalls) {
    GCNCMill& set = AddSet(CNCPathPocketAxis);
    AddRectangleLoop(set, 0, 0, 40, 20);
    const Rs274Run run = Generate(set);
    const std::vector<Rs274Move> feeds = FeedsBelow(run, 0.0);
    ASSERT_FALSE(feeds.empty());
    EXPECT_TRUE(FeedsNotBelow(run.moves, -3.0));
    EXPECT_TRUE(ToolCentreClearOf(run.moves, RectangleRegion(0, 0, 40, 20, false), 3.0, 0.0));
    EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
    // The fill: horizontal cuts inside the shrunk tool-centre region, alternating in direction.
    const GeoBer shrunk = RectangleRegion(3.6, 3.6, 36.4, 16.4);
    double previousDirection = 0.0;
    size_t lastCut = 0;
    size_t cuts = 0;
    for (size_t k = 0; k < feeds.size(); ++k) {
        const Rs274Move& move = feeds[k];
        if (!IsHorizontalLineAlongX(move) || std::fabs(move.to.z + 3.0) > 1e-9)
            continue;
        if (std::fabs(move.to.y - 3.0) < 1e-6 || std::fabs(move.to.y - 17.0) < 1e-6)
            continue; // the wall pass
        EXPECT_TRUE(shrunk.ContainsPoint({move.from.x, move.from.y, 0}) &&
                    shrunk.ContainsPoint({move.to.x, move.to.y, 0}))
            << "canonical line " << move.canonLine;
        const double direction = move.to.x > move.from.x ? 1.0 : -1.0;
        if (cuts > 0 && std::fabs(move.from.y - feeds[lastCut].to.y) > 1e-6) {
            EXPECT_EQ(direction, -previousDirection) << "canonical line " << move.canonLine;
        }
        previousDirection = direction;
        lastCut = k;
        ++cuts;
    }
    ASSERT_GT(cuts, 0u);
    // Then the wall pass 3 from the walls: every feed point after the last cut lies there or on
    // the way down to it.
    std::vector<Rs274Move> wall;
    for (size_t k = lastCut + 1; k < feeds.size(); ++k)
        if (std::fabs(feeds[k].from.z - feeds[k].to.z) < 1e-9)
            wall.push_back(feeds[k]);
    ASSERT_FALSE(wall.empty());
    EXPECT_TRUE(FeedsAlongContour(wall, RectangleRegion(0, 0, 40, 20), 3.0, 0.0));
    double wallLength = 0.0;
    for (const Rs274Move& move : wall)
        wallLength += Rs274MoveLength(move);
    EXPECT_NEAR(wallLength, 2.0 * (34.0 + 14.0), 1e-3);
    // Coverage: every point of the pocket shrunk by the tool radius lies within the radius of a
    // cutting point at the depth.
    ExpectCovered(CuttingPointsAt(run, -3.0), 3.0, 3.0, 37.0, 17.0, 3.0,
                  [](const GeoVec3&) { return false; });
}

TEST_F(MillFillProgram, AxisParallelPocketKeepsClearOfAnIslandAndSplitsItsSequences) {
    GCNCMill& set = AddSet(CNCPathPocketAxis);
    AddRectangleLoop(set, 0, 0, 40, 20);
    AddRectangleLoop(set, 15, 7, 25, 13);
    const Rs274Run run = Generate(set);
    ExpectIslandPocketCut(run);
    // Between two rapids the tool stays on one side of the island while it fills.
    bool left = false;
    bool right = false;
    bool sawBoth = false;
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid) {
            left = right = false;
            continue;
        }
        if (!IsHorizontalLineAlongX(move) || std::fabs(move.to.z + 3.0) > 1e-9)
            continue;
        const double y = move.to.y;
        if (y < 3.5 || y > 16.5)
            continue; // the wall passes
        const double xMid = 0.5 * (move.from.x + move.to.x);
        left = left || xMid < 15.0;
        right = right || xMid > 25.0;
        sawBoth = sawBoth || (left && right);
    }
    EXPECT_FALSE(sawBoth);
}

// ---- Expose -------------------------------------------------------------------------------------

TEST_F(MillFillProgram, ExposeClearsTheStockAroundThePartAndTurnsOutsideTheStock) {
    GCNCMill& set = AddSet(CNCPathExpose);
    set.params.rough.stepxy = 2.5;
    const GeoBer part = RectangleRegion(15, 10, 35, 20);
    const GeoBer stock = RectangleRegion(0, 0, 50, 30);
    GCNCCode* list = nullptr;
    ASSERT_TRUE(set.BeginCode(list));
    ASSERT_EQ(list, &program);
    set.SelectRoughTool(program);
    // The one level below the material top, as the area strategy cuts it.
    set.currentLevel = -3.0;
    set.feedStartZ = set.params.mstart;
    GCNCMillLinePasses(set, program, part.TranslatedCopy({0, 0, -3}), stock.TranslatedCopy({0, 0, -3}), 0.0,
                       CNCPassKind::Rough);
    set.RetractToRetractHeight(program);
    GCNCCodeEmitSpindleStop(program);
    std::string text;
    program.AssembleProgram(text, "", gCNCConfig.footer);
    const Rs274Run run = Run(text);
    EXPECT_TRUE(FeedsNotBelow(run.moves, -3.0));
    EXPECT_TRUE(ToolCentreClearOf(run.moves, part, 3.0, 0.0));
    EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
    // Turns are half circles whose centres lie on the stock's left or right edge, bulging out.
    bool turned = false;
    for (const Rs274Move& move : FeedsBelow(run, 0.0)) {
        if (move.kind != Rs274Move::Kind::Arc)
            continue;
        const double radius = std::hypot(move.from.x - move.centerX, move.from.y - move.centerY);
        if (std::fabs(radius - 1.25) > 1e-6)
            continue; // the contour pass's corners
        turned = true;
        EXPECT_TRUE(std::fabs(move.centerX) < 1e-6 || std::fabs(move.centerX - 50.0) < 1e-6) << move.centerX;
        const GeoVec3 middle = Rs274PointAt(move, 0.5);
        EXPECT_TRUE(middle.x < 0.0 || middle.x > 50.0) << "turn inside the stock at " << middle.x;
    }
    EXPECT_TRUE(turned);
    // Coverage: the stock outside the part is cut everywhere the tool can reach; the part and
    // the band at its corners that the tool's round leaves are left out.
    ExpectCovered(CuttingPointsAt(run, -3.0), 0.0, 0.0, 50.0, 30.0, 3.0,
                  [&](const GeoVec3& point) { return part.SignedDistanceXY(point) > -0.5; });
}

// ---- Face milling -------------------------------------------------------------------------------

TEST_F(MillFillProgram, FaceMillingCutsEachLevelInLinesOneStepApartTurningOutsideTheFace) {
    GCNCMill& set = AddSet(CNCPathFace);
    CNCMachiningParams& p = set.params;
    p.roughTool.number = 7;
    p.roughTool.dia = 20.0;
    p.rough.stepxy = 15.0;
    p.rough.start = 1.0;
    p.rough.depth = 1.0;
    p.rough.stepz = 0.5;
    AddRectangleLoop(set, 0, 0, 100, 50);
    const Rs274Run run = Generate(set);
    const double levels[] = {-0.5, -1.0};
    EXPECT_TRUE(FeedsCutAtLevels(run.moves, levels, 0.0));
    EXPECT_TRUE(FeedsNotBelow(run.moves, -1.0));
    for (double level : levels) {
        SCOPED_TRACE(level);
        std::vector<double> lines;
        bool turned = false;
        for (const Rs274Move& move : run.moves) {
            if (move.kind == Rs274Move::Kind::Rapid || std::fabs(move.from.z - level) > 1e-9 ||
                std::fabs(move.to.z - level) > 1e-9)
                continue;
            if (IsHorizontalLineAlongX(move)) {
                if (std::find(lines.begin(), lines.end(), move.to.y) == lines.end())
                    lines.push_back(move.to.y);
            } else if (move.kind == Rs274Move::Kind::Arc) {
                turned = true;
                EXPECT_NEAR(std::hypot(move.from.x - move.centerX, move.from.y - move.centerY), 7.5, 1e-3);
                const GeoVec3 middle = Rs274PointAt(move, 0.5);
                EXPECT_TRUE(middle.x > 100.0 || middle.x < 0.0) << "turn over the face at " << middle.x;
            }
        }
        EXPECT_TRUE(turned);
        ASSERT_GE(lines.size(), 2u);
        std::sort(lines.begin(), lines.end());
        for (size_t k = 1; k < lines.size(); ++k)
            EXPECT_NEAR(lines[k] - lines[k - 1], 15.0, 1e-3);
        EXPECT_LT(lines.front(), 0.0 + 1e-3) << "the first line at the grown face's edge";
        EXPECT_GT(lines.back() + 10.0, 50.0) << "the tool reaches beyond the far edge";
    }
}

// With a start depth the face is cut from the material top down: the first level lies one step
// below the top, never in the air above it, and the levels end at the start depth.
TEST_F(MillFillProgram, FaceMillingLevelsStepDownFromTheMaterialTop) {
    struct Case {
        const char* name;
        double start;
        double stepz;
        std::vector<double> levels;
    };
    const Case cases[] = {
        {"step divides the start", 1.0, 0.5, {-0.5, -1.0}},
        {"last step shorter", 1.0, 0.3, {-0.3, -0.6, -0.9, -1.0}},
        {"step larger than the feed start", 2.0, 1.0, {-1.0, -2.0}},
        {"one step", 0.8, 0.0, {-0.8}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        StartAfresh();
        GCNCMill& set = AddSet(CNCPathFace);
        CNCMachiningParams& p = set.params;
        p.roughTool.number = 7;
        p.roughTool.dia = 20.0;
        p.rough.stepxy = 15.0;
        p.rough.start = row.start;
        p.rough.depth = row.start;
        p.rough.stepz = row.stepz;
        AddRectangleLoop(set, 0, 0, 100, 50);
        const Rs274Run run = Generate(set);
        EXPECT_TRUE(FeedsCutAtLevels(run.moves, row.levels, 0.0));
        EXPECT_TRUE(FeedsNotBelow(run.moves, -row.start));
        // No pass runs level at or above the top: the first cut is at the first level.
        const auto firstLevelCut =
            std::find_if(run.moves.begin(), run.moves.end(), [](const Rs274Move& move) {
                return move.kind != Rs274Move::Kind::Rapid && std::fabs(move.to.z - move.from.z) < 1e-9 &&
                       std::hypot(move.to.x - move.from.x, move.to.y - move.from.y) > 1e-6;
            });
        ASSERT_NE(firstLevelCut, run.moves.end());
        EXPECT_NEAR(firstLevelCut->to.z, row.levels.front(), 1e-9)
            << "canonical line " << firstLevelCut->canonLine;
        EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
        modeler.BasePlane()->Unlink(&set).reset();
    }
}

// ---- Edge chamfer -------------------------------------------------------------------------------

TEST_F(MillFillProgram, ChamferOfAnOutsideContourCutsClosedPassesAlongTheSlope) {
    GCNCMill& set = AddSet(CNCPathOutside);
    CNCMachiningParams& p = set.params;
    p.rough.depth = 6.0;
    p.rough.stepz = 2.0;
    UseFlatEdgeTool(p, 1, 0.25);
    p.edge.radius = 1.0;
    p.edge.chamz = 1.0;
    AddRectangleLoop(set, 0, 0, 50, 30);
    const Rs274Run run = Generate(set);
    const GeoBer part = RectangleRegion(0, 0, 50, 30);
    for (double v : {0.25, 0.5, 0.75, 1.0}) {
        SCOPED_TRACE(v);
        // The moves of the pass: at its height, from and to points 3 - v outside the contour (the
        // short link over from the pass below is not part of it).
        const auto onPass = [&](const GeoVec3& point) {
            return std::fabs(point.z - (-1.0 + v)) < 1e-9 &&
                   std::fabs(part.segments.front().DistanceXY(point) - (3.0 - v)) < 1e-3;
        };
        std::vector<Rs274Move> pass;
        for (const Rs274Move& move : run.moves)
            if (move.tool == kEdgeTool && move.kind != Rs274Move::Kind::Rapid && onPass(move.from) &&
                onPass(move.to))
                pass.push_back(move);
        ASSERT_FALSE(pass.empty());
        EXPECT_TRUE(FeedsAlongContour(pass, part, 3.0 - v, 1.0));
        double length = 0.0;
        for (const Rs274Move& move : pass)
            length += Rs274MoveLength(move);
        EXPECT_NEAR(length, 160.0 + 2.0 * std::numbers::pi * (3.0 - v), 1e-3) << "one closed loop";
        EXPECT_NEAR(pass.front().from.x, pass.back().to.x, 1e-6);
        EXPECT_NEAR(pass.front().from.y, pass.back().to.y, 1e-6);
    }
    // Nothing of the edge tool below the lowest pass, and no pass at any other height.
    std::vector<double> heights;
    for (const Rs274Move& move : run.moves) {
        if (move.tool != kEdgeTool || move.kind == Rs274Move::Kind::Rapid)
            continue;
        EXPECT_GE(std::min(move.from.z, move.to.z), -1.0 + 0.25 - 1e-9)
            << "canonical line " << move.canonLine;
        const double z = std::round(move.to.z * 1000.0) / 1000.0;
        if (std::fabs(move.from.z - move.to.z) < 1e-9 &&
            std::find(heights.begin(), heights.end(), z) == heights.end())
            heights.push_back(z);
    }
    EXPECT_EQ(heights, (std::vector<double>{-0.75, -0.5, -0.25, 0.0})) << "bottom-up, one height per pass";
}

// ---- Steps that cannot advance -------------------------------------------------------------------

TEST_F(MillFillProgram, StepOversThatCannotAdvanceCutNothing) {
    const int types[] = {CNCPathPocketAxis, CNCPathExpose, CNCPathFace};
    const double steps[] = {0.0, -1.0, CNCUndefined, 1e-9};
    for (int type : types) {
        for (double step : steps) {
            SCOPED_TRACE(std::to_string(type) + " step " + std::to_string(step));
            StartAfresh();
            GCNCMill& set = AddSet(type);
            set.params.rough.stepxy = step;
            AddRectangleLoop(set, 0, 0, 40, 20);
            const std::string text = Assemble(set);
            EXPECT_NE(text.find("step over not specified"), std::string::npos) << "the user is told why";
            const Rs274Run run = Run(text);
            for (const Rs274Move& move : run.moves)
                EXPECT_FALSE(move.kind != Rs274Move::Kind::Rapid && std::min(move.from.z, move.to.z) < 0.0)
                    << "canonical line " << move.canonLine << "\n"
                    << text;
            modeler.BasePlane()->DeleteAll();
        }
    }
}

// ---- Edge fillet --------------------------------------------------------------------------------

// A fillet of radius 2 with a flat 6 mm edge tool on the outside rectangle: every pass is one
// closed loop whose tool corner lies on the fillet's quarter circle; a tool number missing from
// the tool table cuts no fillet at all.
TEST_F(MillFillProgram, FilletPassesFollowTheQuarterCircleWithATableTool) {
    const std::vector<CNCTool> savedTools = gToolTable.tools;
    struct Case {
        const char* why;
        bool inTable;
    };
    for (const Case& row : {Case{"tool in the table", true}, Case{"tool missing from the table", false}}) {
        SCOPED_TRACE(row.why);
        StartAfresh();
        gToolTable.tools = savedTools;
        if (row.inTable) {
            gToolTable.editTool.Init();
            gToolTable.editTool.name = "Flat6";
            gToolTable.editTool.number = kEdgeTool;
            gToolTable.editTool.typ = CNCToolEndMill;
            gToolTable.editTool.D = 6.0;
            gToolTable.AddTool();
        }
        GCNCMill& set = AddSet(CNCPathOutside);
        UseFlatEdgeTool(set.params, 2, 0.5);
        set.params.edge.radius = 2.0;
        AddRectangleLoop(set, 0, 0, 50, 30);
        const Rs274Run run = Generate(set);
        const GeoSeg part = RectangleRegion(0, 0, 50, 30).segments.front();
        std::vector<double> heights;
        for (const Rs274Move& move : run.moves) {
            if (move.tool != kEdgeTool || move.kind == Rs274Move::Kind::Rapid ||
                std::fabs(move.from.z - move.to.z) > 1e-9)
                continue;
            const double z = move.to.z;
            if (std::find(heights.begin(), heights.end(), z) == heights.end())
                heights.push_back(z);
            // The corner of the flat tool, (3 - distance) inside the contour at z, lies on the
            // circle of radius 2 about the point 2 inside and 2 below the top edge at the end of
            // every move of a pass (and of the short link over to it).
            const double distance = part.DistanceXY(move.to);
            const double onCircle = std::hypot(3.0 - distance - 2.0, z + 2.0);
            EXPECT_NEAR(onCircle, 2.0, 1e-3) << "canonical line " << move.canonLine;
        }
        if (!row.inTable) {
            EXPECT_TRUE(heights.empty());
            continue;
        }
        ASSERT_GE(heights.size(), 2u);
        EXPECT_NEAR(*std::max_element(heights.begin(), heights.end()), 0.0, 1e-6) << "up to the top edge";
        EXPECT_TRUE(std::is_sorted(heights.begin(), heights.end())) << "bottom-up";
        set.Detach();
    }
    gToolTable.tools = savedTools;
}

// ---- Floor finishing ----------------------------------------------------------------------------

// Floor finishing of an axis-parallel pocket with a finishing tool of diameter 4: the floor is
// filled at the depth, and with a lateral allowance the walls are cut right after the floor at
// that level too (the roughing left the allowance on them), besides the wall finishing; without
// one only the wall finishing cuts them.
TEST_F(MillFillProgram, FloorFinishingWithALateralAllowanceEndsWithTheWalls) {
    struct Case {
        const char* why;
        double allowance;
        int wallLoops;
    };
    const Case cases[] = {{"lateral allowance 0.5", 0.5, 2}, {"no lateral allowance", 0.0, 1}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        StartAfresh();
        GCNCMill& set = AddSet(CNCPathPocketAxis);
        CNCMachiningParams& p = set.params;
        p.finishOn = true;
        p.finishToolOn = true;
        p.finishTool = p.roughTool;
        p.finishTool.number = 4;
        p.finishTool.name = "Mill4";
        p.finishTool.dia = 4.0;
        p.finish.stepxy = 2.0;
        p.finish.stepz = 3.0;
        p.gapOn = true;
        p.gapxy = row.allowance;
        p.gapz = 0.5;
        AddRectangleLoop(set, 0, 0, 40, 20);
        const Rs274Run run = Generate(set);
        EXPECT_TRUE(FeedsNotBelow(run.moves, -3.0));
        EXPECT_TRUE(ToolCentreClearOf(run.moves, RectangleRegion(0, 0, 40, 20, false), 2.0, 0.0));
        const GeoSeg walls = RectangleRegion(0, 0, 40, 20).segments.front();
        double floorFill = 0.0;
        double wallLength = 0.0;
        for (const Rs274Move& move : run.moves) {
            if (move.tool != 4 || move.kind == Rs274Move::Kind::Rapid ||
                std::fabs(move.from.z + 3.0) > 1e-9 || std::fabs(move.to.z + 3.0) > 1e-9)
                continue;
            const bool alongWalls = std::fabs(walls.DistanceXY(move.from) - 2.0) < 1e-3 &&
                                    std::fabs(walls.DistanceXY(move.to) - 2.0) < 1e-3;
            (alongWalls ? wallLength : floorFill) += Rs274MoveLength(move);
        }
        EXPECT_GT(floorFill, 0.0) << "the floor is filled";
        // One wall loop: the rectangle 2 inside the walls with the corners of radius 1 that the
        // larger roughing tool left (3 - 2).
        const double loop = 2.0 * (36.0 + 16.0) - 8.0 + 2.0 * std::numbers::pi;
        EXPECT_NEAR(wallLength, row.wallLoops * loop, 1e-3);
        set.Detach();
    }
}

// ---- Scan angles --------------------------------------------------------------------------------

// The pocket with an island at other scan angles: the links then follow the rounded corners of the
// tool-centre region, and the tool still keeps its radius from the walls and the island and
// leaves nothing uncut.
TEST_F(MillFillProgram, AxisParallelPocketAtAnAngleKeepsClearAndCoversTheFloor) {
    for (double angle : {30.0, 90.0, 135.0}) {
        SCOPED_TRACE(angle);
        StartAfresh();
        GCNCMill& set = AddSet(CNCPathPocketAxis);
        set.params.rough.angle = angle;
        set.params.rough.stepxy = 2.5;
        AddRectangleLoop(set, 0, 0, 40, 20);
        AddRectangleLoop(set, 15, 7, 25, 13);
        ExpectIslandPocketCut(Generate(set));
        set.Detach();
    }
}

// ---- Chamfer with a V-shaped tool ---------------------------------------------------------------

// A 90-degree chamfer cutter on the outside rectangle: its tip never lies below the chamfer's
// slope and its flank never reaches farther into the top than the chamfer's width, and the passes
// form the whole chamfer (some pass reaches the full width at the top).
TEST_F(MillFillProgram, VToolChamferStaysOnTheSlopeAndReachesTheFullWidth) {
    struct Case {
        const char* why;
        double width;
        double height;
    };
    const Case cases[] = {{"1 x 1: one level", 1.0, 1.0}, {"3 x 3: two levels", 3.0, 3.0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        StartAfresh();
        GCNCMill& set = AddSet(CNCPathOutside);
        set.params.rough.depth = 6.0;
        set.params.rough.stepz = 6.0;
        UseFlatEdgeTool(set.params, 1, 0.25);
        set.params.edgeTool.type = CNCToolChamfer;
        set.params.edgeTool.angle = 90.0;
        set.params.edge.radius = row.width;
        set.params.edge.chamz = row.height;
        AddRectangleLoop(set, 0, 0, 50, 30);
        const Rs274Run run = Generate(set);
        const GeoBer part = RectangleRegion(0, 0, 50, 30);
        double widest = -gInfinite;
        for (const Rs274Move& move : run.moves) {
            if (move.tool != kEdgeTool || move.kind == Rs274Move::Kind::Rapid ||
                std::fabs(move.from.z - move.to.z) > 1e-9)
                continue;
            for (const GeoVec3& tip : Rs274Sample(move, 0.5)) {
                const double inside = part.SignedDistanceXY(tip);
                // At 90 degrees the flank rises one to one from the tip.
                const double slopeInside = row.width * (tip.z + row.height) / row.height;
                EXPECT_LE(inside, slopeInside + 1e-3)
                    << "tip below the slope, canonical line " << move.canonLine;
                const double reach = inside - tip.z;
                EXPECT_LE(reach, row.width + 1e-3)
                    << "flank beyond the width, canonical line " << move.canonLine;
                widest = std::max(widest, reach);
            }
        }
        EXPECT_NEAR(widest, row.width, 1e-3);
        set.Detach();
    }
}

// ---- Entries ------------------------------------------------------------------------------------

// Every entry mode into the zig-zag of a pocket keeps the tool its radius from the walls: a helix
// that would not fit beside the first cut's start gives way to a ramp along the cut.
TEST_F(MillFillProgram, EntriesIntoTheFillStayInsideThePocket) {
    struct Case {
        const char* why;
        int32_t mode;
        double helixDiameter;
    };
    const Case cases[] = {{"vertical", 1, CNCUndefined},
                          {"helix of diameter 5", 2, 5.0},
                          {"ramp", 4, CNCUndefined},
                          {"swinging", 8, CNCUndefined}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        StartAfresh();
        GCNCMill& set = AddSet(CNCPathPocketAxis);
        set.params.entryMode = row.mode;
        set.params.diameter = row.helixDiameter;
        set.params.angle = 10.0;
        set.params.length = 4.0;
        AddRectangleLoop(set, 0, 0, 40, 20);
        AddRectangleLoop(set, 15, 7, 25, 13);
        ExpectIslandPocketCut(Generate(set));
        set.Detach();
    }
}

// The edge passes run round the contour in the direction the tool's rotation and the milling
// direction give, as the contour itself is cut: with a clockwise spindle, climb milling goes
// clockwise round an outside contour and counter-clockwise round an inside one; up-cut milling
// and a counter-clockwise spindle each turn that round. Judged by the sign of the area the first
// chamfer pass encloses.
TEST_F(MillFillProgram, EdgePassesRunRoundTheContourByTheMillingDirection) {
    struct Case {
        const char* why;
        int pathType;
        int32_t dir;
        int32_t rot;
        bool clockwise;
    };
    const Case cases[] = {{"outside, climb", CNCPathOutside, 1, 1, true},
                          {"outside, up-cut", CNCPathOutside, -1, 1, false},
                          {"outside, climb, counter-clockwise spindle", CNCPathOutside, 1, -1, false},
                          {"inside, climb", CNCPathInside, 1, 1, false},
                          {"inside, up-cut", CNCPathInside, -1, 1, true}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        StartAfresh();
        GCNCMill& set = AddSet(row.pathType);
        CNCMachiningParams& p = set.params;
        UseFlatEdgeTool(p, 1, 0.25);
        p.edge.radius = 1.0;
        p.edge.chamz = 1.0;
        p.edgeTool.dir = row.dir;
        p.edgeTool.rot = row.rot;
        AddRectangleLoop(set, 0, 0, 50, 30);
        const Rs274Run run = Generate(set);
        // The lowest pass (bottom-up passes: the first one cut), sampled into a closed polygon.
        std::vector<GeoVec3> outline;
        for (const Rs274Move& move : run.moves) {
            if (move.tool != kEdgeTool || move.kind == Rs274Move::Kind::Rapid ||
                std::fabs(move.from.z + 0.75) > 1e-9 || std::fabs(move.to.z + 0.75) > 1e-9)
                continue;
            for (const GeoVec3& point : Rs274Sample(move, 0.25))
                outline.push_back(point);
        }
        ASSERT_GT(outline.size(), 8u);
        double twiceArea = 0.0;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const GeoVec3& a = outline[i];
            const GeoVec3& b = outline[(i + 1) % outline.size()];
            twiceArea += a.x * b.y - b.x * a.y;
        }
        // The pass lies 2.25 outside or inside the 50 x 30 contour: its area is far from zero.
        EXPECT_GT(std::fabs(twiceArea), 2.0 * 800.0);
        EXPECT_EQ(twiceArea < 0.0, row.clockwise);
        set.Detach();
    }
}

// A chamfer is cut only when both its width and its height exceed a hundredth of a millimetre:
// one exactly at that limit is left out, one just above it is cut.
TEST_F(MillFillProgram, ChamferAtTheSizeLimitIsLeftOutAndJustAboveItIsCut) {
    struct Case {
        const char* why;
        double width, height;
        bool cut;
    };
    const Case cases[] = {{"width at the limit", 0.01, 1.0, false},
                          {"height at the limit", 1.0, 0.01, false},
                          {"both just above the limit", 0.011, 0.011, true}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        StartAfresh();
        GCNCMill& set = AddSet(CNCPathOutside);
        UseFlatEdgeTool(set.params, 1, 0.01);
        set.params.edge.radius = row.width;
        set.params.edge.chamz = row.height;
        AddRectangleLoop(set, 0, 0, 50, 30);
        const Rs274Run run = Generate(set);
        const bool edgeCuts = std::any_of(run.moves.begin(), run.moves.end(), [](const Rs274Move& move) {
            return move.tool == kEdgeTool && move.kind != Rs274Move::Kind::Rapid && move.to.z < 0.0;
        });
        EXPECT_EQ(edgeCuts, row.cut);
        set.Detach();
    }
}
