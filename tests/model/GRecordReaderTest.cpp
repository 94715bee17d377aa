// Tests of the token, keyword, text and number readers of the keyword text formats.
#include "model/GRecordReader.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/GTextEscape.h"
#include "model/GTextFormat.h"
#include "tests/support/TestTextStream.h"

namespace {

// One case for a reader that returns a token with a status. For a token that is too long, the
// token field holds the part that is kept, not the whole input.
struct TokenRow {
    const char* name;
    std::string input;
    GTokenStatus status;
    std::string token;
    std::string rest; // what the stream holds after the token
};

// Runs each row on a stream of its own, so a reader that takes too much or too little cannot
// disturb the next row. The reader comes as a function object, which lets one table check serve
// readers with different parameter lists.
void CheckTokenRows(std::initializer_list<TokenRow> rows, const std::function<GRecordToken(FILE*)>& read) {
    for (const TokenRow& row : rows) {
        SCOPED_TRACE(row.name);
        TestTextStream stream(row.input);
        const GRecordToken token = read(stream.get());
        EXPECT_EQ(token.status, row.status);
        EXPECT_EQ(token.text, row.token);
        // What is left matters as much as the token: callers read the value right after the key,
        // so one character too many or too few would shift everything that follows.
        EXPECT_EQ(stream.Rest(), row.rest);
    }
}

// A row of a reader that gives a text.
struct TextRow {
    const char* name;
    std::string input;
    std::string text;
    std::string rest; // what the stream holds after the text
};

// These readers return a bare string without a status, so a missing opening mark and an empty text
// look alike to the caller. With no opening mark the reader runs to the end of the stream.
void CheckTextRows(std::initializer_list<TextRow> rows, const std::function<std::string(FILE*)>& read) {
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        TestTextStream stream(row.input);
        EXPECT_EQ(read(stream.get()), row.text);
        EXPECT_EQ(stream.Rest(), row.rest);
    }
}

} // namespace

// ---- Keyword tokens ----------------------------------------------------------------------

TEST(ReadKeywordToken, JoinsTheNumberSignToTheNextWordAndConsumesTheWhiteSpaceAfterIt) {
    // Exactly one white-space character after the word is consumed: "#END\n\n#X" leaves "\n#X".
    // White space between the sign and the word is skipped without limit, line ends included,
    // which is how a bare sign at a line's end takes the first key of the next line. A sign with
    // no word after it is still a token, not the end of the stream.
    CheckTokenRows(
        {
            {"blanks after the sign are skipped; the line feed after the word is consumed", "#  MODEL\nX",
             GTokenStatus::Ok, "#MODEL", "X"},
            {"text before the sign is passed over", "junk \"text\" #LAYER 3", GTokenStatus::Ok, "#LAYER",
             "3"},
            {"a header terminator joins the first key of the next line", "# \n\tflags 010", GTokenStatus::Ok,
             "#flags", "010"},
            {"only one white-space character after the word is taken", "#END\n\n#X", GTokenStatus::Ok, "#END",
             "\n#X"},
            {"a lone sign at the end of the stream", "text #  \n", GTokenStatus::Ok, "#", ""},
            {"no sign before the end of the stream", "no keyword here", GTokenStatus::EndOfStream, "", ""},
            {"empty stream", "", GTokenStatus::EndOfStream, "", ""},
        },
        ReadKeywordToken);
}

TEST(ReadKeywordToken, AnOverlongKeywordIsAnErrorAndTheNextTokenStillReads) {
    const std::string longWord(1000, 'A');
    TestTextStream stream("#" + longWord + " #NEXT");
    const GRecordToken token = ReadKeywordToken(stream.get());
    EXPECT_EQ(token.status, GTokenStatus::TooLong);
    // The kept text is cut at the limit with the sign counted in.
    EXPECT_EQ(token.text.size(), kRecordKeywordMaxLength);
    EXPECT_FALSE(token.Is(token.text)) << "an overlong token must not compare equal to anything";
    // The rest of the long word was consumed too; otherwise its remaining letters would still lie
    // before the next sign.
    EXPECT_TRUE(ReadKeywordToken(stream.get()).Is("#NEXT"));
}

TEST(ReadKeywordToken, AKeywordAtTheLimitIsComplete) {
    // One letter less than the limit, because the sign takes up the first place.
    const std::string word(kRecordKeywordMaxLength - 1, 'K');
    TestTextStream stream("#" + word + "\n");
    const GRecordToken token = ReadKeywordToken(stream.get());
    EXPECT_TRUE(token.IsOk());
    EXPECT_EQ(token.text, "#" + word);
}

// ---- Words -------------------------------------------------------------------------------

TEST(ReadWord, ReadsOneBoundedTokenAndLeavesTheWhiteSpaceAfterIt) {
    // The two keys sit on either side of the limit: the first is read whole, the second loses its
    // last character and is reported as too long, yet both leave " 1" because the token is
    // consumed to its end.
    const std::string keyAtLimit(kRecordKeyMaxLength, 'k');
    const std::string keyTooLong(kRecordKeyMaxLength + 1, 'k');
    // Unlike a keyword, a word leaves the white space behind it in the stream. The lambda is there
    // because ReadWord also takes a limit, and a default argument is not applied through a
    // function object.
    CheckTokenRows(
        {
            {"key after indentation", "\n\t  flags 010", GTokenStatus::Ok, "flags", " 010"},
            {"a key of the longest allowed length", keyAtLimit + " 1", GTokenStatus::Ok, keyAtLimit, " 1"},
            {"one character more is an error; the whole token is consumed", keyTooLong + " 1",
             GTokenStatus::TooLong, keyAtLimit, " 1"},
            {"token running to the end of the stream", "  last", GTokenStatus::Ok, "last", ""},
            {"only white space", " \t\n ", GTokenStatus::EndOfStream, "", ""},
        },
        [](FILE* stream) { return ReadWord(stream); });
}

TEST(ReadWord, AHugeTokenKeepsOnlyTheLimit) {
    TestTextStream stream(std::string(100000, 'x') + "\nnext");
    const GRecordToken token = ReadWord(stream.get(), 8);
    EXPECT_EQ(token.status, GTokenStatus::TooLong);
    EXPECT_EQ(token.text, "xxxxxxxx");
    // The line feed that the first read left is skipped here as leading white space.
    EXPECT_TRUE(ReadWord(stream.get()).Is("next"));
}

// ---- Keyword expectation and search ------------------------------------------------------

TEST(ExpectKeyword, MatchesWithOrWithoutTheSignAndRewindsOnAMismatch) {
    for (const char* name : {"MODEL", "#MODEL"}) {
        SCOPED_TRACE(name);
        TestTextStream stream("  #MODEL\n#BEGIN");
        EXPECT_TRUE(ExpectKeyword(stream.get(), name));
        // On a match the stream stands behind the keyword and its one white-space character, so
        // the next record can be read directly.
        EXPECT_EQ(stream.Rest(), "#BEGIN");
    }
    struct Row {
        const char* name;
        const char* input;
        const char* keyword;
    };
    // Comparison is by the whole token and by case. Reaching the end of the stream is handled like
    // any other mismatch.
    const Row mismatches[] = {
        {"another keyword", "xx #LAYER 1", "MODEL"},
        {"a longer keyword with the name as prefix", "xx #MODELS", "MODEL"},
        {"case counts", "xx #model", "MODEL"},
        {"end of the stream", "xx no keyword", "MODEL"},
    };
    for (const Row& row : mismatches) {
        SCOPED_TRACE(row.name);
        TestTextStream stream(row.input);
        // Starting at 2 tells a return to the caller's position from a plain rewind to 0. The
        // leading "xx" in each input fills the bytes that are skipped.
        std::fseek(stream.get(), 2, SEEK_SET);
        EXPECT_FALSE(ExpectKeyword(stream.get(), row.keyword));
        EXPECT_EQ(stream.Position(), 2);
    }
}

TEST(FindKeyword, SearchesTheCurrentLevelAndPassesOverWholeBlocks) {
    struct Row {
        const char* name;
        const char* input;
        const char* keyword;
        bool found;
        const char* rest; // after a successful search
    };
    // Only a "#BEGIN" that has a matching "#END" hides what is inside it. In "#BEGIN #BEGIN #MODEL
    // #END" the end belongs to the inner block, so the keyword stays hidden although the outer
    // block is open. In "#BEGIN #X #END #END tail" the first end closes the block and the second
    // is the one found. After a bare sign the next word is joined to it, so that "#BEGIN" opens no
    // block.
    const Row rows[] = {
        {"keyword at the outer level", "#LAYER 1\n#MODEL\nrest", "MODEL", true, "rest"},
        {"the name may carry its sign", "#LAYER 1\n#MODEL\nrest", "#MODEL", true, "rest"},
        {"inside a block only", "#BEGIN\n#MODEL\n#END\n", "MODEL", false, ""},
        {"nested blocks are passed over whole", "#BEGIN #BEGIN #MODEL #END #MODEL #END #MODEL tail", "MODEL",
         true, "tail"},
        {"a block that is never closed is searched through", "#BEGIN #LINE #MODEL tail", "MODEL", true,
         "tail"},
        {"closed block inside an unclosed one is still passed over",
         "#BEGIN #BEGIN #MODEL #END #LINE #MODEL tail", "MODEL", true, "tail"},
        {"unclosed block before a closed one that holds the keyword", "#BEGIN #BEGIN #MODEL #END", "MODEL",
         false, ""},
        {"only the whole token matches", "#MODELX #MODEL tail", "MODEL", true, "tail"},
        {"case counts", "#model", "MODEL", false, ""},
        {"a block right after a header terminator is scanned token by token", "# \n#BEGIN\n#MODEL tail\n#END",
         "MODEL", true, "tail\n#END"},
        {"the search for END of an enclosing block finds it at the outer level", "#BEGIN #X #END #END tail",
         "END", true, "tail"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Start one byte in, so that a failed search must return to a position that is not 0.
        TestTextStream stream(std::string(" ") + row.input);
        std::fgetc(stream.get());
        EXPECT_EQ(FindKeyword(stream.get(), row.keyword), row.found);
        // A search that succeeds leaves the stream behind the keyword; one that fails must leave
        // it where the caller had it, although it has read to the end.
        if (row.found)
            EXPECT_EQ(stream.Rest(), row.rest);
        else
            EXPECT_EQ(stream.Position(), 1);
    }
}

TEST(FindKeyword, APileOfUnclosedBlocksIsSearchedInTwoPasses) {
    // Searched block by block, every unclosed "#BEGIN" would search to the end of the stream
    // again for each unclosed one before it: a few thousand of them would never finish.
    std::string pile;
    // No block here is ever closed, so none may hide the keyword behind the pile. A search that
    // became quadratic or worse would show as a very long run, not as a failed check.
    for (int block = 0; block < 5000; ++block)
        pile += "#BEGIN\n";
    {
        TestTextStream stream(pile + "#MODEL tail");
        EXPECT_TRUE(FindKeyword(stream.get(), "MODEL"));
        EXPECT_EQ(stream.Rest(), "tail");
    }
    {
        TestTextStream stream(pile);
        // Without the keyword the search has to go through the entire pile and then return to the
        // start.
        EXPECT_FALSE(FindKeyword(stream.get(), "MODEL"));
        EXPECT_EQ(stream.Position(), 0);
    }
}

// ---- Texts -------------------------------------------------------------------------------

TEST(ReadQuotedString, KeepsEscapesAndEndsAtTheFirstUnprotectedQuote) {
    // The raw strings show the backslashes just as they stand in the stream. The reader uses them
    // only to find the end and hands them on: in "dir\\" the first backslash protects the second,
    // so the quote after them closes the text. A stream that ends early gives what was read so
    // far.
    CheckTextRows(
        {
            {"a protected quote does not end the text", R"(name "a\"b" x)", R"(a\"b)", " x"},
            {"a protected backslash before the closing quote", R"("dir\\" x)", R"(dir\\)", " x"},
            {"white space and signs inside are kept", "key \"# two\nlines\"", "# two\nlines", ""},
            {"no opening quote", "no quote", "", ""},
            {"end of the stream inside the text", "\"open", "open", ""},
            {"end of the stream after a backslash", "\"open\\", "open\\", ""},
        },
        ReadQuotedString);
}

TEST(ReadQuotedString, TheProtectedQuoteUnescapesToAQuote) {
    TestTextStream stream(R"("a\"b")");
    // Reading and unescaping are two steps: the reader returns a\"b with its backslash, and
    // UnescapeString then removes it.
    EXPECT_EQ(UnescapeString(ReadQuotedString(stream.get())), "a\"b");
}

TEST(ReadQuotedStringImage, ReadsTextsLargerThanAnyReservation) {
    // Long enough that the text has to grow while it is read; a fixed buffer or a length limit
    // would cut it.
    const std::string data(300000, 'Q');
    TestTextStream stream("image \"" + data + "\" end");
    EXPECT_EQ(ReadQuotedStringImage(stream.get()), data);
    EXPECT_EQ(stream.Rest(), " end");
}

TEST(ReadBracedText, TakesEverythingUpToTheClosingBraceWithoutEscapes) {
    // A backslash protects nothing here: in {G0 "X\} the brace after it ends the text, and the
    // backslash is its last character.
    CheckTextRows(
        {
            {"quotes and backslashes are plain characters", "macro {G0 \"X\\}", "G0 \"X\\", ""},
            {"lines inside", "{a\nb} c", "a\nb", " c"},
            {"no opening brace", "nothing", "", ""},
            {"end of the stream inside", "{abc", "abc", ""},
        },
        ReadBracedText);
}

TEST(ReadBracedTextEscaped, AProtectedBraceDoesNotEndTheText) {
    // Here a backslash does protect the brace after it, so the text in the first row runs on to
    // the second brace. As with quoted strings, the backslashes stay in the result.
    CheckTextRows(
        {
            {"protected closing brace", "code\n{\n(a\\}b)\n} rest", "\n(a\\}b)\n", " rest"},
            {"protected backslash before the closing brace", "{x\\\\} rest", "x\\\\", " rest"},
            {"end of the stream after a backslash", "{x\\", "x\\", ""},
        },
        ReadBracedTextEscaped);
}

// ---- Numbers -----------------------------------------------------------------------------

TEST(ReadNumbers, ReadOneValueInTheSyntaxOfTheirConversionOrGiveZero) {
    using Reader = std::function<std::string(FILE*)>;
    // Each reader is wrapped to give its value as text, so that one table can hold cases of all
    // number types.
    const Reader readInt = [](FILE* f) { return std::to_string(ReadInt(f)); };
    const Reader readUnsigned = [](FILE* f) { return std::to_string(ReadUnsigned(f)); };
    const Reader readHex = [](FILE* f) { return FormatText("%X", ReadHex(f)); };
    const Reader readHexLong = [](FILE* f) { return FormatText("%X", ReadHexLong(f)); };
    const Reader readHex64 = [](FILE* f) { return std::to_string(ReadHex64(f)); };
    const Reader readBool = [](FILE* f) { return std::string(ReadBool(f) ? "true" : "false"); };
    // Fifteen significant digits give a coordinate back as it was written, without the digits of
    // its binary rounding.
    const Reader readDouble = [](FILE* f) { return FormatText("%.15g", ReadDouble(f)); };
    // Nine digits make single precision visible: 0.1 prints as 0.100000001.
    const Reader readFloat = [](FILE* f) { return FormatText("%.9g", ReadFloat(f)); };
    struct Row {
        const char* name;
        // A reference to one of the wrappers above, which have to outlive the table.
        const Reader& read;
        const char* input;
        const char* value;
        const char* rest;
    };
    // A number out of range is consumed whole and read as 0, not cut to its low bits: 1FF000001
    // cut to 32 bits would pass for FF000001. Text that is no number also gives 0 but stays in the
    // stream, as "abc" shows, so a caller that loops must not count on progress. The exponent
    // letter in "2e;" is consumed even though no digits follow. In the last row the pieces form
    // one number of over a hundred characters, which must not be split.
    const Row rows[] = {
        {"int after white space", readInt, " \n -42 next", "-42", " next"},
        {"int with a plus sign", readInt, "+17", "17", ""},
        {"int at the end of the stream", readInt, "", "0", ""},
        {"int after white space only", readInt, "  \n", "0", ""},
        {"int before a non-digit leaves it", readInt, "abc", "0", "abc"},
        {"int stops at the decimal point", readInt, "3.75", "3", ".75"},
        {"int outside 32 bits", readInt, "99999999999 x", "0", " x"},
        {"unsigned full range", readUnsigned, "4294967295", "4294967295", ""},
        {"unsigned beyond 32 bits", readUnsigned, "4294967296", "0", ""},
        {"unsigned negative", readUnsigned, "-1", "0", ""},
        {"colour number", readHex, "FF000001\n", "FF000001", "\n"},
        {"lower-case digits and a 0x prefix", readHex, "0xff", "FF", ""},
        {"hex outside 32 bits is no colour", readHex, "1FF000001", "0", ""},
        {"the long form reads the same 32-bit field", readHexLong, "FF000001", "FF000001", ""},
        {"ltype stops at white space", readHexLong, "1F 2", "1F", " 2"},
        {"id at full width", readHex64, "1E9AE", "125358", ""},
        {"id above 32 bits", readHex64, "123456789AB", "1250999896491", ""},
        {"largest id", readHex64, "FFFFFFFFFFFFFFFF", "18446744073709551615", ""},
        {"id beyond 64 bits", readHex64, "1FFFFFFFFFFFFFFFF", "0", ""},
        {"bool zero", readBool, "0", "false", ""},
        {"bool any other value", readBool, "-3", "true", ""},
        {"double with exponent", readDouble, "  1.5e3x", "1500", "x"},
        {"double without leading digit", readDouble, "-.25", "-0.25", ""},
        {"double coordinate as written", readDouble, "  -12.3456789012 ", "-12.3456789012", " "},
        {"double with a comma stops at it", readDouble, "1,5", "1", ",5"},
        {"double outside the range", readDouble, "1e999", "0", ""},
        {"double at the end of the stream", readDouble, "", "0", ""},
        {"double exponent without digits", readDouble, "2e;", "2", ";"},
        {"float rounds once to single precision", readFloat, "0.1", "0.100000001", ""},
        {"double longer than any written", readDouble,
         ("00000000000000000000000000000000000000000000000000"
          "00000000000000000000000000000012.5000000000000000"
          "00000000000000000000000000000000000001 y"),
         "12.5", " y"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestTextStream stream(row.input);
        EXPECT_EQ(row.read(stream.get()), row.value);
        EXPECT_EQ(stream.Rest(), row.rest);
    }
}

TEST(ReadCount, AcceptsOnlyCountsWithinTheirRange) {
    struct Row {
        const char* name;
        const char* input;
        // Empty when the input gives no acceptable count, so that a refused count cannot be
        // mistaken for a number.
        std::optional<int32_t> count;
    };
    // 4294967299 is 2^32 + 3: cut to 32 bits it would be 3 and pass as a valid count. The upper
    // bound 16383 itself is accepted, and one more is not.
    const Row rows[] = {
        {"within the range", " 3 ", 3},
        {"the upper bound", "16383", 16383},
        {"below the range", "0", std::nullopt},
        {"above the range", "16384", std::nullopt},
        {"negative", "-5", std::nullopt},
        {"beyond 32 bits is no small count", "4294967299", std::nullopt},
        {"no number", "x", std::nullopt},
        {"end of the stream", "", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestTextStream stream(row.input);
        EXPECT_EQ(ReadCount(stream.get(), 1, 16383), row.count);
    }
}

// ---- Record sections ---------------------------------------------------------------------

TEST(ReadRecordSection, HandsOverKeysUntilTheNextRecordAndPassesOverOverlongTokens) {
    // The token of 40 letters is longer than a key may be. It is passed over without reaching the
    // callback, and reading goes on with b, but the section then returns false.
    TestTextStream stream("a 1 " + std::string(40, 'k') + " b 2\n#NEXT");
    std::vector<std::pair<std::string, int>> read;
    // The callback has to read the value of its key from the same stream; a value left there would
    // be taken for the next key.
    EXPECT_FALSE(ReadRecordSection(
        stream.get(), [&](const std::string& key) { read.emplace_back(key, ReadInt(stream.get())); }));
    EXPECT_EQ(read, (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(stream.Rest(), "\n#NEXT");

    TestTextStream clean("a 1");
    // A section that runs to the end of the stream without an overlong token counts as complete,
    // even though no further record follows.
    EXPECT_TRUE(ReadRecordSection(clean.get(), [&](const std::string&) { ReadInt(clean.get()); }));
}

TEST(ReadRecordSection, PutsTheNextRecordBackWithTheWhiteSpaceBeforeIt) {
    // The white space before the next record's keyword stays in the stream, however long the
    // run (a short run goes back by ungetc, a long one by a seek).
    struct Case {
        const char* name;
        std::string space;
    } cases[] = {
        {"no white space", ""},
        {"one line end", "\n"},
        {"mixed white space", " \t\r\n  \t"},
        {"blank lines longer than kept", std::string(200, '\n')},
        {"a run just over the kept part", std::string(33, ' ')},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // With no white space the number -2 is followed directly by the sign, so ReadDouble has to
        // stop there and leave it.
        TestTextStream stream("x1 1.5 y1 -2" + row.space + "#ARC rest");
        std::vector<std::string> keys;
        EXPECT_TRUE(ReadRecordSection(stream.get(), [&](const std::string& key) {
            keys.push_back(key);
            // Reading the value leaves the white space after it, so for the last key it is the
            // section reader that meets the run and has to put it back.
            ReadDouble(stream.get());
        }));
        EXPECT_EQ(keys, (std::vector<std::string>{"x1", "y1"}));
        // The next keyword and the whole run before it must still be there, down to the last
        // character, as if the section had never looked ahead.
        EXPECT_EQ(stream.Rest(), row.space + "#ARC rest");
    }
}
