// What the text readers share.
#include "exchange/ExchangeText.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "exchange/GDXF.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Numbers of at most this many digits are read without from_chars.
constexpr int kShortDigits = 15;

// Digits, a point and digits, no exponent, at most 15 digits in all (from `at`, a digit or a point
// before a digit): the value, correctly rounded, and the end. The digits form an integer m below
// 10^15 < 2^53 and the fraction digits a power 10^f that a double holds exactly, so the one
// rounding of m / 10^f is the correctly rounded value, the very double from_chars gives. Null
// for any other form (an exponent, more digits), which from_chars reads.
const char* ReadShortNumber(const char* at, const char* end, double& value) {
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

} // namespace

ExchangeNumberRead ExchangeScanNumber(std::string_view text, size_t& pos, double& value) {
    const char* const end = text.data() + text.size();
    const char* at = text.data() + pos;
    const bool negative = at < end && *at == '-';
    if (at < end && (*at == '+' || *at == '-'))
        ++at;
    // A digit, or a point and a digit, must start the number: from_chars would also take "inf"
    // and "nan", which are no numbers here. From there from_chars reads exactly the form above
    // (an exponent only with a digit after it) in one pass; the sign is read here because
    // from_chars takes no "+".
    if (at == end || !(IsDigit(*at) || (*at == '.' && at + 1 < end && IsDigit(at[1]))))
        return ExchangeNumberRead::NoNumber;
    double parsed = 0.0;
    if (const char* shortEnd = ReadShortNumber(at, end, parsed)) {
        pos = static_cast<size_t>(shortEnd - text.data());
        value = negative ? -parsed : parsed;
        return ExchangeNumberRead::Read;
    }
    const auto result = std::from_chars(at, end, parsed);
    pos = static_cast<size_t>(result.ptr - text.data());
    if (result.ec != std::errc() || !std::isfinite(parsed))
        return ExchangeNumberRead::OutOfRange;
    value = negative ? -parsed : parsed;
    return ExchangeNumberRead::Read;
}

bool ExchangeReadImportStream(std::FILE* stream, std::string& bytes, std::string& problem) {
    if (!stream) {
        problem = "there is no file to read";
        return false;
    }
    bytes = DxfReadStreamBytes(stream);
    if (std::ferror(stream)) {
        problem = "the file could not be read";
        return false;
    }
    return true;
}

void ExchangeAppendCount(std::string& message, int64_t count, std::string_view what) {
    if (count == 0)
        return;
    if (!message.empty())
        message += "; ";
    message += std::to_string(count);
    message += what;
}
