// The base of the beam cutting and drag-knife editors.
#include "dialogs/cnc/CDialogCNCCutEdit.h"

#include <QCheckBox>
#include <QTabWidget>

#include "app/WidgetFields.h"
#include "cnc/GCNCSet.h"
#include "dialogs/cnc/CDialogCNCEdit.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoVec3.h"
#include "model/GObject.h"

namespace {

// Carries the common part of the cut editors: two flag boxes, a tab with the derived editor's
// parameter page and a tab with the relays. The derived constructor must hand over its page before
// InitDialog, accept or the destructor runs, since these use it without a test. accept reads both
// pages, has the derived class check the values and then goes on to the base, while OnOk compares
// and writes.
constexpr std::array kCutRows = {
    ControlSpec{kCutRigid, ControlKind::CheckBox, {212, 7, 70, 10}, ObjectDialogStringId::GroupRigid},
    ControlSpec{
        kCutFormFinder, ControlKind::CheckBox, {290, 7, 80, 10}, ObjectDialogStringId::GroupFormFinder},
};

constexpr QRect kTabsAt(7, 94, 366, 212);

} // namespace

CDialogCNCCutEdit::CDialogCNCCutEdit(GCNCKernova& model, std::unique_ptr<GObject> set,
                                     const ObjectDialogLayout& layout, const CNCConfig& config)
    : CDialogObjectEdit(model, std::move(set), layout), config_(config) {
    BuildControls(*this, kCutRows);
    tabs_ = AddControl(kCutTabs, new QTabWidget(this), kTabsAt);
    // The relays are loaded here, but parameters_ is still null, because the derived constructor
    // makes its page only after this one has finished.
    relay_.Control() = Set().control;
}

CDialogCNCCutEdit::~CDialogCNCCutEdit() {
    // The page windows are children of the tabs; the pages go before the widgets they point to.
    parameters_->DestroyWindow();
    relay_.DestroyWindow();
}

GCNCSet& CDialogCNCCutEdit::Set() const {
    return static_cast<GCNCSet&>(*Object());
}

void CDialogCNCCutEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    Require<QCheckBox>(kCutRigid).setChecked(Set().HasFlag(GOF_RIGID));
    Require<QCheckBox>(kCutFormFinder).setChecked(Set().HasFlag(GOF_UNIT));
    tabs_->addTab(&parameters_->CreateWindow(tabs_),
                  QStringFromUtf8(AppText(CncDialogStringId::TabCuttingParameters)));
    tabs_->addTab(&relay_.CreateWindow(tabs_), QStringFromUtf8(AppText(CncDialogStringId::TabMachine)));
    tabs_->setCurrentIndex(0);
}

void CDialogCNCCutEdit::accept() {
    if (Object() == nullptr)
        return;
    // Both pages are read before Problems is called, because the check works on the values the
    // page last read, not on the fields.
    parameters_->ReadValues();
    relay_.ReadRelays();
    if (ContinueAfterCheck(*this, AskAboutProblems(Model(), Runner(), Problems())))
        CDialogObjectEdit::accept();
}

void CDialogCNCCutEdit::OnOk() {
    GCNCSet& set = Set();
    const ObjectAttributes after = GetAttributes();
    const bool rigid = Require<QCheckBox>(kCutRigid).isChecked();
    const bool unit = Require<QCheckBox>(kCutFormFinder).isChecked();
    // Leaving here also skips StoreParameters, so an OK without changes does not alter what new
    // sets start with.
    if (!AttributesChanged(after) && ParametersUnchanged() && set.control.Equals(relay_.Control()) &&
        rigid == set.HasFlag(GOF_RIGID) && unit == set.HasFlag(GOF_UNIT))
        return;
    WriteAttributesIfChanged(after);
    set.SetFlags(GOF_RIGID, rigid);
    set.SetFlags(GOF_UNIT, unit);
    StoreParameters();
    set.control = relay_.Control();
    SetChanged();
}
