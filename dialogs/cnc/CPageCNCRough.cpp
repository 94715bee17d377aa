// The roughing page.
#include "dialogs/cnc/CPageCNCRough.h"

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "app/QuillmarApp.h"
#include "dialogs/cnc/CDialogCNCCutEdit.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "model/GObject.h"
#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"

namespace {

using namespace MillPathControl;

using Row = DialogRow<RoughPathValues>;
using V = RoughPathValues;

// A length: its magnitude; a depth or an angle: with its sign. An empty or unreadable text is no
// value, which the editor's check names.
constexpr FieldBinding<V> Length(double V::*member) {
    return BindNumber(member, 3).Magnitude().OrUnset();
}
constexpr FieldBinding<V> Signed(double V::*member, int decimals) {
    return BindNumber(member, decimals).ShownAsIs().OrUnset();
}

// Some rows share a place: the two depth labels at 182, 48, and the "to" text and the start's unit
// at 300, 48. ShowValues must therefore keep exactly one of each pair visible, depending on
// whether the path is face milling.
constexpr Row kRoughPath[] = {
    {{-1, ControlKind::GroupBox, {176, 2, 180, 190}, CncDialogStringId::MillingPathGroup}},
    {{kAngleLabel, ControlKind::Label, {182, 16, 80, 8}, CncDialogStringId::AngleToXAxis}},
    {{kAngle, ControlKind::ValueEdit, {264, 14, 34, 12}}, Signed(&V::angle, 4)},
    {{kAngleUnit, ControlKind::Label, {300, 16, 12, 8}, CncDialogStringId::UnitDegree}},
    {{kInfeedXyLabel, ControlKind::Label, {182, 32, 80, 8}, CncDialogStringId::InfeedXY}},
    {{kInfeedXy, ControlKind::ValueEdit, {264, 30, 34, 12}}, Length(&V::stepxy)},
    {{kInfeedXyUnit, ControlKind::Label, {300, 32, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kInfeedXyHint, ControlKind::Label, {316, 32, 40, 8}}},
    {{kDepthFromLabel, ControlKind::Label, {182, 48, 80, 8}, CncDialogStringId::DepthFrom}},
    {{kFaceDepthLabel, ControlKind::Label, {182, 48, 80, 8}, CncDialogStringId::DepthFaceMilling}},
    {{kStart, ControlKind::ValueEdit, {264, 46, 34, 12}}, Signed(&V::start, 3)},
    {{kDepthTo, ControlKind::Label, {300, 48, 12, 8}, CncDialogStringId::DepthTo}},
    {{kStartUnit, ControlKind::Label, {300, 48, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kDepth, ControlKind::ValueEdit, {314, 46, 26, 12}}, Signed(&V::depth, 3)},
    {{kDepthUnit, ControlKind::Label, {340, 48, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kInfeedZLabel, ControlKind::Label, {182, 64, 80, 8}, CncDialogStringId::InfeedZ}},
    {{kInfeedZ, ControlKind::ValueEdit, {264, 62, 34, 12}}, Length(&V::stepz)},
    {{kInfeedZUnit, ControlKind::Label, {300, 64, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kInfeedZHint, ControlKind::Label, {316, 64, 40, 8}}},
    {{kBackToStart, ControlKind::CheckBox, {182, 82, 120, 10}, CncDialogStringId::BackToStart},
     Bind(&V::back)},
    {{kAllowance, ControlKind::CheckBox, {182, 98, 150, 10}, CncDialogStringId::AllowanceForFinishing},
     Bind(&V::allowance)},
    {{kGapXyLabel, ControlKind::Label, {192, 114, 40, 8}, CncDialogStringId::AxesXY}},
    {{kGapXy, ControlKind::ValueEdit, {264, 112, 34, 12}}, Length(&V::gapxy)},
    {{kGapXyUnit, ControlKind::Label, {300, 114, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kGapZLabel, ControlKind::Label, {192, 130, 40, 8}, AppStringId::AxisZ}},
    {{kGapZ, ControlKind::ValueEdit, {264, 128, 34, 12}}, Length(&V::gapz)},
    {{kGapZUnit, ControlKind::Label, {300, 130, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
};

// The edits whose focus takes the page's values into the working copy.
constexpr int kRoughValueEdits[] = {kInfeedXy, kAngle, kInfeedZ, kStart, kDepth, kGapXy, kGapZ};

// The user-interface level that hides the advanced options.
constexpr int32_t kUiLevelLite = 2;

// Drills, taps and reamers cut no XY infeed.
bool CutsNoXyInfeed(int32_t toolType) {
    return toolType == CNCToolDrill || toolType == CNCToolTap || toolType == CNCToolReamer;
}

} // namespace

// The kind is set at construction so that the base class already works on the roughing tool block
// when it fills the list and shows the tool.
CPageCNCRough::CPageCNCRough() {
    SetKind(kToolPageRough);
}

void CPageCNCRough::BuildControls(ControlDialog& window) {
    CPageCNCMill::BuildControls(window);
    // The binding belongs to the controls of one window, so emplace replaces that of an earlier
    // window. ShowValues and ReadValues dereference it and rely on this having run.
    pathFields_.emplace(kRoughPath, ::BuildControls(window, ControlSpecs<RoughPathValues>(kRoughPath)));
}

void CPageCNCRough::InitWindow() {
    CPageCNCMill::InitWindow();
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    ControlNotifications& notifications = window->Notifications();
    // Entering one of these edits reads the whole page, so a value typed in the edit just left
    // reaches the working copy without a handler for losing focus.
    for (int id : kRoughValueEdits)
        notifications.On(id, ControlNotice::FocusIn, [this] { ReadValues(); });
    notifications.On(kAllowance, ControlNotice::Click, [this] { OnAllowance(); });
    ShowValues();
}

// Fills pathShown_ from the working copy, shows it through the binding and then picks the visible
// rows by path type, tool type and user-interface level. pathShown_ and angleShown_ must stay as
// set here until the next ReadValues, which measures the user's changes against them.
void CPageCNCRough::ShowValues() {
    // The infeeds shown below replace any suggestion.
    MergeToolDefaults(false);
    if (Owner() == nullptr || Window() == nullptr)
        return;
    const CNCMachiningParams& params = Owner()->WorkingCopy();
    const int32_t pathType = params.pathType;
    const bool area = Owner()->MachinesArea();
    ShowToolDiameter(params.roughTool.dia);

    bool hint = area;
    if (CutsNoXyInfeed(params.roughTool.type)) {
        ShowControls({kInfeedXyLabel, kInfeedXy, kInfeedXyUnit}, false);
        hint = false;
    } else {
        ShowControls({kInfeedXyLabel, kInfeedXy, kInfeedXyUnit}, area);
    }
    ShowControls({kInfeedXyHint}, hint);

    // A contour-parallel pocket steps at most half the cutter; the capped value is what the
    // field holds, so the next read stores it.
    double stepXy = params.rough.stepxy;
    // With a cutter of 10 and a stored step of 6 the field gets 5, while the hint below still
    // shows the stored 6. An undefined diameter gives no limit, so the step then stays as it is.
    const double halfCutter = params.roughTool.dia / 2.0;
    if (pathType == CNCPathPocketParallel && CNCIsDefined(params.roughTool.dia) && stepXy > halfCutter)
        stepXy = halfCutter;
    angleShown_ = pathType == CNCPathPocketAxis || pathType == CNCPathExpose || pathType == CNCPathFace;
    const bool lite = gUiLevel == kUiLevelLite;

    pathShown_.stepxy = stepXy;
    pathShown_.angle = angleShown_ ? params.rough.angle : CNCUndefined;
    pathShown_.start = params.rough.start;
    pathShown_.depth = params.rough.depth;
    pathShown_.stepz = params.rough.stepz;
    pathShown_.back = params.back;
    // At the lite level the allowance counts as off whatever gapOn holds, and the next ReadValues
    // stores it as off. The gap lengths are still passed through the hidden edits.
    pathShown_.allowance = !lite && params.gapOn;
    pathShown_.gapxy = params.gapxy;
    pathShown_.gapz = params.gapz;
    pathFields_->Show(pathShown_);
    ShowSuggestedValue(kInfeedXyHint, params.rough.stepxy);
    ShowSuggestedValue(kInfeedZHint, params.rough.stepz);
    ShowControls({kAngle, kAngleLabel, kAngleUnit}, angleShown_);

    const bool face = pathType == CNCPathFace;
    // Face milling has a single depth, entered in the start edit; the depth edit is hidden and the
    // start edit takes over the millimetre unit in place of the "to" text.
    ShowControls({kDepth, kDepthFromLabel, kDepthUnit, kDepthTo}, !face);
    ShowControls({kFaceDepthLabel, kStartUnit}, face);

    ShowControls({kBackToStart}, pathType == CNCPathCenter);

    ShowControls({kAllowance}, !lite);
    const bool allowanceRows = pathShown_.allowance;
    ShowControls({kGapXyLabel, kGapXy, kGapXyUnit}, allowanceRows && !face);
    // The range test depends on the order of the path type constants: a type inserted between
    // these two would show the Z allowance as well.
    ShowControls({kGapZLabel, kGapZ, kGapZUnit},
                 allowanceRows && pathType >= CNCPathPocketParallel && pathType <= CNCPathFace);
}

void CPageCNCRough::ReadValues() {
    // The tool group is read first because the record it fills is assigned to the roughing tool
    // block below.
    ReadToolData();
    if (Owner() == nullptr || Window() == nullptr)
        return;
    CNCMachiningParams& params = Owner()->WorkingCopy();
    params.roughTool.Assign(ToolRecord());
    // pathShown_ is the baseline: a field the user left alone returns the number it was given, not
    // its rounded text, so a step of 1.23456 survives being shown as 1.235.
    const RoughPathValues read =
        UnsetWhereUnreadable<RoughPathValues>(*pathFields_, kRoughPath, pathFields_->Read(pathShown_));
    params.rough.stepxy = read.stepxy;
    // The angle row of the other path types shows no angle; the stored one stays.
    if (angleShown_)
        params.rough.angle = read.angle;
    params.rough.start = read.start;
    params.rough.depth = read.depth;
    params.rough.stepz = read.stepz;
    // "Back to Start" is shown by the finishing page too: only the page where it was switched
    // writes it.
    if (pathFields_->AnyTouched({kBackToStart}))
        params.back = read.back;
    params.gapOn = read.allowance;
    params.gapxy = read.gapxy;
    params.gapz = read.gapz;
    // This has to follow the assignments above, which took the depth from its hidden edit. With an
    // old depth of -10 and a start of -2 entered, both end as -2.
    if (params.pathType == CNCPathFace)
        params.rough.depth = params.rough.start;
}

// Reading comes first: ShowValues takes the check box and the gap rows from gapOn in the working
// copy, so showing first would undo the click and drop values typed but not yet read.
void CPageCNCRough::OnAllowance() {
    ReadValues();
    ShowValues();
}
