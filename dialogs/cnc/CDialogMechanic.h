// The mechanics dialog: axis travels, feed unit and rapid speeds, the spindle kind and its speed
// range, the tool changer and its capacity, and the Z heights between and within CNC sets. It
// edits a working copy; OK (1586, the default button) stores the controls and closes with OK.
// Rapid speeds are stored in mm/s and shown in the dialog's feed unit.
#pragma once

#include <optional>

#include <QString>

#include "app/DialogTable.h"
#include "cncconfig/CNCConfig.h"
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

// The values the dialog shows in another form than the configuration keeps them: the safety
// height (the Z travel for the machine zero), the spindle speeds of the fixed speed and of the
// range, and the changer's capacity.
struct MechanicFields {
    double rapidXy = 0.0; // mm/s
    double rapidZ = 0.0;
    double safetyHeight = 0.0;
    double fixedSpeed = 0.0;
    double minSpeed = 0.0;
    double maxSpeed = 0.0;
    unsigned capacity = 1;
};

class CDialogMechanic : public ControlDialog {
public:
    CDialogMechanic(const CNCConfig& config, MessageService& messages, QWidget* parent = nullptr);

    const CNCConfig& WorkingCopy() const { return config_; }
    // The unit the rapid fields show now.
    int32_t ShownFeedUnit() const { return shownUnit_; }

    // OK; a changed number that is none (or a capacity that is no whole number) is refused with a
    // message and the dialog stays.
    void accept() override;

private:
    void OnMachineZero();
    void OnSpindleKind();
    void OnToolChanger();
    void OnFeedUnitChange();

    CNCConfig config_;
    MessageService& messages_;
    int32_t shownUnit_;
    // What the fields of the binders below show.
    MechanicFields fields_;
    // The travels and the two Z heights.
    std::optional<DialogBinder<CNCConfig>> binder_;
    // Each group of fields that the dialog shows again on its own: the rapids when the feed unit
    // changes, the safety height with the machine zero, the speeds with the spindle kind, and the
    // capacity, read only while the changer is on.
    std::optional<DialogBinder<MechanicFields>> rapids_;
    std::optional<DialogBinder<MechanicFields>> safety_;
    std::optional<DialogBinder<MechanicFields>> speeds_;
    std::optional<DialogBinder<MechanicFields>> capacity_;
};
