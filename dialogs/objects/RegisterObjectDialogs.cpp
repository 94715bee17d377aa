// The registration of the object property dialogs.
#include "dialogs/objects/RegisterObjectDialogs.h"

#include "app/document/ObjectEditDialog.h"
#include "dialogs/objects/CDialogArcEdit.h"
#include "dialogs/objects/CDialogCirCapEdit.h"
#include "dialogs/objects/CDialogCircleEdit.h"
#include "dialogs/objects/CDialogGroupEdit.h"
#include "dialogs/objects/CDialogLineEdit.h"
#include "dialogs/objects/CDialogLoopEdit.h"
#include "dialogs/objects/CDialogPointEdit.h"
#include "dialogs/objects/CDialogPolygonEdit.h"
#include "dialogs/objects/CDialogPolylobEdit.h"
#include "dialogs/objects/CDialogRectEdit.h"
#include "dialogs/objects/CDialogSectorEdit.h"
#include "dialogs/objects/CDialogStraightEdit.h"
#include "dialogs/objects/CDialogTrapezEdit.h"
#include "model/GObject.h"

void RegisterObjectDialogs(ObjectDialogRegistry& registry) {
    registry.Register(kAreaDialogId, MakeAreaDialog);
    registry.Register(kLineDialogId, MakeLineDialog);
    registry.Register(kArcDialogId, MakeArcDialog);
    registry.Register(kPointDialogId, MakePointDialog);
    registry.Register(kGuideLineDialogId, MakeGuideLineDialog);
    registry.Register(kGuideCircleDialogId, MakeGuideCircleDialog);
    registry.Register(kGroupDialogId, MakeGroupDialog);
    registry.Register(kRectDialogId, MakeRectDialog);
    registry.Register(kTrapezDialogId, MakeTrapezDialog);
    registry.Register(kPolygonDialogId, MakePolygonDialog);
    registry.Register(kCirCapDialogId, MakeCirCapDialog);
    registry.Register(kSectorDialogId, MakeSectorDialog);
    registry.Register(kPolylobDialogId, MakePolylobDialog);
}
