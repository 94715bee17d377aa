// The previews of the offset-curve and the groove tool on a closed contour of 2,000 lines and
// arcs, one preview per mouse move (each move a new cursor, so the region is built anew every
// time). Under 16 ms per move keeps the rubber band with the mouse at 60 frames a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench/ToolsBench.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "modeler/GKernova.h"
#include "tools/OffsetTools.h"
#include "tools/ToolMemory.h"

namespace {

InputPoint CursorAt(const GeoVec3& position) {
    InputPoint input;
    input.position = position;
    return input;
}

// The cursor outside the contour, moving a little with every move.
GeoVec3 Cursor(int64_t move) {
    return GeoVec3{kToolsBenchRadius + 4.0 + 0.01 * static_cast<double>(move % 100), 30.0, 0.0};
}

void BM_OffsetCurvePreviewPerMove(benchmark::State& state) {
    ToolMemoryScope memory;
    GKernova model;
    NullDevice device;
    StartOffsetCurveTool(model, ToolMode::ThenSelect);
    const std::shared_ptr<OffsetRun> run = model.View().ToolState<OffsetRun>();
    run->source = ToolsBenchContour();
    run->sourceRegion = GeoBer(run->source);
    int64_t move = 0;
    for (auto _ : state) {
        OffsetCurvePreview(*run, model, CursorAt(Cursor(move++)), &device);
        benchmark::DoNotOptimize(run->result);
    }
    if (!run->result.IsValid() || !run->complete)
        state.SkipWithError("no complete offset");
}
BENCHMARK(BM_OffsetCurvePreviewPerMove)->Unit(benchmark::kMillisecond);

void BM_GroovePreviewPerMove(benchmark::State& state) {
    ToolMemoryScope memory;
    GKernova model;
    NullDevice device;
    StartGrooveTool(model, ToolMode::ThenSelect);
    const std::shared_ptr<GrooveRun> run = model.View().ToolState<GrooveRun>();
    run->source = ToolsBenchContour();
    run->picked = true;
    int64_t move = 0;
    for (auto _ : state) {
        GroovePreview(*run, model, CursorAt(Cursor(move++)), &device);
        benchmark::DoNotOptimize(run->loops);
    }
    if (run->loops.size() != 2 || !run->complete)
        state.SkipWithError("no complete groove");
}
BENCHMARK(BM_GroovePreviewPerMove)->Unit(benchmark::kMillisecond);

} // namespace
