// Conversions between UTF-8 and Windows-1252, and the rule for stored names and texts.
#include "model/TextEncoding.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "model/GTextFormat.h"
#include "model/LocalizedText.h"

namespace {

// Code points of the Windows-1252 bytes 80..9F. The five bytes that the code page leaves undefined
// keep the C1 control of their own number, as Windows itself converts them, so no byte is lost.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes one code point of up to U+FFFF as one, two or three bytes. U+20AC, for example, takes the
// last branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        // Windows-1252 reaches no further than U+2122, so three bytes suffice.
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Only 80..9F need the table. Every other byte has the same number as its code point, so byte E4
// is U+00E4.
char32_t Windows1252CodePoint(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kWindows1252High[byte - 0x80];
    }
    return byte;
}

// Precondition: `length` is the result of Utf8SequenceLength at `position`, and not 0.
char32_t DecodeUtf8(std::string_view text, std::size_t position, std::size_t length) {
    // Indexed by sequence length, each mask keeps the payload bits of the lead byte. E2 82 AC has
    // length 3: E2 & 0F is 2, the next byte makes it 82 and the last one 20AC.
    static constexpr unsigned char kLeadMask[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t codePoint = static_cast<unsigned char>(text[position]) & kLeadMask[length];
    for (std::size_t offset = 1; offset < length; ++offset) {
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[position + offset]) & 0x3F);
    }
    return codePoint;
}

// The direct branch leaves out U+0080..U+009F because most of these numbers mean another character
// in the code page. They go through the table instead: U+0081 is found at index 1 and gives byte
// 81, while U+0080 is not in it and gives '?'.
char Windows1252Byte(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<char>(codePoint);
    }
    for (int index = 0; index < 32; ++index) {
        if (kWindows1252High[index] == codePoint) {
            return static_cast<char>(0x80 + index);
        }
    }
    return '?';
}

} // namespace

std::string EnsureUtf8(std::string_view text) {
    if (IsValidUtf8(text)) {
        return std::string(text);
    }
    std::string out;
    // Two bytes per input byte is an estimate only. Some bytes of 80..9F need three, and the
    // string then grows by itself.
    out.reserve(text.size() * 2);
    for (const char byte : text) {
        AppendUtf8(out, Windows1252CodePoint(static_cast<unsigned char>(byte)));
    }
    return out;
}

std::string DecodeFileText(std::string_view text) {
    // The cut comes before the encoding check, so bytes behind a NUL cannot turn a valid UTF-8
    // name into a Windows-1252 one. Without a NUL, find gives npos and substr keeps the whole
    // text.
    return EnsureUtf8(text.substr(0, text.find('\0')));
}

std::string Utf8ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t position = 0;
    while (position < utf8.size()) {
        const std::size_t length = Utf8SequenceLength(utf8, position);
        if (length == 0) {
            out += '?';
            // Moves on by a single byte so that a well-formed character right after a bad byte is
            // still found. A text ending in the cut sequence E2 82 gives two '?'.
            ++position;
            continue;
        }
        out += Windows1252Byte(DecodeUtf8(utf8, position, length));
        position += length;
    }
    return out;
}

namespace {

bool IsControlByte(char c) {
    // Where char is signed, the bytes from 80 up are negative and would pass as below 0x20 without
    // this cast, which would make every non-ASCII letter a control character.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

} // namespace

// Reports the first problem in a fixed order: control byte, encoding, length. The length counts
// bytes, not characters, and a text of exactly `maxBytes` passes.
std::string StoredTextProblem(std::string_view text, std::size_t maxBytes, std::string_view keptControls,
                              int32_t language) {
    for (const char c : text) {
        if (IsControlByte(c) && keptControls.find(c) == std::string_view::npos) {
            char code[8];
            std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
            return FormatText(std::string(gTextProblemControlCharacter.In(language)).c_str(), code);
        }
    }
    if (!IsValidUtf8(text))
        return std::string(gTextProblemNoUtf8.In(language));
    if (text.size() > maxBytes)
        return FormatText(std::string(gTextProblemTooLong.In(language)).c_str(), std::to_string(maxBytes).c_str());
    return {};
}

std::string_view Utf8Prefix(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        // A byte that starts no sequence counts as one, otherwise the loop would never advance.
        // With `maxBytes` 2, "a" followed by a two-byte letter ends after the "a", since 1 + 2
        // exceeds 2.
        const std::size_t length = std::max<std::size_t>(1, Utf8SequenceLength(text, end));
        if (end + length > maxBytes)
            break;
        end += length;
    }
    return text.substr(0, end);
}

std::string StorableText(std::string_view text, std::size_t maxBytes, std::string_view keptControls) {
    // Conversion must come first because it can lengthen the text; the cut then measures the final
    // bytes. Blanking control bytes in between swaps one byte for one and never touches a
    // multi-byte character, whose bytes are all 80 or above.
    std::string storable = EnsureUtf8(text);
    std::replace_if(
        storable.begin(), storable.end(),
        [keptControls](char c) { return IsControlByte(c) && keptControls.find(c) == std::string_view::npos; }, ' ');
    storable.resize(Utf8Prefix(storable, maxBytes).size());
    return storable;
}
