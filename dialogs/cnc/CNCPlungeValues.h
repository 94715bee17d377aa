// The plunge strategies of a milling operation and the rules of the plunge strategy dialog, as
// plain values: the block it edits, the ranges it holds entries to (all relative to the tool
// diameter D) and the defaults a chosen strategy takes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "cncconfig/CNCUndefined.h"

struct CNCMachiningParams;

// How a tool enters the material; a sum of modes is a plunge-mode mask.
enum class CNCPlungeMode : int32_t {
    Vertical = 1,
    Helix = 2,
    Ramp = 4,
    Swinging = 8,
};

constexpr int32_t PlungeBit(CNCPlungeMode mode) {
    return static_cast<int32_t>(mode);
}

// The modes in the order of the dialog's groups.
inline constexpr std::array<CNCPlungeMode, 4> kPlungeModes = {CNCPlungeMode::Vertical, CNCPlungeMode::Helix,
                                                              CNCPlungeMode::Ramp, CNCPlungeMode::Swinging};

// The plunge part of a milling operation's machining parameters. Lengths in mm; the angle in
// degrees (the helix's lead angle, the ramp's or the swing's descent: one value for the three);
// CNCUndefined for a value not set. `mode` may hold a value that is no single mode (a record
// from elsewhere); the dialog then shows no strategy and keeps it.
struct PlungeBlock {
    double bstep = 10.0; // retreat height: carried along, not edited here
    double mstart = 0.5; // start height: carried along, not edited here
    int32_t mode = PlungeBit(CNCPlungeMode::Vertical);
    double dhelix = CNCUndefined;
    double length = CNCUndefined;
    double angle = CNCUndefined;

    static PlungeBlock From(const CNCMachiningParams& params);
    // Writes the six values into `params`; nothing else there changes.
    void StoreIn(CNCMachiningParams& params) const;
};

// The dialog's test of a value: farther than 0.01 x gTolerance from CNCUndefined.
bool IsPlungeValueDefined(double value);

// The angle held to 1 .. 89 degrees.
double LimitPlungeAngle(double angleDeg);
// The helix diameter held to at most 0.95 x D, then to at least 0.05 x D (so a D of 0 or less
// gives 0.05 x D).
double LimitHelixDiameter(double diameter, double toolDiameter);
// The swing length held to at most 1e8, then to at least 0.05 x D.
double LimitSwingLength(double length, double toolDiameter);

// What choosing `mode` gives the values not set: any mode but vertical an angle of 5, helix a
// diameter of 0.8 x D, swinging a length of D. Set values stay.
void ApplyStrategyDefaults(PlungeBlock& block, int32_t mode, double toolDiameter);

// What the fields show while enabled (a disabled field shows "- ? -"): the angle and the helix
// diameter held to their ranges, the swing length as it stands; CNCUndefined for a value not set.
double ShownPlungeAngle(const PlungeBlock& block);
double ShownHelixDiameter(const PlungeBlock& block, double toolDiameter);

// The user's entries as the dialog reads them: a value for each enabled field that holds a
// defined number (magnitudes), nothing for a disabled or undefined one; the angle fields in the
// order helix, ramp, swinging; the checked strategy, 0 for none.
struct PlungeEntries {
    std::optional<double> helixDiameter;
    std::optional<double> swingLength;
    std::array<std::optional<double>, 3> angles;
    int32_t checkedMode = 0;
};

// Takes the entries into the block, each held to its range: helix diameter, swing length, the
// angles in their order (a later one wins), then the strategy (none checked: it stays).
void ApplyPlungeEntries(PlungeBlock& block, const PlungeEntries& entries, double toolDiameter);
