// The registration of the object property dialogs.
#include "dialogs/objects/RegisterObjectDialogs.h"

#include "app/document/ObjectEditDialog.h"
#include "dialogs/objects/CDialogArcEdit.h"
#include "dialogs/objects/CDialogCirCapEdit.h"
#include "dialogs/objects/CDialogCircleEdit.h"
#include "dialogs/objects/CDialogDimenEdit.h"
#include "dialogs/objects/CDialogExtractEdit.h"
#include "dialogs/objects/CDialogFilletEdit.h"
#include "dialogs/objects/CDialogFrameEdit.h"
#include "dialogs/objects/CDialogGroupEdit.h"
#include "dialogs/objects/CDialogHatchEdit.h"
#include "dialogs/objects/CDialogLinPattEdit.h"
#include "dialogs/objects/CDialogLineEdit.h"
#include "dialogs/objects/CDialogLoopEdit.h"
#include "dialogs/objects/CDialogNoteEdit.h"
#include "dialogs/objects/CDialogOperatorEdit.h"
#include "dialogs/objects/CDialogPointEdit.h"
#include "dialogs/objects/CDialogPolygonEdit.h"
#include "dialogs/objects/CDialogPolylobEdit.h"
#include "dialogs/objects/CDialogRectEdit.h"
#include "dialogs/objects/CDialogSectorEdit.h"
#include "dialogs/objects/CDialogStraightEdit.h"
#include "dialogs/objects/CDialogSymbolEdit.h"
#include "dialogs/objects/CDialogTrapezEdit.h"
#include "dialogs/objects/OperatorParameterDialogs.h"
#include "model/GObject.h"

void RegisterObjectDialogs(ObjectDialogRegistry& registry) {
    registry.Register(kAreaDialogId, MakeAreaDialog);
    registry.Register(kLineDialogId, MakeLineDialog);
    registry.Register(kArcDialogId, MakeArcDialog);
    registry.Register(kPointDialogId, MakePointDialog);
    registry.Register(kGuideLineDialogId, MakeGuideLineDialog);
    registry.Register(kGuideCircleDialogId, MakeGuideCircleDialog);
    registry.Register(kGroupDialogId, MakeGroupDialog);
    registry.Register(kDimensionDialogId, MakeDimensionDialog);
    registry.Register(kNoteDialogId, MakeNoteDialog);
    registry.Register(kRoughnessDialogId, MakeRoughnessDialog);
    registry.Register(kEdgeSymbolDialogId, MakeEdgeSymbolDialog);
    registry.Register(kDatumDialogId, MakeDatumDialog);
    registry.Register(kFormToleranceDialogId, MakeFormToleranceDialog);
    registry.Register(kHatchDialogId, MakeHatchDialog);
    registry.Register(kFrameDialogId, MakeFrameDialog);
    registry.Register(kBooleDialogId, MakeBooleDialog);
    registry.Register(kMirrorDialogId, MakeMirrorDialog);
    registry.Register(kFilletDialogId, MakeFilletDialog);
    RegisterOperatorParameterDialogs(registry);
    registry.Register(kLinPattDialogId, MakeLinPattDialog);
    registry.Register(kExtractDialogId, MakeExtractDialog);
    registry.Register(kRectDialogId, MakeRectDialog);
    registry.Register(kTrapezDialogId, MakeTrapezDialog);
    registry.Register(kPolygonDialogId, MakePolygonDialog);
    registry.Register(kCirCapDialogId, MakeCirCapDialog);
    registry.Register(kSectorDialogId, MakeSectorDialog);
    registry.Register(kPolylobDialogId, MakePolylobDialog);
}
