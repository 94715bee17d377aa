// Tests of the program assembly: start text or product comment, the header with extents, run
// time, errors and tools, the setup lines, the end text and the line numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cncconfig/CNCToolTable.h"
#include "cncconfig/GCNCCode.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/cncconfig/ProgramExamples.h"
#include "tests/support/Rs274.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t begin = 0;
    while (begin < text.size()) {
        const size_t end = text.find('\n', begin);
        lines.push_back(text.substr(begin, end - begin));
        begin = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

std::string Assemble(GCNCCode& list, std::string_view start = {}, std::string_view end = "G28\nM30",
                     CNCProgramReport* report = nullptr) {
    std::string text;
    CNCProgramReport result = list.AssembleProgram(text, start, end);
    if (report)
        *report = result;
    return text;
}

// Run time of the moves an interpreter reads from a program: a rapid along Z alone at rapid_z,
// any other rapid by its larger horizontal travel at rapid_xy, a feed move at the feed in force.
double InterpreterRunTime(const std::vector<Rs274Move>& moves) {
    double total = 0.0;
    for (const Rs274Move& move : moves) {
        const GeoVec3 d = move.to - move.from;
        if (move.kind != Rs274Move::Kind::Rapid)
            total += Rs274MoveLength(move) / (move.feed / 60.0);
        else if (std::fabs(d.x) < 1e-9 && std::fabs(d.y) < 1e-9)
            total += std::fabs(d.z) / gCNCConfig.rapid_z;
        else
            total += std::max(std::fabs(d.x), std::fabs(d.y)) / gCNCConfig.rapid_xy;
    }
    return total;
}

} // namespace

TEST(GCNCCodeAssembly, WorkedExampleWithLineNumbers) {
    CodeListScope scope;
    gCNCConfig.numbers = true;
    gCNCConfig.num_digits = 4;
    gCNCConfig.num_step = 5;
    GCNCCode list;
    BuildSixLineExample(list);
    // The first motion rises to the safety height alone before it moves sideways (N0060), so
    // every following number is one step later than a program that starts sideways would have.
    const std::vector<std::string> expected = {
        "N0000 ;Quillmar",
        "N0005 ;----------------------",
        "N0010 ; X min/max:   0.00 /  50.00",
        "N0015 ; Y min/max:   0.00 /  30.00",
        "N0020 ; Z min/max:  -1.00 / 100.00",
        "N0025 ;----------------------",
        "N0030 ; milling time: 0:00:03",
        "N0035 ;----------------------",
        "N0040 ;tools used: ",
        "N0045 ;----------------------",
        "N0050 G90",
        "N0055 G21",
        "N0060 G00 Z100.000",
        "N0065 G00 X10.000 Y20.000",
        "N0070 G00 Z2.000",
        "N0075 G01 Z-1.000 F300",
        "N0080 G01 X40.000 F1200",
        "N0085 G03 X50.000 Y30.000 R10.000",
        "N0090 G00 Z100.000",
        "N0095 G28",
        "N0100 M30",
    };
    EXPECT_EQ(Lines(Assemble(list)), expected);
    // The six moves and a microsecond for each inserted line.
    EXPECT_NEAR(list.TotalDuration(), 0.02 + 0.196 + 0.6 + 1.5 + 0.25 * 3.14159265358979 + 0.202, 1e-4);
}

TEST(GCNCCodeAssembly, WorkedExampleWithoutLineNumbers) {
    CodeListScope scope;
    GCNCCode list;
    BuildSixLineExample(list);
    const std::string program = Assemble(list);
    EXPECT_EQ(program.substr(program.find("G90")), "G90\nG21\nG00 Z100.000\nG00 X10.000 Y20.000\nG00 Z2.000\n"
                                                   "G01 Z-1.000 F300\nG01 X40.000 F1200\n"
                                                   "G03 X50.000 Y30.000 R10.000\nG00 Z100.000\nG28\nM30\n");
    EXPECT_EQ(program.substr(0, 11), ";Quillmar\n;");
    // Every written line has its id, in order, and starts when the lines before it have run.
    int32_t expectedId = 0;
    double expectedStart = 0.0;
    for (const GCNCCodeLine* line = list.FirstLine(); line; line = GCNCCode::NextLine(line)) {
        SCOPED_TRACE(expectedId);
        ASSERT_EQ(line->LineId(), expectedId);
        EXPECT_NEAR(line->StartTime(), expectedStart, 1e-12);
        ++expectedId;
        expectedStart += line->Duration();
    }
    EXPECT_EQ(list.NextLineId(), expectedId);
}

TEST(GCNCCodeAssembly, EmptyModelGivesTheHeaderWithTheGeometryError) {
    CodeListScope scope;
    GCNCCode list;
    CNCProgramReport report;
    const std::vector<std::string> lines = Lines(Assemble(list, {}, "G28\nM30", &report));
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], ";Quillmar");
    // No motion, no extents: dashes rather than the undefined point's coordinates.
    EXPECT_EQ(lines[2], "; X min/max:      - /      -");
    EXPECT_EQ(lines[3], "; Y min/max:      - /      -");
    EXPECT_EQ(lines[4], "; Z min/max:      - /      -");
    EXPECT_EQ(lines[5], ";----------------------");
    EXPECT_EQ(lines[6], ";  ERROR: invalid geometry to machine");
    EXPECT_EQ(lines[7], "; milling time: 0:00:00");
    EXPECT_EQ(lines[9], ";tools used: ");
    EXPECT_EQ(lines[10], ";----------------------");
    EXPECT_EQ(lines[11], "G90");
    EXPECT_EQ(lines[12], "G21");
    EXPECT_EQ(lines[13], "G28");
    EXPECT_EQ(lines[14], "M30");
    EXPECT_EQ(report.messages, std::vector<std::string>{"  ERROR: invalid geometry to machine"});
}

// A program without motion whose sets refused to cut names their reasons in its header, each as
// its own error comment, and does not call their faults invalid geometry. A warning alone does not
// explain the missing motion.
TEST(GCNCCodeAssembly, ProgramWithoutMotionNamesTheErrorsOfItsSets) {
    struct Case {
        const char* name;
        std::vector<std::string> messages;
        std::vector<std::string> headerErrors;
    };
    const Case cases[] = {
        {"one refused set",
         {"  ERROR:  mill: T3 Mill6: feed missing or 0"},
         {";  ERROR:  mill: T3 Mill6: feed missing or 0"}},
        {"two reasons, a warning between them",
         {"  ERROR:  mill: retract height not above the stock", "WARNING:  mill: tool not in the tool table",
          "  ERROR:  beam: feed missing or 0"},
         {";  ERROR:  mill: retract height not above the stock", ";  ERROR:  beam: feed missing or 0"}},
        {"a warning only",
         {"WARNING:  mill: tool not in the tool table"},
         {";  ERROR: invalid geometry to machine"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CodeListScope scope;
        GCNCCode list;
        for (const std::string& message : row.messages)
            list.ReportMessage(message);
        CNCProgramReport report;
        const std::vector<std::string> lines = Lines(Assemble(list, {}, "G28\nM30", &report));
        ASSERT_GT(lines.size(), 6 + row.headerErrors.size());
        for (size_t i = 0; i < row.headerErrors.size(); ++i)
            EXPECT_EQ(lines[6 + i], row.headerErrors[i]);
        EXPECT_EQ(lines[6 + row.headerErrors.size()], "; milling time: 0:00:00");
        // The report gains the geometry error only where it is the header's reason.
        std::vector<std::string> expected = row.messages;
        if (row.headerErrors.front().find("invalid geometry") != std::string::npos)
            expected.push_back("  ERROR: invalid geometry to machine");
        EXPECT_EQ(report.messages, expected);
    }
}

// Extents that round to zero are written as 0.00, never as -0.00.
TEST(GCNCCodeAssembly, ExtentsRoundingToZeroHaveNoMinusSign) {
    CodeListScope scope;
    GCNCCode list;
    SetFeeds(20.0, 5.0);
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({0, 0, 100}, {-0.004, -0.003, 100})));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({-0.004, -0.003, 100}, {-0.004, -0.003, 2})));
    list.AppendLine(
        std::make_unique<GCNCCodeRough>(LinePiece({-0.004, -0.003, 2}, {-0.004, -0.003, -0.002})));
    list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({-0.004, -0.003, -0.002}, {10, 5, -0.002})));
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({10, 5, -0.002}, {10, 5, 100})));
    const std::string program = Assemble(list);
    const std::vector<std::string> lines = Lines(program);
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[2], "; X min/max:   0.00 /  10.00");
    EXPECT_EQ(lines[3], "; Y min/max:   0.00 /   5.00");
    EXPECT_EQ(lines[4], "; Z min/max:   0.00 / 100.00");
    EXPECT_EQ(program.substr(0, program.find("G90")).find("-0.00"), std::string::npos) << program;
}

// The header's extents are those of the moves as the program writes them: relative to the
// work origin the program selects, with the axes inverted as configured. A G54 origin at
// (0, 30) moves every written Y down by 30; a header in model coordinates would name a range the
// machine never travels. The interpreter's moves (after the approach from its start at zero)
// give the range the header must name.
TEST(GCNCCodeAssembly, HeaderExtentsAreTheRangeOfTheWrittenMoves) {
    struct Case {
        const char* name;
        GeoVec3 origin;
        bool invertX, invertY;
    };
    const Case cases[] = {
        {"origin at zero", {0, 0, 0}, false, false},
        {"G54 at (0, 30)", {0, 30, 0}, false, false},
        {"G54 at (-20, 45), X and Y inverted", {-20, 45, 0}, true, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CodeListScope scope;
        gCNCConfig.inv_x = row.invertX;
        gCNCConfig.inv_y = row.invertY;
        SetFeeds(20.0, 5.0);
        // Outside a 50 x 30 rectangle with a 6 mm cutter, in the origin's coordinates; the
        // corner arc's extreme X (53) lies between its ends.
        const GeoVec3 o = row.origin;
        GCNCCode list;
        list.AppendLine(std::make_unique<GCNCCodeOrigin>(o, "G54", true));
        list.AppendLine(
            std::make_unique<GCNCCodeRapid>(LinePiece(o + GeoVec3{-3, -3, 100}, o + GeoVec3{-3, -3, 2})));
        list.AppendLine(
            std::make_unique<GCNCCodeRough>(LinePiece(o + GeoVec3{-3, -3, 2}, o + GeoVec3{-3, -3, -2})));
        list.AppendLine(
            std::make_unique<GCNCCodeRough>(LinePiece(o + GeoVec3{-3, -3, -2}, o + GeoVec3{50, -3, -2})));
        list.AppendLine(std::make_unique<GCNCCodeRough>(
            ArcPiece(o + GeoVec3{50, 0, -2}, o + GeoVec3{50, -3, -2}, o + GeoVec3{50, 3, -2})));
        list.AppendLine(
            std::make_unique<GCNCCodeRough>(LinePiece(o + GeoVec3{50, 3, -2}, o + GeoVec3{50, 33, -2})));
        list.AppendLine(
            std::make_unique<GCNCCodeRapid>(LinePiece(o + GeoVec3{50, 33, -2}, o + GeoVec3{50, 33, 100})));
        const std::string program = Assemble(list);
        const std::vector<std::string> lines = Lines(program);
        ASSERT_GT(lines.size(), 4u);
        double header[3][2] = {};
        for (int axis = 0; axis < 3; ++axis) {
            const std::string format = std::string("; ") + "XYZ"[axis] + " min/max: %lf / %lf";
            ASSERT_EQ(
                std::sscanf(lines[2 + axis].c_str(), format.c_str(), &header[axis][0], &header[axis][1]), 2)
                << lines[2 + axis];
        }

        const Rs274Run run = RunRs274(program);
        ASSERT_TRUE(run.ok) << run.messages << program;
        ASSERT_FALSE(run.moves.empty());
        GeoVec3 low = run.moves.front().to;
        GeoVec3 high = low;
        for (const Rs274Move& move : run.moves) {
            const std::vector<GeoVec3> points =
                move.kind == Rs274Move::Kind::Arc ? Rs274Sample(move, 0.001) : std::vector<GeoVec3>{move.to};
            for (const GeoVec3& p : points) {
                low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
            }
        }
        const double tolerance = 0.0051; // the header's two decimals
        const double moved[3][2] = {{low.x, high.x}, {low.y, high.y}, {low.z, high.z}};
        for (int axis = 0; axis < 3; ++axis) {
            SCOPED_TRACE(lines[2 + axis]);
            EXPECT_NEAR(header[axis][0], moved[axis][0], tolerance);
            EXPECT_NEAR(header[axis][1], moved[axis][1], tolerance);
        }
    }
}

TEST(GCNCCodeAssembly, AvoidedCommentsLeaveOnlyCodeButStillReportErrors) {
    CodeListScope scope;
    gCNCConfig.avoid_com = true;
    gCNCConfig.range_x = 20.0;
    GCNCCode list;
    BuildSixLineExample(list);
    list.ReportMessage("WARNING:  pocket: tool too large");
    CNCProgramReport report;
    const std::string program = Assemble(list, {}, "G28\nM30", &report);
    EXPECT_EQ(program.find(';'), std::string::npos);
    EXPECT_EQ(program.substr(0, 8), "G90\nG21\n");
    const std::vector<std::string> expected = {"WARNING:  pocket: tool too large",
                                               "  ERROR: machine space insufficient"};
    EXPECT_EQ(report.messages, expected);
}

TEST(GCNCCodeAssembly, MachineSpaceIsCheckedOnEveryAxis) {
    struct Case {
        const char* name;
        double rangeX, rangeY, rangeZ;
        bool error;
    };
    const Case cases[] = {
        {"fits", 1000, 1000, 250, false},
        {"too wide", 49, 1000, 250, true},
        {"too long", 1000, 29, 250, true},
        {"below the Z travel", 1000, 1000, 0.5, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CodeListScope scope;
        gCNCConfig.range_x = row.rangeX;
        gCNCConfig.range_y = row.rangeY;
        gCNCConfig.range_z = row.rangeZ;
        GCNCCode list;
        BuildSixLineExample(list);
        const std::string program = Assemble(list);
        EXPECT_EQ(program.find(";  ERROR: machine space insufficient\n") != std::string::npos, row.error);
        // The program is written in full either way.
        EXPECT_NE(program.find("G03 X50.000 Y30.000"), std::string::npos);
    }
}

TEST(GCNCCodeAssembly, StartTextLinesAndMacros) {
    CodeListScope scope;
    gCNCConfig.numbers = true;
    gCNCConfig.avoid_com = true;
    gCNCConfig.SetMacros(std::make_unique<CNCMacro>("@START", "G17\nG40\nG49", false));
    {
        GCNCCode list;
        EXPECT_EQ(Assemble(list, "%\r\n@START\n\n", "M30\n%"),
                  "%\nN0000 G17\nN0005 G40\nN0010 G49\nN0015 G90\nN0020 G21\nN0025 M30\n%\n");
    }
    GCNCRun().emitter.line_no = 0;
    gCNCConfig.avoid_com = false;
    GCNCCode list;
    const std::vector<std::string> lines = Lines(Assemble(list, "\r\n\n", ""));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "N0000 ;----------------------");
}

TEST(GCNCCodeAssembly, ToolListNamesChangerPositions) {
    struct Case {
        const char* name;
        bool changer;
        const char* expected;
    };
    const Case cases[] = {
        {"tool in the changer", true, "; T7 (T03): end mill 6"},
        {"changer settings off", false, "; T03: end mill 6"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CodeListScope scope;
        CNCTool tool;
        tool.number = 3;
        tool.name = "end mill 6";
        gToolTable.tools = {tool};
        gToolTable.changer.Resize(8);
        gToolTable.changer.slots[6] = 1; // pocket 7 holds the first tool of the table
        gCNCConfig.use_changer = row.changer;
        gCNCConfig.toolfromchanger = row.changer;
        GCNCCode list;
        list.AddUsedTool(3);
        list.AddUsedTool(12); // not in the table: listed all the same, so that it is loaded
        const std::vector<std::string> lines = Lines(Assemble(list));
        EXPECT_EQ(lines[10], row.expected);
        EXPECT_EQ(lines[11], "; T12: - not in the tool table");
        EXPECT_EQ(lines[12], ";----------------------");
    }
    CodeListScope scope;
    CNCTool tool;
    tool.number = 3;
    tool.name = "end mill 6";
    gToolTable.tools = {tool};
    gCNCConfig.use_changer = true;
    gCNCConfig.toolfromchanger = true;
    GCNCCode list;
    list.AddUsedTool(3);
    EXPECT_EQ(Lines(Assemble(list))[10], "; T3: - end mill 6");
}

TEST(GCNCCodeAssembly, RunTimeIsHoursMinutesAndSeconds) {
    CodeListScope scope;
    gCNCConfig.rapid_xy = 1.0;
    GCNCCode list;
    list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({0, 0, 100}, {725, 0, 100})));
    EXPECT_EQ(Lines(Assemble(list))[6], "; milling time: 0:12:05");
}

TEST(GCNCCodeAssembly, RunTimeCountsTheApproachOfTheFirstMotion) {
    // The programs start where an interpreter starts, at (0, 0, 0), so that its moves time the
    // whole program; the approach rises alone at a slow Z rapid and feeds down at 5 mm/s.
    struct Case {
        const char* name;
        bool machineTop;
        void (*build)(GCNCCode& list);
        double seconds;
        const char* header;
        bool interpreter; // the machine's top is an interpreter's Z zero: no comparison
    };
    const Case cases[] = {
        {"rapid first, below the safety height", false,
         [](GCNCCode& list) {
             list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({0, 0, 0}, {30, 40, -2})));
             list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({30, 40, -2}, {60, 40, -2})));
         },
         100.0 / 10 + 40.0 / 1000 + 102.0 / 10 + 30.0 / 20, "; milling time: 0:00:21", true},
        {"feed move first", false,
         [](GCNCCode& list) {
             list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({0, 0, 0}, {30, 0, 0})));
             list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({30, 0, 0}, {30, 0, 100})));
         },
         100.0 / 10 + 100.0 / 5 + 30.0 / 20 + 100.0 / 10, "; milling time: 0:00:41", true},
        {"again after an origin line", false,
         [](GCNCCode& list) {
             list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({0, 0, 0}, {10, 0, 0})));
             list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({10, 0, 0}, {0, 0, 0})));
             list.AppendLine(std::make_unique<GCNCCodeOrigin>(GeoVec3{50, 0, 0}, "G54", true));
             list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({50, 0, 0}, {60, 20, -1})));
             list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({60, 20, -1}, {60, 30, -1})));
         },
         (100.0 / 10 + 100.0 / 5 + 10.0 / 20) + 10.0 / 20 + 1e-6 + (100.0 / 10 + 20.0 / 1000 + 101.0 / 10) +
             10.0 / 20,
         "; milling time: 0:00:51", true},
        {"machine top", true,
         [](GCNCCode& list) {
             list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({0, 0, 0}, {30, 40, -2})));
             list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({30, 40, -2}, {60, 40, -2})));
         },
         250.0 / 10 + 40.0 / 1000 + 252.0 / 10 + 30.0 / 20, "; milling time: 0:00:51", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CodeListScope scope;
        gCNCConfig.rapid_z = 10.0;
        gCNCConfig.safety_max = row.machineTop;
        SetFeeds(20.0, 5.0);
        GCNCCode list;
        row.build(list);
        const std::string program = Assemble(list, {}, "M30");
        EXPECT_EQ(Lines(program)[6], row.header);
        // Header, origin and end lines take a microsecond each.
        EXPECT_NEAR(list.TotalDuration(), row.seconds, 1e-4);
        // The simulation: the last move ends when every move before it and its own have run.
        const GCNCCodeLine* last = nullptr;
        for (const GCNCCodeLine* line = list.FirstLine(); line; line = GCNCCode::NextLine(line))
            if (dynamic_cast<const GCNCCodeSeg*>(line))
                last = line;
        ASSERT_NE(last, nullptr);
        ASSERT_GE(last->LineId(), 0);
        EXPECT_NEAR(last->StartTime() + last->Duration(), row.seconds, 1e-4);
        if (row.interpreter) {
            const Rs274Run run = RunRs274(program);
            ASSERT_TRUE(run.ok) << run.messages;
            EXPECT_NEAR(InterpreterRunTime(run.moves), row.seconds, 1e-4);
        }
    }
}

TEST(GCNCCodeAssembly, MacrosInStoredLinesKeepTheLineClassAndItsLines) {
    CodeListScope scope;
    gCNCConfig.numbers = true;
    gCNCConfig.avoid_com = true;
    gCNCConfig.G90 = gCNCConfig.G21 = false;
    gCNCConfig.SetMacros(std::make_unique<CNCMacro>("@COOL", "M08\nM07", false));
    GCNCCode list;
    list.AppendLine(std::make_unique<GCNCCodeTool>("M06 T2 @COOL", 2, 3.0, -1.0));
    list.AppendLine(std::make_unique<GCNCCodeCommand>("S1000\nM03", true));
    EXPECT_EQ(Assemble(list, {}, {}), "N0000 M06 T2 M08\nN0005 M07\nN0010 S1000\nN0015 M03\n");
    const auto* first = dynamic_cast<const GCNCCodeTool*>(list.FirstChild());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<const GCNCCodeTool*>(first->Next()), nullptr);
}
