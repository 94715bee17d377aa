// The escaped form of texts in records: tab, line feed, carriage return, double quote and
// backslash become "\t", "\n", "\r", "\"" and "\\", so that a quoted text keeps every byte and
// stays on its line.
#pragma once

#include <string>
#include <string_view>

// The escaped form; every other byte is copied unchanged.
std::string EscapeString(std::string_view text);

// The five sequences turned back into their characters. Any other backslash, including one at
// the end of the text, is kept as it stands together with the character after it, so texts
// written before escaping existed read back as they were unless they held one of the five
// sequences.
std::string UnescapeString(std::string_view text);

// The form of texts between braces (macro code): only a backslash and a closing brace are
// protected, each by a backslash in front; line ends stay real, so code keeps its lines.
std::string EscapeBracedText(std::string_view text);

// Turns "\\}" and "\\\\" back into "}" and "\\"; any other backslash is kept as it stands, so
// texts written before the protection existed read back as they were unless they held one of
// the two sequences.
std::string UnescapeBracedText(std::string_view text);
