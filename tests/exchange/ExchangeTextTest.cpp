// The number scanner that the SVG and HP-GL readers share: how much of the text one number takes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "exchange/ExchangeText.h"

TEST(ExchangeScanNumber, TakesOneNumberOfTheFormAndNoMore) {
    struct Case {
        const char* text;
        ExchangeNumberRead read;
        double value;
        size_t end; // where the scan stops
        const char* why;
    };
    const Case cases[] = {
        {"12.5", ExchangeNumberRead::Read, 12.5, 4, "digits, point, digits"},
        {"+3", ExchangeNumberRead::Read, 3.0, 2, "a plus sign"},
        {"-.5", ExchangeNumberRead::Read, -0.5, 3, "no digit before the point"},
        {"5.", ExchangeNumberRead::Read, 5.0, 2, "the point belongs to the number"},
        {"1e+5", ExchangeNumberRead::Read, 1e5, 4, "a signed exponent"},
        {"2E3x", ExchangeNumberRead::Read, 2000.0, 3, "an upper-case exponent"},
        {"1e", ExchangeNumberRead::Read, 1.0, 1, "an exponent without digits stays"},
        {"1e-x", ExchangeNumberRead::Read, 1.0, 1, "an exponent sign without digits stays"},
        {"10-5", ExchangeNumberRead::Read, 10.0, 2, "a minus starts the next number"},
        {".5.5", ExchangeNumberRead::Read, 0.5, 2, "a second point starts the next number"},
        {"0x10", ExchangeNumberRead::Read, 0.0, 1, "no hexadecimal"},
        {"inf", ExchangeNumberRead::NoNumber, 0.0, 0, "no infinity"},
        {"-nan", ExchangeNumberRead::NoNumber, 0.0, 0, "no NaN"},
        {".", ExchangeNumberRead::NoNumber, 0.0, 0, "a point alone"},
        {"-", ExchangeNumberRead::NoNumber, 0.0, 0, "a sign alone"},
        {"+-1", ExchangeNumberRead::NoNumber, 0.0, 0, "two signs"},
        {" 1", ExchangeNumberRead::NoNumber, 0.0, 0, "no blank is passed over"},
        {"1e400", ExchangeNumberRead::OutOfRange, 0.0, 5, "beyond a double, consumed"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.text) + ": " + row.why);
        size_t pos = 0;
        double value = 0.0;
        EXPECT_EQ(ExchangeScanNumber(row.text, pos, value), row.read);
        EXPECT_EQ(pos, row.end);
        if (row.read == ExchangeNumberRead::Read) {
            EXPECT_EQ(value, row.value);
        }
    }
    // "-0" keeps its sign.
    size_t pos = 0;
    double value = 1.0;
    ASSERT_EQ(ExchangeScanNumber("-0", pos, value), ExchangeNumberRead::Read);
    EXPECT_TRUE(std::signbit(value));
}
