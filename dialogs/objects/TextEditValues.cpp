// The text dialog's value conversions.
#include "dialogs/objects/TextEditValues.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drafting/text/GFont.h"

namespace {

// Converts between the dialog's degrees and the stored radians, where a magnitude above a full
// turn is a marker and not an angle.
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

} // namespace

float TextSlantOf(double italicDeg) {
    return static_cast<float>(std::clamp(italicDeg, -89.0, 89.0));
}

bool IsAlongCurveAngle(double angle) {
    return std::abs(angle) > 2.0 * std::numbers::pi;
}

double ShownTextAngleDeg(double angle) {
    // The marker shows as 0, so a caller needs IsAlongCurveAngle to tell it from a real 0.
    return IsAlongCurveAngle(angle) ? 0.0 : angle / kRadiansPerDegree;
}

float LetterAngleOf(bool angleChecked, double letterAngleDeg) {
    return angleChecked ? static_cast<float>(letterAngleDeg * kRadiansPerDegree) : GFont::kFollowPath;
}

float WritingAngleOf(double angleDeg) {
    return static_cast<float>(angleDeg * kRadiansPerDegree);
}
