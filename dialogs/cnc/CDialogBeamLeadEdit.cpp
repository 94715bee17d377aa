// The beam lead dialog.
#include "dialogs/cnc/CDialogBeamLeadEdit.h"

#include <array>
#include <numbers>

#include <QCheckBox>

#include "cnc/GCNCLead.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "platform/ControlNotifications.h"

namespace {

// An angle is typed in degrees and kept in radians as its magnitude, at most a right angle; the
// lengths and radii are magnitudes. The overlap keeps its sign: a plain edit shows it as it is,
// where a value field would show a negative number as no value.
using L = BeamLeadValues;
// The bound is in radians, about 1.5708, because it limits the stored angle and not the degrees
// shown in the field.
constexpr double kRightAngle = std::numbers::pi / 2.0;
// Rows with a binding carry a value of the record; group boxes and labels have none. Controls that
// need no lookup share the id -1.
constexpr DialogRow<L> kLeadInRows[] = {
    {{-1, ControlKind::GroupBox, {210, 7, 164, 76}, CncDialogStringId::BeamLeadInGroup}},
    {{-1, ControlKind::Label, {216, 21, 70, 8}, CncDialogStringId::BeamLeadAngleLabel}},
    {{kLeadAngleIn, ControlKind::ValueEdit, {290, 19, 56, 12}},
     BindAngle(&L::angIn, 2).Magnitude().Within(0, kRightAngle).Clamped()},
    {{-1, ControlKind::Label, {350, 21, 18, 8}, CncDialogStringId::UnitDegree}},
    {{-1, ControlKind::Label, {216, 37, 70, 8}, ObjectDialogStringId::LengthLabel}},
    {{kLeadLengthIn, ControlKind::ValueEdit, {290, 35, 56, 12}},
     BindNumber(&L::lenIn, 3).Magnitude().OrUnset()},
    {{-1, ControlKind::Label, {350, 37, 18, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, ControlKind::Label, {216, 53, 70, 8}, ObjectDialogStringId::RadiusLabel}},
    {{kLeadRadiusIn, ControlKind::ValueEdit, {290, 51, 56, 12}},
     BindNumber(&L::radIn, 3).Magnitude().OrUnset()},
    {{-1, ControlKind::Label, {350, 53, 18, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, ControlKind::Label, {216, 69, 70, 8}, CncDialogStringId::BeamLeadOverlapLabel}},
    {{kLeadOverlap, ControlKind::Edit, {290, 67, 56, 12}}, BindNumber(&L::overlap, 4).OrUnset()},
    {{kLeadOverlapUnit, ControlKind::Label, {350, 69, 18, 8}, ObjectDialogStringId::UnitMillimetre}},
};
// The labels and units have ids of their own here, unlike most of those of the lead-in, because
// ShowLeadOut greys them out together with their fields.
constexpr DialogRow<L> kLeadOutRows[] = {
    {{-1, ControlKind::GroupBox, {210, 88, 164, 76}, CncDialogStringId::BeamLeadOutGroup}},
    {{kLeadSameAsIn, ControlKind::CheckBox, {216, 100, 120, 10}, CncDialogStringId::BeamLeadSameAsIn},
     Bind(&L::symmetry)},
    {{kLeadAngleOutLabel, ControlKind::Label, {216, 116, 70, 8}, CncDialogStringId::BeamLeadAngleLabel}},
    {{kLeadAngleOut, ControlKind::ValueEdit, {290, 114, 56, 12}},
     BindAngle(&L::angOut, 2).Magnitude().Within(0, kRightAngle).Clamped()},
    {{kLeadAngleOutUnit, ControlKind::Label, {350, 116, 18, 8}, CncDialogStringId::UnitDegree}},
    {{kLeadLengthOutLabel, ControlKind::Label, {216, 132, 70, 8}, ObjectDialogStringId::LengthLabel}},
    {{kLeadLengthOut, ControlKind::ValueEdit, {290, 130, 56, 12}},
     BindNumber(&L::lenOut, 3).Magnitude().OrUnset()},
    {{kLeadLengthOutUnit, ControlKind::Label, {350, 132, 18, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kLeadRadiusOutLabel, ControlKind::Label, {216, 148, 70, 8}, ObjectDialogStringId::RadiusLabel}},
    {{kLeadRadiusOut, ControlKind::ValueEdit, {290, 146, 56, 12}},
     BindNumber(&L::radOut, 3).Magnitude().OrUnset()},
    {{kLeadRadiusOutUnit, ControlKind::Label, {350, 148, 18, 8}, ObjectDialogStringId::UnitMillimetre}},
};

// The check box is left out on purpose of this list: if it were disabled along with the rest, a
// ticked box could not be unticked again.
constexpr std::array kLeadOutControls = {kLeadAngleOutLabel,  kLeadAngleOut,  kLeadAngleOutUnit,
                                         kLeadLengthOutLabel, kLeadLengthOut, kLeadLengthOutUnit,
                                         kLeadRadiusOutLabel, kLeadRadiusOut, kLeadRadiusOutUnit};

constexpr ObjectDialogLayout kBeamLeadLayout{
    kBeamLeadDialogId, CncDialogStringId::BeamLeadTitle, 382, 190, QPoint(7, 7), QPoint(264, 170)};

} // namespace

// Two field groups over one record type let the lead-out be shown again on a click without
// overwriting what has been typed into the lead-in.
CDialogBeamLeadEdit::CDialogBeamLeadEdit(GCNCKernova& model, std::unique_ptr<GCNCBeamLead> lead)
    : CDialogObjectEdit(model, std::move(lead), kBeamLeadLayout), leadIn_(*this, kLeadInRows),
      leadOut_(*this, kLeadOutRows) {}

// The cast holds because the constructor accepts nothing but a GCNCBeamLead. The object is
// dereferenced unchecked, so it must exist, which InitDialog tests before its first call.
GCNCBeamLead& CDialogBeamLeadEdit::Lead() const {
    return static_cast<GCNCBeamLead&>(*Object());
}

void CDialogBeamLeadEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    // The snapshot has to be filled before ShowLeadOut runs, which builds what it shows from
    // stored_.
    stored_ = BeamLeadValues::From(Lead());
    leadIn_.Show(stored_);
    // The first display takes the same path as a later click, so the enabled state and the values
    // agree from the start.
    ShowLeadOut(stored_.symmetry);
    Notifications().On(kLeadSameAsIn, ControlNotice::Click,
                       [this] { ShowLeadOut(Require<QCheckBox>(kLeadSameAsIn).isChecked()); });
}

void CDialogBeamLeadEdit::ShowLeadOut(bool same) {
    for (int id : kLeadOutControls)
        Require<QWidget>(id).setEnabled(!same);
    // Working on a copy keeps the lead's own lead-out in stored_. With a stored angIn of 1.0 and
    // angOut of 0.5, ticking the box puts 1.0 into the copy and unticking brings back 0.5.
    // Lead-out values typed before the click are replaced by the stored ones.
    BeamLeadValues shown = stored_;
    // The flag is bound in kLeadOutRows, so showing the copy also sets the check box.
    shown.symmetry = same;
    shown.ApplySymmetry();
    leadOut_.Show(shown);
}

void CDialogBeamLeadEdit::accept() {
    const FieldMessageSink sink = ObjectDialogMessageSink(Model(), Runner());
    // The lead-in is checked first, and the lead-out is not looked at when the lead-in is refused.
    // Returning here skips the base class's accept, so nothing is written.
    if (Object() != nullptr && (!leadIn_.AcceptTypedNumbers(sink) || !leadOut_.AcceptTypedNumbers(sink)))
        return;
    CDialogObjectEdit::accept();
}

void CDialogBeamLeadEdit::OnOk() {
    const ObjectAttributes after = GetAttributes();
    // Each group reads a full record but has rows for just its own part: the lead-in and overlap
    // are taken from this one, the flag and the lead-out from the other.
    BeamLeadValues values = leadIn_.Read();
    const BeamLeadValues out = leadOut_.Read();
    values.symmetry = out.symmetry;
    if (values.symmetry) {
        // The lead-out is copied from the lead-in as now typed, not read from the disabled fields,
        // so a changed lead-in angle reaches both ends.
        values.ApplySymmetry();
    } else {
        values.angOut = out.angOut;
        values.lenOut = out.lenOut;
        values.radOut = out.radOut;
    }
    // With nothing changed the lead is not written and SetChanged is not called. The comparison
    // runs against the lead itself, after symmetry was applied, so a ticked box whose lead-out
    // differed from the lead-in counts as a change.
    if (!AttributesChanged(after) && values.SameAs(Lead()))
        return;
    WriteAttributesIfChanged(after);
    values.StoreIn(Lead());
    SetChanged();
}

std::unique_ptr<ObjectEditDialog> MakeBeamLeadDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    // A null pointer fails this test too, as dynamic_cast of null gives null. A refused object is
    // destroyed with the parameter, which owns it.
    if (dynamic_cast<GCNCBeamLead*>(object.get()) == nullptr)
        return nullptr;
    // The kind has just been tested, so the static cast is valid. The released pointer goes
    // straight into a new owner, which hands it on to the dialog.
    return std::make_unique<CDialogBeamLeadEdit>(
        model, std::unique_ptr<GCNCBeamLead>(static_cast<GCNCBeamLead*>(object.release())));
}
