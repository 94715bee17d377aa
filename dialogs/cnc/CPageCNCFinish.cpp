// The finishing page.
#include "dialogs/cnc/CPageCNCFinish.h"

#include "app/DialogTable.h"
#include "dialogs/cnc/CDialogCNCCutEdit.h"
#include "dialogs/cnc/CPageCNCRough.h"
#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/objects/ObjectDialogTexts.h"
#include "model/GObject.h"
#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"

namespace {

using namespace MillPathControl;

using V = FinishPathValues;

// The infeeds are magnitudes; an empty or unreadable text is no value, which the editor's check
// names.
constexpr FieldBinding<V> Length(double V::*member) {
    return BindNumber(member, 3).Magnitude().OrUnset();
}

// The two hint labels have no text of their own; ShowSuggestedValue fills them. The checkbox id is
// the one the roughing page uses as well.
constexpr DialogRow<V> kFinishPath[] = {
    {{-1, ControlKind::GroupBox, {176, 2, 180, 190}, CncDialogStringId::MillingPathGroup}},
    {{kInfeedXyLabel, ControlKind::Label, {182, 32, 80, 8}, CncDialogStringId::InfeedXY}},
    {{kInfeedXy, ControlKind::ValueEdit, {264, 30, 34, 12}}, Length(&V::stepxy)},
    {{kInfeedXyUnit, ControlKind::Label, {300, 32, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kInfeedXyHint, ControlKind::Label, {316, 32, 40, 8}}},
    {{kInfeedZLabel, ControlKind::Label, {182, 48, 80, 8}, CncDialogStringId::InfeedZ}},
    {{kInfeedZ, ControlKind::ValueEdit, {264, 46, 34, 12}}, Length(&V::stepz)},
    {{kInfeedZUnit, ControlKind::Label, {300, 48, 16, 8}, ObjectDialogStringId::UnitMillimetre}},
    {{kInfeedZHint, ControlKind::Label, {316, 48, 40, 8}}},
    {{kBackToStart, ControlKind::CheckBox, {182, 66, 120, 10}, CncDialogStringId::BackToStart},
     Bind(&V::back)},
};

constexpr int kFinishValueEdits[] = {kInfeedXy, kInfeedZ};

} // namespace

// The kind sends tools loaded by the base to finishTool and calculated infeeds to finish.
CPageCNCFinish::CPageCNCFinish() {
    SetKind(kToolPageFinish);
}

// The binding is made anew for each window, after the tool group, so it refers to the current
// widgets.
void CPageCNCFinish::BuildControls(ControlDialog& window) {
    CPageCNCMill::BuildControls(window);
    pathFields_.emplace(kFinishPath, ::BuildControls(window, ControlSpecs<FinishPathValues>(kFinishPath)));
}

void CPageCNCFinish::InitWindow() {
    CPageCNCMill::InitWindow();
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    ControlNotifications& notifications = window->Notifications();
    // Entering either infeed reads the whole page, so text typed into the other one is stored at
    // that moment.
    for (int id : kFinishValueEdits)
        notifications.On(id, ControlNotice::FocusIn, [this] { ReadValues(); });
    ShowValues();
}

void CPageCNCFinish::ShowValues() {
    // The infeeds shown below replace any suggestion.
    MergeToolDefaults(false);
    if (Owner() == nullptr || Window() == nullptr)
        return;
    const CNCMachiningParams& params = Owner()->WorkingCopy();
    // MergeToolDefaults has just displayed the record's diameter; the one in the working copy
    // replaces it, both on screen and as the value an untouched field gives back.
    ShowToolDiameter(params.finishTool.dia);
    // The order must match the members of FinishPathValues. The struct is kept because ReadValues
    // returns it for fields nobody changed, so rounding to three decimals does not alter stored
    // infeeds.
    pathShown_ = FinishPathValues{params.finish.stepxy, params.finish.stepz, params.back};
    pathFields_->Show(pathShown_);
    ShowSuggestedValue(kInfeedXyHint, params.finish.stepxy);
    ShowSuggestedValue(kInfeedZHint, params.finish.stepz);
    // A hidden lateral infeed remains bound. Left untouched it reads back as shown, so the stored
    // value survives while its row is invisible.
    ShowControls({kInfeedXyLabel, kInfeedXy, kInfeedXyUnit, kInfeedXyHint}, Owner()->MachinesArea());
    ShowControls({kBackToStart}, params.pathType == CNCPathCenter);
}

// ReadToolData has to run before the tool record is copied into finishTool, otherwise the working
// copy would receive the values from before the last edits.
void CPageCNCFinish::ReadValues() {
    ReadToolData();
    if (Owner() == nullptr || Window() == nullptr)
        return;
    CNCMachiningParams& params = Owner()->WorkingCopy();
    params.finishTool.Assign(ToolRecord());
    // Two steps: Read starts from pathShown_ and takes over changed fields, then a text that is no
    // number becomes an unset value instead of leaving the old one in place.
    const FinishPathValues read =
        UnsetWhereUnreadable<FinishPathValues>(*pathFields_, kFinishPath, pathFields_->Read(pathShown_));
    params.finish.stepxy = read.stepxy;
    params.finish.stepz = read.stepz;
    // "Back to Start" is shown by the roughing page too: only the page where it was switched
    // writes it.
    if (pathFields_->AnyTouched({kBackToStart}))
        params.back = read.back;
}
