// The gear profile: defaults, bounds, comparison and the working centre distance.
#include "shapes/GearProfile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/GeoEvo.h"
#include "kernel/GeoVec3.h"

namespace {

constexpr double kQuarterPi = 0.25 * std::numbers::pi;
// The working angle stays this far below a right angle, where tan has its pole.
constexpr double kMaxWorkingAngle = 1.5706963267948966;
constexpr int kNewtonRounds = 20;

bool Negligible(double value) {
    return std::fabs(value) < 0.01 * gTolerance;
}

// inv(aw) of the pair; n = z1 + z2 is not 0.
double WorkingInvolute(const GearProfile& profile, int64_t n, double x1, double x2) {
    const double t = std::tan(profile.a);
    return 2.0 * (x1 + x2) * t / static_cast<double>(n) + (t - profile.a);
}

// The angle w >= 0 with tan w - w = y >= 0: Newton from atan(y) for large y (where the
// tangent dominates), else from 0.5, the slope bounded away from 0 and infinity.
double SolveInvolute(double y) {
    double w = y > 2.0 ? std::atan(y) : 0.5;
    for (int round = 0; round < kNewtonRounds; ++round) {
        const double g = std::tan(w) - w - y;
        if (std::fabs(g) <= 1e-12)
            break;
        const double c = std::cos(w);
        const double slope = std::clamp(1.0 / (c * c) - 1.0, 1e-12, 1e12);
        w = std::clamp(w - g / slope, -kMaxWorkingAngle, kMaxWorkingAngle);
    }
    return w;
}

} // namespace

void GearProfileSetDefaults(GearProfile& profile, double module) {
    profile = GearProfile{};
    profile.m = module;
}

void GearProfileClamp(GearProfile& profile) {
    const double t = std::tan(profile.a);
    const double c = std::cos(profile.a);
    const double s = std::sin(profile.a);
    const double m = profile.m;
    // At this clearance the tip of the generating rack tooth has no width left.
    const double maxClearance = kQuarterPi / t - 1.0;
    profile.c = std::min(std::fabs(profile.c), maxClearance);
    profile.rk = std::fabs(profile.rk);
    profile.r = std::fabs(profile.r);
    // tan(pi/4 - a/2) = c - (1 - s) t: the distance along the tip line that a fillet of unit
    // radius takes from a corner of the rack tooth.
    const double cornerTan = std::tan(kQuarterPi - 0.5 * profile.a);
    const double r1 = (0.5 * std::numbers::pi - 2.0 * t) * m / (2.0 * c);
    const double r2 = (kQuarterPi - (1.0 + profile.c) * t) * m / cornerTan;
    const double r3 = m * profile.c / (1.0 - s);
    if (profile.r > r1) {
        // The fillet fills the whole tooth space of the rack: the clearance follows it.
        profile.r = r1;
        profile.c = r1 * (1.0 - s) / m;
    } else {
        profile.r = std::min(profile.r, r2);
        profile.r = std::min(profile.r, r3);
    }
    const double k = profile.k < 0.0 ? 0.0 : std::min(1.0, profile.k);
    const double rkMax = (kQuarterPi - (1.0 - k) * t) * m / cornerTan;
    profile.rk = std::min(profile.rk, rkMax);
    profile.x = std::clamp(profile.x, -2.0, 2.0);
    profile.k = k;
}

void GearProfileAssign(GearProfile& target, const GearProfile& source) {
    target = source;
    GearProfileClamp(target);
}

bool GearProfileDiffers(const GearProfile& a, const GearProfile& b) {
    const double fields[][2] = {{a.m, b.m},   {a.a, b.a}, {a.c, b.c}, {a.f, b.f},    {a.r, b.r},
                                {a.rk, b.rk}, {a.x, b.x}, {a.k, b.k}, {a.tol, b.tol}};
    for (const auto& pair : fields)
        if (std::fabs(pair[0] - pair[1]) > 0.01 * gTolerance)
            return true;
    return a.dp != b.dp;
}

bool GearProfileSameBasis(const GearProfile& a, const GearProfile& b) {
    return Negligible(a.m - b.m) && Negligible(a.a - b.a);
}

double GearWorkingAngle(const GearProfile& profile, int32_t z1, int32_t z2, double x1, double x2) {
    const int64_t n = static_cast<int64_t>(z1) + z2;
    if (n == 0)
        return 0.0;
    const double f = WorkingInvolute(profile, n, x1, x2);
    if (Negligible(f))
        return 0.0;
    const double w = SolveInvolute(std::fabs(f));
    return f < 0.0 ? -w : w;
}

double GearCentreDistance(const GearProfile& profile, int32_t z1, int32_t z2, double x1, double x2) {
    // Equal counts of opposite sign: the two reference circles coincide, there is no pair.
    const int64_t n = static_cast<int64_t>(z1) + z2;
    if (n == 0)
        return 0.0;
    const double w = GearWorkingAngle(profile, z1, z2, x1, x2);
    return std::fabs(profile.m * static_cast<double>(n) / 2.0 * std::cos(profile.a) / std::cos(w));
}
