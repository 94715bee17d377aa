// The ranges and defaults of the plunge strategy dialog.
#include "dialogs/cnc/CNCPlungeValues.h"

#include <algorithm>
#include <cmath>

#include "cncconfig/CNCMachiningParams.h"
#include "kernel/GeoVec3.h"

// Moves the plunge settings between the machining parameters and an editable block, and holds
// entered numbers to their ranges on the way. From and StoreIn copy the same six values in
// opposite directions, with entryMode as mode and diameter as dhelix. From fills the block by
// position, so its list must keep the order of the fields in PlungeBlock; two swapped doubles
// would still compile. IsPlungeValueDefined decides whether a value takes a default, is clamped
// for display or passes on as the undefined marker.
PlungeBlock PlungeBlock::From(const CNCMachiningParams& params) {
    return {params.bstep, params.mstart, params.entryMode, params.diameter, params.length, params.angle};
}

void PlungeBlock::StoreIn(CNCMachiningParams& params) const {
    params.bstep = bstep;
    params.mstart = mstart;
    params.entryMode = mode;
    params.diameter = dhelix;
    params.length = length;
    params.angle = angle;
}

bool IsPlungeValueDefined(double value) {
    // A NaN fails this comparison too and so counts as not set.
    return std::fabs(value - CNCUndefined) > 0.01 * gTolerance;
}

double LimitPlungeAngle(double angleDeg) {
    return std::clamp(angleDeg, 1.0, 89.0);
}

// std::clamp would need low <= high, which a D of 0 or less breaks; the upper bound goes first.
double LimitHelixDiameter(double diameter, double toolDiameter) {
    // With D = 10 the range is 0.5 to 9.5: an entry of 12 gives 9.5, one of 0.2 gives 0.5.
    return std::max(std::min(diameter, 0.95 * toolDiameter), 0.05 * toolDiameter);
}

double LimitSwingLength(double length, double toolDiameter) {
    return std::max(std::min(length, 1e8), 0.05 * toolDiameter);
}

void ApplyStrategyDefaults(PlungeBlock& block, int32_t mode, double toolDiameter) {
    // The modes are compared as whole values, not as bits: a mask such as 6 (helix and ramp) gets
    // the angle but no helix diameter.
    if (mode != PlungeBit(CNCPlungeMode::Vertical) && !IsPlungeValueDefined(block.angle))
        block.angle = 5.0;
    if (mode == PlungeBit(CNCPlungeMode::Helix) && !IsPlungeValueDefined(block.dhelix))
        block.dhelix = 0.8 * toolDiameter;
    if (mode == PlungeBit(CNCPlungeMode::Swinging) && !IsPlungeValueDefined(block.length))
        block.length = toolDiameter;
}

double ShownPlungeAngle(const PlungeBlock& block) {
    // The marker must bypass the clamp, which would turn it into a number from 1 to 89 that looks
    // like a set angle.
    return IsPlungeValueDefined(block.angle) ? LimitPlungeAngle(block.angle) : CNCUndefined;
}

double ShownHelixDiameter(const PlungeBlock& block, double toolDiameter) {
    return IsPlungeValueDefined(block.dhelix) ? LimitHelixDiameter(block.dhelix, toolDiameter) : CNCUndefined;
}

void ApplyPlungeEntries(PlungeBlock& block, const PlungeEntries& entries, double toolDiameter) {
    if (entries.helixDiameter)
        block.dhelix = LimitHelixDiameter(*entries.helixDiameter, toolDiameter);
    if (entries.swingLength)
        block.length = LimitSwingLength(*entries.swingLength, toolDiameter);
    // The three fields share one block value: entries of 10, nothing and 20 leave the angle at 20.
    for (const std::optional<double>& angle : entries.angles) {
        if (angle)
            block.angle = LimitPlungeAngle(*angle);
    }
    if (entries.checkedMode != 0)
        block.mode = entries.checkedMode;
}
