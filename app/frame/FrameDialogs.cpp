// The registry of the dialogs the frame's commands open from above the application.
#include "app/frame/FrameDialogs.h"

#include "app/frame/CommandRegistry.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/MainFrame.h"

const FrameDialogOpener* FrameDialogRegistry::Find(CommandId id) const {
    const auto found = openers_.find(id);
    return found == openers_.end() ? nullptr : &found->second;
}

FrameDialogRegistry& FrameDialogRegistry::Program() {
    static FrameDialogRegistry registry;
    return registry;
}

void RunFrameDialog(const CommandCall& call) {
    const FrameDialogOpener* opener = FrameDialogRegistry::Program().Find(call.id);
    if (opener == nullptr)
        return;
    FrameDialogCall dialogCall;
    dialogCall.parent = call.frame;
    if (call.services != nullptr) {
        dialogCall.runner = call.services->dialogs;
        dialogCall.messages = &call.services->messages;
        dialogCall.files = &call.services->files;
    }
    if (call.frame != nullptr) {
        dialogCall.shell = call.frame->Shell();
        dialogCall.vendorCode = call.frame->VendorCode();
        dialogCall.userDataFolder = call.frame->UserDataFolder();
        dialogCall.machineSwitched = [frame = call.frame] { frame->RefreshPalette(); };
    }
    (*opener)(dialogCall);
}
