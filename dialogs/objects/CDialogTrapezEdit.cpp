// The trapezoid property dialog.
#include "dialogs/objects/CDialogTrapezEdit.h"

#include <array>

#include "dialogs/objects/ObjectDialogTexts.h"
#include "shapes/GTrapez.h"

namespace {

// Positions are relative to the frame's corner, and the constructor places the block at (7, 160).
// The frame is taller than its three rows so that the corner controls, placed at 224, still lie
// inside its lower edge at 272.
constexpr std::array kDimensionControls = {
    ControlSpec{-1, ControlKind::GroupBox, {0, 0, 196, 112}, ObjectDialogStringId::DimensionsFrame},
    ControlSpec{-1, ControlKind::Label, {7, 16, 60, 8}, ObjectDialogStringId::BaseLength},
    ControlSpec{kTrapezBase, ControlKind::Edit, {69, 14, 70, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 32, 60, 8}, ObjectDialogStringId::HeightLabel},
    ControlSpec{kTrapezHeight, ControlKind::Edit, {69, 30, 70, 12}},
    ControlSpec{-1, ControlKind::Label, {7, 48, 60, 8}, ObjectDialogStringId::TopLength},
    ControlSpec{kTrapezTop, ControlKind::Edit, {69, 46, 70, 12}},
};

constexpr ObjectDialogLayout kTrapezLayout{
    kTrapezDialogId, ObjectDialogStringId::TrapezPropertiesTitle, 210, 298, QPoint(7, 7), QPoint(93, 278)};
constexpr QPoint kFillAt(7, 91);

} // namespace

CDialogTrapezEdit::CDialogTrapezEdit(GCNCKernova& model, std::unique_ptr<GTrapez> trapez)
    : CDialogFormEdit(model, std::move(trapez), kTrapezLayout, kFillAt) {
    BuildPlacement({7, 110});
    BuildAt(kDimensionControls, {7, 160});
    BuildCorner({7, 224}, ObjectDialogStringId::CornerCaption);
}

CDialogTrapezEdit::~CDialogTrapezEdit() = default;

// The constructor takes only a GTrapez, so the static cast holds, but the object must not be null.
GTrapez& CDialogTrapezEdit::Trapez() const {
    return static_cast<GTrapez&>(*Object());
}

void CDialogTrapezEdit::InitDialog() {
    CDialogFormEdit::InitDialog();
    // Trapez() dereferences the object, so this test has to come before its first use.
    if (Object() == nullptr)
        return;
    const GTrapez::Params params = Trapez().GetParams();
    ShowPlacement(Trapez().GetPlacement());
    // In the parameters, length1 is the base, width the height and length2 the top length.
    ShowNumber(kTrapezBase, params.length1);
    ShowNumber(kTrapezHeight, params.width);
    ShowNumber(kTrapezTop, params.length2);
    ShowCorner(params.corner, params.param);
}

// Works on a copy of the old parameters, so whatever the dialog does not show is carried over.
// Lengths are compared at four digits, the corner mode exactly.
void CDialogTrapezEdit::OnOk() {
    const GTrapez::Params old = Trapez().GetParams();
    const PlacementFields shown = ShownPlacement();
    const PlacementFields edited = EditedPlacementFields();
    GTrapez::Params params = old;
    params.length1 = Number(kTrapezBase);
    params.width = Number(kTrapezHeight);
    params.length2 = Number(kTrapezTop);
    params.param = Number(kFormCornerParam);
    params.corner = EditedCornerMode(old.corner);
    const bool valuesChanged = PlacementFieldsDiffer(shown, edited, 1e-4) ||
                               GeoDiffersAtDigits(4, params.length1, old.length1) ||
                               GeoDiffersAtDigits(4, params.width, old.width) ||
                               GeoDiffersAtDigits(4, params.length2, old.length2) ||
                               GeoDiffersAtDigits(4, params.param, old.param) || params.corner != old.corner;
    // The result goes to WriteCommon, so a change in the dimensions alone is reported too. When it
    // returns false, placement and parameters are left untouched.
    if (!WriteCommon(valuesChanged))
        return;
    // The placement keeps its own z axis: a mirrored trapezoid stays mirrored.
    Trapez().SetPlacement(EditedPlacement(Trapez().GetPlacement(), shown, edited));
    Trapez().SetParams(params);
}

std::unique_ptr<ObjectEditDialog> MakeTrapezDialog(GCNCKernova& model, std::unique_ptr<GObject> object) {
    return MakeFormDialog<CDialogTrapezEdit, GTrapez>(model, std::move(object));
}
