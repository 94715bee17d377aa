// The sector property dialog.
#include "dialogs/objects/CDialogSectorEdit.h"

#include <array>

#include "app/AppTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "shapes/GSector.h"

namespace {

// Presents a sector's single arc as centre, radius, base angle and opening angle, and builds a new
// arc from these fields on OK. InitDialog converts the arc and keeps the result in shown_, which
// OnOk later uses as the reference for detecting edits. The conversion back can fail, and it is
// tried before anything is written.
constexpr std::array kSectorControls = {
    ControlSpec{-1, ControlKind::GroupBox, {0, 0, 196, 46}, ObjectDialogStringId::PointPosition},
    ControlSpec{-1, ControlKind::Label, {7, 13, 80, 8}, ObjectDialogStringId::Centerpoint},
    ControlSpec{-1, ControlKind::Label, {7, 29, 8, 8}, AppStringId::CoordinateX},
    ControlSpec{kSectorX, ControlKind::Edit, {17, 27, 70, 12}},
    ControlSpec{-1, ControlKind::Label, {97, 29, 8, 8}, AppStringId::CoordinateY},
    ControlSpec{kSectorY, ControlKind::Edit, {107, 27, 70, 12}},
    ControlSpec{-1, ControlKind::GroupBox, {0, 50, 196, 64}, ObjectDialogStringId::DimensionsFrame},
    ControlSpec{-1, ControlKind::Label, {7, 66, 64, 8}, ObjectDialogStringId::RadiusLabel},
    ControlSpec{kSectorRadius, ControlKind::Edit, {73, 64, 70, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 82, 64, 8}, ObjectDialogStringId::BaseAngle},
    ControlSpec{kSectorBaseAngle, ControlKind::Edit, {73, 80, 70, 12}},
    ControlSpec{-1, ControlKind::Label, {145, 82, 8, 8}, ObjectDialogStringId::DegreeSign},
    ControlSpec{-1, ControlKind::Label, {7, 98, 64, 8}, ObjectDialogStringId::OpeningAngle},
    ControlSpec{kSectorOpening, ControlKind::Edit, {73, 96, 70, 12}},
    ControlSpec{-1, ControlKind::Label, {145, 98, 8, 8}, ObjectDialogStringId::DegreeSign},
};

// The dimensions box starts at 110 + 50 = 160 and is 64 high, so it ends at 224, above the 230
// given for the last point.
constexpr ObjectDialogLayout kSectorLayout{
    kSectorDialogId, ObjectDialogStringId::SectorPropertiesTitle, 210, 250, QPoint(7, 7), QPoint(93, 230)};
constexpr QPoint kFillAt(7, 91);

// One tolerance serves lengths and angles in degrees alike.
bool Differs(double a, double b) {
    return GeoDiffersBy(a, b, 0.01 * gTolerance);
}

} // namespace

CDialogSectorEdit::CDialogSectorEdit(GCNCKernova& model, std::unique_ptr<GSector> sector)
    : CDialogFormEdit(model, std::move(sector), kSectorLayout, kFillAt) {
    BuildAt(kSectorControls, {7, 110});
}

CDialogSectorEdit::~CDialogSectorEdit() = default;

GSector& CDialogSectorEdit::Sector() const {
    return static_cast<GSector&>(*Object());
}

void CDialogSectorEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    if (Object() == nullptr)
        return;
    // Kept for OnOk, which compares fields with fields and so needs no second conversion of the
    // arc.
    shown_ = SectorFieldsOf(Sector().GetSegment());
    ShowNumber(kSectorX, shown_.x);
    ShowNumber(kSectorY, shown_.y);
    ShowNumber(kSectorRadius, shown_.radius);
    ShowNumber(kSectorBaseAngle, shown_.baseDeg);
    ShowNumber(kSectorOpening, shown_.openingDeg);
}

void CDialogSectorEdit::OnOk() {
    // The values are given by position, so their order must follow the members of SectorFields.
    const SectorFields edited{Number(kSectorX), Number(kSectorY), Number(kSectorRadius),
                              Number(kSectorBaseAngle), Number(kSectorOpening)};
    // No segment means these values describe no arc. Returning ahead of WriteCommon leaves the
    // attributes and the fill unwritten too, not just the arc.
    const std::optional<GeoSeg> segment = SectorSegmentOf(edited);
    if (!segment)
        return;
    const bool valuesChanged =
        Differs(edited.x, shown_.x) || Differs(edited.y, shown_.y) || Differs(edited.radius, shown_.radius) ||
        Differs(edited.baseDeg, shown_.baseDeg) || Differs(edited.openingDeg, shown_.openingDeg);
    // WriteCommon is called even when the arc is unchanged, and false from it leaves the arc
    // alone.
    if (!WriteCommon(valuesChanged))
        return;
    // The arc has to be set first, so that BuildShape works from the new one.
    Sector().SetArc(*segment);
    Sector().BuildShape();
}

std::unique_ptr<ObjectEditDialog> MakeSectorDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogSectorEdit, GSector>(model, std::move(object));
}
