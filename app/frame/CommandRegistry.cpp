// The command registry: the rows of every area in one list, and the menu texts.
#include "app/frame/CommandRegistry.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/document/QuillmarDoc.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/FrameDialogs.h"
#include "app/frame/MainFrame.h"
#include "tools/ToolCommands.h"

namespace {

using C = CommandId;

// A menu item whose dialog lives above the application: the program registers its opener
// (FrameDialogs.h).
constexpr CommandRow FrameDialog(C id, std::string_view english, std::string_view german,
                                 CommandOffer offer = CommandOffer::Always) {
    return {id, CommandArea::Frame, english, german, {}, {}, 0, 0, offer, false, RunFrameDialog};
}

constexpr std::array kFrameDialogRows = {
    FrameDialog(C::MaterialStorage, "Material Storage...", "Materialeditor..."),
    FrameDialog(C::ToolStorage, "Tool Storage...", "Werkzeugspeicher..."),
    FrameDialog(C::ToolChanger, "Tool Changer...", "Werkzeugwechsler..."),
    FrameDialog(C::Machines, "Machines...", "Maschinen..."),
    FrameDialog(C::Mechanics, "Mechanics...", "Mechanik..."),
    FrameDialog(C::Switches, "Switches and Relays...", "Schalter und Relais..."),
    FrameDialog(C::Postprocessor, "G Code Postprocessor...", "G-Code Postprozessor..."),
    FrameDialog(C::Macros, "G Code Macros...", "G-Code Makros..."),
    FrameDialog(C::Presets, "Presets...", "Voreinstellungen..."),
    FrameDialog(C::ExportTools, "Export Tools...", "Werkzeuge exportieren..."),
    FrameDialog(C::VendorSetup, "Darrowmax Initial Setup...", "Darrowmax Ersteinrichtung...",
                CommandOffer::VendorSetup),
};

// The menu texts of the tools that have a menu item besides their palette button.
struct ToolMenuText {
    C id;
    std::string_view english;
    std::string_view german;
};
constexpr std::array kToolMenuTexts = {
    ToolMenuText{C::ImportNative, "Quillmar File...", "Quillmar Datei..."},
};

// A tool of the tools' command list: the running command ends, then the tool starts with the
// list's mode and form-object switch.
void StartTool(const CommandCall& call) {
    EndCommand(*call.document, call.windows);
    StartToolCommand(*call.document, static_cast<int>(call.id));
}

CommandRow ToolRow(const ToolCommand& tool) {
    const int number = tool.Number();
    const C id = static_cast<C>(number);
    CommandRow row{id,     CommandArea::Tool,    {},   {},       {}, {}, number,
                   number, CommandOffer::Always, true, StartTool};
    row.wait = tool.wait;
    for (const ToolMenuText& text : kToolMenuTexts) {
        if (text.id == id) {
            row.english = text.english;
            row.german = text.german;
        }
    }
    return row;
}

std::vector<CommandRow> AssembleRows() {
    std::vector<CommandRow> rows;
    for (std::span<const CommandRow> area :
         {MainFrame::CommandRows(), DocumentCommandRows(), PaletteCommandRows(), HelpCommandRows(),
          std::span<const CommandRow>(kFrameDialogRows)})
        rows.insert(rows.end(), area.begin(), area.end());
    for (const ToolCommand& tool : ToolCommands())
        rows.push_back(ToolRow(tool));
    return rows;
}

const std::vector<CommandRow>& Rows() {
    static const std::vector<CommandRow> rows = AssembleRows();
    return rows;
}

} // namespace

std::span<const CommandRow> CommandRegistry() {
    return Rows();
}

const CommandRow* FindCommand(CommandId id) {
    const std::vector<CommandRow>& rows = Rows();
    const auto found =
        std::find_if(rows.begin(), rows.end(), [id](const CommandRow& row) { return row.id == id; });
    return found == rows.end() ? nullptr : &*found;
}

bool IsBuilt(const CommandRow& row) {
    return row.handler != nullptr;
}

std::string CommandMenuText(const CommandRow& row, int32_t language) {
    std::string text(language == 0 ? row.german : row.english);
    if (row.shortcut.empty())
        return text;
    std::string keys(row.shortcut);
    if (language == 0 && keys.starts_with("Ctrl+"))
        keys.replace(0, 4, "Strg");
    return text + "\t" + keys;
}
