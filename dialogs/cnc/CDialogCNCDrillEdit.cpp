// The drilling and thread editor.
#include "dialogs/cnc/CDialogCNCDrillEdit.h"

#include <array>

#include <QComboBox>
#include <QMetaObject>
#include <QTabWidget>

#include "app/ComboFields.h"
#include "app/WidgetFields.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCKernova.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CNCEditorRows.h"
#include "dialogs/cnc/CNCLists.h"
#include "dialogs/cnc/CPageCNCMill.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/DrillParameterCheck.h"
#include "dialogs/cnc/MillParameterCheck.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoVec3.h"
#include "platform/ControlNotifications.h"

namespace {

constexpr auto kDrillRows = JoinRows(
    std::array{
        ControlSpec{kCncRigid, ControlKind::CheckBox, {212, 7, 70, 10}, ObjectDialogStringId::GroupRigid}},
    CncHeightRows(50, CncDialogStringId::MillRetreatHeight, CncDialogStringId::StartMachiningAt),
    CncMaterialRows(kControlHidden),
    std::array{
        ControlSpec{-1, ControlKind::GroupBox, {212, 76, 180, 26}, CncDialogStringId::MachiningGroup},
        ControlSpec{kDrillBore, ControlKind::CheckBox, {218, 88, 48, 10}, CncDialogStringId::DrillBore},
        ControlSpec{kDrillThread, ControlKind::CheckBox, {270, 88, 48, 10}, CncDialogStringId::DrillThread},
        ControlSpec{kDrillEdge, ControlKind::CheckBox, {322, 88, 46, 10}, CncDialogStringId::MillEdge},
    });

constexpr ObjectDialogLayout kDrillLayout{
    kDrillDialogId, CncDialogStringId::DrillEditTitle, 400, 372, QPoint(7, 7), QPoint(282, 352)};
constexpr QRect kTabsAt(7, 110, 366, 236);

} // namespace

CDialogCNCDrillEdit::CDialogCNCDrillEdit(GCNCKernova& model, std::unique_ptr<GCNCBore> bore,
                                         CNCTechnology technology)
    : CDialogCNCEdit(model, std::move(bore), kDrillLayout, std::move(technology)),
      threadTable_(gMetricThreadTable()) {
    BuildControls(*this, kDrillRows);
    tabs_ = AddControl(kDrillTabs, new QTabWidget(this), kTabsAt);
    const GCNCBore& set = Set();
    working_.Assign(set.params);
    relay_.Control() = set.control;
    bore_.Assign(set.bore);
    recommendedCore_ = bore_.dc;
    boreOn_ = working_.roughOn;
    threadOn_ = working_.finishOn;
    edgeOn_ = working_.edgeType;
    // A drilling set machines holes, no area.
    machinesArea_ = false;

    const auto prepare = [this](CPageCNCMill& page, int32_t mask, const CNCToolParams& tool) {
        page.SetOwner(this);
        page.SetTypeMask(mask);
        page.SetToolRecord(tool);
    };
    prepare(borePage_, kBoreToolTypes, working_.roughTool);
    prepare(threadPage_, kThreadToolTypes, working_.finishTool);
    prepare(edgePage_, kDrillEdgeToolTypes, working_.edgeTool);
    borePage_.SetHost(this);
    threadPage_.SetHost(this);
}

CDialogCNCDrillEdit::~CDialogCNCDrillEdit() {
    tabs_->disconnect(this);
    // The page windows are children of the tabs; they go before the widgets they point to.
    for (CNCPage* page : std::initializer_list<CNCPage*>{&borePage_, &threadPage_, &edgePage_, &relay_})
        page->DestroyWindow();
}

GCNCBore& CDialogCNCDrillEdit::Set() const {
    return static_cast<GCNCBore&>(*Object());
}

void CDialogCNCDrillEdit::InitDialog() {
    CDialogCNCEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const NotificationBlock block(Notifications());
    CheckBox(kCncRigid, Set().HasFlag(GOF_RIGID));
    material_ = Model().Material();
    ComboBoxField materials(Require<QComboBox>(kCncMaterial));
    FillMaterialCombo(&materials, Tools().materials, material_);

    // An outer thread has no core hole and no edge; their boxes are not offered.
    const bool inner = !bore_.out;
    CheckBox(kDrillBore, boreOn_ && inner);
    CheckBox(kDrillThread, threadOn_);
    CheckBox(kDrillEdge, edgeOn_ != 0 && inner);
    Require<QWidget>(kDrillBore).setVisible(inner);
    Require<QWidget>(kDrillEdge).setVisible(inner);

    Notifications().On(kDrillBore, ControlNotice::Click, [this] { OnBore(); });
    Notifications().On(kDrillThread, ControlNotice::Click, [this] { OnThread(); });
    Notifications().On(kDrillEdge, ControlNotice::Click, [this] { OnEdge(); });
    Notifications().On(kCncMaterial, ControlNotice::SelectionChange, [this] { ChangeMaterial(); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { SwitchTab(index); });

    BuildTabs();
    UpdateControlStates();
}

void CDialogCNCDrillEdit::UpdateControlStates() {
    const NotificationBlock block(Notifications());
    ShowHeightField(kCncRetreatHeight, working_.bstep);
    ShowHeightField(kCncStartHeight, working_.mstart);
    for (CNCPage* page : TabbedPages())
        page->ShowValues();
}

std::vector<CPageCNCMill*> CDialogCNCDrillEdit::ToolPagesWithWindow() {
    std::vector<CPageCNCMill*> pages;
    for (CPageCNCMill* page :
         {static_cast<CPageCNCMill*>(&borePage_), static_cast<CPageCNCMill*>(&threadPage_),
          static_cast<CPageCNCMill*>(&edgePage_)}) {
        if (page->Window() != nullptr)
            pages.push_back(page);
    }
    return pages;
}

void CDialogCNCDrillEdit::SetRecommendedCore(double diameter) {
    recommendedCore_ = diameter;
    borePage_.ShowThreadCoreHint();
}

void CDialogCNCDrillEdit::ReadControls() {
    ReadHeightField(kCncRetreatHeight, working_.bstep);
    ReadHeightField(kCncStartHeight, working_.mstart);
    // The editor offers no plunge strategy; the stored one stays as it is.
    working_.roughOn = BoxChecked(kDrillBore);
    working_.finishOn = BoxChecked(kDrillThread);
    if (!BoxChecked(kDrillEdge))
        working_.edgeType = 0;
    else if (working_.edgeType == 0)
        working_.edgeType = 1;

    // A page without a window has no tab: its process is off.
    if (borePage_.Window() != nullptr)
        borePage_.ReadValues();
    else
        working_.roughOn = false;
    if (threadPage_.Window() != nullptr)
        threadPage_.ReadValues();
    else
        working_.finishOn = false;
    if (edgePage_.Window() != nullptr)
        edgePage_.ReadValues();
    else
        working_.edgeType = 0;
    if (relay_.Window() != nullptr)
        relay_.ReadRelays();
    // The counterbore's bottom is on the bore page and on the thread page, and the front page may
    // hold typing that no tab switch has read yet: the front page is read again last, so that a
    // page behind it does not leave its older value over the one typed.
    const std::vector<CNCPage*>& pages = TabbedPages();
    if (const int front = tabs_->currentIndex(); front >= 0 && front < static_cast<int>(pages.size()))
        pages[static_cast<size_t>(front)]->ReadValues();
    // A process whose box is not offered never runs.
    if (bore_.out) {
        working_.roughOn = false;
        working_.roughToolOn = false;
        working_.edgeType = 0;
        working_.edgeToolOn = false;
    }
}

void CDialogCNCDrillEdit::BuildTabs() {
    RebuildTabs(*tabs_, {{&borePage_, boreOn_, CncDialogStringId::TabBoreMilling},
                         {&threadPage_, threadOn_, CncDialogStringId::TabThreadMilling},
                         {&edgePage_, edgeOn_ != 0, CncDialogStringId::TabEdgeProcessing},
                         {&relay_, true, CncDialogStringId::TabRelays}});
}

void CDialogCNCDrillEdit::OnBore() {
    ReadControls();
    boreOn_ = BoxChecked(kDrillBore);
    working_.roughToolOn = boreOn_;
    working_.roughOn = boreOn_;
    BuildTabs();
}

void CDialogCNCDrillEdit::OnThread() {
    ReadControls();
    threadOn_ = BoxChecked(kDrillThread);
    working_.finishToolOn = threadOn_;
    working_.finishOn = threadOn_;
    BuildTabs();
}

void CDialogCNCDrillEdit::OnEdge() {
    ReadControls();
    const bool edge = BoxChecked(kDrillEdge);
    working_.edgeToolOn = edge;
    // A new edge process starts as a chamfer.
    if (working_.edgeType == 0 && edge)
        working_.edgeType = 1;
    edgeOn_ = edge ? working_.edgeType : 0;
    BuildTabs();
}

void CDialogCNCDrillEdit::ThreadSideChanged(bool outer) {
    Require<QWidget>(kDrillBore).setVisible(!outer);
    Require<QWidget>(kDrillEdge).setVisible(!outer);
    if (outer) {
        CheckBox(kDrillBore, false);
        CheckBox(kDrillEdge, false);
        boreOn_ = false;
        edgeOn_ = 0;
    }
    ReadControls();
    // The click came from the thread page, whose window the rebuild replaces: rebuild once the
    // click has been handled.
    QMetaObject::invokeMethod(
        this, [this] { BuildTabs(); }, Qt::QueuedConnection);
}

std::vector<CncDialogStringId> CDialogCNCDrillEdit::CheckParameters() const {
    DrillCheckContext context;
    context.common.material = material_;
    context.common.spindleControl = Configuration().spindle != 0;
    context.common.revMin = Configuration().rev_min;
    context.common.revMax = Configuration().rev_max;
    const ControlDialog* edgeWindow = edgePage_.Window();
    const QWidget* edgeStep = edgeWindow ? edgeWindow->Control<QWidget>(EdgePageControl::kStep) : nullptr;
    context.common.edgeInfeedShown = edgeStep != nullptr && edgeStep->isVisibleTo(edgeWindow);
    context.common.tolerance = gTolerance;
    context.recommendedCore = recommendedCore_;
    // Only what the page shows is judged: its tool's XY feed may be hidden.
    const ControlDialog* boreWindow = borePage_.Window();
    const QWidget* feedXy = boreWindow ? boreWindow->Control<QWidget>(ToolPageControl::kFeedXy) : nullptr;
    context.coreFeedXyShown = feedXy == nullptr || feedXy->isVisibleTo(boreWindow);
    return DrillParameterProblems(working_, bore_, context);
}

void CDialogCNCDrillEdit::accept() {
    if (Object() == nullptr)
        return;
    ReadControls();
    if (ProceedAfterCheck(CheckParameters()))
        CDialogCNCEdit::accept();
}

void CDialogCNCDrillEdit::OnOk() {
    GCNCBore& set = Set();
    const ObjectAttributes after = GetAttributes();
    const bool rigid = BoxChecked(kCncRigid);
    // The machining depth follows from the bore record, which is compared on its own; the stored
    // one may be what a generation run or an older file left there, no edit of the user's.
    CNCMachiningParams compared = working_;
    compared.rough.depth = set.params.rough.depth;
    // The material counts: a new material alone is a change the document has to keep.
    const bool unchanged = !AttributesChanged(after) && set.params.Equals(compared) &&
                           set.bore.Equals(bore_) && set.control.Equals(relay_.Control()) &&
                           rigid == set.HasFlag(GOF_RIGID) && material_ == Model().Material();
    if (unchanged)
        return;
    WriteAttributesIfChanged(after);
    set.SetFlags(GOF_RIGID, rigid);
    set.params.Assign(working_);
    set.control = relay_.Control();
    set.bore.Assign(bore_);
    set.bore.Validate(threadOn_);
    KeepMaterialChange();
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeDrillEditor(GCNCKernova& model, std::unique_ptr<GObject> object) {
    if (dynamic_cast<GCNCBore*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogCNCDrillEdit>(
        model, std::unique_ptr<GCNCBore>(static_cast<GCNCBore*>(object.release())));
}
