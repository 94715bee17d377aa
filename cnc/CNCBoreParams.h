// The hole geometry of a drilling set: diameters of the thread, the core hole and the
// counterbore, the depths of its sections, the peck values and the thread's direction flags; its
// clean-up into a consistent order, and the checks a thread needs before it can be milled.
#pragma once

#include <cstdint>
#include <numbers>
#include <optional>
#include <string_view>

#include "cncconfig/CNCUndefined.h"

// The basic depth of an internal ISO metric thread (5/8 of the profile height H = sqrt(3)/2 p)
// per unit of pitch: an inner thread's core diameter is at least dn - 2 p gThreadDepthFactor.
inline constexpr double gThreadDepthFactor = 0.625 * std::numbers::sqrt3 / 2.0;

// Both depths are defined and differ by more than 0.01 gTolerance.
bool CNCDepthsDiffer(double a, double b);

// The magnitude of a depth, or CNCUndefined when the depth is not set (the magnitude of the
// marker itself would pass for a real depth of 9999 mm).
double CNCDepthMagnitude(double depth);

// Lengths in mm; depths are distances below the material top, used as magnitudes. Every double
// may hold CNCUndefined.
struct CNCBoreParams {
    double dn = CNCUndefined;  // nominal thread diameter, also the bore diameter
    double dc = CNCUndefined;  // core hole diameter
    double ds = CNCUndefined;  // counterbore diameter
    double bs = 0.5;           // backstep after each chip break
    double rt = CNCUndefined;  // depth after which the drill retracts completely
    double p = CNCUndefined;   // thread pitch
    double t0 = 0.0;           // counterbore top
    double t1 = 0.0;           // counterbore bottom, core hole section top, thread start
    double t2 = CNCUndefined;  // thread end
    double t3 = CNCUndefined;  // core hole depth
    double cxy = CNCUndefined; // kept and copied only
    double cz = CNCUndefined;  // kept and copied only
    bool sink = false;         // counterbore on
    bool drill = false;        // core hole drilled in pecks; clear: milled level by level
    bool out = false;          // outer thread
    bool left = false;         // left-hand thread
    bool down = false;         // thread milled from top to bottom

    void Init() { *this = CNCBoreParams(); }
    void Assign(const CNCBoreParams& other) { *this = other; }
    // Puts the values in order: a negative pitch becomes 0.001, a negative t0 0, and t0 <= t1
    // (<= t2 <= t3 with a thread). With a thread the core diameter lies between the smallest
    // inner-thread core (dn - 2 p gThreadDepthFactor) and dn; without one t2 is dropped and a
    // missing dn or dc is taken from the other. With a counterbore its diameter is at least dn
    // (dn + 0.2 when it was smaller); without one it is dropped. The comparisons take the raw
    // values: an undefined operand on the left never raises the other value, and an undefined
    // dn makes a defined dc undefined when a thread is on.
    void Validate(bool threadOn);
    // The twelve doubles within 0.01 gTolerance and the five flags equal.
    bool Equals(const CNCBoreParams& other) const;
};

// Why a thread cannot be milled with these values, or nothing when it can: a pitch that is
// undefined or not positive (the helix would never reach its end level), a radial infeed that is
// undefined or not positive (the passes would never reach the thread's radius), a half pitch
// below the writer's coordinate resolution (consecutive helix levels would be written alike, so
// the program would not descend as computed), or an infeed below that resolution.
std::optional<std::string_view> CNCBoreThreadFault(const CNCBoreParams& bore, double infeedXY,
                                                   double resolution);
