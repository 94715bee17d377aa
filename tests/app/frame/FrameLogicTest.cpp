// The main frame's plain rules, without any window: the menu tree in both languages, the look
// colours and which look a command installs, the column widths of a drawing window, the
// autosave file's first line and names, the numbered revisions of a save, and the technology
// import of a tool CSV.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/frame/Autosaver.h"
#include "app/frame/CommandRegistry.h"
#include "app/frame/DocumentSaving.h"
#include "app/frame/LookColours.h"
#include "app/frame/MenuTable.h"
#include "app/frame/SettingsFileCommands.h"
#include "app/frame/SplitterLayout.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachine.h"
#include "cncconfig/CNCToolTable.h"
#include "tests/cncconfig/TechnologyScope.h"
#include "tests/support/TestTextStream.h"

namespace {

std::vector<std::string> TopMenus(const std::vector<MenuNode>& tree) {
    std::vector<std::string> names;
    for (const MenuNode& node : tree)
        names.push_back(MenuPlainText(node.text));
    return names;
}

const MenuNode* FindChild(const MenuNode& menu, const std::string& plainText) {
    for (const MenuNode& child : menu.children) {
        if (MenuPlainText(child.text) == plainText)
            return &child;
    }
    return nullptr;
}

// What the program offers so far: every item but those whose dialogs and readers come later.
bool OfferedSoFar(CommandId id) {
    static const std::set<CommandId> later = {
        CommandId::FileOpen,      CommandId::FilePrint,
        CommandId::FileRecent,    ToolCommandId(ToolId::PlaceFile),
        CommandId::ImportDxf,     CommandId::ImportHpgl,
        CommandId::ImportSvg,     CommandId::ImportPoints,
        CommandId::ExportDxf,     CommandId::ExportHpgl,
        CommandId::ExportSvg,     CommandId::ExportPoints,
        CommandId::EditCut,       CommandId::EditCopy,
        CommandId::EditPaste,     CommandId::EditPasteToMouse,
        CommandId::LookVendor,    CommandId::LevelLite,
        CommandId::LevelBasic,    CommandId::LevelProfessional,
        CommandId::Colours,       CommandId::Presets,
        CommandId::VendorSetup,   CommandId::Machines,
        CommandId::Mechanics,     CommandId::Switches,
        CommandId::Postprocessor, CommandId::Macros,
        CommandId::ExportTools,   CommandId::QuickStart,
        CommandId::UserManual,    CommandId::KeyboardCommands,
        CommandId::CheckUpdates,  CommandId::WebSite,
        CommandId::SupportInfo,   CommandId::About,
    };
    return later.count(id) == 0;
}

// The menu's technology import of a CSV takes the file whole or not at all, as the tool storage's
// import does, and says which line it could not take.
TEST(ImportTechnologyFile, ACsvThatCannotBeTakenNamesItsLineAndLeavesTheTools) {
    const CNCToolTable kept = gToolTable;
    const std::string path = testing::TempDir() + "/frame-import.csv";
    std::ofstream(path, std::ios::binary)
        << "Nr; Type; Name; D1\n 1; END; New mill; 6\n 2; END; Other; nan\n";
    const SettingsFileOutcome outcome = ImportTechnologyFile(path);
    EXPECT_EQ(outcome.problem, path + ":3: field 4 \"nan\" is no finite number");
    EXPECT_EQ(gToolTable.Count(), kept.Count());
    EXPECT_EQ(gToolTable.FindByName("New mill"), nullptr);
    gToolTable = kept;
}

// A configuration file opened from the menu becomes the configuration in use everywhere it is
// held: the global one, the machine in use and that machine's entry of the list.
TEST(OpenConfigFile, AConfigurationFileReachesAllThreeCopiesOfTheConfigurationInUse) {
    const TechnologyScope scope;
    gCNCMachineList = CNCMachineList(CNCMachineUnbound{});
    for (const char* name : {"A", "B"}) {
        CNCMachine machine(CNCMachineUnbound{});
        machine.name = name;
        machine.config.fileext = std::string(name) + "nc";
        gCNCMachineList.AddCopy(machine);
    }
    CNCMachineSelect(1);
    CNCConfig file;
    file.fileext = "tap";
    file.rev_max = 12345.0;
    file.header = "G17\tG40\r\nG49";
    const std::string path = testing::TempDir() + "/frame-open.ccnf";
    ASSERT_TRUE(file.Save(path).IsComplete());

    const SettingsFileOutcome outcome = OpenConfigFile(path);
    ASSERT_EQ(outcome.problem, "");
    const auto written = [](const CNCConfig& config) {
        TestTextStream stream;
        EXPECT_TRUE(config.Write(stream.get()));
        return stream.Contents();
    };
    const std::string expected = written(file);
    EXPECT_EQ(written(gCNCConfig), expected);
    EXPECT_EQ(written(gCNCMachine.config), expected);
    EXPECT_EQ(written(gCNCMachineList.items[1].config), expected);
    EXPECT_EQ(gCNCMachineList.items[0].config.fileext, "Anc") << "a machine not in use keeps its own";
    EXPECT_EQ(gCNCMachine.name, "B");
}

} // namespace

TEST(MenuTree, GermanBarWithADrawingEndsAtTechnologyAndHasNoEditMenuWithout) {
    const std::vector<std::string> withDrawing = TopMenus(BuildMenuTree(0, true, OfferedSoFar));
    EXPECT_EQ(withDrawing, (std::vector<std::string>{"Datei", "Bearbeiten", "Ansicht", "Optionen",
                                                     "CNC-Konfiguration", "Technologie-Parameter"}));
    const std::vector<std::string> without = TopMenus(BuildMenuTree(0, false, OfferedSoFar));
    EXPECT_EQ(without, (std::vector<std::string>{"Datei", "Ansicht", "Optionen", "CNC-Konfiguration",
                                                 "Technologie-Parameter"}));
    // Every item offered: Help is back, and English names the same menus.
    const std::vector<std::string> english = TopMenus(BuildMenuTree(1, true, [](CommandId) { return true; }));
    EXPECT_EQ(english, (std::vector<std::string>{"File", "Edit", "View", "Options", "CNC Configuration",
                                                 "Technology", "Help"}));
}

TEST(MenuTree, EmptySubmenusAndStraySeparatorsGo) {
    const std::vector<MenuNode> tree = BuildMenuTree(1, true, OfferedSoFar);
    const MenuNode& file = tree.at(0);
    // Import and Export hold nothing yet: gone, and with them the separators around them.
    EXPECT_EQ(FindChild(file, "Import"), nullptr);
    EXPECT_EQ(FindChild(file, "Export"), nullptr);
    for (std::size_t i = 0; i < file.children.size(); ++i) {
        SCOPED_TRACE(i);
        if (file.children[i].kind == MenuRowKind::Separator) {
            ASSERT_GT(i, 0u);
            ASSERT_LT(i + 1, file.children.size());
            EXPECT_NE(file.children[i - 1].kind, MenuRowKind::Separator);
        }
    }
    EXPECT_EQ(MenuPlainText(file.children.back().text), "Exit");
    // The CNC configuration menu starts with its first offered item, not with a separator.
    const MenuNode& cnc = tree.at(4);
    ASSERT_FALSE(cnc.children.empty());
    EXPECT_EQ(cnc.children.front().id, CommandId::ConfigOpen);
    // The View menu keeps the style submenu, but Toolbox (its levels come later) is gone.
    const MenuNode& view = tree.at(2);
    EXPECT_NE(FindChild(view, "Application Style"), nullptr);
    EXPECT_EQ(FindChild(view, "Toolbox"), nullptr);
}

TEST(MenuTree, GermanLanguageMenuListsDeutschFirstAndShortcutsReadStrg) {
    const std::vector<MenuNode> german = BuildMenuTree(0, true, OfferedSoFar);
    const MenuNode* language = FindChild(german.at(3), "Sprache (nach Neustart)");
    ASSERT_NE(language, nullptr);
    ASSERT_EQ(language->children.size(), 3u);
    EXPECT_EQ(language->children[1].id, CommandId::LanguageGerman);
    EXPECT_EQ(language->children[2].id, CommandId::LanguageEnglish);
    EXPECT_EQ(german.at(0).children.front().text, "&Neu\tStrg+N");
    const std::vector<MenuNode> english = BuildMenuTree(1, true, OfferedSoFar);
    const MenuNode* englishLanguage = FindChild(english.at(3), "Language (After Restart)");
    ASSERT_NE(englishLanguage, nullptr);
    EXPECT_EQ(englishLanguage->children[1].id, CommandId::LanguageEnglish);
}

TEST(LookColours, CommandsInstallTheirLookAndAVendorWithoutOneKeepsThePrevious) {
    struct Case {
        const char* why;
        uint32_t id;
        const char* vendor;
        bool installs;
        Look look;
    };
    const Case cases[] = {
        {"Blue", 259, "", true, Look::Blue},
        {"White", 260, "", true, Look::White},
        {"Dark", 261, "", true, Look::Dark},
        {"vendor look without a vendor: Dark", 262, "", true, Look::Dark},
        {"vendor look of the own code: Dark", 262, "XQL", true, Look::Dark},
        {"vendor look of Talvini", 262, "TLV", true, Look::Tlv},
        {"KMO has no look: nothing installed", 262, "KMO", false, Look::Blue},
        {"an unknown id", 263, "", false, Look::Blue},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const std::optional<Look> look = LookForCommand(row.id, row.vendor);
        ASSERT_EQ(look.has_value(), row.installs);
        if (row.installs) {
            EXPECT_EQ(*look, row.look);
        }
    }
    EXPECT_FALSE(IsVendorLookOffered(""));
    EXPECT_FALSE(IsVendorLookOffered("XQL"));
    EXPECT_TRUE(IsVendorLookOffered("KMO"));
    EXPECT_EQ(VendorLookText("KMO", 1), "Style 'KMO'");
    EXPECT_EQ(VendorLookText("FNG", 0), "Stil 'Fennigard'");
    EXPECT_TRUE(IsVendorSetupOffered("VLM"));
    EXPECT_FALSE(IsVendorSetupOffered("QRV"));
}

TEST(LookColours, DarkPaintsBarsGreyAndOnlyBlueAndDarkWriteTheTabTexts) {
    InstallLookColours(Look::Dark);
    EXPECT_EQ(gLookBarBackground, 0x727272u);
    EXPECT_EQ(gLookStatusBackground, 0x727272u);
    EXPECT_EQ(gEditBackColour, 0xC0C0C0u);
    // A tab text colour changed by hand survives White, which does not write it, but not Blue.
    gLookInactiveTabText = 0x123456;
    InstallLookColours(Look::White);
    EXPECT_EQ(gLookInactiveTabText, 0x123456u);
    EXPECT_EQ(gLookStatusBackground, 0x3972B8u);
    InstallLookColours(Look::Fng);
    EXPECT_EQ(gLookStatusBackground, 0xFD9D48u);
    EXPECT_EQ(gEditTextColour, 0x404040u);
    InstallLookColours(Look::Blue);
    EXPECT_EQ(gLookInactiveTabText, 0x727272u);
    EXPECT_EQ(gLookBarBackground, 0xAAC0DCu);
}

TEST(SplitterLayout, NewWindowShowsTreeAndDrawingAndTheDrawingTakesEveryResize) {
    SplitterLayout layout;
    // The columns as the splitter first made them: 180, the rest, the code column's 320.
    EXPECT_EQ(layout.Resize(1000, {180, 500, 320}), (ColumnWidths{180, 820, 0}));
    EXPECT_EQ(layout.Resize(1200, {180, 1020, 0}), (ColumnWidths{180, 1020, 0}));
    // 32 pixels or less: no relayout.
    EXPECT_EQ(layout.Resize(30, {10, 20, 0}), (ColumnWidths{10, 20, 0}));
    // Narrower than tree and code together: the drawing is not shown.
    layout.ShowCodeColumn({180, 1020, 0});
    EXPECT_EQ(layout.Resize(450, {180, 0, 270}), (ColumnWidths{180, 0, 320}));
}

TEST(SplitterLayout, GeneratedProgramOpensAtTheRememberedWidthAndClosesAgain) {
    SplitterLayout layout;
    layout.Resize(1000, {180, 820, 0});
    EXPECT_EQ(layout.ShowCodeColumn({180, 820, 0}), (ColumnWidths{180, 500, 320}));
    EXPECT_TRUE(layout.IsCodeOpen());
    // The user drags the code bar to 400: remembered for the next opening.
    layout.StartTracking(SplitterLayout::kCodeBar, {180, 500, 320});
    EXPECT_EQ(layout.StopTracking(true, {180, 420, 400}), (ColumnWidths{180, 420, 400}));
    EXPECT_EQ(layout.HideCodeColumn({180, 420, 400}), (ColumnWidths{180, 820, 0}));
    EXPECT_FALSE(layout.IsCodeOpen());
    EXPECT_EQ(layout.ShowCodeColumn({180, 820, 0}), (ColumnWidths{180, 420, 400}));
}

TEST(SplitterLayout, CodeColumnDraggedToItsMinimumOrBelowClosesAndKeepsTheEarlierWidth) {
    SplitterLayout layout;
    layout.Resize(1000, {180, 820, 0});
    layout.ShowCodeColumn({180, 820, 0});
    layout.StartTracking(SplitterLayout::kCodeBar, {180, 500, 320});
    // The splitter stops a collapsible column at its minimum of 200: that counts as closed.
    EXPECT_EQ(layout.StopTracking(true, {180, 620, 200}), (ColumnWidths{180, 820, 0}));
    EXPECT_FALSE(layout.IsCodeOpen());
    EXPECT_EQ(layout.ShowCodeColumn({180, 820, 0}), (ColumnWidths{180, 500, 320}));
    // A drag that was not accepted changes nothing.
    layout.StartTracking(SplitterLayout::kCodeBar, {180, 500, 320});
    EXPECT_EQ(layout.StopTracking(false, {180, 700, 120}), (ColumnWidths{180, 700, 120}));
    EXPECT_TRUE(layout.IsCodeOpen());
}

TEST(SplitterLayout, DraggingTheTreeBarKeepsTheCodeWidthOfTheDragStart) {
    SplitterLayout layout;
    layout.Resize(1000, {180, 820, 0});
    layout.ShowCodeColumn({180, 820, 0});
    layout.StartTracking(SplitterLayout::kTreeBar, {180, 500, 320});
    // The splitter took the tree's growth partly from the code column; it gets it back.
    EXPECT_EQ(layout.StopTracking(true, {300, 400, 300}), (ColumnWidths{300, 380, 320}));
    EXPECT_EQ(layout.TreeWidth(), 300);
    // Closed, it stays closed.
    layout.HideCodeColumn({300, 380, 320});
    layout.StartTracking(SplitterLayout::kTreeBar, {300, 700, 0});
    EXPECT_EQ(layout.StopTracking(true, {250, 750, 0}), (ColumnWidths{250, 750, 0}));
}

TEST(AutosaveFile, FirstLineQuotesThePathWithQuotesAndBackslashesEscaped) {
    struct Case {
        const char* why;
        const char* path;
        const char* line;
    };
    const Case cases[] = {
        {"never saved", "", "\".\"\n"},
        {"plain path", "/home/a/part.riro", "\"/home/a/part.riro\"\n"},
        {"a quote in the name would end the text early", "/home/a/say \"hi\".riro",
         "\"/home/a/say \\\"hi\\\".riro\"\n"},
        {"a trailing backslash would protect the closing quote", "/home/a\\", "\"/home/a\\\\\"\n"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.why);
        const std::string line = AutosaveFirstLine(row.path);
        EXPECT_EQ(line, row.line);
        EXPECT_EQ(AutosavePathOfFirstLine(line), row.path);
    }
}

TEST(AutosaveFile, NamesAreUniqueAmongOpenDocumentsAndFilesPresent) {
    std::set<std::string> taken = {"part.save", "part_2.save"};
    const auto isTaken = [&](const std::string& name) { return taken.count(name) != 0; };
    EXPECT_EQ(UniqueAutosaveName("part", isTaken), "part_3.save");
    EXPECT_EQ(UniqueAutosaveName("plate", isTaken), "plate.save");
}

TEST(RevisedPath, CountsUpPastEveryExistingRevision) {
    const std::set<std::string> present = {"/w/part.riro", "/w/part_V1.riro", "/w/v1.0/plate_V9.riro"};
    const auto exists = [&](const std::string& path) { return present.count(path) != 0; };
    EXPECT_EQ(RevisedPath("/w/part.riro", exists), "/w/part_V2.riro");
    // A dot in a folder name is no extension.
    EXPECT_EQ(RevisedPath("/w/v1.0/plate_V9.riro", exists), "/w/v1.0/plate_V10.riro");
    EXPECT_EQ(RevisedPath("/w/v1.0/notes", exists), "/w/v1.0/notes_V1");
}
