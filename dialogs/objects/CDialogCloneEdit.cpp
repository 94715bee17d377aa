// The clone property dialog.
#include "dialogs/objects/CDialogCloneEdit.h"

#include <array>
#include <numbers>

#include <QCheckBox>
#include <QLineEdit>

#include "cnc/GCNCKernova.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/ShapeDialogValues.h"
#include "shapes/GClone.h"

namespace {

// Builds the clone dialog from a fixed layout, fills it from the clone and writes the edits back
// on OK. Angle and scale are held in radians and as a factor but shown in degrees and percent, so
// InitDialog and OnOk convert in opposite directions and must change together. OnOk compares the
// converted values with the clone, and the setters run only after WriteCommon agrees.
constexpr double kDegree = std::numbers::pi / 180.0;

constexpr std::array kReferenceControls = {
    ControlSpec{-1, ControlKind::Label, {7, 2, 50, 8}, ObjectDialogStringId::CloneReference},
    ControlSpec{kCloneReference, ControlKind::Edit, {60, 0, 130, 12}, AppStringRef{}, kControlReadOnly},
};

constexpr std::array kCloneControls = {
    ControlSpec{kCloneFlipX, ControlKind::CheckBox, {7, 0, 150, 10}, ObjectDialogStringId::FlipHorizontal},
    ControlSpec{kCloneFlipY, ControlKind::CheckBox, {7, 14, 150, 10}, ObjectDialogStringId::FlipVertical},
    ControlSpec{-1, ControlKind::Label, {7, 32, 44, 8}, ObjectDialogStringId::CloneScaling},
    ControlSpec{kCloneScaling, ControlKind::Edit, {53, 30, 60, 12}},
    ControlSpec{-1, ControlKind::Label, {116, 32, 10, 8}, ObjectDialogStringId::PercentSign},
};

constexpr ObjectDialogLayout kCloneLayout{
    kCloneDialogId, ObjectDialogStringId::ClonePropertiesTitle, 210, 246, QPoint(7, 7), QPoint(93, 226),
    kCloneOk};
constexpr QPoint kFillAt(7, 91);

} // namespace

CDialogCloneEdit::CDialogCloneEdit(GCNCKernova& model, std::unique_ptr<GClone> clone)
    : CDialogFormEdit(model, std::move(clone), kCloneLayout, kFillAt) {
    BuildAt(kReferenceControls, {7, 110});
    BuildPlacement({7, 126}, ObjectDialogStringId::CloneDegrees);
    BuildAt(kCloneControls, {7, 178});
}

CDialogCloneEdit::~CDialogCloneEdit() = default;

// The cast is unchecked: it holds because the constructor takes nothing but a GClone. Object()
// must not be null here, which is why InitDialog tests it first.
GClone& CDialogCloneEdit::Clone() const {
    return static_cast<GClone&>(*Object());
}

void CDialogCloneEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    if (Object() == nullptr)
        return;
    // The clone refers to its source by id, so the lookup can come back empty; the field then
    // shows a fixed text in place of a name.
    const GObject* source = Model().FindObjectById(Clone().SourceId());
    const std::string name = source != nullptr
                                 ? source->GetName()
                                 : std::string(AppText(ObjectDialogStringId::CloneSourceMissing));
    Require<QLineEdit>(kCloneReference).setText(QString::fromUtf8(name));
    ShowNumber(kFormX, Clone().GetPlacement().origin.x);
    ShowNumber(kFormY, Clone().GetPlacement().origin.y);
    ShowNumber(kFormAngle, Clone().CloneAngle() / kDegree);
    Require<QCheckBox>(kCloneFlipX).setChecked(Clone().FlipX());
    Require<QCheckBox>(kCloneFlipY).setChecked(Clone().FlipY());
    ShowNumber(kCloneScaling, Clone().CloneScale() * 100.0);
}

void CDialogCloneEdit::OnOk() {
    const GeoVec3 origin = Clone().GetPlacement().origin;
    const double x = Number(kFormX);
    const double y = Number(kFormY);
    const double angle = Number(kFormAngle) * kDegree;
    // Converted before the comparison, so -50 typed over a shown 50 gives 0.5 again and counts as
    // no change.
    const double scale = CloneScaleFromPercent(Number(kCloneScaling));
    const bool flipX = Require<QCheckBox>(kCloneFlipX).isChecked();
    const bool flipY = Require<QCheckBox>(kCloneFlipY).isChecked();
    const double tiny = GeoFineTolerance();
    const bool changed = GeoDiffersBy(x, origin.x, tiny) || GeoDiffersBy(y, origin.y, tiny) ||
                         GeoDiffersBy(angle, Clone().CloneAngle(), tiny) ||
                         GeoDiffersBy(scale, Clone().CloneScale(), tiny) || flipX != Clone().FlipX() ||
                         flipY != Clone().FlipY();
    // False ends the method before any setter runs, so the clone keeps its geometry.
    if (!WriteCommon(changed))
        return;
    // The placement carries the position alone, with z set to 0; the rotation goes through
    // SetCloneAngle below.
    Clone().SetPlacement(GeoAxesInitAt({x, y, 0.0}));
    Clone().SetFlips(flipX, flipY);
    Clone().SetCloneAngle(angle);
    Clone().SetCloneScale(scale);
}

std::unique_ptr<ObjectEditDialog> MakeCloneDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogCloneEdit, GClone>(model, std::move(object));
}
