// Tests of the CNC texts that the program's lines and names depend on.
#include "cncconfig/CNCTexts.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/UiLanguageScope.h"

// Pins the wording of CNC texts under each interface language, 0 German and 1 English, down to
// leading blanks and line breaks, since the same text object answers differently once a
// UiLanguageScope changes the language.
TEST(CNCTexts, ErrorPrefixesDifferInTheirLeadingBlanks) {
    {
        UiLanguageScope german(0);
        EXPECT_EQ(gTextNameCncError.Text(), " FEHLER: ");
        EXPECT_EQ(gTextNameMill.Text(), "Fr\xC3\xA4sen");
    }
    // Constructed after the inner block has destroyed the German scope.
    UiLanguageScope english(1);
    EXPECT_EQ(gTextNameCncError.Text(), "  ERROR: ");
    EXPECT_EQ(gTextNameMill.Text(), "milling");
}

TEST(CNCTexts, TheAssignedMessageHasOneLineBreakInEachLanguage) {
    for (int32_t language : {0, 1}) {
        SCOPED_TRACE(language);
        UiLanguageScope scope(language);
        const std::string_view text = gTextErrorCncAssigned.Text();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    }
}
