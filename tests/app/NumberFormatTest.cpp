// Rounding, printing and the numbered names of the user interface.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "app/NumberFormat.h"
#include "app/NumberedName.h"
#include "tests/support/GermanNumericLocale.h"

namespace {

// The sign of the precision picks the mode: 0 or above is a count of fixed decimals, below 0 a
// count of significant digits. So 12.345 at -3 prints "12.3", while 2.5 at 3 prints "2.500" with
// its trailing zeros.
TEST(FormatNumber, DecimalsOrSignificantDigits) {
    const struct {
        int precision;
        double value;
        const char* text;
        const char* why;
    } rows[] = {
        {3, 2.5, "2.500", "fixed decimals"},
        {0, 12.5, "13", "a tie rounds as RoundToDecimals rounds it"},
        {0, 13.5, "14", "a tie rounds away from zero, not to even"},
        {1, -0.25, "-0.3", "a tie below 0 rounds away from zero"},
        {0, -0.4, "0", "a negative value that rounds to 0 shows no sign"},
        {-3, 12.345, "12.3", "three significant digits"},
        {-3, 0.012345, "0.0123", "significant digits below 1"},
        {-3, -12.345, "-12.3", "the sign stays"},
        {2, 1e-9, "0.00", "a tiny value is 0 with the decimals"},
        {-3, 1e-9, "0", "a tiny value is 0 without decimals"},
        {-4, 123456.0, "123500", "rounded at the hundreds, no decimal point"},
        {-4, 0.000123456, "0.0001235", "decimals as the digits need"},
        {-3, 1000.0, "1000", "an exact power of ten"},
        {-4, 0.0, "0", "zero"},
        // 123456.789012345 scaled to 12 digits is 1.2e11, beyond a 32-bit integer.
        {-12, 123456.789012345, "123456.789012", "twelve digits of a value above 214,748"},
        {-4, 3.0e12, "3000000000000", "a large value keeps all its digits"},
        {-3, std::numeric_limits<double>::infinity(), "inf", "an infinity prints as printf prints it"},
    };
    // The whole table runs once per locale with the same expected texts, so a decimal comma taken
    // from the German locale fails the rows that print a decimal point. The locale's name goes
    // into the trace to tell the two passes apart.
    ForOwnAndGermanNumericLocale([&](const char* locale) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(locale) + ": " + row.why);
            EXPECT_EQ(FormatNumber(row.precision, row.value), row.text);
        }
    });
}

TEST(RoundToDecimals, HalfAwayFromZero) {
    const struct {
        int decimals;
        double value;
        double rounded;
        const char* why;
    } rows[] = {
        {0, 2.5, 3.0, "half up"},
        {0, -2.5, -3.0, "half away from zero below 0"},
        {1, 0.05, 0.1, "a half at the first decimal"},
        {2, 1.234, 1.23, "down"},
        // 300000.03125 is exact in binary; x 10^4 it is 3,000,000,312.5, beyond a 32-bit integer:
        // a length above 214,748 mm rounded to 4 decimals came out negative.
        {4, 300000.03125, 300000.0313, "four decimals of a value above 214,748"},
        {3, 1e300, 1e300, "no digits left to round"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // The allowance is relative because the rows span 0.1 to 1e300: neighbouring doubles near
        // 1e300 lie far more than 1 apart, so a small absolute bound there would amount to exact
        // equality.
        EXPECT_NEAR(RoundToDecimals(row.decimals, row.value), row.rounded, 1e-9 * std::fabs(row.rounded));
    }
    // The sign bit is asked directly, since -0.0 == 0.0 holds and a comparison of values would let
    // a negative zero pass.
    EXPECT_FALSE(std::signbit(RoundToDecimals(2, -0.001))) << "a negative value rounding to 0 gives +0";
    // NaN equals nothing, itself included, so it cannot be a row of the table and needs isnan.
    EXPECT_TRUE(std::isnan(RoundToDecimals(2, std::nan(""))));
}

TEST(RoundToSignificant, CountsDigitsFromTheLeadingPowerOfTen) {
    const struct {
        int digits;
        double value;
        double rounded;
        const char* why;
    } rows[] = {
        {3, 1234.5, 1230.0, "above 1"},
        {3, -1234.5, -1230.0, "negative"},
        {3, 0.012345, 0.0123, "below 1"},
        {3, 1000.0, 1000.0, "an exact power of ten keeps one digit more"},
        {3, 0.0, 0.0, "zero stays zero"},
        {12, 123456.789012345, 123456.789012, "scaled value beyond a 32-bit integer"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        // For the row of zero the allowance is 0 too, so zero must come back exactly. For the
        // twelve-digit row it is about 1.2e-7, less than the 3.45e-7 that rounding removes, so an
        // unrounded value fails.
        EXPECT_NEAR(RoundToSignificant(row.digits, row.value), row.rounded, 1e-12 * std::fabs(row.rounded));
    }
}

// The marker must come through unchanged. Rounded like an ordinary value near -9999 it would turn
// into -10000, and a later comparison with kNoValue would take the field as set.
TEST(RoundToSignificantKeepUndefined, KeepsOnlyTheExactMarker) {
    EXPECT_EQ(RoundToSignificantKeepUndefined(3, kNoValue), kNoValue);
    // Near the marker is an ordinary value: 9999.4 to three digits is 10000.
    EXPECT_EQ(RoundToSignificantKeepUndefined(3, -9999.4), -10000.0);
}

// Trailing digits are read as one number and counted up; a name without them gets "_V1" appended.
// Leading zeros are not kept ("007" gives "8"), the number may grow by a digit ("Part9" gives
// "Part10"), and the bytes before it, UTF-8 included, stay as they are.
TEST(NextNumberedName, CountsTheTrailingNumberUp) {
    const struct {
        const char* name;
        const char* next;
    } rows[] = {
        {"Plate", "Plate_V1"},
        {"Plate_V1", "Plate_V2"},
        {"Part", "Part_V1"},
        {"Part9", "Part10"},
        {"Part_V9", "Part_V10"},
        {"007", "8"},
        {"", "_V1"},
        {"M\xC3\xBChle3", "M\xC3\xBChle4"},
        // Beyond the 32-bit range the old count wrapped to a negative number.
        {"Part99999999999", "Part100000000000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NextNumberedName(row.name), row.next);
    }
}

} // namespace
