// The approximation of free-form curves by lines and arcs, as paths, exports and machining ask
// for it: 200 seeded random cubic Beziers (control points anywhere, past the ends and crossed),
// and a full ellipse, each fitted within a drawing's tolerance
// (0.1) and within a fine machine's (0.005). Counter: pieces, the lines and arcs of one pass.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegBezierFactory.h"
#include "kernel/GeoSegCurveFactory.h"

namespace {

std::vector<GeoSeg> Curves() {
    std::vector<GeoSeg> curves;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-20.0, 20.0);
    const auto point = [&] { return GeoVec3{coordinate(random), coordinate(random), 0.0}; };
    for (int i = 0; i < 200; ++i) {
        const GeoVec3 start = point();
        const GeoVec3 end = point();
        switch (i % 3) {
        case 0:
            curves.push_back(GeoSegMakeCubicBezier(start, point(), point(), end));
            break;
        case 1:
            curves.push_back(GeoSegMakeCubicBezier(start, start + (end - start) * 1.6, end - (end - start) * 1.4, end));
            break;
        default:
            curves.push_back(GeoSegMakeCubicBezier(start, end + point() * 0.2, start + point() * 0.2, end));
            break;
        }
    }
    curves.push_back(GeoSegMakeEllipseXY(0, 0, 0.3, 40, 15));
    return curves;
}

void BM_FitArcsFreeFormCurves(benchmark::State& state) {
    const double tolerance = state.range(0) == 0 ? 0.1 : 0.005;
    const std::vector<GeoSeg> curves = Curves();
    size_t pieces = 0;
    for (auto _ : state) {
        pieces = 0;
        for (const GeoSeg& curve : curves) {
            const std::vector<GeoSeg> fit = GeoSegFitArcs(curve, tolerance, true);
            pieces += fit.size();
            benchmark::DoNotOptimize(fit.data());
        }
    }
    if (pieces == 0)
        state.SkipWithError("nothing was fitted");
    state.counters["pieces"] = static_cast<double>(pieces);
}
BENCHMARK(BM_FitArcsFreeFormCurves)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
