// What the text readers share: numbers read whatever the process's locale, the bytes of an
// import stream, and the counts of their reports.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

enum class ExchangeNumberRead : uint8_t {
    Read,
    NoNumber,   // no digit where the number should be; nothing was consumed
    OutOfRange, // consumed, but beyond the range of a double
};

// The number at `pos` (no blanks passed over): a sign, digits, one point, digits, and an
// exponent ("e", a sign, digits) that counts only when a digit follows it; at least one digit
// before the exponent. `pos` moves past the number; "10-5" is 10 then -5, ".5.5" 0.5 then .5.
ExchangeNumberRead ExchangeScanNumber(std::string_view text, size_t& pos, double& value);

// The stream's bytes from its position to its end, for an import. False, with the problem in
// words, when there is no stream or it could not be read.
bool ExchangeReadImportStream(std::FILE* stream, std::string& bytes, std::string& problem);

// "; " (unless the message is empty), the count and the words after it; nothing for a count of 0.
void ExchangeAppendCount(std::string& message, int64_t count, std::string_view what);
