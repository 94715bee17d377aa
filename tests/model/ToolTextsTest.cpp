// Tests of the tool texts: the measure labels with their exact widths, on which the alignment of
// the measurement reports rests.
#include "model/ToolTexts.h"
#include "tests/support/UiLanguageScope.h"

#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

struct MeasureLabel {
    const AppString* record;
    std::string_view german;
    std::size_t germanWidth; // characters after the leading line break
    std::string_view english;
    std::size_t englishWidth;
};

// German in UTF-8 bytes, so that the check does not depend on how a source file is encoded.
const MeasureLabel kMeasureLabels[] = {
    {&gTextMeasureDist, "Abstand  : ", 11, "distance: ", 10},
    {&gTextMeasureLength,
     "\nL\xC3\xA4"
     "nge    : ",
     11, "\nlength  :", 9},
    {&gTextMeasureAngle, "\nWinkel   : ", 11, "\nangle   :", 9},
    {&gTextMeasureNumber, "\nAnzahl   : ", 11, "\nnumber  :", 9},
    {&gTextMeasureLoops, "\nUmrisse  : ", 11, "\nloops   :", 9},
    {&gTextMeasurePartial, "\nAbschnitt: ", 11, "\nsection :", 9},
    {&gTextMeasureSegments, "\nSegmente : ", 11, "\nsegments:", 9},
    {&gTextMeasureRadius, "\nRadius   : ", 11, "\nradius  : ", 10},
    {&gTextMeasureCenter, "\nMitte   X: ", 11, "\ncenter X: ", 10},
    {&gTextMeasureStart, "\nAnfang  X: ", 11, "\nstart  X: ", 10},
    {&gTextMeasureMid, "\nMitte   X: ", 11, "\nmid    X: ", 10},
    {&gTextMeasureEnd, "\nEnde    X: ", 11, "\nend    X: ", 10},
    {&gTextMeasurePos, "\nPos     X: ", 11, "\npos    X: ", 10},
    {&gTextMeasureX, "\n        X: ", 11, "\n       X: ", 10},
    {&gTextMeasureY, "\n        Y: ", 11, "\n       Y: ", 10},
    {&gTextMeasureZ, "\n        Z: ", 11, "\n       Z: ", 10},
    {&gTextMeasureA,
     "\nFl\xC3\xA4"
     "che  A: ",
     11, "\nArea   A: ", 10},
    {&gTextMeasureCOG, "\nSp      X: ", 11, "\nCOG    X: ", 10},
    {&gTextMeasureStatic, "\nstatische Momente:", 18, "\nstatic Area Moment:", 19},
    {&gTextMeasureSx, "\n       Sx: ", 11, "\n      Sx: ", 10},
    {&gTextMeasureSy, "\n       Sy: ", 11, "\n      Sy: ", 10},
    {&gTextMeasureInertia,
     "\nTr\xC3\xA4"
     "gheits-Momente:",
     18, "\nMoments of Inertia:", 19},
    {&gTextMeasureIx, "\n       Ix: ", 11, "\n      Ix: ", 10},
    {&gTextMeasureIy, "\n       Iy: ", 11, "\n      Iy: ", 10},
    {&gTextMeasureIxy, "\n      Ixy: ", 11, "\n     Ixy: ", 10},
    {&gTextMeasureIp, "\n       Ip: ", 11, "\n      Ip: ", 10},
    {&gTextMeasureMajor, "\nHauptachsen:", 12, "\nMajor Axis:", 11},
    {&gTextMeasureI1, "\n       I1: ", 11, "\n      I1: ", 10},
    {&gTextMeasureI2, "\n       I2: ", 11, "\n      I2: ", 10},
    {&gTextMeasurePhi, "\n      phi: ", 11, "\n     phi: ", 10},
    {&gTextMeasureCentdist, "\nAchsabstand      :", 18, "\ncenter distance:", 16},
    {&gTextMeasureOverlap,
     "\nProfil\xC3\xBC"
     "berdeckung:",
     18, "\nprofile overlap:", 16},
};

// Characters after the leading line break; a UTF-8 continuation byte starts no character.
std::size_t LabelWidth(std::string_view label) {
    if (label.starts_with('\n')) {
        label.remove_prefix(1);
    }
    std::size_t width = 0;
    for (const char c : label) {
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return width;
}

} // namespace

TEST(MeasureLabels, TextsAndWidthsAreExact) {
    for (const MeasureLabel& row : kMeasureLabels) {
        SCOPED_TRACE(row.record->id);
        EXPECT_EQ(row.record->german, row.german);
        EXPECT_EQ(row.record->english, row.english);
        EXPECT_EQ(LabelWidth(row.record->german), row.germanWidth);
        EXPECT_EQ(LabelWidth(row.record->english), row.englishWidth);
        // Only the first line of a report starts without a line break.
        EXPECT_EQ(row.record->german.starts_with('\n'), row.record != &gTextMeasureDist);
        EXPECT_EQ(row.record->english.starts_with('\n'), row.record != &gTextMeasureDist);
    }
}

// The value labels put their colon in one column per language, so the values of a report start
// one under the other (English labels of width 9 stop at the colon, those of 10 add a space).
TEST(MeasureLabels, ValueLabelsAlignTheirColons) {
    for (const MeasureLabel& row : kMeasureLabels) {
        if (row.germanWidth != 11) {
            continue; // the group headings of the area report and the unused labels
        }
        SCOPED_TRACE(row.record->id);
        const std::string_view german = row.record->german;
        const std::string_view english = row.record->english;
        EXPECT_EQ(LabelWidth(german.substr(0, german.rfind(':'))), 9u);
        EXPECT_EQ(LabelWidth(english.substr(0, english.rfind(':'))), 8u);
    }
}

TEST(MeasureLabels, AReportLineIsTheLabelOfTheCurrentLanguageAndTheValue) {
    {
        UiLanguageScope german(0);
        EXPECT_EQ(std::string(gTextMeasureLength.Text()) + "12.5", "\nL\xC3\xA4nge    : 12.5");
    }
    UiLanguageScope english(1);
    EXPECT_EQ(std::string(gTextMeasureLength.Text()) + "12.5", "\nlength  :12.5");
}
