// The registration of the object property dialogs.
#include "dialogs/objects/RegisterObjectDialogs.h"

#include "app/document/ObjectEditDialog.h"
#include "dialogs/objects/CDialogLoopEdit.h"
#include "model/GObject.h"

void RegisterObjectDialogs(ObjectDialogRegistry& registry) {
    registry.Register(kAreaDialogId, MakeAreaDialog);
}
