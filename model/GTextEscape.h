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
