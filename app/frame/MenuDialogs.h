// The settings dialogs that menu commands of the main frame open but that live in the dialog
// libraries above the application: the program registers them by command once at start-up, and
// the command's row runs the registered dialog with the frame's services.
#pragma once

#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "app/frame/CommandIds.h"

class DialogRunner;
class MessageService;
class QWidget;
struct CommandRow;

// What a menu dialog gets: the runner that shows it modally, the message service for what it
// refuses, and the window it belongs to.
struct MenuDialogCall {
    DialogRunner& runner;
    MessageService& messages;
    QWidget* parent = nullptr;
};
using MenuDialogRun = std::function<void(const MenuDialogCall&)>;

class MenuDialogRegistry {
public:
    // A second registration of the same command replaces the first.
    void Register(CommandId id, MenuDialogRun run);
    // Null when the command has no dialog registered.
    const MenuDialogRun* Find(CommandId id) const;

    // The program's registry, filled at start-up.
    static MenuDialogRegistry& Program();

private:
    std::vector<std::pair<CommandId, MenuDialogRun>> runs_;
};

// The rows of the commands that open a registered dialog (the CNC configuration dialogs): each
// runs its dialog from MenuDialogRegistry::Program(), or nothing when none is registered or the
// frame has no dialog runner.
std::span<const CommandRow> MenuDialogCommandRows();
