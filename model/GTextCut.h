// Taking pieces out of texts: the white space of the record formats, the first line of a
// multi-line text and white-space removal that keeps UTF-8 sequences whole.
#pragma once

#include <string>
#include <string_view>

// White space of every text format: blank, tab, line feed, vertical tab, form feed, carriage
// return. Fixed, unlike isspace, so that a locale never splits a UTF-8 sequence or a token.
constexpr bool IsTextSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Removes the first line from `text` and returns it. Line feeds and carriage returns before the
// line, and all of them after it (blank lines included), are removed with it, so `text` starts
// with the next non-empty line. An empty text gives an empty line and stays empty.
std::string TakeFirstLine(std::string& text);

// A copy without the ASCII white space; every multibyte UTF-8 sequence is copied whole, its
// length taken from its lead byte (a stray continuation byte counts as one byte), even when a
// sequence is cut short by the end of the text.
std::string Utf8StripSpaces(std::string_view text);
