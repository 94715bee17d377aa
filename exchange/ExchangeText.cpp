// What the text readers share.
#include "exchange/ExchangeText.h"

#include <charconv>
#include <cmath>

#include "exchange/GDXF.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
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
