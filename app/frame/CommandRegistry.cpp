// The command registry: the rows of every area in one list, and the menu texts.
#include "app/frame/CommandRegistry.h"

#include <algorithm>
#include <array>
#include <vector>

#include "app/AppTexts.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/FrameDialogs.h"
#include "app/frame/MainFrame.h"
#include "tools/ToolCommands.h"

namespace {

using C = CommandId;
using S = AppStringId;

// A menu item whose dialog lives above the application: the program registers its opener
// (FrameDialogs.h). Its texts come from the string table when the rows are assembled.
struct FrameDialogRow {
    C id;
    S text;
    CommandOffer offer = CommandOffer::Always;
};

constexpr std::array kFrameDialogRows = {
    FrameDialogRow{C::MaterialStorage, S::ItemMaterialStorage},
    FrameDialogRow{C::ToolStorage, S::ItemToolStorage},
    FrameDialogRow{C::ToolChanger, S::ItemToolChanger},
    FrameDialogRow{C::Machines, S::ItemMachines},
    FrameDialogRow{C::Mechanics, S::ItemMechanics},
    FrameDialogRow{C::Switches, S::ItemSwitches},
    FrameDialogRow{C::Postprocessor, S::ItemPostprocessor},
    FrameDialogRow{C::Macros, S::ItemMacros},
    FrameDialogRow{C::Presets, S::ItemPresets},
    FrameDialogRow{C::ExportTools, S::ItemExportTools},
    FrameDialogRow{C::VendorSetup, S::ItemVendorSetup, CommandOffer::VendorSetup},
};

CommandRow FrameDialog(const FrameDialogRow& dialog) {
    return {dialog.id,
            CommandArea::Frame,
            AppText(dialog.text, 1),
            AppText(dialog.text, 0),
            {},
            {},
            0,
            0,
            dialog.offer,
            false,
            RunFrameDialog};
}

// The menu texts of the tools that have a menu item besides their palette button.
struct ToolMenuText {
    C id;
    S text;
};
constexpr std::array kToolMenuTexts = {
    ToolMenuText{C::ImportNative, S::ItemImportNative},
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
            row.english = AppText(text.text, 1);
            row.german = AppText(text.text, 0);
        }
    }
    return row;
}

std::vector<CommandRow> AssembleRows() {
    std::vector<CommandRow> rows;
    for (std::span<const CommandRow> area :
         {MainFrame::CommandRows(), DocumentCommandRows(), PaletteCommandRows(), HelpCommandRows()})
        rows.insert(rows.end(), area.begin(), area.end());
    for (const FrameDialogRow& dialog : kFrameDialogRows)
        rows.push_back(FrameDialog(dialog));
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
