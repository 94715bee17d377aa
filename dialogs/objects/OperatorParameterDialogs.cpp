// The thickening, wall, scaling, circuit and rotary pattern dialogs: their tables and records.
#include "dialogs/objects/OperatorParameterDialogs.h"

#include <array>
#include <cmath>

#include "app/AppTexts.h"
#include "app/document/ObjectEditDialog.h"
#include "dialogs/objects/CDialogOperatorEdit.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "shapes/GOpCircuit.h"
#include "shapes/GOpRotPatt.h"
#include "shapes/GOpScale.h"
#include "shapes/GOpThick.h"
#include "shapes/GOpWall.h"

namespace {

// Builds seven operator property dialogs from tables rather than from a class each. For each
// dialog a plain record holds the edited values, a row table places the controls and binds them to
// the record's members, and a form joins a layout and the rows with three functions: one fills the
// record from the operator, one tells whether the record differs from the operator, and one writes
// it back. RegisterOperatorParameterDialogs passes the forms to RegisterForm, which stores a
// factory under each form's template id. The factories keep references to the forms, which works
// because the forms are constants with static storage.
constexpr int kTop = kOperatorOwnTop;
// A labelled field in the parameter box, `row` lines below its caption.
constexpr QRect LabelAt(int row, int width = 100) {
    return {14, kTop + 14 + 14 * row, width, 8};
}
// The field starts 2 units above its label and is 4 units taller, so both share a centre line: in
// row 0 the label spans kTop + 14 to kTop + 22 and the field kTop + 12 to kTop + 24, both centred
// on kTop + 18.
constexpr QRect FieldAt(int row) {
    return {118, kTop + 12 + 14 * row, 70, 12};
}

// ---- Thickening ----

struct ThickValues {
    double thickness = 0.0;
    bool sharp = false;
};

// The rows with id -1 have no binding, so they carry no value. The check box sits at kTop + 28,
// the height LabelAt(1) gives a second line. The box height 44 appears again in the layout of
// kThickForm, so the two must change together.
constexpr std::array kThickRows = {
    DialogRow<ThickValues>{{-1, ControlKind::GroupBox, {7, kTop, 196, 44}, AppStringId::ValuesCaption}},
    DialogRow<ThickValues>{{-1, ControlKind::Label, LabelAt(0), ObjectDialogStringId::ThickeningThickness}},
    DialogRow<ThickValues>{{kOperatorThickness, ControlKind::Edit, FieldAt(0)},
                           BindNumber(&ThickValues::thickness, 4)},
    DialogRow<ThickValues>{{kOperatorSharpEdges,
                            ControlKind::CheckBox,
                            {14, kTop + 28, 150, 10},
                            ObjectDialogStringId::KeepSharpEdges},
                           Bind(&ThickValues::sharp)},
};

constexpr OperatorFieldsForm<GOpThick, ThickValues> kThickForm{
    OperatorDialogLayout(kThickDialogId, ObjectDialogStringId::ThickeningPropertiesTitle, 44),
    kThickRows,
    [](const GOpThick& op) {
        return ThickValues{op.Thickness(), op.Sharp()};
    },
    [](const GOpThick& op, const ThickValues& v) {
        // The signed thicknesses are compared, so -2 typed over 2 is a difference of 4, while the
        // wall dialog takes the same entry as unchanged.
        return DimensionDiffers(v.thickness, op.Thickness()) || v.sharp != op.Sharp();
    },
    [](GOpThick& op, const ThickValues& v) {
        op.SetThickness(v.thickness);
        op.SetSharp(v.sharp);
    },
};

// ---- Wall ----

struct WallValues {
    double thickness = 0.0;
    // 2 is the symmetric button, the choice WallChoiceOfSide also gives for a side that is neither
    // -1 nor 1.
    int side = 2; // WallChoiceOfSide
    bool sharp = false;
};

// The three radio buttons share the member `side`, and their rows stand in the order of the
// choices 0, 1 and 2 of WallChoiceOfSide; keep both orders in step.
constexpr std::array kWallRows = {
    DialogRow<WallValues>{{-1, ControlKind::GroupBox, {7, kTop, 196, 72}, AppStringId::ValuesCaption}},
    DialogRow<WallValues>{{-1, ControlKind::Label, LabelAt(0), ObjectDialogStringId::WallThickness}},
    DialogRow<WallValues>{{kOperatorThickness, ControlKind::Edit, FieldAt(0)},
                          BindNumber(&WallValues::thickness, 4)},
    DialogRow<WallValues>{
        {kWallToOuter, ControlKind::RadioButton, {14, kTop + 28, 90, 10}, ObjectDialogStringId::WallToOuter},
        Bind(&WallValues::side)},
    DialogRow<WallValues>{
        {kWallToInner, ControlKind::RadioButton, {106, kTop + 28, 90, 10}, ObjectDialogStringId::WallToInner},
        Bind(&WallValues::side)},
    DialogRow<WallValues>{{kWallSymmetric,
                           ControlKind::RadioButton,
                           {14, kTop + 42, 90, 10},
                           ObjectDialogStringId::WallSymmetric},
                          Bind(&WallValues::side)},
    DialogRow<WallValues>{{kOperatorSharpEdges,
                           ControlKind::CheckBox,
                           {14, kTop + 56, 150, 10},
                           ObjectDialogStringId::KeepSharpEdges},
                          Bind(&WallValues::sharp)},
};

// A thickness the user typed is stored as its magnitude; one left as shown stays as the wall has
// it, and the side is written only when another button was chosen.
bool WallThicknessTyped(const GOpWall& op, const WallValues& v) {
    // The comparison is exact and keeps the sign. A wall holding -2 reads as -2 and counts as
    // untouched; comparing magnitudes with the stored value instead would see 2 against -2 and
    // report a change nobody made.
    return v.thickness != op.Thickness();
}

constexpr OperatorFieldsForm<GOpWall, WallValues> kWallForm{
    OperatorDialogLayout(kWallDialogId, ObjectDialogStringId::WallPropertiesTitle, 72),
    kWallRows,
    [](const GOpWall& op) {
        return WallValues{op.Thickness(), WallChoiceOfSide(op.Side()), op.Sharp()};
    },
    [](const GOpWall& op, const WallValues& v) {
        // Both thickness tests are needed: -2 typed over a stored 2 counts as typed, but its
        // magnitude equals the stored value, so the entry alone causes no write.
        return (WallThicknessTyped(op, v) && DimensionDiffers(std::fabs(v.thickness), op.Thickness())) ||
               v.side != WallChoiceOfSide(op.Side()) || v.sharp != op.Sharp();
    },
    [](GOpWall& op, const WallValues& v) {
        if (WallThicknessTyped(op, v))
            op.SetThickness(std::fabs(v.thickness));
        // Comparing choices rather than sides preserves an unusual stored side: a side of 7 shows
        // as choice 2, and while that button stays chosen the 7 is not replaced by 0.
        if (v.side != WallChoiceOfSide(op.Side()))
            op.SetSide(WallSideOfChoice(v.side));
        op.SetSharp(v.sharp);
    },
};

// ---- Scaling ----

struct ScaleValues {
    double ratio = 1.0;
};

constexpr std::array kScaleRows = {
    DialogRow<ScaleValues>{{-1, ControlKind::GroupBox, {7, kTop, 196, 30}, AppStringId::ValuesCaption}},
    DialogRow<ScaleValues>{{-1, ControlKind::Label, LabelAt(0), ObjectDialogStringId::ScaleFactor}},
    DialogRow<ScaleValues>{{kScaleFactor, ControlKind::Edit, FieldAt(0)}, BindNumber(&ScaleValues::ratio, 4)},
};

// The typed ratio is compared with the operator's own ratio, not with its four-decimal text, and
// an entry within 0.01 x gTolerance of it is no change.
constexpr OperatorFieldsForm<GOpScale, ScaleValues> kScaleForm{
    OperatorDialogLayout(kScalingDialogId, ObjectDialogStringId::ScalingPropertiesTitle, 30),
    kScaleRows,
    [](const GOpScale& op) { return ScaleValues{op.Ratio()}; },
    [](const GOpScale& op, const ScaleValues& v) { return DimensionDiffers(v.ratio, op.Ratio()); },
    [](GOpScale& op, const ScaleValues& v) { op.SetRatio(v.ratio); },
};

// ---- Circuit ----

// All three dimensions; each dialog shows some of them, and the ones it does not show stay as the
// operator has them, so they never differ.
struct CircuitValues {
    double width = 0.0;
    double land = 0.0;
    double bore = 0.0;
};

using CircuitRow = DialogRow<CircuitValues>;
// The height is 16 plus 14 for each row: 58 for three rows, 44 for two and 30 for one. The layouts
// of the three circuit forms repeat these numbers.
constexpr CircuitRow CircuitBox(int rows) {
    return {
        {-1, ControlKind::GroupBox, {7, kTop, 196, 16 + 14 * rows}, ObjectDialogStringId::CircuitDimensions}};
}
// The label and the field of one dimension, `row` lines down the box.
constexpr std::array<CircuitRow, 2> CircuitField(int row, int id, AppStringRef label,
                                                 double CircuitValues::*value) {
    return {CircuitRow{{-1, ControlKind::Label, LabelAt(row), label}},
            CircuitRow{{id, ControlKind::Edit, FieldAt(row)}, BindNumber(value, 4)}};
}

// Each pair holds the label at [0] and the field at [1]. The tables below are flat arrays of rows,
// so they list the two elements separately.
constexpr auto kWidthRow0 =
    CircuitField(0, kCircuitWidth, ObjectDialogStringId::CircuitWidth, &CircuitValues::width);
constexpr auto kLandRow1 =
    CircuitField(1, kCircuitLandDiameter, ObjectDialogStringId::CircuitLandDiameter, &CircuitValues::land);
constexpr auto kBoreRow2 =
    CircuitField(2, kCircuitBoreDiameter, ObjectDialogStringId::CircuitBoreDiameter, &CircuitValues::bore);
// The same control and record member as kBoreRow2, but on the first line, because the bore dialog
// shows no other dimension above it.
constexpr auto kBoreRow0 =
    CircuitField(0, kCircuitBoreDiameter, ObjectDialogStringId::CircuitBoreDiameter, &CircuitValues::bore);

constexpr std::array kCircuitRows = {CircuitBox(3), kWidthRow0[0], kWidthRow0[1], kLandRow1[0],
                                     kLandRow1[1],  kBoreRow2[0],  kBoreRow2[1]};
constexpr std::array kCircuitPathRows = {CircuitBox(2), kWidthRow0[0], kWidthRow0[1], kLandRow1[0],
                                         kLandRow1[1]};
constexpr std::array kCircuitBoreRows = {CircuitBox(1), kBoreRow0[0], kBoreRow0[1]};

// The values are matched to the members by position, so this order must follow width, land, bore
// in CircuitValues.
CircuitValues CircuitValuesOf(const GOpCircuit& op) {
    return {op.TrackWidth(), op.PadDiameter(), op.DrillDiameter()};
}

bool CircuitValuesDiffer(const GOpCircuit& op, const CircuitValues& v) {
    return DimensionDiffers(v.width, op.TrackWidth()) || DimensionDiffers(v.land, op.PadDiameter()) ||
           DimensionDiffers(v.bore, op.DrillDiameter());
}

constexpr OperatorFieldsForm<GOpCircuit, CircuitValues> kCircuitForm{
    OperatorDialogLayout(kCircuitDialogId, ObjectDialogStringId::CircuitPropertiesTitle, 58),
    kCircuitRows,
    CircuitValuesOf,
    CircuitValuesDiffer,
    [](GOpCircuit& op, const CircuitValues& v) {
        op.SetTrackWidth(v.width);
        op.SetPadDiameter(v.land);
        op.SetDrillDiameter(v.bore);
    },
};

constexpr OperatorFieldsForm<GOpCircuit, CircuitValues> kCircuitPathForm{
    OperatorDialogLayout(kCircuitPathDialogId, ObjectDialogStringId::CircuitPathPropertiesTitle, 44),
    kCircuitPathRows,
    CircuitValuesOf,
    CircuitValuesDiffer,
    [](GOpCircuit& op, const CircuitValues& v) {
        op.SetTrackWidth(v.width);
        op.SetPadDiameter(v.land);
        // The bore is cleared only as part of a write that a changed width or land brings about.
        // An operator with a bore of 3 keeps it when OK finds both shown values unchanged, since
        // v.bore still holds the 3 that was read.
        op.SetDrillDiameter(0.0);
    },
};

constexpr OperatorFieldsForm<GOpCircuit, CircuitValues> kCircuitBoreForm{
    OperatorDialogLayout(kCircuitBoreDialogId, ObjectDialogStringId::CircuitBorePropertiesTitle, 30),
    kCircuitBoreRows,
    CircuitValuesOf,
    CircuitValuesDiffer,
    [](GOpCircuit& op, const CircuitValues& v) {
        // Width and land are cleared on the same terms as the bore in the path dialog: only when
        // the shown bore differs.
        op.SetTrackWidth(0.0);
        op.SetPadDiameter(0.0);
        op.SetDrillDiameter(v.bore);
    },
};

// ---- Rotary pattern ----

struct RotPattValues {
    double copies = 0.0; // as typed; CopyCountOfEntry gives the count
    double angleDeg = 0.0;
};

constexpr std::array kRotPattRows = {
    DialogRow<RotPattValues>{{-1, ControlKind::GroupBox, {7, kTop, 196, 44}, AppStringId::ValuesCaption}},
    DialogRow<RotPattValues>{{-1, ControlKind::Label, LabelAt(0), ObjectDialogStringId::NumberOfCopies}},
    DialogRow<RotPattValues>{{kPatternCopies, ControlKind::Edit, FieldAt(0)},
                             BindNumber(&RotPattValues::copies, 0)},
    DialogRow<RotPattValues>{{-1, ControlKind::Label, LabelAt(1), ObjectDialogStringId::AngleLabel}},
    DialogRow<RotPattValues>{{kPatternAngle, ControlKind::Edit, FieldAt(1)},
                             BindNumber(&RotPattValues::angleDeg, 4)},
};

// The angle is written only when the degrees shown no longer stand for it, so an untouched field
// keeps the operator's radians exactly.
bool RotPattAngleDiffers(const GOpRotPatt& op, const RotPattValues& v) {
    // The degrees are converted first, so the tolerance applies to radians: 30 shown for a stored
    // 0.5235987755982988 gives no difference.
    return DimensionDiffers(RadiansOfDegrees(v.angleDeg), op.Angle());
}

constexpr OperatorFieldsForm<GOpRotPatt, RotPattValues> kRotPattForm{
    OperatorDialogLayout(kRotPattDialogId, ObjectDialogStringId::RotaryPatternPropertiesTitle, 44),
    kRotPattRows,
    [](const GOpRotPatt& op) {
        return RotPattValues{static_cast<double>(op.Count()), DegreesOfRadians(op.Angle())};
    },
    [](const GOpRotPatt& op, const RotPattValues& v) {
        // The entry is compared as the count it would store: 2.7 typed over 2 copies gives 2 and
        // is no change, while -4 gives 4 and is one. A stored -3 left as shown stays -3.
        return CopyCountOfEntry(v.copies, op.Count()) != op.Count() || RotPattAngleDiffers(op, v);
    },
    [](GOpRotPatt& op, const RotPattValues& v) {
        // The present count is read before SetCount runs, so an untouched entry writes back the
        // same count when only the angle changed.
        op.SetCount(CopyCountOfEntry(v.copies, op.Count()));
        if (RotPattAngleDiffers(op, v))
            op.SetAngle(RadiansOfDegrees(v.angleDeg));
    },
};

// Registers the dialog of the form under its template id.
template <class Op, class V>
void RegisterForm(ObjectDialogRegistry& registry, const OperatorFieldsForm<Op, V>& form) {
    // The form is captured by reference and used when a dialog is opened, long after this call
    // returns. Pass only forms with static storage; a local or temporary one would leave the
    // factory with a dangling reference.
    registry.Register(form.layout.templateId, [&form](GCNCKernova& model, std::unique_ptr<GObject> object) {
        return MakeOperatorFieldsDialog(model, std::move(object), form);
    });
}

} // namespace

// The three circuit forms serve the same class, GOpCircuit, so the template id alone tells them
// apart here.
void RegisterOperatorParameterDialogs(ObjectDialogRegistry& registry) {
    RegisterForm(registry, kThickForm);
    RegisterForm(registry, kWallForm);
    RegisterForm(registry, kScaleForm);
    RegisterForm(registry, kCircuitForm);
    RegisterForm(registry, kCircuitPathForm);
    RegisterForm(registry, kCircuitBoreForm);
    RegisterForm(registry, kRotPattForm);
}
