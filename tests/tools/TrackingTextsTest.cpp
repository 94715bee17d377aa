// The tracking texts of the drawing tools and their label padding.
#include <string>

#include <gtest/gtest.h>

#include "modeler/GKernova.h"
#include "tests/modeler/ModelerTestSupport.h"
#include "tests/support/GermanNumericLocale.h"
#include "tests/support/UiLanguageScope.h"
#include "tools/DrawingToolTexts.h"
#include "tools/ToolMemory.h"

namespace {

// Checks the lines that the drawing tools append to the tracking text beside the cursor. A table
// pairs each text function with the remembered globals it reads and the exact text expected in
// English and German; one test writes the globals and calls every row under each language and
// numeric locale. The other tests cover precision and rounding through a single function, and the
// label padding that lines up the colons. The globals and program options are shared by the whole
// process, so the tests that write them hold scopes for them.
constexpr double kRadiansPerDegree = 0.017453292519943295;

using TextMember = void (*)(GKernova&, const InputPoint&, std::string&);

// One row of the table. The text functions take no values as arguments, so a row points at the
// globals to fill before the call; first and second follow the order of the lines in the text.
struct Member {
    const char* name;
    TextMember text;
    double* first;
    double* second; // null for a one-line member
    // An angle is stored in radians but shown in degrees: about 0.5236 in the global must read
    // 30.000.
    bool secondIsAngle;
    const char* english;
    const char* german;
};

// Every member with 12.5 in its first value and 30 (degrees for an angle) in its second.
const Member kMembers[] = {
    {"corner arc radius", ToolTextCornerArcRadius, &gCornerArcRadius, nullptr, false, "\nradius  :12.500",
     "\nRadius  :12.500"},
    {"chamfer", ToolTextChamfer, &gChamferLength, &gChamferSecondLength, false,
     "\nchamfer1:12.500\nchamfer2:30.000", "\nFase1   :12.500\nFase2   :30.000"},
    {"fillet radius", ToolTextFilletRadius, &gFilletRadius, nullptr, false, "\nradius  :12.500",
     "\nRadius  :12.500"},
    {"distance", ToolTextDistance, &gToolLength, nullptr, false, "\ndistance:12.500", "\nAbstand :12.500"},
    {"across flats", ToolTextAcrossFlats, &gToolAcrossFlats, nullptr, false, "\nacross flats:12.500",
     "\nSchl\xC3\xBCsselweite:12.500"},
    {"length and width", ToolTextLengthWidth, &gToolLength, &gToolWidth, false,
     "\nlength  :12.500\nwidth   :30.000", "\nL\xC3\xA4nge  :12.500\nBreite  :30.000"},
    {"diameter", ToolTextDiameter, &gToolDiameter, nullptr, false, "\ndiameter:12.500",
     "\nDurchmesser:12.500"},
    {"two radii", ToolTextTwoRadii, &gToolRadius, &gToolRadius2, false, "\nradius1 :12.500\nradius2 :30.000",
     "\nRadius1 :12.500\nRadius2 :30.000"},
    {"radius and angle", ToolTextRadiusAngle, &gToolRadius, &gToolAngle, true,
     "\nradius  :12.500\nangle   :30.000", "\nRadius  :12.500\nWinkel  :30.000"},
    {"length and angle", ToolTextAngleLength, &gToolLength, &gToolAngle, true,
     "\nlength  :12.500\nangle   :30.000", "\nL\xC3\xA4nge  :12.500\nWinkel  :30.000"},
    {"radius", ToolTextRadius, &gToolRadius, nullptr, false, "\nradius  :12.500", "\nRadius  :12.500"},
};

TEST(TrackingTexts, EveryMemberShowsItsValuesInBothLanguages) {
    ToolMemoryScope memory;
    ProgramOptionsScope options;
    gProgramOptions.snap_digits = 3;
    GKernova model;
    const InputPoint input = InputPoint::InputPointAt(GeoVec3{99, 99, 0}); // not read
    // The expected texts keep the decimal point under the German locale too, so number formatting
    // that followed the locale would fail here.
    ForOwnAndGermanNumericLocale([&](const char* locale) {
        for (const Member& member : kMembers) {
            SCOPED_TRACE(std::string(member.name) + " (" + locale + ")");
            *member.first = 12.5;
            if (member.second)
                *member.second = member.secondIsAngle ? 30.0 * kRadiansPerDegree : 30.0;
            for (int language : {1, 0}) {
                UiLanguageScope scope(language);
                // The text starts non-empty to show that the function appends to it and does not
                // replace it.
                std::string text = "before";
                member.text(model, input, text);
                EXPECT_EQ(text, std::string("before") + (language == 1 ? member.english : member.german));
            }
        }
    });
}

TEST(TrackingTexts, ANegativePrecisionDropsTrailingZerosAndATinyValueIsZero) {
    ToolMemoryScope memory;
    ProgramOptionsScope options;
    UiLanguageScope english(1);
    GKernova model;
    const InputPoint input;
    struct Case {
        const char* why;
        int precision;
        double value;
        const char* text;
    } const cases[] = {
        {"12.5 with -3", -3, 12.5, "\nradius  :12.5"},
        {"2 with -3", -3, 2.0, "\nradius  :2"},
        {"-1e-7 is zero", 3, -1e-7, "\nradius  :0.000"},
        {"-1e-7 with a negative precision", -3, -1e-7, "\nradius  :0"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        gProgramOptions.snap_digits = row.precision;
        gToolRadius = row.value;
        std::string text;
        ToolTextRadius(model, input, text);
        EXPECT_EQ(text, row.text);
    }
}

// Labels shorter than eight bytes are filled with spaces, a label of exactly eight such as
// "distance" gets none, and a longer one is kept whole rather than cut.
TEST(ToolTextPadLabel, PadsUtf8BytesToEight) {
    EXPECT_EQ(ToolTextPadLabel("length"), "length  ");
    EXPECT_EQ(ToolTextPadLabel("L\xC3\xA4nge"), "L\xC3\xA4nge  ") << "the umlaut counts two bytes";
    EXPECT_EQ(ToolTextPadLabel("Schl\xC3\xBCsselweite"), "Schl\xC3\xBCsselweite");
    EXPECT_EQ(ToolTextPadLabel("distance"), "distance");
    EXPECT_EQ(ToolTextPadLabel(""), "        ");
}

} // namespace
