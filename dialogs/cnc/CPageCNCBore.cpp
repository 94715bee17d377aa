// The drilling page.
#include "dialogs/cnc/CPageCNCBore.h"

#include <cmath>
#include <cstdio>

#include <QWidget>

#include "app/DialogTable.h"
#include "app/NumericFields.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/CDialogCNCCutEdit.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/DrillPageHost.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "kernel/GeoVec3.h"
#include "model/GObject.h"
#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"

namespace {

using namespace BorePageControl;
using Id = CncDialogStringId;

// A length, depth or angle typed is taken as its magnitude, "- ? -" or an empty field as no value.
constexpr FieldBinding<BorePageValues> Length(double BorePageValues::*member) {
    return BindNumber(member, 3).Magnitude().OrUnset();
}

// The core diameter shows its number also while the drill gives it and the field is disabled.
constexpr DialogRow<BorePageValues> kGeometry[] = {
    {{-1, ControlKind::GroupBox, {176, 2, 180, 190}, ObjectDialogStringId::GeometryFrame}},
    {{kDrilling, ControlKind::RadioButton, {182, 14, 70, 10}, Id::BoreDrilling}},
    {{kMilling, ControlKind::RadioButton, {256, 14, 70, 10}, Id::BoreMilling}},
    {{-1, ControlKind::Label, {182, 30, 80, 8}, Id::CoreDiameter}},
    {{kCore, ControlKind::ValueEdit, {264, 28, 34, 12}},
     BindNumber(&BorePageValues::core, 3).ShownAsIs().Magnitude().OrUnset()},
    {{-1, ControlKind::Label, {300, 30, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kCoreHint, ControlKind::Label, {316, 30, 40, 8}}},
    {{kCounterbore, ControlKind::CheckBox, {182, 46, 10, 10}}},
    {{kCounterboreDiaLabel, ControlKind::Label, {194, 46, 68, 8}, Id::CounterboreDiameter}},
    {{kCounterboreDia, ControlKind::ValueEdit, {264, 44, 34, 12}}, Length(&BorePageValues::counterbore)},
    {{kCounterboreDiaUnit, ControlKind::Label, {300, 46, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kCounterboreLabel, ControlKind::Label, {182, 62, 60, 8}, Id::Counterbore}},
    {{kCounterboreFrom, ControlKind::Label, {242, 62, 20, 8}, Id::RangeFrom}},
    {{kTop, ControlKind::ValueEdit, {264, 60, 34, 12}}, Length(&BorePageValues::top)},
    {{kTopUnit, ControlKind::Label, {300, 62, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kSectionTo, ControlKind::Label, {242, 78, 20, 8}, Id::DepthTo}},
    {{kSectionFrom, ControlKind::Label, {242, 78, 20, 8}, Id::RangeFrom}},
    {{kSection, ControlKind::ValueEdit, {264, 76, 34, 12}}, Length(&BorePageValues::section)},
    {{kSectionUnit, ControlKind::Label, {300, 78, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{-1, ControlKind::Label, {182, 94, 60, 8}, Id::CoreDepth}},
    {{kCoreTo, ControlKind::Label, {242, 94, 20, 8}, Id::DepthTo}},
    {{kCoreDepth, ControlKind::ValueEdit, {264, 92, 34, 12}}, Length(&BorePageValues::coreDepth)},
    {{kCoreDepthUnit, ControlKind::Label, {300, 94, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kChipBreakLabel, ControlKind::Label, {182, 110, 80, 8}, Id::ChipBreakAfter}},
    {{kChipBreak, ControlKind::ValueEdit, {264, 108, 34, 12}}, Length(&BorePageValues::chipBreak)},
    {{kChipBreakUnit, ControlKind::Label, {300, 110, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kPlungeAngleLabel, ControlKind::Label, {182, 110, 80, 8}, Id::PlungeAngle}},
    {{kPlungeAngle, ControlKind::ValueEdit, {264, 108, 34, 12}}, Length(&BorePageValues::plungeAngle)},
    {{kPlungeAngleUnit, ControlKind::Label, {300, 110, 16, 8}, Id::UnitDegree}},
    {{kBackstepLabel, ControlKind::Label, {182, 126, 80, 8}, Id::PeckBackstep}},
    {{kBackstep, ControlKind::ValueEdit, {264, 124, 34, 12}}, Length(&BorePageValues::backstep)},
    {{kBackstepUnit, ControlKind::Label, {300, 126, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kInfeedXyLabel, ControlKind::Label, {182, 126, 80, 8}, Id::InfeedXY}},
    {{kInfeedXy, ControlKind::ValueEdit, {264, 124, 34, 12}}, Length(&BorePageValues::infeedXy)},
    {{kInfeedXyUnit, ControlKind::Label, {300, 126, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kInfeedXyHint, ControlKind::Label, {316, 126, 40, 8}}},
    {{kRetractLabel, ControlKind::Label, {182, 142, 80, 8}, Id::FullRetractAfter}},
    {{kRetract, ControlKind::ValueEdit, {264, 140, 34, 12}}, Length(&BorePageValues::retract)},
    {{kRetractUnit, ControlKind::Label, {300, 142, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kInfeedZLabel, ControlKind::Label, {182, 158, 80, 8}, Id::InfeedZ}},
    {{kInfeedZ, ControlKind::ValueEdit, {264, 156, 34, 12}}, Length(&BorePageValues::infeedZ)},
    {{kInfeedZUnit, ControlKind::Label, {300, 158, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kInfeedZHint, ControlKind::Label, {316, 158, 40, 8}}},
};

// The edits whose focus takes the page's values into the records.
constexpr int kBoreValueEdits[] = {kCore,      kCounterboreDia, kTop,     kSection,  kCoreDepth, kPlungeAngle,
                                   kChipBreak, kBackstep,       kRetract, kInfeedXy, kInfeedZ};

} // namespace

CPageCNCBore::CPageCNCBore() {
    SetKind(kToolPageRough);
    // Drilled or milled, the hole's Z step is the same value: the tool's Z infeed fills the
    // chip-break interval as it fills the Z infeed.
    SetInfeedControls({kInfeedXy, kInfeedXyHint, kInfeedZ, kInfeedZHint, kChipBreak});
}

void CPageCNCBore::BuildControls(ControlDialog& window) {
    CPageCNCMill::BuildControls(window);
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide. Replacing the binder ties the rows to the new window's controls; the handlers and
    // ShowValues use it, so it must exist before InitWindow runs.
    binder_.emplace(kGeometry, ::BuildControls(window, ControlSpecs<BorePageValues>(kGeometry)));
}

void CPageCNCBore::InitWindow() {
    CPageCNCMill::InitWindow();
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    ControlNotifications& notifications = window->Notifications();
    // The records are brought up to date when the focus enters a field, not when it leaves. Text
    // typed in the last field therefore reaches them with the next ReadValues call.
    for (int id : kBoreValueEdits)
        notifications.On(id, ControlNotice::FocusIn, [this] { ReadValues(); });
    notifications.On(kDrilling, ControlNotice::Click, [this] { OnModeButton(); });
    notifications.On(kMilling, ControlNotice::Click, [this] { OnModeButton(); });
    notifications.On(kCounterbore, ControlNotice::Click, [this] { OnCounterbore(); });
    notifications.On(ToolPageControl::kDiameter, ControlNotice::Change, [this] { OnDiameterChange(); });
    notifications.On(ToolPageControl::kDiameter, ControlNotice::FocusOut, [this] { OnDiameterKillFocus(); });
    ShowValues();
}

bool CPageCNCBore::Visible(int id) const {
    // isVisibleTo asks whether the control would show if the window did. With isVisible, a page
    // that is itself hidden would report both step fields as invisible, and ReadValues would take
    // neither.
    const QWidget* control = Window() != nullptr ? Window()->Control<QWidget>(id) : nullptr;
    return control != nullptr && control->isVisibleTo(Window());
}

bool CPageCNCBore::SelectedToolIsDrill() const {
    const CNCTool* tool = SelectedTool();
    return tool != nullptr && tool->typ == CNCToolDrill;
}

// Updates the one field and its entry in shown_, so text typed into the other fields stays. The
// field then counts as untouched, and ReadGeometry gives back this exact diameter instead of its
// three-decimal text.
void CPageCNCBore::ShowCore(double diameter) {
    shown_.core = diameter;
    binder_->ShowField(kCore, shown_);
}

BorePageValues CPageCNCBore::ReadGeometry() const {
    return UnsetWhereUnreadable<BorePageValues>(*binder_, kGeometry, binder_->Read(shown_));
}

// Fills the page in a fixed order: tool diameter, mode checks, mode rows, then the numbers.
// Several steps also write to the bore record, so the order decides which core diameter ends up in
// the field.
void CPageCNCBore::ShowValues() {
    // The infeeds shown below replace any suggestion.
    MergeToolDefaults(false);
    if (host_ == nullptr || Owner() == nullptr || Window() == nullptr)
        return;
    const CNCMachiningParams& params = Owner()->WorkingCopy();
    const CNCBoreParams& bore = host_->Bore();
    {
        // Held for this one write, so that filling in the diameter does not run OnDiameterChange
        // while shown_ still has the previous values.
        const NotificationBlock block(Window()->Notifications());
        ShowToolDiameter(params.roughTool.dia);
    }
    SetChecked(kDrilling, bore.drill);
    SetChecked(kMilling, !bore.drill);
    SetChecked(kCounterbore, bore.sink);
    // The mode decides which fields are enabled, and so what a disabled one shows.
    OnModeButton();
    // Taken after OnModeButton, which in drilling mode has just put the tool diameter into
    // bore.dc: a stored core of 6.8 with a 7 mm tool is shown as 7. The Z step goes into both
    // chipBreak and infeedZ, so whichever field the mode shows has it.
    shown_ = BorePageValues{.core = bore.dc,
                            .counterbore = bore.ds,
                            .top = bore.t0,
                            .section = bore.t1,
                            .coreDepth = bore.t3,
                            .chipBreak = params.rough.stepz,
                            .plungeAngle = params.angle,
                            .backstep = bore.bs,
                            .infeedXy = params.rough.stepxy,
                            .retract = bore.rt,
                            .infeedZ = params.rough.stepz};
    binder_->Show(shown_);
    ShowSuggestedValue(kInfeedXyHint, params.rough.stepxy);
    ShowSuggestedValue(kInfeedZHint, params.rough.stepz);
    // Must follow the assignment to shown_, which would otherwise overwrite the core diameter this
    // call may set. For a milled hole with a core of 6 and an 8 mm tool, it raises the core to 8.
    OnDiameterKillFocus();
    ShowThreadCoreHint();
}

// Takes the fields into the working copy and the bore record, then derives the machining depth.
// With a counterbore from 0 to 5 and a core depth of 20 the depth becomes 5; if the counterbore's
// top and bottom coincide, or there is none, it becomes 20.
void CPageCNCBore::ReadValues() {
    // Comes first because the tool record assigned to the roughing tool below is filled from these
    // fields. It also runs when there is no host.
    ReadToolData();
    if (host_ == nullptr || Owner() == nullptr || Window() == nullptr)
        return;
    CNCMachiningParams& params = Owner()->WorkingCopy();
    CNCBoreParams& bore = host_->Bore();
    params.roughTool.Assign(ToolRecord());
    bore.drill = IsChecked(kDrilling);
    // Saved before the check box overwrites it; the rule for the top below needs to know that the
    // counterbore was switched off just now.
    const bool hadCounterbore = bore.sink;
    bore.sink = IsChecked(kCounterbore);
    const BorePageValues read = ReadGeometry();
    bore.dc = read.core;
    bore.ds = read.counterbore;
    // The top is read only when typed: below it, the working copy may hold a top set by the rule
    // that follows, which the field does not show.
    if (binder_->AnyTouched({kTop}))
        bore.t0 = read.top;
    // Stored before the rule below copies it into t0. Switching off a counterbore from 2 to 12
    // gives t1 = 12 and then t0 = 12, so the old top of 2 does not survive.
    bore.t1 = read.section;
    bore.t3 = read.coreDepth;
    // Without a counterbore the core hole starts where the one depth field says, once the user
    // switched the counterbore off or typed that depth; a stored top stays otherwise.
    if (!bore.sink && (hadCounterbore || binder_->AnyTouched({kSection})))
        bore.t0 = bore.t1;
    // The step field of the mode in use gives the step: chip break or Z infeed.
    if (Visible(kChipBreak))
        params.rough.stepz = read.chipBreak;
    // These values are taken even if the mode hides their fields: a hidden field gives back what
    // it was shown with, or what was typed before it was hidden. Only the Z step needs the
    // visibility tests, because two fields stand for it and the hidden one would overwrite the
    // other.
    bore.bs = read.backstep;
    bore.rt = read.retract;
    params.angle = read.plungeAngle;
    params.rough.stepxy = read.infeedXy;
    if (Visible(kInfeedZ))
        params.rough.stepz = read.infeedZ;
    // The core depth, or the counterbore's bottom when there is a counterbore.
    params.rough.depth = !bore.sink || std::fabs(bore.t0 - bore.t1) < 0.01 * gTolerance ? bore.t3 : bore.t1;
}

void CPageCNCBore::ShowThreadCoreHint() {
    if (host_ == nullptr || Window() == nullptr)
        return;
    const double core = host_->RecommendedCore();
    // A recommendation of practically zero or less counts as none, and the label is then hidden
    // even with the thread on.
    const bool shown = host_->ThreadOn() && core > 0.01 * gTolerance;
    if (shown) {
        // A core of 6.8 reads "(6.800)"; snprintf cuts off a longer text instead of writing past
        // the buffer.
        char text[64];
        std::snprintf(text, sizeof text, "(%.3f)", core);
        SetLabelText(kCoreHint, text);
    }
    ShowControls({kCoreHint}, shown);
}

// Switches the page between drilling and milling. Besides the rows it changes data: in drilling
// mode it writes the tool diameter to the bore record at once, so going back to milling leaves the
// core at that diameter and does not restore the earlier one.
void CPageCNCBore::OnModeButton() {
    if (host_ == nullptr || Window() == nullptr)
        return;
    const bool drilling = IsChecked(kDrilling);
    // The chip-break row lies at the same place as the plunge-angle row, and the backstep row at
    // the same place as the XY infeed row. The two calls must therefore use opposite conditions,
    // or fields would cover each other.
    ShowControls({kChipBreakLabel, kChipBreak, kChipBreakUnit, kBackstepLabel, kBackstep, kBackstepUnit},
                 drilling);
    ShowControls({kCounterboreDiaLabel, kCounterbore, kCounterboreDia, kCounterboreDiaUnit, kPlungeAngleLabel,
                  kPlungeAngle, kPlungeAngleUnit, kInfeedXyLabel, kInfeedXy, kInfeedXyUnit, kInfeedXyHint,
                  kInfeedZLabel, kInfeedZ, kInfeedZUnit, kInfeedZHint},
                 !drilling);
    // A drilled hole has no counterbore.
    SetChecked(kCounterbore, !drilling && host_->Bore().sink);
    // In drilling mode the core follows from the tool and cannot be typed.
    Window()->Require<QWidget>(kCore).setEnabled(!drilling);
    if (drilling) {
        // The drill makes the core.
        CNCBoreParams& bore = host_->Bore();
        bore.dc = ReadDoubleMarked(Field(ToolPageControl::kDiameter));
        ShowCore(bore.dc);
    }
    // The counterbore check may have changed above, so the rows that depend on it are set again.
    OnCounterbore();
}

// One depth field has two meanings: with a counterbore it is the counterbore's bottom, without one
// the depth at which the core hole starts. Its two captions share one place, so one is hidden
// whenever the other shows. The bore record is not touched here; ReadValues takes the check over.
void CPageCNCBore::OnCounterbore() {
    if (Window() == nullptr)
        return;
    const bool counterbore = IsChecked(kCounterbore);
    Window()->Require<QWidget>(kCounterboreDia).setEnabled(counterbore);
    ShowControls({kCounterboreLabel, kCounterboreFrom, kTop, kTopUnit, kSectionTo}, counterbore);
    ShowControls({kSectionFrom}, !counterbore);
}

void CPageCNCBore::OnToolChosen() {
    if (host_ == nullptr || Window() == nullptr)
        return;
    const CNCTool* tool = SelectedTool();
    // No tool selected leaves the mode and the core as they are.
    if (tool == nullptr)
        return;
    QWidget* core = Window()->Control<QWidget>(kCore);
    core->setEnabled(true);
    const bool drill = tool->typ == CNCToolDrill;
    if (drill) {
        SetChecked(kDrilling, true);
        SetChecked(kMilling, false);
        if (tool->D > 0.0) {
            ShowCore(tool->D);
            core->setEnabled(false);
        }
    }
    // Choosing a tool that is no drill makes milling available again but does not switch to it;
    // the mode stays as it was.
    Window()->Require<QWidget>(kMilling).setEnabled(!drill);
    ShowControls({ToolPageControl::kFeedXyLabel, ToolPageControl::kFeedXy, ToolPageControl::kFeedXyUnit},
                 !drill && !IsChecked(kDrilling));
    CNCBoreParams& bore = host_->Bore();
    const double diameter = ReadToolGroup().dia;
    // A milling tool cannot cut a hole narrower than itself, so the core grows if needed: a 10 mm
    // tool turns a core of 8 into 10 but leaves 12 alone. In drilling mode the core takes the tool
    // diameter in either direction.
    if (diameter > bore.dc || drill || IsChecked(kDrilling)) {
        bore.dc = diameter;
        ShowCore(bore.dc);
    }
    // Comes last because it works from the checks and the core set above: it shows the rows of the
    // resulting mode and settles whether the core field is enabled.
    OnModeButton();
}

// Follows the typing in the diameter field for a drill. Only the display and shown_ change here;
// the bore record gets the diameter in OnDiameterKillFocus or ReadValues. For other tools nothing
// happens until the focus leaves, so a half-typed number does not alter the core.
void CPageCNCBore::OnDiameterChange() {
    if (host_ == nullptr || Window() == nullptr || !SelectedToolIsDrill())
        return;
    ShowCore(ReadDoubleMarked(Field(ToolPageControl::kDiameter)));
}

void CPageCNCBore::OnDiameterKillFocus() {
    if (host_ == nullptr || Window() == nullptr)
        return;
    CNCBoreParams& bore = host_->Bore();
    // With a core of 8, a 10 mm tool gives 10 in both modes; a 6 mm tool leaves 8 for a milled
    // hole and gives 6 for a drilled one. The mode comes from the record here, not from the radio
    // buttons.
    const double diameter = ReadToolGroup().dia;
    if (diameter > std::fabs(bore.dc) || bore.drill) {
        bore.dc = diameter;
        ShowCore(bore.dc);
    }
}
