// The milling set refuses what it cannot cut soundly, with a message in the program report that
// says why and names the object, and with no motion in the program; what is only doubtful is
// warned about in the report while the program is still written. Judged on the assembled program
// of a CNC model as the interpreter runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCToolTable.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "tests/cnc/MillTestSet.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/MoveChecker.h"
#include "tests/support/Rs274.h"
#include "tests/support/UiLanguageScope.h"

namespace {

// A path object through the corners, closed back to the first corner unless `open`.
std::unique_ptr<GPath> PolygonPath(const std::vector<GeoVec3>& corners, bool open, std::string_view name) {
    std::vector<GeoSeg> pieces;
    const size_t count = open ? corners.size() - 1 : corners.size();
    for (size_t i = 0; i < count; ++i)
        pieces.push_back(GeoSegMakeLine(corners[i], corners[(i + 1) % corners.size()]));
    return std::make_unique<GPath>(pieces, name);
}

const std::vector<GeoVec3> kRectangle{{0, 0, 0}, {50, 0, 0}, {50, 30, 0}, {0, 30, 0}};

struct Outcome {
    std::string text;
    std::vector<std::string> messages;
    Rs274Run run;
};

// A CNC model with one milling set (6 mm end mill as tool 3, depth 6 in steps of 2) cutting the
// path object "part"; `change` adjusts the set before the program is generated and assembled.
Outcome Generate(int pathType, const std::vector<GeoVec3>& corners, bool open,
                 const std::function<void(GCNCMill&)>& change) {
    SetInterpreterProgramTexts();
    GCNCKernova model;
    GCNCMill& set = AddMill6Set(*model.BasePlane(), "mill", pathType, 6.0, 2.0);
    set.params.rough.stepxy = 3.0;
    set.InsertOwnedAfter(PolygonPath(corners, open, "part"));
    if (change)
        change(set);
    model.GenerateCode();
    Outcome outcome;
    const std::optional<CNCProgramReport> report = model.AssembleProgram(outcome.text);
    if (report)
        outcome.messages = report->messages;
    const Rs274Tool tools[] = {{3, 6.0}};
    outcome.run = RunRs274(outcome.text, tools);
    return outcome;
}

// The report holds a message of the set "mill" that contains every one of the pieces.
::testing::AssertionResult Reports(const Outcome& outcome, const std::vector<std::string>& pieces) {
    for (const std::string& message : outcome.messages) {
        if (message.find("mill: ") == std::string::npos)
            continue;
        if (std::all_of(pieces.begin(), pieces.end(),
                        [&](const std::string& piece) { return message.find(piece) != std::string::npos; }))
            return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure() << "no message with";
    for (const std::string& piece : pieces)
        failure << " [" << piece << "]";
    failure << " among:";
    for (const std::string& message : outcome.messages)
        failure << "\n  " << message;
    return failure;
}

// Words no controller takes for this program: no tool, no feed.
::testing::AssertionResult WritesNoBadWords(const std::string& text) {
    for (const char* word : {"T-", " F0\n", " F0 ", " F-"})
        if (text.find(word) != std::string::npos)
            return ::testing::AssertionFailure() << "the program holds \"" << word << "\":\n" << text;
    return ::testing::AssertionSuccess();
}

// The program's code outside its comments.
std::string CodeOutsideComments(const std::string& text) {
    std::string code;
    bool inComment = false;
    for (const char c : text) {
        if (c == '(' || c == ')')
            inComment = c == '(';
        else if (!inComment)
            code += c;
    }
    return code;
}

// No tool word, no spindle speed, start or stop, no tool change: the program calls for no tool.
::testing::AssertionResult CallsNoTool(const std::string& text) {
    const std::string code = CodeOutsideComments(text);
    for (const char* word : {"T", "S", "M3", "M03", "M5", "M05", "M6"})
        if (code.find(word) != std::string::npos)
            return ::testing::AssertionFailure() << word << " in\n" << text;
    return ::testing::AssertionSuccess();
}

struct RefusedCase {
    const char* name;
    int pathType;
    std::vector<GeoVec3> corners;
    bool open;
    std::function<void(GCNCMill&)> change;
    std::vector<std::string> message; // pieces of the English message
};

} // namespace

TEST(GCNCMillChecks, RefusedSetsAndObjectsSayWhyAndWriteNoMotion) {
    const std::vector<GeoVec3> bowTie{{0, 0, 0}, {20, 20, 0}, {20, 0, 0}, {0, 20, 0}};
    const std::vector<GeoVec3> smallSquare{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const RefusedCase cases[] = {
        {"tool diameter 0",
         CNCPathOutside,
         kRectangle,
         false,
         [](GCNCMill& s) { s.params.roughTool.dia = 0.0; },
         {"T3 Mill6: tool diameter missing or not above 0"}},
        {"tool diameter undefined",
         CNCPathOutside,
         kRectangle,
         false,
         [](GCNCMill& s) { s.params.roughTool.dia = CNCUndefined; },
         {"T3 Mill6: tool diameter missing"}},
        {"negative tool diameter of the finishing tool",
         CNCPathOutside,
         kRectangle,
         false,
         [](GCNCMill& s) {
             s.params.finishOn = true;
             s.params.finishToolOn = true;
             s.params.finishTool = s.params.roughTool;
             s.params.finishTool.number = 4;
             s.params.finishTool.dia = -4.0;
         },
         {"T4 Mill6: tool diameter missing or not above 0"}},
        {"feed 0",
         CNCPathOutside,
         kRectangle,
         false,
         [](GCNCMill& s) { s.params.roughTool.feedxy = 0.0; },
         {"T3 Mill6: feed missing or 0"}},
        {"plunge feed undefined",
         CNCPathOutside,
         kRectangle,
         false,
         [](GCNCMill& s) { s.params.roughTool.feedz = CNCUndefined; },
         {"T3 Mill6: feed missing or 0"}},
        {"no tool chosen",
         CNCPathOutside,
         kRectangle,
         false,
         // No tool chosen: no number and no name.
         [](GCNCMill& s) {
             s.params.roughTool.number = -1;
             s.params.roughTool.name = std::string(kCNCNoName);
         },
         {"rough: no tool chosen"}},
        {"retract height at the material top",
         CNCPathOutside,
         kRectangle,
         false,
         [](GCNCMill& s) { s.params.bstep = 0.0; },
         {"retract height not above the stock"}},
        {"retract height below the material top",
         CNCPathPocketParallel,
         kRectangle,
         false,
         [](GCNCMill& s) { s.params.bstep = -2.0; },
         {"retract height not above the stock"}},
        {"safety height at the material top",
         CNCPathOutside,
         kRectangle,
         false,
         [](GCNCMill&) { gCNCConfig.safety_z = 0.0; },
         {"safety height not above the stock"}},
        {"feed start at the material top",
         CNCPathOutside,
         kRectangle,
         false,
         [](GCNCMill& s) { s.params.mstart = 0.0; },
         {"feed start height not above the stock"}},
        // The rapid down to the feed start would run 2 mm into uncut stock.
        {"feed start below the material top",
         CNCPathPocketParallel,
         kRectangle,
         false,
         [](GCNCMill& s) { s.params.mstart = -2.0; },
         {"feed start height not above the stock"}},
        {"step over wider than the tool",
         CNCPathPocketParallel,
         kRectangle,
         false,
         [](GCNCMill& s) { s.params.rough.stepxy = 6.5; },
         {"step over larger than the tool diameter"}},
        {"outside contour that crosses itself",
         CNCPathOutside,
         bowTie,
         false,
         nullptr,
         {"invalid geometry to machine \"part\": contour crosses itself"}},
        {"pocket that crosses itself",
         CNCPathPocketAxis,
         bowTie,
         false,
         nullptr,
         {"invalid geometry to machine \"part\": contour crosses itself"}},
        {"open contour cut inside",
         CNCPathInside,
         kRectangle,
         true,
         nullptr,
         {"invalid geometry to machine \"part\": open contour"}},
        {"open pocket",
         CNCPathPocketParallel,
         kRectangle,
         true,
         nullptr,
         {"invalid geometry to machine \"part\": open contour"}},
        // Values an editor let through undefined (its warning answered with Ignore).
        {"speed undefined where the program sets it",
         CNCPathOutside,
         kRectangle,
         false,
         [](GCNCMill& s) {
             gCNCConfig.spindle = 1;
             s.params.roughTool.rev = CNCUndefined;
         },
         {"T3 Mill6: spindle speed is not defined"}},
        {"depth undefined",
         CNCPathOutside,
         kRectangle,
         false,
         [](GCNCMill& s) { s.params.rough.depth = CNCUndefined; },
         {"milling depth not specified"}},
        {"step down undefined: not one pass at the full depth",
         CNCPathOutside,
         kRectangle,
         false,
         [](GCNCMill& s) { s.params.rough.stepz = CNCUndefined; },
         {"step down not specified"}},
        {"finishing step down undefined",
         CNCPathPocketParallel,
         kRectangle,
         false,
         [](GCNCMill& s) {
             s.params.finishOn = true;
             s.params.finish.stepz = CNCUndefined;
         },
         {"step down not specified"}},
        {"depth 0",
         CNCPathOutside,
         kRectangle,
         false,
         [](GCNCMill& s) { s.params.rough.depth = 0.0; },
         {"invalid geometry to machine \"part\": depth 0"}},
        {"tool larger than the region",
         CNCPathInside,
         smallSquare,
         false,
         nullptr,
         {"invalid geometry to machine \"part\": tool larger than the region"}},
    };
    for (const RefusedCase& row : cases) {
        SCOPED_TRACE(row.name);
        CodeListScope scope;
        const int32_t spindle = gCNCConfig.spindle; // a row may switch the spindle control on
        const Outcome outcome = Generate(row.pathType, row.corners, row.open, row.change);
        gCNCConfig.spindle = spindle;
        EXPECT_TRUE(Reports(outcome, row.message));
        EXPECT_TRUE(Rs274Accepted(outcome.run)) << outcome.text;
        EXPECT_TRUE(outcome.run.moves.empty()) << outcome.text;
        EXPECT_TRUE(WritesNoBadWords(outcome.text));
        EXPECT_TRUE(CallsNoTool(outcome.text));
        // The reason stands in the program too, among the error lines at its top.
        EXPECT_NE(outcome.text.find(row.message.front()), std::string::npos) << outcome.text;
    }
}

// A program whose only set is refused for a parameter says so in its header: the set's reason,
// not "invalid geometry", and no extents; and it calls for no tool and starts no spindle.
TEST(GCNCMillChecks, RefusedProgramsHeaderNamesTheReasonAndCallsNoTool) {
    struct Case {
        const char* name;
        std::function<void(GCNCMill&)> change;
        std::string reason;
    };
    const Case cases[] = {
        {"feed", [](GCNCMill& s) { s.params.roughTool.feedz = 0.0; }, "mill: T3 Mill6: feed missing or 0"},
        {"tool", [](GCNCMill& s) { s.params.roughTool.dia = -6.0; },
         "mill: T3 Mill6: tool diameter missing or not above 0"},
        {"retract height", [](GCNCMill& s) { s.params.bstep = -2.0; },
         "mill: retract height not above the stock"},
        {"feed start height", [](GCNCMill& s) { s.params.mstart = -2.0; },
         "mill: feed start height not above the stock"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CodeListScope scope;
        const Outcome outcome = Generate(CNCPathOutside, kRectangle, false, row.change);
        const std::string& text = outcome.text;
        const size_t headerEnd = text.find("(tools used: )");
        ASSERT_NE(headerEnd, std::string::npos) << text;
        const std::string header = text.substr(0, headerEnd);
        EXPECT_NE(header.find("(  ERROR:  " + row.reason + ")"), std::string::npos) << text;
        EXPECT_EQ(text.find("invalid geometry"), std::string::npos) << text;
        EXPECT_NE(header.find("( X min/max:      - /      -)"), std::string::npos) << text;
        EXPECT_EQ(header.find("10000000000"), std::string::npos) << text;
        EXPECT_EQ(header.find("-0.00"), std::string::npos) << text;
        EXPECT_TRUE(Rs274Accepted(outcome.run)) << text;
        EXPECT_TRUE(outcome.run.moves.empty()) << text;
        EXPECT_TRUE(CallsNoTool(text));
    }
}

// A pocket narrower than the tool is refused with nothing of it in the program; the next object
// of the set finds the tool and the spindle as they were, so that it changes to the tool and
// starts the spindle itself before it cuts.
TEST(GCNCMillChecks, AfterAnObjectNarrowerThanTheToolTheNextChangesToolAndStartsTheSpindle) {
    CodeListScope scope;
    const std::vector<GeoVec3> smallSquare{{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const std::vector<GeoVec3> plate{{20, 0, 0}, {60, 0, 0}, {60, 30, 0}, {20, 30, 0}};
    const Outcome outcome = Generate(CNCPathInside, smallSquare, false, [&](GCNCMill& s) {
        s.InsertOwnedAfter(PolygonPath(plate, false, "plate"));
    });
    EXPECT_TRUE(Reports(outcome, {"\"part\"", "tool larger than the region"}));
    EXPECT_TRUE(Rs274Accepted(outcome.run)) << outcome.text;
    ASSERT_FALSE(outcome.run.moves.empty()) << outcome.text;
    const std::string code = CodeOutsideComments(outcome.text);
    const size_t change = code.find("M6");
    ASSERT_NE(change, std::string::npos) << outcome.text;
    EXPECT_EQ(code.find("M6", change + 1), std::string::npos) << "one tool change:\n" << outcome.text;
    const size_t start = std::min(code.find("M03"), code.find("M3"));
    ASSERT_NE(start, std::string::npos) << "the spindle is started:\n" << outcome.text;
    EXPECT_LT(change, start);
    // Every cut lies on the plate, with the tool in the spindle: nothing of the square was kept.
    for (const Rs274Move& move : outcome.run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid)
            continue;
        EXPECT_EQ(move.tool, 3) << move.canonLine;
        EXPECT_GE(std::min(move.from.x, move.to.x), 20.0 - 1e-6) << move.canonLine << "\n" << outcome.text;
    }
}

TEST(GCNCMillChecks, RefusalsAreWrittenInTheUserInterfaceLanguage) {
    CodeListScope scope;
    UiLanguageScope german(0);
    const Outcome outcome =
        Generate(CNCPathOutside, kRectangle, false, [](GCNCMill& s) {
            s.params.roughTool.number = -1;
            s.params.roughTool.name = std::string(kCNCNoName);
        });
    EXPECT_TRUE(Reports(outcome, {"Schruppen: kein Werkzeug gewählt"}));
    EXPECT_TRUE(outcome.run.moves.empty()) << outcome.text;
}

namespace {

struct WarnedCase {
    const char* name;
    int pathType;
    std::function<void(GCNCMill&)> change;
    std::string message;
    // The program's deepest cut and the number of levels it cuts there and above.
    double deepest;
};

// The heights of the horizontal feed moves below the material top.
std::vector<double> FeedLevels(const Rs274Run& run) {
    std::vector<double> levels;
    for (const Rs274Move& move : run.moves) {
        if (move.kind == Rs274Move::Kind::Rapid || std::fabs(move.to.z - move.from.z) > 1e-9 ||
            move.to.z > 1e-9)
            continue;
        const double z = std::round(move.to.z * 1000.0) / 1000.0;
        if (std::find(levels.begin(), levels.end(), z) == levels.end())
            levels.push_back(z);
    }
    return levels;
}

} // namespace

TEST(GCNCMillChecks, WarnedSetsStillWriteTheirProgram) {
    const WarnedCase cases[] = {
        // Tool 3 is not in the (emptied) tool table.
        {"tool not in the tool table", CNCPathOutside, nullptr, "T3 Mill6: tool not in the tool table", -6.0},
        // A step down of half the tolerance cannot advance: one level at the full depth.
        {"step down below the tolerance", CNCPathOutside,
         [](GCNCMill& s) { s.params.rough.stepz = 0.5 * gTolerance; },
         "step down not above the tolerance: one pass at full depth", -6.0},
        {"step down 0", CNCPathOutside, [](GCNCMill& s) { s.params.rough.stepz = 0.0; },
         "step down not above the tolerance: one pass at full depth", -6.0},
        // Face milling runs from mstart down to the start depth; start 0 passes over the top.
        {"face milling with start 0", CNCPathFace, [](GCNCMill& s) { s.params.rough.depth = 2.0; },
         "face milling with cut depth 0: one pass in the air, nothing is removed", 0.0},
    };
    for (const WarnedCase& row : cases) {
        SCOPED_TRACE(row.name);
        CodeListScope scope;
        gToolTable = CNCToolTable();
        const Outcome outcome = Generate(row.pathType, kRectangle, false, row.change);
        EXPECT_TRUE(Reports(outcome, {row.message}));
        EXPECT_NE(outcome.text.find(row.message), std::string::npos) << outcome.text;
        ASSERT_TRUE(Rs274Accepted(outcome.run)) << outcome.text;
        ASSERT_FALSE(outcome.run.moves.empty()) << outcome.text;
        const std::vector<double> levels = FeedLevels(outcome.run);
        ASSERT_FALSE(levels.empty()) << outcome.text;
        EXPECT_NEAR(*std::min_element(levels.begin(), levels.end()), row.deepest, 1e-9);
        EXPECT_TRUE(WritesNoBadWords(outcome.text));
    }
}

TEST(GCNCMillChecks, StepDownBelowTheToleranceCutsOneLevelAtFullDepth) {
    CodeListScope scope;
    const Outcome outcome =
        Generate(CNCPathOutside, kRectangle, false, [](GCNCMill& s) { s.params.rough.stepz = 0.0; });
    const std::vector<double> levels = FeedLevels(outcome.run);
    ASSERT_EQ(levels.size(), 1u) << outcome.text;
    EXPECT_NEAR(levels.front(), -6.0, 1e-9);
}

TEST(GCNCMillChecks, AToolOfTheToolTableGivesNoWarning) {
    CodeListScope scope;
    gToolTable = CNCToolTable();
    gToolTable.editTool.number = 3;
    gToolTable.editTool.name = "Mill6";
    gToolTable.AddTool();
    ASSERT_NE(gToolTable.FindByNumber(3), nullptr);
    const Outcome outcome = Generate(CNCPathOutside, kRectangle, false, nullptr);
    EXPECT_TRUE(outcome.messages.empty()) << outcome.messages.front();
    EXPECT_FALSE(outcome.run.moves.empty());
}

// Names reach the program inside comments. A name holding the comment's closing delimiter or a
// line break must not end its comment early: the rest of the name would be code for the control
// (here a rapid to Z-50, far below the part).
TEST(GCNCMillChecks, NamesStayInsideTheirComments) {
    CodeListScope scope;
    const std::string injected = "x) G00 Z-50 (";
    const Outcome outcome = Generate(CNCPathOutside, kRectangle, false, [&](GCNCMill& s) {
        s.SetName("mill " + injected);
        s.params.roughTool.name = "Mill6\nG00 Z-50";
    });
    ASSERT_TRUE(Rs274Accepted(outcome.run)) << outcome.text;
    ASSERT_FALSE(outcome.run.moves.empty()) << outcome.text;
    for (const Rs274Move& move : outcome.run.moves)
        EXPECT_GE(move.to.z, -6.0 - 1e-9) << outcome.text;
    // The name is still there, its delimiters as blanks.
    EXPECT_NE(outcome.text.find("mill x  G00 Z-50  .part"), std::string::npos) << outcome.text;
}
