// The rows of the commands the application lends the main frame: the Help menu and the colour
// presets of the Options menu.
#include <array>

#include "app/AppCommands.h"
#include "app/document/QuillmarDoc.h"
#include "app/frame/CommandRegistry.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/MainFrame.h"

namespace {

using C = CommandId;

constexpr CommandRow Row(C id, std::string_view english, std::string_view german,
                         void (*handler)(const CommandCall&)) {
    return {id, CommandArea::Frame, english, german, {}, {}, 0, 0, CommandOffer::Application, false, handler};
}

AppCommands& Commands(const CommandCall& call) {
    return *call.frame->Application();
}

constexpr std::array kRows = {
    CommandRow{C::FilePrint,
               CommandArea::Frame,
               "Print...",
               "Drucken...",
               "Ctrl+P",
               {},
               57607,
               57607,
               CommandOffer::Application,
               true,
               [](const CommandCall& c) { Commands(c).Print(*c.document); }},
    Row(C::Colours, "Colours...", "Farben...",
        [](const CommandCall& c) {
            // Every drawing takes the new colours and shows them at once.
            if (Commands(c).EditColours()) {
                for (QuillmarDoc* document : c.frame->Documents()) {
                    document->ApplyCurrentOptions();
                    document->Refresh(RefreshKind::Redraw, 0);
                }
            }
        }),
    Row(C::QuickStart, "Quick Start...", "Schnelleinstieg...",
        [](const CommandCall& c) { Commands(c).OpenQuickStart(); }),
    Row(C::UserManual, "User Manual...", "Bedienungsanleitung...",
        [](const CommandCall& c) { Commands(c).OpenUserManual(); }),
    Row(C::KeyboardCommands, "Keyboard Commands...", "Übersicht Tastatur-Befehle...",
        [](const CommandCall& c) { Commands(c).ShowKeyboardOverview(); }),
    Row(C::CheckUpdates, "Check for Updates...", "nach Updates suchen...",
        [](const CommandCall& c) { Commands(c).StartUpdateCheck(true); }),
    Row(C::WebSite, "Quillmar on the Web...", "Quillmar im Internet...",
        [](const CommandCall& c) { Commands(c).OpenWebSite(); }),
    Row(C::SupportInfo, "Support-Info...", "Support-Info...",
        [](const CommandCall& c) {
            Commands(c).ShowSupportInfo(c.services == nullptr ? nullptr : &c.services->clipboard);
        }),
    Row(C::About, "About Quillmar...", "&Info über Quillmar...",
        [](const CommandCall& c) { Commands(c).ShowAbout(); }),
};

} // namespace

std::span<const CommandRow> HelpCommandRows() {
    return kRows;
}
