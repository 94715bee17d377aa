// Escaping and unescaping of quoted texts.
#include "model/GTextEscape.h"

std::string EscapeString(std::string_view text) {
    std::string result;
    result.reserve(2 * text.size());
    for (const char c : text) {
        switch (c) {
        case '\t':
            result += "\\t";
            break;
        case '\n':
            result += "\\n";
            break;
        case '\r':
            result += "\\r";
            break;
        case '"':
            result += "\\\"";
            break;
        case '\\':
            result += "\\\\";
            break;
        default:
            result.push_back(c);
            break;
        }
    }
    return result;
}

namespace {

// The character that the sequence of a backslash and `c` stands for in the given form, or 0 when
// it is no sequence of that form.
char QuotedReplacement(char c) {
    switch (c) {
    case '"':
        return '"';
    case '\\':
        return '\\';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    default:
        return 0;
    }
}

char BracedReplacement(char c) {
    return c == '}' || c == '\\' ? c : 0;
}

std::string Unescape(std::string_view text, char (*replacement)(char)) {
    std::string result;
    result.reserve(text.size());
    size_t index = 0;
    while (index < text.size()) {
        const char c = text[index];
        const char replaced = c == '\\' && index + 1 < text.size() ? replacement(text[index + 1]) : 0;
        if (replaced != 0) {
            result.push_back(replaced);
            index += 2;
        } else {
            // An unknown sequence keeps its backslash; the next character is looked at on its
            // own, so "\\x\\n" keeps "\\x" and still turns "\\n" into a line feed.
            result.push_back(c);
            ++index;
        }
    }
    return result;
}

} // namespace

std::string UnescapeString(std::string_view text) {
    return Unescape(text, QuotedReplacement);
}

std::string EscapeBracedText(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (c == '}' || c == '\\')
            result.push_back('\\');
        result.push_back(c);
    }
    return result;
}

std::string UnescapeBracedText(std::string_view text) {
    return Unescape(text, BracedReplacement);
}
