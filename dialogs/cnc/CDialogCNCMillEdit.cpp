// The milling operation editor.
#include "dialogs/cnc/CDialogCNCMillEdit.h"

#include <array>
#include <utility>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include "app/ComboFields.h"
#include "app/NumericFields.h"
#include "app/QuillmarApp.h"
#include "app/WidgetFields.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CDialogCNCPlunge.h"
#include "dialogs/cnc/CNCEditorRows.h"
#include "dialogs/cnc/CNCLists.h"
#include "dialogs/cnc/CPageCNCEdge.h"
#include "dialogs/cnc/CPageCNCFinish.h"
#include "dialogs/cnc/CPageCNCRough.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/MillParameterCheck.h"
#include "dialogs/cnc/MillPathIcons.h"
#include "dialogs/cnc/MillPathTypes.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoVec3.h"
#include "model/LocalizedText.h"
#include "platform/DialogRunner.h"

namespace {

constexpr auto kMillRows = JoinRows(
    std::array{
        ControlSpec{kCncRigid, ControlKind::CheckBox, {212, 7, 70, 10}, ObjectDialogStringId::GroupRigid},
        ControlSpec{
            kCncFormFinder, ControlKind::CheckBox, {290, 7, 80, 10}, ObjectDialogStringId::GroupFormFinder},
    },
    CncHeightRows(66, CncDialogStringId::MillRetreatHeight, CncDialogStringId::MillStartHeight),
    CncPlungeRows(0), CncMaterialRows(0),
    std::array{
        ControlSpec{-1, ControlKind::GroupBox, {212, 90, 180, 26}, CncDialogStringId::MillGroup},
        ControlSpec{kMillRough, ControlKind::CheckBox, {218, 102, 58, 10}, CncDialogStringId::MillRough},
        ControlSpec{kMillFinish, ControlKind::CheckBox, {278, 102, 56, 10}, CncDialogStringId::MillFinish},
        ControlSpec{kMillEdge, ControlKind::CheckBox, {336, 102, 52, 10}, CncDialogStringId::MillEdge},
        ControlSpec{-1, ControlKind::Label, {7, 124, 40, 8}, CncDialogStringId::MillPathType},
        ControlSpec{kMillPathName, ControlKind::Label, {50, 124, 200, 8}},
    });

// The attribute block at the top left, the tabs below the path buttons, OK and Cancel last.
constexpr ObjectDialogLayout kMillLayout{
    kMillDialogId, CncDialogStringId::MillEditTitle, 400, 428, QPoint(7, 7), QPoint(282, 408)};
constexpr QRect kPathButtonsAt(7, 136, 24, 24); // the first button; each next one 28 units right
constexpr QRect kTabsAt(7, 166, 366, 236);

} // namespace

MillPages MakeMillPages(CDialogCNCMillEdit& editor) {
    // Each page edits its tool block of the working copy and lists the tool types of its process.
    const auto prepare = [&editor](CPageCNCMill& page, int32_t kind, int32_t typeMask,
                                   const CNCToolParams& tool) {
        page.SetOwner(&editor);
        page.SetKind(kind);
        page.SetTypeMask(typeMask);
        page.SetToolRecord(tool);
    };
    const CNCMachiningParams& working = editor.WorkingCopy();
    auto rough = std::make_unique<CPageCNCRough>();
    prepare(*rough, kToolPageRough, 0x8E3D, working.roughTool);
    auto finish = std::make_unique<CPageCNCFinish>();
    prepare(*finish, kToolPageFinish, 0x8E1D, working.finishTool);
    auto edge = std::make_unique<CPageCNCEdge>();
    prepare(*edge, kToolPageEdge, 0x827D, working.edgeTool);
    MillPages pages;
    pages.rough = std::move(rough);
    pages.finish = std::move(finish);
    pages.edge = std::move(edge);
    return pages;
}

CDialogCNCMillEdit::CDialogCNCMillEdit(GCNCKernova& model, std::unique_ptr<GCNCMill> mill,
                                       const MillPageFactory& pages, CNCTechnology technology)
    : CDialogCNCEdit(model, std::move(mill), kMillLayout, std::move(technology)) {
    BuildControls(*this, kMillRows);
    pathButtons_ = new QButtonGroup(this);
    pathButtons_->setExclusive(true);
    for (const MillPathTypeRow& row : kMillPathTypes) {
        auto* button =
            AddControl(row.buttonId, new QPushButton(this), kPathButtonsAt.translated(28 * row.type, 0));
        button->setCheckable(true);
        button->setToolTip(QStringFromUtf8(AppText(row.name)));
        pathButtons_->addButton(button, row.type);
    }
    tabs_ = AddControl(kMillTabs, new QTabWidget(this), kTabsAt);

    const GCNCMill& edited = Mill();
    working_.Assign(edited.params);
    relay_.Control() = edited.control;
    roughPage_ = working_.roughOn;
    finishPage_ = working_.finishOn;
    edgePage_ = working_.edgeType;
    machinesArea_ = false;
    if (pages)
        pages_ = pages(*this);
}

CDialogCNCMillEdit::~CDialogCNCMillEdit() {
    // The tabs outlive this part of the editor and report their pages going: nobody listens.
    tabs_->disconnect(this);
    // The page windows are children of the tabs; the pages go before the widgets they point to.
    pages_ = {};
    relay_.DestroyWindow();
}

GCNCMill& CDialogCNCMillEdit::Mill() const {
    return static_cast<GCNCMill&>(*Object());
}

void CDialogCNCMillEdit::InitDialog() {
    CDialogCNCEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const NotificationBlock block(Notifications());
    CheckBox(kCncRigid, Mill().HasFlag(GOF_RIGID));
    CheckBox(kCncFormFinder, Mill().HasFlag(GOF_UNIT));

    material_ = Model().Material();
    ComboBoxField materials(Require<QComboBox>(kCncMaterial));
    FillMaterialCombo(&materials, Tools().materials, material_);

    CheckBox(kMillRough, roughPage_);
    CheckBox(kMillFinish, finishPage_);
    CheckBox(kMillEdge, edgePage_ != 0);

    for (const MillPathTypeRow& row : kMillPathTypes) {
        auto* button = Control<QPushButton>(row.buttonId);
        const int side = MillPathIconSide(Require<QPushButton>(kMillPathTypes[0].buttonId).height());
        button->setIcon(MillPathIcon(row.type, side));
        button->setIconSize(QSize(side, side));
        Notifications().On(row.buttonId, ControlNotice::Click,
                           [this, type = row.type] { OnPathTypeButton(type); });
    }
    Notifications().On(kMillRough, ControlNotice::Click, [this] { OnRough(); });
    Notifications().On(kMillFinish, ControlNotice::Click, [this] { OnFinish(); });
    Notifications().On(kMillEdge, ControlNotice::Click, [this] { OnEdge(); });
    Notifications().On(kCncMaterial, ControlNotice::SelectionChange, [this] { ChangeMaterial(); });
    Notifications().On(kCncApplyCuttingData, ControlNotice::Click, [this] { OnApplyCuttingData(); });
    Notifications().On(kCncPlunge, ControlNotice::Click, [this] { OnPlunge(); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { SwitchTab(index); });

    BuildTabs();
    UpdateControlStates();
}

void CDialogCNCMillEdit::UpdateControlStates() {
    const NotificationBlock block(Notifications());
    for (const MillPathTypeRow& row : kMillPathTypes)
        CheckBox(row.buttonId, row.type == working_.pathType);
    ShowHeightField(kCncRetreatHeight, working_.bstep);
    ShowHeightField(kCncStartHeight, working_.mstart);
    Require<QLabel>(kCncPlungeText).setText(QStringFromUtf8(PlungeDescription(working_, gUiLanguage)));
    for (CNCPage* page : TabbedPages())
        page->ShowValues();
    SetPathType(working_.pathType);
}

std::vector<CPageCNCMill*> CDialogCNCMillEdit::ToolPagesWithWindow() {
    std::vector<CPageCNCMill*> pages;
    for (CNCPage* page : {pages_.rough.get(), pages_.finish.get(), pages_.edge.get()}) {
        auto* toolPage = dynamic_cast<CPageCNCMill*>(page);
        if (toolPage != nullptr && toolPage->Window() != nullptr)
            pages.push_back(toolPage);
    }
    return pages;
}

void CDialogCNCMillEdit::SetPathType(int type) {
    const MillPathTypeRow& row = MillPathType(type);
    working_.pathType = row.type;
    {
        const NotificationBlock block(Notifications());
        CheckBox(row.buttonId, true);
    }
    Require<QLabel>(kMillPathName).setText(QStringFromUtf8(AppText(row.name)));
    plungeMask_ = row.plungeMask;
    machinesArea_ = row.machinesArea;
    // At the Lite level no plunge strategy is offered for any path type.
    const bool plungeShown = row.plungeControls && gUiLevel != 2;
    Require<QWidget>(kCncPlunge).setVisible(plungeShown);
    Require<QWidget>(kCncPlungeText).setVisible(plungeShown);
    Require<QWidget>(kMillRough).setVisible(true);
    Require<QWidget>(kMillFinish).setVisible(row.finishBox);
    Require<QWidget>(kMillEdge).setVisible(row.edgeBox);

    // The boxes' handlers bring the page flags in line with the boxes; a hidden box keeps its
    // state for a path type that shows it again, but its page goes.
    rebuildTabs_ = false;
    OnRough();
    if (row.type >= 1 && row.type <= 8)
        OnFinish();
    if (row.type == CNCPathDrill)
        finishPage_ = false;
    if ((row.type >= 1 && row.type <= 7) || row.type == CNCPathDrill)
        OnEdge();
    if (row.type == CNCPathCenter) {
        finishPage_ = false;
        edgePage_ = 0;
    }
    if (row.type == CNCPathFace)
        edgePage_ = 0;
    rebuildTabs_ = true;
    BuildTabs();
}

void CDialogCNCMillEdit::OnPathTypeButton(int type) {
    ReadControls();
    SetPathType(type);
    UpdateControlStates();
}

void CDialogCNCMillEdit::ReadControls() {
    if (const int checked = pathButtons_->checkedId(); checked >= 0)
        working_.pathType = checked;
    ReadHeightField(kCncRetreatHeight, working_.bstep);
    ReadHeightField(kCncStartHeight, working_.mstart);
    working_.entryMode = PlungeModeWithin(working_.entryMode, plungeMask_);

    working_.roughOn = BoxChecked(kMillRough);
    working_.finishOn = BoxChecked(kMillFinish);
    if (!BoxChecked(kMillEdge))
        working_.edgeType = 0;
    else if (working_.edgeType == 0)
        working_.edgeType = 1;

    // A page without a window has no tab: its process is off.
    if (pages_.rough) {
        if (pages_.rough->Window() != nullptr)
            pages_.rough->ReadValues();
        else
            working_.roughOn = false;
    }
    if (pages_.finish) {
        if (pages_.finish->Window() != nullptr)
            pages_.finish->ReadValues();
        else
            working_.finishOn = false;
    }
    if (pages_.edge) {
        if (pages_.edge->Window() != nullptr)
            pages_.edge->ReadValues();
        else
            working_.edgeType = 0;
    }
    if (relay_.Window() != nullptr)
        relay_.ReadRelays();
}

void CDialogCNCMillEdit::OnRough() {
    ReadControls();
    const bool rough = BoxChecked(kMillRough);
    roughPage_ = rough;
    working_.roughToolOn = rough;
    working_.roughOn = rough;
    // Finishing always comes with roughing.
    if (!rough) {
        finishPage_ = false;
        working_.finishToolOn = false;
        working_.finishOn = false;
        CheckBox(kMillFinish, false);
    }
    BuildTabs();
}

void CDialogCNCMillEdit::OnFinish() {
    ReadControls();
    const bool finish = BoxChecked(kMillFinish);
    finishPage_ = finish;
    working_.finishToolOn = finish;
    working_.finishOn = finish;
    if (finish) {
        roughPage_ = true;
        working_.roughToolOn = true;
        working_.roughOn = true;
        CheckBox(kMillRough, true);
    }
    BuildTabs();
}

void CDialogCNCMillEdit::OnEdge() {
    ReadControls();
    const bool edge = BoxChecked(kMillEdge);
    working_.edgeToolOn = edge;
    if (working_.edgeType == 0 && edge)
        working_.edgeType = 1;
    edgePage_ = edge ? working_.edgeType : 0;
    BuildTabs();
}

void CDialogCNCMillEdit::BuildTabs() {
    if (!rebuildTabs_)
        return;
    // The relay tab is always there and always last.
    RebuildTabs(*tabs_, {{pages_.rough.get(), roughPage_, CncDialogStringId::TabRoughing},
                         {pages_.finish.get(), finishPage_, CncDialogStringId::TabFinishing},
                         {pages_.edge.get(), edgePage_ != 0, CncDialogStringId::TabEdgeProcessing},
                         {&relay_, true, CncDialogStringId::TabRelays}});
}

void CDialogCNCMillEdit::OnPlunge() {
    // The tool that plunges first: the roughing tool, else the finishing one.
    double toolDiameter = 1.0;
    if (roughPage_)
        toolDiameter = working_.roughTool.dia;
    else if (finishPage_)
        toolDiameter = working_.finishTool.dia;
    DialogRunner& runner = RequiredRunner();
    if (const std::optional<PlungeBlock> block =
            RunPlungeDialog(runner, toolDiameter, PlungeBlock::From(working_), plungeMask_, this))
        block->StoreIn(working_);
    Require<QLabel>(kCncPlungeText).setText(QStringFromUtf8(PlungeDescription(working_, gUiLanguage)));
}

void CDialogCNCMillEdit::OnApplyCuttingData() {
    working_.ApplyCuttingData(Require<QComboBox>(kCncMaterial).currentText().toStdString());
    // The pages show, and read back, their own tool records: these take the applied blocks.
    const std::pair<CNCPage*, const CNCToolParams*> records[] = {{pages_.rough.get(), &working_.roughTool},
                                                                 {pages_.finish.get(), &working_.finishTool},
                                                                 {pages_.edge.get(), &working_.edgeTool}};
    for (const auto& [page, block] : records) {
        if (auto* toolPage = dynamic_cast<CPageCNCMill*>(page))
            toolPage->SetToolRecord(*block);
    }
    UpdateControlStates();
}

std::vector<CncDialogStringId> CDialogCNCMillEdit::CheckParameters() const {
    MillCheckContext context;
    context.material = material_;
    context.spindleControl = Configuration().spindle != 0;
    context.revMin = Configuration().rev_min;
    context.revMax = Configuration().rev_max;
    // The edge page offers its step only for multiple passes; which tab is in front does not count.
    const ControlDialog* edgeWindow = pages_.edge ? pages_.edge->Window() : nullptr;
    const QWidget* edgeStep = edgeWindow ? edgeWindow->Control<QWidget>(EdgePageControl::kStep) : nullptr;
    context.edgeInfeedShown = edgeStep != nullptr && edgeStep->isVisibleTo(edgeWindow);
    context.tolerance = gTolerance;
    return MillParameterProblems(working_, context);
}

void CDialogCNCMillEdit::accept() {
    if (Object() == nullptr)
        return;
    ReadControls();
    if (ProceedAfterCheck(CheckParameters()))
        CDialogCNCEdit::accept();
}

void CDialogCNCMillEdit::OnOk() {
    GCNCMill& mill = Mill();
    const ObjectAttributes after = GetAttributes();
    const bool rigid = BoxChecked(kCncRigid);
    const bool unit = BoxChecked(kCncFormFinder);
    // The Rough box stands for the roughing pass. With roughing off before and after, the roughing
    // tool's flag stays the set's own: a set read from a file has it on wherever the file carries
    // the roughing diameter for the edge processing.
    if (!working_.roughOn && !mill.params.roughOn)
        working_.roughToolOn = mill.params.roughToolOn;
    // The material counts: a new material alone is a change the document has to keep.
    const bool unchanged = !AttributesChanged(after) && mill.params.Equals(working_) &&
                           mill.control.Equals(relay_.Control()) && rigid == mill.HasFlag(GOF_RIGID) &&
                           unit == mill.HasFlag(GOF_UNIT) && material_ == Model().Material();
    if (unchanged)
        return;
    WriteAttributesIfChanged(after);
    mill.SetFlags(GOF_RIGID, rigid);
    mill.SetFlags(GOF_UNIT, unit);
    mill.params.Assign(working_);
    mill.control = relay_.Control();
    KeepMaterialChange();
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeMillEditor(GCNCKernova& model, std::unique_ptr<GObject> object) {
    if (dynamic_cast<GCNCMill*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogCNCMillEdit>(
        model, std::unique_ptr<GCNCMill>(static_cast<GCNCMill*>(object.release())), MakeMillPages,
        CNCActiveTechnology());
}
