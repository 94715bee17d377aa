// The drilling page.
#include "dialogs/cnc/CPageCNCBore.h"

#include <cmath>
#include <cstdio>

#include <QWidget>

#include "app/DialogTable.h"
#include "app/NumericFields.h"
#include "cncconfig/CNCToolTable.h"
#include "dialogs/cnc/DrillPageHost.h"
#include "kernel/GeoVec3.h"
#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"

namespace {

using namespace BorePageControl;
using Id = AppStringId;

constexpr ControlSpec kGeometry[] = {
    {-1, ControlKind::GroupBox, {176, 2, 180, 190}, Id::GeometryFrame},
    {kDrilling, ControlKind::RadioButton, {182, 14, 70, 10}, Id::BoreDrilling},
    {kMilling, ControlKind::RadioButton, {256, 14, 70, 10}, Id::BoreMilling},
    {-1, ControlKind::Label, {182, 30, 64, 8}, Id::CoreDiameter},
    {kCore, ControlKind::ValueEdit, {248, 28, 40, 12}},
    {-1, ControlKind::Label, {292, 30, 14, 8}, Id::UnitMillimetre},
    {kCoreHint, ControlKind::Label, {308, 30, 44, 8}},
    {kCounterbore, ControlKind::CheckBox, {182, 46, 10, 10}},
    {kCounterboreDiaLabel, ControlKind::Label, {194, 46, 52, 8}, Id::CounterboreDiameter},
    {kCounterboreDia, ControlKind::ValueEdit, {248, 44, 40, 12}},
    {kCounterboreDiaUnit, ControlKind::Label, {292, 46, 14, 8}, Id::UnitMillimetre},
    {kCounterboreLabel, ControlKind::Label, {182, 62, 44, 8}, Id::Counterbore},
    {kCounterboreFrom, ControlKind::Label, {228, 62, 18, 8}, Id::RangeFrom},
    {kTop, ControlKind::ValueEdit, {248, 60, 40, 12}},
    {kTopUnit, ControlKind::Label, {292, 62, 14, 8}, Id::UnitMillimetre},
    {kSectionTo, ControlKind::Label, {228, 78, 18, 8}, Id::DepthTo},
    {kSectionFrom, ControlKind::Label, {228, 78, 18, 8}, Id::RangeFrom},
    {kSection, ControlKind::ValueEdit, {248, 76, 40, 12}},
    {kSectionUnit, ControlKind::Label, {292, 78, 14, 8}, Id::UnitMillimetre},
    {-1, ControlKind::Label, {182, 94, 44, 8}, Id::CoreDepth},
    {kCoreTo, ControlKind::Label, {228, 94, 18, 8}, Id::DepthTo},
    {kCoreDepth, ControlKind::ValueEdit, {248, 92, 40, 12}},
    {kCoreDepthUnit, ControlKind::Label, {292, 94, 14, 8}, Id::UnitMillimetre},
    {kChipBreakLabel, ControlKind::Label, {182, 110, 64, 8}, Id::ChipBreakAfter},
    {kChipBreak, ControlKind::ValueEdit, {248, 108, 40, 12}},
    {kChipBreakUnit, ControlKind::Label, {292, 110, 14, 8}, Id::UnitMillimetre},
    {kPlungeAngleLabel, ControlKind::Label, {182, 110, 64, 8}, Id::PlungeAngle},
    {kPlungeAngle, ControlKind::ValueEdit, {248, 108, 40, 12}},
    {kPlungeAngleUnit, ControlKind::Label, {292, 110, 14, 8}, Id::UnitDegree},
    {kBackstepLabel, ControlKind::Label, {182, 126, 64, 8}, Id::PeckBackstep},
    {kBackstep, ControlKind::ValueEdit, {248, 124, 40, 12}},
    {kBackstepUnit, ControlKind::Label, {292, 126, 14, 8}, Id::UnitMillimetre},
    {kInfeedXyLabel, ControlKind::Label, {182, 126, 64, 8}, Id::InfeedXY},
    {kInfeedXy, ControlKind::ValueEdit, {248, 124, 40, 12}},
    {kInfeedXyUnit, ControlKind::Label, {292, 126, 14, 8}, Id::UnitMillimetre},
    {kInfeedXyHint, ControlKind::Label, {308, 126, 44, 8}},
    {kRetractLabel, ControlKind::Label, {182, 142, 64, 8}, Id::FullRetractAfter},
    {kRetract, ControlKind::ValueEdit, {248, 140, 40, 12}},
    {kRetractUnit, ControlKind::Label, {292, 142, 14, 8}, Id::UnitMillimetre},
    {kInfeedZLabel, ControlKind::Label, {182, 158, 64, 8}, Id::InfeedZ},
    {kInfeedZ, ControlKind::ValueEdit, {248, 156, 40, 12}},
    {kInfeedZUnit, ControlKind::Label, {292, 158, 14, 8}, Id::UnitMillimetre},
    {kInfeedZHint, ControlKind::Label, {308, 158, 44, 8}},
};

// The edits whose focus takes the page's values into the records.
constexpr int kBoreValueEdits[] = {kCore,      kCounterboreDia, kTop,     kSection,  kCoreDepth, kPlungeAngle,
                                   kChipBreak, kBackstep,       kRetract, kInfeedXy, kInfeedZ};

} // namespace

CPageCNCBore::CPageCNCBore() {
    SetKind(kToolPageRough);
}

void CPageCNCBore::BuildControls(ControlDialog& window) {
    CPageCNCMill::BuildControls(window);
    ::BuildControls(window, kGeometry);
}

void CPageCNCBore::InitWindow() {
    CPageCNCMill::InitWindow();
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    ControlNotifications& notifications = window->Notifications();
    for (int id : kBoreValueEdits)
        notifications.On(id, ControlNotice::FocusIn, [this] { ReadValues(); });
    notifications.On(kDrilling, ControlNotice::Click, [this] { OnModeButton(); });
    notifications.On(kMilling, ControlNotice::Click, [this] { OnModeButton(); });
    notifications.On(kCounterbore, ControlNotice::Click, [this] { OnCounterbore(); });
    notifications.On(ToolPageControl::kDiameter, ControlNotice::Change, [this] { OnDiameterChange(); });
    notifications.On(ToolPageControl::kDiameter, ControlNotice::FocusOut, [this] { OnDiameterKillFocus(); });
    ShowValues();
}

bool CPageCNCBore::Shown(int id) const {
    const QWidget* control = Window() != nullptr ? Window()->Control<QWidget>(id) : nullptr;
    return control != nullptr && control->isVisibleTo(Window());
}

bool CPageCNCBore::SelectedToolIsDrill() const {
    const CNCTool* tool = SelectedTool();
    return tool != nullptr && tool->typ == CNCToolDrill;
}

void CPageCNCBore::ShowCore(double diameter) {
    if (CNCIsDefined(diameter) && diameter >= -0.01 * gTolerance)
        ShowPlainNumber(kCore, 3, diameter);
    else
        ShowNumber(kCore, 3, CNCUndefined);
}

void CPageCNCBore::ShowValues() {
    // The infeeds shown below replace any suggestion.
    MergeToolDefaults(false);
    if (host_ == nullptr || Owner() == nullptr || Window() == nullptr)
        return;
    const CNCMachiningParams& params = Owner()->WorkingCopy();
    const CNCBoreParams& bore = host_->Bore();
    {
        const NotificationBlock block(Window()->Notifications());
        ShowNumber(ToolPageControl::kDiameter, 3, params.roughTool.dia);
    }
    SetChecked(kDrilling, bore.drill);
    SetChecked(kMilling, !bore.drill);
    SetChecked(kCounterbore, bore.sink);
    OnModeButton();
    ShowCore(host_->Bore().dc);
    ShowNumber(kCounterboreDia, 3, bore.ds);
    ShowNumber(kTop, 3, bore.t0);
    ShowNumber(kSection, 3, bore.t1);
    ShowNumber(kCoreDepth, 3, bore.t3);
    ShowNumber(kChipBreak, 3, params.rough.stepz);
    ShowNumber(kBackstep, 3, bore.bs);
    ShowNumber(kRetract, 3, bore.rt);
    ShowNumber(kPlungeAngle, 3, params.angle);
    ShowNumber(kInfeedXy, 3, params.rough.stepxy);
    ShowNumber(kInfeedZ, 3, params.rough.stepz);
    ShowSuggestedValue(kInfeedXyHint, params.rough.stepxy);
    ShowSuggestedValue(kInfeedZHint, params.rough.stepz);
    OnDiameterKillFocus();
    ShowThreadCoreHint();
}

void CPageCNCBore::ReadValues() {
    ReadToolData();
    if (host_ == nullptr || Owner() == nullptr || Window() == nullptr)
        return;
    CNCMachiningParams& params = Owner()->WorkingCopy();
    CNCBoreParams& bore = host_->Bore();
    params.roughTool.Assign(ToolRecord());
    bore.drill = IsChecked(kDrilling);
    bore.sink = IsChecked(kCounterbore);
    bore.dc = ReadNumber(kCore);
    bore.ds = ReadNumber(kCounterboreDia);
    bore.t0 = ReadNumber(kTop);
    bore.t1 = ReadNumber(kSection);
    bore.t3 = ReadNumber(kCoreDepth);
    // Without a counterbore the core hole starts where the one depth field says.
    if (!bore.sink)
        bore.t0 = bore.t1;
    // The step field of the mode in use gives the step: chip break or Z infeed.
    if (Shown(kChipBreak))
        params.rough.stepz = ReadNumber(kChipBreak);
    bore.bs = ReadNumber(kBackstep);
    bore.rt = ReadNumber(kRetract);
    params.angle = ReadNumber(kPlungeAngle);
    params.rough.stepxy = ReadNumber(kInfeedXy);
    if (Shown(kInfeedZ))
        params.rough.stepz = ReadNumber(kInfeedZ);
    params.rough.depth = std::fabs(bore.t0 - bore.t1) < 0.01 * gTolerance ? bore.t3 : bore.t1;
}

void CPageCNCBore::ShowThreadCoreHint() {
    if (host_ == nullptr || Window() == nullptr)
        return;
    const double core = host_->RecommendedCore();
    const bool shown = host_->ThreadOn() && core > 0.01 * gTolerance;
    if (shown) {
        char text[64];
        std::snprintf(text, sizeof text, "(%.3f)", core);
        SetLabelText(kCoreHint, text);
    }
    ShowControls({kCoreHint}, shown);
}

void CPageCNCBore::OnModeButton() {
    if (host_ == nullptr || Window() == nullptr)
        return;
    const bool drilling = IsChecked(kDrilling);
    ShowControls({kChipBreakLabel, kChipBreak, kChipBreakUnit, kBackstepLabel, kBackstep, kBackstepUnit},
                 drilling);
    ShowControls({kCounterboreDiaLabel, kCounterbore, kCounterboreDia, kCounterboreDiaUnit, kPlungeAngleLabel,
                  kPlungeAngle, kPlungeAngleUnit, kInfeedXyLabel, kInfeedXy, kInfeedXyUnit, kInfeedXyHint,
                  kInfeedZLabel, kInfeedZ, kInfeedZUnit, kInfeedZHint},
                 !drilling);
    // A drilled hole has no counterbore.
    SetChecked(kCounterbore, !drilling && host_->Bore().sink);
    Window()->Require<QWidget>(kCore).setEnabled(!drilling);
    if (drilling) {
        // The drill makes the core.
        CNCBoreParams& bore = host_->Bore();
        bore.dc = ReadDoubleMarked(Field(ToolPageControl::kDiameter));
        ShowCore(bore.dc);
    }
    OnCounterbore();
}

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
    Window()->Require<QWidget>(kMilling).setEnabled(!drill);
    ShowControls({ToolPageControl::kFeedXyLabel, ToolPageControl::kFeedXy, ToolPageControl::kFeedXyUnit},
                 !drill && !IsChecked(kDrilling));
    CNCBoreParams& bore = host_->Bore();
    const double diameter = ReadNumber(ToolPageControl::kDiameter);
    if (diameter > bore.dc || drill || IsChecked(kDrilling)) {
        bore.dc = diameter;
        ShowCore(bore.dc);
    }
    OnModeButton();
}

void CPageCNCBore::OnDiameterChange() {
    if (host_ == nullptr || Window() == nullptr || !SelectedToolIsDrill())
        return;
    ShowCore(ReadDoubleMarked(Field(ToolPageControl::kDiameter)));
}

void CPageCNCBore::OnDiameterKillFocus() {
    if (host_ == nullptr || Window() == nullptr)
        return;
    CNCBoreParams& bore = host_->Bore();
    const double diameter = ReadNumber(ToolPageControl::kDiameter);
    if (diameter > std::fabs(bore.dc) || bore.drill) {
        bore.dc = diameter;
        ShowCore(bore.dc);
    }
}
