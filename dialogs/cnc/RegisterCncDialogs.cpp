// The registration of the CNC dialogs.
#include "dialogs/cnc/RegisterCncDialogs.h"

#include "app/document/ObjectEditDialog.h"
#include "dialogs/cnc/CDialogBeamLeadEdit.h"
#include "dialogs/cnc/CDialogBeamTabEdit.h"
#include "dialogs/cnc/CDialogCNCBeamEdit.h"
#include "dialogs/cnc/CDialogCNCDragEdit.h"
#include "dialogs/cnc/CDialogCNCMillEdit.h"
#include "model/GObject.h"

void RegisterCncDialogs(ObjectDialogRegistry& registry) {
    // Each editor adds its line here; a row without one opens nothing and answers 0.
    registry.Register(kMillDialogId, MakeMillEditor);
    registry.Register(kBeamDialogId, MakeBeamEditor);
    registry.Register(kDragDialogId, MakeDragEditor);
    registry.Register(kBeamLeadDialogId, MakeBeamLeadDialog);
    registry.Register(kBeamTabDialogId, MakeBeamTabDialog);
    registry.Register(kBeamTabGroupDialogId, MakeBeamTabGroupDialog);
}
