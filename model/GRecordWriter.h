// Writing the keyword text formats: printf-formatted fields with a '.' decimal point whatever
// the process locale, and quoted texts in their escaped form.
#pragma once

#include <cstdio>
#include <string_view>

// Writes the printf result of the format and its arguments in the "C" numeric conventions.
// True when every byte reached the stream.
[[gnu::format(printf, 2, 3)]] bool WriteFormatted(FILE* stream, const char* format, ...);

// Writes the text between double quotes in its escaped form (EscapeString), so that quotes,
// backslashes and line ends in it neither end the text nor start a line of their own;
// ReadQuotedText gives it back unchanged. True when every byte reached the stream.
bool WriteQuotedText(FILE* stream, std::string_view text);
