// The drilling set judged on its moves after the interpreter has run the program: peck drilling
// with backsteps and full retracts, the counterbore's clearance, the radial passes and half-turn
// helix levels of threads, their leads, and threads that cannot be milled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "cnc/GCNCBore.h"
#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCKernova.h"
#include "cncconfig/CNCTexts.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GRecordReader.h"
#include "modeler/GKernova.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cnc/SetProgramText.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/GCodeArcs.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"
#include "tests/support/TestTextStream.h"

namespace {

constexpr double kHoleX = 10.0;
constexpr double kHoleY = 10.0;

// A drilling set in the plane with a 6 mm drill (tool 3, feeds 5 mm/s across and 2 mm/s down),
// retreat height 10, feed start 0.5 above each section, 6 mm holes; no holes yet.
GCNCBore& AddDrill6Set(GList& plane) {
    auto* set = static_cast<GCNCBore*>(plane.InsertOwnedAfter(std::make_unique<GCNCBore>("bore")));
    CNCMachiningParams& p = set->params;
    p.roughTool.number = 3;
    p.roughTool.name = "Drill6";
    p.roughTool.dia = 6.0;
    p.roughTool.rev = 3000.0;
    p.roughTool.feedxy = 5.0;
    p.roughTool.feedz = 2.0;
    p.bstep = 10.0;
    p.mstart = 0.5;
    set->bore.dn = 6.0;
    set->bore.dc = 6.0;
    return *set;
}

class BoreProgram : public ::testing::Test {
protected:
    BoreProgram() {
        SetInterpreterProgramTexts();
        GCNCResetToolPosition();
    }
    ~BoreProgram() override { GCNCResetToolPosition(); }

    // A set with one hole at (10, 10): a 6 mm drill (tool 3, plunge feed 2 mm/s), retreat height
    // 10, feed start 0.5 above each section. It replaces the set made before, and the run starts
    // afresh: an empty program, no known tool position.
    GCNCBore& AddSet() {
        if (current)
            modeler.BasePlane()->Unlink(current).reset();
        GCNCCodeResetEmitter();
        GCNCResetToolPosition();
        program.Restart();
        GCNCBore* set = &AddDrill6Set(*modeler.BasePlane());
        set->InsertOwnedAfter(std::make_unique<GPoint>(GeoVec3{kHoleX, kHoleY, 0}, "hole"));
        set->program = &program;
        current = set;
        return *set;
    }

    // Inner M10 x 1.5 with a 6 mm thread mill (tool 4) and a radial infeed of 0.4, from t1 0 to
    // t2 5, top to bottom; no bore stage.
    GCNCBore& AddThreadSet() {
        GCNCBore& set = AddSet();
        CNCMachiningParams& p = set.params;
        p.roughOn = false;
        p.finishOn = true;
        p.finishToolOn = true;
        p.finishTool.number = 4;
        p.finishTool.name = "Thread6";
        p.finishTool.dia = 6.0;
        p.finishTool.rev = 8000.0;
        p.finishTool.feedxy = 4.0;
        p.finishTool.feedz = 2.0;
        p.finish.stepxy = 0.4;
        set.bore.dn = 10.0;
        set.bore.dc = 8.376;
        set.bore.p = 1.5;
        set.bore.t1 = 0.0;
        set.bore.t2 = 5.0;
        set.bore.t3 = 5.0;
        set.bore.down = true;
        return set;
    }

    std::string Text(GCNCBore& set) { return SetProgramText(set, program); }

    // Whether the program reports an error; its tools are not in the tool table, which is only
    // warned about.
    bool ReportsError() const {
        const std::string_view label = gTextNameCncError.Text();
        return std::any_of(program.Messages().begin(), program.Messages().end(),
                           [&](const std::string& message) { return message.starts_with(label); });
    }

    Rs274Run Generate(GCNCBore& set) {
        const Rs274Tool tools[] = {{3, 6.0}, {4, 6.0}};
        return RunAccepted(Text(set), tools);
    }

    CodeListScope scope;
    GKernova modeler;
    GCNCCode program;
    GCNCBore* current = nullptr; // in the base plane
};

// A move as the interpreter reports it, reduced to what a peck cycle is judged by.
struct VerticalMove {
    Rs274Move::Kind kind;
    double toZ;
    double feed; // mm/min, 0 for rapids
};

// The moves at the hole from the first arrival at the feed start height on, up to and including
// the first rapid that leaves the hole's column or rises beyond the retreat height.
std::vector<VerticalMove> MovesAtHole(const Rs274Run& run) {
    std::vector<VerticalMove> result;
    bool started = false;
    for (const Rs274Move& move : run.moves) {
        const bool atHole = std::fabs(move.from.x - kHoleX) < 1e-6 &&
                            std::fabs(move.from.y - kHoleY) < 1e-6 && std::fabs(move.to.x - kHoleX) < 1e-6 &&
                            std::fabs(move.to.y - kHoleY) < 1e-6;
        if (!started) {
            started = atHole && move.to.z < 1.0;
            if (!started)
                continue;
        }
        if (!atHole || move.to.z > 10.0 + 1e-6)
            break;
        result.push_back({move.kind, move.to.z, move.kind == Rs274Move::Kind::Rapid ? 0.0 : move.feed});
    }
    return result;
}

void ExpectMoves(const std::vector<VerticalMove>& actual, const std::vector<VerticalMove>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        EXPECT_NEAR(actual[i].toZ, expected[i].toZ, 1e-6);
        EXPECT_NEAR(actual[i].feed, expected[i].feed, 1e-6);
    }
}

constexpr auto kRapid = Rs274Move::Kind::Rapid;
constexpr auto kFeed = Rs274Move::Kind::Feed;

double RadiusAboutHole(const GeoVec3& point) {
    return std::hypot(point.x - kHoleX, point.y - kHoleY);
}

bool IsHelix(const Rs274Move& move) {
    return move.kind == Rs274Move::Kind::Arc && std::fabs(move.to.z - move.from.z) > 1e-9;
}

// Inner M10 x 1.5 with the smallest core, a 6 mm thread mill and a radial infeed of 0.4; no
// holes, no depths.
std::unique_ptr<GCNCBore> InnerM10Set() {
    auto set = std::make_unique<GCNCBore>("thread");
    set->params.finishOn = true;
    set->params.finishToolOn = true;
    set->params.finishTool.dia = 6.0;
    set->params.finish.stepxy = 0.4;
    set->bore.dn = 10.0;
    set->bore.dc = 8.376;
    set->bore.p = 1.5;
    return set;
}

} // namespace

TEST_F(BoreProgram, PeckDrillingFeedsEachLevelAndStepsBack) {
    // Each peck from where the backstep left the drill, down to -2, -4 and the depth -5.
    const std::vector<VerticalMove> oneSection = {{kRapid, 0.5, 0},  {kFeed, -2, 120},  {kRapid, -1.5, 0},
                                                  {kFeed, -4, 120},  {kRapid, -3.5, 0}, {kFeed, -5, 120},
                                                  {kRapid, -4.5, 0}, {kRapid, 10, 0}};
    // Chunks [0, -3] and [-3, -5], each with its own pecks and its own retract; the second
    // starts with a rapid down to its top plus the clearance.
    const std::vector<VerticalMove> twoChunks = {
        {kRapid, 0.5, 0}, {kFeed, -2, 120},  {kRapid, -1.5, 0}, {kFeed, -3, 120},  {kRapid, -2.5, 0},
        {kRapid, 10, 0},  {kRapid, -2.5, 0}, {kFeed, -5, 120},  {kRapid, -4.5, 0}, {kRapid, 10, 0}};
    struct Case {
        const char* why;
        double fullRetract;
        double chipBreak;
        double backstep;
        const std::vector<VerticalMove>& expected;
    };
    const Case cases[] = {
        {"one section", CNCUndefined, 2.0, 0.5, oneSection},
        {"values entered as negative are magnitudes", CNCUndefined, -2.0, -0.5, oneSection},
        {"full retract after 3", 3.0, 2.0, 0.5, twoChunks},
        {"full retract entered as negative", -3.0, -2.0, -0.5, twoChunks},
        {"full retract shorter than a peck: no chunks", 1.0, 2.0, 0.5, oneSection},
        {"full retract not shorter than the hole: no chunks", 5.0, 2.0, 0.5, oneSection},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GCNCBore& set = AddSet();
        set.bore.drill = true;
        set.bore.t3 = 5.0;
        set.bore.bs = row.backstep;
        set.bore.rt = row.fullRetract;
        set.params.rough.stepz = row.chipBreak;
        const Rs274Run run = Generate(set);
        ExpectMoves(MovesAtHole(run), row.expected);
        EXPECT_TRUE(FeedsNotBelow(run.moves, -5.0));
    }
}

TEST_F(BoreProgram, UndefinedOrZeroChipBreakDrillsInOnePlunge) {
    for (const double chipBreak : {CNCUndefined, 0.0}) {
        SCOPED_TRACE(chipBreak);
        GCNCBore& set = AddSet();
        set.bore.drill = true;
        set.bore.t3 = 5.0;
        set.params.rough.stepz = chipBreak;
        ExpectMoves(MovesAtHole(Generate(set)),
                    {{kRapid, 0.5, 0}, {kFeed, -5, 120}, {kRapid, -4.5, 0}, {kRapid, 10, 0}});
    }
}

// Peck drilling only plunges: the drill's feed across is never used, so a set that gives only the
// plunge feed drills its holes; a core hole milled on circles still needs the feed across.
TEST_F(BoreProgram, DrillingNeedsOnlyThePlungeFeed) {
    struct Case {
        const char* why;
        bool drill;
        double feedxy;
        bool refused;
    };
    const Case cases[] = {
        {"drilled, feed across undefined", true, CNCUndefined, false},
        {"drilled, feed across 0", true, 0.0, false},
        {"milled core hole, feed across undefined", false, CNCUndefined, true},
        {"milled core hole, feed across 0", false, 0.0, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GCNCBore& set = AddSet();
        set.bore.drill = row.drill;
        set.bore.dc = 8.0;
        set.bore.t3 = 5.0;
        set.params.rough.stepz = 0.0;
        set.params.rough.stepxy = 2.0;
        set.params.roughTool.feedxy = row.feedxy;
        const std::string text = Text(set);
        const Rs274Tool tools[] = {{3, 6.0}};
        const Rs274Run run = RunAccepted(text, tools);
        EXPECT_EQ(ReportsError(), row.refused) << text;
        if (row.refused) {
            EXPECT_NE(text.find("T3 Drill6: feed missing or 0"), std::string::npos) << text;
            EXPECT_TRUE(run.moves.empty()) << text;
        } else {
            ExpectMoves(MovesAtHole(run),
                        {{kRapid, 0.5, 0}, {kFeed, -5, 120}, {kRapid, -4.5, 0}, {kRapid, 10, 0}});
        }
    }
}

// The whole way from a CNC model to the program a controller runs: a drilling set with a 6 mm
// drill that has only its plunge feed drills every hole of its points, in a program without an
// error, and each hole gets its feed down to the depth.
TEST(GCNCBoreModel, DrillingWithOnlyAPlungeFeedDrillsEveryHole) {
    CodeListScope scope;
    SetInterpreterProgramTexts();
    GCNCKernova model;
    GCNCBore& set = AddDrill6Set(*model.BasePlane());
    set.params.roughTool.feedxy = CNCUndefined;
    set.params.rough.stepz = 0.0;
    set.bore.drill = true;
    set.bore.t3 = 5.0;
    const GeoVec3 holes[] = {{10, 10, 0}, {40, 10, 0}, {25, 30, 0}};
    for (const GeoVec3& hole : holes)
        set.InsertOwnedAfter(std::make_unique<GPoint>(hole, "hole"));
    model.GenerateCode();
    std::string text;
    const std::optional<CNCProgramReport> report = model.AssembleProgram(text);
    ASSERT_TRUE(report.has_value());
    for (const std::string& message : report->messages)
        EXPECT_EQ(message.find(gTextNameCncError.Text()), std::string::npos) << message;
    const Rs274Tool tools[] = {{3, 6.0}};
    const Rs274Run run = RunAccepted(text, tools);
    for (const GeoVec3& hole : holes) {
        SCOPED_TRACE(testing::Message() << "hole at " << hole.x << ", " << hole.y);
        const bool drilled = std::any_of(run.moves.begin(), run.moves.end(), [&](const Rs274Move& move) {
            return move.kind == Rs274Move::Kind::Feed && std::fabs(move.to.z + 5.0) < 1e-6 &&
                   std::hypot(move.from.x - hole.x, move.from.y - hole.y) < 1e-6 &&
                   std::hypot(move.to.x - hole.x, move.to.y - hole.y) < 1e-6 &&
                   std::fabs(move.feed - 120.0) < 1e-6;
        });
        EXPECT_TRUE(drilled) << text;
    }
    EXPECT_TRUE(FeedsNotBelow(run.moves, -5.0));
    EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
}

TEST_F(BoreProgram, CounterboreStartsOneClearanceAboveItsTop) {
    GCNCBore& set = AddSet();
    set.bore.drill = true;
    set.bore.sink = true;
    set.bore.ds = 10.0;
    set.bore.t0 = 0.0;
    set.bore.t1 = 2.0;
    set.bore.t3 = 5.0;
    set.bore.bs = CNCUndefined;
    set.params.rough.stepz = 2.0;
    // The clearance above the counterbore's top is added once: the first plunge starts at 0.5
    // and cuts the first full chip-break interval down to -2.
    ExpectMoves(MovesAtHole(Generate(set)), {{kRapid, 0.5, 0},
                                             {kFeed, -2, 120},
                                             {kRapid, 10, 0},
                                             {kRapid, -1.5, 0},
                                             {kFeed, -4, 120},
                                             {kFeed, -5, 120},
                                             {kRapid, 10, 0}});
}

TEST_F(BoreProgram, NewSetTakesItsDepthsBeforeTheChecksRun) {
    GCNCBore& set = AddSet();
    set.bore.drill = true;
    set.bore.t3 = 5.0;
    ASSERT_FALSE(CNCIsDefined(set.params.rough.depth));
    Text(set);
    EXPECT_FALSE(ReportsError());
    EXPECT_DOUBLE_EQ(set.params.rough.depth, 5.0);
}

TEST_F(BoreProgram, UndefinedCoreDepthStaysUndefined) {
    GCNCBore& set = AddSet();
    set.bore.drill = true;
    Text(set);
    EXPECT_FALSE(CNCIsDefined(set.params.rough.depth));
    EXPECT_TRUE(ReportsError());
}

TEST_F(BoreProgram, InnerThreadPassesGrowToTheNominalRadius) {
    GCNCBore& set = AddThreadSet();
    const Rs274Run run = Generate(set);
    std::vector<double> radii;
    for (const Rs274Move& move : run.moves) {
        if (!IsHelix(move))
            continue;
        const double radius = std::hypot(move.to.x - move.centerX, move.to.y - move.centerY);
        EXPECT_NEAR(move.centerX, kHoleX, 1e-3);
        EXPECT_NEAR(move.centerY, kHoleY, 1e-3);
        if (radii.empty() || std::fabs(radii.back() - radius) > 1e-3)
            radii.push_back(radius);
    }
    // Rc = (8.376 - 6) / 2 = 1.188 and Rn = 2: three passes of 0.2707.
    const std::vector<double> expected = {1.459, 1.729, 2.000};
    ASSERT_EQ(radii.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(radii[i], expected[i], 1e-3);
    // The tool centre never leaves the nominal radius less the tool radius, leads included.
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid || move.to.z > 0.0)
            continue;
        for (const GeoVec3& point : Rs274Sample(move, kMoveCheckStep))
            ASSERT_LE(RadiusAboutHole(point), 2.0 + kMoveCheckSlack) << "canonical line " << move.canonLine;
    }
    EXPECT_TRUE(FeedsNotBelow(run.moves, -5.0));
}

TEST_F(BoreProgram, ThreadHelixDescendsInHalfTurnsToTheDepth) {
    struct Case {
        const char* why;
        bool down;
        bool left;
    };
    for (const Case row :
         {Case{"right hand, top to bottom", true, false}, Case{"right hand, bottom to top", false, false},
          Case{"left hand, top to bottom", true, true}}) {
        SCOPED_TRACE(row.why);
        GCNCBore& set = AddThreadSet();
        set.bore.down = row.down;
        set.bore.left = row.left;
        const Rs274Run run = Generate(set);
        std::vector<const Rs274Move*> helices;
        for (const Rs274Move& move : run.moves)
            if (IsHelix(move))
                helices.push_back(&move);
        ASSERT_FALSE(helices.empty());
        for (const Rs274Move* move : helices) {
            // Every helix piece keeps the thread's pitch, the clamped last one too, and turns the
            // thread's way: a right-hand thread climbs counter-clockwise.
            const double a0 = std::atan2(move->from.y - kHoleY, move->from.x - kHoleX);
            const double a1 = std::atan2(move->to.y - kHoleY, move->to.x - kHoleX);
            double turned = move->turn > 0 ? a1 - a0 : a0 - a1;
            while (turned <= 1e-9)
                turned += 2.0 * std::numbers::pi;
            EXPECT_NEAR(std::fabs(move->to.z - move->from.z) / turned, 1.5 / (2.0 * std::numbers::pi), 1e-4)
                << "canonical line " << move->canonLine;
            const bool climbing = move->to.z > move->from.z;
            EXPECT_EQ(move->turn > 0, climbing != row.left) << "canonical line " << move->canonLine;
            EXPECT_EQ(climbing, !row.down);
            // Where a half turn ends (on the x axis through the hole) the level lies a whole
            // number of half pitches from the start level, or at the end level.
            if (std::fabs(move->to.y - kHoleY) < 1e-6) {
                const double halves = (move->to.z - (row.down ? 0.0 : -5.0)) / 0.75;
                const bool atEnd = std::fabs(move->to.z - (row.down ? -5.0 : 0.0)) < 1e-6;
                EXPECT_TRUE(atEnd || std::fabs(halves - std::round(halves)) < 1e-6) << move->to.z;
            }
        }
        // Each pass ends exactly at its end level.
        for (size_t i = 0; i < helices.size(); ++i) {
            const bool lastOfPass =
                i + 1 == helices.size() || helices[i + 1]->canonLine > helices[i]->canonLine + 1;
            if (lastOfPass) {
                EXPECT_NEAR(helices[i]->to.z, row.down ? -5.0 : 0.0, 1e-9);
            }
        }
    }
}

TEST(GCNCBoreThread, LeadOutArcStaysLevelAndLeadsIntoTheCentre) {
    auto made = InnerM10Set();
    GCNCBore& set = *made;
    set.bore.t1 = 0.0;
    set.bore.t2 = 5.0;
    for (const bool down : {true, false}) {
        SCOPED_TRACE(down ? "down" : "up");
        set.bore.down = down;
        const GeoVec3 hole{10, 10, 0};
        const auto passes = set.ThreadPasses(hole, false);
        ASSERT_EQ(passes.size(), 3u);
        for (const std::vector<GeoSeg>& pass : passes) {
            ASSERT_GE(pass.size(), 3u);
            const GeoSeg& lastPiece = pass[pass.size() - 2];
            for (const GeoSeg* lead : {&pass.front(), &pass.back()}) {
                ASSERT_TRUE(lead->IsValid());
                const double z = lead->StartPoint().z;
                for (int i = 0; i <= 8; ++i) {
                    const GeoVec3 point = lead->PointAt(lead->t0 + (lead->t1 - lead->t0) * i / 8.0);
                    EXPECT_NEAR(point.z, z, 1e-9);
                    EXPECT_LE(std::hypot(point.x - hole.x, point.y - hole.y), 2.0 + 1e-9);
                }
            }
            // The lead-in starts at the centre and meets the first piece; the lead-out leaves the
            // last piece along its horizontal direction and ends at the centre at its height.
            EXPECT_TRUE(GeoVec3Equal(pass.front().EndPoint(), pass[1].StartPoint()));
            EXPECT_NEAR(RadiusAboutHole(pass.front().StartPoint()), 0.0, 1e-9);
            EXPECT_TRUE(GeoVec3Equal(pass.back().StartPoint(), lastPiece.EndPoint()));
            EXPECT_NEAR(RadiusAboutHole(pass.back().EndPoint()), 0.0, 1e-9);
            EXPECT_NEAR(pass.back().EndPoint().z, lastPiece.EndPoint().z, 1e-9);
            GeoVec3 along = lastPiece.EndTangent();
            along.z = 0.0;
            const GeoVec3 leaving = pass.back().StartTangent();
            EXPECT_NEAR(GeoVec3Dot(along, leaving) / (GeoVec3Length(along) * GeoVec3Length(leaving)), 1.0,
                        1e-9);
        }
    }
}

// Both arc leads are half circles over the helix radius by construction: centre halfway between
// the hole centre and the helix, radius half the helix radius, a turn of exactly 180 degrees.
TEST(GCNCBoreThread, ArcLeadsAreExactHalfCircles) {
    auto made = InnerM10Set();
    made->bore.t1 = 0.0;
    made->bore.t2 = 5.0;
    const GeoVec3 hole{10, 10, 0};
    for (const std::vector<GeoSeg>& pass : made->ThreadPasses(hole, false)) {
        ASSERT_GE(pass.size(), 3u);
        const double radius = pass[1].Radius();
        for (const GeoSeg* lead : {&pass.front(), &pass.back()}) {
            ASSERT_TRUE(lead->IsCircle());
            EXPECT_NEAR(std::fabs(lead->Radius()), 0.5 * radius, 1e-12);
            EXPECT_NEAR(std::fabs(lead->ParameterSpan()) / std::fabs(lead->Radius()), std::numbers::pi,
                        1e-12);
            const GeoVec3 rim = lead == &pass.front() ? lead->EndPoint() : lead->StartPoint();
            EXPECT_NEAR(lead->Center().x, 0.5 * (hole.x + rim.x), 1e-12);
            EXPECT_NEAR(lead->Center().y, 0.5 * (hole.y + rim.y), 1e-12);
        }
        // The lead-in arrives along the first piece.
        GeoVec3 along = pass[1].StartTangent();
        along.z = 0.0;
        const GeoVec3 arriving = pass.front().EndTangent();
        EXPECT_NEAR(GeoVec3Dot(along, arriving) / (GeoVec3Length(along) * GeoVec3Length(arriving)), 1.0,
                    1e-9);
    }
}

// Every pass is approached by a rapid that stops at the feed start height 0.5 above the thread's
// top; the tool then feeds down to the start of the pass. The rapids used to run down to the
// thread's top at Z0 itself.
TEST_F(BoreProgram, ThreadPassesRapidToTheFeedStartHeightThenFeedDown) {
    struct Case {
        const char* why;
        bool outer;
        bool down;
        double startLevel;
    };
    const Case cases[] = {
        {"inner, top to bottom", false, true, 0.0},
        {"inner, bottom to top", false, false, -5.0},
        {"outer, top to bottom", true, true, 0.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GCNCBore& set = AddThreadSet();
        set.bore.down = row.down;
        if (row.outer) {
            set.bore.out = true;
            set.bore.dn = 12.0;
            set.bore.dc = 10.5;
            set.params.finish.stepxy = 0.5;
        }
        const Rs274Run run = Generate(set);
        int plunges = 0;
        for (size_t i = 0; i < run.moves.size(); ++i) {
            const Rs274Move& move = run.moves[i];
            if (move.kind == Rs274Move::Kind::Rapid) {
                EXPECT_GE(move.to.z, 0.5 - 1e-9) << "canonical line " << move.canonLine;
                continue;
            }
            const bool vertical =
                std::fabs(move.from.x - move.to.x) < 1e-9 && std::fabs(move.from.y - move.to.y) < 1e-9;
            if (vertical && i > 0 && run.moves[i - 1].kind == Rs274Move::Kind::Rapid) {
                EXPECT_NEAR(move.from.z, 0.5, 1e-9);
                EXPECT_NEAR(move.to.z, row.startLevel, 1e-9);
                ++plunges;
            }
        }
        // One feed down into each pass.
        EXPECT_EQ(plunges, row.outer ? 2 : 3);
        EXPECT_TRUE(FeedsNotBelow(run.moves, -5.0));
    }
}

TEST(GCNCBoreThread, OuterThreadMovesInToTheRootWithStraightLeads) {
    GCNCBore set("pin");
    set.params.finishOn = true;
    set.params.finishToolOn = true;
    set.params.finishTool.dia = 6.0;
    set.params.finish.stepxy = 0.5;
    set.bore.out = true;
    set.bore.dn = 12.0;
    set.bore.dc = 10.5;
    set.bore.p = 1.75;
    set.bore.t1 = 0.0;
    set.bore.t2 = 8.0;
    const GeoVec3 hole{0, 0, 0};
    const auto passes = set.ThreadPasses(hole, true);
    const double radii[] = {8.625, 8.25};
    ASSERT_EQ(passes.size(), std::size(radii));
    for (size_t i = 0; i < passes.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<GeoSeg>& pass = passes[i];
        for (size_t piece = 1; piece + 1 < pass.size(); ++piece)
            EXPECT_NEAR(pass[piece].Radius(), radii[i], 1e-9);
        // Both leads are straight and reach the approach radius Rn + 0.05 D = 9.3.
        EXPECT_TRUE(pass.front().IsLine());
        EXPECT_TRUE(pass.back().IsLine());
        EXPECT_NEAR(RadiusAboutHole(pass.front().StartPoint() + GeoVec3{kHoleX, kHoleY, 0}), 9.3, 1e-9);
        EXPECT_NEAR(RadiusAboutHole(pass.back().EndPoint() + GeoVec3{kHoleX, kHoleY, 0}), 9.3, 1e-9);
    }
}

TEST(GCNCBoreThread, InvalidToolRadiiMachineNoThread) {
    struct Case {
        const char* why;
        double dc;
        double toolDiameter;
        bool passes;
    };
    const Case cases[] = {
        {"the smallest core and a 6 mm tool, for contrast", 8.376, 6.0, true},
        {"core equal to nominal", 10.0, 6.0, false},
        {"tool wider than the core hole", 8.376, 9.0, false},
        {"no tool diameter", 8.376, CNCUndefined, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        auto set = InnerM10Set();
        set->params.finishTool.dia = row.toolDiameter;
        set->bore.dc = row.dc;
        set->bore.t2 = 5.0;
        EXPECT_EQ(!set->ThreadPasses({0, 0, 0}, false).empty(), row.passes);
    }
}

TEST_F(BoreProgram, ThreadThatCannotBeMilledIsAnErrorWithoutMotion) {
    struct Case {
        const char* why;
        double pitch;
        double infeed;
        bool error;
    };
    const Case cases[] = {
        {"a good thread, for contrast", 1.5, 0.4, false},
        {"undefined pitch", CNCUndefined, 0.4, true},
        {"zero pitch", 0.0, 0.4, true},
        {"negative pitch as read from a document", -1.0, 0.4, true},
        {"half pitch below the written resolution", 0.0015, 0.4, true},
        {"zero infeed", 1.5, 0.0, true},
        {"undefined infeed", 1.5, CNCUndefined, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GCNCBore& set = AddThreadSet();
        set.params.roughOn = true; // the core hole would be drilled first
        set.bore.drill = true;
        set.bore.p = row.pitch;
        set.params.finish.stepxy = row.infeed;
        const Rs274Run run = Generate(set);
        const bool moved = std::any_of(run.moves.begin(), run.moves.end(), [](const Rs274Move& move) {
            return move.kind != Rs274Move::Kind::Rapid;
        });
        EXPECT_EQ(moved, !row.error);
        EXPECT_EQ(ReportsError(), row.error);
    }
}

TEST_F(BoreProgram, ThreadFaultIsFoundInASetReadFromADocument) {
    // A document is read without validation, so the generation itself must refuse the pitch.
    GCNCBore& set = AddThreadSet();
    set.bore.p = 0.0;
    TestTextStream stream;
    set.WriteRecord(stream.get(), nullptr, kCurrentFileVersion);
    TestTextStream in(stream.Contents());
    ASSERT_TRUE(ReadKeywordToken(in.get()).Is("#CNCBORE"));
    auto read = std::make_unique<GCNCBore>("read");
    read->ReadRecord(in.get(), nullptr);
    ASSERT_DOUBLE_EQ(read->bore.p, 0.0);
    read->program = &program;
    auto* placed = static_cast<GCNCBore*>(modeler.BasePlane()->InsertOwnedAfter(std::move(read)));
    const Rs274Run run = Generate(*placed);
    EXPECT_TRUE(std::none_of(run.moves.begin(), run.moves.end(),
                             [](const Rs274Move& move) { return move.kind != Rs274Move::Kind::Rapid; }));
    EXPECT_TRUE(ReportsError());
}

TEST_F(BoreProgram, OuterThreadCutsOnlyTheThreadOutsideThePin) {
    GCNCBore& set = AddThreadSet();
    set.params.roughOn = true; // a core hole or counterbore would be machined for an inner hole
    set.bore.drill = true;
    set.bore.sink = true;
    set.bore.ds = 20.0;
    set.bore.t3 = 8.0;
    set.bore.out = true;
    set.bore.dn = 12.0;
    set.bore.dc = 10.5;
    set.bore.p = 1.75;
    set.params.finish.stepxy = 0.5;
    const Rs274Run run = Generate(set);
    // Pin diameter 12, root 10.5, 6 mm tool: centre radii from 9 in to 8.25, leads out to 9.3.
    bool cut = false;
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid || move.to.z > 0.0)
            continue;
        EXPECT_EQ(move.tool, 4) << "canonical line " << move.canonLine;
        for (const GeoVec3& point : Rs274Sample(move, kMoveCheckStep)) {
            const double radius = RadiusAboutHole(point);
            ASSERT_GE(radius, 8.25 - kMoveCheckSlack) << "canonical line " << move.canonLine;
            ASSERT_LE(radius, 9.3 + kMoveCheckSlack) << "canonical line " << move.canonLine;
        }
        cut = cut || IsHelix(move);
    }
    EXPECT_TRUE(cut);
    EXPECT_TRUE(FeedsNotBelow(run.moves, -5.0));
}

TEST_F(BoreProgram, SetWithoutHolesSelectsItsToolsAndMovesNowhere) {
    GCNCBore& set = AddThreadSet();
    set.params.roughOn = true;
    set.bore.drill = true;
    set.FirstChild()->SetOn(false);
    const std::string text = Text(set);
    const Rs274Tool tools[] = {{3, 6.0}, {4, 6.0}};
    EXPECT_TRUE(RFormArcsWithin(text));
    const Rs274Run run = RunRs274(text, tools);
    ASSERT_TRUE(Rs274Accepted(run)) << text;
    EXPECT_TRUE(std::none_of(run.moves.begin(), run.moves.end(),
                             [](const Rs274Move& move) { return move.kind != Rs274Move::Kind::Rapid; }));
    EXPECT_NE(text.find("T3"), std::string::npos) << text;
    EXPECT_NE(text.find("T4"), std::string::npos) << text;
}

TEST(GCNCBoreThread, DepthsTheWrongWayRoundCutTheSameThread) {
    auto made = InnerM10Set();
    GCNCBore& set = *made;
    set.bore.down = true;
    set.bore.t1 = 0.0;
    set.bore.t2 = 5.0;
    const auto ordered = set.ThreadPasses({0, 0, 0}, false);
    set.bore.t1 = 5.0;
    set.bore.t2 = 0.0;
    const auto reversed = set.ThreadPasses({0, 0, 0}, false);
    ASSERT_EQ(reversed.size(), ordered.size());
    for (size_t pass = 0; pass < ordered.size(); ++pass) {
        ASSERT_EQ(reversed[pass].size(), ordered[pass].size());
        for (size_t i = 0; i < ordered[pass].size(); ++i) {
            EXPECT_TRUE(GeoVec3Equal(reversed[pass][i].StartPoint(), ordered[pass][i].StartPoint()));
            EXPECT_TRUE(GeoVec3Equal(reversed[pass][i].EndPoint(), ordered[pass][i].EndPoint()));
        }
        // Top to bottom: from the top level down to the depth.
        EXPECT_NEAR(ordered[pass][1].StartPoint().z, 0.0, 1e-12);
        EXPECT_NEAR(ordered[pass][ordered[pass].size() - 2].EndPoint().z, -5.0, 1e-12);
    }
}

TEST_F(BoreProgram, MilledCoreHoleClearsEachLevelOutToItsWall) {
    struct Case {
        const char* why;
        double coreDiameter;
    };
    for (const Case row : {Case{"a circular pocket", 14.0}, Case{"a hole the tool fills", 6.0}}) {
        SCOPED_TRACE(row.why);
        GCNCBore& set = AddSet();
        set.bore.dc = row.coreDiameter;
        set.bore.t3 = 6.0;
        set.params.rough.stepz = 2.0;
        set.params.rough.stepxy = 2.0;
        const Rs274Run run = Generate(set);
        const double wall = 0.5 * row.coreDiameter;
        GeoSeg outline = GeoSegMakeCircle({kHoleX, kHoleY, 0}, wall);
        outline.MakeCounterClockwise();
        outline.Reverse(); // clockwise: the material around the hole is kept
        EXPECT_TRUE(ToolCentreClearOf(run.moves, GeoBer(outline), 3.0, 0.0));
        EXPECT_TRUE(FeedsNotBelow(run.moves, -6.0));
        EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
        // Every level reaches the wall (the tool centre at the wall radius less the tool's),
        // the last at the depth.
        for (const double level : {-2.0, -4.0, -6.0}) {
            SCOPED_TRACE(level);
            const bool reached = std::any_of(run.moves.begin(), run.moves.end(), [&](const Rs274Move& move) {
                return move.kind != Rs274Move::Kind::Rapid && std::fabs(move.to.z - level) < 1e-6 &&
                       std::fabs(RadiusAboutHole(move.to) - (wall - 3.0)) < 1e-3;
            });
            EXPECT_TRUE(reached);
        }
    }
}

namespace {

// Keeps the regions the edge stage hands to the milling set's offset machining.
class EdgeRecordingBore : public GCNCBore {
public:
    EdgeRecordingBore() : GCNCBore("edge") {}
    void MachineOffset(GCNCCode&, const GeoBer& region) override { regions.push_back(region); }
    std::vector<GeoBer> regions;
};

} // namespace

TEST_F(BoreProgram, EdgeStageMachinesTheRimOfEveryHole) {
    struct Case {
        const char* why;
        double counterbore;
        double rimRadius;
    };
    const Case cases[] = {
        {"the hole's rim", CNCUndefined, 3.0},
        {"the counterbore's rim", 16.0, 8.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GCNCResetToolPosition();
        program.Restart();
        auto* set = static_cast<EdgeRecordingBore*>(
            modeler.BasePlane()->InsertOwnedAfter(std::make_unique<EdgeRecordingBore>()));
        set->program = &program;
        // The drill is chosen and fed: a set without a tool writes no motion at all.
        set->params.roughTool.number = 3;
        set->params.roughTool.dia = 6.0;
        set->params.roughTool.feedxy = 5.0;
        set->params.roughTool.feedz = 2.0;
        set->params.edgeType = 1;
        set->params.edgeToolOn = true;
        set->params.edgeTool.number = 5;
        set->params.edgeTool.dia = 10.0;
        set->params.edgeTool.feedxy = 5.0;
        set->params.edgeTool.feedz = 2.0;
        set->bore.dn = 6.0;
        set->bore.dc = 6.0;
        set->bore.ds = row.counterbore;
        set->bore.t3 = 5.0;
        set->bore.drill = true;
        const GeoVec3 holes[] = {{10, 10, 0}, {40, 10, 0}};
        for (const GeoVec3& hole : holes)
            set->InsertOwnedAfter(std::make_unique<GPoint>(hole, "hole"));
        set->GenerateCode();
        ASSERT_EQ(set->regions.size(), std::size(holes));
        for (size_t i = 0; i < std::size(holes); ++i) {
            ASSERT_TRUE(GeoBerIsFullCircle(set->regions[i]));
            const GeoSeg& rim = set->regions[i].segments.front();
            EXPECT_NEAR(rim.Radius(), row.rimRadius, 1e-9);
            EXPECT_LT(GeoVec3Distance(rim.Center(), holes[i]), 1e-9);
        }
        std::string text;
        program.AssembleProgram(text, "", gCNCConfig.footer);
        EXPECT_NE(text.find("T5"), std::string::npos) << text;
        modeler.BasePlane()->Unlink(set).reset();
    }
}

TEST_F(BoreProgram, MilledHoleWithoutAStepOverIsReported) {
    struct Case {
        const char* why;
        bool drill;
        double stepOver;
        int32_t storedPathType;
        bool error;
    };
    const Case cases[] = {
        {"milled with a step over", false, 2.0, CNCPathCenter, false},
        {"milled without one", false, CNCUndefined, CNCPathCenter, true},
        {"drilled needs none", true, CNCUndefined, CNCPathCenter, false},
        {"a stored path type of no meaning to holes", true, CNCUndefined, 42, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        GCNCBore& set = AddSet();
        set.bore.dc = 14.0;
        set.bore.t3 = 4.0;
        set.bore.drill = row.drill;
        set.params.rough.stepz = 2.0;
        set.params.rough.stepxy = row.stepOver;
        set.params.pathType = row.storedPathType;
        Text(set);
        EXPECT_EQ(ReportsError(), row.error);
        EXPECT_EQ(set.params.pathType, row.storedPathType);
    }
}
