// The registry of the dialogs the frame's commands open from above the application.
#include "app/frame/FrameDialogs.h"

#include <chrono>
#include <optional>

#include <QTimer>

#include "app/document/QuillmarDoc.h"
#include "app/frame/CommandRegistry.h"
#include "app/frame/CommandRouter.h"
#include "app/frame/MainFrame.h"

// The pointer leads into the map. Map nodes do not move, so it stays valid while other commands
// are registered; registering the same id again replaces the opener behind it.
const FrameDialogOpener* FrameDialogRegistry::Find(CommandId id) const {
    const auto found = openers_.find(id);
    return found == openers_.end() ? nullptr : &found->second;
}

FrameDialogRegistry& FrameDialogRegistry::Program() {
    // Built on the first call, so openers can be registered from any start-up code whatever the
    // order of static initialisation.
    static FrameDialogRegistry registry;
    return registry;
}

namespace {

// The main window as the dialogs' frame shell.
class MainFrameShell : public FrameShellService {
public:
    explicit MainFrameShell(MainFrame& frame) : frame_(frame) {}
    void SetAutosavePeriod(int32_t minutes) override {
        // Starting a running timer restarts it with the new period: 5 gives 300000 ms from now.
        // Zero and negative values both stop it.
        if (minutes > 0)
            frame_.AutosaveTimer()->start(std::chrono::minutes(minutes));
        else
            frame_.AutosaveTimer()->stop();
    }
    void ApplyOptionsToDocuments() override { frame_.ApplyOptionsToDocuments(); }

private:
    MainFrame& frame_;
};

} // namespace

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
    // Without a drawing the material keeps its "- ? -" default.
    if (call.document != nullptr)
        dialogCall.material = call.document->Material();
    // Declared outside the block below because dialogCall.frameShell points into it: it must live
    // until the opener returns, and an opener must not keep that pointer longer.
    std::optional<MainFrameShell> frameShell;
    if (call.frame != nullptr) {
        dialogCall.shell = call.frame->Shell();
        dialogCall.vendorCode = call.frame->VendorCode();
        dialogCall.toolShopAddress = call.frame->ToolShopSetting();
        dialogCall.installFolder = call.frame->InstallFolder();
        dialogCall.userDataFolder = call.frame->UserDataFolder();
        dialogCall.frameShell = &frameShell.emplace(*call.frame);
        // Captures the frame pointer by value, not `call`, so a copy of the callback needs only
        // the frame to be alive.
        dialogCall.machineSwitched = [frame = call.frame] { frame->RefreshPalette(); };
    }
    (*opener)(dialogCall);
}
