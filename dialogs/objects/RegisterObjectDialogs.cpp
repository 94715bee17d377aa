// The registration of the object property dialogs.
#include "dialogs/objects/RegisterObjectDialogs.h"

#include "app/document/ObjectEditDialog.h"
#include "dialogs/objects/CDialogArcEdit.h"
#include "dialogs/objects/CDialogBezierEdit.h"
#include "dialogs/objects/CDialogCircleEdit.h"
#include "dialogs/objects/CDialogEllipseEdit.h"
#include "dialogs/objects/CDialogGroupEdit.h"
#include "dialogs/objects/CDialogImageEdit.h"
#include "dialogs/objects/CDialogLineEdit.h"
#include "dialogs/objects/CDialogLoopEdit.h"
#include "dialogs/objects/CDialogPointEdit.h"
#include "dialogs/objects/CDialogPolylineEdit.h"
#include "dialogs/objects/CDialogSplineEdit.h"
#include "dialogs/objects/CDialogStraightEdit.h"
#include "dialogs/objects/CDialogTextEdit.h"
#include "model/GObject.h"

// Fills the registry with thirteen pairs of template id and factory function, one for each object
// dialog. The factories are passed as functions and not called, so no dialog is built at this
// point; the registry is the only thing touched. The operator dialogs that are built from tables
// are not among them, as RegisterOperatorParameterDialogs adds those separately. A new object
// dialog needs its own id and factory line here.
void RegisterObjectDialogs(ObjectDialogRegistry& registry) {
    registry.Register(kAreaDialogId, MakeAreaDialog);
    registry.Register(kLineDialogId, MakeLineDialog);
    registry.Register(kArcDialogId, MakeArcDialog);
    registry.Register(kPointDialogId, MakePointDialog);
    registry.Register(kGuideLineDialogId, MakeGuideLineDialog);
    registry.Register(kGuideCircleDialogId, MakeGuideCircleDialog);
    registry.Register(kGroupDialogId, MakeGroupDialog);
    registry.Register(kEllipseDialogId, MakeEllipseDialog);
    registry.Register(kBezierDialogId, MakeBezierDialog);
    registry.Register(kSplineDialogId, MakeSplineDialog);
    registry.Register(kPolylineDialogId, MakePolylineDialog);
    registry.Register(kImageDialogId, MakeImageDialog);
    registry.Register(kTextDialogId, MakeTextDialog);
}
