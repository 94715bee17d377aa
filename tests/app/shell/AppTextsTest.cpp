// The string table: the texts of start-up and exit in both languages.
#include <gtest/gtest.h>

#include "app/AppTexts.h"
#include "tests/support/UiLanguageScope.h"

// Checks that AppText finds each text by id in two ways: with the language given as an argument, 0
// for German and 1 for English, and without it, when the current interface language decides. An id
// outside the table gives an empty text.
TEST(AppTexts, StartUpAndExitMessagesInBothLanguages) {
    struct Case {
        AppStringId id;
        const char* german;
        const char* english;
    };
    const Case cases[] = {
        {AppStringId::InstallPathNotSet, "Der Installationspfad von Quillmar ist nicht gesetzt!",
         "The Quillmar installation Path is not set!!"},
        // The English text once carried a stray double quote before its line break.
        {AppStringId::FilesNotWritten, "Folgende Dateien konnten nicht gespeichert werden:\n\t",
         "The following Files could not be written:\n\t"},
        {AppStringId::KindConfiguration, "\t(G-Code-/Maschinenkonfiguration)\n",
         "\t (G-Code and Machine Configuration)\n"},
        {AppStringId::KindOptions, "\t (Programmoptionen/Farben)\n", "\t (Program Options and Colors)\n"},
        {AppStringId::KindTechnology, "\t (Werkzeugliste/Materialspeicher)\n",
         "\t (Tool List and Material Storage)\n"},
        {AppStringId::KindMachineList, "\t (Maschinen-Liste)\n", "\t (Machine List)\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(static_cast<int>(row.id));
        EXPECT_EQ(AppText(row.id, 0), row.german);
        EXPECT_EQ(AppText(row.id, 1), row.english);
        {
            // The inner block ends the German scope before the English one is made, so the two
            // settings never overlap.
            const UiLanguageScope german(0);
            EXPECT_EQ(AppText(row.id), row.german);
        }
        const UiLanguageScope english(1);
        EXPECT_EQ(AppText(row.id), row.english);
    }
}

// The casts make ids from bare numbers; each language is tried with one of them.
TEST(AppTexts, AnIdTheTableLacksHasNoText) {
    EXPECT_TRUE(AppText(static_cast<AppStringId>(1), 1).empty());
    EXPECT_TRUE(AppText(static_cast<AppStringId>(8779), 0).empty());
}
