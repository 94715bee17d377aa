// The manuals the build typesets into its share/quillmar folder, opened as the user opens them:
// Help > Quick Start and Help > User Manual hand the shell the PDF file of the current language,
// and poppler's tools find pages and the manual's own title in it.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/AppCommands.h"
#include "platform/ScriptedServices.h"
#include "tests/app/ToolOutput.h"
#include "tests/support/UiLanguageScope.h"

namespace {

int PageCount(const std::string& pdf) {
    const std::string info = ToolOutput(QUILLMAR_PDFINFO, {QString::fromStdString(pdf)});
    const std::string key = "Pages:";
    const std::size_t at = info.find(key);
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + key.size()));
}

TEST(Manuals, EachHelpCommandOpensATypesetManualOfTheCurrentLanguage) {
    struct Case {
        int32_t language;
        void (AppCommands::*command)();
        const char* file;
        const char* title;  // the first page's heading
        const char* inside; // a passage only this manual and language have
        int pages;          // at least
    };
    const Case cases[] = {
        {1, &AppCommands::OpenQuickStart, "Quick_Start.pdf", "Quillmar — Quick Start", "G-Code Update", 2},
        {1, &AppCommands::OpenUserManual, "User_Manual.pdf", "Quillmar — User Manual", "Fit to Page", 5},
        {0, &AppCommands::OpenQuickStart, "Schnelleinstieg.pdf", "Quillmar — Schnelleinstieg",
         "G-Code aktualisieren", 2},
        {0, &AppCommands::OpenUserManual, "Bedienungsanleitung.pdf", "Quillmar — Bedienungsanleitung",
         "Werkstücknullpunkt", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const UiLanguageScope language(c.language);
        ScriptedMessageService messages;
        ScriptedShellService shell;
        AppCommandsSetup setup;
        setup.messages = &messages;
        setup.shell = &shell;
        setup.installPath = QUILLMAR_BUILD_SHARE;
        AppCommands commands(setup, nullptr);
        (commands.*c.command)();
        EXPECT_TRUE(messages.shown.empty());
        ASSERT_EQ(shell.opened.size(), 1u);
        const std::string& pdf = shell.opened[0];
        EXPECT_EQ(std::filesystem::path(pdf).filename(), c.file);
        ASSERT_TRUE(std::filesystem::is_regular_file(pdf));
        EXPECT_GE(PageCount(pdf), c.pages);
        const std::string text =
            ToolOutput(QUILLMAR_PDFTOTEXT, {"-enc", "UTF-8", QString::fromStdString(pdf), "-"});
        EXPECT_EQ(text.find(c.title), 0u) << text.substr(0, 200);
        EXPECT_NE(text.find(c.inside), std::string::npos);
    }
}

} // namespace
