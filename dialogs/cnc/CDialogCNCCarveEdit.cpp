// The carving editor.
#include "dialogs/cnc/CDialogCNCCarveEdit.h"

#include <array>

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include "app/QuillmarApp.h"
#include "app/WidgetFields.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCKernova.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CNCEditorRows.h"
#include "dialogs/cnc/CNCLists.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/DrillParameterCheck.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoVec3.h"
#include "model/LocalizedText.h"
#include "platform/ControlNotifications.h"

namespace {

// Edits one carving set on a working copy: the constructor copies the set's parameters into
// working_ and its relays into relay_, and InitDialog fills the boxes and builds the tabs. The two
// process boxes go through handlers that read every control first and then rebuild the tabs. On
// OK, accept reads the controls once more and checks working_, and OnOk writes to the set when
// something differs. Until then the set itself stays as it was.
constexpr auto kCarveRows = JoinRows(
    std::array{
        ControlSpec{kCncRigid, ControlKind::CheckBox, {212, 7, 70, 10}, ObjectDialogStringId::GroupRigid},
        ControlSpec{
            kCncFormFinder, ControlKind::CheckBox, {290, 7, 80, 10}, ObjectDialogStringId::GroupFormFinder},
    },
    CncHeightRows(66, CncDialogStringId::RetractHeight, CncDialogStringId::MillStartHeight),
    CncPlungeRows(kControlHidden), CncMaterialRows(kControlHidden),
    std::array{
        ControlSpec{-1, ControlKind::GroupBox, {212, 90, 180, 26}, CncDialogStringId::MachiningGroup},
        ControlSpec{
            kCarveBottom, ControlKind::CheckBox, {218, 102, 96, 10}, CncDialogStringId::PreMillingBottom},
        ControlSpec{kCarveCarving, ControlKind::CheckBox, {318, 102, 66, 10}, CncDialogStringId::TabCarving},
    });

constexpr ObjectDialogLayout kCarveLayout{
    kCarveDialogId, CncDialogStringId::CarveEditTitle, 400, 386, QPoint(7, 7), QPoint(282, 366)};
constexpr QRect kTabsAt(7, 124, 366, 236);

} // namespace

CDialogCNCCarveEdit::CDialogCNCCarveEdit(GCNCKernova& model, std::unique_ptr<GCNCCarve> carve,
                                         CNCTechnology technology)
    : CDialogCNCEdit(model, std::move(carve), kCarveLayout, std::move(technology)) {
    BuildControls(*this, kCarveRows);
    tabs_ = AddControl(kCarveTabs, new QTabWidget(this), kTabsAt);
    const GCNCCarve& set = Set();
    working_.Assign(set.params);
    relay_.Control() = set.control;
    // These two flags start from the stored process switches and then follow the boxes. They
    // decide which tabs BuildTabs asks for and what the pages hear from BottomPagePresent and
    // CarvePagePresent.
    pocketPage_ = working_.roughOn;
    carvePage_ = working_.finishOn;
    machinesArea_ = false;

    // The pages need the owner, the host, the type mask and the tool before InitDialog builds the
    // tabs. In a mask, bit n admits tool type n: 0x8221 has bits 0, 5, 9 and 15 set, and 0x823D
    // adds 2, 3 and 4.
    const auto prepare = [this](CNCPatternPage& page, int32_t mask, const CNCToolParams& tool) {
        page.SetOwner(this);
        page.SetHost(this);
        page.SetTypeMask(mask);
        page.SetToolRecord(tool);
    };
    prepare(bottomPage_, kBottomToolTypes, working_.roughTool);
    prepare(carvePageObject_, kCarveToolTypes, working_.finishTool);
}

CDialogCNCCarveEdit::~CDialogCNCCarveEdit() {
    // Taking down a page's window can change the current tab, and the signal would then call
    // SwitchTab on a dialog that is being destroyed. The connection therefore goes first.
    tabs_->disconnect(this);
    for (CNCPage* page : std::initializer_list<CNCPage*>{&bottomPage_, &carvePageObject_, &relay_})
        page->DestroyWindow();
}

GCNCCarve& CDialogCNCCarveEdit::Set() const {
    // The cast holds because the constructor takes nothing but a GCNCCarve. The object must not be
    // null, which is why InitDialog and accept return early without one.
    return static_cast<GCNCCarve&>(*Object());
}

void CDialogCNCCarveEdit::InitDialog() {
    CDialogCNCEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const NotificationBlock block(Notifications());
    CheckBox(kCncRigid, Set().HasFlag(GOF_RIGID));
    CheckBox(kCncFormFinder, Set().HasFlag(GOF_UNIT));
    // The dialog keeps its own choice of material. OnOk compares it with the model's to find out
    // whether it changed.
    material_ = Model().Material();
    ComboBoxField materials(Require<QComboBox>(kCncMaterial));
    FillMaterialCombo(&materials, Tools().materials, material_);
    CheckBox(kCarveBottom, pocketPage_);
    CheckBox(kCarveCarving, carvePage_);

    Notifications().On(kCarveBottom, ControlNotice::Click, [this] { OnBottom(); });
    Notifications().On(kCarveCarving, ControlNotice::Click, [this] { OnCarving(); });
    Notifications().On(kCncMaterial, ControlNotice::SelectionChange, [this] { ChangeMaterial(); });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { SwitchTab(index); });

    BuildTabs();
    // Both processes: the carving is what the user came for.
    if (pocketPage_ && carvePage_)
        tabs_->setCurrentIndex(1);
    // This comes after BuildTabs, so that TabbedPages covers the pages just added and they show
    // their values too.
    UpdateControlStates();
}

// Fills the controls from working_ and the two page flags, not from the set. Text typed since the
// last ReadControls is overwritten, so read first where it has to survive.
void CDialogCNCCarveEdit::UpdateControlStates() {
    const NotificationBlock block(Notifications());
    ShowHeightField(kCncRetreatHeight, working_.bstep);
    ShowHeightField(kCncStartHeight, working_.mstart);
    Require<QLabel>(kCncPlungeText).setText(QStringFromUtf8(PlungeDescription(working_, gUiLanguage)));
    CheckBox(kCarveBottom, pocketPage_);
    CheckBox(kCarveCarving, carvePage_);
    for (CNCPage* page : TabbedPages())
        page->ShowValues();
}

std::vector<CPageCNCMill*> CDialogCNCCarveEdit::ToolPagesWithWindow() {
    std::vector<CPageCNCMill*> pages;
    // The casts give both entries one type, without which the braced list could not be looped
    // over. A page without a window has no controls to work on and is left out.
    for (CPageCNCMill* page :
         {static_cast<CPageCNCMill*>(&bottomPage_), static_cast<CPageCNCMill*>(&carvePageObject_)}) {
        if (page->Window() != nullptr)
            pages.push_back(page);
    }
    return pages;
}

// Brings working_ and relay_ up to date with the controls. The boxes are read before the pages,
// and a page without a window is skipped, so its stored values stay. If the carving box has just
// been cleared while its page still has a window, finishOn is false, the page's read sets
// finishToolOn to true, and the last line returns it to false.
void CDialogCNCCarveEdit::ReadControls() {
    ReadHeightField(kCncRetreatHeight, working_.bstep);
    ReadHeightField(kCncStartHeight, working_.mstart);
    // The editor offers no plunge strategy; the stored one stays as it is.
    working_.roughToolOn = working_.roughOn = BoxChecked(kCarveBottom);
    working_.finishToolOn = working_.finishOn = BoxChecked(kCarveCarving);
    if (bottomPage_.Window() != nullptr)
        bottomPage_.ReadValues();
    if (carvePageObject_.Window() != nullptr)
        carvePageObject_.ReadValues();
    if (relay_.Window() != nullptr)
        relay_.ReadRelays();
    // A page switches its slot on when it reads; the box decides.
    working_.finishToolOn = working_.finishOn;
}

// The order is fixed: with both processes on, the bottom is tab 0 and the carving tab 1, the index
// InitDialog selects. The relays are asked for whatever the boxes say.
void CDialogCNCCarveEdit::BuildTabs() {
    RebuildTabs(*tabs_, {{&bottomPage_, pocketPage_, CncDialogStringId::TabBottom},
                         {&carvePageObject_, carvePage_, CncDialogStringId::TabCarving},
                         {&relay_, true, CncDialogStringId::TabRelays}});
}

void CDialogCNCCarveEdit::OnBottom() {
    // Reading comes before the tabs are rebuilt, so that what was typed into the pages is already
    // kept.
    ReadControls();
    pocketPage_ = BoxChecked(kCarveBottom);
    working_.roughToolOn = working_.roughOn = pocketPage_;
    BuildTabs();
}

void CDialogCNCCarveEdit::OnCarving() {
    ReadControls();
    carvePage_ = BoxChecked(kCarveCarving);
    // Only the switches change here. The carving tool and its values stay in working_ when the box
    // is cleared.
    working_.finishToolOn = working_.finishOn = carvePage_;
    BuildTabs();
}

// Checks working_ and not the fields, so ReadControls has to run first. The speed limits and the
// spindle setting come from the editor's configuration.
std::vector<CncDialogStringId> CDialogCNCCarveEdit::CheckParameters() const {
    MillCheckContext context;
    context.material = material_;
    context.spindleControl = Configuration().spindle != 0;
    context.revMin = Configuration().rev_min;
    context.revMax = Configuration().rev_max;
    context.tolerance = gTolerance;
    return CarveParameterProblems(working_, context);
}

void CDialogCNCCarveEdit::accept() {
    if (Object() == nullptr)
        return;
    ReadControls();
    // If the check does not let the user go on, the base's accept is not called and the set keeps
    // its old parameters, although working_ already holds the new ones.
    if (ProceedAfterCheck(CheckParameters()))
        CDialogCNCEdit::accept();
}

void CDialogCNCCarveEdit::OnOk() {
    GCNCCarve& set = Set();
    const ObjectAttributes after = GetAttributes();
    const bool rigid = BoxChecked(kCncRigid);
    const bool unit = BoxChecked(kCncFormFinder);
    // The material counts: a new material alone is a change the document has to keep.
    const bool unchanged = !AttributesChanged(after) && set.params.Equals(working_) &&
                           set.control.Equals(relay_.Control()) && rigid == set.HasFlag(GOF_RIGID) &&
                           unit == set.HasFlag(GOF_UNIT) && material_ == Model().Material();
    // With nothing changed the set is not touched and SetChanged is not called.
    if (unchanged)
        return;
    WriteAttributesIfChanged(after);
    set.SetFlags(GOF_RIGID, rigid);
    set.SetFlags(GOF_UNIT, unit);
    // The whole record is replaced. Parameters without a control here survive because working_
    // began as a full copy of the set's.
    set.params.Assign(working_);
    set.control = relay_.Control();
    KeepMaterialChange();
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeCarveEditor(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // The type is tested before ownership is released. A null or foreign object gives null here
    // and is still owned by the parameter, which destroys it if there is one.
    if (dynamic_cast<GCNCCarve*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogCNCCarveEdit>(
        model, std::unique_ptr<GCNCCarve>(static_cast<GCNCCarve*>(object.release())));
}
