// The hatch property dialog.
#include "dialogs/objects/CDialogHatchEdit.h"

#include <array>

#include <QAbstractButton>
#include <QComboBox>

#include "dialogs/objects/DraftingPictures.h"
#include "dialogs/objects/ObjectDialogTexts.h"

namespace {

// Shows the two line families of a hatch in matching sets of controls and writes them back when
// the user confirms. Copies of both families are taken at construction; they fill the controls at
// opening and refill the second set when it is switched on again. A pair of free functions
// converts between a family in radians and its fields in degrees. Confirming first checks the
// typed numbers of both sets, then compares the rebuilt families with the hatch and writes only on
// a difference.
constexpr double kRadiansToDegrees = 57.29577951308232;
constexpr double kDegreesToRadians = 0.017453292519943295;

using Row = DialogRow<HatchFamilyFields>;
// The group box in this table spans both columns, x 7 to 203, so it also frames the second family.
// No row here binds the `on` field, which is why OnOk has to fill it in.
constexpr std::array kFamily1Rows = {
    Row{{kObjectFrame, ControlKind::GroupBox, {7, 92, 196, 100}, ObjectDialogStringId::HatchParameters}},
    Row{{-1, ControlKind::Label, {14, 104, 80, 8}, ObjectDialogStringId::FirstHatch}},
    Row{{kHatchStyle1, ControlKind::ListCombo, {14, 116, 70, 80}}, Bind(&HatchFamilyFields::style)},
    Row{{-1, ControlKind::Label, {14, 136, 50, 8}, ObjectDialogStringId::AngleLabel}},
    Row{{kHatchAngle1, ControlKind::Edit, {14, 146, 70, 12}}, BindNumber(&HatchFamilyFields::angleDeg, 1)},
    Row{{-1, ControlKind::Label, {14, 160, 36, 8}, ObjectDialogStringId::HatchDistance}},
    Row{{kHatchDistance1, ControlKind::Edit, {14, 170, 32, 12}}, BindNumber(&HatchFamilyFields::distance, 2)},
    Row{{-1, ControlKind::Label, {52, 160, 32, 8}, ObjectDialogStringId::HatchOffset}},
    Row{{kHatchOffset1, ControlKind::Edit, {52, 170, 32, 12}}, BindNumber(&HatchFamilyFields::offset, 2)},
};
constexpr std::array kFamily2Rows = {
    Row{{kHatchSecondOn, ControlKind::CheckBox, {110, 104, 80, 10}, ObjectDialogStringId::SecondHatch},
        Bind(&HatchFamilyFields::on)},
    Row{{kHatchStyle2, ControlKind::ListCombo, {110, 116, 70, 80}}, Bind(&HatchFamilyFields::style)},
    Row{{-1, ControlKind::Label, {110, 136, 50, 8}, ObjectDialogStringId::AngleLabel}},
    Row{{kHatchAngle2, ControlKind::Edit, {110, 146, 70, 12}}, BindNumber(&HatchFamilyFields::angleDeg, 1)},
    Row{{-1, ControlKind::Label, {110, 160, 36, 8}, ObjectDialogStringId::HatchDistance}},
    Row{{kHatchDistance2, ControlKind::Edit, {110, 170, 32, 12}},
        BindNumber(&HatchFamilyFields::distance, 2)},
    Row{{-1, ControlKind::Label, {148, 160, 32, 8}, ObjectDialogStringId::HatchOffset}},
    Row{{kHatchOffset2, ControlKind::Edit, {148, 170, 32, 12}}, BindNumber(&HatchFamilyFields::offset, 2)},
};

// The attribute block has no line style box of its own here: the hatch's line types are its
// families'.
constexpr ObjectDialogLayout kHatchLayout{
    kHatchDialogId, ObjectDialogStringId::HatchPropertiesTitle, 210, 218, QPoint(7, 7), QPoint(93, 198)};

// The switch itself is not listed, so it stays usable while the second family is off and the user
// can turn it on again.
constexpr std::array kFamily2Controls = {kHatchStyle2, kHatchAngle2, kHatchDistance2, kHatchOffset2};

} // namespace

HatchFamilyFields HatchFamilyShown(const HatchFamily& family) {
    return {family.IsOn(), family.LineType(), family.angle * kRadiansToDegrees, family.distance,
            family.offset};
}

// The family comes in by value and is returned changed, so anything it holds beyond these five
// values is carried over from the caller's copy.
HatchFamily HatchFamilyRead(HatchFamily family, const HatchFamilyFields& shown) {
    family.SetOn(shown.on);
    family.SetLineType(shown.style);
    // Computed in double and narrowed to float at the end: 45 degrees gives about 0.785398
    // radians.
    family.angle = static_cast<float>(shown.angleDeg * kDegreesToRadians);
    family.distance = static_cast<float>(shown.distance);
    family.offset = static_cast<float>(shown.offset);
    return family;
}

CDialogHatchEdit::CDialogHatchEdit(GCNCKernova& model, std::unique_ptr<GHatch> hatch)
    : CDialogObjectEdit(model, std::move(hatch), kHatchLayout), family1_(*this, kFamily1Rows),
      family2_(*this, kFamily2Rows) {
    Require<QWidget>(kObjectLineStyle).hide();
    // Copies, not references: they keep the state at opening for InitDialog and OnSecondFamily,
    // whatever is typed later.
    opened1_ = Hatch().GetFamily1();
    opened2_ = Hatch().GetFamily2();
}

CDialogHatchEdit::~CDialogHatchEdit() = default;

GHatch& CDialogHatchEdit::Hatch() const {
    return static_cast<GHatch&>(*Object());
}

void CDialogHatchEdit::InitDialog() {
    CDialogObjectEdit::InitDialog();
    if (Object() == nullptr)
        return;
    // The four line style pictures must be in the boxes before Show can select one of them.
    for (const int id : {kHatchStyle1, kHatchStyle2})
        FillPictureBox(Require<QComboBox>(id), QSize(32, 8), std::array{0, 1, 2, 3}, LineStylePicture);
    family1_.Show(HatchFamilyShown(opened1_));
    family2_.Show(HatchFamilyShown(opened2_));
    for (const int id : kFamily2Controls)
        Require<QWidget>(id).setEnabled(opened2_.IsOn());
    // Registered after the controls are filled, so that filling them cannot run the handler.
    Notifications().On(kHatchSecondOn, ControlNotice::Click, [this] { OnSecondFamily(); });
}

void CDialogHatchEdit::OnSecondFamily() {
    const bool on = Require<QAbstractButton>(kHatchSecondOn).isChecked();
    if (on) {
        // Anything typed into the second family before it was switched off is replaced here by the
        // values at opening. The flag is forced on because the copy may come from a hatch whose
        // second family was off, and showing that would untick the box the user has just ticked.
        HatchFamilyFields shown = HatchFamilyShown(opened2_);
        shown.on = true;
        family2_.Show(shown);
    }
    for (const int id : kFamily2Controls)
        Require<QWidget>(id).setEnabled(on);
}

void CDialogHatchEdit::accept() {
    if (Object() == nullptr)
        return;
    const FieldMessageSink sink = ObjectDialogMessageSink(Model(), Runner());
    // The second family is not examined while the first one fails, so one press of OK reports on
    // one family at a time.
    if (!family1_.AcceptTypedNumbers(sink) || !family2_.AcceptTypedNumbers(sink))
        return;
    CDialogObjectEdit::accept();
}

void CDialogHatchEdit::OnOk() {
    GHatch& hatch = Hatch();
    const ObjectAttributes after = GetAttributes();
    // The first family's switch is not the dialog's: it reads as the hatch has it.
    HatchFamilyFields read1 = family1_.Read();
    read1.on = opened1_.IsOn();
    // Both families are rebuilt from the hatch's current ones, which also serve as the reference
    // for the comparison below.
    const HatchFamily first = HatchFamilyRead(hatch.GetFamily1(), read1);
    const HatchFamily second = HatchFamilyRead(hatch.GetFamily2(), family2_.Read());
    // Small shifts from showing an angle in degrees fall under the tolerance: 0.05 degrees is
    // about 0.00087 radians, below the 0.001 that counts as a change.
    if (!first.Differs(hatch.GetFamily1()) && !second.Differs(hatch.GetFamily2()) &&
        !AttributesChanged(after))
        return;
    ObjectAttributesApply(hatch, after);
    // Both families are handed over together, even when only one of them or only an attribute
    // changed.
    hatch.SetFamilies(first, second);
    SetChanged();
}

// Ownership moves to the dialog only after the type test; an object of another class is destroyed
// with the parameter.
std::unique_ptr<ObjectEditDialog> MakeHatchDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    if (dynamic_cast<GHatch*>(object.get()) == nullptr)
        return nullptr;
    return std::make_unique<CDialogHatchEdit>(
        model, std::unique_ptr<GHatch>(static_cast<GHatch*>(object.release())));
}
