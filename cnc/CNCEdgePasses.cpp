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

std::vector<CNCEdgeSeries> EdgeChamferVToolSeries(const CNCEdgeSetup& setup, double h0, double t0,
                                                  double angle, double width, double height, double lowest) {
    std::vector<CNCEdgeSeries> levels;
    if (!(width > 0.01) || !(height > 0.01))
        return levels;
    const double fine = Fine();
    const double top = setup.top;
    const double bottom = top - height;
    const double reach = std::max(0.01, setup.reduce);
    double g = 0.8 * (h0 - t0);
    if (std::fabs(g) < fine)
        g = 0.8 * reach;
    double dz = height;
    if (angle > fine && angle < 180.0) {
        dz = std::fabs(g / std::tan(0.5 * angle * std::numbers::pi / 180.0));
        if (dz < 0.01)
            dz = 0.5;
    }
    lowest = std::max(lowest, bottom - 0.5 * (dz - height));
    // The level count is fixed before the loop: the levels step down by dz from the top until
    // one reaches the bottom.
    const auto count = static_cast<int>(std::ceil((height - fine) / dz));
    for (int i = 0; i < std::max(count, 1); ++i) {
        const double z = top - i * dz;
        const double zn = z - dz;
        const double zl = std::max(lowest, zn);
        CNCEdgeSeries series;
        series.feedStartZ = zl + setup.mstart;
        const double w = (z - top + height) * width / height;
        const double base = reach - (z - zl) * width / height - t0;
        if (w > fine) {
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
