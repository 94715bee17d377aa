// Tests of the G-code word helpers: line numbers and ends, number formats, tool length words,
// process outputs and the spindle start and stop texts.
#include "cncconfig/CNCConfig.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/UiLanguageScope.h"

namespace {

constexpr int32_t kEnglish = 1;
constexpr int32_t kGerman = 0;

using ConfigChange = std::function<void(CNCConfig&)>;

} // namespace

// LineNumber returns the present number and then adds num_step, so the calls give 0, 5 and 10 and
// leave 15. FormatLineNumber shows that 15 without moving it. With numbers off the text is empty
// and the count stands still, so switching numbering back on would continue at 15.
TEST(CNCConfigLineNumber, CountsInStepsAndPadsToTheDigitCount) {
    CNCConfig config;
    config.numbers = true;
    config.num_digits = 4;
    config.num_step = 5;
    EXPECT_EQ(config.LineNumber(), "N0000 ");
    EXPECT_EQ(config.LineNumber(), "N0005 ");
    EXPECT_EQ(config.LineNumber(), "N0010 ");
    EXPECT_EQ(config.FormatLineNumber(), "N0015 ");
    EXPECT_EQ(config.line_no, 15) << "formatting alone does not advance";

    config.numbers = false;
    EXPECT_EQ(config.LineNumber(), "");
    EXPECT_EQ(config.line_no, 15);
}

// The digit count is a minimum width, not a limit: -3 becomes width 1, and 42 still appears in
// full. The upper bound keeps a count of 1000000 from producing a million zeros; 12 is padded to
// nine places instead.
TEST(CNCConfigLineNumber, TheDigitCountIsAWidthClampedToOneToNine) {
    struct Row {
        const char* name;
        int32_t digits;
        int32_t lineNumber;
        const char* text;
    };
    const Row rows[] = {
        {"no digits still writes the number", 0, 7, "N7 "},
        {"a negative count is one digit", -3, 42, "N42 "},
        {"nine digits", 9, 12, "N000000012 "},
        {"a huge count from a file stops at nine", 1000000, 12, "N000000012 "},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CNCConfig config;
        config.numbers = true;
        config.num_digits = row.digits;
        config.line_no = row.lineNumber;
        EXPECT_EQ(config.FormatLineNumber(), row.text);
    }
}

// Only 0 to 5 are used as given. Anything outside that range, negative values included, falls back
// to six decimals, so 7 does not give "%.7f".
TEST(CNCConfigNumberFormat, GivesTheDecimalsOfDigitsUpToFiveAndSixOtherwise) {
    const std::pair<int32_t, const char*> rows[] = {{0, "%.0f"}, {3, "%.3f"}, {5, "%.5f"},
                                                    {6, "%.6f"}, {7, "%.6f"}, {-1, "%.6f"}};
    for (const auto& [digits, format] : rows) {
        SCOPED_TRACE(digits);
        CNCConfig config;
        config.digits = digits;
        EXPECT_EQ(config.NumberFormat(), format);
    }
}

// Both flags are set explicitly in each half, so the result does not depend on their defaults.
// With both off the line end text still stands.
TEST(CNCConfigLineEnd, AppendsCarriageReturnAndLineFeedAfterTheLineEndText) {
    CNCConfig config;
    config.lineend = "*";
    config.CR = true;
    config.LF = true;
    EXPECT_EQ(config.LineEnd(), "*\r\n");
    config.CR = false;
    config.LF = false;
    EXPECT_EQ(config.LineEnd(), "*");
}

TEST(CNCConfigWords, AxisInversionToolLengthAndProcessOutputs) {
    CNCConfig config;
    // Inversion changes the sign on output only for the axis concerned: y = 2 is written as -2
    // while x and z pass unchanged.
    config.inv_y = true;
    const GeoVec3 point{1.0, 2.0, 3.0};
    EXPECT_EQ(config.OutputX(point), 1.0);
    EXPECT_EQ(config.OutputY(point), -2.0);
    EXPECT_EQ(config.OutputZ(point), 3.0);

    // The steps build on one another: mode 3 adds G43 to the tool change line, toolchange_H then
    // adds the tool number as H4, and switching toolchange off removes both although the other two
    // settings remain.
    config.toolchange_G43 = 2;
    EXPECT_EQ(config.ToolLengthWords(4), "") << "mode 2 writes its own G43 line";
    config.toolchange_G43 = 3;
    EXPECT_EQ(config.ToolLengthWords(4), " G43");
    config.toolchange_H = true;
    EXPECT_EQ(config.ToolLengthWords(4), " G43 H4");
    config.toolchange = false;
    EXPECT_EQ(config.ToolLengthWords(4), "");

    // A process that is not in use gives an empty text instead of its command. Number 3 names no
    // process and gives an empty text as well.
    EXPECT_EQ(config.ProcessOnText(1), "") << "process 1 not in use";
    config.process1 = true;
    config.process2 = true;
    EXPECT_EQ(config.ProcessOnText(1), "M07");
    EXPECT_EQ(config.ProcessOffText(1), "M09");
    EXPECT_EQ(config.ProcessOnText(2), "M08");
    EXPECT_EQ(config.ProcessOffText(3), "");
}

TEST(CNCSpindleOnText, FollowsTheSpindleKindAndChecksTheSpeed) {
    UiLanguageScope english(kEnglish);
    // These are the complete appended comments, with the leading blanks and the default comment
    // sign, so the comparison below also covers spacing.
    const std::string warning = "   ;WARNING: out of revs";
    const std::string error = "   ;  ERROR: spindle speed is not defined";
    struct Row {
        const char* name;
        ConfigChange setup;
        double speed;
        std::string text;
        bool warned;
    };
    // Returns a setup that changes the spindle kind and nothing else. The expected texts of such
    // rows rest on the default speed range, 100 to 10000, and on the default commands.
    const auto kind = [](int32_t spindle) { return [spindle](CNCConfig& c) { c.spindle = spindle; }; };
    const Row rows[] = {
        {"speed above the range is clamped with a warning", kind(1), 20000.0, "M03 S10000" + warning, true},
        {"without comments the clamp goes unmentioned",
         [](CNCConfig& c) {
             // avoid_com drops the warning text and also leaves the flag false, but the clamp from
             // 20000 to 10000 still applies.
             c.spindle = 1;
             c.avoid_com = true;
         },
         20000.0, "M03 S10000", false},
        {"speed below the range", kind(1), 50.0, "M03 S100" + warning, true},
        {"negative speed turns counter-clockwise", kind(1), -500.0, "M04 S500", false},
        {"undefined speed gives the error alone", kind(1), CNCUndefined, error, true},
        {"undefined speed is no counter-clockwise full speed, even without comments",
         [](CNCConfig& c) {
             // The error differs from the range warning: avoid_com does not silence it, the flag
             // is set, and no start command is written.
             c.spindle = 1;
             c.avoid_com = true;
         },
         CNCUndefined, error, true},
        {"fixed speed skips the checks", kind(0), 15000.0, "M03", false},
        {"fixed speed with an undefined speed starts clockwise", kind(0), CNCUndefined, "M03", false},
        {"fixed speed switched by relay", [](CNCConfig& c) { c.spindle_relays = true; }, 3000.0, "M10 O1.1",
         false},
        {"speed first on a line of its own",
         [](CNCConfig& c) {
             // With speed_first the S word gets a line of its own in front of the start command,
             // so the result holds two lines.
             c.spindle = 1;
             c.speed_first = true;
         },
         5000.0, "S5000\nM03", false},
        {"analog voltage in the middle of the range, then the relay",
         [](CNCConfig& c) {
             // The voltage is interpolated over the speed range: (5050 - 100) / (10000 - 100) =
             // 0.5, half of the voltage span, which gives U5. It is set before the relay switches
             // the spindle on.
             c.spindle = 1;
             c.spindle_relays = true;
         },
         5050.0, "M25 U5\nM10 O1.1", false},
        {"voltage with an empty range is the lower voltage",
         [](CNCConfig& c) {
             // Equal limits make the span of the interpolation zero, so a plain division would be
             // 0 / 0. The lower voltage is expected instead.
             c.spindle = 1;
             c.spindle_relays = true;
             c.rev_min = 3000.0;
             c.rev_max = 3000.0;
             c.u_min = 2.5;
         },
         3000.0, "M25 U2.5\nM10 O1.1", false},
        {"servo spindle as an axis", kind(2), 5000.0, "M03 C0 S5000", false},
        {"servo spindle without an axis letter behaves as kind 1",
         [](CNCConfig& c) {
             // Without an axis letter there is no C word to write. The speed then follows the
             // rules of kind 1: the sign of -5000 selects M04 and 5000 goes into the S word.
             c.spindle = 2;
             c.adr_spin.clear();
         },
         -5000.0, "M04 S5000", false},
        {"unknown kind with an axis letter gives only the warning", kind(3), 20000.0, warning, true},
        {"dwell after the start",
         [](CNCConfig& c) {
             c.spindle = 1;
             c.spindle_wait = true;
         },
         5000.0, "M03 S5000\nG04 P3", false},
        {"large speeds are plain digits, never an exponent",
         [](CNCConfig& c) {
             // The upper limit is raised first, otherwise 1500000 would be clamped to 10000 and
             // the number format would not be reached.
             c.spindle = 1;
             c.rev_max = 2e6;
         },
         1.5e6, "M03 S1500000", false},
        {"fractional speeds keep their decimals", kind(1), 1234.5, "M03 S1234.5", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CNCConfig config;
        row.setup(config);
        // The flag starts as the opposite of the expected value, so a call that leaves it
        // untouched fails the row.
        bool warned = !row.warned;
        EXPECT_EQ(config.SpindleOnText(row.speed, warned), row.text);
        EXPECT_EQ(warned, row.warned);
    }
}

// The caller numbers the first line, so only the line after the break gets a number here. It is
// formatted without advancing, which leaves line_no at 20.
TEST(CNCSpindleOnText, TheSecondLineCarriesTheCurrentLineNumber) {
    CNCConfig config;
    config.spindle = 1;
    config.speed_first = true;
    config.numbers = true;
    config.line_no = 20;
    bool warned = true;
    EXPECT_EQ(config.SpindleOnText(5000.0, warned), "S5000\nN0020 M03");
    EXPECT_EQ(config.line_no, 20);
}

// The configured delimiters enclose the message here, so the closing bracket has to follow the
// German text.
TEST(CNCSpindleOnText, TheErrorTextFollowsTheLanguage) {
    UiLanguageScope german(kGerman);
    CNCConfig config;
    config.spindle = 1;
    config.comment_begin = "(";
    config.comment_end = ")";
    bool warned = false;
    EXPECT_EQ(config.SpindleOnText(CNCUndefined, warned), "   ( FEHLER: Drehzahl ist nicht gesetzt)");
    EXPECT_TRUE(warned);
}

// With a voltage-controlled spindle the relay goes off first and the voltage drops to 0 on a
// second line, the reverse of the start order. A kind outside 0 to 2 gives no stop command at all.
TEST(CNCSpindleOffText, StopsTheSpindleOfEachKind) {
    struct Row {
        const char* name;
        int32_t spindle;
        bool relays;
        const char* text;
    };
    const Row rows[] = {
        {"fixed", 0, false, "M05"},         {"fixed by relay", 0, true, "M10 O1.0"},
        {"by program", 1, false, "M05"},    {"relay off, then the voltage to 0", 1, true, "M10 O1.0\nM25 U0"},
        {"servo axis", 2, false, "M05 C0"}, {"unknown kind", 4, false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CNCConfig config;
        config.spindle = row.spindle;
        config.spindle_relays = row.relays;
        EXPECT_EQ(config.SpindleOffText(), row.text);
    }
}

// Six significant digits are kept, as with "%g", but no exponent appears: 10/3 becomes 3.33333,
// and 1e-9 becomes 0. Digits in front of the decimal point are not cut to six, so 1234567.8 rounds
// to 1234568. Trailing zeros go only after the point, so 1230 keeps its zero.
TEST(CNCPlainNumber, WritesPlainDecimalsWithTheDigitsOfPercentG) {
    struct Row {
        double value;
        const char* text;
    };
    const Row rows[] = {
        {1.5e6, "1500000"},
        {1230.0, "1230"},
        {0.5, "0.5"},
        {5.0, "5"},
        {-2.25, "-2.25"},
        {10.0 / 3.0, "3.33333"},
        {0.000123456, "0.000123456"},
        {1234567.8, "1234568"},
        {0.0, "0"},
        {1e-9, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(CNCPlainNumber(row.value), row.text);
    }
}

// Each delimiter or line break character is replaced by one blank, so "\r\n" leaves two. Line
// breaks are replaced for ";" comments too, since the text after a break, such as "G00 Z-50",
// would otherwise stand outside the comment as a command.
TEST(CNCConfigComment, DelimitersAndLineBreaksOfTheContentCannotEndTheComment) {
    struct Row {
        const char* begin;
        const char* end;
        const char* content;
        const char* comment;
    };
    const Row rows[] = {
        {"(", ")", " plain name", "( plain name)"},
        {"(", ")", "a) G00 Z-50 (b", "(a  G00 Z-50  b)"},
        {"(", ")", "two\r\nlines", "(two  lines)"},
        // A comment that runs to the end of its line has no closing delimiter to guard.
        {";", "", "a;b) (c", ";a;b) (c"},
        {";", "", "a\nG00 Z-50", ";a G00 Z-50"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.content);
        CNCConfig config;
        config.comment_begin = row.begin;
        config.comment_end = row.end;
        EXPECT_EQ(config.Comment(row.content), row.comment);
    }
}
