// The rows of the commands the application lends the main frame: the Help menu and the colour
// presets of the Options menu.
#include <array>

#include "app/AppCommands.h"
#include "app/AppTexts.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/CommandRegistry.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/MainFrame.h"

namespace {

using C = CommandId;
using S = AppStringId;

constexpr CommandRow Row(C id, S text, void (*handler)(const CommandCall&)) {
    return {.id = id,
            .area = CommandArea::Frame,
            .text = text,
            .offer = CommandOffer::Application,
            .handler = handler};
}
// A command of the Help menu that the palette shows as a button as well.
constexpr CommandRow AlsoButton(CommandRow row, S tip, std::string_view picture) {
    row.tip = tip;
    row.picture = picture;
    return row;
}

AppCommands& Commands(const CommandCall& call) {
    return *call.frame->Application();
}

constexpr std::array kRows = {
    CommandRow{.id = C::FilePrint,
               .area = CommandArea::Frame,
               .text = S::ItemPrint,
               .shortcut = "Ctrl+P",
               .tip = S::TipPrint,
               .picture = "print.svg",
               .offer = CommandOffer::Application,
               .needsDocument = true,
               .handler = [](const CommandCall& c) { Commands(c).Print(*c.document); }},
    Row(C::Colours, S::ItemColours,
        [](const CommandCall& c) {
            // Every drawing takes the new colours and shows them at once.
            if (Commands(c).EditColours()) {
                for (QuillmarDoc* document : c.frame->Documents()) {
                    document->ApplyCurrentOptions();
                    document->Refresh(RefreshKind::Redraw, 0);
                }
            }
        }),
    Row(C::QuickStart, S::ItemQuickStart, [](const CommandCall& c) { Commands(c).OpenQuickStart(); }),
    Row(C::UserManual, S::ItemUserManual, [](const CommandCall& c) { Commands(c).OpenUserManual(); }),
    Row(C::KeyboardCommands, S::ItemKeyboardCommands,
        [](const CommandCall& c) { Commands(c).ShowKeyboardOverview(); }),
    Row(C::CheckUpdates, S::ItemCheckUpdates,
        [](const CommandCall& c) { Commands(c).StartUpdateCheck(true); }),
    Row(C::WebSite, S::ItemWebSite, [](const CommandCall& c) { Commands(c).OpenWebSite(); }),
    Row(C::SupportInfo, S::ItemSupportInfo,
        [](const CommandCall& c) {
            Commands(c).ShowSupportInfo(c.services == nullptr ? nullptr : &c.services->clipboard);
        }),
    AlsoButton(Row(C::About, S::ItemAbout, [](const CommandCall& c) { Commands(c).ShowAbout(); }),
               S::TipAbout, "about.svg"),
};

} // namespace

std::span<const CommandRow> HelpCommandRows() {
    return kRows;
}
