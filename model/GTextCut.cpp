// First line of a text and white-space removal.
#include "model/GTextCut.h"

#include <algorithm>

namespace {

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// The number of bytes of the UTF-8 sequence that starts with this byte.
size_t Utf8SequenceLength(unsigned char lead) {
    // The high bits of the lead byte give the length: 0xC3 masked with 0xE0 is 0xC0, so two bytes.
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // ASCII and stray continuation bytes land here; the length is never 0, so the caller's loop
    // always advances.
    return 1;
}

} // namespace

std::string TakeFirstLine(std::string& text) {
    size_t start = 0;
    while (start < text.size() && IsLineEnd(text[start]))
        ++start;
    size_t end = start;
    while (end < text.size() && !IsLineEnd(text[end]))
        ++end;
    // Copied before the erase below shifts the text. For "\n\nab\r\ncd" start is 2 and end 4, "ab"
    // is returned and "cd" stays. An empty line comes back only when the text held nothing but
    // line ends.
    std::string line = text.substr(start, end - start);
    size_t rest = end;
    while (rest < text.size() && IsLineEnd(text[rest]))
        ++rest;
    text.erase(0, rest);
    return line;
}

std::string Utf8StripSpaces(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    size_t index = 0;
    while (index < text.size()) {
        const auto byte = static_cast<unsigned char>(text[index]);
        if (byte < 0x80) {
            if (!IsTextSpace(byte))
                result.push_back(text[index]);
            ++index;
            continue;
        }
        // Limited to the bytes left: a three-byte lead with one byte after it at the end copies
        // two.
        const size_t length = std::min(Utf8SequenceLength(byte), text.size() - index);
        result.append(text.substr(index, length));
        index += length;
    }
    return result;
}
