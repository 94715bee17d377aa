// What the text readers share.
#include "exchange/ExchangeText.h"

#include <charconv>
#include <cmath>

#include "exchange/GDXF.h"

ExchangeNumberRead ExchangeScanLongNumber(std::string_view text, const char* digits, bool negative,
                                          size_t& pos, double& value) {
    // From the first digit (or the point) from_chars reads exactly the form of ExchangeScanNumber
    // (an exponent only with a digit after it) in one pass; the sign is read by the caller
    // because from_chars takes no "+".
    double parsed = 0.0;
    // The pointer must lie inside text: the read stops at text's end, and the new position is
    // counted from text's first byte.
    const auto result = std::from_chars(digits, text.data() + text.size(), parsed);
    // Set before the range check, so a number such as 1e400 is passed over although it is refused,
    // and the caller's value then stays as it was.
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
    // A read error ends the reading just as the end of the file does; only the stream's error flag
    // tells them apart. The bytes are already overwritten when this returns false.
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
    // Nothing is put between the number and the words, so the words must bring their own leading
    // blank.
    message += std::to_string(count);
    message += what;
}

void ExchangeCountSkipped(std::vector<ExchangeSkipped>& skipped, std::string_view kind) {
    for (ExchangeSkipped& entry : skipped) {
        if (entry.kind == kind) {
            ++entry.count;
            return;
        }
    }
    skipped.push_back({std::string(kind), 1});
}

void ExchangeAppendUtf8(std::string& out, uint32_t code) {
    // Replaced before the length is chosen, so a bad code takes the three-byte branch and comes
    // out as EF BF BD.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+20AC gives E2 82 AC: the top 4 bits, then twice 6 bits.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
