// The spindle and beam pages of the postprocessor dialog.
#include "dialogs/cnc/CPageSpindle.h"

#include <QRadioButton>

#include "app/DialogTable.h"
#include "app/NumericFields.h"
#include "app/QuillmarApp.h"
#include "cncconfig/CNCConfig.h"
#include "dialogs/cnc/ConfigDialogControls.h"
#include "platform/ControlDialog.h"
#include "platform/ControlNotifications.h"

namespace {

// Shared by both templates. Their rows give it no text, so each page sets its caption after
// building the controls.
constexpr int kCodeColumnLabel = 1929;

using namespace ConfigTable;

// Template 344. Each radio pair is a group of its own.
constexpr ControlSpec kSpindleControls[] = {
    {kCodeColumnLabel, kLabel, {170, 4, 60, 8}},
    {-1, kLabel, {7, 18, 160, 8}, S::CwRotation},
    {kSpinOn, kEdit, {170, 16, 70, 12}},
    {kSpinLeft, kCheck, {7, 34, 160, 10}, S::CcwRotation},
    {kSpinLeftCode, kEdit, {170, 32, 70, 12}},
    {-1, kLabel, {7, 50, 160, 8}, S::SpindleOff},
    {kSpinOff, kEdit, {170, 48, 70, 12}},
    {-1, kLabel, {7, 66, 160, 8}, S::CodeOrder},
    {kCodeBeforeSpeed, kRadio, {170, 65, 60, 10}},
    {kSpeedBeforeCode, kRadio, {234, 65, 60, 10}},
    {kSpinWait, kCheck, {7, 82, 160, 10}, S::PauseSpindleStart},
    {kSpinWaitCode, kEdit, {170, 80, 70, 12}},
    {kAxisLetterLabel, kLabel, {7, 98, 160, 8}, S::AxisIdentifierLetter},
    {kAxisLetter, kEdit, {170, 96, 30, 12}},
    {kToolChange, kCheck, {7, 118, 160, 10}, S::InsertToolChange},
    {kToolChangeCode, kEdit, {170, 116, 70, 12}},
    {-1, kLabel, {7, 134, 160, 8}, S::CodeOrder},
    {kCodeBeforeTool, kRadio, {170, 133, 60, 10}, {}, kControlGroupStart},
    {kToolBeforeCode, kRadio, {234, 133, 60, 10}},
    {kToolNumberLabel, kLabel, {7, 150, 160, 8}, S::ToolNumberTxx},
    {kToolFromStorage, kRadio, {170, 149, 150, 10}, S::AccordingToolStorage, kControlGroupStart},
    {kToolFromChanger, kRadio, {170, 159, 150, 10}, S::AccordingChangerPosition},
    {kLengthLabel, kLabel, {7, 171, 160, 8}, S::LengthCompensation},
    {kG43, kCheck, {170, 170, 40, 10}},
    {kG43H, kCheck, {214, 170, 30, 10}},
    {kG43Once, kRadio, {170, 182, 150, 10}, S::OnceAtProgramStart, kControlGroupStart},
    {kG43EveryChange, kRadio, {170, 193, 150, 10}, S::AfterEveryToolChange},
    {kG43WithZ, kRadio, {170, 204, 150, 10}, S::WithFollowingZ},
};

// Template 1587.
constexpr ControlSpec kBeamControls[] = {
    {kCodeColumnLabel, kLabel, {124, 4, 60, 8}}, {kWaitOn, kCheck, {7, 18, 112, 10}, S::PauseBeamOn},
    {kWaitOnCode, kEdit, {124, 16, 70, 12}},     {-1, kLabel, {7, 34, 112, 8}, S::BeamOn},
    {kBeamOn, kEdit, {124, 32, 70, 12}},         {-1, kLabel, {7, 50, 112, 8}, S::PowerZero},
    {kPowerZero, kEdit, {124, 48, 70, 12}},      {-1, kLabel, {7, 66, 112, 8}, S::PowerFull},
    {kPowerFull, kEdit, {124, 64, 70, 12}},      {kWaitOff, kCheck, {7, 82, 112, 10}, S::PauseBeamOff},
    {kWaitOffCode, kEdit, {124, 80, 70, 12}},    {-1, kLabel, {7, 98, 112, 8}, S::BeamOff},
    {kBeamOff, kEdit, {124, 96, 70, 12}},
};

// Both pages take the same size, although the beam page's controls need less room.
constexpr int kPageWidth = 340;
constexpr int kPageHeight = 216;

// A code edit enabled by its box: the stored code while ticked, "- ? -" otherwise.
void ShowCodeOfBox(ControlDialog& window, int box, int edit, const std::string& code) {
    // The edit is refilled from the stored code on each call, not from what was typed. With "M04"
    // stored, ticking the box shows "M04" and clearing it shows the placeholder, while the stored
    // code itself stays untouched.
    const bool on = IsChecked(window, box);
    EnableControls(window, {edit}, on);
    SetControlText(window, edit, on ? code : std::string(kNoValueText));
}

} // namespace

// ---- Spindle page ----

void CPageSpindle::BuildControls(ControlDialog& window) {
    ::BuildControls(window, kSpindleControls);
    // The captions set below are program words rather than translated strings, which is why their
    // rows in the table have no text id.
    window.SetSizeInDialogUnits(kPageWidth, kPageHeight);
    SetCaption(window, kCodeColumnLabel, "G-Code");
    SetCaption(window, kCodeBeforeSpeed, "M03 Sxx");
    SetCaption(window, kSpeedBeforeCode, "Sxx M03");
    SetCaption(window, kG43, "G43");
    SetCaption(window, kG43H, "H");
}

// Needs an existing window. The handlers are connected before ShowValues, which blocks
// notifications while it fills the page and then calls the update functions itself.
void CPageSpindle::InitWindow() {
    ControlDialog& window = *Window();
    ControlNotifications& notices = window.Notifications();
    notices.On(kSpinLeft, ControlNotice::Click, [this] { UpdateCcw(); });
    notices.On(kSpinWait, ControlNotice::Click, [this] { UpdatePause(); });
    notices.On(kToolChange, ControlNotice::Click, [this] { UpdateToolChange(); });
    // The box and its three timing buttons share one handler, since the rows to show depend on all
    // of them together.
    for (const int id : {kG43, kG43Once, kG43EveryChange, kG43WithZ})
        notices.On(id, ControlNotice::Click, [this] { UpdateLengthCompensation(); });
    // "H" counts only along with G43, so ticking it ticks G43 as well. This has to happen before
    // the update, which clears "H" whenever G43 is off.
    notices.On(kG43H, ControlNotice::Click, [this] {
        if (IsChecked(*Window(), kG43H))
            SetChecked(*Window(), kG43, true);
        UpdateLengthCompensation();
    });
    ShowValues();
}

void CPageSpindle::ShowValues() {
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    NotificationBlock quiet(window->Notifications());
    SetChecked(*window, kSpinLeft, config_.spindle_left);
    SetControlText(*window, kSpinOn, config_.cmd_spin_on);
    SetControlText(*window, kSpinOff, config_.cmd_spin_off);
    // Only the button that applies is ticked; clearing its partner is left to the radio group.
    SetChecked(*window, config_.speed_first ? kSpeedBeforeCode : kCodeBeforeSpeed, true);
    SetChecked(*window, kSpinWait, config_.spindle_wait);
    // At Lite the box shows unticked whatever is stored. Store leaves the tool change setting
    // alone at that level, so the configuration keeps it.
    SetChecked(*window, kToolChange, config_.toolchange && !IsLiteLevel());
    SetChecked(*window, config_.toolchange_inv ? kToolBeforeCode : kCodeBeforeTool, true);
    SetChecked(*window, config_.toolfromchanger ? kToolFromChanger : kToolFromStorage, true);
    SetChecked(*window, kG43, config_.toolchange_G43 != 0);
    // 1 selects the program start, 3 the following Z move, and other values the tool change. A
    // stored 0 leaves the G43 box clear but still preselects "after every tool change", which is
    // what the user gets on ticking the box.
    const int timing = config_.toolchange_G43 == 1   ? kG43Once
                       : config_.toolchange_G43 == 3 ? kG43WithZ
                                                     : kG43EveryChange;
    SetChecked(*window, timing, true);
    SetChecked(*window, kG43H, config_.toolchange_H);
    ShowControls(*window, {kAxisLetterLabel, kAxisLetter}, config_.spindle == 2);
    // Filled even while hidden, because Store reads this edit whatever the spindle setting is.
    SetControlText(*window, kAxisLetter, config_.adr_spin);
    // The update functions read the boxes, so they run after the boxes have been set.
    UpdateCcw();
    UpdatePause();
    UpdateToolChange();
}

bool CPageSpindle::ToolChangeOn() const {
    return Window() != nullptr && !IsLiteLevel() && IsChecked(*Window(), kToolChange);
}

void CPageSpindle::UpdateCcw() {
    ShowCodeOfBox(*Window(), kSpinLeft, kSpinLeftCode, config_.cmd_spin_left);
}

void CPageSpindle::UpdatePause() {
    ShowCodeOfBox(*Window(), kSpinWait, kSpinWaitCode, config_.cmd_wait);
}

void CPageSpindle::UpdateToolChange() {
    ControlDialog& window = *Window();
    const bool on = ToolChangeOn();
    // At Lite the box stays visible but cannot be ticked, while the rows that depend on it are
    // hidden.
    EnableControls(window, {kToolChange}, !IsLiteLevel());
    EnableControls(window, {kToolChangeCode}, on);
    ShowControls(window,
                 {kCodeBeforeTool, kToolBeforeCode, kToolNumberLabel, kToolFromStorage, kToolFromChanger,
                  kLengthLabel, kG43},
                 on);
    if (IsChecked(window, kToolChange)) {
        SetControlText(window, kToolChangeCode, config_.cmd_toolchange);
        // The captions show the stored code, not what is being typed.
        SetCaption(window, kCodeBeforeTool, config_.cmd_toolchange + " Txx");
        SetCaption(window, kToolBeforeCode, "Txx " + config_.cmd_toolchange);
    } else {
        SetControlText(window, kToolChangeCode, kNoValueText);
    }
    // Comes last because G43 was shown or hidden above by the tool change alone; the timing
    // buttons and "H" also depend on the G43 box.
    UpdateLengthCompensation();
}

void CPageSpindle::UpdateLengthCompensation() {
    ControlDialog& window = *Window();
    const bool g43 = ToolChangeOn() && IsChecked(window, kG43);
    ShowControls(window, {kLengthLabel, kG43}, ToolChangeOn());
    ShowControls(window, {kG43Once, kG43EveryChange, kG43WithZ}, g43);
    // With the "once" timing "H" is hidden but keeps its tick, so choosing another timing brings
    // it back as it was. Only clearing G43 removes the tick.
    ShowControls(window, {kG43H}, g43 && !IsChecked(window, kG43Once));
    if (!IsChecked(window, kG43))
        SetChecked(window, kG43H, false);
}

// Fields are stored one after another, so when a text is refused those before it have already been
// changed in the working copy. Without a window there is nothing to read, and the result is
// success.
bool CPageSpindle::Store(MessageService& messages) {
    ControlDialog* window = Window();
    if (window == nullptr)
        return true;
    CNCConfig& c = config_;
    if (!ReadProgramText(*window, kSpinOn, messages, true, c.cmd_spin_on))
        return false;
    c.spindle_left = IsChecked(*window, kSpinLeft);
    // The code is read only while its box is ticked. Otherwise the edit holds the placeholder,
    // which would replace the stored code. The pause and tool change codes follow the same rule.
    if (c.spindle_left && !ReadProgramText(*window, kSpinLeftCode, messages, true, c.cmd_spin_left))
        return false;
    if (!ReadProgramText(*window, kSpinOff, messages, true, c.cmd_spin_off))
        return false;
    c.speed_first = IsChecked(*window, kSpeedBeforeCode);
    c.spindle_wait = IsChecked(*window, kSpinWait);
    if (c.spindle_wait && !ReadProgramText(*window, kSpinWaitCode, messages, true, c.cmd_wait))
        return false;
    // At Lite the tool change is hidden: what is stored stays as it is.
    if (!IsLiteLevel()) {
        c.toolchange = ToolChangeOn();
        if (c.toolchange && !ReadProgramText(*window, kToolChangeCode, messages, true, c.cmd_toolchange))
            return false;
    }
    // Read at Lite too: the hidden buttons still hold what ShowValues set from the configuration,
    // so the stored choice comes back unchanged.
    c.toolchange_inv = IsChecked(*window, kToolBeforeCode);
    c.toolfromchanger = IsChecked(*window, kToolFromChanger);
    // Starts from 0, which stands for no length compensation, and takes a timing only if G43 is
    // ticked. G43 with "following Z" gives 3, matching the mapping in ShowValues.
    c.toolchange_G43 = 0;
    if (IsChecked(*window, kG43)) {
        if (IsChecked(*window, kG43Once))
            c.toolchange_G43 = 1;
        if (IsChecked(*window, kG43EveryChange))
            c.toolchange_G43 = 2;
        if (IsChecked(*window, kG43WithZ))
            c.toolchange_G43 = 3;
    }
    // "H" is never stored without G43.
    c.toolchange_H = IsChecked(*window, kG43) && IsChecked(*window, kG43H);
    return ReadProgramText(*window, kAxisLetter, messages, true, c.adr_spin);
}

// ---- Beam page ----

void CPageBeam::BuildControls(ControlDialog& window) {
    ::BuildControls(window, kBeamControls);
    window.SetSizeInDialogUnits(kPageWidth, kPageHeight);
    SetCaption(window, kCodeColumnLabel, "G-Code");
}

void CPageBeam::InitWindow() {
    ControlNotifications& notices = Window()->Notifications();
    // Either box refreshes both pause codes through the same handler.
    for (const int id : {kWaitOn, kWaitOff})
        notices.On(id, ControlNotice::Click, [this] { UpdatePauses(); });
    ShowValues();
}

void CPageBeam::ShowValues() {
    ControlDialog* window = Window();
    if (window == nullptr)
        return;
    NotificationBlock quiet(window->Notifications());
    SetChecked(*window, kWaitOn, config_.wait_on);
    SetControlText(*window, kBeamOn, config_.cmd_beam_on);
    SetControlText(*window, kPowerZero, config_.cmd_power_0);
    SetControlText(*window, kPowerFull, config_.cmd_power_100);
    SetChecked(*window, kWaitOff, config_.wait_off);
    SetControlText(*window, kBeamOff, config_.cmd_beam_off);
    // Runs after both boxes are set, since it decides from them whether each pause code is shown
    // or replaced by the placeholder.
    UpdatePauses();
}

void CPageBeam::UpdatePauses() {
    ShowCodeOfBox(*Window(), kWaitOn, kWaitOnCode, config_.cmd_wait_on);
    ShowCodeOfBox(*Window(), kWaitOff, kWaitOffCode, config_.cmd_wait_off);
}

// Works like the spindle page's Store: it reads from top to bottom, stops at the first refused
// text and keeps what was stored before it.
bool CPageBeam::Store(MessageService& messages) {
    ControlDialog* window = Window();
    if (window == nullptr)
        return true;
    CNCConfig& c = config_;
    c.wait_on = IsChecked(*window, kWaitOn);
    // An unticked box leaves the stored pause code alone, so ticking it again later brings the old
    // code back.
    if (c.wait_on && !ReadProgramText(*window, kWaitOnCode, messages, true, c.cmd_wait_on))
        return false;
    // The || chain stops at the first refusal, so the codes after it are neither read nor stored.
    if (!ReadProgramText(*window, kBeamOn, messages, true, c.cmd_beam_on) ||
        !ReadProgramText(*window, kPowerZero, messages, true, c.cmd_power_0) ||
        !ReadProgramText(*window, kPowerFull, messages, true, c.cmd_power_100))
        return false;
    c.wait_off = IsChecked(*window, kWaitOff);
    if (c.wait_off && !ReadProgramText(*window, kWaitOffCode, messages, true, c.cmd_wait_off))
        return false;
    // The beam-off code does not depend on a box, so its result decides the outcome once the
    // others have been accepted.
    return ReadProgramText(*window, kBeamOff, messages, true, c.cmd_beam_off);
}
