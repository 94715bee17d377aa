// The beam tab and beam tab group dialogs.
#include "dialogs/cnc/CDialogBeamTabEdit.h"

#include <array>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCTab.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"

namespace {

constexpr std::array kBeamTabRows = {
    ControlSpec{-1, ControlKind::GroupBox, {210, 7, 150, 62}, ObjectDialogStringId::HatchParameters},
    ControlSpec{-1, ControlKind::Label, {216, 21, 60, 8}, ObjectDialogStringId::TextWidth},
    ControlSpec{kBeamTabWidth, ControlKind::ValueEdit, {280, 19, 56, 12}},
    ControlSpec{-1, ControlKind::Label, {340, 21, 16, 8}, ObjectDialogStringId::UnitMillimetre},
    ControlSpec{-1, ControlKind::Label, {216, 37, 60, 8}, CncDialogStringId::BeamTabOverhangLabel},
    ControlSpec{kBeamTabOverhang, ControlKind::ValueEdit, {280, 35, 56, 12}},
    ControlSpec{-1, ControlKind::Label, {340, 37, 16, 8}, ObjectDialogStringId::UnitMillimetre},
    ControlSpec{-1, ControlKind::Label, {216, 53, 60, 8}, ObjectDialogStringId::RadiusLabel},
    ControlSpec{kBeamTabRadius, ControlKind::ValueEdit, {280, 51, 56, 12}},
    ControlSpec{-1, ControlKind::Label, {340, 53, 16, 8}, ObjectDialogStringId::UnitMillimetre},
};

constexpr ObjectDialogLayout kBeamTabLayout{
    kBeamTabDialogId, CncDialogStringId::BeamTabTitle, 368, 114, QPoint(7, 7), QPoint(250, 94)};
constexpr ObjectDialogLayout kBeamTabGroupLayout{
    kBeamTabGroupDialogId, CncDialogStringId::BeamTabGroupTitle, 368, 114, QPoint(7, 7), QPoint(250, 94)};

} // namespace

// ---- The fields -------------------------------------------------------------------------------

CDialogBeamTabFields::CDialogBeamTabFields(GCNCKernova& model, std::unique_ptr<GObject> object,
                                           const ObjectDialogLayout& layout)
    : CDialogObjectEdit(model, std::move(object), layout) {
    BuildControls(*this, kBeamTabRows);
}

void CDialogBeamTabFields::ShowValues(const BeamTabValues& values) {
    shown_ = values;
    fields_.Clear();
    fields_.Show(*this, kBeamTabWidth, 3, values.width);
    fields_.ShowPlain(*this, kBeamTabOverhang, 4, values.overhang);
    fields_.ShowPlain(*this, kBeamTabRadius, 4, values.radius);
}

BeamTabValues CDialogBeamTabFields::ReadValues() {
    return {fields_.Read(*this, kBeamTabWidth), fields_.ReadSigned(*this, kBeamTabOverhang),
            fields_.ReadSigned(*this, kBeamTabRadius)};
}

// ---- A tab ----------------------------------------------------------------------------------

CDialogBeamTabEdit::CDialogBeamTabEdit(GCNCKernova& model, std::unique_ptr<GCNCBeamTab> tab)
    : CDialogBeamTabFields(model, std::move(tab), kBeamTabLayout) {}

GCNCBeamTab& CDialogBeamTabEdit::Tab() const {
    return static_cast<GCNCBeamTab&>(*Object());
}

GCNCBeamTab* CDialogBeamTabEdit::LiveTab() const {
    return dynamic_cast<GCNCBeamTab*>(Model().FindObjectById(Object()->GetId()));
}

void CDialogBeamTabEdit::InitDialog() {
    CDialogBeamTabFields::InitDialog();
    if (Object() == nullptr)
        return;
    const GCNCBeamTab* live = LiveTab();
    const GCNCBeamTab& tab = live != nullptr ? *live : Tab();
    ShowValues({GCNCTabWidth(tab), GCNCBeamTabOverhang(tab), GCNCBeamTabRadius(tab)});
}

void CDialogBeamTabEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    const BeamTabValues values = ReadValues();
    if (!AttributesChanged(after) && values == shown_)
        return;
    WriteAttributesIfChanged(after);
    // The copy has no group: the values are its own. Once the opener has put it in place of the
    // model's tab, in the same undo step, the model hands them on to the tab's group
    // (GCNCKernova::EditedObjectPlaced), as for a milling tab.
    Tab().width = values.width;
    Tab().overhang = values.overhang;
    Tab().radius = values.radius;
    SetChanged();
}

// ---- A group ----------------------------------------------------------------------------------

CDialogMBeamTabEdit::CDialogMBeamTabEdit(GCNCKernova& model, std::unique_ptr<GCNCBeamMTab> group)
    : CDialogBeamTabFields(model, std::move(group), kBeamTabGroupLayout) {}

GCNCBeamMTab& CDialogMBeamTabEdit::Group() const {
    return static_cast<GCNCBeamMTab&>(*Object());
}

void CDialogMBeamTabEdit::InitDialog() {
    CDialogBeamTabFields::InitDialog();
    if (Object() == nullptr)
        return;
    ShowValues({Group().width, Group().overhang, Group().radius});
}

void CDialogMBeamTabEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    const BeamTabValues values = ReadValues();
    if (!AttributesChanged(after) && values == shown_)
        return;
    WriteAttributesIfChanged(after);
    Group().width = values.width;
    Group().overhang = values.overhang;
    Group().radius = values.radius;
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeBeamTabDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    if (dynamic_cast<GCNCBeamTab*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogBeamTabEdit>(
        model, std::unique_ptr<GCNCBeamTab>(static_cast<GCNCBeamTab*>(object.release())));
}

std::unique_ptr<ObjectEditDialog> MakeBeamTabGroupDialog(GCNCKernova& model,
                                                         std::unique_ptr<GObject> object) {
    if (dynamic_cast<GCNCBeamMTab*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogMBeamTabEdit>(
        model, std::unique_ptr<GCNCBeamMTab>(static_cast<GCNCBeamMTab*>(object.release())));
}
