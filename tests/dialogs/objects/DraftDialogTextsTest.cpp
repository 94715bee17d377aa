// The plain part of the drafting dialogs: the symbol and unit around a dimension's number, the
// tolerance sign, the drafting texts shown and stored, the value formats, the tolerance rows, the
// offered paper formats and where a symbol keeps a lone text line.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/objects/CDialogNoteEdit.h"
#include "dialogs/objects/CDialogSymbolEdit.h"
#include "dialogs/objects/DraftDialogTexts.h"
#include "drafting/dimensions/DimText.h"
#include "model/GObject.h"

namespace {

// SplitValueSymbol works on the string it is given: it returns the symbol and leaves the rest in
// place. "R12.5°" with the unit "°" loses the unit, then gives "R" and leaves "12.5".
TEST(SplitValueSymbol, TakesOnlyASymbolFollowedByANumber) {
    const struct {
        const char* text;
        const char* unit;
        const char* symbol;
        // What must be left in the text after the call. Where no symbol is found it is the whole
        // text, and the blank in "M 8" stays with the number as " 8".
        const char* rest;
        const char* why;
    } cases[] = {
        {"R12.5\xC2\xB0", "\xC2\xB0", "R", "12.5", "the unit is cut first, then the radius"},
        {"Rz8", "", "", "Rz8", "a letter after R is no number"},
        {"SW13", "", "SW", "13", "a width across flats"},
        {"SWx", "", "", "SWx", "SW not followed by a number"},
        {"M 8", "", "M", " 8", "a blank may follow the letter"},
        {"R", "", "", "R", "a lone R is a text"},
        {"\xC3\xB8"
         "abc",
         "", "\xC3\xB8", "abc", "the diameter sign whatever follows"},
        {"12.5'", "\xC2\xB0", "", "12.5'", "another unit stays"},
        {".5R", "", "", ".5R", "a symbol only at the front"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh string for each row, because the call shortens its argument.
        std::string text = c.text;
        EXPECT_EQ(SplitValueSymbol(text, c.unit), c.symbol);
        EXPECT_EQ(text, c.rest);
    }
}

// Like SplitValueSymbol, the call returns what it cut and shortens the text in place. The
// plus-minus sign is two bytes in UTF-8 and must go as a whole. An empty text gives an empty sign.
TEST(SplitToleranceSign, TakesALeadingPlusMinusOrPlusMinusSign) {
    const struct {
        const char* text;
        const char* sign;
        const char* rest;
    } cases[] = {
        {"+0.1", "+", "0.1"},
        {"-0.05", "-", "0.05"},
        {"\xC2\xB1"
         "0.2",
         "\xC2\xB1", "0.2"},
        {"0.3", "", "0.3"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(SplitToleranceSign(text), c.sign);
        EXPECT_EQ(text, c.rest);
    }
}

TEST(DraftTexts, SingleBytesShowAsTheirCharactersAndUntouchedTextsKeepTheirBytes) {
    // The diameter byte the dimension kinds write, and an older file's degree and plus-minus.
    EXPECT_EQ(DraftTextShown("\xF8"
                             "20"),
              "\xC3\xB8"
              "20");
    EXPECT_EQ(DraftTextShown("30\xB0"), "30\xC2\xB0");
    EXPECT_EQ(DraftTextShown("\xB1"
                             "0.1"),
              "\xC2\xB1"
              "0.1");
    // A lone F8 becomes the two bytes C3 B8, while the pair C2 B0 passes through. Converting byte
    // by byte would also expand the B0 inside the pair and spoil the degree sign.
    EXPECT_EQ(DraftTextShown("\xF8"
                             "30\xC2\xB0"),
              "\xC3\xB8"
              "30\xC2\xB0")
        << "UTF-8 beside a single byte";
    // The first argument is the text from the field, the second the bytes stored before. If the
    // old bytes would be shown as exactly this text, they are kept, so an untouched OK does not
    // rewrite them.
    EXPECT_EQ(DraftTextStored("\xC3\xB8"
                              "20",
                              "\xF8"
                              "20"),
              "\xF8"
              "20");
    EXPECT_EQ(DraftTextStored("\xC3\xB8"
                              "25",
                              "\xF8"
                              "20"),
              "\xC3\xB8"
              "25")
        << "an edited text is UTF-8";
    EXPECT_EQ(DimSymbolStored("\xC3\xB8"), std::string(kDimDiameterPrefix));
    // A symbol other than the diameter sign passes through as it is.
    EXPECT_EQ(DimSymbolStored("SW"), "SW");
}

TEST(ValueFormats, EachEntryStandsForItsPrecision) {
    // Starts at 1 because entry 0 is the custom entry: it has no precision of its own, so there is
    // nothing to map back.
    for (int entry = 1; entry < static_cast<int>(kValueFormats.size()); ++entry) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(ValueFormatEntry(ValueFormatAcc(entry)), entry);
    }
    EXPECT_EQ(ValueFormatAcc(2), -3);
    EXPECT_EQ(ValueFormatAcc(7), 2);
    EXPECT_EQ(ValueFormatAcc(0), -6) << "the custom entry has no precision of its own";
    // An entry past the fixed formats answers -6, the same as the custom entry.
    EXPECT_EQ(ValueFormatAcc(9), -6);
    EXPECT_EQ(ValueFormatEntry(5), 0) << "a precision no entry stands for";
}

// The mode decides which row the first text belongs to: upper in modes 1 and 3, lower in mode 2,
// symmetric in mode 4. The second text is used in mode 3 alone, for the lower row.
TEST(ToleranceRows, ModesAndRowsMapBothWays) {
    const struct {
        int mode;
        bool upper, symmetric, lower;
        const char* upperText;
        const char* symmetricText;
        const char* lowerText;
    } cases[] = {
        {0, false, false, false, "", "", ""}, {1, true, false, false, "a", "", ""},
        {2, false, false, true, "", "", "a"}, {3, true, false, true, "a", "", "b"},
        {4, false, true, false, "", "a", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both texts are passed for each mode, so the empty strings in the table also prove that a
        // text the mode does not use is dropped.
        const ToleranceRows rows = ToleranceRowsOf(c.mode, "a", "b");
        EXPECT_EQ(rows.upper, c.upper);
        EXPECT_EQ(rows.symmetric, c.symmetric);
        EXPECT_EQ(rows.lower, c.lower);
        EXPECT_EQ(rows.upperText, c.upperText);
        EXPECT_EQ(rows.symmetricText, c.symmetricText);
        EXPECT_EQ(rows.lowerText, c.lowerText);
        EXPECT_EQ(ToleranceModeOf(rows), c.mode);
    }
    ToleranceRows all;
    all.upper = all.symmetric = all.lower = true;
    EXPECT_EQ(ToleranceModeOf(all), 4) << "the symmetric row wins";
}

// "DIN A4" is the beginning of "DIN A4v", which stands at entry 0. A match by beginning would
// answer 0 for it instead of 1.
TEST(OfferedPaperFormats, NamesMatchWholeNotByTheirBeginning) {
    EXPECT_EQ(OfferedPaperFormatEntry("DIN A4v"), 0);
    EXPECT_EQ(OfferedPaperFormatEntry("DIN A4"), 1);
    EXPECT_EQ(OfferedPaperFormatEntry("DIN A0 x 1783"), 7);
    EXPECT_EQ(OfferedPaperFormatEntry("Format"), -1) << "the own size is not offered";
    EXPECT_EQ(OfferedPaperFormatEntry("A9"), -1);
}

TEST(PlaceLoneLine, ALoneLineStaysWhereTheSymbolKeepsIt) {
    const struct {
        // The two lines as read from the dialog. They are compared with the pair the symbol holds
        // now to decide where a lone line goes.
        TextPair read;
        TextPair stored;
        TextPair placed;
        const char* why;
    } cases[] = {
        {{"", "1.6"}, {"1.6", ""}, {"1.6", ""}, "kept first"},
        {{"", "3.2"}, {"1.6", ""}, {"3.2", ""}, "an edited lone line too"},
        {{"1.6", ""}, {"", "1.6"}, {"", "1.6"}, "kept second"},
        {{"", "1.6"}, {"", ""}, {"", "1.6"}, "a new line goes where it was read"},
        {{"a", "b"}, {"a", ""}, {"a", "b"}, "two lines as read"},
        {{"", "b"}, {"a", "b"}, {"", "b"}, "one of two lines emptied"},
    };
    // A lone line moves to the place of the stored lone line: ("", "3.2") over ("1.6", "") gives
    // ("3.2", ""). With no stored line, or with two on either side, the pair stays as read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(PlaceLoneLine(c.read, c.stored), c.placed);
    }
}

TEST(NoteMarks, TheOfferedMarksAndNoEntryForTheObliqueStroke) {
    // Entry and mark agree up to 2 and then part, because mark 3 is not offered: entry 3 is mark 4
    // and entry 4 is mark 5. An entry must therefore not be used as a mark directly.
    const int marks[] = {0, 1, 2, 4, 5};
    for (int entry = 0; entry < 5; ++entry) {
        SCOPED_TRACE(entry);
        EXPECT_EQ(NoteMarkOfEntry(entry), marks[entry]);
        EXPECT_EQ(NoteEntryOfMark(marks[entry]), entry);
    }
    // -1 says that no entry stands for the mark, so a caller must handle it before using it as an
    // index.
    EXPECT_EQ(NoteEntryOfMark(3), -1);
}

} // namespace
