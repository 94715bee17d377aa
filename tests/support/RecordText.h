// Checks on the text of native documents that hold for every record.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The offsets of the '#'s of a document text that stand inside a line: outside quoted texts
// (where a backslash protects the character after it) every '#' of a record, keyword or block
// mark begins a line, so a record whose last line lacks its line break shows up here with the
// '#' of whatever follows it.
inline std::vector<size_t> KeywordsInsideLines(std::string_view text) {
    std::vector<size_t> inside;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == '#' && i > 0 && text[i - 1] != '\n') {
            inside.push_back(i);
        }
    }
    return inside;
}

// The line of the text around the offset, for messages.
inline std::string LineAround(std::string_view text, size_t offset) {
    const size_t start = text.rfind('\n', offset);
    const size_t end = text.find('\n', offset);
    const size_t from = start == std::string_view::npos ? 0 : start + 1;
    return std::string(
        text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
}
