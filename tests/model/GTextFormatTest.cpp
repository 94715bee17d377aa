// Tests of number and printf formatting and of the conversions of texts into numbers.
#include "model/GTextFormat.h"

#include <string>

#include <gtest/gtest.h>

#include "kernel/GeoVec3.h"

TEST(FormatDecimal, PrintsTheAskedDecimalsOrTrimsThemForANegativePrecision) {
    struct Row {
        const char* name;
        int precision;
        double value;
        const char* text;
    };
    const Row rows[] = {
        {"a tiny value with a trimmed precision is a bare zero", -3, 1e-8, "0"},
        {"a tiny negative value never prints a negative zero", 2, -1e-9, "0.00"},
        {"trimming stops at the integer digits", -2, 10.0, "10"},
        {"trimming drops the bare point", -3, 2.0, "2"},
        {"trimming keeps significant decimals", -3, 1.5, "1.5"},
        {"trimming rounds to the precision first", -3, 1.23456, "1.235"},
        {"a negative value trimmed", -4, -0.125, "-0.125"},
        {"a fixed precision keeps its zeros", 3, 2.0, "2.000"},
        {"precision 0 rounds to an integer", 0, 2.7, "3"},
        {"a tiny value with precision 0", 0, 1e-12, "0"},
        {"a value just above the zero band", 4, 2e-6, "0.0000"},
        {"large values print in full", 2, 123456789.126, "123456789.13"},
        {"a negative value rounding to zero has no sign", 2, -0.001, "0.00"},
        {"a negative value trimmed to zero has no sign", -2, -0.001, "0"},
        {"a negative value rounding to zero at precision 0", 0, -0.4, "0"},
        {"a negative value rounding away from zero keeps its sign", 2, -0.005001, "-0.01"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FormatDecimal(row.precision, row.value), row.text);
    }
}

TEST(FormatDecimal, TheZeroBandFollowsTheTolerance) {
    GeoToleranceScope coarse(0.1); // zero band 0.001
    EXPECT_EQ(FormatDecimal(3, -0.0005), "0.000");
    EXPECT_EQ(FormatDecimal(3, -0.002), "-0.002");
}

TEST(FormatNumbers, UseTheirFixedFormats) {
    EXPECT_EQ(FormatDouble(0.0001), "0.0001");
    EXPECT_EQ(FormatDouble(1234567.0), "1.23457e+06");
    EXPECT_EQ(FormatInt(-42), "-42");
    EXPECT_EQ(FormatThreeDecimals(1.5), "    1.500");
    EXPECT_EQ(FormatTwoDecimals(-2.5), "   -2.50");
}

TEST(FormatText, ReturnsTheWholeTextHoweverLong) {
    const std::string line(40000, 'G');
    const std::string text = FormatText("%s|%d", line.c_str(), 7);
    EXPECT_EQ(text.size(), line.size() + 2);
    EXPECT_EQ(text.substr(text.size() - 2), "|7");
    std::string out = "old";
    FormatTextAlt(out, "%s%s", line.c_str(), line.c_str());
    EXPECT_EQ(out.size(), 2 * line.size());
}

TEST(FormatText, AnEmptyResultIsAnEmptyString) {
    EXPECT_EQ(FormatText("%s", ""), "");
}

TEST(StringToDouble, ReadsTheLeadingNumberLikeAtofWithAPoint) {
    struct Row {
        const char* name;
        const char* text;
        double value;
    };
    const Row rows[] = {
        {"white space and trailing text", "  1.5abc", 1.5},
        {"plus sign", "+2", 2.0},
        {"no leading digit", "-.5", -0.5},
        {"exponent", "2.5e-3mm", 0.0025},
        {"a comma is not a decimal point", "1,5", 1.0},
        {"no number", "abc", 0.0},
        {"two signs", "+-1", 0.0},
        {"outside the range of a double", "1e999", 0.0},
        {"empty", "", 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StringToDouble(row.text), row.value);
    }
}

TEST(StringToInt, ReadsTheLeadingDecimalInteger) {
    struct Row {
        const char* name;
        const char* text;
        int32_t value;
    };
    const Row rows[] = {
        {"white space, sign and trailing text", " -12x", -12},
        {"plus sign", "+7", 7},
        {"stops at the point", "3.9", 3},
        {"no digits", "x1", 0},
        {"outside 32 bits", "99999999999", 0},
        {"empty", "", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StringToInt(row.text), row.value);
    }
}
