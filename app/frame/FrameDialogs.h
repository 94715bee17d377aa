// The dialogs that the frame's menu commands open but that live above the application (the
// technology and configuration dialogs): the program registers one opener per command at
// start-up, and the command's registry row runs it.
#pragma once

#include <cstdint>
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

// What a dialog's OK asks of the main window: the frame implements it, tests record it.
class FrameShellService {
public:
    virtual ~FrameShellService() = default;
    // Restarts the autosave timer with a period of that many minutes; 0 stops it.
    virtual void SetAutosavePeriod(int32_t minutes) = 0;
    // Every open drawing takes the program options as they now are (pick size, modeler settings).
    virtual void ApplyOptionsToDocuments() = 0;
};

// What an opener may use; any service may be null.
struct FrameDialogCall {
    QWidget* parent = nullptr;
    DialogRunner* runner = nullptr;
    MessageService* messages = nullptr;
    FileDialogService* files = nullptr;
    ShellService* shell = nullptr;
    std::string vendorCode;        // the installation's machine vendor; empty for none
    std::string toolShopAddress;   // the installation's setting of the vendor's tool shop page
    std::string material{"- ? -"}; // the active drawing's workpiece material; "- ? -" without one
    FrameShellService* frameShell = nullptr;
    std::string installFolder;             // the program's installed data, '/' separated; empty when unknown
    std::string userDataFolder;            // the user's data folder, '/' separated; empty when unknown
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
