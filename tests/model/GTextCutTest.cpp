// Tests of the first-line split and the UTF-8 aware white-space removal.
#include "model/GTextCut.h"

#include <string>

#include <gtest/gtest.h>

// Each table row makes one call, and its name is traced so that a failure shows the row.
// TakeFirstLine cuts its argument in place, so the returned line and the remaining text are both
// compared. Utf8StripSpaces is checked by its return value alone.
TEST(TakeFirstLine, ReturnsTheFirstNonEmptyLineAndDropsTheBlankLinesAfterIt) {
    struct Row {
        const char* name;
        const char* text;
        const char* line;
        const char* rest;
    };
    const Row rows[] = {
        {"line ends before and between lines", "\n\nG0 X1\n\nG1 X2", "G0 X1", "G1 X2"},
        {"carriage returns count as line ends", "\r\nM3\r\n\r\nM5\r\n", "M3", "M5\r\n"},
        {"a single line empties the text", "G0 X1", "G0 X1", ""},
        {"only line ends", "\n\r\n", "", ""},
        {"blanks are part of the line", "  a b  \nc", "  a b  ", "c"},
        {"empty", "", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row holds a literal, so the call needs a string of its own that it can shorten.
        std::string text = row.text;
        EXPECT_EQ(TakeFirstLine(text), row.line);
        EXPECT_EQ(text, row.rest);
    }
}

TEST(Utf8StripSpaces, RemovesAsciiWhiteSpaceAndKeepsMultibyteSequencesWhole) {
    struct Row {
        const char* name;
        std::string text;
        std::string stripped;
    };
    // A hex escape takes in every hex digit behind it, so the literals are split before "b" and
    // "1". The byte C3 announces one more byte and keeps the blank as its partner, while 80
    // announces none and the blank behind it goes.
    const Row rows[] = {
        {"every kind of white space", " a\tb\nc\rd\ve\ff ", "abcdef"},
        {"two- and three-byte sequences", "\xC3\xA4 \xE2\x82\xAC 1",
         "\xC3\xA4\xE2\x82\xAC"
         "1"},
        {"four-byte sequence", "\xF0\x9F\x94\xA7 x", "\xF0\x9F\x94\xA7x"},
        {"a sequence cut short at the end", "a \xE2\x82", "a\xE2\x82"},
        {"a lead byte takes the byte after it, even a blank", "\xC3 x", "\xC3 x"},
        {"a stray continuation byte counts alone", "\x80 x", "\x80x"},
        {"a no-break space in Latin-1 is no ASCII space", "a\xA0 b",
         "a\xA0"
         "b"},
        {"empty", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Utf8StripSpaces(row.text), row.stripped);
    }
}
