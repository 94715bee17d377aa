// The plain union of 2,000 selected outlines (a grid of bars, each overlapping its neighbours
// in its row) next to one kernel union of the same loops split into two regions of disjoint
// loops; the union of the selection should cost little more than that single call, not one
// boolean per outline against a growing accumulator. And the thicken preview of a closed outline
// of 2,000 lines and arcs per mouse move (each move a new cursor, so the offset is built anew);
// under 16 ms per move keeps the preview with the mouse at 60 frames a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/ToolsBench.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "modeler/GKernova.h"
#include "tools/BooleanTools.h"
#include "tools/ModifyOperatorTools.h"
#include "tools/ToolMemory.h"

namespace {

constexpr int kColumns = 50;
constexpr int kRows = 40; // 2,000 bars

// A bar 1.5 wide and 0.8 high at every grid point of spacing 1: bars overlap their row
// neighbours, never another row.
GeoBer Bar(int column, int row) {
    GeoBer bar(gUnitZ);
    const GeoVec3 corner{static_cast<double>(column), static_cast<double>(row), 0.0};
    bar.segments.push_back(GeoSegMakeRectangle(corner, corner + GeoVec3{1.5, 0.8, 0.0}));
    return bar;
}

std::vector<GeoBer> Bars() {
    std::vector<GeoBer> bars;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            bars.push_back(Bar(column, row));
    return bars;
}

void BM_UnionOfTheSelectedOutlines(benchmark::State& state) {
    const std::vector<GeoBer> bars = Bars();
    for (auto _ : state) {
        GeoBoolResult united = CombineAllRegions(bars, BooleanMode::Union);
        benchmark::DoNotOptimize(united.region);
        if (united.region.Count() != static_cast<size_t>(kRows))
            state.SkipWithError("one loop per row expected");
    }
}
BENCHMARK(BM_UnionOfTheSelectedOutlines)->Unit(benchmark::kMillisecond);

// The same loops as two regions (even and odd columns, disjoint loops each), united by one call.
void BM_OneKernelUnionOfTheSameLoops(benchmark::State& state) {
    GeoBer even(gUnitZ);
    GeoBer odd(gUnitZ);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            (column % 2 == 0 ? even : odd).segments.push_back(Bar(column, row).segments.front());
    for (auto _ : state) {
        GeoBoolResult united = GeoBerBoolean(even, odd, BOOL_UNION);
        benchmark::DoNotOptimize(united.region);
        if (united.region.Count() != static_cast<size_t>(kRows))
            state.SkipWithError("one loop per row expected");
    }
}
BENCHMARK(BM_OneKernelUnionOfTheSameLoops)->Unit(benchmark::kMillisecond);

void BM_ThickenPreviewPerMove(benchmark::State& state) {
    ToolMemoryScope memory;
    GKernova model;
    NullDevice device;
    StartThickenTool(model, ToolMode::ThenSelect);
    const std::shared_ptr<ModifyOperatorRun> run = model.View().ToolState<ModifyOperatorRun>();
    run->region = GeoBer(ToolsBenchContour());
    int64_t move = 0;
    InputPoint input;
    for (auto _ : state) {
        input.position =
            GeoVec3{kToolsBenchRadius + 4.0 + 0.01 * static_cast<double>(move++ % 100), 30.0, 0.0};
        ThickenPreview(*run, model, input, &device);
        benchmark::DoNotOptimize(run->preview);
    }
    if (run->preview.Count() != 1)
        state.SkipWithError("no grown outline");
}
BENCHMARK(BM_ThickenPreviewPerMove)->Unit(benchmark::kMillisecond);

} // namespace
