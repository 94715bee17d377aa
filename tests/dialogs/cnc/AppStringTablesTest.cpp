// The text tables of every library together: each id names one text in the whole program, and
// each library gives its texts ids from its own ranges only, which no other library's overlap.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/AppTexts.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "model/AppString.h"
#include "model/LocalizedText.h"
#include "tests/dialogs/TextLibraries.h"
#include "tests/support/UiLanguageScope.h"

TEST(AppStringTables, EveryIdNamesOneTextInTheWholeProgram) {
    std::map<int32_t, std::string> holder;
    for (const AppStringLibrary& library : EveryTextLibrary()) {
        for (const AppString* text : TextsOf(library)) {
            const auto [at, added] = holder.emplace(text->id, std::string(library.name));
            EXPECT_TRUE(added) << "id " << text->id << " of " << library.name << " is already held by "
                               << at->second;
        }
    }
    EXPECT_FALSE(holder.empty());
}

TEST(AppStringTables, EachLibrarysIdsLieInItsOwnRanges) {
    for (const AppStringLibrary& library : EveryTextLibrary()) {
        SCOPED_TRACE(std::string(library.name));
        EXPECT_FALSE(library.ranges.empty());
        for (const AppString* text : TextsOf(library)) {
            EXPECT_TRUE(IsWellFormed(*text)) << text->id;
            bool within = false;
            for (const AppStringRange& range : library.ranges)
                within = within || (range.first <= text->id && text->id <= range.last);
            EXPECT_TRUE(within) << "id " << text->id << " lies outside the library's ranges";
        }
    }
}

TEST(AppStringTables, NoTwoLibrariesShareARange) {
    struct Held {
        AppStringRange range;
        std::string library;
    };
    std::vector<Held> held;
    for (const AppStringLibrary& library : EveryTextLibrary()) {
        for (const AppStringRange& range : library.ranges) {
            EXPECT_LE(range.first, range.last) << library.name;
            for (const Held& other : held) {
                const bool overlap = range.first <= other.range.last && other.range.first <= range.last;
                EXPECT_FALSE(overlap && other.library != library.name)
                    << library.name << " " << range.first << "-" << range.last << " overlaps "
                    << other.library << " " << other.range.first << "-" << other.range.last;
            }
            held.push_back({range, std::string(library.name)});
        }
    }
}

// The code that shows texts of every library (dialog rows and titles) holds a reference to a
// text, which reads the text through its own library's table.
TEST(AppStringTables, AReferenceReadsItsOwnLibrarysText) {
    struct Case {
        AppStringRef text;
        const char* german;
        const char* english;
    };
    const Case cases[] = {
        {AppStringId::DialogCancel, "Abbrechen", "Cancel"},
        {ObjectDialogStringId::LineProperties, "Eigenschaften Linie", "Line Properties"},
        {CncDialogStringId::ToolStorageTitle, "Werkzeugspeicher", "Tool Storage"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.english);
        EXPECT_EQ(row.text.In(0), row.german);
        EXPECT_EQ(row.text.In(1), row.english);
        const UiLanguageScope english(1);
        EXPECT_EQ(AppText(row.text), row.english);
    }
    // The same number in another library's enum is another text: a reference keeps its table.
    const AppStringRef cncTitle = CncDialogStringId::ToolStorageTitle;
    const AppStringRef sameNumber = static_cast<AppStringId>(cncTitle.Id());
    EXPECT_NE(cncTitle, sameNumber);
    EXPECT_TRUE(sameNumber.In(1).empty());
    EXPECT_FALSE(AppStringRef{}.IsSet());
    EXPECT_TRUE(AppStringRef{}.In(1).empty());
}
