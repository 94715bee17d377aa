// The menu table in both languages and the tree built from it.
#include "app/frame/MenuTable.h"

#include <array>

#include "app/AppTexts.h"
#include "app/frame/CommandRegistry.h"

namespace {

using K = MenuRowKind;
using C = CommandId;
using S = AppStringId;

// The empty command id is a filler: the tree builder looks up ids of Item rows only.
constexpr MenuRow Menu(S text, bool documentOnly = false) {
    return {K::Menu, C{}, text, documentOnly};
}
constexpr MenuRow Sub(S text) {
    return {K::Submenu, C{}, text, false};
}
constexpr MenuRow End() {
    return {K::EndSubmenu, C{}, {}, false};
}
// An item's texts are its command's (the registry row).
constexpr MenuRow Item(C id, bool documentOnly = false) {
    return {K::Item, id, {}, documentOnly};
}
// A line marked documentOnly goes together with the rows it divides, such as the one after Print.
constexpr MenuRow Line(bool documentOnly = false) {
    return {K::Separator, C{}, {}, documentOnly};
}

// Position alone decides where a row lands: rows after a Sub belong to that submenu until its End,
// and rows after a Menu belong to that menu until the next Menu. Moving an End therefore moves the
// rows around it into another level.
constexpr std::array kRows = {
    Menu(S::MenuFile),
    Item(C::FileNew),
    Item(C::FileOpen),
    Item(C::FileSave),
    Item(C::FileSaveAs),
    Item(C::FileSaveAll),
    Item(C::FileClose),
    Line(),
    Sub(S::MenuImport),
    Item(ToolCommandId(ToolId::PlaceFile)),
    Item(C::ImportDxf),
    Item(C::ImportHpgl),
    Item(C::ImportSvg),
    Item(C::ImportPoints),
    End(),
    Sub(S::MenuExport),
    Item(C::ExportDxf),
    Item(C::ExportHpgl),
    Item(C::ExportSvg),
    Item(C::ExportPoints),
    End(),
    Line(),
    Item(C::FilePrint, true),
    Line(true),
    Item(C::FileRecent),
    Line(),
    Item(C::FileExit),

    Menu(S::MenuEdit, true),
    Item(C::EditUndo, true),
    Item(C::EditRedo, true),
    Line(true),
    Item(C::EditCut, true),
    Item(C::EditCopy, true),
    Item(C::EditPaste, true),
    Item(C::EditPasteToMouse, true),
    Item(C::EditDuplicate, true),

    Menu(S::MenuView),
    Item(C::ViewStatusBar),
    Sub(S::MenuApplicationStyle),
    Item(C::LookBlue),
    Item(C::LookWhite),
    Item(C::LookDark),
    Item(C::LookVendor),
    End(),
    Sub(S::MenuToolbox),
    Item(C::LevelLite),
    Item(C::LevelBasic),
    Item(C::LevelProfessional),
    End(),

    Menu(S::MenuOptions),
    Item(C::Colours),
    Item(C::Presets),
    Sub(S::MenuLanguage),
    Item(C::LanguageSystem),
    Item(C::LanguageEnglish),
    Item(C::LanguageGerman),
    End(),
    Line(),
    Item(C::OptionsOpen),
    Item(C::OptionsSave),

    Menu(S::MenuCncConfiguration),
    Item(C::VendorSetup),
    Line(),
    Item(C::Machines),
    Line(),
    Item(C::Mechanics),
    Item(C::Switches),
    Item(C::Postprocessor),
    Item(C::Macros),
    Line(),
    Item(C::ConfigOpen),
    Item(C::ConfigSave),

    Menu(S::MenuTechnology),
    Item(C::MaterialStorage),
    Item(C::ToolStorage),
    Item(C::ToolChanger),
    Line(),
    Item(C::TechnologyOpen),
    Item(C::TechnologySave),
    Item(C::TechnologyImport),
    Item(C::ExportTools),

    Menu(S::MenuHelp),
    Item(C::QuickStart),
    Item(C::UserManual),
    Item(C::KeyboardCommands),
    Item(C::CheckUpdates),
    Item(C::WebSite),
    Item(C::SupportInfo),
    Item(C::About),
};

// Drops separators that lead, trail or follow another separator.
void TidySeparators(std::vector<MenuNode>& nodes) {
    // For example, line, A, line, line, B, line becomes A, line, B.
    std::vector<MenuNode> kept;
    for (MenuNode& node : nodes) {
        if (node.kind == K::Separator && (kept.empty() || kept.back().kind == K::Separator))
            continue;
        kept.push_back(std::move(node));
    }
    // The loop never keeps two lines in a row, so at most one is left at the end and a single pop
    // is enough.
    if (!kept.empty() && kept.back().kind == K::Separator)
        kept.pop_back();
    nodes = std::move(kept);
}

// A submenu counts as an item here. That is right only because finishSubmenu has already removed
// an empty submenu before its parent is asked.
bool HasItems(const MenuNode& menu) {
    for (const MenuNode& child : menu.children) {
        if (child.kind != K::Separator)
            return true;
    }
    return false;
}

} // namespace

std::span<const MenuRow> MenuTableRows() {
    return kRows;
}

// One pass over the table fills the last menu of the bar, or the open submenu inside it. A menu is
// tidied and tested for emptiness only when the next Menu row or the end of the table closes it,
// since only then are its rows known.
std::vector<MenuNode> BuildMenuTree(int32_t language, bool documentOpen,
                                    const std::function<bool(CommandId)>& offered) {
    std::vector<MenuNode> bar;
    // The menu being filled and, inside it, the open submenu (one level deep, as in the table).
    MenuNode* submenu = nullptr;
    bool skippingMenu = false;
    auto close = [&](MenuNode& menu) { TidySeparators(menu.children); };
    // While a submenu is open, new nodes go into it and not beside it, so it is still the last
    // child of its menu and pop_back removes the right node. The pointer is cleared afterwards
    // because the node may be gone.
    auto finishSubmenu = [&] {
        if (submenu == nullptr)
            return;
        close(*submenu);
        if (!HasItems(*submenu))
            bar.back().children.pop_back();
        submenu = nullptr;
    };
    // After a skipped menu this runs again on the menu before it. That changes nothing, because a
    // tidied menu with items stays as it is.
    auto finishMenu = [&] {
        finishSubmenu();
        if (bar.empty())
            return;
        close(bar.back());
        if (!HasItems(bar.back()))
            bar.pop_back();
    };
    for (const MenuRow& row : kRows) {
        std::string text(AppText(row.text, language));
        // An item takes its text from its command's registry row. Without such a row the text is
        // empty, but the item still enters the tree if it is offered.
        if (row.kind == K::Item) {
            const CommandRow* command = FindCommand(row.id);
            text = command == nullptr ? std::string() : CommandMenuText(*command, language);
        }
        if (row.kind == K::Menu) {
            // The previous menu must be closed before the new one is pushed, as the closing works
            // on the last menu of the bar.
            finishMenu();
            skippingMenu = row.documentOnly && !documentOpen;
            if (!skippingMenu)
                bar.push_back(MenuNode{K::Menu, CommandId{}, text, {}});
            continue;
        }
        // The rows of a skipped menu must not reach the switch: without a document the last menu
        // of the bar is still File, and the Edit items would be added to it.
        if (skippingMenu || (row.documentOnly && !documentOpen))
            continue;
        switch (row.kind) {
        case K::Submenu:
            bar.back().children.push_back(MenuNode{K::Submenu, CommandId{}, text, {}});
            // The pointer stays valid while the submenu is open, because only its own children
            // grow then, not the list that holds it.
            submenu = &bar.back().children.back();
            break;
        case K::EndSubmenu:
            finishSubmenu();
            break;
        case K::Item:
        case K::Separator: {
            // Only items are put to `offered`. Separators are always taken and the surplus ones
            // are dropped when the menu closes.
            if (row.kind == K::Item && !offered(row.id))
                break;
            MenuNode node{row.kind, row.id, text, {}};
            (submenu != nullptr ? submenu->children : bar.back().children).push_back(std::move(node));
            break;
        }
        case K::Menu:
            break;
        }
    }
    // No Menu row follows the last menu, so it is closed here.
    finishMenu();
    if (language == 0) {
        // The German language submenu names Deutsch before Englisch.
        for (MenuNode& menu : bar) {
            for (MenuNode& child : menu.children) {
                if (child.kind != K::Submenu)
                    continue;
                std::vector<MenuNode>& items = child.children;
                // Works on neighbours only: System, English, German becomes System, German,
                // English. Writing the bound as i + 1 avoids the unsigned wrap that size() - 1
                // would give for an empty list.
                for (std::size_t i = 0; i + 1 < items.size(); ++i) {
                    if (items[i].id == C::LanguageEnglish && items[i + 1].id == C::LanguageGerman)
                        std::swap(items[i], items[i + 1]);
                }
            }
        }
    }
    return bar;
}

std::string MenuPlainText(std::string_view text) {
    std::string plain;
    // Without a tab, find returns npos and substr takes the whole text. "&Open\tCtrl+O" becomes
    // "Open".
    for (const char c : text.substr(0, text.find('\t'))) {
        if (c != '&')
            plain += c;
    }
    return plain;
}
