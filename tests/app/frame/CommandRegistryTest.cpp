// The command registry without any window: each command once, every menu item and tool command
// with a row, every offered row with a handler, its menu text and tooltip in both languages and a
// picture file that exists, no text under two names, the commands without a menu item, the tools
// that start under the wait cursor, and the English menus without German words.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/document/QuillmarDoc.h"
#include "app/frame/CommandRegistry.h"
#include "app/frame/MenuTable.h"
#include "tests/support/SourceTree.h"
#include "tools/ToolCommands.h"

namespace {

const MenuNode* FindSubmenu(const std::vector<MenuNode>& nodes, const std::string& plainText) {
    for (const MenuNode& node : nodes) {
        if (node.kind == MenuRowKind::Submenu && MenuPlainText(node.text) == plainText)
            return &node;
        if (const MenuNode* inner = FindSubmenu(node.children, plainText))
            return inner;
    }
    return nullptr;
}

} // namespace

TEST(CommandRegistry, EachCommandHasOneRow) {
    std::map<CommandId, int> seen;
    for (const CommandRow& row : CommandRegistry())
        ++seen[row.id];
    for (const auto& [id, rows] : seen)
        EXPECT_EQ(rows, 1) << "command " << static_cast<int>(id) << " has rows in several areas";
}

TEST(CommandRegistry, EveryMenuItemHasARowWithItsTextInBothLanguages) {
    for (const MenuRow& item : MenuTableRows()) {
        if (item.kind != MenuRowKind::Item)
            continue;
        SCOPED_TRACE(static_cast<int>(item.id));
        const CommandRow* row = FindCommand(item.id);
        ASSERT_NE(row, nullptr) << "a menu item without a command row";
        EXPECT_FALSE(CommandText(*row, 1).empty());
        EXPECT_FALSE(CommandText(*row, 0).empty());
    }
}

TEST(CommandRegistry, EveryToolCommandIsAToolRowThatNeedsADrawing) {
    for (const ToolCommand& tool : ToolCommands()) {
        SCOPED_TRACE(tool.Number());
        const CommandRow* row = FindCommand(tool.Number());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->area, CommandArea::Tool);
        EXPECT_TRUE(row->needsDocument);
        EXPECT_TRUE(IsBuilt(*row));
    }
}

TEST(CommandRegistry, EveryRowRunsSomething) {
    for (const CommandRow& row : CommandRegistry()) {
        SCOPED_TRACE(static_cast<int>(row.id));
        EXPECT_NE(row.handler, nullptr);
        // A drawing's command never runs without a drawing.
        if (row.area != CommandArea::Frame) {
            EXPECT_TRUE(row.needsDocument);
        }
    }
}

// Every row's texts are whole: a menu text and a tooltip in both languages or in neither, a
// palette control with both its tooltip and a picture file that exists, and every row named by a
// menu text or a tooltip, but the palette's captioned controls and the drawing's commands that
// run by their number alone.
TEST(CommandRegistry, EveryRowsTextsArePresentInBothLanguagesAndItsPictureFileExists) {
    const std::set<int> byNumberOnly = {
        static_cast<int>(CommandId::MovePlane), static_cast<int>(CommandId::Move),
        static_cast<int>(CommandId::PreviewPaths), static_cast<int>(ToolId::MergeDoublesAgain)};
    const std::filesystem::path pictures = SourceTreePath("app/install/icons");
    for (const CommandRow& row : CommandRegistry()) {
        const int number = static_cast<int>(row.id);
        SCOPED_TRACE(number);
        EXPECT_EQ(CommandText(row, 0).empty(), CommandText(row, 1).empty());
        EXPECT_EQ(CommandTip(row, 0).empty(), CommandTip(row, 1).empty());
        EXPECT_EQ(CommandTip(row, 1).empty(), row.picture.empty()) << "a tooltip without a picture or back";
        if (!row.picture.empty()) {
            const std::filesystem::path file = pictures / row.picture;
            EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
        }
        // The palette's boxes, fields and captioned buttons are named by their captions there.
        if (row.area == CommandArea::Palette && row.picture.empty())
            continue;
        const bool named = !CommandText(row, 1).empty() || !CommandTip(row, 1).empty();
        EXPECT_EQ(named, !byNumberOnly.contains(number)) << "named by a text or run by its number alone";
    }
}

// A text is held once: where two rows show the same words (the Open... of the options, the
// configuration and the technology), they name the same text, and no menu text or tooltip repeats
// the words of another under a name of its own.
TEST(CommandRegistry, NoTextIsHeldUnderTwoNames) {
    // The words in both languages, and the first name that held them: a text of the application's
    // table by its id, a tool's tooltip by its tool's number (negative).
    std::map<std::pair<std::string, std::string>, std::pair<int, int>> holders;
    const auto hold = [&holders](std::string_view german, std::string_view english, int name, int command) {
        if (german.empty() && english.empty())
            return;
        const auto [held, added] =
            holders.emplace(std::pair{std::string(german), std::string(english)}, std::pair{name, command});
        EXPECT_TRUE(added || held->second.first == name)
            << "\"" << english << "\" of command " << command << " repeats the text of command "
            << held->second.second;
    };
    for (const CommandRow& row : CommandRegistry()) {
        const int number = static_cast<int>(row.id);
        hold(CommandText(row, 0), CommandText(row, 1), static_cast<int>(row.text), number);
        const int tip = row.area == CommandArea::Tool ? -number : static_cast<int>(row.tip);
        hold(CommandTip(row, 0), CommandTip(row, 1), tip, number);
    }
    // Some rows do share a text.
    const CommandRow* options = FindCommand(CommandId::OptionsOpen);
    const CommandRow* technology = FindCommand(CommandId::TechnologyOpen);
    ASSERT_TRUE(options != nullptr && technology != nullptr);
    EXPECT_EQ(options->text, technology->text);
}

// The outside control's tool list is written by a command of the frame that no menu shows.
TEST(CommandRegistry, TheToolListExportIsAFrameCommandWithoutAMenuItem) {
    const CommandRow* row = FindCommand(32953);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->area, CommandArea::Frame);
    EXPECT_TRUE(IsBuilt(*row));
    EXPECT_FALSE(row->needsDocument);
    for (const MenuRow& item : MenuTableRows())
        EXPECT_NE(static_cast<int>(item.id), 32953);
}

// Of the tools, the outline around a point and the hatch start under the wait cursor.
TEST(CommandRegistry, TheOutlineAndHatchToolsStartUnderTheWaitCursor) {
    for (const ToolCommand& tool : ToolCommands()) {
        SCOPED_TRACE(tool.Number());
        const CommandRow* row = FindCommand(tool.Number());
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->wait, tool.Number() == 1112 || tool.Number() == 1177);
    }
}

TEST(CommandRegistry, MenuTextsCarryTheShortcutInTheMenusLanguage) {
    const CommandRow* undo = FindCommand(CommandId::EditUndo);
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(CommandMenuText(*undo, 1), "&Undo\tCtrl+U");
    EXPECT_EQ(CommandMenuText(*undo, 0), "&Rückgängig\tStrg+U");
    EXPECT_EQ(undo->alternateShortcut, "Ctrl+Z");
    const CommandRow* saveAs = FindCommand(CommandId::FileSaveAs);
    ASSERT_NE(saveAs, nullptr);
    EXPECT_EQ(CommandMenuText(*saveAs, 0), "Speichern unter...") << "no shortcut, no tab";
}

// File > Import > Quillmar File is the tool that places a drawing's file: the menu item names the
// tool's own row, which carries the item's text.
TEST(CommandRegistry, TheImportOfANativeFileIsThePlaceFileTool) {
    const CommandRow* row = FindCommand(ToolId::PlaceFile);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->area, CommandArea::Tool);
    EXPECT_EQ(CommandText(*row, 1), "Quillmar File...");
    EXPECT_EQ(CommandText(*row, 0), "Quillmar Datei...");
    const std::vector<MenuNode> english = BuildMenuTree(1, true, [](CommandId) { return true; });
    const MenuNode* import = FindSubmenu(english, "Import");
    ASSERT_NE(import, nullptr);
    ASSERT_FALSE(import->children.empty());
    EXPECT_EQ(import->children.front().id, ToolCommandId(ToolId::PlaceFile));
    EXPECT_EQ(import->children.front().text, "Quillmar File...");
}

TEST(MenuTree, EnglishImportAndExportMenusNamePointsInEnglish) {
    const std::vector<MenuNode> english = BuildMenuTree(1, true, [](CommandId) { return true; });
    for (const char* submenu : {"Import", "Export"}) {
        SCOPED_TRACE(submenu);
        const MenuNode* menu = FindSubmenu(english, submenu);
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(menu->children.empty());
        EXPECT_EQ(menu->children.back().text, "Points...");
    }
    const std::vector<MenuNode> german = BuildMenuTree(0, true, [](CommandId) { return true; });
    const MenuNode* import = FindSubmenu(german, "Import");
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(import->children.back().text, "Punkte...");
}
