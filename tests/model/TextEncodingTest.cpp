// Tests of the UTF-8 check, of the conversions between UTF-8 and Windows-1252 and of the rule
// for stored names and texts.
#include "model/TextEncoding.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

using namespace std::string_view_literals;

namespace {

// Bytes shown as hex, so a failing case prints something readable whatever the encoding.
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        // Plain char may be signed, and a negative value would index before the digit table. As
        // unsigned, 0xE4 gives 14 and 4, printed as "E4 ".
        const auto byte = static_cast<unsigned char>(c);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
        out += ' ';
    }
    return out;
}

TEST(StoredTextProblem, RefusesControlBytesBrokenUtf8AndTextsPastTheLimit) {
    // Each refused row breaks one rule only, so the expected message does not depend on the order
    // of the checks. The limit counts bytes, not characters: "abcdefg" and a two-byte umlaut are 8
    // characters but exactly 9 bytes. An empty problem means the text can be stored.
    const struct {
        const char* why;
        std::string_view text;
        const char* problem;
    } rows[] = {
        {"umlauts, a quote and a bracket", "\xC3\xA4\"(HSS", ""},
        {"exactly at the limit, a two-byte character last", "abcdefg\xC3\xA4", ""},
        {"a line break", "Two\nlines", "holds a control character (0x0A)"},
        {"a NUL", "A\0B"sv, "holds a control character (0x00)"},
        {"DEL", "A\x7F", "holds a control character (0x7F)"},
        {"a byte that starts no character", "Fr\xE4ser", "is no UTF-8 text"},
        {"one byte past the limit", "abcdefghij", "is longer than 9 bytes"},
    };
    for (const auto& row : rows) {
        // The rows share one expectation line, so the trace is what names the failing row.
        SCOPED_TRACE(row.why);
        EXPECT_EQ(StoredTextProblem(row.text, 9), row.problem);
    }
}

TEST(StorableText, HoldsAnyTextWithinTheRuleAndKeepsAStorableOne) {
    EXPECT_EQ(StorableText("Fr\xC3\xA4ser (6)", 20), "Fr\xC3\xA4ser (6)");
    // Each control byte turns into one space, so the text keeps its length and the trailing tab
    // stays visible as a trailing space.
    EXPECT_EQ(StorableText("Two\nlines\t", 20), "Two lines ");
    EXPECT_EQ(StorableText("Fr\xE4ser", 20), "Fr\xC3\xA4ser") << "single-byte text is Windows-1252";
    // A cut never splits a character: the umlaut's two bytes do not fit after "abc".
    EXPECT_EQ(StorableText("abc\xC3\xA4", 4), "abc");
    // The counterpart of the cut above: with a limit of 5 the umlaut ends exactly at the limit and
    // is kept whole.
    EXPECT_EQ(Utf8Prefix("abc\xC3\xA4", 5), "abc\xC3\xA4");
    // Whatever StorableText returns must pass StoredTextProblem under the same limit. The three
    // umlauts take 6 bytes, so a limit of 5 has to cut back to 4, as a cut at 5 would leave half a
    // character and fail as broken UTF-8.
    for (const std::string_view text : {"A\0B"sv, "x\x7F\x01y"sv, "\xC3\xA4\xC3\xA4\xC3\xA4"sv})
        EXPECT_EQ(StoredTextProblem(StorableText(text, 5), 5), "");
}

// A field whose file form escapes some control bytes keeps those, and only those.
TEST(StorableText, KeepsTheControlBytesItsFieldEscapes) {
    // Both functions take the same list of permitted control bytes. Tab and carriage return are on
    // it and stay; escape (0x1B) is not, so it becomes a space here and is reported by the last
    // check.
    EXPECT_EQ(StorableText("G0\tX1\r\x1B", 20, "\t\r"), "G0\tX1\r ");
    EXPECT_EQ(StoredTextProblem("G0\tX1\r", 20, "\t\r"), "");
    EXPECT_EQ(StoredTextProblem("G0\tX1\x1B", 20, "\t\r"), "holds a control character (0x1B)");
}

} // namespace

// The boundaries of each sequence length, and each form that the standard excludes.
TEST(Utf8Validity, AcceptsWellFormedSequencesOnly) {
    struct Case {
        const char* why;
        std::string_view text;
        bool valid;
    };
    // The limits are tested from both sides: ED 9F BF is the last character before the surrogates
    // and ED A0 80 the first surrogate, while F4 90 80 80 would decode to 0x110000, one past the
    // last character. An overlong form spends more bytes than its value needs: E0 9F BF would be
    // U+07FF, which fits in two. The sv suffix keeps the text after an embedded NUL, where a plain
    // literal would end.
    const Case cases[] = {
        {"empty", "", true},
        {"ASCII with an embedded NUL", "a\0b"sv, true},
        {"U+0080, the first two-byte character", "\xC2\x80", true},
        {"U+07FF", "\xDF\xBF", true},
        {"U+0800, the first three-byte character", "\xE0\xA0\x80", true},
        {"U+D7FF, just below the surrogates", "\xED\x9F\xBF", true},
        {"U+FFFF", "\xEF\xBF\xBF", true},
        {"U+10000, the first four-byte character", "\xF0\x90\x80\x80", true},
        {"U+10FFFF, the last character", "\xF4\x8F\xBF\xBF", true},
        {"stray continuation byte", "a\x80", false},
        {"overlong two-byte NUL", "\xC0\x80", false},
        {"overlong two-byte slash", "\xC1\xBF", false},
        {"overlong three-byte form", "\xE0\x9F\xBF", false},
        {"overlong four-byte form", "\xF0\x8F\xBF\xBF", false},
        {"surrogate U+D800", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead byte F5", "\xF5\x80\x80\x80", false},
        {"byte FF", "\xFF", false},
        {"sequence cut by the end of the text", "\xE2\x82", false},
        {"sequence cut by an ASCII byte",
         "\xE2\x82"
         "A",
         false},
        {"Latin-1 degree sign", "45\xB0", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(IsValidUtf8(row.text), row.valid);
    }
}

// Text that is already valid UTF-8 must come back unchanged, even though its bytes could also be
// read as Windows-1252. Only a text that fails the check is converted, byte by byte.
TEST(EnsureUtf8, KeepsUtf8AndConvertsAnyOtherTextAsWindows1252) {
    struct Case {
        const char* why;
        std::string_view text;
        std::string_view expected;
    };
    // Some literals are split because a hex escape takes in every hex digit that follows: "\xDFe"
    // would be read as one escape, not as DF and the letter e. For the surrogate row, ED, A0 and
    // 80 are converted singly to C3 AD, C2 A0 and E2 82 AC.
    const Case cases[] = {
        {"empty", "", ""},
        {"ASCII", "Linie1", "Linie1"},
        {"UTF-8 degree sign stays", "45\xC2\xB0", "45\xC2\xB0"},
        {"UTF-8 four-byte character stays", "\xF0\x9D\x84\x9E", "\xF0\x9D\x84\x9E"},
        {"Latin-1 degree sign", "45\xB0", "45\xC2\xB0"},
        {"Latin-1 word", "M\xFChle", "M\xC3\xBChle"},
        {"the same word in UTF-8 stays", "M\xC3\xBChle", "M\xC3\xBChle"},
        {"Latin-1 sharp s",
         "Stra\xDF"
         "e",
         "Stra\xC3\x9F"
         "e"},
        {"euro sign of Windows-1252", "\x80 5", "\xE2\x82\xAC 5"},
        {"last byte of the Windows-1252 block", "\x9F", "\xC5\xB8"},
        {"undefined byte 81 keeps its number", "\x81", "\xC2\x81"},
        {"overlong slash is two Windows-1252 characters", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"surrogate bytes", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"cut sequence", "\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},
        // One invalid byte makes the whole text Windows-1252, the UTF-8 looking part included.
        {"mixed text", "Ma\xC3\x9F\xB0", "Ma\xC3\x83\xC5\xB8\xC2\xB0"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(Hex(EnsureUtf8(row.text)), Hex(row.expected));
    }
}

TEST(Utf8ToWindows1252, EncodesWhatTheCodePageHoldsAndMarksTheRest) {
    struct Case {
        const char* why;
        std::string_view utf8;
        std::string_view expected;
    };
    // The expected column holds Windows-1252 bytes, so it is often not valid UTF-8 itself. A valid
    // character outside the code page costs one question mark whatever its length, but a broken
    // sequence costs one per byte: E2 82 before "b" gives two.
    const Case cases[] = {
        {"empty", "", ""},
        {"ASCII", "G01 X10", "G01 X10"},
        {"degree sign", "45\xC2\xB0", "45\xB0"},
        {"sharp s",
         "Stra\xC3\x9F"
         "e",
         "Stra\xDF"
         "e"},
        {"euro sign", "\xE2\x82\xAC 5", "\x80 5"},
        {"Y with diaeresis", "\xC5\xB8", "\x9F"},
        {"Greek capital omega is outside", "\xCE\xA9", "?"},
        {"a four-byte character is one question mark", "a\xF0\x9F\x98\x80z", "a?z"},
        {"C1 control U+0080 is outside (byte 80 is the euro)", "\xC2\x80", "?"},
        {"each invalid byte is one question mark",
         "a\xE2\x82"
         "b\xFF",
         "a??b?"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(Hex(Utf8ToWindows1252(row.utf8)), Hex(row.expected));
    }
}

// Every byte string that is not UTF-8 survives reading as Windows-1252 and writing back, so a
// single-byte file read and saved again keeps its bytes.
TEST(Utf8ToWindows1252, RestoresEveryByteThatEnsureUtf8Converted) {
    std::string allBytes;
    // The counter is an int because a char could never reach 256 and the loop would not end.
    for (int byte = 0; byte < 256; ++byte) {
        allBytes += static_cast<char>(byte);
    }
    // Byte 80 follows 7F here and so is a stray continuation byte. That makes the whole string
    // invalid UTF-8, and every byte from 80 up is converted on its own.
    const std::string utf8 = EnsureUtf8(allBytes);
    EXPECT_TRUE(IsValidUtf8(utf8));
    // This includes bytes to which Windows-1252 assigns no character: 81 becomes C2 81 and must
    // come back as 81, not as a question mark.
    EXPECT_EQ(Hex(Utf8ToWindows1252(utf8)), Hex(allBytes));
    // Starts at 80 because a lower byte is ASCII and already valid UTF-8. A single byte from 80 up
    // is never valid alone, so each one takes the conversion path without help from its
    // neighbours.
    for (int byte = 0x80; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string single(1, static_cast<char>(byte));
        EXPECT_EQ(Hex(Utf8ToWindows1252(EnsureUtf8(single))), Hex(single));
    }
}
