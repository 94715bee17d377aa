// The sprocket property dialog.
#include "dialogs/objects/CDialogSprocketEdit.h"

#include <array>

#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/ShapeDialogValues.h"
#include "shapes/GSprocket.h"

namespace {

// Builds the form for a sprocket and carries its tooth data both ways. InitDialog shows the
// sprocket's parameters, and OnOk reads the fields into a new SprocketParams, works out whether
// something changed, and sets it on the sprocket after WriteCommon agrees. The roller is the one
// value converted on the way: the sprocket keeps a radius, the field shows a diameter.
constexpr std::array kToothControls = {
    ControlSpec{-1, ControlKind::GroupBox, {0, 0, 196, 112}, ObjectDialogStringId::ToothProfileFrame},
    ControlSpec{-1, ControlKind::Label, {7, 16, 70, 8}, ObjectDialogStringId::ToothCount},
    ControlSpec{kSprocketTeeth, ControlKind::Edit, {80, 14, 40, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 32, 70, 8}, ObjectDialogStringId::SprocketPitch},
    ControlSpec{kSprocketPitch, ControlKind::Edit, {80, 30, 60, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 48, 70, 8}, ObjectDialogStringId::BoltDiameter},
    ControlSpec{kSprocketRollerDiameter, ControlKind::Edit, {80, 46, 60, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 64, 70, 8}, ObjectDialogStringId::BoltPlay},
    ControlSpec{kSprocketPlay, ControlKind::Edit, {80, 62, 60, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 80, 70, 8}, ObjectDialogStringId::ToothHeight},
    ControlSpec{kSprocketToothHeight, ControlKind::Edit, {80, 78, 60, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 96, 70, 8}, ObjectDialogStringId::HeadFillet},
    ControlSpec{kSprocketTipFillet, ControlKind::Edit, {80, 94, 60, 12}},
};

constexpr ObjectDialogLayout kSprocketLayout{
    kSprocketDialogId, ObjectDialogStringId::SprocketPropertiesTitle, 210, 250, QPoint(7, 7),
    QPoint(93, 230)};
constexpr QPoint kFillAt(7, 91);

} // namespace

CDialogSprocketEdit::CDialogSprocketEdit(GCNCKernova& model, std::unique_ptr<GSprocket> sprocket)
    : CDialogFormEdit(model, std::move(sprocket), kSprocketLayout, kFillAt) {
    // With this origin the frame, 112 high, ends at 222 and stays clear of the buttons at 230.
    BuildAt(kToothControls, {7, 110});
}

CDialogSprocketEdit::~CDialogSprocketEdit() = default;

// Relies on the constructor's parameter type for the cast and on an object being present.
GSprocket& CDialogSprocketEdit::Sprocket() const {
    return static_cast<GSprocket&>(*Object());
}

void CDialogSprocketEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const SprocketParams params = Sprocket().GetParams();
    ShowNumber(kSprocketTeeth, params.z, 0);
    ShowNumber(kSprocketPitch, params.p);
    // A stored radius of 4.25 shows as 8.5, and OnOk halves it back to 4.25. The two factors have
    // to change together.
    ShowNumber(kSprocketRollerDiameter, 2.0 * params.rr);
    ShowNumber(kSprocketPlay, params.sc);
    ShowNumber(kSprocketToothHeight, params.ha);
    ShowNumber(kSprocketTipFillet, params.rk);
}

void CDialogSprocketEdit::OnOk() {
    const SprocketParams old = Sprocket().GetParams();
    SprocketParams params;
    // The old count goes along as the second argument, so old must be read before the fields are
    // evaluated.
    params.z = CountFromField(Number(kSprocketTeeth), old.z);
    params.p = Number(kSprocketPitch);
    params.rr = Number(kSprocketRollerDiameter) / 2.0;
    params.sc = Number(kSprocketPlay);
    params.ha = Number(kSprocketToothHeight);
    params.rk = Number(kSprocketTipFillet);
    const double tiny = GeoFineTolerance();
    // The roller is compared as a radius, so a diameter has to move by twice the tolerance to
    // count as changed.
    const bool changed = params.z != old.z || GeoDiffersBy(params.p, old.p, tiny) ||
                         GeoDiffersBy(params.rr, old.rr, tiny) || GeoDiffersBy(params.sc, old.sc, tiny) ||
                         GeoDiffersBy(params.ha, old.ha, tiny) || GeoDiffersBy(params.rk, old.rk, tiny);
    if (!WriteCommon(changed))
        return;
    // Replaces the whole parameter set, which is why each member used here is read above even when
    // only one field was edited.
    Sprocket().SetParams(params);
}

// The object is taken by value, so the caller gives up ownership whatever comes back.
std::unique_ptr<ObjectEditDialog> MakeSprocketDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogSprocketEdit, GSprocket>(model, std::move(object));
}
