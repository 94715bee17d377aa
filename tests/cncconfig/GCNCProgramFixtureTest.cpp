// Programs of the default configuration, kept as fixture files and run through a real G-code
// interpreter: the text must stay byte for byte what it was, the interpreter must accept every
// line, and the moves it reads back must be the ones the code list describes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "cncconfig/GCNCCode.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/cncconfig/ProgramExamples.h"
#include "tests/support/GCodeArcs.h"
#include "tests/support/Rs274.h"
#include "tests/support/SourceTree.h"

namespace {

// One program under test: DefaultProgram runs configure on a freshly reset configuration, then
// build on an empty list, and turns the result into text.
struct ProgramCase {
    // Names the stored program (name + ".ngc" in the fixture folder) and labels the failures, so
    // renaming a case means renaming its file.
    const char* name;
    // Changes to the default configuration, made before the lines are built.
    std::function<void()> configure;
    std::function<void(GCNCCode&)> build;
};

// Stands in for "no changes": configure is called for every case, and calling an empty
// std::function would throw.
void Nothing() {}

// Both circles have centre (20, 10) and radius 10, so they pass through (30, 10), where the plunge
// ends and the last rapid begins.
void FullCircles(GCNCCode& list) {
    SetFeeds(15.0, 4.0);
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({0, 0, 100}, {30, 10, 100})));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({30, 10, 100}, {30, 10, 1})));
    list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({30, 10, 1}, {30, 10, -2})));
    list.AppendLine(std::make_unique<GCNCCodeRough>(GeoSegMakeCircle({20, 10, -2}, 10.0)));
    // The same circle run backwards, so that each direction of turn occurs exactly once; the full
    // circle test adds up the two directions separately.
    GeoSeg clockwise = GeoSegMakeCircle({20, 10, -2}, 10.0);
    clockwise.Reverse();
    list.AppendLine(std::make_unique<GCNCCodeFinish>(clockwise));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({30, 10, -2}, {30, 10, 100})));
}

void HelixAndToolChange(GCNCCode& list) {
    SetFeeds(10.0, 3.0);
    list.AddUsedTool(1);
    list.AppendLine(std::make_unique<GCNCCodeTool>("M06 T1", 1, 3.0, -1.0));
    list.AppendLine(std::make_unique<GCNCCodeCommand>("M03 S12000", true));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({0, 0, 100}, {55, 40, 100})));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({55, 40, 100}, {55, 40, 1})));
    // Two full turns down to -3, then a three-quarter and a clockwise quarter arc at that depth.
    list.AppendLine(std::make_unique<GCNCCodeRough>(HelixPiece({50, 40, 1}, {55, 40, 1}, 1.0, -2.0)));
    // Begins where the first helix ends: each piece goes down by 2, from 1 to -1 and then from -1
    // to -3, and comes back to (55, 40).
    list.AppendLine(std::make_unique<GCNCCodeRough>(HelixPiece({50, 40, -1}, {55, 40, -1}, 1.0, -2.0)));
    // Counter-clockwise about (50, 40) from 0 to 270 degrees, ending at (50, 35), the start of the
    // next arc.
    list.AppendLine(std::make_unique<GCNCCodeRough>(ArcPiece({50, 40, -3}, {55, 40, -3}, {50, 35, -3})));
    list.AppendLine(
        std::make_unique<GCNCCodeRough>(ArcPiece({50, 30, -3}, {50, 35, -3}, {45, 30, -3}, true)));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({45, 30, -3}, {45, 30, 100})));
    list.AppendLine(std::make_unique<GCNCCodeCommand>("M05", true));
}

void OriginAndFeedFirst(GCNCCode& list) {
    SetFeeds(20.0, 5.0);
    // The program starts cutting: it reaches the start from the safety height first.
    list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({5, 5, -1}, {25, 5, -1})));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({25, 5, -1}, {25, 5, 100})));
    // Moves the origin by 100 in x. The rapid before it ends at x 25 and the one after it starts
    // at 25 + 100 = 125, so the pieces still join although the coordinates jump.
    list.AppendLine(std::make_unique<GCNCCodeOrigin>(GeoVec3{100, 0, 0}, "G54", true));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({125, 5, 100}, {110, 5, 100})));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({110, 5, 100}, {110, 5, 2})));
    list.AppendLine(std::make_unique<GCNCCodeEdge>(LinePiece({110, 5, 2}, {110, 5, -0.5})));
    list.AppendLine(
        std::make_unique<GCNCCodeEdge>(ArcPiece({110, 15, -0.5}, {110, 5, -0.5}, {110, 25, -0.5})));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({110, 25, -0.5}, {110, 25, 100})));
}

// No rapid stands between the tool change and the plunge, so the first move after the change is a
// feed move.
void ToolLengthOnPlunge(GCNCCode& list) {
    SetFeeds(20.0, 5.0);
    list.AddUsedTool(2);
    list.AppendLine(std::make_unique<GCNCCodeTool>("M06 T2", 2, 2.0, -1.0));
    list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({10, 10, 5}, {10, 10, -2})));
    list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({10, 10, -2}, {30, 10, -2})));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({30, 10, -2}, {30, 10, 100})));
}

// The tests below pick cases by position (0, 2 and 3), so new cases belong at the end. The two
// circle cases share one builder and differ only in format_rad.
const ProgramCase kPrograms[] = {
    {"six_lines", Nothing, BuildSixLineExample},
    {"empty", Nothing, [](GCNCCode&) {}},
    {"full_circles_r", Nothing, FullCircles},
    {"full_circles_ij", [] { gCNCConfig.format_rad = 1; }, FullCircles},
    {"helix_tool_change", [] { gCNCConfig.numbers = true; }, HelixAndToolChange},
    {"origin_feed_first", Nothing, OriginAndFeedFirst},
    {"tool_length_plunge",
     [] {
         gCNCConfig.toolchange_G43 = 3;
         gCNCConfig.toolchange_H = true;
     },
     ToolLengthOnPlunge},
};

// Reads in binary so that line ends arrive unchanged for the byte comparison. A file that cannot
// be opened gives an empty text, which then differs from any program that is not empty.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program of the case under the default configuration (English texts).
std::string DefaultProgram(const ProgramCase& program) {
    CodeListScope scope;
    // The configuration is global, so it is replaced whole: a change made by an earlier case, such
    // as numbers = true, must not reach the next one.
    gCNCConfig = CNCConfig();
    gCNCConfig.UpdateResolution();
    // The line counter and the emitter live outside the list. Without this reset the text would
    // depend on which programs were assembled before.
    GCNCRun().emitter.line_no = 0;
    GCNCCodeResetEmitter();
    // Has to come after the reset, which would otherwise undo the case's changes.
    program.configure();
    GCNCCode list;
    program.build(list);
    std::string text;
    list.AssembleProgram(text, gCNCConfig.header, gCNCConfig.footer);
    return text;
}

// True for a move that is level, vertical or of no length. From (0, 0, 100), a move to (30, 10,
// 100) passes and one to (30, 10, 1) does not.
bool IsStraightOrVertical(const Rs274Move& move) {
    const bool sideways =
        std::fabs(move.to.x - move.from.x) > 1e-9 || std::fabs(move.to.y - move.from.y) > 1e-9;
    const bool vertical = std::fabs(move.to.z - move.from.z) > 1e-9;
    return !(sideways && vertical);
}

} // namespace

TEST(GCNCProgramFixture, DefaultProgramsStayAsStoredAndRunOnTheInterpreter) {
    const std::filesystem::path folder = SourceTreePath("tests/fixtures/cncconfig/programs");
    for (const ProgramCase& program : kPrograms) {
        SCOPED_TRACE(program.name);
        const std::string text = DefaultProgram(program);
        const std::filesystem::path stored = folder / (std::string(program.name) + ".ngc");
        if (ReadFile(stored) != text) {
            // The failure does not end the test, so the new text still goes through the
            // interpreter and shows whether it runs.
            std::ofstream(folder / (std::string(program.name) + ".ngc.out"), std::ios::binary) << text;
            ADD_FAILURE() << "differs from " << stored << "; the program written is beside it (.ngc.out)";
        }
        EXPECT_TRUE(RFormArcsWithin(text));
        const Rs274Run run = RunRs274(text);
        EXPECT_TRUE(run.ok) << run.messages;
        // Must stop here if there are no moves, since front() needs one. The empty list has to
        // give moves as well.
        ASSERT_FALSE(run.moves.empty());
        // The interpreter starts at the machine's zero: the first move goes straight up.
        const Rs274Move& first = run.moves.front();
        EXPECT_EQ(first.kind, Rs274Move::Kind::Rapid);
        EXPECT_NEAR(first.to.x, first.from.x, 1e-9);
        EXPECT_NEAR(first.to.y, first.from.y, 1e-9);
        // No rapid moves sideways and up or down at once, except the return home of the end
        // text's G28, which is the controller's own move.
        for (const Rs274Move& move : run.moves) {
            // The exception goes by the end point alone: any rapid that ends at (0, 0, 0) is
            // passed over.
            if (move.kind == Rs274Move::Kind::Rapid && !GeoVec3NearlyEqual(move.to, {0, 0, 0})) {
                EXPECT_TRUE(IsStraightOrVertical(move))
                    << "diagonal rapid at canonical line " << move.canonLine;
            }
        }
    }
}

TEST(GCNCProgramFixture, InterpreterFollowsTheSixLineExample) {
    const Rs274Run run = RunRs274(DefaultProgram(kPrograms[0]));
    ASSERT_TRUE(run.ok) << run.messages;
    std::vector<Rs274Move> cuts;
    for (const Rs274Move& move : run.moves)
        if (move.kind != Rs274Move::Kind::Rapid)
            cuts.push_back(move);
    // The plunge, the line and the arc. The indexing below relies on this count, hence ASSERT.
    ASSERT_EQ(cuts.size(), 3u);
    EXPECT_NEAR(cuts[0].to.z, -1.0, 1e-9);
    // The list's feeds are in mm/s and the interpreter's per minute: 5 * 60 = 300 for the plunge,
    // 20 * 60 = 1200 for the line.
    EXPECT_NEAR(cuts[0].feed, 300.0, 1e-9);
    EXPECT_NEAR(cuts[1].to.x, 40.0, 1e-9);
    EXPECT_NEAR(cuts[1].feed, 1200.0, 1e-9);
    EXPECT_EQ(cuts[2].kind, Rs274Move::Kind::Arc);
    EXPECT_NEAR(cuts[2].centerX, 40.0, 1e-6);
    EXPECT_NEAR(cuts[2].centerY, 30.0, 1e-6);
    // A positive turn is counter-clockwise.
    EXPECT_EQ(cuts[2].turn, 1);
    EXPECT_NEAR(cuts[2].to.x, 50.0, 1e-9);
    EXPECT_NEAR(cuts[2].to.y, 30.0, 1e-9);
}

// Runs the same two circles under both arc settings and expects the same path. An arc whose end
// equals its start could be read as no movement, which the summed lengths would show.
TEST(GCNCProgramFixture, FullCirclesRunAllTheWayRound) {
    for (const ProgramCase& program : {kPrograms[2], kPrograms[3]}) {
        SCOPED_TRACE(program.name);
        const Rs274Run run = RunRs274(DefaultProgram(program));
        ASSERT_TRUE(run.ok) << run.messages;
        double counterClockwise = 0.0;
        double clockwise = 0.0;
        for (const Rs274Move& move : run.moves) {
            // Leaves out the rapids and the straight plunge, so the sums hold arc lengths only.
            if (move.kind != Rs274Move::Kind::Arc)
                continue;
            EXPECT_NEAR(move.centerX, 20.0, 1e-6);
            EXPECT_NEAR(move.centerY, 10.0, 1e-6);
            (move.turn > 0 ? counterClockwise : clockwise) += Rs274MoveLength(move);
        }
        // About 62.832 for radius 10. Comparing sums rather than single moves allows a circle to
        // be written as several arcs.
        const double circumference = 2.0 * 3.14159265358979323846 * 10.0;
        EXPECT_NEAR(counterClockwise, circumference, 1e-3);
        EXPECT_NEAR(clockwise, circumference, 1e-3);
    }
}
