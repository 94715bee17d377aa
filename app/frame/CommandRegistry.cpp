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
// (FrameDialogs.h). The tool changer is a button of the CAM page as well.
struct FrameDialogRow {
    C id;
    S text;
    CommandOffer offer = CommandOffer::Always;
    S tip = kNoText;
    std::string_view picture = {};
};

constexpr std::array kFrameDialogRows = {
    FrameDialogRow{C::MaterialStorage, S::ItemMaterialStorage},
    FrameDialogRow{C::ToolStorage, S::ItemToolStorage},
    FrameDialogRow{C::ToolChanger, S::ItemToolChanger, CommandOffer::Always, S::TipToolChanger,
                   "tool-changer.svg"},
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
    return {.id = dialog.id,
            .area = CommandArea::Frame,
            .text = dialog.text,
            .tip = dialog.tip,
            .picture = dialog.picture,
            .offer = dialog.offer,
            .handler = RunFrameDialog};
}

// The menu texts of the tools that have a menu item besides their palette button.
struct ToolMenuText {
    ToolId tool;
    S text;
};
constexpr std::array kToolMenuTexts = {
    ToolMenuText{ToolId::PlaceFile, S::ItemImportNative},
};

// A tool of the tools' command list: the running command ends, then the tool starts with the
// list's mode and form-object switch.
void StartTool(const CommandCall& call) {
    EndCommand(*call.document, call.windows);
    StartToolCommand(*call.document, static_cast<int>(call.id));
}

// The tooltip stays the tool's own (CommandTip reads it there); the picture file is its row's.
CommandRow ToolRow(const ToolCommand& tool) {
    CommandRow row{.id = static_cast<C>(tool.Number()),
                   .area = CommandArea::Tool,
                   .picture = tool.picture,
                   .needsDocument = true,
                   .handler = StartTool,
                   .wait = tool.wait};
    for (const ToolMenuText& text : kToolMenuTexts) {
        if (text.tool == tool.id)
            row.text = text.text;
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

std::string_view CommandText(const CommandRow& row, int32_t language) {
    return AppText(row.text, language);
}

std::string CommandMenuText(const CommandRow& row, int32_t language) {
    std::string text(CommandText(row, language));
    if (row.shortcut.empty())
        return text;
    std::string keys(row.shortcut);
    if (language == 0 && keys.starts_with("Ctrl+"))
        keys.replace(0, 4, "Strg");
    return text + "\t" + keys;
}

std::string_view CommandTip(const CommandRow& row, int32_t language) {
    if (row.area == CommandArea::Tool) {
        const ToolCommand* tool = FindToolCommand(static_cast<int>(row.id));
        return tool == nullptr ? std::string_view() : ToolTipText(*tool, language);
    }
    return AppText(row.tip, language);
}
