// The pages of the carving editor: the bottom page (the flat floor of the engraved areas pocketed
// with an ordinary cutter first) and the carving page (the V tool that carves the contours and
// finishes the floor corners). Both choose the floor pattern, offset or axis-parallel, shared
// through the path type; while both run, their depth range and Z infeed are one.
#pragma once

#include <optional>
#include <span>

#include "app/AppTexts.h"
#include "app/DialogTable.h"
#include "cncconfig/CNCMachiningParams.h"
#include "dialogs/cnc/CPageCNCMill.h"

// Control ids of the bottom and carving pages.
namespace CarvePageControl {
inline constexpr int kOffset = 1589;
inline constexpr int kAxis = 1591;
inline constexpr int kPatternName = 1411;
inline constexpr int kInfeedXyLabel = 1943;
inline constexpr int kInfeedXy = 1600;
inline constexpr int kInfeedXyUnit = 1945;
inline constexpr int kInfeedXyHint = 2294;
inline constexpr int kAngleLabel = 1634;
inline constexpr int kAngle = 1405;
inline constexpr int kAngleUnit = 1635;
inline constexpr int kCarvingTipAngle = 2330; // bottom page
inline constexpr int kStart = 1947;
inline constexpr int kDepth = 1948;
inline constexpr int kWidth = 1587; // carving page
inline constexpr int kInfeedZ = 1604;
inline constexpr int kInfeedZHint = 2295;
inline constexpr int kAccuracy = 1896; // carving page
} // namespace CarvePageControl

// What the carving pages ask of their editor.
class CarvePageHost {
public:
    virtual ~CarvePageHost() = default;
    virtual bool BottomPagePresent() const = 0;
    virtual bool CarvePagePresent() const = 0;
    // The carving tool's tip angle as the carving page works with it (1 to 179 degrees).
    virtual double CarveTipAngle() const = 0;
};

// The values beside the tool group of the bottom page (from the roughing blocks, and the carving
// tool's tip angle) and of the carving page (from the finishing blocks, and the path accuracy),
// as their fields show them. Each page binds the members it shows.
struct CarvePageValues {
    double infeedXy = CNCUndefined;
    double angle = CNCUndefined; // to the X axis, shown and read for axis-parallel paths only
    double tipAngle = CNCUndefined;
    double start = CNCUndefined;
    double depth = CNCUndefined;
    double infeedZ = CNCUndefined;
    double accuracy = CNCUndefined;
};

// The floor pattern buttons, the pattern's name and the angle row of axis-parallel paths.
class CNCPatternPage : public CPageCNCMill {
public:
    void SetHost(CarvePageHost* host) { host_ = host; }

protected:
    CarvePageHost* Host() const { return host_; }
    // Builds the page's group of the rows and binds its fields.
    void BuildGroup(ControlDialog& window, std::span<const DialogRow<CarvePageValues>> rows);
    // Shows the values in the group's fields; left as shown, a field gives back exactly its value.
    void ShowGroup(const CarvePageValues& values);
    // The group's values: as shown where the user left a field as it was, else as typed (no value
    // for a text that is no number).
    CarvePageValues ReadGroup() const;
    const DialogBinder<CarvePageValues>& Binder() const { return *binder_; }
    void InitWindow() override;
    // Checks the button of the path type, names the pattern and shows the angle row for
    // axis-parallel paths.
    void ShowPattern(int32_t pathType);
    // The path type of the checked button.
    int32_t PatternOfButtons() const;

private:
    void OnPattern();

    CarvePageHost* host_ = nullptr;
    // The group's fields, made anew with each window, and the values they were last shown with.
    std::optional<DialogBinder<CarvePageValues>> binder_;
    std::span<const DialogRow<CarvePageValues>> rows_;
    CarvePageValues shown_;
};

class CPageCNCPocket : public CNCPatternPage {
public:
    // A page of the roughing tool (kind 0).
    CPageCNCPocket();

    void ShowValues() override;
    void ReadValues() override;

protected:
    void BuildControls(ControlDialog& window) override;
    void InitWindow() override;
    // The tip diameter row follows the chosen tool: chamfer and fillet cutters and engravers.
    void OnToolChosen() override;
};

class CPageCNCCarve : public CNCPatternPage {
public:
    // A page of the finishing tool (kind 1).
    CPageCNCCarve();

    void ShowValues() override;
    void ReadValues() override;
    // The base's tool display, then the V geometry of the chosen tool and its hints.
    void ShowToolData() override;
    const CNCVCutter& Cutter() const { return cutter_; }

protected:
    void BuildControls(ControlDialog& window) override;
    void InitWindow() override;

private:
    // The depth typed: the widest groove follows. The width typed: the depth follows. Each
    // ends the coupling with its own recompute: the field it writes does not answer back.
    void OnDepthChange();
    void OnWidthChange();
    // Writes the value into the field with the coupling held, so the field does not answer.
    void WriteCoupled(int id, double value);
    void OnToolFieldKillFocus();
    void ShowCutterHints();

    CNCVCutter cutter_{0.0, 90.0, 1.0, 0.0};
    bool coupling_ = false;
};
