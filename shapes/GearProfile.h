// The tooth form that every gear carries (module and the reference profile of the basic rack,
// profile shift, backlash, flank tolerance), its bounds, and the working centre distance of a
// gear pair.
#pragma once

#include <cstdint>

// Lengths in millimetres, angles in radians; c, x and k are multiples of the module.
struct GearProfile {
    double m = 1.0;                // module
    double a = 0.3490658402442932; // pressure angle: 20 degrees as a float, widened
    double c = 0.167;              // bottom clearance: the basic rack's dedendum is (1 + c) m
    double f = 0.0;                // backlash: each tooth space widened by f cos(a)
    double r = 0.18;               // root fillet radius (the rounding of the rack's tip)
    double rk = 0.0;               // tip rounding radius
    double x = 0.0;                // profile shift
    double k = 0.0;                // tip shortening: the addendum is (1 - k) m
    double tol = 0.01;             // tolerance of the flanks' lines and arcs
    bool dp = false;               // the module was given as diametral pitch 25.4 / m
};

// The defaults of every field, with the module given.
void GearProfileSetDefaults(GearProfile& profile, double module);

// Brings c, r, rk, x and k within the bounds the basic rack allows at the profile's own module
// and angle, in place (m, a, f, tol and dp stay):
// - 0 <= c <= pi / (4 tan a) - 1 (at the upper bound the rack tooth's tip has no width);
// - r no larger than the fillet that fits the rack's tooth space, twice on the rack tooth's
//   tip, and within the clearance (a fillet too large even for the space lowers c with it);
// - 0 <= rk <= the rounding that fits twice on the rack tooth's tip of addendum (1 - k) m;
// - -2 <= x <= 2 and 0 <= k <= 1.
// A module of 0 or an angle with tan a = 0 is not guarded here (the dialogs refuse them).
void GearProfileClamp(GearProfile& profile);

// A copy of the source, clamped.
void GearProfileAssign(GearProfile& target, const GearProfile& source);

// Any double differs by more than a hundredth of the tolerance, or the dp flags differ.
bool GearProfileDiffers(const GearProfile& a, const GearProfile& b);

// The same module and pressure angle (within a hundredth of the tolerance): gears that can mesh.
bool GearProfileSameBasis(const GearProfile& a, const GearProfile& b);

// The working centre distance of two gears of the profile's module and angle, with z1 and z2
// teeth (an internal gear's count negated) and profile shifts x1 and x2:
// inv(aw) = 2 (x1 + x2) tan a / (z1 + z2) + inv a, distance |m (z1 + z2) / 2 cos a / cos aw|.
// inv is solved by Newton's method in at most 20 rounds, |aw| below pi/2 - 1e-4; the last
// round's value is used also when it has not settled. z1 + z2 = 0 gives 0.
double GearCentreDistance(const GearProfile& profile, int32_t z1, int32_t z2, double x1, double x2);

// The working pressure angle of that pair (radians, signed as inv(aw)); 0 for z1 + z2 = 0.
double GearWorkingAngle(const GearProfile& profile, int32_t z1, int32_t z2, double x1, double x2);

// The module of a diametral pitch (teeth per inch) and back.
inline double GearModuleOfDiametralPitch(double pitch) {
    return 25.4 / pitch;
}
