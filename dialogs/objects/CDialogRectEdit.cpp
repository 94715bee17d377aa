// The rectangle property dialog.
#include "dialogs/objects/CDialogRectEdit.h"

#include <array>

#include <QCheckBox>

#include "dialogs/objects/ObjectDialogTexts.h"
#include "shapes/GRect.h"

namespace {

// Edits a rectangle's placement, size, centring and corner shape. The X and Y fields stand for a
// reference point that depends on the centring, so a click on a centring box rewrites them at
// once, while the rectangle itself stays untouched until OK. The members centerH_ and centerV_
// remember which centring the fields currently express; InitDialog sets them and CentringClicked
// keeps them in step. OnOk then takes fields and boxes as they stand.
constexpr std::array kDimensionControls = {
    ControlSpec{-1, ControlKind::GroupBox, {0, 0, 196, 96}, ObjectDialogStringId::DimensionsFrame},
    ControlSpec{-1, ControlKind::Label, {7, 16, 60, 8}, ObjectDialogStringId::LengthX},
    ControlSpec{kRectLength, ControlKind::Edit, {69, 14, 70, 12}},
    ControlSpec{kRectCenterH, ControlKind::CheckBox, {143, 15, 50, 10}, ObjectDialogStringId::Centered},
    ControlSpec{-1, ControlKind::Label, {7, 32, 60, 8}, ObjectDialogStringId::WidthY},
    ControlSpec{kRectWidth, ControlKind::Edit, {69, 30, 70, 12}},
    ControlSpec{kRectCenterV, ControlKind::CheckBox, {143, 31, 50, 10}, ObjectDialogStringId::Centered},
};

// The attribute block, the fill row, the position and dimensions boxes, OK and Cancel.
constexpr ObjectDialogLayout kRectLayout{
    kRectDialogId, ObjectDialogStringId::RectanglePropertiesTitle, 210, 282, QPoint(7, 7), QPoint(93, 262)};
constexpr QPoint kFillAt(7, 91);

} // namespace

CDialogRectEdit::CDialogRectEdit(GCNCKernova& model, std::unique_ptr<GRect> rect)
    : CDialogFormEdit(model, std::move(rect), kRectLayout, kFillAt) {
    BuildPlacement({7, 110});
    BuildAt(kDimensionControls, {7, 160});
    // 208 is 48 below the top of the dimensions box at 160: under its second row, which ends at
    // 42, and still inside its height of 96.
    BuildCorner({7, 208}, ObjectDialogStringId::CornerShape);
    for (const int id : {kRectCenterH, kRectCenterV})
        Notifications().On(id, ControlNotice::Click, [this] { CentringClicked(); });
}

CDialogRectEdit::~CDialogRectEdit() = default;

GRect& CDialogRectEdit::Rect() const {
    return static_cast<GRect&>(*Object());
}

void CDialogRectEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    if (Object() == nullptr)
        return;
    const GRect::Params params = Rect().GetParams();
    ShowPlacement(Rect().GetPlacement());
    ShowNumber(kRectLength, params.length);
    ShowNumber(kRectWidth, params.width);
    // Any nonzero stored value counts as centred. These members must match the boxes from the
    // start, since CentringClicked works from the difference between the two.
    centerH_ = params.centerh != 0;
    centerV_ = params.centerv != 0;
    Require<QCheckBox>(kRectCenterH).setChecked(centerH_);
    Require<QCheckBox>(kRectCenterV).setChecked(centerV_);
    ShowCorner(params.corner, params.param);
}

// Compares the boxes with the remembered centring and moves the origin by the difference. With a
// length of 100, ticking the length's box moves the origin by 50 along the length, and clearing it
// moves it back.
void CDialogRectEdit::CentringClicked() {
    const bool h = Require<QCheckBox>(kRectCenterH).isChecked();
    const bool v = Require<QCheckBox>(kRectCenterV).isChecked();
    const std::optional<double> x = Reading(kFormX);
    const std::optional<double> y = Reading(kFormY);
    const std::optional<double> angle = Reading(kFormAngle);
    const std::optional<double> length = Reading(kRectLength);
    const std::optional<double> width = Reading(kRectWidth);
    // While a field is no number the origin cannot move; the states then stay as the X and Y
    // fields stand for them, and a later click moves by what the boxes then differ from them.
    if (!x || !y || !angle || !length || !width)
        return;
    // The origin and the axes as the fields give them.
    const GeoAxes placement =
        EditedPlacement(Rect().GetPlacement(), ShownPlacement(), PlacementFields{*x, *y, *angle});
    const GeoVec3 origin =
        placement.origin + CentringShift(placement, centerH_, h, centerV_, v, *length, *width);
    // The shift follows the rectangle's own axes, so on a turned rectangle a single box can change
    // both X and Y.
    ShowNumber(kFormX, origin.x);
    ShowNumber(kFormY, origin.y);
    // Taken over only once the fields hold the moved origin; otherwise the next click would apply
    // the same step again.
    centerH_ = h;
    centerV_ = v;
}

void CDialogRectEdit::OnOk() {
    const GRect::Params old = Rect().GetParams();
    const PlacementFields shown = ShownPlacement();
    const PlacementFields edited = EditedPlacementFields();
    // Starting from a copy lets a parameter that is not assigned below keep its stored value.
    GRect::Params params = old;
    params.length = Number(kRectLength);
    params.width = Number(kRectWidth);
    params.param = Number(kFormCornerParam);
    params.corner = EditedCornerMode(old.corner);
    params.centerh = Require<QCheckBox>(kRectCenterH).isChecked() ? 1 : 0;
    params.centerv = Require<QCheckBox>(kRectCenterV).isChecked() ? 1 : 0;
    // The centring flags are compared as yes or no: a stored 2 with its box still ticked is no
    // change, although params then holds 1.
    const bool valuesChanged =
        PlacementFieldsDiffer(shown, edited, 1e-6) || GeoDiffersAtDigits(4, params.length, old.length) ||
        GeoDiffersAtDigits(4, params.width, old.width) || GeoDiffersAtDigits(4, params.param, old.param) ||
        params.corner != old.corner || (params.centerh != 0) != (old.centerh != 0) ||
        (params.centerv != 0) != (old.centerv != 0);
    if (!WriteCommon(valuesChanged))
        return;
    // The present placement goes in with both sets of fields, so it has to be read before
    // SetPlacement replaces it.
    Rect().SetPlacement(EditedPlacement(Rect().GetPlacement(), shown, edited));
    Rect().SetParams(params);
}

std::unique_ptr<ObjectEditDialog> MakeRectDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogRectEdit, GRect>(model, std::move(object));
}
