// The menu table in both languages and the tree built from it.
#include "app/frame/MenuTable.h"

#include <array>

namespace {

using K = MenuRowKind;
using C = CommandId;

constexpr MenuRow Menu(std::string_view english, std::string_view german, bool documentOnly = false) {
    return {K::Menu, C{}, english, german, documentOnly};
}
constexpr MenuRow Sub(std::string_view english, std::string_view german) {
    return {K::Submenu, C{}, english, german, false};
}
constexpr MenuRow End() {
    return {K::EndSubmenu, C{}, {}, {}, false};
}
constexpr MenuRow Item(C id, std::string_view english, std::string_view german, bool documentOnly = false) {
    return {K::Item, id, english, german, documentOnly};
}
constexpr MenuRow Line(bool documentOnly = false) {
    return {K::Separator, C{}, {}, {}, documentOnly};
}

constexpr std::array kRows = {
    Menu("&File", "&Datei"),
    Item(C::FileNew, "&New\tCtrl+N", "&Neu\tStrg+N"),
    Item(C::FileOpen, "&Open...\tCtrl+O", "Ö&ffnen...\tStrg+O"),
    Item(C::FileSave, "&Save\tCtrl+S", "&Speichern\tStrg+S"),
    Item(C::FileSaveAs, "Save As...", "Speichern unter..."),
    Item(C::FileSaveAll, "S&ave All\tCtrl+A", "A&lle speichern\tStrg+A"),
    Item(C::FileClose, "Close", "S&chließen"),
    Line(),
    Sub("Import", "Import"),
    Item(C::ImportNative, "Quillmar File...", "Quillmar Datei..."),
    Item(C::ImportDxf, "DXF...", "DXF..."),
    Item(C::ImportHpgl, "HPGL...", "HPGL..."),
    Item(C::ImportSvg, "SVG...", "SVG..."),
    Item(C::ImportPoints, "Punkte...", "Punkte..."),
    End(),
    Sub("Export", "Export"),
    Item(C::ExportDxf, "DXF...", "DXF..."),
    Item(C::ExportHpgl, "HPGL...", "HPGL..."),
    Item(C::ExportSvg, "SVG...", "SVG..."),
    Item(C::ExportPoints, "Points...", "Punkte..."),
    End(),
    Line(),
    Item(C::FilePrint, "Print...", "Drucken...", true),
    Line(true),
    Item(C::FileRecent, "Last File", "Letzte Datei"),
    Line(),
    Item(C::FileExit, "&Exit", "&Beenden"),

    Menu("&Edit", "&Bearbeiten", true),
    Item(C::EditUndo, "&Undo\tCtrl+U", "&Rückgängig\tStrg+U", true),
    Item(C::EditRedo, "&Redo\tCtrl+R", "&Wiederholen\tStrg+R", true),
    Line(true),
    Item(C::EditCut, "Cu&t\tCtrl+X", "&Ausschneiden\tStrg+X", true),
    Item(C::EditCopy, "&Copy\tCtrl+C", "&Kopieren\tStrg+C", true),
    Item(C::EditPaste, "&Paste\tCtrl+V", "&Einfügen\tStrg+V", true),
    Item(C::EditPasteToMouse, "Paste to &Mouse\tCtrl+M", "&Maus einfügen\tStrg+M", true),
    Item(C::EditDuplicate, "&Duplicate\tCtrl+D", "&Duplizieren\tStrg+D", true),

    Menu("&View", "&Ansicht"),
    Item(C::ViewStatusBar, "Status &Bar", "Status&leiste"),
    Sub("&Application Style", "Anwendungsdarstellung"),
    Item(C::LookBlue, "Style 'Quillmar Blue'", "Stil 'Quillmar Blau'"),
    Item(C::LookWhite, "Style 'Quillmar White'", "Stil 'Quillmar Weiß'"),
    Item(C::LookDark, "Style 'Quillmar Dark'", "Stil 'Quillmar Dunkel'"),
    Item(C::LookVendor, "Stil 'Vendor'", "Stil 'Vendor'"),
    End(),
    Sub("Toolbox", "Werkzeugleiste"),
    Item(C::LevelLite, "Lite", "Lite"),
    Item(C::LevelBasic, "Basic", "Basic"),
    Item(C::LevelProfessional, "Professional", "Professional"),
    End(),

    Menu("&Options", "&Optionen"),
    Item(C::Colours, "Colours...", "Farben..."),
    Item(C::Presets, "Presets...", "Voreinstellungen..."),
    Sub("Language (After Restart)", "Sprache (nach Neustart)"),
    Item(C::LanguageSystem, "Default (System)", "Default (System)"),
    Item(C::LanguageEnglish, "English", "Englisch"),
    Item(C::LanguageGerman, "German", "Deutsch"),
    End(),
    Line(),
    Item(C::OptionsOpen, "Open...", "Öffnen..."),
    Item(C::OptionsSave, "Save...", "Sichern..."),

    Menu("CNC Configuration", "CNC-Konfiguration"),
    Item(C::VendorSetup, "Darrowmax Initial Setup...", "Darrowmax Ersteinrichtung..."),
    Line(),
    Item(C::Machines, "Machines...", "Maschinen..."),
    Line(),
    Item(C::Mechanics, "Mechanics...", "Mechanik..."),
    Item(C::Switches, "Switches and Relays...", "Schalter und Relais..."),
    Item(C::Postprocessor, "G Code Postprocessor...", "G-Code Postprozessor..."),
    Item(C::Macros, "G Code Macros...", "G-Code Makros..."),
    Line(),
    Item(C::ConfigOpen, "Open...", "Öffnen..."),
    Item(C::ConfigSave, "Save...", "Sichern..."),

    Menu("Technology", "Technologie-Parameter"),
    Item(C::MaterialStorage, "Material Storage...", "Materialeditor..."),
    Item(C::ToolStorage, "Tool Storage...", "Werkzeugspeicher..."),
    Item(C::ToolChanger, "Tool Changer...", "Werkzeugwechsler..."),
    Line(),
    Item(C::TechnologyOpen, "Open...", "Öffnen..."),
    Item(C::TechnologySave, "Save...", "Sichern..."),
    Item(C::TechnologyImport, "Import...", "Importieren..."),
    Item(C::ExportTools, "Export Tools...", "Werkzeuge exportieren..."),

    Menu("Help", "Hilfe"),
    Item(C::QuickStart, "Quick Start...", "Schnelleinstieg..."),
    Item(C::UserManual, "User Manual...", "Bedienungsanleitung..."),
    Item(C::KeyboardCommands, "Keyboard Commands...", "Übersicht Tastatur-Befehle..."),
    Item(C::CheckUpdates, "Check for Updates...", "nach Updates suchen..."),
    Item(C::SupportInfo, "Support-Info...", "Support-Info..."),
    Item(C::About, "About Quillmar...", "&Info über Quillmar..."),
};

// Drops separators that lead, trail or follow another separator.
void TidySeparators(std::vector<MenuNode>& nodes) {
    std::vector<MenuNode> kept;
    for (MenuNode& node : nodes) {
        if (node.kind == K::Separator && (kept.empty() || kept.back().kind == K::Separator))
            continue;
        kept.push_back(std::move(node));
    }
    if (!kept.empty() && kept.back().kind == K::Separator)
        kept.pop_back();
    nodes = std::move(kept);
}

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

std::vector<MenuNode> BuildMenuTree(int32_t language, bool documentOpen,
                                    const std::function<bool(CommandId)>& offered) {
    std::vector<MenuNode> bar;
    // The menu being filled and, inside it, the open submenu (one level deep, as in the table).
    MenuNode* submenu = nullptr;
    bool skippingMenu = false;
    auto close = [&](MenuNode& menu) { TidySeparators(menu.children); };
    auto finishSubmenu = [&] {
        if (submenu == nullptr)
            return;
        close(*submenu);
        if (!HasItems(*submenu))
            bar.back().children.pop_back();
        submenu = nullptr;
    };
    auto finishMenu = [&] {
        finishSubmenu();
        if (bar.empty())
            return;
        close(bar.back());
        if (!HasItems(bar.back()))
            bar.pop_back();
    };
    for (const MenuRow& row : kRows) {
        const std::string text(language == 0 ? row.german : row.english);
        if (row.kind == K::Menu) {
            finishMenu();
            skippingMenu = row.documentOnly && !documentOpen;
            if (!skippingMenu)
                bar.push_back(MenuNode{K::Menu, CommandId{}, text, {}});
            continue;
        }
        if (skippingMenu || (row.documentOnly && !documentOpen))
            continue;
        switch (row.kind) {
        case K::Submenu:
            bar.back().children.push_back(MenuNode{K::Submenu, CommandId{}, text, {}});
            submenu = &bar.back().children.back();
            break;
        case K::EndSubmenu:
            finishSubmenu();
            break;
        case K::Item:
        case K::Separator: {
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
    finishMenu();
    if (language == 0) {
        // The German language submenu names Deutsch before Englisch.
        for (MenuNode& menu : bar) {
            for (MenuNode& child : menu.children) {
                if (child.kind != K::Submenu)
                    continue;
                std::vector<MenuNode>& items = child.children;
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
    for (const char c : text.substr(0, text.find('\t'))) {
        if (c != '&')
            plain += c;
    }
    return plain;
}
