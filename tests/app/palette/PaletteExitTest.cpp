// What the palette's choices leave in the settings files written at exit: the machine chosen in
// the CAM page's box becomes the active one of the machine list, the Drawing page's text height
// the options' value.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "app/QuillmarApp.h"
#include "app/StaticTables.h"
#include "app/frame/MainFrame.h"
#include "app/palette/CSketcher.h"
#include "cncconfig/CNCMachine.h"
#include "platform/ScriptedServices.h"
#include "tests/support/SaveTestSupport.h"
#include "tests/support/UiLanguageScope.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string rather than an error, so a missing options
// file shows up below as a failed search with nothing printed after it.
std::string FileText(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(PaletteExit, ChosenMachineAndTextHeightReachTheFilesWrittenAtExit) {
    const ScratchFolder scratch("quillmar_palette_exit");
    const UiLanguageScope language(1);
    const int32_t savedLevel = gUiLevel;
    const fs::path home = scratch.Path() / "home";
    const fs::path userData = home / "Documents" / "Quillmar";
    fs::create_directories(userData);
    fs::create_directories(scratch.Path() / "install");
    InitProcessState();
    // The machine list of the last run: "A" inactive, "B" active.
    gCNCMachineList.items.clear();
    for (const char* name : {"A", "B"}) {
        CNCMachine machine(CNCMachineUnbound{});
        machine.name = name;
        // Only "B" starts active, so choosing "A" later has to change both flags: "A" from false
        // to true and "B" from true to false.
        machine.active = std::string(name) == "B";
        gCNCMachineList.items.push_back(machine);
    }
    gCNCMachineList.Renumber();
    ASSERT_TRUE(CNCMachineListSaveToFolder(userData.string()).IsComplete());
    // Emptied so that the "B" expected in the box comes from the file just saved, not from the
    // list still in memory.
    gCNCMachineList.items.clear();

    std::map<std::string, std::string> variables{
        {"HOME", home.string()}, {"QUILLMAR_INSTALL_DIR", (scratch.Path() / "install").string()}};
    AppEnvironment environment;
    // The map is captured by copy, so the function does not depend on the local one. A name
    // missing from it reads as empty and never falls back to the real environment of the machine
    // running the test.
    environment.variable = [variables](const char* name) {
        const auto found = variables.find(name);
        return found == variables.end() ? std::string() : found->second;
    };
    environment.programFolder = (scratch.Path() / "bin").string();
    environment.userSettingsFile = (scratch.Path() / "Quillmar.conf").string();
    ScriptedMessageService messages;
    ScriptedFileDialogService files;
    ScriptedDialogRunner dialogs;
    {
        QuillmarApp app(environment, messages, files, nullptr, PlatformServices{&dialogs});
        ASSERT_TRUE(app.Start());
        CSketcher* palette = app.Frame()->Palette();
        ASSERT_NE(palette, nullptr);
        QComboBox* machines = palette->CamPage()->MachineCombo();
        EXPECT_EQ(machines->currentText(), "B");
        machines->setCurrentIndex(0);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the signal is
        // sent by hand with the index of "A".
        Q_EMIT machines->activated(0);
        QLineEdit* height = palette->DraftPage()->TextHeightCombo()->lineEdit();
        height->setFocus();
        // With the old text selected, the typed 5 replaces it instead of being added to it.
        height->selectAll();
        QTest::keyClicks(height, QStringLiteral("5"));
        QTest::keyClick(height, Qt::Key_Return);
        app.Exit();
    }
    // The read below fills this global list and returns only its outcome; emptying it first keeps
    // the machines of the run from passing the checks.
    gCNCMachineList.items.clear();
    FILE* list = std::fopen((userData / "Quillmar.cmac").string().c_str(), "rb");
    ASSERT_NE(list, nullptr);
    const GSettingsRead read = CNCMachineListRead(list);
    // Closed before the outcome is asserted, since a failed ASSERT leaves the test at once.
    std::fclose(list);
    ASSERT_TRUE(read.IsComplete()) << read.Message();
    ASSERT_EQ(gCNCMachineList.Count(), 2);
    EXPECT_EQ(gCNCMachineList.items[0].name, "A");
    EXPECT_TRUE(gCNCMachineList.items[0].active);
    EXPECT_FALSE(gCNCMachineList.items[1].active);
    const std::string options = FileText(userData / "Quillmar.copt");
    // The typed 5 is written with three decimals. The spaces before it and the line end after it
    // pin the whole value, so 15.000 or 5.0001 would not match.
    EXPECT_NE(options.find(" dimtextheight      5.000\n"), std::string::npos) << options;
    gUiLevel = savedLevel;
    InitProcessState();
}
