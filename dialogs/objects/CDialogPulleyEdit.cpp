// The pulley property dialog.
#include "dialogs/objects/CDialogPulleyEdit.h"

#include <array>

#include <QComboBox>

#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/ShapeDialogValues.h"
#include "shapes/GPulley.h"

namespace {

// Edits the tooth count and the belt pitch of a pulley. The profile list stands for the pitch:
// InitDialog selects the entry belonging to the pulley's pitch, and OnOk turns the chosen index
// back into a pitch. The order of kPulleyProfileNames must therefore agree with both index
// conversions.
constexpr std::array kPulleyControls = {
    ControlSpec{-1, ControlKind::Label, {7, 2, 70, 8}, ObjectDialogStringId::ToothCount},
    ControlSpec{kPulleyTeeth, ControlKind::Edit, {80, 0, 40, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 18, 70, 8}, ObjectDialogStringId::PulleyProfile},
    ControlSpec{kPulleyProfile, ControlKind::ListCombo, {80, 16, 60, 60}},
};

constexpr ObjectDialogLayout kPulleyLayout{
    kPulleyDialogId, ObjectDialogStringId::PulleyPropertiesTitle, 210, 172, QPoint(7, 7), QPoint(93, 152)};
constexpr QPoint kFillAt(7, 91);

} // namespace

CDialogPulleyEdit::CDialogPulleyEdit(GCNCKernova& model, std::unique_ptr<GPulley> pulley)
    : CDialogFormEdit(model, std::move(pulley), kPulleyLayout, kFillAt) {
    BuildAt(kPulleyControls, {7, 112});
}

CDialogPulleyEdit::~CDialogPulleyEdit() = default;

GPulley& CDialogPulleyEdit::Pulley() const {
    return static_cast<GPulley&>(*Object());
}

void CDialogPulleyEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    // Pulley() dereferences the object, so nothing below may run without one.
    if (Object() == nullptr)
        return;
    ShowNumber(kPulleyTeeth, Pulley().ToothCount(), 0);
    auto* profiles = Control<QComboBox>(kPulleyProfile);
    // Emptied first, so running InitDialog again does not list the names twice.
    profiles->clear();
    for (const std::string_view name : kPulleyProfileNames)
        profiles->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    // The selection has to follow the filling, as an empty list has no entry to select.
    profiles->setCurrentIndex(PulleyProfileIndex(Pulley().Pitch()));
}

void CDialogPulleyEdit::OnOk() {
    const uint32_t count = CountFromField(Number(kPulleyTeeth), Pulley().ToothCount());
    const double pitch = PulleyPitchOfIndex(Require<QComboBox>(kPulleyProfile).currentIndex());
    // The count is an integer and compared exactly; the pitch is a floating-point value obtained
    // from the index, so it gets a tolerance.
    const bool changed =
        count != Pulley().ToothCount() || GeoDiffersBy(pitch, Pulley().Pitch(), GeoFineTolerance());
    if (!WriteCommon(changed))
        return;
    Pulley().SetParams(count, pitch);
}

std::unique_ptr<ObjectEditDialog> MakePulleyDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogPulleyEdit, GPulley>(model, std::move(object));
}
