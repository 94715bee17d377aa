// The registration of the CNC dialogs.
#include "dialogs/cnc/RegisterCncDialogs.h"

#include "app/document/ObjectEditDialog.h"

void RegisterCncDialogs(ObjectDialogRegistry& registry) {
    // No CNC dialog is built yet: their rows of the dispatcher open nothing and answer 0. Each
    // editor adds its line here, e.g. registry.Register(1583, MakeDragEditor).
    static_cast<void>(registry);
}
