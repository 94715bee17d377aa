// The plain arithmetic of the gear, oblong, pulley, hole-line and clone dialogs: the module as
// typed in millimetres or as a diametral pitch, the sketch of the reference profile, the length
// of an oblong's outline and its inversion, the belt profiles a pulley offers, the hole line's
// spacing, length and ends, and the clone's scale.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "kernel/GBox2.h"
#include "kernel/GeoVec3.h"
#include "shapes/GearProfile.h"

// A typed count (teeth, spokes): the absolute value cut to a whole number, at most
// kMaxCountField (a count the shapes refuse to build anyway).
inline constexpr double kMaxCountField = 1e6;
int32_t CountFromField(double number);
// The count a count field that showed `stored` stands for: `stored` while the field's number is
// still it (a count the field cannot take, as a file may hold it, stays as it was), else the
// typed count (CountFromField).
template <class Count> Count CountFromField(double number, Count stored) {
    if (number == static_cast<double>(stored))
        return stored;
    return static_cast<Count>(CountFromField(number));
}

// ---- Gears ------------------------------------------------------------------------------

// The module field's number: the module, or the diametral pitch 25.4 / m when `dp` is set.
double GearModuleShown(const GearProfile& profile);
// The module a typed number stands for: the number itself, or 25.4 / number with `dp`. Nothing
// when that is no module: not above 0 or not finite (a pitch of 0 has no module).
std::optional<double> GearModuleFromField(double number, bool dp);

// The height of the rack the reference profile's sketch draws: 2.5 m when that is above
// (c + 2) m, else (c + 2.1) m, as a rack of that height is built.
double GearPreviewRackHeight(const GearProfile& profile);
// The view box of the sketch: two pitches (0 to 2 pi m) by 0 to 4 m, each widened by the factor
// 1.2 about its middle.
GBox2 GearPreviewBox(double module);

// ---- Oblong -----------------------------------------------------------------------------

// The length of the outline of an oblong with centres `distance` apart and the radii r1, r2
// (sizes, at least 0): 0 when both radii are within t of 0; the larger circle's circumference
// when one circle lies in the other (distance at most t + |r2 - r1|); else the two tangents
// 2 d cos w and the arcs (pi - 2w) r1 + (pi + 2w) r2 with w = asin((r2 - r1) / d). t is a
// hundredth of gTolerance.
double OblongPathLength(double distance, double r1, double r2);
// The shortest outline the radii allow: the larger circle's circumference.
double OblongShortestPathLength(double r1, double r2);
// The centre distance whose outline has the length L: Newton's method on the length with a
// difference quotient of step 0.1, from (L - pi (r1 + r2)) / 2, at most 101 rounds, never below
// the distance at which one circle takes the other in (where the length stops changing). Nothing
// when no distance gives L (L below the shortest outline, or both radii within t of 0 and L not
// 0) or the rounds end on no finite distance.
std::optional<double> OblongCentreDistanceForLength(double length, double r1, double r2);

// ---- Pulley -----------------------------------------------------------------------------

// The belt profiles in the order of the profile list, and the pitch of each.
inline constexpr std::string_view kPulleyProfileNames[] = {"HTD3", "HTD5", "HTD8"};
// The list entry of a stored pitch: HTD3 below 4, HTD5 below 6.5, else HTD8.
int PulleyProfileIndex(double pitch);
// The pitch of a list entry: 8 for the third, 5 for the second, 3 for anything else.
double PulleyPitchOfIndex(int index);

// ---- Hole line --------------------------------------------------------------------------

// The length of n holes at the spacing d: (n - 1) d; 0 for fewer than two holes.
double HoleLineLength(int32_t count, double spacing);
// The spacing of n holes over the length L: L / (n - 1); 0 for fewer than two holes.
double HoleLineSpacing(double length, int32_t count);
// The new first and last hole centres for the direction (radians) and the length: from the
// present first centre, or about the present middle when `centred`.
std::pair<GeoVec3, GeoVec3> HoleLineEnds(const GeoVec3& first, const GeoVec3& last, double angle,
                                         double length, bool centred);

// ---- Clone ------------------------------------------------------------------------------

// The scale of a typed scaling in percent: |percent| / 100 within 0.001 ... 1000.
double CloneScaleFromPercent(double percent);
