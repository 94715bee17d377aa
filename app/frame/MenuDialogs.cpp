// The registry of menu dialogs and the rows that run them.
#include "app/frame/MenuDialogs.h"

#include <array>

#include "app/frame/CommandRegistry.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/MainFrame.h"

// Keeps dialog functions in a flat list keyed by command and supplies the command rows that run
// them. The rows share one handler, which looks up the called command in the program-wide
// registry, so the rows stay constant data while the dialogs come from code registered at run
// time. Find returns a pointer into the list, so it must not be kept across a later Register,
// which may move or replace the entry.
void MenuDialogRegistry::Register(CommandId id, MenuDialogRun run) {
    for (auto& entry : runs_) {
        if (entry.first == id) {
            entry.second = std::move(run);
            return;
        }
    }
    runs_.emplace_back(id, std::move(run));
}

const MenuDialogRun* MenuDialogRegistry::Find(CommandId id) const {
    for (const auto& entry : runs_) {
        if (entry.first == id)
            return &entry.second;
    }
    return nullptr;
}

MenuDialogRegistry& MenuDialogRegistry::Program() {
    static MenuDialogRegistry registry;
    return registry;
}

namespace {

using C = CommandId;

void RunMenuDialog(const CommandCall& call) {
    const MenuDialogRun* run = MenuDialogRegistry::Program().Find(call.id);
    // The checks must come before the dereferences below: an unregistered command, or a call
    // without services or a dialog runner, ends here and opens nothing.
    if (run == nullptr || call.services == nullptr || call.services->dialogs == nullptr)
        return;
    (*run)(MenuDialogCall{*call.services->dialogs, call.services->messages, call.frame});
}

constexpr CommandRow Row(C id, std::string_view english, std::string_view german) {
    return {id, CommandArea::Frame,   english, german,       {}, {}, 0,
            0,  CommandOffer::Always, false,   RunMenuDialog};
}

constexpr std::array kRows = {
    Row(C::Mechanics, "Mechanics...", "Mechanik..."),
    Row(C::Switches, "Switches and Relays...", "Schalter und Relais..."),
    Row(C::Postprocessor, "G Code Postprocessor...", "G-Code Postprozessor..."),
    Row(C::Macros, "G Code Macros...", "G-Code Makros..."),
};

} // namespace

std::span<const CommandRow> MenuDialogCommandRows() {
    return kRows;
}
