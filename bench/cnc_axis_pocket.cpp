// The axis-parallel pocket of a 200 x 200 plate with 400 round islands (tool D 6, step over 2.5)
// at one level, from the region to the finished code list, next to the kernel offsets the pocket
// needs alone: the tool-centre region, its shrink by a tenth of the tool diameter for the fill,
// and the tool-centre region of the wall pass.
#include <benchmark/benchmark.h>

#include <memory>

#include "cnc/GCNCMill.h"
#include "cnc/GCNCMillPasses.h"
#include "cncconfig/CNCConfig.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPlane.h"
#include "modeler/GKernova.h"

namespace {

constexpr double kToolDiameter = 6.0;
constexpr double kStepOver = 2.5;
constexpr double kLevel = -3.0;

// The plate at the level with islands of radius 1 on a 10 mm grid: grown by the tool radius and
// a tenth of the diameter they stay apart, so every island is one hole of the fill.
GeoBer PlateWithIslands() {
    GeoSeg outline = GeoSegMakeRectangle({0, 0, kLevel}, {200, 200, kLevel});
    outline.MakeCounterClockwise();
    GeoBer region(outline);
    for (int i = 0; i < 20; ++i) {
        for (int j = 0; j < 20; ++j) {
            GeoSeg island = GeoSegMakeCircle({5.0 + 10.0 * i, 5.0 + 10.0 * j, kLevel}, -1.0);
            region.segments.push_back(std::move(island));
        }
    }
    return region;
}

void BM_AxisParallelPocketToCodeList(benchmark::State& state) {
    gCNCConfig = CNCConfig();
    gCNCConfig.UpdateResolution();
    const GeoBer region = PlateWithIslands();
    const GeoBer stock = GeoBox3Outline(region.BoundingBox3());
    GKernova model;
    auto* set =
        static_cast<GCNCMill*>(model.BasePlane()->InsertOwnedAfter(std::make_unique<GCNCMill>("bench")));
    set->params.roughTool.dia = kToolDiameter;
    set->params.rough.stepxy = kStepOver;
    set->params.pathType = CNCPathPocketAxis;
    size_t lines = 0;
    for (auto _ : state) {
        GCNCCode program;
        set->program = &program;
        GCNCResetToolPosition();
        set->currentLevel = kLevel;
        set->feedStartZ = kLevel + set->params.mstart;
        GCNCMillAxisPasses(*set, program, region, 0.0, CNCPassKind::Rough, true, &stock);
        lines = program.ChildCount();
        benchmark::DoNotOptimize(lines);
    }
    set->program = nullptr;
    if (lines == 0)
        state.SkipWithError("the pocket produced no code");
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_AxisParallelPocketToCodeList)->Unit(benchmark::kMillisecond);

void BM_AxisParallelPocketOffsetsAlone(benchmark::State& state) {
    const GeoBer region = PlateWithIslands();
    const double radius = 0.5 * kToolDiameter;
    for (auto _ : state) {
        const GeoBer toolCentre = GCNCOffsetRegionForTool(region, false, radius, radius);
        const GeoBer shrunk =
            GeoBerOffsetRegion(toolCentre, 0.1 * kToolDiameter, GeoCornerMode::Round).region;
        const GeoBer wall = GCNCOffsetRegionForTool(region, false, radius, radius);
        benchmark::DoNotOptimize(shrunk.segments.size() + wall.segments.size());
    }
}
BENCHMARK(BM_AxisParallelPocketOffsetsAlone)->Unit(benchmark::kMillisecond);

} // namespace
