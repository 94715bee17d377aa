// The program's commands, one row each: its number, its menu text, its shortcut, its palette
// control's tooltip and picture file, when it is offered, whether it needs an open drawing, and its
// handler. The texts are those of the application's string table, named by their ids; a tool's
// tooltip and picture are those of its row in the tools' command list. The menus, the palette's
// buttons and the frame's and the document's command dispatch all read these rows.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "app/frame/CommandIds.h"
#include "model/GColour.h"
#include "tools/ToolIds.h"

enum class AppStringId : int32_t;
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

// The command number of a tool of the tools' command list: a tool is a command under its own
// number (File > Import > Quillmar File is the tool that places a file's drawing).
constexpr CommandId ToolCommandId(ToolId tool) {
    return static_cast<CommandId>(tool);
}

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

// No text: a command without a menu item or without a palette control.
inline constexpr AppStringId kNoText{};

struct CommandRow {
    CommandId id{};
    CommandArea area = CommandArea::Document;
    // The menu text with its access key ('&'), without the shortcut; none for a command that has
    // no menu item.
    AppStringId text{};
    // The shortcut ("Ctrl+N"; German menus show "Strg") and a second key that does the same.
    std::string_view shortcut = {};
    std::string_view alternateShortcut = {};
    // The palette control's tooltip (also its status text) and the file of its picture in the
    // program's picture folder ("save.svg"); none for a command that has no palette control.
    AppStringId tip{};
    std::string_view picture = {};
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
// A tool's command, by its tool's name.
inline const CommandRow* FindCommand(ToolId tool) {
    return FindCommand(ToolCommandId(tool));
}
// Whether the row can run at all: it has a handler (the vendor look also needs a vendor).
bool IsBuilt(const CommandRow& row);

// The menu text in the language (0 German, 1 English) without the shortcut; empty for a command
// without a menu item.
std::string_view CommandText(const CommandRow& row, int32_t language);
// The menu text in the language, with the shortcut after a tab; German shortcuts read "Strg" for
// Ctrl.
std::string CommandMenuText(const CommandRow& row, int32_t language);
// The palette control's tooltip in the language (a tool's from its row in the tools' list); empty
// for a command without a palette control.
std::string_view CommandTip(const CommandRow& row, int32_t language);

// The rows of each area, assembled by CommandRegistry.
std::span<const CommandRow> DocumentCommandRows();
std::span<const CommandRow> PaletteCommandRows();
// The Help menu's and Options > Colours rows (AppCommandRows.cpp).
std::span<const CommandRow> HelpCommandRows();
