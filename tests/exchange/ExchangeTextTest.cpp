// The number scanner that the SVG and HP-GL readers share: how much of the text one number takes.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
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

// The scanner reads short numbers itself and hands longer ones and exponents to from_chars; both
// ways must give the very double from_chars gives for the same digits, and stop where it stops.
// The rows sit on the edges of the short form: 15 and 16 digits, many fraction digits, values
// that are ties or near ties at the last bit, leading zeros, and forms that end early.
TEST(ExchangeScanNumber, GivesTheDoubleFromCharsGives) {
    const char* const edges[] = {
        "0",
        "0.0",
        "000000000000000000012.5",
        "999999999999999",
        "9999999999999999",
        "999999999999999.5",
        "9007199254740993",
        "123456789012345",
        "1234567890123456",
        "0.000000000000001",
        "0.0000000000000001",
        "0.1",
        "0.3",
        "2.675",
        "1.0000000000000002",
        "4503599627370497.5",
        "17.95",
        "0.1234",
        "1000.7500",
        "5.",
        "5.e3",
        "1e",
        "12.5e-1",
        "7E2x",
        "3.14159265358979",
        "314159265358979.3",
        "0.30000000000000004",
        "99999.999999999999999999",
    };
    auto check = [](const std::string& digits) {
        SCOPED_TRACE(digits);
        for (const char* sign : {"", "-", "+"}) {
            const std::string text = sign + digits + ",";
            size_t pos = 0;
            double value = 0.0;
            ASSERT_EQ(ExchangeScanNumber(text, pos, value), ExchangeNumberRead::Read);
            double expected = 0.0;
            const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), expected);
            ASSERT_EQ(result.ec, std::errc());
            if (*sign == '-')
                expected = -expected;
            EXPECT_EQ(pos, std::strlen(sign) + static_cast<size_t>(result.ptr - digits.data()));
            uint64_t bits = 0;
            uint64_t expectedBits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            std::memcpy(&expectedBits, &expected, sizeof bits);
            EXPECT_EQ(bits, expectedBits) << value << " instead of " << expected;
        }
    };
    for (const char* edge : edges)
        check(edge);
    // Random digit strings of 1 to 20 digits with the point anywhere (or nowhere).
    const uint32_t seed = 20261215;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int i = 0; i < 20000; ++i) {
        const int length = 1 + static_cast<int>(random() % 20);
        const int point = static_cast<int>(random() % static_cast<uint32_t>(length + 2)) - 1;
        std::string digits;
        for (int k = 0; k < length; ++k) {
            if (k == point)
                digits += k == 0 ? "0." : ".";
            digits += static_cast<char>('0' + random() % 10);
        }
        check(digits);
    }
}
