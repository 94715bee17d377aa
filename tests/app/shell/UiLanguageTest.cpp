// The language rule: stored identifier, else the system's language; German for the German
// identifiers only.
#include <gtest/gtest.h>

#include <map>

#include "app/UiLanguage.h"

// Checks the steps that lead from a locale setting to the interface language, where 0 is German
// and 1 is English. A locale name gives a 16-bit identifier, the environment variables decide
// which name is used, and a stored identifier takes precedence over the system's. UiLanguageOfId
// then reduces the identifier to one of the two languages.
TEST(UiLanguage, GermanForTheGermanIdentifiersOnly) {
    struct Case {
        uint16_t id;
        int32_t language;
        const char* why;
    };
    // The low ten bits of a Windows language identifier are the primary language: 0x0807 & 0x3FF
    // is 7, German. Both 0x1000 and 0x0000 give 0 there, yet expect different answers, so those
    // bits alone cannot decide.
    const Case cases[] = {
        {0x0007, 0, "German, no territory"},
        {0x0407, 0, "Germany"},
        {0x0807, 0, "Switzerland"},
        {0x0C07, 0, "Austria"},
        {0x1000, 0, "the unspecified custom locale counts as German"},
        {0x1007, 0, "Luxembourg"},
        {0x1407, 0, "Liechtenstein"},
        {0x0409, 1, "English (United States)"},
        {0x040C, 1, "French"},
        {0x0410, 1, "Italian"},
        {0x0000, 1, "neutral identifier"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        EXPECT_EQ(UiLanguageOfId(row.id), row.language);
    }
}

TEST(UiLanguage, LocaleNamesGiveTheIdentifierOfTheirLanguageAndTerritory) {
    struct Case {
        const char* name;
        uint16_t id;
    };
    // An unlisted territory such as de_BE falls back to plain German, 0x0007, while dek_XX shows
    // that the whole language code must match, not just its first two letters. French gets the
    // English identifier.
    const Case cases[] = {
        {"de_CH.UTF-8", 0x0807}, {"de_DE.UTF-8", 0x0407}, {"de_AT@euro", 0x0C07},  {"de_LI", 0x1407},
        {"de_BE.UTF-8", 0x0007}, {"de", 0x0007},          {"fr_FR.UTF-8", 0x0409}, {"en_GB.UTF-8", 0x0409},
        {"C", 0x0409},           {"POSIX", 0x0409},       {"dek_XX", 0x0409},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LanguageIdOfLocaleName(row.name), row.id);
    }
}

TEST(UiLanguage, TheSystemLanguageFollowsTheCLibrarysOrderOfVariables) {
    struct Case {
        std::map<std::string, std::string> environment;
        int32_t language;
        const char* why;
    };
    const Case cases[] = {
        {{{"LANG", "de_CH.UTF-8"}}, 0, "LANG alone"},
        {{{"LANG", "fr_FR.UTF-8"}}, 1, "French is English"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, 1, "LC_MESSAGES before LANG"},
        {{{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "de_AT.UTF-8"}}, 0, "LC_ALL before all"},
        {{{"LC_ALL", ""}, {"LANG", "de_DE.UTF-8"}}, 0, "an empty variable counts as unset"},
        {{}, 1, "nothing set"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        // Stands in for the process environment, so the result does not depend on the machine
        // running the test. A missing name yields an empty string, the same as a variable set to
        // nothing.
        const auto variable = [&](const char* name) {
            const auto found = row.environment.find(name);
            return found == row.environment.end() ? std::string() : found->second;
        };
        EXPECT_EQ(UiLanguageOfId(SystemLanguageId(variable)), row.language);
    }
}

TEST(UiLanguage, AStoredIdentifierWinsOverTheSystemLanguage) {
    // Tried both ways round, so a rule that merely favours one language fails.
    EXPECT_EQ(ChooseLanguageId(0x0407, 0x0409), 0x0407);
    EXPECT_EQ(ChooseLanguageId(0x0409, 0x0807), 0x0409);
    // Nothing stored (the reader's 0xFFFFFFFF): the system decides.
    EXPECT_EQ(ChooseLanguageId(0xFFFFFFFFu, 0x0807), 0x0807);
    // Only the low 16 bits are the identifier.
    EXPECT_EQ(ChooseLanguageId(0x00010407u, 0x0409), 0x0407);
}
