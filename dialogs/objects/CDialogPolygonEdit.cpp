// The regular polygon property dialog.
#include "dialogs/objects/CDialogPolygonEdit.h"

#include <array>
#include <cmath>

#include "dialogs/objects/ObjectDialogTexts.h"
#include "shapes/GPolygon.h"

namespace {

// Positions are relative to the frame's corner, and BuildAt moves them to {7, 160}: the count
// field at {87, 14} lands at {94, 174}. The frame is 112 high and ends at 272, so it also encloses
// the corner block that starts at 224.
constexpr std::array kDimensionControls = {
    ControlSpec{-1, ControlKind::GroupBox, {0, 0, 196, 112}, ObjectDialogStringId::DimensionsFrame},
    ControlSpec{-1, ControlKind::Label, {7, 16, 78, 8}, ObjectDialogStringId::CornerCount},
    ControlSpec{kPolygonCount, ControlKind::Edit, {87, 14, 40, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 32, 78, 8}, ObjectDialogStringId::WrenchSize},
    ControlSpec{kPolygonWrenchSize, ControlKind::Edit, {87, 30, 70, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 48, 78, 8}, ObjectDialogStringId::OuterRadius},
    ControlSpec{kPolygonRadius, ControlKind::Edit, {87, 46, 70, 12}},
};

constexpr ObjectDialogLayout kPolygonLayout{
    kPolygonDialogId, ObjectDialogStringId::PolygonPropertiesTitle, 210, 298, QPoint(7, 7), QPoint(93, 278)};
constexpr QPoint kFillAt(7, 91);

} // namespace

CDialogPolygonEdit::CDialogPolygonEdit(GCNCKernova& model, std::unique_ptr<GPolygon> polygon)
    : CDialogFormEdit(model, std::move(polygon), kPolygonLayout, kFillAt) {
    BuildPlacement({7, 110});
    BuildAt(kDimensionControls, {7, 160});
    BuildCorner({7, 224}, ObjectDialogStringId::CornerShape);
    // Wrench size and radius are two views of one dimension, so leaving one recomputes the other
    // with the current corner count. A text that gives no number leaves the other field alone.
    OnLeave(kPolygonWrenchSize, [this] {
        if (const std::optional<double> size = Reading(kPolygonWrenchSize))
            ShowNumber(kPolygonRadius, PolygonRadiusFromWrenchSize(*size, Corners()));
    });
    OnLeave(kPolygonRadius, [this] {
        if (const std::optional<double> radius = Reading(kPolygonRadius))
            ShowNumber(kPolygonWrenchSize, PolygonWrenchSize(*radius, Corners()));
    });
}

CDialogPolygonEdit::~CDialogPolygonEdit() = default;

GPolygon& CDialogPolygonEdit::Polygon() const {
    return static_cast<GPolygon&>(*Object());
}

// Gives the two leave handlers a usable count while the field may hold anything. An empty,
// non-finite or huge entry falls back to the stored count; 5.9 counts as 5 and 2 as 3.
int CDialogPolygonEdit::Corners() const {
    const std::optional<double> count = Reading(kPolygonCount);
    // The bound keeps the cast below defined, since converting a double outside the range of int
    // is undefined behaviour.
    if (!count || !std::isfinite(*count) || std::fabs(*count) > 1e9)
        return storedCount_;
    return PolygonCornerCount(static_cast<int>(std::trunc(*count)));
}

void CDialogPolygonEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GPolygon::Params params = Polygon().GetParams();
    // Set before the fields are filled, because Corners falls back on it and OnOk compares the
    // count field with it.
    storedCount_ = PolygonCornerCount(params.num);
    ShowPlacement(Polygon().GetPlacement());
    ShowNumber(kPolygonCount, storedCount_, 0);
    // The wrench size is not among the stored parameters and is worked out from the radius. OnOk
    // accordingly reads only the radius.
    ShowNumber(kPolygonWrenchSize, PolygonWrenchSize(params.radius, storedCount_));
    ShowNumber(kPolygonRadius, params.radius);
    ShowCorner(params.corner, params.param);
}

void CDialogPolygonEdit::OnOk() {
    const GPolygon::Params old = Polygon().GetParams();
    const PlacementFields shown = ShownPlacement();
    const PlacementFields edited = EditedPlacementFields();
    const double tiny = 0.01 * gTolerance;
    GPolygon::Params params = old;
    // A count left as shown keeps the stored one, also a count below three that the field shows
    // as three.
    if (Number(kPolygonCount) != storedCount_)
        params.num = PolygonCornerCount(Count(kPolygonCount));
    params.radius = Number(kPolygonRadius);
    params.param = Number(kFormCornerParam);
    params.corner = EditedCornerMode(old.corner);
    // The radius is compared at four digits and the other measures within a hundredth of
    // gTolerance, so tiny differences from showing and reading a number do not count as edits. The
    // count and the corner mode must match exactly.
    const bool valuesChanged =
        PlacementFieldsDiffer(shown, edited, tiny) || GeoDiffersAtDigits(4, params.radius, old.radius) ||
        GeoDiffersBy(params.param, old.param, tiny) || params.num != old.num || params.corner != old.corner;
    // WriteCommon learns whether the values changed and settles whether anything is written. When
    // it returns false, placement and parameters stay untouched.
    if (!WriteCommon(valuesChanged))
        return;
    Polygon().SetPlacement(PlacementAt(edited));
    Polygon().SetParams(params);
}

std::unique_ptr<ObjectEditDialog> MakePolygonDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogPolygonEdit, GPolygon>(model, std::move(object));
}
