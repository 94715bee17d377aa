// The airfoil outline fit on inputs that once took many seconds, beside the sane input of the
// same kind in the same run: the built-in profile on a 100 mm chord within 1e-9 mm beside
// 0.01 mm, and the profile with one y of 300000 (a lost decimal point) beside the profile as it is.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "shapes/AirfoilList.h"
#include "shapes/GAirfoil.h"

namespace {

void TimeFit(benchmark::State& state, const AirfoilProfile& profile, double tolerance) {
    double fitted = 0.0;
    GeoSeg outline;
    for (auto _ : state) {
        outline = AirfoilOutline(profile, 100.0, 1.0, tolerance, &fitted);
        benchmark::DoNotOptimize(outline.t1);
    }
    if (!outline.curve) {
        std::fprintf(stderr, "shapes_airfoil_fit: the outline is empty\n");
        std::abort();
    }
    state.counters["fitted mm"] = fitted;
}

void BM_AirfoilFitTolerance(benchmark::State& state) {
    const double tolerance = state.range(0) == 0 ? 0.01 : 1e-9;
    state.SetLabel(state.range(0) == 0 ? "tol 0.01" : "tol 1e-9");
    TimeFit(state, AirfoilDummyProfile(), tolerance);
}
BENCHMARK(BM_AirfoilFitTolerance)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AirfoilFitOutlier(benchmark::State& state) {
    AirfoilProfile profile = AirfoilDummyProfile();
    if (state.range(0) != 0)
        profile.points[4].y = 300000.0;
    state.SetLabel(state.range(0) == 0 ? "sane profile" : "y 300000");
    TimeFit(state, profile, 0.01);
}
BENCHMARK(BM_AirfoilFitOutlier)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
