// The command registry without any window: each command once, every menu item and tool command
// with a row, every offered row with a handler and its menu texts in both languages, the commands
// without a menu item, the tools that start under the wait cursor, and the English menus without
// German words.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/document/QuillmarDoc.h"
#include "app/frame/CommandRegistry.h"
#include "app/frame/MenuTable.h"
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
        EXPECT_FALSE(row->english.empty());
        EXPECT_FALSE(row->german.empty());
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
        // A row shown in a menu names itself in both languages; a palette control names itself
        // through its tooltip number instead.
        EXPECT_EQ(row.english.empty(), row.german.empty());
        EXPECT_TRUE(!row.english.empty() || row.tip != 0) << "neither a menu text nor a tooltip";
        // A drawing's command never runs without a drawing.
        if (row.area != CommandArea::Frame) {
            EXPECT_TRUE(row.needsDocument);
        }
    }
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
