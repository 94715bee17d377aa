// The mechanics dialog: axis travels, feed unit and rapid speeds, the spindle kind and its speed
// range, the tool changer and its capacity, and the Z heights between and within CNC sets. It
// edits a working copy; OK (1586, the default button) stores the controls and closes with OK.
// Rapid speeds are stored in mm/s and shown in the dialog's feed unit.
#pragma once

#include <optional>

#include <QString>

#include "app/DialogTable.h"
#include "cncconfig/CNCConfig.h"
#include "dialogs/cnc/CNCShownFields.h"
#include "platform/ControlDialog.h"

class MessageService;

enum MechanicControl : int {
    kMechRangeX = 1612,
    kMechRangeY = 1614,
    kMechRangeZ = 1621,
    kMechFeedUnit = 1765,
    kMechRapidXY = 1625,
    kMechRapidXYUnit = 1766,
    kMechRapidZ = 1627,
    kMechRapidZUnit = 1767,
    kMechFixedSpeed = 2050,
    kMechFixedSpeedValue = 2072,
    kMechFixedSpeedUnit = 2057,
    kMechProgramSpeed = 2051,
    kMechMinSpeedLabel = 2053,
    kMechMinSpeed = 2070,
    kMechMinSpeedUnit = 2055,
    kMechMaxSpeedLabel = 2054,
    kMechMaxSpeed = 2071,
    kMechMaxSpeedUnit = 2056,
    kMechServo = 2052,
    kMechChanger = 1884,
    kMechCapacityLabel = 2263,
    kMechCapacity = 1622,
    kMechSafetyZ = 2254,
    kMechMachineZero = 2300,
    kMechBackstep = 1385,
    kMechMillStart = 1402,
    kMechOk = 1586,
};

class CDialogMechanic : public ControlDialog {
public:
    CDialogMechanic(const CNCConfig& config, MessageService& messages, QWidget* parent = nullptr);

    const CNCConfig& WorkingCopy() const { return config_; }
    // The unit the rapid fields show now.
    int32_t ShownFeedUnit() const { return shownUnit_; }

    // OK; a capacity that is no whole number is refused with a message and the dialog stays.
    void accept() override;

private:
    void OnMachineZero();
    void OnSpindleKind();
    void OnToolChanger();
    void OnFeedUnitChange();
    // The capacity field holds another text than the one shown with the stored capacity.
    bool CapacityTyped() const;

    // Writes a value and remembers the text, so that a field left as shown gives back the exact
    // value it came with.
    void ShowValue(int id, int precision, double value);
    double ReadValue(int id, double shownValue) const;
    // A rapid speed in mm/s: the stored one while its field shows what it was given.
    double ReadRapid(int id, double stored) const;
    void ShowRapids(double xy, double z);

    CNCConfig config_;
    MessageService& messages_;
    int32_t shownUnit_;
    CNCShownFields shown_;
    std::optional<DialogBinder<CNCConfig>> binder_;
};
