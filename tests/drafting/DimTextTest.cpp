// The dimension text block: value texts of lengths and angles, prefixes and markings, the layout
// of the block, and its record sub-block written and read back.
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "drafting/dimensions/DimText.h"
#include "drafting/fonts/GAFont.h"
#include "tests/drafting/DimTestSupport.h"
#include "tests/support/FileVersionScope.h"
#include "tests/support/TestTextStream.h"

namespace {

// Checks the text block of a dimension through its public calls: the value string built from
// number, accuracy, prefix and unit, the angle formats, the tolerance texts, the horizontal extent
// after a layout, and the record block. Small helpers turn a table row into one finished string,
// or push a block through a text stream and back, so most cases come down to comparing strings.
// Extents are read after Layout has run with an owning dimension. A block is read after its
// opening mark has been taken off the stream, which ReadBlockText does for file versions from 2
// on.
constexpr double kDegree = std::numbers::pi / 180.0;

// The value text of a number at an accuracy, as a linear dimension formats it.
std::string LengthText(double number, int32_t accuracy) {
    DimText text;
    text.SetValue(number, "", accuracy);
    return text.Value();
}

TEST(DimTextValue, FormatsLengthsAtTheirAccuracy) {
    struct Row {
        const char* name;
        double number;
        int32_t accuracy;
        const char* expected;
    };
    // In the last row 50.00095 lies at the border between 50.0009 and 50.0010 for four decimals.
    // Which one comes out depends on the nearest double, so a formatter that scales and rounds by
    // itself could give another digit than printf.
    const Row rows[] = {
        {"fixed decimals keep trailing zeros", 12.5, 3, "12.500"},
        {"at most three decimals drop trailing zeros", 12.5, -3, "12.5"},
        {"a whole number loses its point", 12.0, -3, "12"},
        {"no decimals round", 12.4, 0, "12"},
        {"a value below the fine tolerance is zero with its decimals", 1e-9, 3, "0.000"},
        {"a value below the fine tolerance is a bare zero at a negative accuracy", 1e-9, -2, "0"},
        {"printf rounding at the last decimal", 50.00095, 4, "50.0010"},
    };
    for (const Row& row : rows) {
        // The trace adds the row's name to a failure message, and since EXPECT does not stop the
        // test, the remaining rows still run.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LengthText(row.number, row.accuracy), row.expected);
    }
}

TEST(DimTextValue, PrefixAndUnitTextFrameTheNumber) {
    DimText text;
    text.SetUnitText("mm");
    // With accuracy -1 the number 10.0 is written as 10, and prefix and unit are put round it
    // without blanks: R, 10, mm.
    text.SetValue(10.0, "R", -1);
    EXPECT_EQ(text.Value(), "R10mm");
    // A precision outside -6..6 keeps the accuracy, a negative number the stored number.
    text.SetValue(-1.0, kDimDiameterPrefix, -10);
    // The literal is split because a hex escape takes every hex digit that follows: written in one
    // piece, the 1 and 0 of the number would become part of the escape.
    EXPECT_EQ(text.Value(), "\xF8"
                            "10mm");
    // The -10 passed above is no valid precision, so the -1 of the first call is still in force.
    EXPECT_EQ(text.Acc(), -1);
    text.SetUnitText("in");
    EXPECT_EQ(text.Value(), "\xF8"
                            "10in");
    // A typed text takes the place of prefix and digits together, but the unit is still added
    // behind it. Number() then gives -1.0, not the 10 that was shown before.
    text.SetText("about 3");
    EXPECT_EQ(text.Value(), "about 3in");
    EXPECT_EQ(text.Number(), -1.0);
}

TEST(DimTextValue, ArcMarkAndPrefixExcludeEachOther) {
    DimText text;
    text.SetPrefix("R");
    text.SetArcMark(true);
    EXPECT_TRUE(text.ArcMark());
    EXPECT_EQ(text.Prefix(), "");
    text.SetPrefix("M");
    EXPECT_FALSE(text.ArcMark());
    // The mark is set again so that the second way to a prefix is covered too: SetValue with a
    // prefix must clear it just as SetPrefix does.
    text.SetArcMark(true);
    text.SetValue(5.0, "SW", -1);
    EXPECT_FALSE(text.ArcMark());
    EXPECT_EQ(text.Value(), "SW5");
}

// The angle between two leg directions in the unit the unit text selects, as the angular
// dimension formats it.
std::string AngleText(const char* unit, int32_t accuracy, bool reflex, double legA, double legB) {
    // The order matters: the unit goes in first because GDimAngleValue is given the text's own
    // UnitText() to choose degrees or radians. SetValue with -1.0 hands over just the accuracy, as
    // a negative number does not replace the stored one, and SetAngleValue then supplies the
    // measured angle.
    DimText text;
    text.SetUnitText(unit);
    text.SetValue(-1.0, "", accuracy);
    text.SetAngleValue(GDimAngleValue(reflex, text.UnitText(), legA, legB));
    return text.Value();
}

TEST(DimTextAngle, FormatsDegreesMinutesAndSeconds) {
    struct Row {
        const char* name;
        const char* unit;
        int32_t accuracy;
        bool reflex;
        double legA;
        double legB;
        const char* expected;
    };
    // In minutes and seconds the accuracy applies to the last part shown: 10.25 degrees are 10
    // degrees and 0.25 * 60 = 15 minutes, leaving 0 seconds. 1.99999 degrees are 1 degree and
    // 59.9994 minutes, which round to 60 and must become 2 degrees 0 minutes. Reflex rows expect
    // 360 minus the smaller angle, so 30 becomes 330.
    const Row rows[] = {
        {"minutes: 30.5 degrees are 30 degrees 30 minutes", "min", -1, false, 0.0, 30.5 * kDegree,
         "30\xC2\xB0"
         "30'"},
        {"apostrophe selects minutes too", "'", -1, false, 0.0, 1.5 * kDegree,
         "1\xC2\xB0"
         "30'"},
        {"seconds: 10.25 degrees", "sec", 0, false, 0.0, 10.25 * kDegree,
         "10\xC2\xB0"
         "15'0\""},
        {"deg shows the degree sign, not the word", "deg", 3, false, 0.0, 30.5 * kDegree, "30.500\xC2\xB0"},
        {"the single byte degree sign of an old file selects degrees", "\xB0", -1, false, 0.0, 45 * kDegree,
         "45\xC2\xB0"},
        {"reflex angle of a right-angled corner", "\xC2\xB0", -1, true, 0.0, 90 * kDegree, "270\xC2\xB0"},
        {"reflex angle of two lines at 30 degrees", "\xC2\xB0", -1, true, 0.0, 30 * kDegree, "330\xC2\xB0"},
        {"an arc over 270 degrees without the reflex flag shows the smaller angle", "\xC2\xB0", -1, false,
         0.0, 270 * kDegree, "90\xC2\xB0"},
        {"a minute that rounds up carries into the degrees", "min", 0, false, 0.0, 1.99999 * kDegree,
         "2\xC2\xB0"
         "0'"},
        {"no unit: radians without a sign", "", 3, false, 0.0, std::numbers::pi / 2.0, "1.571"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(AngleText(row.unit, row.accuracy, row.reflex, row.legA, row.legB), row.expected);
    }
}

TEST(DimTextTolerance, ModesStoreAndGiveTheirTexts) {
    DimText text;
    text.SetTolerance(3, "+0.1", "-0.2");
    std::string upper;
    std::string lower;
    EXPECT_EQ(text.GetToleranceTexts(upper, lower), 3);
    EXPECT_EQ(upper, "+0.1");
    EXPECT_EQ(lower, "-0.2");
    // The two strings still hold the deviations of mode 3, so the checks below also show that the
    // getter overwrites both of them and leaves no old text in lower.
    text.SetTolerance(4, "H7", "");
    EXPECT_EQ(text.GetToleranceTexts(upper, lower), 4);
    EXPECT_EQ(upper, "H7");
    EXPECT_EQ(lower, "");
    // Mode 2 has one deviation: it is passed as the first argument and comes back in upper,
    // although the record keeps it under tol2.
    text.SetTolerance(2, "-0.5", "ignored");
    EXPECT_EQ(text.GetToleranceTexts(upper, lower), 2);
    EXPECT_EQ(upper, "-0.5");
}

// ---- Layout ----------------------------------------------------------------------------------

TEST(DimTextLayout, BlankBeforeTextTakesNoRoomAndIsCentred) {
    ProgramOptionsScope options;
    gProgramOptions.tolscale = true;
    PlainDimension owner;
    DimText& text = owner.MutableText();
    text.SetValue(25.0, "", -1);
    text.Layout(&owner);
    // The expected width is measured with the font itself at height 3.5, so the test holds
    // whatever the glyph widths are. The value is centred on x = 0 and runs from minus half to
    // plus half of that width.
    const float width = GAFont(3.5).LineWidth("25");
    EXPECT_NEAR(text.XValue(), -width / 2.0f, 1e-4);
    EXPECT_NEAR(text.XEnd(), width / 2.0f, 1e-4);
    const float plainBefore = text.XBefore();
    text.SetBefore("   ");
    text.Layout(&owner);
    EXPECT_EQ(text.XBefore(), plainBefore);
    EXPECT_NEAR(text.XEnd() - text.XBefore(), width, 1e-4);
}

TEST(DimTextLayout, WiderLowerDeviationWidensTheBlockByItsScaledWidth) {
    ProgramOptionsScope options;
    gProgramOptions.tolscale = true;
    gProgramOptions.dimtextheight = 3.5f;
    PlainDimension owner;
    DimText& text = owner.MutableText();
    text.SetValue(25.0, "", -1);
    text.SetTolerance(3, "+0.1", "-0.25");
    text.Layout(&owner);
    const GAFont font(3.5);
    // The two deviations stand one above the other, so the wider one alone counts for the width.
    // Here that is -0.25, scaled by 0.7 because tolscale is on; +0.1 adds nothing.
    const float expected = font.LineWidth("25") + 0.7f * font.LineWidth("-0.25");
    EXPECT_NEAR(text.XEnd() - text.XBefore(), expected, 1e-4);
    // The lower deviation lifts the value: baseline 0.1 a + 0.7 a.
    EXPECT_NEAR(text.Baseline(), 0.8f * 3.5f, 1e-5);
    EXPECT_TRUE(text.LayoutValid());
    // Changing a text drops the layout, and the extents need a new Layout call before they fit the
    // block again.
    text.SetAfter("x");
    EXPECT_FALSE(text.LayoutValid());
}

// ---- Record sub-block --------------------------------------------------------------------------

std::string BlockOf(const DimText& text, const DimStyle& style) {
    TestTextStream stream;
    // EXPECT is used because the helper returns a string: the ASSERT macros return without a value
    // and compile in void functions only.
    EXPECT_TRUE(text.WriteBlock(stream.get(), style));
    return stream.Contents();
}

// Reads a block as a dimension's reader does: after the lone '#' that opens it.
DimText ReadBlockText(const std::string& block, DimStyle& style, int32_t version = kCurrentFileVersion) {
    // The version is set before the stream is read because it decides the block's form: from
    // version 2 on a '#' opens the block and is taken off here, while version 1 starts straight
    // with its values. The buffer of 8 holds the 7 characters that %7s allows and the final zero.
    FileVersionScope scope(version);
    TestTextStream stream(block);
    char opening[8] = {};
    if (version >= 2) {
        EXPECT_EQ(std::fscanf(stream.get(), "%7s", opening), 1);
    }
    DimText text;
    text.ReadBlock(stream.get(), style);
    return text;
}

TEST(DimTextRecord, WritesTheBlockInItsFixedLayout) {
    DimText text;
    // Heights are stored with one decimal, so 2.34 is written as 2.3 and reads back as 2.3. Size,
    // gap and ext get different values, so that two swapped keys would show.
    text.SetHeight(2.34f);
    text.SetTolScale(false);
    text.SetValue(25.0, "", -1);
    text.SetBefore("2x");
    DimStyle style;
    style.local = true;
    style.marker = 3;
    style.dir = 0;
    style.size = 2.5f;
    style.gap = 1.0f;
    style.ext = 1.5f;
    EXPECT_EQ(BlockOf(text, style), "\n#\t  misc    1"
                                    "\n\t local 1"
                                    "\n\tmarker 3\t\t  dir 0"
                                    "\n\t  size 2.500\t   gap 1.000\t   ext 1.500"
                                    "\n\theight 2.3"
                                    "\n\t   acc -1"
                                    "\n\tbefore \"2x\""
                                    "\n\t value \"25\""
                                    "\n");
    DimStyle read;
    const DimText back = ReadBlockText(BlockOf(text, style), read);
    EXPECT_FLOAT_EQ(back.Height(), 2.3f);
    EXPECT_EQ(read, style);
    EXPECT_EQ(back.Before(), "2x");
}

TEST(DimTextRecord, MiscWordSetsFlagsFrameAndToleranceMode) {
    DimStyle style;
    // One number carries flags, frame kind and tolerance mode together: 315 must give mode 3,
    // frame kind 1, the arc mark and the automatic value, with the other two flags off.
    const DimText text = ReadBlockText("#\t  misc  315\n", style);
    EXPECT_EQ(text.ToleranceMode(), 3);
    EXPECT_EQ(text.FrameKind(), 1);
    EXPECT_TRUE(text.ArcMark());
    EXPECT_TRUE(text.AutoValue());
    EXPECT_FALSE(text.NotToScale());
    EXPECT_FALSE(text.TolScale());
    // A block without a misc key has every flag off.
    const DimText bare = ReadBlockText("#\t   acc 2\n", style);
    EXPECT_FALSE(bare.AutoValue());
    EXPECT_EQ(bare.Acc(), 2);
}

TEST(DimTextRecord, ToleranceTextsGoUnderTheirKeysByMode) {
    struct Row {
        const char* name;
        int32_t mode;
        const char* first;
        const char* second;
        const char* written1; // nullptr: no such line
        const char* written2;
    };
    const Row rows[] = {
        {"both deviations", 3, "+0.1", "-0.2", "\n\t  tol1 \"+0.1\"", "\n\t  tol2 \"-0.2\""},
        {"lower deviation only", 2, "-0.3", "", nullptr, "\n\t  tol2 \"-0.3\""},
        {"fit text under tol1", 4, "H7", "", "\n\t  tol1 \"H7\"", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DimText text;
        text.SetTolerance(row.mode, row.first, row.second);
        const std::string block = BlockOf(text, DimStyle{});
        // A null pointer in the row means that the key must be absent, so presence in the block is
        // compared with the pointer being set before the exact line is looked for.
        EXPECT_EQ(block.find("tol1") != std::string::npos, row.written1 != nullptr) << block;
        EXPECT_EQ(block.find("tol2") != std::string::npos, row.written2 != nullptr) << block;
        if (row.written1) {
            EXPECT_NE(block.find(row.written1), std::string::npos) << block;
        }
        if (row.written2) {
            EXPECT_NE(block.find(row.written2), std::string::npos) << block;
        }
        DimStyle style;
        const DimText back = ReadBlockText(block, style);
        std::string upper;
        std::string lower;
        std::string expectedUpper;
        std::string expectedLower;
        // Both calls also fill the four strings compared next. Writing the read text once more
        // must then give the same block, so nothing is lost or added in one pass.
        EXPECT_EQ(back.GetToleranceTexts(upper, lower), text.GetToleranceTexts(expectedUpper, expectedLower));
        EXPECT_EQ(upper, expectedUpper);
        EXPECT_EQ(lower, expectedLower);
        EXPECT_EQ(BlockOf(back, style), block);
    }
}

// Only an automatic value is split into prefix and number; a typed value is the user's text.
TEST(DimTextRecord, PrefixIsTakenFromAutomaticValuesOnly) {
    struct Row {
        const char* name;
        const char* misc; // 1: automatic value
        const char* value;
        const char* prefix;
        const char* rest;
    };
    // SW counts as a prefix only as a whole, so S5 keeps its S in the value. The last row holds a
    // byte that is negative where char is signed, and it must stay in the value.
    const Row rows[] = {
        {"radius", "1", "R10", "R", "10"},
        {"diameter byte", "1",
         "\xF8"
         "20",
         "\xF8", "20"},
        {"wrench size", "1", "SW13", "SW", "13"},
        {"thread", "1", "M8", "M", "8"},
        {"a lone S is no prefix", "1", "S5", "", "S5"},
        {"typed thread stays whole", "0",
         "M8\xC3\x97"
         "1",
         "",
         "M8\xC3\x97"
         "1"},
        {"typed roughness stays whole", "0", "Rz 6.3", "", "Rz 6.3"},
        {"a byte above 127 that is no prefix", "1",
         "\xE9"
         "5",
         "",
         "\xE9"
         "5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DimStyle style;
        const std::string block = std::string("#\t  misc ") + row.misc + "\n\t value \"" + row.value + "\"\n";
        const DimText text = ReadBlockText(block, style);
        EXPECT_EQ(text.Prefix(), row.prefix);
        EXPECT_EQ(text.Value(), row.rest);
    }
}

TEST(DimTextRecord, QuotesAndBackslashesInTextsReadBackAsText) {
    DimText text;
    text.SetAutoValue(false);
    // The text holds a quote followed by something that looks like the keyword of a record. If the
    // quote were not escaped, the value would end there and the reader could take the rest for the
    // next record.
    text.SetText("5\" #DIMDIST x");
    text.SetBefore("a\\");
    text.SetAfter("tab\there");
    // A further keyword is added behind the block, and the reading is done by hand instead of
    // through ReadBlockText, because the stream itself is needed afterwards to see where the
    // reader stopped.
    const std::string block = BlockOf(text, DimStyle{}) + "#DIMLEN\n";
    DimStyle style;
    FileVersionScope scope;
    TestTextStream stream(block);
    char opening[8] = {};
    ASSERT_EQ(std::fscanf(stream.get(), "%7s", opening), 1);
    DimText back;
    back.ReadBlock(stream.get(), style);
    EXPECT_EQ(back.Value(), "5\" #DIMDIST x");
    EXPECT_EQ(back.Before(), "a\\");
    EXPECT_EQ(back.After(), "tab\there");
    // The block ends at the next record, which stays in the stream.
    EXPECT_EQ(stream.Rest(), "\n#DIMLEN\n");
}

TEST(DimTextRecord, OldAccuracyFifteenReadsAsAtMostOneDecimal) {
    DimStyle style;
    EXPECT_EQ(ReadBlockText("#\t  misc 1\n\t   acc 15\n", style).Acc(), -1);
}

// Version 1: misc word, height, then before, value, tol1, tol2 and after by position.
TEST(DimTextRecord, PositionalBlockOfVersionOneReads) {
    DimStyle style;
    // The misc word 209 gives tolerance mode 2, so of the two tolerance texts the second, -0.1, is
    // the one handed out, in upper. The value R4 is split into prefix and number as an automatic
    // one.
    const DimText text = ReadBlockText(" 209 2.5 \"\" \"R4\" \"+0.1\" \"-0.1\" \"h\"\n", style, 1);
    EXPECT_FLOAT_EQ(text.Height(), 2.5f);
    EXPECT_EQ(text.ToleranceMode(), 2);
    EXPECT_EQ(text.Prefix(), "R");
    EXPECT_EQ(text.Value(), "4");
    std::string upper;
    std::string lower;
    text.GetToleranceTexts(upper, lower);
    EXPECT_EQ(upper, "-0.1");
    EXPECT_EQ(text.After(), "h");
}

} // namespace
