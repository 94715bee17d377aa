// The hole circle property dialog.
#include "dialogs/objects/CDialogHoleCircleEdit.h"

#include <array>
#include <cmath>

#include "app/AppTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "dialogs/objects/ShapeDialogValues.h"
#include "shapes/GHoleCircle.h"

namespace {

// Edits a ring of holes through its centre, first hole angle, pitch radius, hole count and hole
// diameter. Opening the dialog converts the stored parameters into field texts, with the radius of
// a hole doubled to a diameter. Confirming checks the count here and leaves the other checks to
// the base class. The write step then compares the fields with the earlier values and passes the
// result to the base's common write, which decides whether placement and parameters are set.
constexpr std::array kHoleControls = {
    ControlSpec{-1, ControlKind::GroupBox, {0, 0, 196, 62}, ObjectDialogStringId::PitchCircle},
    ControlSpec{-1, ControlKind::Label, {7, 16, 50, 8}, ObjectDialogStringId::Centerpoint},
    ControlSpec{-1, ControlKind::Label, {60, 16, 8, 8}, AppStringId::CoordinateX},
    ControlSpec{kFormX, ControlKind::Edit, {70, 14, 54, 12}},
    ControlSpec{-1, ControlKind::Label, {128, 16, 8, 8}, AppStringId::CoordinateY},
    ControlSpec{kFormY, ControlKind::Edit, {138, 14, 54, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 32, 50, 8}, ObjectDialogStringId::AngleLabel},
    ControlSpec{kFormAngle, ControlKind::Edit, {70, 30, 46, 12}},
    ControlSpec{-1, ControlKind::Label, {118, 32, 78, 8}, ObjectDialogStringId::FirstHolePosition},
    ControlSpec{-1, ControlKind::Label, {7, 48, 50, 8}, ObjectDialogStringId::RadiusLabel},
    ControlSpec{kHoleCirclePitchRadius, ControlKind::Edit, {70, 46, 54, 12}},
    ControlSpec{-1, ControlKind::GroupBox, {0, 66, 196, 46}, ObjectDialogStringId::HolesFrame},
    ControlSpec{-1, ControlKind::Label, {7, 82, 60, 8}, ObjectDialogStringId::PointCountLabel},
    ControlSpec{kHoleCircleCount, ControlKind::Edit, {70, 80, 40, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 98, 60, 8}, ObjectDialogStringId::HoleDiameter},
    ControlSpec{kHoleCircleDiameter, ControlKind::Edit, {70, 96, 54, 12}},
};

constexpr ObjectDialogLayout kHoleCircleLayout{
    kHoleCircleDialogId, ObjectDialogStringId::HoleCirclePropertiesTitle, 210, 250, QPoint(7, 7),
    QPoint(93, 230)};
constexpr QPoint kFillAt(7, 91);

} // namespace

CDialogHoleCircleEdit::CDialogHoleCircleEdit(GCNCKernova& model, std::unique_ptr<GHoleCircle> holes)
    : CDialogFormEdit(model, std::move(holes), kHoleCircleLayout, kFillAt) {
    // The rectangles in the table are relative to this origin, which lies below the fill row. The
    // centre's X field at (70, 14), for example, lands at (77, 124).
    BuildAt(kHoleControls, {7, 110});
}

CDialogHoleCircleEdit::~CDialogHoleCircleEdit() = default;

GHoleCircle& CDialogHoleCircleEdit::Holes() const {
    return static_cast<GHoleCircle&>(*Object());
}

void CDialogHoleCircleEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GHoleCircle::Params params = Holes().GetParams();
    ShowPlacement(Holes().GetPlacement());
    ShowNumber(kHoleCirclePitchRadius, params.pitrad);
    ShowNumber(kHoleCircleCount, params.num, 0);
    // The object stores a radius and the field shows a diameter, so 2.5 appears as 5; OnOk halves
    // it again.
    ShowNumber(kHoleCircleDiameter, 2.0 * params.rad);
}

void CDialogHoleCircleEdit::accept() {
    if (Object() != nullptr) {
        // A count left as shown is kept as it is, also one the field would refuse (as a file may
        // hold it).
        const std::optional<double> count = Reading(kHoleCircleCount);
        const uint32_t stored = Holes().GetParams().num;
        // Written as a negated range so that a reading that is not a number is refused as well.
        // With 6 stored, typing 0 is refused, while a stored 0 left untouched passes. A field
        // without a reading skips this test and goes on to the base's checks.
        if (count && *count != stored && !(*count >= 1.0 && *count <= kMaxCountField)) {
            RefuseNumber(kHoleCircleCount, ObjectDialogStringId::CountRefused, stored, 0);
            return;
        }
    }
    CDialogFormEdit::accept();
}

void CDialogHoleCircleEdit::OnOk() {
    const GHoleCircle::Params old = Holes().GetParams();
    const PlacementFields shown = ShownPlacement();
    const PlacementFields edited = EditedPlacementFields();
    GHoleCircle::Params params;
    params.pitrad = Number(kHoleCirclePitchRadius);
    params.rad = Number(kHoleCircleDiameter) / 2.0;
    // A fraction is cut, not rounded: 6.8 becomes 6 holes.
    params.num = static_cast<uint32_t>(std::trunc(Number(kHoleCircleCount)));
    const double tiny = GeoFineTolerance();
    // The placement is compared with what the dialog showed, while the radii and the count are
    // compared with the stored parameters. The count must match exactly; the others have a
    // tolerance, so converting to text and back does not count as an edit.
    const bool changed = GeoDiffersBy(edited.x, shown.x, tiny) || GeoDiffersBy(edited.y, shown.y, tiny) ||
                         GeoDiffersBy(edited.angleDeg, shown.angleDeg, tiny) ||
                         GeoDiffersAtDigits(4, params.pitrad, old.pitrad) ||
                         GeoDiffersAtDigits(4, params.rad, old.rad) || params.num != old.num;
    // The common part always gets its turn, even when `changed` is false, because attributes or
    // fill may have been edited. A false result ends the method before the placement and
    // parameters are touched.
    if (!WriteCommon(changed))
        return;
    Holes().SetPlacement(PlacementAt(edited));
    Holes().SetParams(params);
}

std::unique_ptr<ObjectEditDialog> MakeHoleCircleDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogHoleCircleEdit, GHoleCircle>(model, std::move(object));
}
