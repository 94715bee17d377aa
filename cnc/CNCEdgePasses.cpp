// Offsets and depths of the edge passes.
#include "cnc/CNCEdgePasses.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double Fine() {
    return 0.01 * gTolerance;
}

// The number of steps of `step` that fit into `length` (within the fine tolerance), capped; the
// loops count instead of adding up steps, so no rounding and no step of 0 can keep them going.
int StepsWithin(double length, double step, int cap) {
    if (!(step > 0.0) || !(length + Fine() >= step))
        return 0;
    return std::min(cap, static_cast<int>(std::floor((length + Fine()) / step)));
}

} // namespace

double EdgeStepOver(double stepxy) {
    return stepxy < 0.01 - Fine() || !std::isfinite(stepxy) ? 0.01 : stepxy;
}

double RegionMinCurvatureRadius(const GeoBer& region) {
    if (region.segments.empty())
        return gInfinite;
    for (const GeoSeg& loop : region.segments)
        if (loop.IsValid() && loop.CountCorners() != 0)
            return 0.0;
    double best = gInfinite;
    for (const GeoSeg& loop : region.segments) {
        if (!loop.IsValid())
            continue;
        for (const GeoSeg& piece : loop.Explode()) {
            const int type = piece.CurveType();
            const bool rounded = type == CURVE_CIRCLE || type == CURVE_ELLIPSE || type == CURVE_HELIX;
            const double radius = rounded ? piece.Radius() : 1e10 / gTolerance;
            if (radius > Fine() && radius < best - Fine())
                best = radius;
        }
    }
    return best;
}

CNCEdgeSeries EdgeProfileSeries(const CNCEdgeSetup& setup, double f, double c, double width, double height) {
    CNCEdgeSeries series;
    const double e = setup.stepOver;
    if (!(width > 0.01) || !(height > 0.01) || !(e > 0.0))
        return series;
    const double k = e * height / width;
    const double m = std::atan2(e, k);
    const double cm = std::cos(m);
    const double sm = std::sin(m);
    const auto pass = [&](double v) {
        return CNCEdgePass{(cm * c + f - (v + setup.reduce)) * setup.side,
                           setup.top - (height - v * k / e) - (1.0 - sm) * c};
    };
    if (setup.dirz == 2) {
        series.feedStartZ = setup.top + setup.mstart;
        const int count = StepsWithin(width, e, kCNCEdgeMaxPasses);
        for (int i = 1; i <= count; ++i)
            series.passes.push_back(pass(i * e));
    } else if (setup.dirz == 1) {
        series.feedStartZ = setup.top + height + setup.mstart;
        const int count = StepsWithin(width, e, kCNCEdgeMaxPasses);
        for (int i = 0; i < count; ++i)
            series.passes.push_back(pass(width - i * e));
    }
    return series;
}

namespace {

// How the V-shaped tool's levels step down: by `dz` from the top, the tip never below `floor`.
struct VToolPlan {
    double dz = 0.0;
    double floor = 0.0;
};

// The tip's depth at each level of the plan.
std::vector<double> VToolLevelDepths(double top, double height, const VToolPlan& plan) {
    std::vector<double> depths;
    // The level count is fixed before the loop: the levels step down by dz from the top until
    // one reaches the bottom.
    const auto count = static_cast<int>(std::ceil((height - Fine()) / plan.dz));
    for (int i = 0; i < std::max(count, 1); ++i)
        depths.push_back(std::max(plan.floor, top - (i + 1) * plan.dz));
    return depths;
}

// The levels of the plan: each sweeps the tip at its depth from the outside in, in lateral steps
// of at most g, and its last pass puts the tip's inner edge on the chamfer's face.
std::vector<CNCEdgeSeries> VToolLevels(const CNCEdgeSetup& setup, double t0, double g, double width, double height,
                                       const VToolPlan& plan) {
    std::vector<CNCEdgeSeries> levels;
    const double top = setup.top;
    const std::vector<double> depths = VToolLevelDepths(top, height, plan);
    for (size_t i = 0; i < depths.size(); ++i) {
        const double z = top - static_cast<double>(i) * plan.dz;
        const double zl = depths[i];
        CNCEdgeSeries series;
        series.feedStartZ = zl + setup.mstart;
        const double w = (z - top + height) * width / height;
        // The loops lie `reduce` out from the contour: the tip's inner edge comes onto the face.
        const double base = setup.reduce - (z - zl) * width / height - t0;
        if (w > Fine()) {
            const double n = std::ceil(w / g);
            const double q = std::max(w / kCNCEdgeMaxLateralPasses, w / n);
            const int passes = StepsWithin(w, q, kCNCEdgeMaxLateralPasses);
            for (int k = 1; k <= passes; ++k)
                series.passes.push_back({-setup.side * (k * q + base), zl});
        }
        levels.push_back(std::move(series));
    }
    return levels;
}

// How far the chamfer's face is left uncut by levels whose tips end on the face at these depths
// (measured normal to the face); infinite when the lowest tip stays above the bottom, so that a
// strip at the foot is left. The flank rises at `flankRatio` = tan(angle / 2) x height / width of
// the face's own rise: at 1 or more it lies along the face above each tip; below 1 it is
// steeper, and each tip leaves a ridge up to the next one (and the top edge a wedge above the
// first).
double VToolLeftOver(const std::vector<double>& depths, double top, double bottom, double slope, double flankRatio) {
    if (depths.empty() || depths.back() > bottom + Fine())
        return gInfinite;
    if (flankRatio >= 1.0)
        return 0.0;
    double left = (top - depths.front()) * (1.0 - flankRatio);
    for (size_t i = 1; i < depths.size(); ++i)
        left = std::max(left, (depths[i - 1] - depths[i]) * (1.0 - flankRatio * flankRatio) / (2.0 * flankRatio));
    return left / std::sqrt(1.0 + slope * slope);
}

} // namespace

std::vector<CNCEdgeSeries> EdgeChamferVToolSeries(const CNCEdgeSetup& setup, double h0, double t0, double angle,
                                                  double width, double height, double lowest, double accuracy) {
    if (!(width > 0.01) || !(height > 0.01))
        return {};
    const double fine = Fine();
    const double top = setup.top;
    const double bottom = top - height;
    double g = 0.8 * (h0 - t0);
    if (std::fabs(g) < fine)
        g = 0.8 * std::max(0.01, setup.reduce);
    const bool angled = angle > fine && angle < 180.0;
    const double flank = angled ? std::tan(0.5 * angle * std::numbers::pi / 180.0) : 0.0;
    double dz = height;
    if (angled) {
        dz = std::fabs(g / flank);
        if (dz < 0.01)
            dz = 0.5;
    }
    // A level deeper than the chamfer is lowered by half the excess, so that the flank of a tool
    // whose angle is the chamfer's cuts the whole face; levels shallower than the chamfer end at
    // its bottom, where the last one puts the tip on the face's foot.
    const VToolPlan plan{dz, std::max(lowest, bottom - 0.5 * std::max(0.0, dz - height))};
    if (!angled)
        return VToolLevels(setup, t0, g, width, height, plan);
    const double slope = height / width;
    const double flankRatio = flank * slope;
    if (VToolLeftOver(VToolLevelDepths(top, height, plan), top, bottom, slope, flankRatio) <= accuracy ||
        flankRatio >= 1.0 || !(flankRatio > 0.0))
        return VToolLevels(setup, t0, g, width, height, plan);
    // A tool steeper than the chamfer cuts the face with its tip only: the levels end on the face
    // close enough together that the ridges between them stay within the accuracy.
    const double fitting =
        2.0 * flankRatio * accuracy * std::sqrt(1.0 + slope * slope) / (1.0 - flankRatio * flankRatio);
    const double levelCount = std::min<double>(kCNCEdgeMaxPasses, std::ceil((height - fine) / std::min(dz, fitting)));
    return VToolLevels(setup, t0, g, width, height, {height / std::max(1.0, levelCount), std::max(lowest, bottom)});
}

CNCEdgeSeries EdgeFilletSeries(const CNCEdgeSetup& setup, double f, double c, double radius) {
    CNCEdgeSeries series;
    series.feedStartZ = setup.top + setup.mstart;
    const double e = setup.stepOver;
    if (!(radius > Fine()) || !(e > 0.0))
        return series;
    const double quarter = 0.5 * std::numbers::pi;
    const int n = std::max(1, static_cast<int>(std::ceil(radius * quarter / e)));
    const double o = quarter / n;
    const auto pass = [&](double r) {
        return CNCEdgePass{(std::cos(r) * c + f - ((1.0 - std::cos(r)) * radius + setup.reduce)) * setup.side,
                           setup.top - (1.0 - std::sin(r)) * radius - (1.0 - std::sin(r)) * c};
    };
    const int count = std::min(n, kCNCEdgeMaxPasses);
    for (int i = 1; i <= count; ++i) {
        if (setup.dirz == 2)
            series.passes.push_back(pass(i * o));
        else if (setup.dirz == 1)
            series.passes.push_back(pass(quarter - (i - 1) * o));
    }
    return series;
}

CNCEdgeSeries EdgeRadiusCutterSeries(const CNCEdgeSetup& setup, double flat, double radius) {
    CNCEdgeSeries series;
    series.feedStartZ = setup.top + setup.mstart;
    const double e = setup.stepOver;
    if (!(radius > Fine()) || !(e > 0.0))
        return series;
    const double q = radius * (1.0 - std::numbers::sqrt2 / 2.0);
    const int n = std::max(1, static_cast<int>(std::ceil(q / e)));
    const double step = q / n;
    for (int i = 1; i <= std::min(n, kCNCEdgeMaxPasses); ++i) {
        const double w = i * step;
        series.passes.push_back({(q + flat - w - setup.reduce) * setup.side, setup.top - radius + q - w});
    }
    return series;
}
