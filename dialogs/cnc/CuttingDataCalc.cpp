// The cutting-data calculator's arithmetic and the factors the configuration keeps.
#include "dialogs/cnc/CuttingDataCalc.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMaterial.h"

// Turns a tool, a material and correction factors into spindle speed, feeds and infeeds, and
// carries factors and limits between the configuration and plain structs. CalculateCuttingData
// first passes the tool through the two substitutes below, because the diameter divides the speed
// formula and must not be zero; it reads no configuration itself.
double CalculatorDiameter(double diameter) {
    return diameter < 1e-4 ? 0.1 : diameter;
}

int32_t CalculatorTeeth(int32_t teeth) {
    return teeth < 1 ? 1 : teeth;
}

CuttingResult CalculateCuttingData(double diameter, int32_t teeth, const CNCMaterial& material,
                                   const CuttingFactors& factors, const CuttingLimits& limits,
                                   double tolerance) {
    const double d = CalculatorDiameter(diameter);
    const int32_t nz = CalculatorTeeth(teeth);
    CuttingResult result;
    result.feedPerTooth = material.FeedPerTooth(d);
    // The 1000 turns metres into millimetres: vc 100 and D 10 with factor 1 give 100000 / 31.416,
    // about 3183 1/min.
    result.theoreticalSpeed = material.vc * 1000.0 / (d * std::numbers::pi) * factors.vc;
    double speed = result.theoreticalSpeed;
    if (speed > limits.revMax)
        speed = limits.revMax;
    if (speed < limits.revMin)
        speed = limits.revMin;
    result.speed = speed;
    result.speedLimited = std::fabs(result.theoreticalSpeed - speed) > 0.01 * tolerance;
    // Uses the speed after limiting, so the feed per tooth holds on a slow spindle: 2 teeth x 3000
    // 1/min x 0.05 mm / 60 = 5 mm/s.
    const double feed = nz * speed * result.feedPerTooth / 60.0;
    result.feedXy = std::max(std::min(feed * factors.fz * factors.power, limits.rapidXy), 0.0);
    result.feedZ = std::max(std::min(feed * 0.5 * factors.fz * factors.power, limits.rapidZ), 0.0);
    result.infeedXy = factors.infeedXy * d;
    result.infeedZ = factors.infeedZ * d;
    return result;
}

CuttingFactors ConfiguredFactors(const CNCConfig& config, int32_t kind) {
    if (kind == 1)
        return {config.corr_vc_finish, config.corr_fz_finish, config.corr_power, config.corr_xy_finish,
                config.corr_z_finish};
    // The braces fill CuttingFactors by position, so the order must follow its fields: vc, fz,
    // power, infeed XY, infeed Z.
    return {config.corr_vc_rough, config.corr_fz_rough, config.corr_power, config.corr_xy_rough,
            config.corr_z_rough};
}

void StoreFactors(CNCConfig& config, int32_t kind, const CuttingFactors& factors) {
    if (kind == 0) {
        config.corr_vc_rough = factors.vc;
        config.corr_fz_rough = factors.fz;
        config.corr_xy_rough = factors.infeedXy;
        config.corr_z_rough = factors.infeedZ;
    } else if (kind == 1) {
        config.corr_vc_finish = factors.vc;
        config.corr_fz_finish = factors.fz;
        config.corr_xy_finish = factors.infeedXy;
        config.corr_z_finish = factors.infeedZ;
    }
    config.corr_power = factors.power;
}

CuttingLimits ConfiguredLimits(const CNCConfig& config) {
    // Filled by position too: the smallest speed comes before the largest, then rapid XY before
    // rapid Z.
    return {config.rev_min, config.rev_max, config.rapid_xy, config.rapid_z};
}
