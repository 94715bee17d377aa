// Tests of number and printf formatting and of the conversions of texts into numbers.
#include "model/GTextFormat.h"

#include <cfloat>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoVec3.h"

// Checks the number formatters and parsers against tables, and the printf replacements against the
// C library itself. FormatTextListInto is reached through FormatInto and compared with snprintf by
// ExpectPrintfText, while WriteFixed may also decline a value by returning nullptr. Both are fed
// from SeededValues, whose fixed seeds keep the hard rounding cases in every run.
TEST(FormatDecimal, PrintsTheAskedDecimalsOrTrimsThemForANegativePrecision) {
    struct Row {
        const char* name;
        int precision;
        double value;
        const char* text;
    };
    // A negative precision rounds to that many decimals and then trims zeros: 1.23456 with -3
    // becomes 1.235, and 10.0 with -2 loses its decimals but not the zero of the 10. The sign
    // depends on the rounded digits, so -0.001 with two decimals gives 0.00 while -0.005001 gives
    // -0.01.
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
    // The object needs a name to live until the end of the test; an unnamed one would be destroyed
    // before the first expectation. With three decimals, -0.0005 would otherwise round to -0.001,
    // so the first expectation shows the zero band at work and not just the dropped sign.
    GeoToleranceScope coarse(0.1); // zero band 0.001
    EXPECT_EQ(FormatDecimal(3, -0.0005), "0.000");
    EXPECT_EQ(FormatDecimal(3, -0.002), "-0.002");
}

// The results pin six significant digits for FormatDouble, a width of 9 for three decimals and a
// width of 8 for two.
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
    // The old content must be replaced: appending would give 80003 characters instead of 80000.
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
    // Two rows differ from what might be expected of a parser: the comma ends the number whatever
    // the locale would say, and 1e999 yields 0 rather than infinity.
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
    // The number is cut at the first character that is no digit, so 3.9 gives 3 and is not
    // rounded. A value that does not fit gives 0, neither the nearest limit nor its low 32 bits.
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

// ---- Record lines against printf -----------------------------------------------------------

namespace {

// Turns a plain argument list into the va_list that FormatTextListInto takes. The length is held
// in a variable because va_end has to run before the return.
int FormatInto(char* buffer, size_t size, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = FormatTextListInto(buffer, size, format, arguments);
    va_end(arguments);
    return length;
}

// The line and its length as printf makes them and as FormatTextListInto does, byte for byte.
template <class... Values> void ExpectPrintfText(const char* format, Values... values) {
    char expected[2048]; // room for the longest "%f" of two values
    char actual[2048];
    const int expectedLength = std::snprintf(expected, sizeof expected, format, values...);
    const int actualLength = FormatInto(actual, sizeof actual, format, values...);
    // The lengths are compared first, since they set how many bytes the two strings below take
    // from the buffers. A failed ASSERT leaves only this helper, so the calling test goes on with
    // its next format.
    ASSERT_EQ(actualLength, expectedLength) << format;
    ASSERT_EQ(std::string(actual, static_cast<size_t>(actualLength)),
              std::string(expected, static_cast<size_t>(expectedLength)))
        << format;
}

// Values a writer meets and the hard cases of decimal rounding: random values over every
// magnitude, exact binary halves at every decimal count (round half to even on the exact value),
// the doubles next to them, decimal halves that are not exact in binary, zero and -0, the
// extremes, tiny and subnormal values, infinities and NaN.
std::vector<double> SeededValues(uint64_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The factor from unit is below 1, so the random magnitudes stay below 1e17.
    std::uniform_int_distribution<int> exponent(-14, 17);
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  -0.5,
                                  1.5,
                                  2.5,
                                  0.125,
                                  -0.125,
                                  0.0005,
                                  1.0000000005,
                                  -2.00000000005,
                                  99999.99999999995,
                                  1e15,
                                  -1e15,
                                  1e16,
                                  123456789012345.678,
                                  1e300,
                                  -1e300,
                                  DBL_MAX,
                                  -DBL_MAX,
                                  1e-300,
                                  -1e-300,
                                  DBL_MIN,
                                  std::numeric_limits<double>::denorm_min(),
                                  -std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    for (int i = 0; i < 3000; ++i) {
        const double magnitude = unit(random) * std::pow(10.0, exponent(random));
        values.push_back(i % 2 == 0 ? magnitude : -magnitude);
    }
    // An odd number divided by 2^bits has exactly that many decimals and ends in 5, so it is a
    // true tie when printed with one decimal fewer. For example, 5 / 2^3 is 0.625, which prints as
    // 0.62 with two decimals. The neighbours made by nextafter lie just below and just above the
    // tie and must round down and up.
    for (int bits = 1; bits <= 40; ++bits) {
        for (int i = 0; i < 25; ++i) {
            const auto odd = static_cast<double>(random() % 100000 * 2 + 1);
            const double half = std::ldexp(odd, -bits);
            values.push_back(half);
            values.push_back(-half);
            values.push_back(std::nextafter(half, 0.0));
            values.push_back(std::nextafter(half, 1e300));
        }
    }
    // With decimals 2 and the random number 1 this gives 0.015, which is stored slightly below
    // that value. It must therefore print as 0.01 with two decimals, where a tie taken from the
    // decimal digits would give 0.02.
    for (int decimals = 0; decimals <= 12; ++decimals) {
        for (int i = 0; i < 50; ++i) {
            const double half = (static_cast<double>(random() % 2000000) + 0.5) / std::pow(10.0, decimals);
            values.push_back(half);
            values.push_back(-half);
        }
    }
    return values;
}

} // namespace

TEST(FormatTextListInto, WritesNumbersByteForByteAsPrintf) {
    for (const double value : SeededValues(20261217)) {
        SCOPED_TRACE(value);
        ExpectPrintfText("%16.10f", value);
        ExpectPrintfText("\tx1 %16.10f y1 %16.10f\n", value, -value);
        ExpectPrintfText("%f", value);
        ExpectPrintfText("%lf", value);
        ExpectPrintfText("%9.3f", value);
        ExpectPrintfText("%-12.4f|", value);
        ExpectPrintfText("%012.3f", value);
        // A star takes its number from the arguments in front of the value. The two calls below
        // use the rules for negative ones: width -14 means left-aligned in 14 columns, and
        // precision -1 counts as not given, which means six decimals.
        ExpectPrintfText("%*.*f", 14, 5, value);
        ExpectPrintfText("%*.*f|", -14, 2, value);
        ExpectPrintfText("%.*f", -1, value);
        // Goes beyond the ten decimals that WriteFixed covers, so 11 and 12 must match printf as
        // well.
        for (int decimals = 0; decimals <= 12; ++decimals)
            ExpectPrintfText("%.*f", decimals, value);
        // Conversions left to printf, beside a direct one.
        ExpectPrintfText("%g %16.10f", value, value);
        // The reverse order of the line above. Whichever conversion comes first, the next one must
        // still find its own argument.
        ExpectPrintfText("%16.10f %e", value, value);
        ExpectPrintfText("%+.3f", value);
        ExpectPrintfText("%F", value);
    }
}

TEST(FormatTextListInto, WritesIntegersTextsAndMixedLinesByteForByteAsPrintf) {
    std::mt19937_64 random(77);
    std::vector<int64_t> integers = {0, 1, -1, 9, 10, 99, 100, INT_MAX, INT_MIN, INT64_MAX, INT64_MIN};
    // The random shift spreads the values over all lengths: a plain 64-bit number nearly always
    // has 18 or 19 digits, but shifted by 60 it lies between -8 and 7.
    for (int i = 0; i < 2000; ++i)
        integers.push_back(static_cast<int64_t>(random()) >> (random() % 64));
    for (const int64_t wide : integers) {
        SCOPED_TRACE(wide);
        // Narrowing keeps the low 32 bits, so INT64_MAX becomes -1 here and INT64_MIN becomes 0.
        const auto value = static_cast<int>(wide);
        const auto bits = static_cast<uint64_t>(wide);
        ExpectPrintfText("%d", value);
        ExpectPrintfText("%i|%3d|%03d|%-5d|%*d", value, value, value, value, 7, value);
        ExpectPrintfText("%u %x %08X %-10X|", static_cast<unsigned>(value), static_cast<unsigned>(value),
                         static_cast<unsigned>(value), static_cast<unsigned>(value));
        // The casts give each argument the type its conversion reads. The size of long depends on
        // the platform, so the digits may differ between platforms, but both sides get the same
        // value.
        ExpectPrintfText("%ld %lld %lu", static_cast<long>(wide), static_cast<long long>(wide),
                         static_cast<unsigned long>(bits));
        ExpectPrintfText("%zu %zd", static_cast<size_t>(bits), static_cast<ptrdiff_t>(wide));
        ExpectPrintfText("linkID %16" PRIX64 "\n%" PRIX64 " %lX %llx", bits, bits,
                         static_cast<unsigned long>(bits), static_cast<unsigned long long>(bits));
        ExpectPrintfText("#%-9s %16" PRIX64 " %03d %03d %08X %.3f", "LINE", bits, value % 1000, 7,
                         static_cast<unsigned>(value), static_cast<double>(wide) / 1000.0);
        // Conversions left to printf.
        ExpectPrintfText("%+d % d %#x %hd %.5d", value, value, static_cast<unsigned>(value), value, value);
    }
    // The precision limits the text before the width pads it: %-6.2s turns "words" into "wo" and
    // four blanks.
    ExpectPrintfText("%s|%-9s|%9s|%.3s|%-6.2s|", "", "word", "word", "words", "words");
    // A doubled percent sign uses no argument, so the 5 belongs to the last %d and the line ends
    // in %5.
    ExpectPrintfText("%c%c%5c%-3c|%%|%%%d", 'a', ' ', 'b', 'c', 5);
    ExpectPrintfText("no conversions but a text%s", "");
}

// Callers can compare the returned length with the buffer size to detect a cut text. "12345 words"
// counts 11 although the buffer has 8 bytes, and "12 ab" fits with its terminating zero, so its
// content is checked too. With size 0 the length is still counted.
TEST(FormatTextListInto, AResultLongerThanTheBufferReturnsItsFullLength) {
    char small[8];
    EXPECT_EQ(FormatInto(small, sizeof small, "%16.10f", 1.25), 16);
    EXPECT_EQ(FormatInto(small, sizeof small, "%d %s", 12345, "words"), 11);
    EXPECT_EQ(FormatInto(small, sizeof small, "%d %s", 12, "ab"), 5);
    EXPECT_EQ(std::string(small), "12 ab");
    EXPECT_EQ(FormatInto(small, 0, "%d", 42), 2);
}

TEST(WriteFixed, WritesThePrintfTextOrLeavesTheValueToPrintf) {
    for (const double value : SeededValues(4099)) {
        for (int decimals = 0; decimals <= kFixedMaxDecimals; ++decimals) {
            char text[kFixedRoom];
            // Both calls write to the same buffer, so afterwards it holds the text without the
            // sign of a zero. The kept form is written again further down into a buffer of its
            // own. Declining must not depend on the sign mode.
            char* const end = WriteFixed(text, value, decimals, ZeroSign::Kept);
            char* const dropped = WriteFixed(text, value, decimals, ZeroSign::Dropped);
            if (!end) {
                EXPECT_EQ(dropped, nullptr);
                continue;
            }
            // DBL_MAX has 309 integer digits, so sign, point, decimals and terminating zero still
            // fit.
            char expected[400];
            std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
            // A text made only of minus, zeros and point is a signed zero: "-0.00" loses its sign
            // below, while "-0.01" keeps it because of the 1.
            std::string printed(expected);
            // Dropped writes no sign for a value that prints as zero.
            if (printed.front() == '-' && printed.find_first_not_of("-0.") == std::string::npos)
                printed.erase(0, 1);
            ASSERT_NE(dropped, nullptr);
            // The string is built from the returned end pointer, so the test does not rely on a
            // terminating zero.
            EXPECT_EQ(std::string(text, dropped), printed) << value << " with " << decimals;
            char kept[kFixedRoom];
            EXPECT_EQ(std::string(kept, WriteFixed(kept, value, decimals, ZeroSign::Kept)), expected)
                << value << " with " << decimals;
        }
    }
}

// The test above skips every declined value and would pass if WriteFixed declined them all. This
// table therefore fixes which values it has to write itself.
TEST(WriteFixed, WritesOrdinaryValuesItselfAndLeavesExtremesToPrintf) {
    struct Row {
        double value;
        int decimals;
        const char* text; // nullptr: left to printf
    };
    // Scaled by the decimals, -7.25 becomes 72.5 units, an exact tie, and is declined, while -7.26
    // becomes 72.6 and rounds to 73. 4999.9999999999 needs 14 digits of units and is written, but
    // 1e5 with ten decimals reaches 10^15 and is not.
    const Row rows[] = {
        {1.2346, 3, "1.235"},
        {-7.25, 1, nullptr}, // a binary half
        {-7.26, 1, "-7.3"},
        {-0.0001, 3, "-0.000"},
        {0.0, 10, "0.0000000000"},
        {-0.0, 2, "-0.00"},
        {4999.9999999999, 10, "4999.9999999999"},
        {1e-300, 10, "0.0000000000"},
        {1e5, 10, nullptr}, // 10^15 units
        {std::numeric_limits<double>::infinity(), 2, nullptr},
        {std::numeric_limits<double>::quiet_NaN(), 2, nullptr},
        {1.0, 11, nullptr},
    };
    for (const Row& row : rows) {
        char text[kFixedRoom];
        char* const end = WriteFixed(text, row.value, row.decimals, ZeroSign::Kept);
        if (!row.text) {
            EXPECT_EQ(end, nullptr) << row.value;
            continue;
        }
        // This must be an ASSERT, because the string below cannot be built up to a null end
        // pointer.
        ASSERT_NE(end, nullptr) << row.value;
        EXPECT_EQ(std::string(text, end), row.text);
    }
}
