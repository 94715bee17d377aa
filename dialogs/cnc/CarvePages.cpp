// The bottom and carving pages.
#include "dialogs/cnc/CarvePages.h"

#include <array>
#include <cmath>

#include <QAbstractButton>
#include <QWidget>

#include "app/DialogTable.h"
#include "app/NumericFields.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CDialogCNCCutEdit.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/MillPathIcons.h"
#include "dialogs/cnc/VCarveValues.h"
#include "dialogs/objects/JoinRows.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "model/GObject.h"
#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"

namespace {

using namespace CarvePageControl;
using Id = CncDialogStringId;

// A length typed is taken as its magnitude, "- ? -" or an empty field as no value.
constexpr FieldBinding<CarvePageValues> Length(double CarvePageValues::*member) {
    return BindNumber(member, 3).Magnitude().OrUnset();
}

// The pattern's rows at the top of the group, after its caption. The angle to the X axis keeps
// its sign.
constexpr std::array<DialogRow<CarvePageValues>, 10> kPatternRows = {{
    {{kOffset, ControlKind::RadioButton, {248, 22, 48, 14}, Id::PatternOffset}},
    {{kAxis, ControlKind::RadioButton, {300, 22, 48, 14}, Id::PatternAxis}},
    {{kPatternName, ControlKind::Label, {182, 40, 170, 8}}},
    {{kInfeedXyLabel, ControlKind::Label, {182, 56, 80, 8}, Id::InfeedXY}},
    {{kInfeedXy, ControlKind::ValueEdit, {264, 54, 34, 12}}, Length(&CarvePageValues::infeedXy)},
    {{kInfeedXyUnit, ControlKind::Label, {300, 56, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kInfeedXyHint, ControlKind::Label, {316, 56, 40, 8}}},
    {{kAngleLabel, ControlKind::Label, {182, 72, 80, 8}, Id::AngleToXAxis}},
    {{kAngle, ControlKind::ValueEdit, {264, 70, 34, 12}},
     BindNumber(&CarvePageValues::angle, 2).ShownAsIs().OrUnset()},
    {{kAngleUnit, ControlKind::Label, {300, 72, 12, 8}, Id::UnitDegree}},
}};

// The bottom page's tip angle is the carving tool's while the carving page is there: shown
// greyed, with its number.
constexpr auto kBottomRows = JoinRows(
    std::array<DialogRow<CarvePageValues>, 14>{{
        {{-1, ControlKind::GroupBox, {176, 2, 180, 190}, Id::MillingPathGroup}},
        {{1924, ControlKind::Label, {182, 88, 80, 8}, Id::CarvingTipAngle}},
        {{kCarvingTipAngle, ControlKind::ValueEdit, {264, 86, 34, 12}},
         BindNumber(&CarvePageValues::tipAngle, 2).ShownAsIs().Magnitude().OrUnset()},
        {{1953, ControlKind::Label, {300, 88, 12, 8}, Id::UnitDegree}},
        {{1923, ControlKind::Label, {182, 104, 80, 8}, Id::DepthFrom}},
        {{kStart, ControlKind::ValueEdit, {264, 102, 34, 12}}, Length(&CarvePageValues::start)},
        {{1952, ControlKind::Label, {300, 104, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
        {{1950, ControlKind::Label, {182, 120, 80, 8}, Id::DepthTo}},
        {{kDepth, ControlKind::ValueEdit, {264, 118, 34, 12}}, Length(&CarvePageValues::depth)},
        {{1951, ControlKind::Label, {300, 120, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
        {{1944, ControlKind::Label, {182, 136, 80, 8}, Id::InfeedZ}},
        {{kInfeedZ, ControlKind::ValueEdit, {264, 134, 34, 12}}, Length(&CarvePageValues::infeedZ)},
        {{1946, ControlKind::Label, {300, 136, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
        {{kInfeedZHint, ControlKind::Label, {316, 136, 40, 8}}},
    }},
    std::array<DialogRow<CarvePageValues>, 1>{{{{-1, ControlKind::Label, {182, 26, 62, 8}, Id::Pattern}}}},
    kPatternRows);

// The carving page's width follows its depth and the other way round; it is no value of its own.
constexpr auto kCarveRows = JoinRows(
    std::array<DialogRow<CarvePageValues>, 19>{{
        {{-1, ControlKind::GroupBox, {176, 2, 180, 190}, Id::MillingPathGroup}},
        {{-1, ControlKind::Label, {182, 12, 170, 8}, Id::FloorCorners}},
        {{-1, ControlKind::Label, {182, 90, 80, 8}, Id::CarvingPath}},
        {{1924, ControlKind::Label, {182, 104, 80, 8}, Id::CarvingDepthFrom}},
        {{kStart, ControlKind::ValueEdit, {264, 102, 34, 12}}, Length(&CarvePageValues::start)},
        {{1952, ControlKind::Label, {300, 104, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
        {{1950, ControlKind::Label, {182, 120, 80, 8}, Id::CarvingToMax}},
        {{kDepth, ControlKind::ValueEdit, {264, 118, 34, 12}}, Length(&CarvePageValues::depth)},
        {{1951, ControlKind::Label, {300, 120, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
        {{1953, ControlKind::Label, {182, 136, 80, 8}, Id::CarvingMaxWidth}},
        {{kWidth, ControlKind::ValueEdit, {264, 134, 34, 12}}},
        {{1954, ControlKind::Label, {300, 136, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
        {{1944, ControlKind::Label, {182, 152, 80, 8}, Id::InfeedZ}},
        {{kInfeedZ, ControlKind::ValueEdit, {264, 150, 34, 12}}, Length(&CarvePageValues::infeedZ)},
        {{1946, ControlKind::Label, {300, 152, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
        {{kInfeedZHint, ControlKind::Label, {316, 152, 40, 8}}},
        {{1949, ControlKind::Label, {182, 168, 80, 8}, Id::PathAccuracy}},
        {{kAccuracy, ControlKind::ValueEdit, {264, 166, 34, 12}}, Length(&CarvePageValues::accuracy)},
        {{1955, ControlKind::Label, {300, 168, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    }},
    std::array<DialogRow<CarvePageValues>, 1>{
        {{{-1, ControlKind::Label, {182, 26, 62, 8}, Id::FloorPattern}}}},
    kPatternRows);

// Each of these fields reads the page when it gets the focus, so a number typed in the field just
// left is already in the working copy while the next one is edited.
constexpr int kBottomValueEdits[] = {kInfeedXy, kCarvingTipAngle, kInfeedZ, kStart, kDepth};
// The width is listed although no value is bound to it: entering it still reads what was typed in
// the other fields.
constexpr int kCarveValueEdits[] = {kInfeedXy, kAngle, kInfeedZ, kStart, kDepth, kWidth, kAccuracy};

} // namespace

// ---- The pattern ---------------------------------------------------------------------------------

void CNCPatternPage::BuildGroup(ControlDialog& window, std::span<const DialogRow<CarvePageValues>> rows) {
    // The span does not own its rows. Both callers pass a constexpr table of this file, which
    // outlives the page; a table built on the stack would dangle by the time ReadGroup uses it.
    rows_ = rows;
    // The emplace replaces the binder of an earlier window. The leading "::" is needed because the
    // pages have a BuildControls member of their own, which would hide the free function. Until
    // this has run binder_ is empty, so ShowGroup, ReadGroup and Binder must not be called before
    // it.
    binder_.emplace(rows, ::BuildControls(window, ControlSpecs<CarvePageValues>(rows)));
}

void CNCPatternPage::ShowGroup(const CarvePageValues& values) {
    // The copy is kept because ReadGroup hands it to the binder as the base of the next reading: a
    // field left alone gives back this number and not the one its rounded text would parse to.
    shown_ = values;
    binder_->Show(shown_);
}

CarvePageValues CNCPatternPage::ReadGroup() const {
    // Two steps: the binder reads the fields over the values last shown, then the rows are walked
    // with the result so that a text that is no number ends as an unset value.
    return UnsetWhereUnreadable<CarvePageValues>(*binder_, rows_, binder_->Read(shown_));
}

// The derived pages call this first, then add their own notifications and end with ShowValues, so
// the icons and pattern buttons are ready before any value is shown.
void CNCPatternPage::InitWindow() {
    CPageCNCMill::InitWindow();
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    // The path type picks both the button and its picture, so the two cannot get out of step. The
    // icon is sized by the height of the built button, which is why this waits for the window.
    for (const int type : {CNCPathPocketParallel, CNCPathPocketAxis}) {
        auto* button = window->Control<QAbstractButton>(type == CNCPathPocketParallel ? kOffset : kAxis);
        const int side = MillPathIconSide(button->height());
        button->setIcon(MillPathIcon(type, side));
        button->setIconSize(QSize(side, side));
    }
    // Both buttons share one handler; it needs no argument because it asks the buttons which
    // pattern is chosen.
    window->Notifications().On(kOffset, ControlNotice::Click, [this] { OnPattern(); });
    window->Notifications().On(kAxis, ControlNotice::Click, [this] { OnPattern(); });
}

int32_t CNCPatternPage::PatternOfButtons() const {
    // Only the offset button is asked: if it is not checked the answer is axis-parallel, even if
    // neither button were checked.
    return IsChecked(kOffset) ? CNCPathPocketParallel : CNCPathPocketAxis;
}

void CNCPatternPage::ShowPattern(int32_t pathType) {
    // Any path type other than CNCPathPocketAxis is shown as offset, and the next ReadValues then
    // stores CNCPathPocketParallel in its place.
    const bool axis = pathType == CNCPathPocketAxis;
    SetChecked(kOffset, !axis);
    SetChecked(kAxis, axis);
    SetLabelText(kPatternName, AppText(axis ? Id::PathPocketAxis : Id::PathPocketParallel));
    ShowControls({kAngle, kAngleLabel, kAngleUnit}, axis);
}

void CNCPatternPage::OnPattern() {
    if (Owner() == nullptr)
        return;
    // The fields are read before ShowValues fills them again from the working copy; the other way
    // round, numbers typed but not yet read would be lost. The clicked button already counts here:
    // on a switch to axis-parallel the angle field, hidden until now, is read and gives back the
    // stored angle it was filled with.
    ReadValues();
    Owner()->WorkingCopy().pathType = PatternOfButtons();
    ShowValues();
}

// ---- The bottom page -----------------------------------------------------------------------------

CPageCNCPocket::CPageCNCPocket() {
    SetKind(kToolPageRough);
}

void CPageCNCPocket::BuildControls(ControlDialog& window) {
    CPageCNCMill::BuildControls(window);
    BuildGroup(window, kBottomRows);
}

void CPageCNCPocket::InitWindow() {
    CNCPatternPage::InitWindow();
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    for (int id : kBottomValueEdits)
        window->Notifications().On(id, ControlNotice::FocusIn, [this] { ReadValues(); });
    ShowValues();
}

void CPageCNCPocket::ShowValues() {
    // This comes before the working copy is read below, so whatever it changes there is shown in
    // the same pass.
    MergeToolDefaults(false);
    if (Owner() == nullptr || Window() == nullptr)
        return;
    const CNCMachiningParams& params = Owner()->WorkingCopy();
    // With the carving page the carving tool gives the angle; without it the user types it here.
    const bool carving = Host() != nullptr && Host()->CarvePagePresent();
    // The host's angle is the one the carving page works with, kept to 1 to 179 degrees, so it may
    // differ from the number stored in finishTool.
    const double tipAngle = carving ? Host()->CarveTipAngle() : params.finishTool.angle;
    // The field is open exactly when ReadValues takes its number. Both conditions have to change
    // together, or the user could type an angle that is never stored.
    Window()->Require<QWidget>(kCarvingTipAngle).setEnabled(!carving);
    // The angle row shows only for axis-parallel paths; hidden, it keeps the stored angle for a
    // switch back to them.
    ShowGroup({.infeedXy = params.rough.stepxy,
               .angle = params.rough.angle,
               .tipAngle = tipAngle,
               .start = params.rough.start,
               .depth = params.rough.depth,
               .infeedZ = params.rough.stepz});
    ShowSuggestedValue(kInfeedXyHint, params.rough.stepxy);
    ShowSuggestedValue(kInfeedZHint, params.rough.stepz);
    ShowPattern(params.pathType);
}

void CPageCNCPocket::ReadValues() {
    // The tool fields are read first because ToolRecord() is copied into the working copy below.
    // The page writes only roughTool here; the finishing tool belongs to the carving page, apart
    // from its angle at the end.
    ReadToolData();
    if (Owner() == nullptr || Window() == nullptr)
        return;
    CNCMachiningParams& params = Owner()->WorkingCopy();
    params.roughTool.Assign(ToolRecord());
    // The path type is set before the angle is looked at, since the test below decides by the new
    // pattern and not by the one stored before.
    params.pathType = PatternOfButtons();
    const CarvePageValues read = ReadGroup();
    params.rough.stepxy = read.infeedXy;
    // Only the axis-parallel pattern shows the angle; the stored one stays otherwise.
    if (params.pathType == CNCPathPocketAxis)
        params.rough.angle = read.angle;
    // The range is read when the user changed it here, and the carving then takes it too. Left as
    // shown, the working copy keeps the range it holds: the stored one, or the one typed on the
    // carving page since this page showed its range.
    const bool carving = Host() != nullptr && Host()->CarvePagePresent();
    // One changed field takes over all three. If only the depth is changed from 3 to 5, the start
    // and infeed come along as they were shown, and with a carving page its finish block gets the
    // same three numbers, so both tools work the same range.
    if (Binder().AnyTouched({kStart, kDepth, kInfeedZ})) {
        params.rough.start = read.start;
        params.rough.depth = read.depth;
        params.rough.stepz = read.infeedZ;
        if (carving) {
            params.finish.start = params.rough.start;
            params.finish.depth = params.rough.depth;
            params.finish.stepz = params.rough.stepz;
        }
    }
    // While the carving page is there, the greyed field only mirrors its angle; storing it from
    // here would write over that page's own tool data.
    if (!carving)
        params.finishTool.angle = read.tipAngle;
}

void CPageCNCPocket::OnToolChosen() {
    // The type comes from the page's tool record, not from the working copy, which receives the
    // choice only at the next ReadValues.
    const int32_t type = ToolRecord().type;
    ShowControls({ToolPageControl::kTipDiameterLabel, ToolPageControl::kTipDiameter,
                  ToolPageControl::kTipDiameterUnit},
                 type == CNCToolChamfer || type == CNCToolFillet || type == CNCToolEngraver);
}

// ---- The carving page ----------------------------------------------------------------------------

CPageCNCCarve::CPageCNCCarve() {
    SetKind(kToolPageFinish);
}

void CPageCNCCarve::BuildControls(ControlDialog& window) {
    CPageCNCMill::BuildControls(window);
    BuildGroup(window, kCarveRows);
}

void CPageCNCCarve::InitWindow() {
    CNCPatternPage::InitWindow();
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    ControlNotifications& notifications = window->Notifications();
    // As on the bottom page, entering a field reads the page. The Change handlers below work on
    // the texts in the fields alone and leave the working copy to this reading.
    for (int id : kCarveValueEdits)
        notifications.On(id, ControlNotice::FocusIn, [this] { ReadValues(); });
    // Depth and width each recompute the other at every change. WriteCoupled keeps the answer from
    // setting off the opposite handler.
    notifications.On(kDepth, ControlNotice::Change, [this] { OnDepthChange(); });
    notifications.On(kWidth, ControlNotice::Change, [this] { OnWidthChange(); });
    // The diameters shape the V cutter, so leaving one of them reads the page and shows it again
    // with new hints. This waits for the focus to leave, because showing the page during typing
    // would rewrite the field under the cursor.
    notifications.On(ToolPageControl::kDiameter, ControlNotice::FocusOut, [this] { OnToolFieldKillFocus(); });
    notifications.On(ToolPageControl::kTipDiameter, ControlNotice::FocusOut,
                     [this] { OnToolFieldKillFocus(); });
    // Shown last, so the width, which has no stored value, is worked out from the depth as soon as
    // the page opens.
    ShowValues();
}

void CPageCNCCarve::ShowCutterHints() {
    // The suggestions come from the cutter's geometry, not from the stored infeeds, so cutter_ has
    // to be computed before this is called.
    ShowSuggestedValue(kInfeedXyHint, cutter_.halfWidth);
    ShowSuggestedValue(kInfeedZHint, cutter_.depth);
}

void CPageCNCCarve::ShowToolData() {
    CPageCNCMill::ShowToolData();
    // With no tool selected the method stops here, and cutter_ and its hints keep their last
    // state.
    const CNCTool* tool = SelectedTool();
    if (tool == nullptr || Window() == nullptr)
        return;
    // The geometry is taken from the table's tool here, but from the working copy's finishTool in
    // ShowValues. An undefined tip diameter counts as 0, a pointed tip.
    CNCVCutterDepth(cutter_, tool->D, CNCIsDefined(tool->d) ? tool->d : 0.0, tool->W);
    ShowCutterHints();
}

void CPageCNCCarve::ShowValues() {
    MergeToolDefaults(false);
    if (Owner() == nullptr || Window() == nullptr)
        return;
    const CNCMachiningParams& params = Owner()->WorkingCopy();
    const CNCToolParams& tool = params.finishTool;
    CNCVCutterDepth(cutter_, tool.dia, CNCIsDefined(tool.tip) ? tool.tip : 0.0, tool.angle);
    // The tip angle is left out and stays unset: this page has no row for it in the group, and the
    // angle is edited among the tool fields.
    ShowGroup({.infeedXy = params.finish.stepxy,
               .angle = params.finish.angle,
               .start = params.finish.start,
               .depth = params.finish.depth,
               .infeedZ = params.finish.stepz,
               .accuracy = params.tol});
    ShowCutterHints();
    ShowPattern(params.pathType);
    // The width follows the depth just shown.
    OnDepthChange();
}

void CPageCNCCarve::ReadValues() {
    ReadToolData();
    if (Owner() == nullptr || Window() == nullptr)
        return;
    CNCMachiningParams& params = Owner()->WorkingCopy();
    params.finishTool.Assign(ToolRecord());
    // Reading this page is enough to switch the finishing tool on, even if no field was changed.
    params.finishToolOn = true;
    params.pathType = PatternOfButtons();
    // The width is not among these values. A typed width has an effect only through the depth
    // field, which OnWidthChange has already filled.
    const CarvePageValues read = ReadGroup();
    params.finish.stepxy = read.infeedXy;
    if (params.pathType == CNCPathPocketAxis)
        params.finish.angle = read.angle;
    params.tol = read.accuracy;
    // The range is read when the user changed it here, and the bottom then takes it too; left as
    // shown, the working copy keeps the range it holds (see CPageCNCPocket::ReadValues).
    if (Binder().AnyTouched({kStart, kDepth, kInfeedZ})) {
        params.finish.start = read.start;
        params.finish.depth = read.depth;
        params.finish.stepz = read.infeedZ;
        // The copy to the roughing block is made only when a bottom page exists; without one the
        // roughing range stays as stored.
        if (Host() != nullptr && Host()->BottomPagePresent()) {
            params.rough.start = params.finish.start;
            params.rough.depth = params.finish.depth;
            params.rough.stepz = params.finish.stepz;
        }
    }
}

namespace {

// The fields the coupling reads: the carving depth range, the width and the tool's tip angle.
struct CarveReadings {
    // Each number may be undefined when its field holds no readable one, so results are tested
    // with CNCIsDefined before they are written.
    double from, to, width, angle;
};

} // namespace

void CPageCNCCarve::WriteCoupled(int id, double value) {
    // The write changes the field's text and so calls its Change handler, which returns at once
    // while this is true. Without it a typed depth would set the width, the width would set the
    // depth, and the field being typed in would be overwritten. A plain flag is enough, because
    // neither handler gets as far as a second write while it is set.
    coupling_ = true;
    WriteDoubleToWindow(Field(id), 3, value);
    coupling_ = false;
}

void CPageCNCCarve::OnDepthChange() {
    if (coupling_ || Window() == nullptr)
        return;
    const CarveReadings r{ReadDoubleMarked(Field(kStart)), ReadDoubleMarked(Field(kDepth)),
                          ReadDoubleMarked(Field(kWidth)),
                          ReadDoubleMarked(Field(ToolPageControl::kTipAngle))};
    // An empty start counts as 0, while an unreadable depth or angle is passed on and shows in the
    // result.
    const double width = VCarveWidthForDepth(CNCIsDefined(r.from) ? r.from : 0.0, r.to, r.angle);
    // Nothing is written when no width can be worked out, as in the middle of typing, or when the
    // field already agrees; its text then stays as the user left it.
    if (CNCIsDefined(width) && !VCarveValuesAgree(r.width, width))
        WriteCoupled(kWidth, width);
}

void CPageCNCCarve::OnWidthChange() {
    if (coupling_ || Window() == nullptr)
        return;
    const CarveReadings r{ReadDoubleMarked(Field(kStart)), ReadDoubleMarked(Field(kDepth)),
                          ReadDoubleMarked(Field(kWidth)),
                          ReadDoubleMarked(Field(ToolPageControl::kTipAngle))};
    // The start is held fixed and only the lower end of the range moves. The result is compared
    // with the depth field, the one that would be written.
    const double depth = VCarveDepthForWidth(CNCIsDefined(r.from) ? r.from : 0.0, r.width, r.angle);
    if (CNCIsDefined(depth) && !VCarveValuesAgree(r.to, depth))
        WriteCoupled(kDepth, depth);
}

void CPageCNCCarve::OnToolFieldKillFocus() {
    // The order matters: ReadValues moves the typed diameters into finishTool, and ShowValues
    // computes cutter_, the hints and the width from there. Showing first would put the old
    // numbers back over the typed ones.
    ReadValues();
    ShowValues();
}
