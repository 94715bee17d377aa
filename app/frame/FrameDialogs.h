// The dialogs that the frame's menu commands open but that live above the application (the
// technology and configuration dialogs): the program registers one opener per command at
// start-up, and the command's registry row runs it.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "app/frame/CommandIds.h"

struct CommandCall;
class DialogRunner;
class FileDialogService;
class MessageService;
class QWidget;
class ShellService;

// What an opener may use; any service may be null.
struct FrameDialogCall {
    QWidget* parent = nullptr;
    DialogRunner* runner = nullptr;
    MessageService* messages = nullptr;
    FileDialogService* files = nullptr;
    ShellService* shell = nullptr;
    std::string vendorCode; // the installation's machine vendor; empty for none
    std::string userDataFolder;          // "<documents>/Quillmar"; empty when unknown
    std::function<void()> machineSwitched; // the palette follows another machine in use
};

using FrameDialogOpener = std::function<void(const FrameDialogCall&)>;

class FrameDialogRegistry {
public:
    void Register(CommandId id, FrameDialogOpener opener) { openers_[id] = std::move(opener); }
    // Null for a command without an opener.
    const FrameDialogOpener* Find(CommandId id) const;
    // The program's registry.
    static FrameDialogRegistry& Program();

private:
    std::map<CommandId, FrameDialogOpener> openers_;
};

// The handler of the rows whose dialog is registered: runs the program registry's opener of the
// command with the frame's services; nothing for a command without one.
void RunFrameDialog(const CommandCall& call);
