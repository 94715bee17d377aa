// The milling set cutting contours along their leads, judged on the moves after the interpreter
// has run the program: the lead-in, the loop from the lead's start point, the overlap and the
// lead-out at every level; leads found by position when offsets vanish; the ramp switch; and
// leads that would cut into the part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <string>
#include <vector>

#include "cnc/GCNCLead.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoSegFactory.h"
#include "model/GObjectRecord.h"
#include "model/GPath.h"
#include "tests/cnc/CNCLeadTestModel.h"
#include "tests/cnc/SetProgramText.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"
#include "tests/support/TestTextStream.h"

namespace {

constexpr double kRadius = 20.0;
constexpr double kTool = 3.0;
constexpr double kLevels[] = {-2.0, -4.0};
constexpr double kAt = 1e-3; // the program's three decimals

bool NearXY(const GeoVec3& a, const GeoVec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y) < kAt;
}

double ArcRadius(const Rs274Move& move) {
    return std::hypot(move.to.x - move.centerX, move.to.y - move.centerY);
}

bool AtLevel(const Rs274Move& move, double z) {
    return std::fabs(move.from.z - z) < kAt && std::fabs(move.to.z - z) < kAt;
}

// The feed moves at the level, in program order.
std::vector<Rs274Move> FeedsAt(const Rs274Run& run, double z) {
    std::vector<Rs274Move> feeds;
    for (const Rs274Move& move : run.moves) {
        if (move.kind != Rs274Move::Kind::Rapid && AtLevel(move, z))
            feeds.push_back(move);
    }
    return feeds;
}

double Length(std::span<const Rs274Move> moves) {
    double total = 0.0;
    for (const Rs274Move& move : moves)
        total += Rs274MoveLength(move);
    return total;
}

// The material kept around a pocket of the radius: a clockwise circle keeps what lies around it.
GeoBer AroundHole(double radius) {
    GeoSeg circle = GeoSegMakeCircle({0, 0, 0}, -radius);
    return GeoBer(circle);
}

GeoBer InsideCircle(double radius) {
    return GeoBer(GeoSegMakeCircle({0, 0, 0}, radius));
}

// The set's record as a save writes it.
std::string Written(GCNCMill& set) {
    TestTextStream stream;
    set.WriteRecord(stream.get(), nullptr, kCurrentFileVersion);
    return stream.Contents();
}

// The model's program from a fresh start, its text and the moves the interpreter made of it.
Rs274Run GenerateIn(LeadTestModel& model, std::string& text) {
    GCNCResetToolPosition();
    model.GenerateCode();
    text.clear();
    EXPECT_TRUE(model.AssembleProgram(text).has_value());
    const Rs274Tool tools[] = {{3, 6.0}};
    return RunAccepted(text, tools);
}

// A lead below the circle whose lead-in is an arc of radius 2 (offset 4, no straight part),
// without lead-out or overlap, going down along the lead-in when `ramp` is set.
GCNCMillLead& AddArcLeadIn(LeadTestModel& model, GCNCMill& set, bool ramp) {
    GCNCMillLead& lead = model.AddLead<GCNCMillLead>(set, {0, -kRadius - 1.0, 0});
    lead.lenIn = 0.0;
    lead.offIn = 4.0;
    lead.exitOn = false;
    lead.overlap = 0.0;
    lead.ramp = ramp;
    lead.Rebuild();
    return lead;
}

class MillLeadProgram : public ::testing::Test {
protected:
    MillLeadProgram() {
        SetInterpreterProgramTexts();
        // Centre words: a half-circle lead stays one arc move, where the R form writes halves.
        gCNCConfig.format_rad = 1;
        GCNCResetToolPosition();
    }
    ~MillLeadProgram() override { GCNCResetToolPosition(); }

    GCNCMillLead& AddLead(GCNCMill& set, double lenIn, double offIn, bool exitOn, double overlap) {
        GCNCMillLead& lead = model.AddLead<GCNCMillLead>(set, {0, -kRadius - 1.0, 0});
        lead.lenIn = lenIn;
        lead.offIn = offIn;
        lead.exitOn = exitOn;
        lead.overlap = overlap;
        lead.lenOut = 0.0;
        lead.offOut = 4.0;
        lead.Rebuild();
        return lead;
    }

    Rs274Run Generate() { return GenerateIn(model, text); }

    CodeListScope scope;
    LeadTestModel model;
    std::string text;
};

} // namespace

TEST_F(MillLeadProgram, HalfCircleLeadInThenTheLoopFromTheStartPointAtEveryLevel) {
    GCNCMill& set = model.AddCircleSet(kRadius);
    const GCNCMillLead& lead = AddLead(set, 0.0, 4.0, false, 0.0);
    const GeoVec3 start{0, -(kRadius - kTool), 0};
    ASSERT_TRUE(NearXY(lead.startPoint, start));
    const Rs274Run run = Generate();
    EXPECT_TRUE(FeedsNotBelow(run.moves, -4.0));
    EXPECT_TRUE(FeedsCutAtLevels(run.moves, kLevels, 0.0));
    EXPECT_TRUE(ToolCentreClearOf(run.moves, AroundHole(kRadius), kTool, 0.0));
    for (double z : kLevels) {
        SCOPED_TRACE(z);
        const std::vector<Rs274Move> feeds = FeedsAt(run, z);
        ASSERT_GE(feeds.size(), 2u);
        // The half circle of diameter 4 from the in point, arriving at the start point along
        // the loop's direction.
        const Rs274Move& in = feeds.front();
        EXPECT_EQ(in.kind, Rs274Move::Kind::Arc);
        EXPECT_NEAR(ArcRadius(in), 2.0, kAt);
        EXPECT_TRUE(NearXY(in.from, lead.inPoint));
        EXPECT_TRUE(NearXY(in.to, start));
        EXPECT_NEAR(Rs274MoveLength(in), 2.0 * std::numbers::pi, 1e-2);
        // Then one closed loop from and to the start point on the tool path, and nothing after.
        const std::span<const Rs274Move> loop(feeds.data() + 1, feeds.size() - 1);
        EXPECT_TRUE(NearXY(loop.front().from, start));
        EXPECT_TRUE(NearXY(loop.back().to, start));
        EXPECT_NEAR(Length(loop), 2.0 * std::numbers::pi * (kRadius - kTool), 1e-2);
        for (const Rs274Move& move : loop)
            EXPECT_NEAR(ArcRadius(move), kRadius - kTool, kAt);
    }
    // The tool goes down at the in point, not at the start of the loop.
    for (const Rs274Move& move : run.moves) {
        if (move.to.z < -1e-9 && move.from.z > move.to.z + kAt && NearXY(move.from, move.to)) {
            EXPECT_TRUE(NearXY(move.to, lead.inPoint)) << "plunge at " << move.to.x << " " << move.to.y;
        }
    }
}

TEST_F(MillLeadProgram, OverlapAndLeadOutFollowTheLoop) {
    GCNCMill& set = model.AddCircleSet(kRadius);
    const GCNCMillLead& lead = AddLead(set, 0.0, 4.0, true, 5.0);
    const Rs274Run run = Generate();
    EXPECT_TRUE(ToolCentreClearOf(run.moves, AroundHole(kRadius), kTool, 0.0));
    for (double z : kLevels) {
        SCOPED_TRACE(z);
        const std::vector<Rs274Move> feeds = FeedsAt(run, z);
        ASSERT_GE(feeds.size(), 3u);
        // The last move is the lead-out half circle from the exit point to the out point.
        const Rs274Move& out = feeds.back();
        EXPECT_EQ(out.kind, Rs274Move::Kind::Arc);
        EXPECT_NEAR(ArcRadius(out), 2.0, kAt);
        EXPECT_TRUE(NearXY(out.from, lead.exitPoint));
        EXPECT_TRUE(NearXY(out.to, lead.outPoint));
        // Before it, the loop and the overlap: one turn plus 5 on the tool path.
        const std::span<const Rs274Move> cut(feeds.data() + 1, feeds.size() - 2);
        EXPECT_NEAR(Length(cut), 2.0 * std::numbers::pi * (kRadius - kTool) + 5.0, 1e-2);
        EXPECT_TRUE(NearXY(cut.back().to, lead.exitPoint));
    }
}

TEST_F(MillLeadProgram, StraightTangentialLeadInOutsideACircle) {
    GCNCMill& set = model.AddCircleSet(kRadius, CNCPathOutside);
    const GCNCMillLead& lead = AddLead(set, 5.0, 0.0, false, 0.0);
    const GeoVec3 start{0, -(kRadius + kTool), 0};
    ASSERT_TRUE(NearXY(lead.startPoint, start));
    const Rs274Run run = Generate();
    EXPECT_TRUE(ToolCentreClearOf(run.moves, InsideCircle(kRadius), kTool, 0.0));
    for (double z : kLevels) {
        SCOPED_TRACE(z);
        const std::vector<Rs274Move> feeds = FeedsAt(run, z);
        ASSERT_GE(feeds.size(), 2u);
        const Rs274Move& in = feeds.front();
        EXPECT_EQ(in.kind, Rs274Move::Kind::Feed);
        EXPECT_NEAR(Rs274MoveLength(in), 5.0, kAt);
        EXPECT_TRUE(NearXY(in.to, start));
        // Tangential: the line runs square to the radius at the start point.
        EXPECT_NEAR(in.to.y - in.from.y, 0.0, kAt);
        EXPECT_TRUE(NearXY(feeds.back().to, start));
    }
}

// A straight tangential lead-in inside a circle would leave the tool path toward the wall along
// its whole length: it is left out, with a warning, and the loop still starts at the lead.
TEST_F(MillLeadProgram, LeadInThatWouldCutIntoThePartIsLeftOut) {
    GCNCMill& set = model.AddCircleSet(kRadius);
    const GCNCMillLead& lead = AddLead(set, 5.0, 0.0, false, 0.0);
    const Rs274Run run = Generate();
    EXPECT_NE(text.find("lead would cut into the part"), std::string::npos) << text;
    EXPECT_TRUE(ToolCentreClearOf(run.moves, AroundHole(kRadius), kTool, 0.0));
    for (double z : kLevels) {
        SCOPED_TRACE(z);
        const std::vector<Rs274Move> feeds = FeedsAt(run, z);
        ASSERT_FALSE(feeds.empty());
        EXPECT_TRUE(NearXY(feeds.front().from, lead.startPoint));
        EXPECT_NEAR(Length(feeds), 2.0 * std::numbers::pi * (kRadius - kTool), 1e-2);
    }
}

// The contour has a small circle whose inside offset vanishes before the big one: the offset
// region holds one loop fewer than the contour, and the lead of the big circle must still find
// its loop, while the lead on the vanished circle finds none.
TEST_F(MillLeadProgram, LeadsFindTheirLoopByPosition) {
    GCNCMill* set = &model.AddMillSet(CNCPathInside);
    // The set is one unit: its region holds both circles.
    set->SetFlags(GOF_UNIT, true);
    set->InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle({40, 0, 0}, 2.0), "small"));
    set->InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle({0, 0, 0}, kRadius), "big"));
    model.AddLead<GCNCMillLead>(*set, {40, -3, 0});
    GCNCMillLead& lead = model.AddLead<GCNCMillLead>(*set, {0, -kRadius - 1.0, 0});
    lead.lenIn = 0.0;
    lead.offIn = 4.0;
    lead.exitOn = false;
    lead.overlap = 0.0;
    lead.Rebuild();
    const Rs274Run run = Generate();
    GeoBer keep = AroundHole(kRadius);
    EXPECT_TRUE(ToolCentreClearOf(run.moves, keep, kTool, 0.0));
    for (double z : kLevels) {
        SCOPED_TRACE(z);
        const std::vector<Rs274Move> feeds = FeedsAt(run, z);
        ASSERT_FALSE(feeds.empty());
        EXPECT_NEAR(ArcRadius(feeds.front()), 2.0, kAt);
        EXPECT_TRUE(NearXY(feeds.front().to, lead.startPoint));
        EXPECT_NEAR(Length(feeds), 2.0 * std::numbers::pi * (kRadius - kTool + 1.0), 1e-2);
    }
}

TEST_F(MillLeadProgram, RampSwitchDecidesHowTheToolGoesDownAlongTheLead) {
    struct Case {
        const char* name;
        bool ramp;
    };
    const Case cases[] = {{"ramp on: down along the lead-in", true}, {"ramp off: straight down", false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        LeadTestModel local;
        GCNCMill& set = local.AddCircleSet(kRadius);
        AddArcLeadIn(local, set, row.ramp);
        std::string program;
        const Rs274Run run = GenerateIn(local, program);
        EXPECT_TRUE(ToolCentreClearOf(run.moves, AroundHole(kRadius), kTool, 0.0));
        EXPECT_TRUE(FeedsNotBelow(run.moves, -4.0));
        int plunges = 0;
        int descentsOnTheLead = 0;
        for (const Rs274Move& move : run.moves) {
            if (move.kind == Rs274Move::Kind::Rapid || move.to.z >= -1e-9 || move.from.z <= move.to.z + kAt)
                continue;
            if (NearXY(move.from, move.to))
                ++plunges;
            else if (move.kind == Rs274Move::Kind::Arc && std::fabs(ArcRadius(move) - 2.0) < kAt)
                ++descentsOnTheLead;
        }
        EXPECT_EQ(plunges > 0, !row.ramp) << program;
        EXPECT_EQ(descentsOnTheLead > 0, row.ramp) << program;
    }
}

// The lead drawn in the model and the lead cut agree, whichever side and direction the tool
// takes: the program's lead-in starts at the lead's in point and arrives at its start point,
// and the tool stays clear of the part.
TEST_F(MillLeadProgram, CutLeadMatchesTheDrawnLeadOnEverySideAndDirection) {
    struct Case {
        const char* name;
        int pathType;
        int direction;   // 1 climb, -1 up-cut
        bool keepInside; // the part is the rectangle (else the material around it)
    };
    const Case cases[] = {{"outside, climb", CNCPathOutside, 1, true},
                          {"outside, up-cut", CNCPathOutside, -1, true},
                          {"inside, climb", CNCPathInside, 1, false},
                          {"inside, up-cut", CNCPathInside, -1, false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        LeadTestModel local;
        GCNCMill& set = local.AddMillSet(row.pathType);
        set.params.roughTool.dir = row.direction;
        set.InsertOwnedAfter(std::make_unique<GPath>(GeoSegMakeRectangle({0, 0, 0}, {50, 30, 0}), "outline"));
        const GCNCMillLead& lead = local.AddMillLead(set, {20, -1, 0}, {3.0, 2.0, true, 2.0, 3.0, 2.0});
        std::string program;
        const Rs274Run run = GenerateIn(local, program);
        GeoSeg outline = GeoSegMakeRectangle({0, 0, 0}, {50, 30, 0});
        if (!row.keepInside)
            outline.Reverse();
        EXPECT_TRUE(ToolCentreClearOf(run.moves, GeoBer(outline), kTool, 0.0)) << program;
        EXPECT_EQ(program.find("lead would cut into the part"), std::string::npos) << program;
        for (double z : kLevels) {
            SCOPED_TRACE(z);
            const std::vector<Rs274Move> feeds = FeedsAt(run, z);
            ASSERT_GE(feeds.size(), 3u);
            EXPECT_TRUE(NearXY(feeds.front().from, lead.inPoint)) << program;
            EXPECT_TRUE(NearXY(feeds.front().to, lead.startPoint)) << program;
            EXPECT_TRUE(NearXY(feeds.back().to, lead.outPoint)) << program;
        }
    }
}

// With the ramp switch off the set's helix entry is made at the lead's in point; the other entry
// modes, which would run along the lead, go straight down there. The tool stays clear of the
// wall in every case and every level starts with the lead-in.
TEST_F(MillLeadProgram, EntryModesEnterAtTheInPoint) {
    struct Case {
        const char* name;
        int entryMode;
        bool helix;
    };
    const Case cases[] = {
        {"vertical", 1, false}, {"helix", 2, true}, {"ramp", 4, false}, {"swinging", 8, false}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        LeadTestModel local;
        GCNCMill& set = local.AddCircleSet(kRadius);
        set.params.entryMode = row.entryMode;
        GCNCMillLead& lead = local.AddLead<GCNCMillLead>(set, {0, -kRadius - 1.0, 0});
        lead.lenIn = 2.0;
        lead.offIn = 6.0;
        lead.exitOn = false;
        lead.overlap = 0.0;
        lead.Rebuild();
        std::string program;
        const Rs274Run run = GenerateIn(local, program);
        EXPECT_TRUE(ToolCentreClearOf(run.moves, AroundHole(kRadius), kTool, 0.0)) << program;
        EXPECT_TRUE(FeedsNotBelow(run.moves, -4.0));
        bool helixDown = false;
        for (const Rs274Move& move : run.moves) {
            if (move.kind == Rs274Move::Kind::Arc && move.from.z > move.to.z + kAt)
                helixDown = true;
        }
        EXPECT_EQ(helixDown, row.helix) << program;
        for (double z : kLevels) {
            SCOPED_TRACE(z);
            const std::vector<Rs274Move> feeds = FeedsAt(run, z);
            ASSERT_FALSE(feeds.empty());
            EXPECT_TRUE(NearXY(feeds.front().from, lead.inPoint)) << program;
        }
    }
}

TEST_F(MillLeadProgram, PassLeadLengthIsTheLeadInOfTheLeadOnThePath) {
    GCNCMill& set = model.AddCircleSet(kRadius);
    GCNCMillLead& lead = AddLead(set, 0.0, 4.0, false, 0.0);
    lead.ramp = false;
    const GeoSeg toolPath = GeoSegMakeCircle({0, 0, 0}, kRadius - kTool);
    double length = 0.0;
    set.BuildPassLeads(toolPath, -kTool, CNCPassKind::Rough, length);
    EXPECT_NEAR(length, 2.0 * std::numbers::pi, 1e-5); // the half circle of diameter 4
    set.BuildPassLeads(GeoSegMakeCircle({100, 0, 0}, 5.0), -kTool, CNCPassKind::Rough, length);
    EXPECT_DOUBLE_EQ(length, -1.0);
    set.BuildPassLeads(GeoSegMakeLine({0, -17, 0}, {10, -17, 0}), -kTool, CNCPassKind::Rough, length);
    EXPECT_DOUBLE_EQ(length, -1.0); // open paths take no lead
}

// A start point has no lead-in: every level enters straight down at it and cuts one closed loop
// from and to it.
TEST_F(MillLeadProgram, StartPointStartsEveryLevelThere) {
    GCNCMill& set = model.AddCircleSet(kRadius);
    const GCNCBegin& begin = model.AddLead<GCNCBegin>(set, {kRadius + 1.0, 0, 0});
    const GeoVec3 start{kRadius - kTool, 0, 0};
    ASSERT_TRUE(NearXY(begin.startPoint, start));
    const Rs274Run run = Generate();
    EXPECT_TRUE(ToolCentreClearOf(run.moves, AroundHole(kRadius), kTool, 0.0));
    for (double z : kLevels) {
        SCOPED_TRACE(z);
        const std::vector<Rs274Move> feeds = FeedsAt(run, z);
        ASSERT_FALSE(feeds.empty());
        EXPECT_TRUE(NearXY(feeds.front().from, start));
        EXPECT_TRUE(NearXY(feeds.back().to, start));
        EXPECT_NEAR(Length(feeds), 2.0 * std::numbers::pi * (kRadius - kTool), 1e-2);
    }
}

// The approach to a lead comes down rapidly only to the start clearance above the material top:
// the feed starts there, whether the tool goes straight down at the lead's start or down along
// the lead-in. A rapid that ended at the top would hit the material at full speed wherever the
// surface stands a little high.
TEST_F(MillLeadProgram, ApproachToALeadEndsAtTheStartClearanceAboveTheTop) {
    struct Case {
        const char* name;
        bool ramp;
    };
    const Case cases[] = {{"plunge at the lead's start", false}, {"ramp along the lead-in", true}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        LeadTestModel local;
        GCNCMill& set = local.AddCircleSet(kRadius);
        ASSERT_EQ(set.params.rough.start, 0.0);
        ASSERT_EQ(set.params.mstart, 0.5);
        AddArcLeadIn(local, set, row.ramp);
        std::string program;
        const Rs274Run run = GenerateIn(local, program);
        const auto firstFeed = std::find_if(run.moves.begin(), run.moves.end(), [](const Rs274Move& move) {
            return move.kind != Rs274Move::Kind::Rapid;
        });
        ASSERT_NE(firstFeed, run.moves.end()) << program;
        ASSERT_NE(firstFeed, run.moves.begin()) << program;
        const Rs274Move& approach = *(firstFeed - 1);
        EXPECT_EQ(approach.kind, Rs274Move::Kind::Rapid);
        EXPECT_NEAR(approach.to.z, 0.5, kAt) << program;
        EXPECT_NEAR(firstFeed->from.z, 0.5, kAt) << program;
    }
}

// Behind a lead on the wall pass of a pocket the ramped entry swings along the wall, each stroke
// half as long as the shorter of the ramp and the lead-in (the half circle of diameter 4). The
// stroke is the generation's own: the operation keeps its stored stroke length, so a save after
// generating writes the record it wrote before, and the next program swings the same way.
TEST_F(MillLeadProgram, RampedEntryBehindALeadLeavesTheOperationAsItWas) {
    const double stroke = std::numbers::pi;
    for (const double stored : {CNCUndefined, 7.5}) {
        SCOPED_TRACE(stored);
        LeadTestModel local;
        GCNCMill& set = local.AddCircleSet(kRadius, CNCPathPocketParallel);
        CNCMachiningParams& p = set.params;
        p.entryMode = 4;
        p.length = stored;
        p.roughOn = false;
        p.finishOn = true;
        p.finishToolOn = true;
        p.finishTool = p.roughTool;
        p.finish.stepz = 4.0;
        p.finish.stepxy = 2.5;
        AddArcLeadIn(local, set, false);
        const std::string before = Written(set);
        for (const char* pass : {"first program", "second program"}) {
            SCOPED_TRACE(pass);
            std::string program;
            const Rs274Run run = GenerateIn(local, program);
            EXPECT_EQ(Written(set), before);
            // The strokes: feeds down along the wall, the topmost one shortened to start at
            // the entry height.
            double longest = 0.0;
            double lowest = 0.0;
            for (const Rs274Move& move : run.moves) {
                const double drop = move.from.z - move.to.z;
                if (move.kind == Rs274Move::Kind::Rapid || drop < kAt)
                    continue;
                const double length = Rs274MoveLength(move);
                longest = std::max(longest, std::sqrt(length * length - drop * drop));
                lowest = std::min(lowest, move.to.z);
            }
            EXPECT_NEAR(longest, stroke, kAt) << program;
            EXPECT_NEAR(lowest, -4.0, kAt) << program;
        }
    }
}
