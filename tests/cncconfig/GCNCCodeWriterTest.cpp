// Tests of the G-code writer: the words of rapids, feed moves and arcs, F words, tool-length
// words, the first motion of a program, full circles and command lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "cncconfig/GCNCCode.h"
#include "kernel/GeoSegFactory.h"
#include "tests/cncconfig/CodeListScope.h"
#include "tests/support/GCodeArcs.h"
#include "tests/support/GermanNumericLocale.h"

namespace {

// Writes lines one after the other into one program, as the text walk does, so each sees the
// state the lines before it left.
class WriterFixture : public ::testing::Test {
protected:
    WriterFixture() {
        GCNCRun().emitter.modalPosition = {0, 0, 5};
        GCNCRun().emitter.lastFeed = -1.0;
        GCNCRun().emitter.forceXY = false;
    }

    std::string Write(std::unique_ptr<GCNCCodeLine> line) {
        GCNCCodeLine* placed = program.AppendLine(std::move(line));
        return placed->FormatText(&program);
    }
    std::string Rapid(const GeoVec3& from, const GeoVec3& to) {
        return Write(std::make_unique<GCNCCodeRapid>(LinePiece(from, to)));
    }
    std::string Feed(const GeoSeg& piece) { return Write(std::make_unique<GCNCCodeRough>(piece)); }

    CodeListScope scope;
    GCNCCode program;
};

using GCNCCodeWriter = WriterFixture;

// The value as the configuration's printf format prints it, without the sign of a value that
// rounds to zero.
std::string PrintfNumber(double value) {
    char printed[400];
    std::snprintf(printed, sizeof printed, gCNCConfig.NumberFormat().c_str(), value);
    std::string text = printed;
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// The value through the writer's word helper, without letters.
std::string WrittenNumber(CNCCodeWriter& writer, double value) {
    std::string text;
    writer.AppendWord("", value, text);
    return text;
}

} // namespace

TEST_F(GCNCCodeWriter, RapidWritesXAndYTogetherAndZOnlyWhenItChanges) {
    EXPECT_EQ(Rapid({0, 0, 5}, {10, 20, 5}), "G00 X10.000 Y20.000\n");
    EXPECT_EQ(Rapid({10, 20, 5}, {10, 20, 2}), "G00 Z2.000\n");
    EXPECT_EQ(Rapid({10, 20, 2}, {10, 25, 2}), "G00 X10.000 Y25.000\n");
    EXPECT_EQ(Rapid({10, 25, 2}, {10, 25, 2}), "");
    EXPECT_EQ(Rapid({10, 25, 2}, {10.0004, 25, 2}), "");
}

TEST_F(GCNCCodeWriter, RapidToTheMachineTopUsesMachineCoordinates) {
    gCNCConfig.safety_max = true;
    EXPECT_EQ(Rapid({0, 0, 5}, {0, 0, 950000}), "G00 G53 Z0.000\n");
}

TEST_F(GCNCCodeWriter, ToolLengthWordsGoOnTheFirstZMoveAfterATool) {
    gCNCConfig.toolchange = true;
    gCNCConfig.toolchange_G43 = 3;
    gCNCConfig.toolchange_H = true;
    GCNCRun().emitter.modalPosition = {10, 20, 5};
    GCNCRun().emitter.forceXY = false;
    EXPECT_EQ(Write(std::make_unique<GCNCCodeTool>("M06 T4", 4, 3.0, -1.0)), "M06 T4\n");
    EXPECT_EQ(Rapid({10, 20, 5}, {10, 20, 50}), "G00 X10.000 Y20.000 G43 H4 Z50.000\n");
    EXPECT_EQ(Rapid({10, 20, 50}, {10, 20, 20}), "G00 Z20.000\n");
}

TEST_F(GCNCCodeWriter, ToolLengthWordsNeverComeAfterTheFirstDescentIntoMaterial) {
    // Without a rapid that changes Z, the plunge is the first Z move of the tool.
    gCNCConfig.toolchange = true;
    gCNCConfig.toolchange_G43 = 3;
    gCNCConfig.toolchange_H = true;
    GCNCRun().emitter.modalPosition = {10, 20, 5};
    SetFeeds(20.0, 5.0);
    Write(std::make_unique<GCNCCodeTool>("M06 T4", 4, 3.0, -1.0));
    EXPECT_EQ(Feed(LinePiece({10, 20, 5}, {10, 20, -1})), "G01 G43 H4 Z-1.000 F300\n");
    // The words are used up; X and Y follow the tool change on the next rapid as always.
    EXPECT_EQ(Rapid({10, 20, -1}, {10, 20, 50}), "G00 X10.000 Y20.000 Z50.000\n");
}

TEST_F(GCNCCodeWriter, FeedMovesWriteEachChangedAxisAndTheirFeedOnce) {
    GCNCRun().emitter.modalPosition = {10, 20, 2};
    SetFeeds(20.0, 5.0);
    EXPECT_EQ(Feed(LinePiece({10, 20, 2}, {10, 20, -1})), "G01 Z-1.000 F300\n");
    EXPECT_EQ(Feed(LinePiece({10, 20, -1}, {40, 20, -1})), "G01 X40.000 F1200\n");
    EXPECT_EQ(Feed(LinePiece({40, 20, -1}, {40, 30, -1})), "G01 Y30.000\n");
    // A rapid between two moves of the same feed makes the second write it again.
    Rapid({40, 30, -1}, {40, 30, 2});
    EXPECT_EQ(Feed(LinePiece({40, 30, 2}, {50, 30, 2})), "G01 X50.000 F1200\n");
    // A steep move takes the plunge feed.
    EXPECT_EQ(Feed(LinePiece({50, 30, 2}, {51, 30, -8})), "G01 X51.000 Z-8.000 F300\n");
}

TEST_F(GCNCCodeWriter, FeedWordsHaveThreeSignificantDigitsInTheConfiguredUnit) {
    struct Case {
        const char* name;
        int32_t unit;
        double feed;
        const char* word;
    };
    const Case cases[] = {
        {"mm/min", 2, 20.0, " F1200"},
        {"rounded to three digits", 2, 20.5, " F1230"},
        {"large feeds without an exponent", 2, 25000.0, " F1500000"},
        {"mm/s", 0, 12.345, " F12.3"},
        {"0.1 mm/s", 1, 2.0, " F20"},
        {"inch/min", 4, 25.4, " F60"},
        {"inch/s", 3, 0.3175, " F0.0125"},
        {"unknown units count as mm/s", 9, 7.0, " F7"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        gCNCConfig.feed_unit = row.unit;
        CNCCodeWriter writer(gCNCConfig, GCNCRun().emitter, nullptr);
        std::string text;
        writer.AppendFeedWord(row.feed, text);
        EXPECT_EQ(text, row.word);
    }
}

TEST_F(GCNCCodeWriter, ArcsInEachCentreForm) {
    struct Case {
        const char* name;
        int32_t formatRad;
        bool invertX;
        bool threeQuarters;
        const char* expected;
    };
    const Case cases[] = {
        {"R form", 0, false, false, "G03 X50.000 Y30.000 R10.000\n"},
        {"relative centre", 1, false, false, "G03 X50.000 Y30.000 I0.000 J10.000\n"},
        {"absolute centre", 2, false, false, "G03 X50.000 Y30.000 I40.000 J30.000\n"},
        {"line pieces wanted, centre relative", 3, false, false, "G03 X50.000 Y30.000 I0.000 J10.000\n"},
        // In the R form three quarters: the controller's centre would be unsure near half a
        // circle, and a negative R is read the other way round by some controllers.
        {"over half a circle: quarters", 0, false, true,
         "G03 X50.000 Y30.000 R10.000\nG03 X40.000 Y40.000 R10.000\nG03 X30.000 Y30.000 R10.000\n"},
        {"over half a circle with centre words: one arc", 1, false, true,
         "G03 X30.000 Y30.000 I0.000 J10.000\n"},
        // Mirroring X turns the arc's sense on the machine; R keeps its sign.
        {"inverted X in R form", 0, true, false, "G02 X-50.000 Y30.000 R10.000\n"},
        {"inverted X negates I", 2, true, false, "G02 X-50.000 Y30.000 I-40.000 J30.000\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CodeListScope rowScope;
        gCNCConfig.format_rad = row.formatRad;
        gCNCConfig.inv_x = row.invertX;
        GCNCRun().emitter.modalPosition = {40.0, 20.0, -1.0};
        GCNCRun().emitter.lastFeed = 20.0;
        SetFeeds(20.0, 5.0);
        const GeoVec3 end = row.threeQuarters ? GeoVec3{30, 30, -1} : GeoVec3{50, 30, -1};
        GCNCCode list;
        GCNCCodeLine* line =
            list.AppendLine(std::make_unique<GCNCCodeRough>(ArcPiece({40, 30, -1}, {40, 20, -1}, end)));
        EXPECT_EQ(line->FormatText(&list), row.expected);
    }
}

// In the R form an arc over 120 degrees, where the controller's centre starts to move more than
// the rounding of the end point, is written in equal parts of at most a quarter circle, each
// ending on the arc; centre words keep it one arc.
TEST_F(GCNCCodeWriter, RFormArcsOverAThirdOfACircleAreWrittenInParts) {
    struct Case {
        double degrees;
        bool clockwise;
        size_t parts;
    };
    const Case cases[] = {{119.0, false, 1}, {121.0, true, 2},  {178.9, false, 2},
                          {180.0, true, 2},  {270.0, false, 3}, {359.0, true, 4}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.degrees);
        const double turn = row.degrees * std::numbers::pi / 180.0;
        const GeoSeg arc = GeoSegMakeArc({0, 0, -1}, 10.0, 0.0, row.clockwise ? -turn : turn);
        for (const int formatRad : {0, 1}) {
            gCNCConfig.format_rad = formatRad;
            GCNCRun().emitter.modalPosition = {10, 0, -1};
            const std::string text = Feed(arc);
            const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
            EXPECT_EQ(lines, formatRad == 0 ? row.parts : 1u) << text;
            EXPECT_TRUE(RFormArcsWithin("G00 X10 Y0\n" + text, 120.01)) << text;
            // The last part ends at the arc's end.
            const std::string end = "X" + PrintfNumber(10.0 * std::cos(turn)) + " Y" +
                                    PrintfNumber((row.clockwise ? -10.0 : 10.0) * std::sin(turn));
            EXPECT_NE(text.rfind(end), std::string::npos) << text << " lacks " << end;
        }
    }
}

TEST_F(GCNCCodeWriter, ClockwiseArcAndHelixSignsFollowTheTurnedAngle) {
    GCNCRun().emitter.modalPosition = {40, 20, -1};
    GCNCRun().emitter.lastFeed = 20.0;
    SetFeeds(20.0, 5.0);
    EXPECT_EQ(Feed(ArcPiece({40, 30, -1}, {40, 20, -1}, {30, 30, -1}, true)),
              "G02 X30.000 Y30.000 R10.000\n");
    // A quarter turn of a steep helix: longer than half a circle in space, a quarter in plan.
    GCNCRun().emitter.modalPosition = {10, 0, 0};
    EXPECT_EQ(Feed(HelixPiece({0, 0, 0}, {10, 0, 0}, 0.25, -200.0)),
              "G03 X0.000 Y10.000 Z-50.000 R10.000 F300\n");
}

TEST_F(GCNCCodeWriter, FullCircleIsACompleteArcMove) {
    // In the R form four quarters: an R arc that ends where it starts has no centre.
    SetFeeds(20.0, 5.0);
    GCNCRun().emitter.lastFeed = 20.0;
    // The circle about (0, 0) of radius 10 starts and ends at (10, 0).
    GCNCRun().emitter.modalPosition = {10, 0, -1};
    EXPECT_EQ(Feed(GeoSegMakeCircle({0, 0, -1}, 10.0)),
              "G03 X0.000 Y10.000 R10.000\nG03 X-10.000 Y0.000 R10.000\nG03 X0.000 Y-10.000 R10.000\n"
              "G03 X10.000 Y0.000 R10.000\n");
    gCNCConfig.format_rad = 1;
    EXPECT_EQ(Feed(GeoSegMakeCircle({0, 0, -1}, 10.0)), "G03 X10.000 Y0.000 I-10.000 J0.000\n");
    gCNCConfig.format_rad = 2;
    // A full turn of a helix descends while it turns.
    EXPECT_EQ(Feed(HelixPiece({0, 0, -1}, {10, 0, -1}, 1.0, -2.0)),
              "G03 X10.000 Y0.000 Z-3.000 I0.000 J0.000\n");
}

TEST_F(GCNCCodeWriter, ArcStartsWhereTheProgramStands) {
    // The previous move ended elsewhere: the arc is reached by a feed move first, so that its
    // centre words measure from its own start.
    GCNCRun().emitter.modalPosition = {35, 20, -1};
    GCNCRun().emitter.lastFeed = 20.0;
    SetFeeds(20.0, 5.0);
    gCNCConfig.format_rad = 1;
    EXPECT_EQ(Feed(ArcPiece({40, 30, -1}, {40, 20, -1}, {50, 30, -1})),
              "G01 X40.000\nG03 X50.000 Y30.000 I0.000 J10.000\n");
}

TEST_F(GCNCCodeWriter, FirstMotionRisesToTheSafetyHeightBeforeMovingSideways) {
    struct Case {
        const char* name;
        bool safetyMax;
        bool rapid;
        const char* expected;
    };
    const Case cases[] = {
        {"rapid below the safety height", false, true, "G00 Z100.000\nG00 X10.000 Y20.000\nG00 Z2.000\n"},
        {"rapid with the machine top", true, true, "G00 G53 Z0.000\nG00 X10.000 Y20.000\nG00 Z2.000\n"},
        {"feed move first", false, false,
         "G00 Z100.000\nG00 X10.000 Y20.000\nG01 Z2.000 F300\nG01 X30.000 F1200\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        CodeListScope rowScope;
        gCNCConfig.safety_max = row.safetyMax;
        SetFeeds(20.0, 5.0);
        GCNCCode list;
        GCNCCodeLine* line =
            row.rapid ? list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({0, 0, 100}, {10, 20, 2})))
                      : list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({10, 20, 2}, {30, 20, 2})));
        EXPECT_EQ(line->FormatText(&list), row.expected);
    }
}

TEST_F(GCNCCodeWriter, NegativeZeroIsWrittenAsZero) {
    EXPECT_EQ(Rapid({0, 0, 5}, {-0.0004, 7, 5}), "G00 X0.000 Y7.000\n");
    gCNCConfig.digits = 0;
    gCNCConfig.UpdateResolution();
    EXPECT_EQ(Rapid({0, 7, 5}, {-0.4, 7, -0.3}), "G00 Z0\n");
}

TEST_F(GCNCCodeWriter, NumbersMatchPrintfInEveryDigitCount) {
    // Besides the usual values: units on both sides of 2^32, and values too large for the
    // direct rounding in most digit counts.
    const double values[] = {0.0,           1.0005,      -1.0005,         2.675,         123456.78951,
                             -0.049999,     0.125,       9.9999996,       1e9 + 0.5,     4294967.2951,
                             -4294967.2962, 42949.67296, 98765432109.876, -3.25e13 - 0.3};
    for (int digits = 0; digits <= 7; ++digits) {
        gCNCConfig.digits = digits;
        CNCCodeWriter writer(gCNCConfig, GCNCRun().emitter, nullptr);
        for (const double value : values) {
            SCOPED_TRACE(testing::Message() << digits << " digits of " << value);
            EXPECT_EQ(WrittenNumber(writer, value), PrintfNumber(value));
        }
    }
}

TEST_F(GCNCCodeWriter, NumbersNearAHalfKeepTheirDecimalPointUnderAGermanLocale) {
    // Values on or beside a half of the third decimal, where the direct rounding leaves the
    // digits to printf: a decimal comma there would give the controller another number.
    const double values[] = {1.0005, -2.0625, 0.0005, 1e9 + 0.5, 2.675};
    CNCCodeWriter writer(gCNCConfig, GCNCRun().emitter, nullptr);
    std::vector<std::string> inC;
    for (const double value : values)
        inC.push_back(WrittenNumber(writer, value));
    GermanNumericLocale german;
    if (!german.IsActive())
        GTEST_SKIP() << "no German locale installed";
    for (size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(testing::Message() << values[i]);
        EXPECT_EQ(WrittenNumber(writer, values[i]), inC[i]);
    }
    EXPECT_EQ(Rapid({0, 0, 5}, {1.0005, -2.0625, 5}), "G00 X1.000 Y-2.062\n");
}

TEST_F(GCNCCodeWriter, NumbersMatchPrintfOverManyMagnitudes) {
    // Random values from 1e-8 to 1e14 of both signs, and values that lie on a half of the last
    // digit or beside it, where the direct rounding must give way to printf.
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-8, 14);
    std::uniform_int_distribution<int> units(0, 2000000);
    for (int digits = 0; digits <= 7; ++digits) {
        gCNCConfig.digits = digits;
        CNCCodeWriter writer(gCNCConfig, GCNCRun().emitter, nullptr);
        const double step = std::pow(10.0, -std::min(digits, 6));
        for (int i = 0; i < 4000; ++i) {
            double value = mantissa(random) * std::pow(10.0, exponent(random));
            if (i % 4 == 1)
                value = (units(random) + 0.5) * step;
            else if (i % 4 == 2)
                value = std::nextafter((units(random) + 0.5) * step, 0.0);
            if (i % 2 == 1)
                value = -value;
            SCOPED_TRACE(testing::Message() << digits << " digits of " << value);
            ASSERT_EQ(WrittenNumber(writer, value), PrintfNumber(value));
        }
    }
}

TEST_F(GCNCCodeWriter, ProgramTextIsTheLinesTextsInOrderAcrossTheWritersBuffer) {
    // Far more text than the writer gathers at a time, and a command longer than that alone:
    // the walk's text must be each line's own text, one after the other.
    gCNCConfig.numbers = true;
    SetFeeds(20.0, 5.0);
    GCNCCode list;
    for (int i = 0; i < 400; ++i) {
        const double x = 3.25 * i;
        list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({x, 0, 100}, {x, 0, 2})));
        list.AppendLine(std::make_unique<GCNCCodeRough>(LinePiece({x, 0, 2}, {x, 0, -1})));
        list.AppendLine(std::make_unique<GCNCCodeRough>(ArcPiece({x, 1, -1}, {x, 0, -1}, {x + 1, 1, -1})));
        list.AppendLine(std::make_unique<GCNCCodeRapid>(LinePiece({x + 1, 1, -1}, {x + 1, 1, 100})));
        if (i == 200)
            list.AppendLine(std::make_unique<GCNCCodeCommand>(std::string(5000, 'M'), true));
    }
    const auto restart = [] {
        GCNCCodeResetEmitter();
        SetFeeds(20.0, 5.0);
    };
    restart();
    std::string walked;
    list.WriteLines(walked);
    restart();
    std::string lineByLine;
    for (GCNCCodeLine* line = list.FirstLine(); line; line = GCNCCode::NextLine(line))
        if (line->IsEmitted())
            lineByLine += line->FormatText(&list);
    ASSERT_GT(walked.size(), 4u * 4096u);
    EXPECT_EQ(walked, lineByLine);
    EXPECT_NE(walked.find(std::string(5000, 'M')), std::string::npos);
}

TEST_F(GCNCCodeWriter, NumberedMovesCarryTheConfiguredLineNumber) {
    struct Case {
        const char* name;
        int32_t digits;
        int32_t lineNumber;
        int32_t step;
    };
    const Case cases[] = {
        {"padded to the digit count", 4, 5, 5},
        {"more digits than the count", 2, 12345, 10},
        {"no digit count", 0, 0, 1},
        {"nine digits", 9, 42, 5},
        {"the count stops at nine", 40, 7, 5},
        {"the largest numbers", 9, 2147483000, 10},
        {"a negative number", 4, -15, 5},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        gCNCConfig.numbers = true;
        gCNCConfig.num_digits = row.digits;
        gCNCConfig.num_step = row.step;
        // The configuration's own formatting of the number gives the expected word.
        gCNCConfig.line_no = row.lineNumber;
        const std::string number = gCNCConfig.FormatLineNumber();
        GCNCRun().emitter.line_no = row.lineNumber;
        GCNCRun().emitter.modalPosition = {0, 0, 5};
        EXPECT_EQ(Rapid({0, 0, 5}, {10, 20, 5}), number + "G00 X10.000 Y20.000\n");
        // The running number is the text's own; the configuration is only read.
        EXPECT_EQ(GCNCRun().emitter.line_no, row.lineNumber + row.step);
        EXPECT_EQ(gCNCConfig.line_no, row.lineNumber);
    }
}

TEST_F(GCNCCodeWriter, OriginLinesShiftTheFollowingPositions) {
    GCNCRun().emitter.modalPosition = {0, 0, 100};
    EXPECT_EQ(Write(std::make_unique<GCNCCodeOrigin>(GeoVec3{100, 50, 0}, "G54", true)), "G54\n");
    EXPECT_TRUE(GeoVec3NearlyEqual(program.OriginPoint(), {100, 50, 0}));
    // The machine position in the new coordinates is unknown: back to the safety height first.
    EXPECT_EQ(Rapid({100, 50, 100}, {110, 70, 2}), "G00 Z100.000\nG00 X10.000 Y20.000\nG00 Z2.000\n");
}

TEST_F(GCNCCodeWriter, CommandLinesGetOneNumberEach) {
    gCNCConfig.numbers = true;
    gCNCConfig.num_digits = 4;
    gCNCConfig.num_step = 5;
    GCNCRun().emitter.line_no = 0;
    EXPECT_EQ(Write(std::make_unique<GCNCCodeCommand>("S1000\nM03", true)), "N0000 S1000\nN0005 M03\n");
    // A spindle text built with the configuration's number of the next line keeps one number.
    EXPECT_EQ(Write(std::make_unique<GCNCCodeCommand>("S1000\nN0015 M03", true)), "N0010 S1000\nN0015 M03\n");
    EXPECT_EQ(Write(std::make_unique<GCNCCodeCommand>("%", false)), "%\n");
    EXPECT_EQ(Write(std::make_unique<GCNCCodeCommand>("", true)), "");
    EXPECT_EQ(GCNCRun().emitter.line_no, 20);
}

TEST_F(GCNCCodeWriter, CommandTextsWithTheConfiguredLineEndSplitThere) {
    gCNCConfig.lineend = "*";
    gCNCConfig.CR = true;
    EXPECT_EQ(Write(std::make_unique<GCNCCodeCommand>("S1000*\r\nM03", true)), "S1000*\r\nM03*\r\n");
}

TEST_F(GCNCCodeWriter, PowerLinesChangeTheFeedsAndWriteNothing) {
    CNCToolParams block;
    block.feedxy = 10.0;
    EXPECT_EQ(Write(std::make_unique<GCNCCodePower>(block)), "");
    GCNCRun().emitter.modalPosition = {0, 0, -1};
    EXPECT_EQ(Feed(LinePiece({0, 0, -1}, {10, 0, -1})), "G01 X10.000 F600\n");
}

// A set's initial line is never part of the program text, but its own text is what a single
// line shows: a rapid to the safety height, or to the machine's top when the configuration
// moves there, and the writer's position is the line's point afterwards.
TEST_F(GCNCCodeWriter, InitialLineReadsAsARapidToTheSafeHeight) {
    struct Case {
        const char* why;
        int32_t safetyMax;
        const char* expected;
    };
    const Case cases[] = {{"safety height", 0, "G00 Z42.000\n"}, {"machine top", 1, "G00 G53 Z0.000\n"}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        CodeListScope rowScope;
        gCNCConfig.safety_z = 42.0;
        gCNCConfig.safety_max = row.safetyMax;
        GCNCRun().emitter.modalPosition = {0, 0, 5};
        GCNCCode list;
        GCNCCodeLine* line = list.AppendLine(std::make_unique<GCNCCodeInit>(GeoVec3{7, 8, 0}));
        EXPECT_EQ(line->FormatText(&list), row.expected);
        EXPECT_TRUE(GeoVec3NearlyEqual(GCNCRun().emitter.modalPosition, {7, 8, 42}));
    }
}
