// The program's commands, one row each: its number, its menu text in both languages, its tooltip
// and picture (by their numbers in the palette's text and picture tables), its shortcut, when it
// is offered, whether it needs an open drawing, and its handler. The menus, the palette's buttons
// and the frame's and the document's command dispatch all read these rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/frame/CommandIds.h"
#include "model/GColour.h"

class DocumentWindows;
class MainFrame;
class QuillmarDoc;
struct CommandServices;

// The value a palette control sends with its command, so that the handler never reads the
// control back: a list's position or a layer number (int), a check box's or toggle button's new
// state (bool), a confirmed number (double) or a chosen colour (none: "no colour").
struct ColourChoice {
    std::optional<GColour> colour;
};
using CommandValue = std::variant<std::monostate, int, bool, double, ColourChoice>;

// Where a command is handled: by the main frame, by the active drawing's own table, by the
// palette's controls on the drawing, or by starting an interactive tool of the tools' list.
enum class CommandArea { Frame, Document, Palette, Tool };

// When a command is offered: always, only with a vendor look of the installation, or when the
// application lends the frame its own commands (Help, colour presets).
// VendorSetup: offered only with the vendor code of the vendor's initial setup.
enum class CommandOffer { Always, VendorLook, Application, VendorSetup };

// Everything a handler may reach. `frame` is null when a drawing's command runs without the
// main frame; `document` and `windows` are null without an open drawing; `services` may be null
// (the clipboard, file and dialog commands then do nothing).
struct CommandCall {
    CommandId id;
    CommandValue value;
    MainFrame* frame = nullptr;
    QuillmarDoc* document = nullptr;
    DocumentWindows* windows = nullptr;
    const CommandServices* services = nullptr;
};

struct CommandRow {
    CommandId id{};
    CommandArea area = CommandArea::Document;
    // The menu text with its access key ('&'), without the shortcut; empty for a command that
    // has no menu item.
    std::string_view english;
    std::string_view german;
    // The shortcut ("Ctrl+N"; German menus show "Strg") and a second key that does the same.
    std::string_view shortcut;
    std::string_view alternateShortcut;
    // The numbers under which the palette's tables hold the button's tooltip and picture; 0 for
    // a command that has no palette control.
    int tip = 0;
    int picture = 0;
    CommandOffer offer = CommandOffer::Always;
    bool needsDocument = false;
    void (*handler)(const CommandCall&) = nullptr;
    // A drawing's command that may take a while: the wait cursor shows from before the running
    // command ends until the handler returns.
    bool wait = false;
};

// Every row, each command once: the frame's, the document's, the palette's and one per tool of
// the tools' command list.
std::span<const CommandRow> CommandRegistry();
// The row of the command; null for a number no command has.
const CommandRow* FindCommand(CommandId id);
inline const CommandRow* FindCommand(int number) {
    return FindCommand(static_cast<CommandId>(number));
}
// Whether the row can run at all: it has a handler (the vendor look also needs a vendor).
bool IsBuilt(const CommandRow& row);

// The menu text in the language (0 German, 1 English), with the shortcut after a tab; German
// shortcuts read "Strg" for Ctrl.
std::string CommandMenuText(const CommandRow& row, int32_t language);

// The rows of each area, assembled by CommandRegistry.
std::span<const CommandRow> DocumentCommandRows();
std::span<const CommandRow> PaletteCommandRows();
// The Help menu's and Options > Colours rows (AppCommandRows.cpp).
std::span<const CommandRow> HelpCommandRows();
