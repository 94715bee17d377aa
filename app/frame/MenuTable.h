// The menus of the main frame: one table of every menu and submenu (their texts from the
// application's string table) and of the items in their places (an item's texts and shortcut are its
// command's registry row), and the menu tree built from it for a language, with the items the program does
// not offer (yet) left out and the menus they leave empty hidden.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame/CommandIds.h"

enum class AppStringId : int32_t;

enum class MenuRowKind { Menu, Submenu, EndSubmenu, Item, Separator };

struct MenuRow {
    MenuRowKind kind;
    CommandId id;              // items only
    AppStringId text{};        // menus and submenus only
    bool documentOnly = false; // only in the menu of an open drawing (Print, the Edit menu)
};

// The table, top menus in menu-bar order; a Menu row ends where the next one starts.
std::span<const MenuRow> MenuTableRows();

// One node of a built menu tree: a menu or submenu (with children), an item or a separator.
struct MenuNode {
    MenuRowKind kind = MenuRowKind::Item; // Menu, Submenu, Item or Separator
    CommandId id{};
    std::string text; // with '&' access keys; an item's shortcut text after a tab
    std::vector<MenuNode> children;
};

// The menu bar for the language (0 German, 1 English). Items for which `offered` answers false
// are left out; separators at the start or end of a menu or after another separator go too; a
// menu or submenu left empty is not in the tree. Rows marked documentOnly appear only when
// `documentOpen`. In German the language submenu lists German before English.
std::vector<MenuNode> BuildMenuTree(int32_t language, bool documentOpen,
                                    const std::function<bool(CommandId)>& offered);

// The text without its shortcut part (after a tab) and without access-key '&'s.
std::string MenuPlainText(std::string_view text);
