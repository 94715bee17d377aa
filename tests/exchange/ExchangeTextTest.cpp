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
        "12345678",
        "123456789",
        "1234567.8",
        "12345678.9",
        "0.12345678",
        "1.2345678901234",
        "12345678.1234567",
        "12345678.12345678",
        "00000000000000001.5",
        "90071992547409.93",
    };
    auto check = [](const std::string& digits) {
        SCOPED_TRACE(digits);
        // Each number at the end of the text and before text of every kind: more digits that take
        // it past fifteen, an exponent (beyond a double too), a second point, bytes above 0x7F.
        for (const char* after : {"", ",", " 123456789", "e5 1", "E", ".5 1234567", "12345678901234567890",
                                  "\xff\xfa\xf9\x3a\x2f\x40 0"}) {
            const std::string unsignedText = digits + after;
            double expected = 0.0;
            const char* const first = unsignedText.data();
            const auto result = std::from_chars(first, first + unsignedText.size(), expected);
            for (const char* sign : {"", "-", "+"}) {
                SCOPED_TRACE(sign + unsignedText);
                const std::string text = sign + unsignedText;
                size_t pos = 0;
                double value = 0.0;
                const ExchangeNumberRead read = ExchangeScanNumber(text, pos, value);
                EXPECT_EQ(pos, std::strlen(sign) + static_cast<size_t>(result.ptr - first));
                if (result.ec != std::errc()) {
                    EXPECT_EQ(read, ExchangeNumberRead::OutOfRange); // an exponent beyond a double
                    continue;
                }
                ASSERT_EQ(read, ExchangeNumberRead::Read);
                const double signedExpected = *sign == '-' ? -expected : expected;
                uint64_t bits = 0;
                uint64_t expectedBits = 0;
                std::memcpy(&bits, &value, sizeof bits);
                std::memcpy(&expectedBits, &signedExpected, sizeof bits);
                EXPECT_EQ(bits, expectedBits) << value << " instead of " << signedExpected;
            }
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
