// The beam lead dialog.
#include "dialogs/cnc/CDialogBeamLeadEdit.h"

#include <array>

#include <QCheckBox>

#include "app/NumericFields.h"
#include "cnc/GCNCLead.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "platform/ControlNotifications.h"

namespace {

constexpr std::array kBeamLeadRows = {
    ControlSpec{-1, ControlKind::GroupBox, {210, 7, 164, 76}, CncDialogStringId::BeamLeadInGroup},
    ControlSpec{-1, ControlKind::Label, {216, 21, 70, 8}, CncDialogStringId::BeamLeadAngleLabel},
    ControlSpec{kLeadAngleIn, ControlKind::ValueEdit, {290, 19, 56, 12}},
    ControlSpec{-1, ControlKind::Label, {350, 21, 18, 8}, CncDialogStringId::UnitDegree},
    ControlSpec{-1, ControlKind::Label, {216, 37, 70, 8}, ObjectDialogStringId::LengthLabel},
    ControlSpec{kLeadLengthIn, ControlKind::ValueEdit, {290, 35, 56, 12}},
    ControlSpec{-1, ControlKind::Label, {350, 37, 18, 8}, ObjectDialogStringId::UnitMillimetre},
    ControlSpec{-1, ControlKind::Label, {216, 53, 70, 8}, ObjectDialogStringId::RadiusLabel},
    ControlSpec{kLeadRadiusIn, ControlKind::ValueEdit, {290, 51, 56, 12}},
    ControlSpec{-1, ControlKind::Label, {350, 53, 18, 8}, ObjectDialogStringId::UnitMillimetre},
    ControlSpec{-1, ControlKind::Label, {216, 69, 70, 8}, CncDialogStringId::BeamLeadOverlapLabel},
    ControlSpec{kLeadOverlap, ControlKind::ValueEdit, {290, 67, 56, 12}},
    ControlSpec{kLeadOverlapUnit, ControlKind::Label, {350, 69, 18, 8}, ObjectDialogStringId::UnitMillimetre},
    ControlSpec{-1, ControlKind::GroupBox, {210, 88, 164, 76}, CncDialogStringId::BeamLeadOutGroup},
    ControlSpec{
        kLeadSameAsIn, ControlKind::CheckBox, {216, 100, 120, 10}, CncDialogStringId::BeamLeadSameAsIn},
    ControlSpec{
        kLeadAngleOutLabel, ControlKind::Label, {216, 116, 70, 8}, CncDialogStringId::BeamLeadAngleLabel},
    ControlSpec{kLeadAngleOut, ControlKind::ValueEdit, {290, 114, 56, 12}},
    ControlSpec{kLeadAngleOutUnit, ControlKind::Label, {350, 116, 18, 8}, CncDialogStringId::UnitDegree},
    ControlSpec{
        kLeadLengthOutLabel, ControlKind::Label, {216, 132, 70, 8}, ObjectDialogStringId::LengthLabel},
    ControlSpec{kLeadLengthOut, ControlKind::ValueEdit, {290, 130, 56, 12}},
    ControlSpec{
        kLeadLengthOutUnit, ControlKind::Label, {350, 132, 18, 8}, ObjectDialogStringId::UnitMillimetre},
    ControlSpec{
        kLeadRadiusOutLabel, ControlKind::Label, {216, 148, 70, 8}, ObjectDialogStringId::RadiusLabel},
    ControlSpec{kLeadRadiusOut, ControlKind::ValueEdit, {290, 146, 56, 12}},
    ControlSpec{
        kLeadRadiusOutUnit, ControlKind::Label, {350, 148, 18, 8}, ObjectDialogStringId::UnitMillimetre},
};

constexpr std::array kLeadOutControls = {kLeadAngleOutLabel,  kLeadAngleOut,  kLeadAngleOutUnit,
                                         kLeadLengthOutLabel, kLeadLengthOut, kLeadLengthOutUnit,
                                         kLeadRadiusOutLabel, kLeadRadiusOut, kLeadRadiusOutUnit};

constexpr ObjectDialogLayout kBeamLeadLayout{
    kBeamLeadDialogId, CncDialogStringId::BeamLeadTitle, 382, 190, QPoint(7, 7), QPoint(264, 170)};

} // namespace

CDialogBeamLeadEdit::CDialogBeamLeadEdit(GCNCKernova& model, std::unique_ptr<GCNCBeamLead> lead)
    : CDialogObjectEdit(model, std::move(lead), kBeamLeadLayout) {
    BuildControls(*this, kBeamLeadRows);
}

GCNCBeamLead& CDialogBeamLeadEdit::Lead() const {
    return static_cast<GCNCBeamLead&>(*Object());
}

void CDialogBeamLeadEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    stored_ = BeamLeadValues::From(Lead());
    fields_.Clear();
    fields_.Show(*this, kLeadAngleIn, 2, RadiansToDegrees(stored_.angIn));
    fields_.Show(*this, kLeadLengthIn, 3, stored_.lenIn);
    fields_.Show(*this, kLeadRadiusIn, 3, stored_.radIn);
    fields_.ShowPlain(*this, kLeadOverlap, 4, stored_.overlap);
    ShowLeadOut(stored_.symmetry);
    Notifications().On(kLeadSameAsIn, ControlNotice::Click,
                       [this] { ShowLeadOut(Require<QCheckBox>(kLeadSameAsIn).isChecked()); });
}

void CDialogBeamLeadEdit::ShowLeadOut(bool same) {
    Require<QCheckBox>(kLeadSameAsIn).setChecked(same);
    for (int id : kLeadOutControls)
        Require<QWidget>(id).setEnabled(!same);
    fields_.Show(*this, kLeadAngleOut, 2, RadiansToDegrees(same ? stored_.angIn : stored_.angOut));
    fields_.Show(*this, kLeadLengthOut, 3, same ? stored_.lenIn : stored_.lenOut);
    fields_.Show(*this, kLeadRadiusOut, 3, same ? stored_.radIn : stored_.radOut);
}

double CDialogBeamLeadEdit::ReadAngle(int id, double stored) {
    if (fields_.Untouched(*this, id))
        return stored;
    return BeamLeadAngle(fields_.ReadSigned(*this, id));
}

void CDialogBeamLeadEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    BeamLeadValues values = stored_;
    values.angIn = ReadAngle(kLeadAngleIn, stored_.angIn);
    values.lenIn = fields_.Read(*this, kLeadLengthIn);
    values.radIn = fields_.Read(*this, kLeadRadiusIn);
    values.overlap = fields_.ReadSigned(*this, kLeadOverlap);
    values.symmetry = Require<QCheckBox>(kLeadSameAsIn).isChecked();
    if (values.symmetry) {
        values.ApplySymmetry();
    } else {
        values.angOut = ReadAngle(kLeadAngleOut, stored_.angOut);
        values.lenOut = fields_.Read(*this, kLeadLengthOut);
        values.radOut = fields_.Read(*this, kLeadRadiusOut);
    }
    if (!AttributesChanged(after) && values.SameAs(Lead()))
        return;
    WriteAttributesIfChanged(after);
    values.StoreIn(Lead());
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeBeamLeadDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    if (dynamic_cast<GCNCBeamLead*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogBeamLeadEdit>(
        model, std::unique_ptr<GCNCBeamLead>(static_cast<GCNCBeamLead*>(object.release())));
}
