// The drilling page of the drilling and thread editor: the tool group with the core hole's tool,
// and beside it how the hole is made: drilled in pecks (chip-break interval, backstep) or milled
// (XY and Z infeeds, plunge angle, an optional counterbore), the core diameter and depths, the
// full-retract depth, and the core diameter a thread on the hole calls for.
#pragma once

#include <optional>

#include "app/DialogTable.h"
#include "cncconfig/CNCUndefined.h"
#include "dialogs/cnc/CPageCNCMill.h"

class DrillPageHost;

// Control ids of the drilling page's "Geometry" group.
namespace BorePageControl {
inline constexpr int kDrilling = 2021;
inline constexpr int kMilling = 2022;
inline constexpr int kCore = 1949;
inline constexpr int kCoreHint = 2274;
inline constexpr int kCounterboreDiaLabel = 2293;
inline constexpr int kCounterbore = 2273;
inline constexpr int kCounterboreDia = 2290;
inline constexpr int kCounterboreDiaUnit = 2285;
inline constexpr int kCounterboreLabel = 2272;
inline constexpr int kCounterboreFrom = 2275;
inline constexpr int kTop = 2016;
inline constexpr int kTopUnit = 2286;
inline constexpr int kSectionTo = 1950;
inline constexpr int kSectionFrom = 2291;
inline constexpr int kSection = 1994;
inline constexpr int kSectionUnit = 2287;
inline constexpr int kCoreTo = 2276;
inline constexpr int kCoreDepth = 1995;
inline constexpr int kCoreDepthUnit = 2288;
inline constexpr int kChipBreakLabel = 2277;
inline constexpr int kChipBreak = 2017;
inline constexpr int kChipBreakUnit = 2279;
inline constexpr int kPlungeAngleLabel = 1909;
inline constexpr int kPlungeAngle = 1329;
inline constexpr int kPlungeAngleUnit = 1649;
inline constexpr int kBackstepLabel = 2278;
inline constexpr int kBackstep = 1385;
inline constexpr int kBackstepUnit = 2280;
inline constexpr int kRetractLabel = 2281;
inline constexpr int kRetract = 2020;
inline constexpr int kRetractUnit = 2282;
inline constexpr int kInfeedXyLabel = 1943;
inline constexpr int kInfeedXy = 1600;
inline constexpr int kInfeedXyUnit = 1945;
inline constexpr int kInfeedXyHint = 2294;
inline constexpr int kInfeedZLabel = 1944;
inline constexpr int kInfeedZ = 1604;
inline constexpr int kInfeedZUnit = 1946;
inline constexpr int kInfeedZHint = 2295;
} // namespace BorePageControl

// The values of the page's "Geometry" group, as its fields show them: the hole's diameters and
// depths and its peck values from the bore record, the plunge angle and the roughing infeeds
// from the working copy. The roughing Z infeed has two fields, the chip-break interval of
// drilling and the Z infeed of milling; the one the mode shows is read.
struct BorePageValues {
    double core = CNCUndefined;
    double counterbore = CNCUndefined;
    double top = CNCUndefined;
    double section = CNCUndefined;
    double coreDepth = CNCUndefined;
    double chipBreak = CNCUndefined;
    double plungeAngle = CNCUndefined;
    double backstep = CNCUndefined;
    double infeedXy = CNCUndefined;
    double retract = CNCUndefined;
    double infeedZ = CNCUndefined;
};

class CPageCNCBore : public CPageCNCMill {
public:
    // A page of the roughing tool (kind 0).
    CPageCNCBore();

    // The editor whose bore record the page edits; without one every operation does nothing.
    void SetHost(DrillPageHost* host) { host_ = host; }

    // Shows the bore record and the roughing values; the mode decides the rows.
    void ShowValues() override;
    // Reads the tool group, the bore record and the roughing values back; the machining depth
    // follows from the depths.
    void ReadValues() override;
    // Shows the recommended core diameter while the thread process is on, else hides it.
    void ShowThreadCoreHint();

protected:
    void BuildControls(ControlDialog& window) override;
    void InitWindow() override;
    // A drill drills: its diameter is the core diameter, milling is not offered and it needs no
    // XY feed.
    void OnToolChosen() override;

private:
    void OnModeButton();
    void OnCounterbore();
    void OnDiameterChange();
    void OnDiameterKillFocus();
    // The core diameter in its field, also while the field is disabled; the field then stands for
    // exactly that diameter.
    void ShowCore(double diameter);
    // The group's values: those the user left as shown as they were shown, the others as typed
    // (no value for a text that is no number).
    BorePageValues ReadGeometry() const;
    bool Visible(int id) const;
    bool SelectedToolIsDrill() const;

    DrillPageHost* host_ = nullptr;
    // The group's fields, made anew with each window, and the values they were last shown with.
    std::optional<DialogBinder<BorePageValues>> binder_;
    BorePageValues shown_;
};
