// The beam set: its power commands, and its programs judged on their moves after the interpreter
// has run them: beam on and off around the cuts, leads with overlaps and passes, bridges, the
// order of loops, the travel between cuts below the material top, undefined feeds, and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCUndefined.h"
#include "model/GPolyline.h"
#include "model/GRecordReader.h"
#include "tests/cnc/CNCCutProgram.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/TestTextStream.h"

namespace {

// A beam set whose loops all take one given lead.
class LeadBeam : public GCNCBeam {
public:
    // The set is named here so that AddSquareSet can build it without arguments, just as it builds
    // a plain GCNCBeam.
    LeadBeam() : GCNCBeam("beam") {}
    // The three arguments are ignored, so the lead does not move with the loop it is asked for. A
    // test must therefore give a position that lies on its one loop. Until `lead` is set the
    // answer is an empty optional.
    std::optional<CNCBeamLoopLead> LoopLead(const GeoBer&, const GeoBer&, size_t) override { return lead; }
    std::optional<CNCBeamLoopLead> lead;
};

// Fixture for tests that build a set, let Generate write and interpret its program, and then judge
// the moves. Generate also leaves the written program in `text`, which is why the failure messages
// print it and why a test must look at it after the call.
class BeamProgram : public CutProgram {
protected:
    // The 10 x 10 square as one region, cut on its centre line at power 50, 10 mm/s, depth 0.
    template <class Set = GCNCBeam> Set& AddSquareSet() {
        // Set must derive from GCNCBeam and be constructible without arguments. The numbers come
        // back in the tests: power 50 between S0 and S255 becomes S128, 10 mm/s becomes a feed of
        // 600 per minute, and the four sides of 10 give a cut of 40.
        auto made = std::make_unique<Set>();
        made->power = 50.0;
        made->feedxy = 10.0;
        made->depth = 0.0;
        made->retractZ = 5.0;
        made->SetFlags(GOF_UNIT, true);
        AddRectangleLoop(*made, 0, 0, 10, 10);
        // Ownership goes to AddSet. The returned reference lets a test change fields afterwards,
        // which must happen before Generate because the program is written from the fields as they
        // stand then.
        return AddSet(std::move(made));
    }

    // A tab on the bottom side at x with its width, overhang and rounding.
    static void AddBridge(GCNCBeam& set, double x, double width, double overhang, double radius) {
        // The tab sits on y = 0, the square's bottom side, and its width is centred on x: a width
        // of 2 at x = 5 keeps the stretch from 4 to 6.
        auto tab = std::make_unique<GCNCBeamTab>(GeoVec3{x, 0, 0}, gUnitX, "bridge");
        tab->width = width;
        tab->overhang = overhang;
        tab->radius = radius;
        set.InsertOwnedAfter(std::move(tab));
    }

    // A lead at (5, 0) on the bottom side, coming in and leaving straight from below.
    static CNCBeamLoopLead BottomLead(double overlap) {
        // Both lines meet the contour at the position itself. The overlap moves the end of the cut
        // along the loop, so the tests expect the lead-out shifted with it: 2 puts it at x = 7, -2
        // at x = 3.
        CNCBeamLoopLead lead;
        lead.position = {5, 0, 0};
        lead.leadIn = GeoSegMakeLine({5, -2, 0}, {5, 0, 0});
        lead.leadOut = GeoSegMakeLine({5, 0, 0}, {5, -2, 0});
        lead.overlap = overlap;
        return lead;
    }
};

} // namespace

TEST(CNCPowerCommand, InterpolatesTheNumberOfThePowerWord) {
    struct Case {
        const char* power0;
        const char* power100;
        double percent;
        const char* expected;
    };
    // The result keeps the text of the full-power command and replaces its last number by low +
    // share * (high - low), rounded. For "M03 S100" and "M03 S300" at 25 percent that is 100 +
    // 0.25 * 200 = 150. A command without a number counts as 0, hence "P0".
    const Case cases[] = {
        {"S0", "S255", 100.0, "S255"},
        {"S0", "S255", 50.0, "S128"}, // 127.5 rounds away from zero
        {"S0", "S255", 0.1, "S0"},
        {"S0", "S255", 0.0, "S0"},
        {"M3 S0", "M3 S1000", 50.0, "M3 S500"}, // never the 3 of the M word
        {"M03 S100", "M03 S300", 25.0, "M03 S150"},
        {"S10", "S20", 50.0, "S15"},
        {"", "P", 50.0, "P0"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.power0) + " / " + row.power100);
        // The table holds percent, but the function takes a share from 0 to 1, hence the division.
        EXPECT_EQ(CNCPowerCommandText(row.power0, row.power100, row.percent / 100.0), row.expected);
    }
}

TEST(CNCPowerCommand, ReadsTheDecimalPointWhateverTheLocale) {
    // "S12.5": under a decimal comma the C reading would stop at the '.' and take 12.
    GermanNumericLocale german;
    // Without a locale that writes a decimal comma the checks below would pass even with a
    // locale-dependent reading, so the test is skipped instead of reporting a success that shows
    // nothing.
    if (!german.IsActive())
        GTEST_SKIP() << "no German locale installed";
    EXPECT_DOUBLE_EQ(CNCCommandNumber("M3 S12.5"), 12.5);
    // 0.5 + 0.5 * (100.5 - 0.5) = 50.5. A reading that stopped at the point would get 0 and 100
    // and end at S50, so this row tells the two apart.
    EXPECT_EQ(CNCPowerCommandText("S0.5", "S100.5", 0.5), "S51"); // 50.5 rounds away from zero
}

TEST(CNCPowerCommand, RoundsHalfAwayFromZero) {
    // The negative rows separate this rounding from floor(x + 0.5), which would turn -127.5 into
    // -127 and -0.5 into 0.
    const std::pair<double, int> cases[] = {{127.5, 128}, {-127.5, -128}, {0.49, 0}, {-0.5, -1}, {1e-12, 0}};
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(CNCRoundToInteger(value), expected);
    }
}

TEST_F(BeamProgram, BeamOnLineCarriesThePowerText) {
    GCNCBeam& set = AddSquareSet();
    gCNCConfig.cmd_beam_on = "M03";
    gCNCConfig.cmd_power_0 = "S0";
    gCNCConfig.cmd_power_100 = "S255";
    // EmitBeamOn depends on what the emitter last wrote. Its state outlives a single call, so rev
    // is cleared to give the first call below a known start; otherwise the command could be left
    // out as already in force.
    GCNCRun().emitter.params.rev = 0.0;
    set.EmitBeamOn(program);
    std::vector<std::string> commands;
    for (GObject* line = program.FirstChild(); line; line = line->Next()) {
        // Lines of other kinds may stand in the program too. The cast leaves them out, so the
        // comparison is about commands alone.
        if (const auto* command = dynamic_cast<const GCNCCodeCommand*>(line))
            commands.push_back(command->Text());
    }
    EXPECT_EQ(commands, std::vector<std::string>{"M03 S128"});
    // The same power again: the beam is already on.
    program.DeleteAll();
    set.EmitBeamOn(program);
    // Passes when the program is empty or when its first line is no command. Emptying the program
    // does not reset the emitter, so the second call still knows the power in force.
    EXPECT_EQ(program.FirstChild() ? dynamic_cast<GCNCCodeCommand*>(program.FirstChild()) : nullptr, nullptr);
}

TEST_F(BeamProgram, SquareOnItsCentreLineIsCutInOneLoopWithTheBeamOn) {
    GCNCBeam& set = AddSquareSet();
    const Rs274Run run = Generate(set);
    ASSERT_FALSE(run.moves.empty());
    // The first motion rises to the safety height.
    EXPECT_EQ(run.moves.front().kind, Rs274Move::Kind::Rapid);
    // 100 is the safety height the fixture's configuration starts with; the set's own retract
    // height is 5.
    EXPECT_NEAR(run.moves.front().to.z, 100.0, 1e-6);
    const std::vector<BeamMove> moves = MovesWithBeam(run);
    EXPECT_TRUE(BeamOnlyWhileCutting(moves));
    EXPECT_NE(text.find("M03 S128"), std::string::npos) << text;
    std::vector<Rs274Move> cuts;
    for (const BeamMove& entry : moves) {
        if (entry.move.kind != Rs274Move::Kind::Rapid)
            cuts.push_back(entry.move);
    }
    // One cut for each side: a split side, a repeated pass or a lead would change the count.
    ASSERT_EQ(cuts.size(), 4u) << text;
    for (const Rs274Move& cut : cuts) {
        EXPECT_EQ(cut.kind, Rs274Move::Kind::Feed);
        // The set stores mm/s while the program's F word is per minute: 10 * 60 = 600.
        EXPECT_DOUBLE_EQ(cut.feed, 600.0);
        EXPECT_NEAR(Rs274MoveLength(cut), 10.0, 1e-6);
        EXPECT_NEAR(cut.to.z, 0.0, 1e-9);
    }
    // The loop has to close on the point where it began, otherwise the part would stay attached at
    // a gap.
    EXPECT_TRUE(Near(cuts.front().from, cuts.back().to));
    // After the loop: beam off, then the retract.
    EXPECT_FALSE(moves.back().beamOn);
    EXPECT_GT(moves.back().move.to.z, 0.0);
    EXPECT_TRUE(
        FeedsAlongContour(run.moves, GeoBer(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0})), 0.0, 0.001));
}

TEST_F(BeamProgram, UndefinedOrZeroFeedIsAnErrorAndCutsNothing) {
    // An undefined feed writes no F word, a zero one "F0": neither is a feed to cut with.
    for (const double feed : {CNCUndefined, 0.0}) {
        SCOPED_TRACE(feed);
        program.Restart();
        GCNCBeam& set = AddSquareSet();
        set.feedxy = feed;
        const Rs274Run run = Generate(set);
        EXPECT_NE(text.find("feed missing or 0"), std::string::npos) << text;
        // Rapids are allowed here, since the set may still travel before the missing feed is
        // noticed. The test of refused heights below is stricter and wants no move at all.
        for (const Rs274Move& move : run.moves)
            EXPECT_EQ(move.kind, Rs274Move::Kind::Rapid) << "canonical line " << move.canonLine;
        EXPECT_EQ(text.find("M03"), std::string::npos) << text;
        EXPECT_EQ(text.find(" F0"), std::string::npos) << text;
        // Unlink hands over ownership and reset() destroys the set, so `set` dangles from here on.
        // Without this the sets of earlier rounds would stay in the model beside the next one.
        modeler.BasePlane()->Unlink(&set).reset();
    }
}

// A travel height at or below the sheet's top would drag the nozzle through the sheet between
// cuts, and a negative kerf would put the path on the part's side of the contour: such a set says
// why in the program and moves nowhere, not even to its safety height.
TEST_F(BeamProgram, TravelHeightsAtOrBelowTheTopAndNegativeKerfAreRefused) {
    struct Case {
        const char* name;
        double retract;
        double safety;
        double diameter;
        const char* message;
    };
    // Each row spoils one value and keeps the others valid, so the message can only come from that
    // value. The top lies at z = 0, and the rows with 0 show that a height equal to the top is
    // refused as well.
    const Case cases[] = {
        {"retract height at the top", 0.0, 100.0, 1.0, "retract height not above the stock"},
        {"retract height below the top", -2.0, 100.0, 1.0, "retract height not above the stock"},
        {"safety height at the top", 5.0, 0.0, 1.0, "safety height not above the stock"},
        {"negative kerf", 5.0, 100.0, -1.0, "beam diameter missing or below 0"},
        {"undefined kerf", 5.0, 100.0, CNCUndefined, "beam diameter missing or below 0"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        program.Restart();
        // The known tool position outlives a program. Each row starts without it, so that the
        // moves do not depend on the row before.
        GCNCResetToolPosition();
        gCNCConfig.safety_z = row.safety;
        GCNCBeam& set = AddSquareSet();
        set.depth = 1.5;
        set.retractZ = row.retract;
        set.diameter = row.diameter;
        const Rs274Run run = Generate(set);
        EXPECT_NE(text.find(row.message), std::string::npos) << text;
        EXPECT_TRUE(run.moves.empty()) << text;
        EXPECT_EQ(text.find("M03"), std::string::npos) << text;
        modeler.BasePlane()->Unlink(&set).reset();
    }
}

TEST_F(BeamProgram, OverlapRampsLaterPassesInAndEndsWithTheLeadOut) {
    LeadBeam& set = AddSquareSet<LeadBeam>();
    // With depth 1, a step of 1 and 3 passes the cuts lie at z = -1, -2 and -3. The lead-in
    // belongs to the first pass, and the overlap and the lead-out to the last.
    set.lead = BottomLead(2.0);
    set.depth = 1.0;
    set.step_z = 1.0;
    set.num = 3;
    const Rs274Run run = Generate(set);
    EXPECT_TRUE(BeamOnlyWhileCutting(MovesWithBeam(run)));
    EXPECT_TRUE(FeedsNotBelow(run.moves, -3.0));
    EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
    // First pass: the lead-in and the whole loop; the last: the loop, the overlap and the lead-out.
    EXPECT_NEAR(CutLengthAt(run, -1.0), 2.0 + 40.0, 1e-3);
    // The loop is 40 long, but its first 2 units slope from -1 to -2 and do not count as cut at
    // -2, which leaves 38.
    EXPECT_NEAR(CutLengthAt(run, -2.0), 38.0, 1e-3);
    // Again 38 for the loop behind the ramp. The overlap then cuts the ramped stretch from x = 5
    // to 7 once more at full depth, and the lead-out adds its own 2, together 42.
    EXPECT_NEAR(CutLengthAt(run, -3.0), 38.0 + 2.0 + 2.0, 1e-3);
    // Later passes ramp along the first 2 units of the loop down to their depth.
    for (double z : {-2.0, -3.0}) {
        SCOPED_TRACE(z);
        EXPECT_TRUE(std::any_of(run.moves.begin(), run.moves.end(), [&](const Rs274Move& move) {
            return move.kind == Rs274Move::Kind::Feed && Near(move.from, {5, 0, z + 1.0}) &&
                   Near(move.to, {7, 0, z});
        })) << text;
    }
    // The pointer refers to an element of run.moves, which stays unchanged to the end of the test.
    // It is null when nothing was cut, hence the assertion before it is used.
    const Rs274Move* lastCut = nullptr;
    for (const Rs274Move& move : run.moves) {
        if (move.kind != Rs274Move::Kind::Rapid)
            lastCut = &move;
    }
    ASSERT_NE(lastCut, nullptr);
    // The lead was given at x = 5. After an overlap of 2 the cut ends at x = 7, and the lead-out
    // keeps its shape but starts there.
    EXPECT_TRUE(Near(lastCut->from, {7, 0, -3}) && Near(lastCut->to, {7, -2, -3})) << text;
}

TEST_F(BeamProgram, NegativeOverlapLeavesABridgeBeforeTheLeadOut) {
    LeadBeam& set = AddSquareSet<LeadBeam>();
    set.lead = BottomLead(-2.0);
    const Rs274Run run = Generate(set);
    EXPECT_TRUE(BeamOnlyWhileCutting(MovesWithBeam(run)));
    // The lead-in of 2, the loop from x = 5 round to x = 3, which is 40 - 2 = 38, and the lead-out
    // of 2 starting at x = 3.
    EXPECT_NEAR(CutLengthAt(run, 0.0), 2.0 + 38.0 + 2.0, 1e-3) << text;
    // No cutting move touches the inside of the bridge from (3, 0) to (5, 0).
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid)
            continue;
        for (const GeoVec3& point : Rs274Sample(move, 0.05)) {
            // The limits stay 0.01 inside the bridge because the cut legitimately touches both of
            // its ends: the loop starts at x = 5 and stops at x = 3.
            EXPECT_FALSE(std::fabs(point.y) < 1e-3 && point.x > 3.01 && point.x < 4.99)
                << point.x << " at canonical line " << move.canonLine;
        }
    }
}

TEST_F(BeamProgram, InnerLoopIsCutBeforeTheOuter) {
    auto made = std::make_unique<GCNCBeam>("beam");
    made->power = 50.0;
    made->feedxy = 10.0;
    made->SetFlags(GOF_UNIT, true);
    // The outer loop is added first on purpose: cutting in the order of insertion would fail. Once
    // the outer loop is cut the part may shift, and an inner loop cut after it could land in the
    // wrong place.
    AddRectangleLoop(*made, 0, 0, 20, 20);
    AddRectangleLoop(*made, 5, 5, 15, 15);
    GCNCBeam& set = AddSet(std::move(made));
    const Rs274Run run = Generate(set);
    const auto first = std::find_if(run.moves.begin(), run.moves.end(), [](const Rs274Move& move) {
        return move.kind != Rs274Move::Kind::Rapid;
    });
    ASSERT_NE(first, run.moves.end());
    // The first cut must start on the inner square, whose coordinates run from 5 to 15. The outer
    // square's contour has no point in that range, so the start tells which loop came first.
    EXPECT_TRUE(first->from.x > 4.99 && first->from.x < 15.01 && first->from.y > 4.99 &&
                first->from.y < 15.01)
        << text;
    EXPECT_NEAR(CutLengthAt(run, 0.0), 80.0 + 40.0, 1e-3);
}

TEST_F(BeamProgram, BridgeWithoutOverhangIsCrossedWithTheBeamOff) {
    GCNCBeam& set = AddSquareSet();
    AddBridge(set, 5.0, 2.0, 0.0, 0.0);
    const Rs274Run run = Generate(set);
    const std::vector<BeamMove> moves = MovesWithBeam(run);
    EXPECT_TRUE(BeamOnlyWhileCutting(moves));
    // The tab at x = 5 with width 2 leaves the gap from 4 to 6. The depth is 0, so this rapid runs
    // level with the top and need not rise first.
    const auto across = std::find_if(moves.begin(), moves.end(), [](const BeamMove& entry) {
        return entry.move.kind == Rs274Move::Kind::Rapid && Near(entry.move.from, {4, 0, 0}) &&
               Near(entry.move.to, {6, 0, 0});
    });
    ASSERT_NE(across, moves.end()) << text;
    EXPECT_FALSE(across->beamOn);
    // The next move is read below, so it has to exist: the cut must go on behind the bridge.
    ASSERT_NE(across + 1, moves.end());
    EXPECT_TRUE((across + 1)->beamOn);
    EXPECT_NE((across + 1)->move.kind, Rs274Move::Kind::Rapid);
    EXPECT_NEAR(CutLengthAt(run, 0.0), 38.0, 1e-3);
}

TEST_F(BeamProgram, NoRapidRunsBelowTheTopBetweenPiecesOrAcrossABridge) {
    struct Case {
        const char* name;
        bool bridge;
        bool openPieces;
    };
    const Case cases[] = {{"bridge", true, false}, {"two open pieces", false, true}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Both the old program and the known tool position are dropped, since either would carry
        // moves or a start point from the first row into the second.
        program.DeleteAll();
        GCNCResetToolPosition();
        auto made = std::make_unique<GCNCBeam>("beam");
        made->power = 50.0;
        made->feedxy = 10.0;
        made->depth = 1.5;
        made->retractZ = 5.0;
        made->SetFlags(GOF_UNIT, true);
        if (row.openPieces) {
            made->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "a"));
            made->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 5, 0}, GeoVec3{10, 5, 0}, "b"));
        } else {
            AddRectangleLoop(*made, 0, 0, 10, 10);
            auto tab = std::make_unique<GCNCBeamTab>(GeoVec3{5, 0, 0}, gUnitX, "bridge");
            tab->overhang = 0.0;
            tab->radius = 0.0;
            made->InsertOwnedAfter(std::move(tab));
        }
        GCNCBeam& set = AddSet(std::move(made));
        const Rs274Run run = Generate(set);
        EXPECT_TRUE(RapidsOnlyThroughCutMaterial(run.moves, 0.0));
        EXPECT_TRUE(FeedsNotBelow(run.moves, -1.5));
        for (const Rs274Move& move : run.moves) {
            if (move.kind == Rs274Move::Kind::Rapid) {
                // This looks for rapids with both ends below the top. A plunge or a retract has
                // one end at or above it and passes, and so does a rapid that goes nowhere.
                EXPECT_FALSE(move.from.z < -1e-6 && move.to.z < -1e-6 && !Near(move.from, move.to))
                    << "rapid below the top at canonical line " << move.canonLine;
            }
        }
        EXPECT_TRUE(BeamOnlyWhileCutting(MovesWithBeam(run)));
        // Guards against passing because little was cut. The two lines give 20 and the square with
        // its bridge gives more, so 19 is a lower bound for both rows.
        EXPECT_GT(CutLengthAt(run, -1.5), 19.0);
    }
}

TEST_F(BeamProgram, TopologyMakesTheWholeSetOneRegion) {
    // Two lines that only together close a loop: one region cuts them as a loop.
    for (bool unit : {true, false}) {
        SCOPED_TRACE(unit);
        program.DeleteAll();
        GCNCResetToolPosition();
        auto made = std::make_unique<GCNCBeam>("beam");
        made->power = 50.0;
        made->feedxy = 10.0;
        made->type = BEAM_INNER; // open contours are not cut
        made->diameter = 0.2;
        made->SetFlags(GOF_UNIT, unit);
        made->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "a"));
        // The other three sides, from the end of the line back to its start. Taken alone it is as
        // open as the line, so with BEAM_INNER a cut appears only if the two were joined.
        made->InsertOwnedAfter(std::make_unique<GPolyline>(
            std::vector<GeoVec3>{{10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, "b"));
        GCNCBeam& set = AddSet(std::move(made));
        const Rs274Run run = Generate(set);
        const bool cut = std::any_of(run.moves.begin(), run.moves.end(), [](const Rs274Move& move) {
            return move.kind != Rs274Move::Kind::Rapid;
        });
        EXPECT_EQ(cut, unit) << text;
    }
}

TEST(GCNCBeamRecord, ReadsBackThroughTheModelsKeywordFactory) {
    GCNCBeam set("beam");
    set.position = {1.5, 2.25, 0};
    set.SetFlags(GOF_UNIT, true);
    set.type = BEAM_OUTER;
    set.depth = 1.25;
    set.step_z = 0.5;
    set.num = 4;
    set.diameter = 0.3;
    set.direction = -1;
    set.power = 75.0;
    set.feedxy = 12.5;
    set.process2 = true;
    set.retractZ = 6.0;
    TestTextStream out;
    set.WriteRecord(out.get(), nullptr, kCurrentFileVersion);
    const std::string written = out.Contents();
    TestTextStream in(written);
    // The keyword has to be consumed first, because the reading of a record goes on behind it.
    ASSERT_TRUE(ReadKeywordToken(in.get()).Is("#CNCBEAM"));
    GCNCKernova model;
    std::unique_ptr<GObject> read = model.CreateObjectForKeyword("#CNCBEAM", in.get());
    auto* back = GObjectAs<GCNCBeam>(read.get());
    ASSERT_NE(back, nullptr);
    TestTextStream again;
    back->WriteRecord(again.get(), nullptr, kCurrentFileVersion);
    // Comparing the two texts covers each field the record writes, also those without a check of
    // their own below. A field that is never written would not show here.
    EXPECT_EQ(again.Contents(), written);
    EXPECT_EQ(back->type, static_cast<uint32_t>(BEAM_OUTER));
    EXPECT_EQ(back->num, 4u);
    EXPECT_EQ(back->direction, -1);
    EXPECT_TRUE(back->process2);
    // One process flag is set and the other is not, so mixing up the two in writing or reading
    // would be noticed.
    EXPECT_FALSE(back->process1);
    EXPECT_DOUBLE_EQ(back->diameter, 0.3);
    EXPECT_TRUE(back->HasFlag(GOF_UNIT));
}

TEST(GCNCBeamRecord, NewSetTakesTheConfiguredDiameterWhenThereIsOne) {
    CodeListScope scope;
    // A configured diameter is taken over as it is. The undefined value must not reach the set and
    // becomes 0 instead.
    const std::pair<double, double> cases[] = {{0.8, 0.8}, {CNCUndefined, 0.0}};
    for (const auto& [configured, expected] : cases) {
        SCOPED_TRACE(configured);
        gCNCConfig.beam_diameter = configured;
        const GCNCBeam made({0, 0, 0}, "beam");
        EXPECT_DOUBLE_EQ(made.diameter, expected);
    }
}

TEST(GCNCBeamRecord, RecordWithoutDiameterReadsZero) {
    CodeListScope scope;
    // The configured 0.8 differs from the expected 0, so a reading that fell back on the
    // configuration for the absent line would be caught.
    gCNCConfig.beam_diameter = 0.8;
    GCNCBeam made({0, 0, 0}, "beam");
    TestTextStream out;
    made.WriteRecord(out.get(), nullptr, kCurrentFileVersion);
    std::string text = out.Contents();
    const size_t at = text.find("  diameter");
    ASSERT_NE(at, std::string::npos);
    // Removes the line together with its line break: the count runs from its first character to
    // one past the '\n'. A blank line left behind would make it a different record.
    text.erase(at, text.find('\n', at) + 1 - at);
    TestTextStream in(text);
    ASSERT_TRUE(ReadKeywordToken(in.get()).Is("#CNCBEAM"));
    GCNCBeam back;
    back.ReadRecord(in.get(), nullptr);
    EXPECT_DOUBLE_EQ(back.diameter, 0.0);
}

TEST_F(BeamProgram, SidesOffsetByHalfTheDiameterAndKeepTheContoursDirection) {
    struct Case {
        uint32_t type;
        int direction;
        double offset; // 0 on the contour, > 0 outside the square, < 0 inside
    };
    // Left and right refer to the contour's own direction, not to that of the cut. The square runs
    // counter-clockwise, so its left is the inside, and BEAM_LEFT stays at -0.5 even when the cut
    // runs backwards.
    const Case cases[] = {
        {BEAM_CENTRE, 1, 0.0}, {BEAM_LEFT, 1, -0.5},  {BEAM_INNER, 1, -0.5}, {BEAM_RIGHT, 1, 0.5},
        {BEAM_OUTER, 1, 0.5},  {BEAM_OUTER, -1, 0.5}, {BEAM_LEFT, -1, -0.5},
    };
    const GeoBer square(GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}));
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << row.type << " direction " << row.direction);
        program.DeleteAll();
        GCNCResetToolPosition();
        GCNCBeam& set = AddSquareSet();
        set.type = row.type;
        set.direction = row.direction;
        set.diameter = 1.0;
        set.depth = 1.0;
        const Rs274Run run = Generate(set);
        // This check measures a distance and knows no side, hence the absolute value. Which side
        // was cut is found from the midpoints below.
        EXPECT_TRUE(FeedsAlongContour(run.moves, square, std::fabs(row.offset), 0.0));
        // The signed area the cut sweeps: positive when it runs counter-clockwise like the square.
        double area = 0.0;
        bool outside = false;
        bool inside = false;
        for (const Rs274Move& move : run.moves) {
            // The cut lies at z = -1. Rapids and feeds that end above -0.5 are not part of the
            // loop and would falsify the area.
            if (move.kind == Rs274Move::Kind::Rapid || move.to.z > -0.5)
                continue;
            const std::vector<GeoVec3> points = Rs274Sample(move, 0.05);
            // The cross products add up to twice the enclosed area. Only the sign is used, so the
            // factor does not matter.
            for (size_t i = 1; i < points.size(); ++i)
                area += points[i - 1].x * points[i].y - points[i].x * points[i - 1].y;
            const GeoVec3 mid = Rs274PointAt(move, 0.5);
            // With an offset of 0.5 the midpoint of a side lies well beyond the margin of 0.1. On
            // the contour itself neither flag may be set, and the margin absorbs rounding there.
            outside = outside || mid.x < -0.1 || mid.x > 10.1 || mid.y < -0.1 || mid.y > 10.1;
            inside = inside || (mid.x > 0.1 && mid.x < 9.9 && mid.y > 0.1 && mid.y < 9.9);
        }
        EXPECT_EQ(area > 0.0, row.direction > 0) << area;
        EXPECT_EQ(outside, row.offset > 0.0);
        EXPECT_EQ(inside, row.offset < 0.0);
    }
}

TEST_F(BeamProgram, OpenContoursAreCutBesideTheirSideOrNotAtAll) {
    struct Case {
        uint32_t type;
        int direction;
        bool cut;
        double y;      // the height of the cut beside the line from (0, 0) to (10, 0)
        double startX; // where the cut starts
    };
    // For an open contour the side again follows the contour: BEAM_LEFT stays at y = 0.5 when cut
    // backwards and merely starts at x = 10. BEAM_CENTRE ignores the direction. An open line has
    // no inside or outside, so BEAM_INNER and BEAM_OUTER cut nothing.
    const Case cases[] = {
        {BEAM_CENTRE, 1, true, 0.0, 0.0}, {BEAM_CENTRE, -1, true, 0.0, 0.0}, // own direction always
        {BEAM_LEFT, 1, true, 0.5, 0.0},   {BEAM_RIGHT, 1, true, -0.5, 0.0},  {BEAM_LEFT, -1, true, 0.5, 10.0},
        {BEAM_INNER, 1, false, 0.0, 0.0}, {BEAM_OUTER, 1, false, 0.0, 0.0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << row.type << " direction " << row.direction);
        program.DeleteAll();
        GCNCResetToolPosition();
        auto made = std::make_unique<GCNCBeam>("beam");
        made->power = 50.0;
        made->feedxy = 10.0;
        made->type = row.type;
        made->direction = row.direction;
        made->diameter = 1.0;
        made->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, "line"));
        GCNCBeam& set = AddSet(std::move(made));
        const Rs274Run run = Generate(set);
        std::vector<Rs274Move> cuts;
        for (const Rs274Move& move : run.moves) {
            if (move.kind != Rs274Move::Kind::Rapid)
                cuts.push_back(move);
        }
        ASSERT_EQ(!cuts.empty(), row.cut) << text;
        if (!row.cut) {
            // A contour that is not cut must not leave its name in the program either.
            EXPECT_EQ(text.find("(line)"), std::string::npos) << text;
            continue;
        }
        EXPECT_NEAR(cuts.front().from.x, row.startX, 1e-3);
        double length = 0.0;
        for (const Rs274Move& cut : cuts) {
            EXPECT_NEAR(cut.from.y, row.y, 1e-3);
            EXPECT_NEAR(cut.to.y, row.y, 1e-3);
            length += Rs274MoveLength(cut);
        }
        EXPECT_NEAR(length, 10.0, 1e-3);
    }
}

TEST_F(BeamProgram, BeamLeadOfTheSetEntersAndLeavesOffTheContour) {
    struct Case {
        double overlap;
        double alongContour; // cut on the contour: the loop with its overlap, or without its bridge
    };
    // The loop is 40 long. A positive overlap is cut twice, giving 42, and a negative one stays
    // uncut as a bridge, giving 38.
    const Case cases[] = {{2.0, 42.0}, {-2.0, 38.0}, {0.0, 40.0}};
    const GeoSeg square = GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0});
    for (const Case& row : cases) {
        SCOPED_TRACE(row.overlap);
        program.DeleteAll();
        GCNCResetToolPosition();
        GCNCBeam& set = AddSquareSet();
        auto lead = std::make_unique<GCNCBeamLead>(GeoVec3{5, 0, 0});
        lead->overlap = row.overlap;
        set.InsertOwnedAfter(std::move(lead));
        const Rs274Run run = Generate(set);
        EXPECT_TRUE(BeamOnlyWhileCutting(MovesWithBeam(run)));
        std::vector<Rs274Move> cuts;
        for (const Rs274Move& move : run.moves) {
            if (move.kind != Rs274Move::Kind::Rapid)
                cuts.push_back(move);
        }
        ASSERT_FALSE(cuts.empty()) << text;
        // The start and the end of the cut must be clear of the contour, so that the marks of
        // switching the beam do not fall on the part's edge.
        EXPECT_GT(square.DistanceXY(cuts.front().from), 0.5) << text;
        EXPECT_GT(square.DistanceXY(cuts.back().to), 0.5) << text;
        double along = 0.0;
        for (const Rs274Move& cut : cuts) {
            const std::vector<GeoVec3> points = Rs274Sample(cut, 0.05);
            // A move counts only if its whole length lies on the contour. The leads touch it with
            // one end and would otherwise be added to the length.
            if (std::all_of(points.begin(), points.end(),
                            [&](const GeoVec3& point) { return square.DistanceXY(point) < 1e-3; }))
                along += Rs274MoveLength(cut);
        }
        EXPECT_NEAR(along, row.alongContour, 1e-3) << text;
    }
}

TEST_F(BeamProgram, EverySetSwitchesTheBeamOnForItsFirstCut) {
    struct Case {
        double firstPower;
        double secondPower;
        int beamOnLines;
    };
    const Case cases[] = {
        {50.0, 50.0, 2}, // the same power again: the second set switches the beam on anew
        {0.0, 0.0, 0},   // power 0: the beam stays off, no beam-on line
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.firstPower);
        program.DeleteAll();
        GCNCResetToolPosition();
        GCNCBeam& first = AddSquareSet();
        first.power = row.firstPower;
        GCNCBeam& second = AddSquareSet();
        second.power = row.secondPower;
        // Writes the first set into the same program without interpreting it. Generate then adds
        // the second, so both `text` and the run cover the two sets, and the cut length is 2 * 40
        // = 80 even at power 0.
        first.GenerateCode();
        const Rs274Run run = Generate(second);
        int beamOn = 0;
        for (size_t at = text.find("M03"); at != std::string::npos; at = text.find("M03", at + 1))
            ++beamOn;
        EXPECT_EQ(beamOn, row.beamOnLines) << text;
        EXPECT_NEAR(CutLengthAt(run, 0.0), 80.0, 1e-3);
    }
}

TEST_F(BeamProgram, UndefinedDepthOrStepIsAnErrorAndCutsNothing) {
    // Each round leaves one of the two values undefined and the other valid. The conditional
    // expression below names a field, so the assignment goes straight into the set.
    for (bool stepMissing : {false, true}) {
        SCOPED_TRACE(stepMissing);
        program.DeleteAll();
        GCNCResetToolPosition();
        GCNCBeam& set = AddSquareSet();
        (stepMissing ? set.step_z : set.depth) = CNCUndefined;
        const Rs274Run run = Generate(set);
        EXPECT_NE(text.find("milling depth not specified"), std::string::npos) << text;
        for (const Rs274Move& move : run.moves)
            EXPECT_EQ(move.kind, Rs274Move::Kind::Rapid) << "canonical line " << move.canonLine;
    }
}

TEST_F(BeamProgram, BridgeWithOverhangDetoursOnRoundedLegs) {
    GCNCBeam& set = AddSquareSet();
    // The contour is left at x = 4 and x = 6, half the width either side of the tab. The overhang
    // of 1 is the length of the legs and 0.5 the radius of their rounding.
    AddBridge(set, 5.0, 2.0, 1.0, 0.5);
    const Rs274Run run = Generate(set);
    const std::vector<BeamMove> moves = MovesWithBeam(run);
    EXPECT_TRUE(BeamOnlyWhileCutting(moves));
    // The legs reach 1 mm to the left of the bottom side, which runs along +X; the beam crosses
    // between them switched off.
    const auto across = std::find_if(moves.begin(), moves.end(), [](const BeamMove& entry) {
        return entry.move.kind == Rs274Move::Kind::Rapid && Near(entry.move.from, {4, 1, 0}) &&
               Near(entry.move.to, {6, 1, 0});
    });
    ASSERT_NE(across, moves.end()) << text;
    bool rounded = false;
    for (const BeamMove& entry : moves) {
        if (entry.move.kind == Rs274Move::Kind::Rapid)
            continue;
        // The radius is measured from the arc's centre to its end point. One arc of radius 0.5 is
        // enough to show that the tab's rounding reached the program.
        rounded = rounded || (entry.move.kind == Rs274Move::Kind::Arc &&
                              std::fabs(std::hypot(entry.move.to.x - entry.move.centerX,
                                                   entry.move.to.y - entry.move.centerY) -
                                        0.5) < 1e-3);
        // The material of the bridge, between the legs, is never cut.
        for (const GeoVec3& point : Rs274Sample(entry.move, 0.05)) {
            // The box stays 0.01 inside the legs at x = 4 and 6 and below their ends at y = 1,
            // where cutting is allowed, and reaches a little beyond the contour downwards.
            EXPECT_FALSE(point.x > 4.01 && point.x < 5.99 && point.y < 0.99 && point.y > -0.5)
                << point.x << " " << point.y << " at canonical line " << entry.move.canonLine;
        }
    }
    EXPECT_TRUE(rounded) << text;
}

// Past a tab the rest of an offset path, the rounded corners included, is cut as it was planned:
// every beam-on point lies the beam's radius outside the square, but for the tab's legs, and the
// path is cut all round but across the tab.
TEST_F(BeamProgram, OffsetPathPastATabKeepsItsCorners) {
    GCNCBeam& set = AddSquareSet();
    set.type = BEAM_OUTER;
    set.diameter = 0.2;
    AddBridge(set, 4.0, 1.0, 1.0, 0.5);
    const Rs274Run run = Generate(set);
    const std::vector<BeamMove> moves = MovesWithBeam(run);
    EXPECT_TRUE(BeamOnlyWhileCutting(moves));
    const auto outside = [](const GeoVec3& p) {
        // Distance from the square: clamping gives the nearest point of the square, so the result
        // is 0 inside it. About a corner the points at distance 0.1 form a quarter circle, just as
        // the offset path does.
        return std::hypot(p.x - std::clamp(p.x, 0.0, 10.0), p.y - std::clamp(p.y, 0.0, 10.0));
    };
    // The tab's legs leave the path 0.6 either side of it for 1 mm downwards, rounded towards it.
    const auto onLeg = [](const GeoVec3& p) {
        // 1.101 across is the leg at 0.6, half the tab's width plus the beam's radius, then the
        // rounding of 0.5 and 0.001 of slack. Downwards it is the offset of 0.1, the overhang of 1
        // and the same slack.
        return p.y < -0.1 && p.y > -1.101 && std::fabs(p.x - 4.0) < 1.101;
    };
    std::vector<GeoVec3> cut;
    for (const BeamMove& entry : moves) {
        if (!entry.beamOn || entry.move.kind == Rs274Move::Kind::Rapid)
            continue;
        for (const GeoVec3& point : Rs274Sample(entry.move, 0.02)) {
            ASSERT_TRUE(std::fabs(outside(point) - 0.1) < 1e-3 || onLeg(point))
                << point.x << " " << point.y << " at canonical line " << entry.move.canonLine << "\n"
                << text;
            cut.push_back(point);
        }
    }
    // The path: the sides 0.1 outside, and quarter circles about the corners.
    std::vector<GeoVec3> path;
    for (int i = 1; i < 100; ++i) {
        const double t = 0.1 * i;
        // The legs with their rounding end 1.1 from the tab's centre, and 0.05 more keeps the
        // expected points clear of them. The other three sides carry no tab and are expected in
        // full.
        if (std::fabs(t - 4.0) > 1.15) // the tab, its legs and their rounding
            path.push_back({t, -0.1, 0});
        path.insert(path.end(), {{10.1, t, 0}, {t, 10.1, 0}, {-0.1, t, 0}});
    }
    for (const GeoVec3& corner :
         {GeoVec3{0, 0, 0}, GeoVec3{10, 0, 0}, GeoVec3{10, 10, 0}, GeoVec3{0, 10, 0}}) {
        for (int i = 0; i < 16; ++i) {
            const double angle = std::numbers::pi * i / 8.0;
            const GeoVec3 point{corner.x + 0.1 * std::cos(angle), corner.y + 0.1 * std::sin(angle), 0};
            // Of the 16 points about a corner this keeps those on the outer quarter. At (0, 0)
            // these are the five from 180 to 270 degrees; the rest lie nearer to the square or
            // inside it.
            if (std::fabs(outside(point) - 0.1) < 1e-6)
                path.push_back(point);
        }
    }
    for (const GeoVec3& point : path) {
        // The reverse of the check above: there no cut point may leave the path, here no point of
        // the path may be missing. The cut was sampled at steps of 0.02, so a point that is cut
        // has a sample within that distance.
        EXPECT_TRUE(
            std::any_of(cut.begin(), cut.end(),
                        [&](const GeoVec3& p) { return std::hypot(p.x - point.x, p.y - point.y) < 0.02; }))
            << "the path at " << point.x << " " << point.y << " is not cut";
    }
}

TEST(GCNCBeamRecord, CloneCopiesEveryFieldAndTheChildren) {
    GCNCBeam set("beam");
    set.type = BEAM_RIGHT;
    set.depth = 2.0;
    set.step_z = 0.75;
    set.num = 2;
    set.diameter = 0.4;
    set.direction = -1;
    set.power = 80.0;
    set.feedxy = 15.0;
    set.process1 = true;
    set.retractZ = 9.0;
    // The loop gives the clone a child to copy as well, which must not be lost or left out of the
    // comparison.
    AddRectangleLoop(set, 0, 0, 4, 4);
    EXPECT_TRUE(CloneMatches(set));
}
