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
    size_t at = pos;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        ++at;
    const size_t mantissa = at;
    bool digits = false;
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
        digits = true;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && IsDigit(text[at])) {
            ++at;
            digits = true;
        }
    }
    if (!digits)
        return ExchangeNumberRead::NoNumber;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t look = at + 1;
        if (look < text.size() && (text[look] == '+' || text[look] == '-'))
            ++look;
        if (look < text.size() && IsDigit(text[look])) {
            at = look;
            while (at < text.size() && IsDigit(text[at]))
                ++at;
        }
    }
    // The sign is read here: from_chars takes no "+".
    double parsed = 0.0;
    const auto result = std::from_chars(text.data() + mantissa, text.data() + at, parsed);
    const bool negative = text[pos] == '-';
    pos = at;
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
