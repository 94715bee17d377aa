// The registration of the object property dialogs.
#include "dialogs/objects/RegisterObjectDialogs.h"

#include "app/document/ObjectEditDialog.h"
#include "dialogs/objects/CDialogArcEdit.h"
#include "dialogs/objects/CDialogLineEdit.h"
#include "dialogs/objects/CDialogLoopEdit.h"
#include "model/GObject.h"

void RegisterObjectDialogs(ObjectDialogRegistry& registry) {
    registry.Register(kAreaDialogId, MakeAreaDialog);
    registry.Register(kLineDialogId, MakeLineDialog);
    registry.Register(kArcDialogId, MakeArcDialog);
}
