// The arithmetic of the gear, oblong, pulley, hole-line and clone dialogs.
#include "dialogs/objects/ShapeDialogValues.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInchMm = 25.4;

} // namespace

double GearModuleShown(const GearProfile& profile) {
    return profile.dp ? GearModuleOfDiametralPitch(profile.m) : profile.m;
}

std::optional<double> GearModuleFromField(double number, bool dp) {
    if (!std::isfinite(number) || number <= 0.0)
        return std::nullopt;
    const double module = dp ? kInchMm / number : number;
    if (!std::isfinite(module) || module <= 0.0)
        return std::nullopt;
    return module;
}

int32_t CountFromField(double number) {
    if (!std::isfinite(number))
        return 0;
    return static_cast<int32_t>(std::trunc(std::min(std::fabs(number), kMaxCountField)));
}

double GearPreviewRackHeight(const GearProfile& profile) {
    const double height = 2.5 * profile.m;
    return height > (profile.c + 2.0) * profile.m ? height : (profile.c + 2.1) * profile.m;
}

GBox2 GearPreviewBox(double module) {
    const double width = 2.0 * kPi * module;
    const double height = 4.0 * module;
    GBox2 box;
    box.xmin = static_cast<float>(-0.1 * width);
    box.xmax = static_cast<float>(1.1 * width);
    box.ymin = static_cast<float>(-0.1 * height);
    box.ymax = static_cast<float>(1.1 * height);
    return box;
}

double OblongPathLength(double distance, double r1, double r2) {
    const double t = GeoFineTolerance();
    if (r1 <= t && r2 <= t)
        return 0.0;
    if (distance <= t + std::fabs(r2 - r1))
        return 2.0 * kPi * std::max(r1, r2);
    const double w = std::asin((r2 - r1) / distance);
    return 2.0 * distance * std::cos(w) + (kPi - 2.0 * w) * r1 + (kPi + 2.0 * w) * r2;
}

double OblongShortestPathLength(double r1, double r2) {
    if (r1 <= GeoFineTolerance() && r2 <= GeoFineTolerance())
        return 0.0;
    return 2.0 * kPi * std::max(r1, r2);
}

std::optional<double> OblongCentreDistanceForLength(double length, double r1, double r2) {
    const double t = GeoFineTolerance();
    if (!std::isfinite(length) || !std::isfinite(r1) || !std::isfinite(r2))
        return std::nullopt;
    if (r1 <= t && r2 <= t) {
        // Without circles there is no outline whose length could fix a distance.
        if (std::fabs(length) < t)
            return 0.0;
        return std::nullopt;
    }
    const double shortest = OblongShortestPathLength(r1, r2);
    if (length < shortest - t)
        return std::nullopt;
    // Up to the distance at which one circle takes the other in, the length stays the larger
    // circumference: every length there is that circumference, and the smallest distance gives it.
    const double innermost = std::fabs(r2 - r1);
    if (length <= shortest + t)
        return innermost;
    const auto misfit = [&](double d) { return length - OblongPathLength(d, r1, r2); };
    // Beyond the innermost distance the length grows with the slope 2 cos w > 0 and bends upwards,
    // so a Newton step kept beyond that distance comes nearer to the root in every round.
    const double floor = innermost + t;
    double d = std::max((length - kPi * (r1 + r2)) / 2.0, floor);
    double e = misfit(d);
    constexpr double step = 0.1;
    for (int round = 0; round <= 100 && std::fabs(e) >= t; ++round) {
        const double slope = (misfit(d + step) - e) / step;
        if (!std::isfinite(slope) || slope == 0.0)
            return std::nullopt;
        d = std::max(d - e / slope, floor);
        e = misfit(d);
    }
    if (!std::isfinite(d) || !std::isfinite(e))
        return std::nullopt;
    return d;
}

int PulleyProfileIndex(double pitch) {
    if (pitch < 4.0)
        return 0;
    if (pitch < 6.5)
        return 1;
    return 2;
}

double PulleyPitchOfIndex(int index) {
    if (index == 2)
        return 8.0;
    if (index == 1)
        return 5.0;
    return 3.0;
}

double HoleLineLength(int32_t count, double spacing) {
    return count >= 2 ? (count - 1) * spacing : 0.0;
}

double HoleLineSpacing(double length, int32_t count) {
    return count >= 2 ? length / (count - 1) : 0.0;
}

std::pair<GeoVec3, GeoVec3> HoleLineEnds(const GeoVec3& first, const GeoVec3& last, double angle,
                                         double length, bool centred) {
    const GeoVec3 along{std::cos(angle) * length, std::sin(angle) * length, 0.0};
    if (!centred)
        return {first, first + along};
    const GeoVec3 middle = (first + last) * 0.5;
    return {middle - along * 0.5, middle + along * 0.5};
}

double CloneScaleFromPercent(double percent) {
    if (!std::isfinite(percent))
        return 1000.0;
    return std::clamp(std::fabs(percent) / 100.0, 0.001, 1000.0);
}
