// Tests of the code-line objects and the code list: durations, which lines the text shows,
// boxes, the used-tool table, simulation seeks and drawing, and the state a new generation
// starts from.
#include "cncconfig/GCNCCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "model/GDevice.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/model/PointListDevice.h"

namespace {

// One row of the duration table. The feeds go into the run state before the line is built, `rapid`
// picks the line class, and `expected` is the run time in seconds for feeds in mm/s.
struct DurationCase {
    const char* name;
    double feedxy;
    double feedz;
    GeoVec3 from;
    GeoVec3 to;
    bool rapid;
    double expected;
};

} // namespace

TEST(GCNCCodeLine, DurationsFollowTheFeedsInEffectAtConstruction) {
    // The vertical cut covers 5 mm, so it takes 5 / 10 = 0.5, or 5 / 20 = 0.25 when feedxy stands
    // in. The sideways cut is 50 long (30, 40), giving 50 / 20 = 2.5. For the rapids, 40 in 0.04
    // means 1000 across and 50 in 0.1 means 500 in Z. The last rapid already starts at the height
    // its target is cut down to, so no travel remains.
    const DurationCase cases[] = {
        {"vertical cut at feedz", 20.0, 10.0, {0, 0, 0}, {0, 0, -5}, false, 0.5},
        {"vertical cut without feedz takes feedxy", 20.0, CNCUndefined, {0, 0, 0}, {0, 0, -5}, false, 0.25},
        {"sideways cut at feedxy", 20.0, 10.0, {0, 0, 0}, {30, 40, 0}, false, 2.5},
        {"no feed defined lasts a microsecond",
         CNCUndefined,
         CNCUndefined,
         {0, 0, 0},
         {30, 40, 0},
         false,
         1e-6},
        {"rapid by the larger horizontal travel", 0, 0, {0, 0, 50}, {30, 40, 50}, true, 0.04},
        {"inclined rapid ignores its Z travel", 0, 0, {0, 0, 50}, {30, 40, 0}, true, 0.04},
        {"vertical rapid at rapid_z", 0, 0, {0, 0, 50}, {0, 0, 0}, true, 0.1},
        {"rapid above the Z travel is capped there", 0, 0, {0, 0, 250}, {0, 0, 1000000}, true, 0.0},
    };
    for (const DurationCase& row : cases) {
        SCOPED_TRACE(row.name);
        CodeListScope scope;
        // The feeds must be set before the line is constructed, because the constructor takes them
        // from the run state.
        SetFeeds(row.feedxy, row.feedz);
        std::unique_ptr<GCNCCodeLine> line;
        if (row.rapid)
            line = std::make_unique<GCNCCodeRapid>(LinePiece(row.from, row.to));
        else
            line = std::make_unique<GCNCCodeRough>(LinePiece(row.from, row.to));
        // The tolerance stays well below a microsecond, so the row without feeds can still tell
        // 1e-6 from zero.
        EXPECT_NEAR(line->Duration(), row.expected, 1e-9);
        // The feeds are read once: a later change does not reach the line.
        SetFeeds(1000.0, 1000.0);
        EXPECT_NEAR(line->Duration(), row.expected, 1e-9);
    }
}

// The axes travel 30 and 40, so the time is 40 / 100 = 0.4. Timing by the path length of 50 would
// give 0.5 instead.
TEST(GCNCCodeLine, RapidWithRapidSpeed100LastsByItsLongerAxis) {
    CodeListScope scope;
    gCNCConfig.rapid_xy = 100.0;
    const GCNCCodeRapid rapid(LinePiece({0, 0, 50}, {30, 40, 50}));
    EXPECT_NEAR(rapid.Duration(), 0.4, 1e-12);
}

TEST(GCNCCodeLine, CommandToolAndPowerLinesLastAMicrosecond) {
    CodeListScope scope;
    EXPECT_DOUBLE_EQ(GCNCCodeCommand("M03", true).Duration(), 1e-6);
    EXPECT_DOUBLE_EQ(GCNCCodeTool("M06 T1", 1, 3.0, -1.0).Duration(), 1e-6);
    EXPECT_DOUBLE_EQ(GCNCCodePower(CNCToolParams()).Duration(), 1e-6);
    // A motion line of the plain segment class has no run time, although its piece is 10 long and
    // the other lines here get at least the microsecond.
    EXPECT_DOUBLE_EQ(GCNCCodeSeg(LinePiece({0, 0, 0}, {10, 0, 0})).Duration(), 0.0);
}

TEST(GCNCCodeLine, EmittedOnlyWhenTheMachineWouldMove) {
    struct Case {
        const char* name;
        GeoSeg piece;
        bool expected;
    };
    CodeListScope scope;
    gCNCConfig.safety_z = 5.0;
    // The first and third rows share the start (3, 4, 8): ending at 5 drops the move, ending at 2
    // keeps it. The second row ends at 5 too but comes from below, so direction counts as well as
    // the end height. The circle shows that comparing start and end alone is not enough, since
    // they coincide there.
    const Case cases[] = {
        {"descent onto the safety height is left out", LinePiece({3, 4, 8}, {3, 4, 5}), false},
        {"rise onto the safety height is written", LinePiece({3, 4, 2}, {3, 4, 5}), true},
        {"descent below the safety height is written", LinePiece({3, 4, 8}, {3, 4, 2}), true},
        {"a move within the resolution is left out", LinePiece({3, 4, 2}, {3.0004, 4.0004, 2.0004}), false},
        {"a sideways move onto the safety height is written", LinePiece({0, 4, 8}, {3, 4, 5}), true},
        {"a full circle returns to its start and still cuts", GeoSegMakeCircle({0, 0, -1}, 10.0), true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(GCNCCodeRapid(row.piece).IsEmitted(), row.expected);
        EXPECT_EQ(GCNCCodeRough(row.piece).IsEmitted(), row.expected);
    }
    EXPECT_TRUE(GCNCCodeCommand("M05", true).IsEmitted());
    // A command without text leaves nothing to write, so it counts as not emitted even though it
    // is the same class as the M05 line.
    EXPECT_FALSE(GCNCCodeCommand("", true).IsEmitted());
    EXPECT_FALSE(GCNCCodeInit({1, 2, 3}).IsEmitted());
    EXPECT_FALSE(GCNCCodePower(CNCToolParams()).IsEmitted());
}

// X and Y of the given point are kept, while its Z of -3 is replaced by the configured safety
// height.
TEST(GCNCCodeLine, InitLineStandsAtTheSafetyHeight) {
    CodeListScope scope;
    gCNCConfig.safety_z = 42.0;
    const GCNCCodeInit init({7, 8, -3});
    EXPECT_TRUE(GeoVec3NearlyEqual(init.EndPoint(), {7, 8, 42}));
}

TEST(GCNCCodeLine, CloneLineKeepsTheClassAndTakesTheNewText) {
    CodeListScope scope;
    const GCNCCodeTool tool("M06 T4", 4, 3.0, 0.5);
    const auto toolCopy = tool.CloneLine("T4 M06");
    // The clone comes back as a base-class pointer, so the cast is what proves that the class
    // survived. The raw pointer is valid only while toolCopy owns the line.
    const auto* copiedTool = dynamic_cast<const GCNCCodeTool*>(toolCopy.get());
    ASSERT_NE(copiedTool, nullptr);
    EXPECT_EQ(copiedTool->Text(), "T4 M06");
    EXPECT_EQ(copiedTool->ToolNumber(), 4);
    EXPECT_DOUBLE_EQ(copiedTool->ToolRadius(), 3.0);
    EXPECT_DOUBLE_EQ(copiedTool->TipRadius(), 0.5);

    const GCNCCodeError error(";  ERROR: x", true);
    // The clone is a temporary that is destroyed at the end of this statement, so its pointer may
    // be compared here but not kept.
    EXPECT_NE(dynamic_cast<const GCNCCodeError*>(error.CloneLine("y").get()), nullptr);
    const GCNCCodeCommand percent("%", false);
    const auto percentCopy = percent.CloneLine("%1");
    EXPECT_FALSE(static_cast<const GCNCCodeCommand&>(*percentCopy).IsNumbered());
    const GCNCCodeOrigin origin({1, 2, 3}, "G54", true);
    const auto originCopy = origin.CloneLine("G55");
    ASSERT_NE(dynamic_cast<const GCNCCodeOrigin*>(originCopy.get()), nullptr);
    EXPECT_TRUE(GeoVec3NearlyEqual(originCopy->EndPoint(), {1, 2, 3}));

    // A motion line is rebuilt, so its run time follows the feeds in effect now.
    SetFeeds(10.0, 10.0);
    // The piece is 10 long: built at feed 10 it lasts 1 second, and its clone, built at feed 20,
    // lasts 0.5. The original keeps its time.
    const GCNCCodeRough rough(LinePiece({0, 0, 0}, {10, 0, 0}));
    SetFeeds(20.0, 20.0);
    const auto roughCopy = rough.CloneLine("ignored");
    ASSERT_NE(dynamic_cast<const GCNCCodeRough*>(roughCopy.get()), nullptr);
    EXPECT_NEAR(rough.Duration(), 1.0, 1e-12);
    EXPECT_NEAR(roughCopy->Duration(), 0.5, 1e-12);
}

TEST(GCNCCode, ExtentsTakeArcExtremesAndCapRapids) {
    CodeListScope scope;
    gCNCConfig.range_z = 250.0;
    GCNCCode list;
    EXPECT_TRUE(list.Extents().IsEmpty());
    // A half circle from (30, 30) clockwise over (40, 40) to (50, 30): its top at y = 40 lies on
    // neither end.
    list.AppendLine(
        std::make_unique<GCNCCodeRough>(ArcPiece({40, 30, -2}, {30, 30, -2}, {50, 30, -2}, true)));
    // The target height of 1000000 counts only up to range_z. Without that cap the box would reach
    // far above the machine instead of ending at 250.
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({50, 30, -2}, {50, 30, 1000000})));
    const CNCCodeBox box = list.Extents();
    EXPECT_NEAR(box.min.x, 30.0, 1e-9);
    EXPECT_NEAR(box.max.x, 50.0, 1e-9);
    EXPECT_NEAR(box.min.y, 30.0, 1e-9);
    EXPECT_NEAR(box.max.y, 40.0, 1e-9);
    EXPECT_NEAR(box.min.z, -2.0, 1e-9);
    EXPECT_NEAR(box.max.z, 250.0, 1e-9);
}

// A known number returns its existing index, a new one is appended. After 7 and 3, the numbers
// from 100 on fill indexes 2 to 254, which is 253 numbers, so 352 is the last to fit.
TEST(GCNCCode, UsedToolTableKeepsTheFirst255DistinctNumbers) {
    GCNCCode list;
    EXPECT_EQ(list.AddUsedTool(7), 0);
    EXPECT_EQ(list.AddUsedTool(3), 1);
    EXPECT_EQ(list.AddUsedTool(7), 0);
    for (int32_t number = 100; number < 400; ++number)
        list.AddUsedTool(number);
    ASSERT_EQ(list.UsedTools().size(), GCNCCode::kMaxUsedTools);
    EXPECT_EQ(list.UsedTools()[2], 100);
    EXPECT_EQ(list.UsedTools().back(), 352);
    // A full table refuses a new number with -1, yet still finds one it already holds, as the next
    // check shows.
    EXPECT_EQ(list.AddUsedTool(399), -1);
    EXPECT_EQ(list.AddUsedTool(352), 254);
}

namespace {

// Three moves, a tool change and a power line, written so that every line has its id.
void FillSimulatedProgram(GCNCCode& list) {
    // These feeds have to be in effect before the cutting lines are built, since their run times
    // depend on them.
    SetFeeds(10.0, 10.0);
    list.AppendLine(std::make_unique<GCNCCodeTool>("M06 T2", 2, 3.0, 0.25));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({0, 0, 100}, {10, 0, 100})));
    list.AppendLine(std::make_unique<GCNCCodePower>(CNCToolParams()));
    list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({10, 0, 100}, {10, 0, 90})));
    list.AppendLine(std::make_unique<GCNCCodeEdge>(LinePiece({10, 0, 90}, {20, 0, 90})));
    std::string text;
    // The text itself is thrown away; the walk is needed for the ids it hands out. The tool line
    // gets 0, the rapid 1, the rough cut 2 and the edge cut 3, while the power line writes nothing
    // and takes no id.
    list.WriteLines(text);
}

} // namespace

TEST(GCNCCode, LineSeekBeyondTheEndAppliesEveryWrittenLine) {
    CodeListScope scope;
    GCNCCode list;
    FillSimulatedProgram(list);
    ASSERT_EQ(list.NextLineId(), 4);
    list.RewindAndSeekLine(1000);
    EXPECT_EQ(list.SimulationLineId(), 3);
    const GCNCCodeLine* last = static_cast<const GCNCCodeLine*>(list.LastChild());
    // A line seek puts the clock in the middle of the line it reached, although the position
    // checked below is already that line's end.
    EXPECT_NEAR(list.SimulationTime(), last->StartTime() + last->Duration() / 2.0, 1e-12);
    EXPECT_TRUE(GeoVec3NearlyEqual(list.SimulationState().modalPosition, {20, 0, 90}));
    // The edge move was reached last: the simulated tool is drawn as an edge tool.
    EXPECT_EQ(list.SimulationState().motionKind, CNCMotionKind::Edge);
    // The radii come from the tool line at the start of the program and must outlast the moves
    // after it.
    EXPECT_DOUBLE_EQ(list.SimulationState().toolRadius, 3.0);
    EXPECT_DOUBLE_EQ(list.SimulationState().tipRadius, 0.25);
}

TEST(GCNCCode, TimeSeekAtZeroAppliesExactlyTheLinesThatStartThen) {
    CodeListScope scope;
    GCNCCode list;
    FillSimulatedProgram(list);
    list.SimulationState().tipRadius = 0.75;
    list.RewindAndSeekTime(0.0);
    // The tool line starts at 0; the rapid after it starts a microsecond later.
    EXPECT_EQ(list.SimulationLineId(), 0);
    EXPECT_DOUBLE_EQ(list.SimulationTime(), 0.0);
    // The rapid has not been applied yet, so the tool stands at the rapid's start, not at its end
    // (10, 0, 100).
    EXPECT_TRUE(GeoVec3NearlyEqual(list.SimulationState().modalPosition, {0, 0, 100}));
    EXPECT_EQ(list.SimulationState().motionKind, CNCMotionKind::Rapid);
    EXPECT_DOUBLE_EQ(list.SimulationState().toolRadius, 3.0);

    // The line seek drops the tip radius before it walks; a seek that reaches no tool line
    // leaves the simulation without a tool.
    GCNCCode bare;
    bare.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({0, 0, 100}, {10, 0, 100})));
    std::string text;
    bare.WriteLines(text);
    bare.SimulationState().tipRadius = 0.75;
    // The time seek has to run before the line seek, because it is expected to leave the preset
    // tip radius of 0.75 alone and the line seek would wipe it.
    bare.RewindAndSeekTime(10.0);
    EXPECT_DOUBLE_EQ(bare.SimulationState().tipRadius, 0.75);
    bare.RewindAndSeekLine(10);
    EXPECT_DOUBLE_EQ(bare.SimulationState().tipRadius, -1.0);
    EXPECT_DOUBLE_EQ(bare.SimulationState().toolRadius, -1.0);
}

// A power line adds no text and uses up no id, but the walk must still pass through it: its feeds
// have to reach the emitter for the lines that follow.
TEST(GCNCCode, SkippedPowerLineStillChangesTheFeeds) {
    CodeListScope scope;
    GCNCCode list;
    CNCToolParams block;
    block.feedxy = 7.0;
    block.feedz = 3.0;
    list.AppendLine(std::make_unique<GCNCCodePower>(block));
    std::string text;
    list.WriteLines(text);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(list.NextLineId(), 0);
    EXPECT_DOUBLE_EQ(GCNCRun().emitter.params.feedxy, 7.0);
    EXPECT_DOUBLE_EQ(GCNCRun().emitter.params.feedz, 3.0);
    // -1 marks a line that took no id in the walk.
    EXPECT_EQ(static_cast<const GCNCCodeLine*>(list.FirstChild())->LineId(), -1);
}

TEST(GCNCCode, ResetEmitterLeavesNothingOfAnEarlierRun) {
    CodeListScope scope;
    // Each field is first given a value other than its starting one, flags included, so a field
    // the reset forgets shows up below.
    GCNCRun().emitter.workTexts[0] = "pocket";
    GCNCRun().emitter.tipRadius = 2.0;
    GCNCRun().emitter.params.feedxy = 99.0;
    GCNCRun().emitter.modalPosition = {1, 2, 3};
    GCNCRun().emitter.forceXY = false;
    GCNCRun().emitter.lastFeed = 12.0;
    GCNCRun().emitter.spindleSpeed = 5000.0;
    GCNCRun().emitter.toolLengthPending = true;
    GCNCRun().emitter.process1On = true;
    GCNCRun().emitter.firstMove = false;
    GCNCRun().emitter.toolNumber = 4;
    GCNCRun().emitter.origin = {5, 5, 5};
    GCNCRun().emitter.originText = "G55";
    GCNCCodeResetEmitter();
    const CNCEmitterState fresh;
    EXPECT_EQ(GCNCRun().emitter.workTexts, fresh.workTexts);
    EXPECT_DOUBLE_EQ(GCNCRun().emitter.tipRadius, -1.0);
    EXPECT_TRUE(GCNCRun().emitter.params.Equals(CNCToolParams()));
    // The position becomes invalid rather than (0, 0, 0), which would be a real place. The origin
    // does go back to zero.
    EXPECT_FALSE(GeoVec3IsValid(GCNCRun().emitter.modalPosition));
    EXPECT_TRUE(GCNCRun().emitter.forceXY);
    EXPECT_DOUBLE_EQ(GCNCRun().emitter.lastFeed, 0.0);
    EXPECT_DOUBLE_EQ(GCNCRun().emitter.spindleSpeed, 0.0);
    EXPECT_FALSE(GCNCRun().emitter.toolLengthPending);
    EXPECT_FALSE(GCNCRun().emitter.process1On);
    EXPECT_TRUE(GCNCRun().emitter.firstMove);
    EXPECT_EQ(GCNCRun().emitter.toolNumber, 0);
    EXPECT_TRUE(GeoVec3NearlyEqual(GCNCRun().emitter.origin, {0, 0, 0}));
    EXPECT_TRUE(GCNCRun().emitter.originText.empty());
}

TEST(GCNCCode, RestartEmptiesTheListAndItsTables) {
    CodeListScope scope;
    GCNCCode list;
    FillSimulatedProgram(list);
    list.AddUsedTool(2);
    list.SetOrigin({1, 2, 3}, "G54");
    list.WorkTexts()[1] = "contour";
    list.ReportMessage("  ERROR: x");
    list.Restart();
    EXPECT_EQ(list.FirstChild(), nullptr);
    EXPECT_TRUE(list.UsedTools().empty());
    EXPECT_TRUE(list.Messages().empty());
    EXPECT_TRUE(list.WorkTexts()[1].empty());
    EXPECT_TRUE(list.OriginText().empty());
    EXPECT_TRUE(GeoVec3NearlyEqual(list.OriginPoint(), {0, 0, 0}));
    EXPECT_EQ(list.NextLineId(), 0);
    // -1 means no simulation time is set. It has to differ from 0, which is a valid moment at
    // which the first line already applies.
    EXPECT_DOUBLE_EQ(list.SimulationTime(), -1.0);
}

TEST(GCNCCode, OriginTargetMakesTheOriginCurrentAndAppendsItsLine) {
    CodeListScope scope;
    GCNCCode list;
    // The calls go through the target interface, so the test covers what code sees that knows the
    // list only as a GCNCCodeTarget.
    GCNCCodeTarget& target = list;
    target.SetOrigin({10, 20, 0}, "G54");
    target.AppendOriginLine("G54", true, {10, 20, 0});
    // The shared emitter state holds the new origin at once, before any text has been written from
    // the list.
    EXPECT_TRUE(GeoVec3NearlyEqual(GCNCRun().emitter.origin, {10, 20, 0}));
    EXPECT_EQ(GCNCRun().emitter.originText, "G54");
    const auto* line = dynamic_cast<const GCNCCodeOrigin*>(list.FirstChild());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->Text(), "G54");
    EXPECT_TRUE(GeoVec3NearlyEqual(line->EndPoint(), {10, 20, 0}));
}

TEST(GCNCCode, OnlyCodeLinesEnterTheList) {
    GCNCCode list;
    EXPECT_FALSE(list.AcceptsChild(nullptr));
    // A plain GList is refused, so code that walks the children may cast them to GCNCCodeLine
    // without checking.
    GList other;
    EXPECT_FALSE(list.AcceptsChild(&other));
    const GCNCCodeCommand command("M03", true);
    EXPECT_TRUE(list.AcceptsChild(&command));
}

TEST(GCNCCode, AListHoldingAProgramCopiesWithoutIt) {
    CodeListScope scope;
    GList model;
    model.InsertOwnedAfter(std::make_unique<GList>("drawing"));
    // The model owns the program; this pointer only borrows it, to put a line in before the copy
    // is made.
    auto* program =
        static_cast<GCNCCode*>(model.InsertOwnedAfter(std::make_unique<GCNCCode>(nullptr, "CNC path")));
    program->AppendLine(std::make_unique<GCNCCodeCommand>("M03", true));
    const auto copy = model.Clone();
    const auto* copiedList = static_cast<const GList*>(copy.get());
    ASSERT_NE(copiedList->FirstChild(), nullptr);
    EXPECT_EQ(copiedList->FirstChild()->Name(), "drawing");
    // The drawing has no successor in the copy, so the program was left out entirely rather than
    // copied as an empty list.
    EXPECT_EQ(copiedList->FirstChild()->Next(), nullptr);
}

namespace {

// Returns -1e9 when there are no points, which lies far below any X used here.
double FarthestX(const std::vector<GeoVec3>& points) {
    double x = -1e9;
    for (const GeoVec3& point : points)
        x = std::max(x, point.x);
    return x;
}

} // namespace

// The program's first cut is written after an approach (up above its start, down to it): while
// the simulation is in that approach the tool stands at the cut's start and nothing of the cut
// is drawn; the cut then runs over its own time.
TEST(GCNCCode, SimulationShowsTheCutOnlyAfterTheApproach) {
    CodeListScope scope;
    gCNCConfig.rapid_z = 10.0;
    SetFeeds(20.0, 5.0);
    GCNCCode list;
    list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({5, 5, -1}, {25, 5, -1})));
    // Approaches are planned once the cuts are in the list and before the text is written. The
    // cut's total duration then includes the way to its start.
    list.PlanApproaches();
    std::string text;
    list.WriteLines(text);
    const auto* cut = static_cast<const GCNCCodeSeg*>(list.FirstLine());
    ASSERT_TRUE(cut->IsApproached());
    // Duration covers approach and cut together, OwnDuration only the cut: 20 mm at feed 20, so 1
    // second.
    const double approach = cut->Duration() - cut->OwnDuration();
    ASSERT_GT(approach, 1.0);
    EXPECT_NEAR(cut->OwnDuration(), 1.0, 1e-12);

    struct Moment {
        double time;
        double farthestX; // of the cut drawn so far (-1e9: nothing drawn)
        double toolX;
    };
    // Half a second into the cut the tool has covered 10 mm from X 5, so both the drawing and the
    // tool reach 15. The last moment stops 1e-9 short of the end to stay inside the cut, which
    // shifts X by only 2e-8, well within the tolerance.
    for (const Moment& moment : {Moment{0.5 * approach, -1e9, 5.0}, Moment{approach + 0.5, 15.0, 15.0},
                                 Moment{approach + 1.0 - 1e-9, 25.0, 25.0}}) {
        SCOPED_TRACE(moment.time);
        // The seek comes before the drawing, since Draw shows the cut as far as the simulation has
        // reached. A new device for each moment keeps earlier points out of the result.
        list.RewindAndSeekTime(moment.time);
        PointListDevice device;
        list.Draw(device);
        if (moment.farthestX < -1e8)
            EXPECT_TRUE(device.points.empty());
        else
            EXPECT_NEAR(FarthestX(device.points), moment.farthestX, 1e-6);
        EXPECT_NEAR(list.SimulationState().modalPosition.x, moment.toolX, 1e-6);
    }
}
