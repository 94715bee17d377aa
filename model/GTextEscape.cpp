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

std::string UnescapeString(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    size_t index = 0;
    while (index < text.size()) {
        const char c = text[index];
        if (c != '\\' || index + 1 == text.size()) {
            result.push_back(c);
            ++index;
            continue;
        }
        char replacement = 0;
        switch (text[index + 1]) {
        case '"':
            replacement = '"';
            break;
        case '\\':
            replacement = '\\';
            break;
        case 'n':
            replacement = '\n';
            break;
        case 'r':
            replacement = '\r';
            break;
        case 't':
            replacement = '\t';
            break;
        default:
            break;
        }
        if (replacement != 0) {
            result.push_back(replacement);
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
