// What the text readers share: numbers read whatever the process's locale, the bytes of an
// import stream, and the counts of their reports.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

enum class ExchangeNumberRead : uint8_t {
    Read,
    NoNumber,   // no digit where the number should be; nothing was consumed
    OutOfRange, // consumed, but beyond the range of a double
};

// The number at `pos` (no blanks passed over): a sign, digits, one point, digits, and an
// exponent ("e", a sign, digits) that counts only when a digit follows it; at least one digit
// before the exponent. `pos` moves past the number; "10-5" is 10 then -5, ".5.5" 0.5 then .5.
// Defined below: the readers call it for every number of their text.
inline ExchangeNumberRead ExchangeScanNumber(std::string_view text, size_t& pos, double& value);

// The number of ExchangeScanNumber whose digits start at `digits` (after the sign), read by
// std::from_chars: the forms the inline reading leaves (an exponent, more than fifteen digits).
ExchangeNumberRead ExchangeScanLongNumber(std::string_view text, const char* digits, bool negative,
                                          size_t& pos, double& value);

// The stream's bytes from its position to its end, for an import. False, with the problem in
// words, when there is no stream or it could not be read.
[[nodiscard]] bool ExchangeReadImportStream(std::FILE* stream, std::string& bytes, std::string& problem);

// "; " (unless the message is empty), the count and the words after it; nothing for a count of 0.
void ExchangeAppendCount(std::string& message, int64_t count, std::string_view what);

// Things of one kind that a read met and left out (an element name, a plotter instruction), with
// how many of them.
struct ExchangeSkipped {
    std::string kind;
    int64_t count = 0;
};
// One more of the kind: its entry counted up, or a new one at the end (kinds stay in the order
// they were first met).
void ExchangeCountSkipped(std::vector<ExchangeSkipped>& skipped, std::string_view kind);

// The code point as UTF-8; 0, a surrogate and a value above U+10FFFF become U+FFFD.
void ExchangeAppendUtf8(std::string& out, uint32_t code);

// ---- The number scanner's inline part ---------------------------------------------------------

namespace ExchangeTextDetail {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The powers of ten that a double holds exactly.
inline constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Numbers of at most this many digits are read without from_chars.
inline constexpr int kShortDigits = 15;

// Digits, a point and digits, no exponent, at most 15 digits in all (from `at`, a digit or a point
// before a digit): the value, correctly rounded, and the end. The digits form an integer m below
// 10^15 < 2^53 and the fraction digits a power 10^f that a double holds exactly, so the one
// rounding of m / 10^f is the correctly rounded value, the very double from_chars gives. Null
// for any other form (an exponent, more digits), which from_chars reads.
inline const char* ReadShortNumber(const char* at, const char* end, double& value) {
    uint64_t mantissa = 0;
    int digits = 0;
    while (at < end && IsDigit(*at) && digits <= kShortDigits) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(*at++ - '0');
        ++digits;
    }
    int fractionDigits = 0;
    if (at < end && *at == '.') {
        ++at;
        while (at < end && IsDigit(*at) && digits <= kShortDigits) {
            mantissa = mantissa * 10 + static_cast<uint64_t>(*at++ - '0');
            ++digits;
            ++fractionDigits;
        }
    }
    if (digits > kShortDigits || (at < end && (IsDigit(*at) || *at == 'e' || *at == 'E')))
        return nullptr;
    value = static_cast<double>(mantissa) / kExactPowersOfTen[fractionDigits];
    return at;
}

} // namespace ExchangeTextDetail

inline ExchangeNumberRead ExchangeScanNumber(std::string_view text, size_t& pos, double& value) {
    using ExchangeTextDetail::IsDigit;
    const char* const end = text.data() + text.size();
    const char* at = text.data() + pos;
    const bool negative = at < end && *at == '-';
    if (at < end && (*at == '+' || *at == '-'))
        ++at;
    // A digit, or a point and a digit, must start the number: from_chars would also take "inf"
    // and "nan", which are no numbers here.
    if (at == end || !(IsDigit(*at) || (*at == '.' && at + 1 < end && IsDigit(at[1]))))
        return ExchangeNumberRead::NoNumber;
    double parsed = 0.0;
    if (const char* shortEnd = ExchangeTextDetail::ReadShortNumber(at, end, parsed)) {
        pos = static_cast<size_t>(shortEnd - text.data());
        value = negative ? -parsed : parsed;
        return ExchangeNumberRead::Read;
    }
    return ExchangeScanLongNumber(text, at, negative, pos, value);
}
