// Setting the region of an area that has many contours: the area deletes its loops and builds
// one loop (with its line and arc children) per contour. Next to it the floor: a bare copy of
// the same region, which the area must make at least once to keep it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArea.h"

namespace {

[[noreturn]] void FailLoudly(const std::string& message) {
    std::fprintf(stderr, "model_area: %s\n", message.c_str());
    std::exit(EXIT_FAILURE);
}

// A slot of two lines and two half circles about (x, y) and (x + length, y), counter-clockwise.
GeoSeg Slot(double x, double y, double length, double radius) {
    constexpr double kHalfPi = std::numbers::pi / 2;
    const std::vector<GeoSeg> pieces = {
        GeoSegMakeLineXY(x, y - radius, x + length, y - radius),
        GeoSegMakeArcXY(x + length, y, radius, -kHalfPi, kHalfPi),
        GeoSegMakeLineXY(x + length, y + radius, x, y + radius),
        GeoSegMakeArcXY(x, y, radius, kHalfPi, 3 * kHalfPi),
    };
    return GeoSegMakeCompound(pieces);
}

// Rows of plates (outer slots, counter-clockwise), each with a smaller slot inside it running
// clockwise (a hole): `contours` contours in all, four pieces each.
GeoBer PlatesWithHoles(int contours) {
    GeoBer region(gUnitZ);
    for (int i = 0; i < contours / 2; ++i) {
        const double x = 30.0 * (i % 40);
        const double y = 12.0 * (i / 40);
        region.segments.push_back(Slot(x, y, 20.0, 5.0));
        region.segments.push_back(Slot(x + 2.0, y, 16.0, 2.0).Reverse());
    }
    for (const GeoSeg& contour : region.segments)
        if (!contour.IsClosed())
            FailLoudly("a slot of the region is not closed");
    return region;
}

void BM_AreaSetRegion(benchmark::State& state) {
    const int contours = static_cast<int>(state.range(0));
    const GeoBer region = PlatesWithHoles(contours);
    GArea area(region, "plates");
    if (area.ChildCount() != contours)
        FailLoudly("the area did not build one loop per contour");
    for (auto _ : state) {
        area.SetRegion(region);
        benchmark::DoNotOptimize(area.GetRegion().Count());
    }
    state.SetItemsProcessed(state.iterations() * contours);
}
BENCHMARK(BM_AreaSetRegion)->Arg(2000)->Unit(benchmark::kMillisecond);

// The floor: one copy of the same region.
void BM_RegionCopy(benchmark::State& state) {
    const int contours = static_cast<int>(state.range(0));
    const GeoBer region = PlatesWithHoles(contours);
    for (auto _ : state) {
        const GeoBer copy(region);
        benchmark::DoNotOptimize(copy.Count());
    }
    state.SetItemsProcessed(state.iterations() * contours);
}
BENCHMARK(BM_RegionCopy)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
