// The registration of the CNC dialogs.
#include "dialogs/cnc/RegisterCncDialogs.h"

#include "app/document/ObjectEditDialog.h"
#include "dialogs/cnc/CDialogCNCCarveEdit.h"
#include "dialogs/cnc/CDialogCNCDrillEdit.h"
#include "dialogs/cnc/CDialogCNCMillEdit.h"
#include "model/GObject.h"

void RegisterCncDialogs(ObjectDialogRegistry& registry) {
    // Each editor adds its line here; a row without one opens nothing and answers 0.
    registry.Register(kMillDialogId, MakeMillEditor);
    registry.Register(kDrillDialogId, MakeDrillEditor);
    registry.Register(kCarveDialogId, MakeCarveEditor);
}
