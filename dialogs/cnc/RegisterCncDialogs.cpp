// The registration of the CNC dialogs.
#include "dialogs/cnc/RegisterCncDialogs.h"

#include "app/document/ObjectEditDialog.h"
#include "app/frame/FrameDialogs.h"
#include "dialogs/cnc/CDialogCNCCarveEdit.h"
#include "dialogs/cnc/CDialogCNCDrillEdit.h"
#include "dialogs/cnc/CDialogBeamLeadEdit.h"
#include "dialogs/cnc/CDialogBeamTabEdit.h"
#include "dialogs/cnc/CDialogCNCBeamEdit.h"
#include "dialogs/cnc/CDialogCNCDragEdit.h"
#include "dialogs/cnc/CDialogCNCMillEdit.h"
#include "dialogs/cnc/CDialogControl.h"
#include "dialogs/cnc/CDialogGCode.h"
#include "dialogs/cnc/CDialogMachines.h"
#include "dialogs/cnc/CDialogMacros.h"
#include "dialogs/cnc/CDialogMechanic.h"
#include "model/GObject.h"
#include "platform/DialogRunner.h"

void RegisterCncDialogs(ObjectDialogRegistry& registry) {
    // Each editor adds its line here; a row without one opens nothing and answers 0.
    registry.Register(kMillDialogId, MakeMillEditor);
    registry.Register(kDrillDialogId, MakeDrillEditor);
    registry.Register(kCarveDialogId, MakeCarveEditor);
    registry.Register(kBeamDialogId, MakeBeamEditor);
    registry.Register(kDragDialogId, MakeDragEditor);
    registry.Register(kBeamLeadDialogId, MakeBeamLeadDialog);
    registry.Register(kBeamTabDialogId, MakeBeamTabDialog);
    registry.Register(kBeamTabGroupDialogId, MakeBeamTabGroupDialog);
}

namespace {

// Runs the dialog over the active configuration; after OK its working copy becomes the active one
// (and the active machine's).
template <class Dialog> void RunOnActiveConfiguration(const FrameDialogCall& call) {
    if (call.runner == nullptr || call.messages == nullptr)
        return;
    Dialog dialog(gCNCConfig, *call.messages, call.parent);
    if (call.runner->Run(dialog) == QDialog::Accepted)
        dialog.WorkingCopy().MakeActive();
}

} // namespace

void RegisterCncMenuDialogs(FrameDialogRegistry& registry) {
    registry.Register(CommandId::Mechanics, RunOnActiveConfiguration<CDialogMechanic>);
    registry.Register(CommandId::Switches, RunOnActiveConfiguration<CDialogControl>);
    registry.Register(CommandId::Postprocessor, RunOnActiveConfiguration<CDialogGCode>);
    registry.Register(CommandId::Macros, RunOnActiveConfiguration<CDialogMacros>);
    RegisterMachinesDialog(registry);
}
