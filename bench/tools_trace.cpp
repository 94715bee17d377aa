// The per-click work of the contour and cutting tools in large drawings: the outline traced
// around a point among 20,000 lines and arcs (the outline tool's click), and the crossings
// around the cursor on a line that 5,000 others cross (the delete section's and the manual
// contour's lookup at every click and preview). Goal: below 50 ms per click.
#include <benchmark/benchmark.h>

#include <memory>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GContourTrace.h"
#include "model/GInteraction.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "modeler/GKernova.h"

namespace {

constexpr int kCells = 5000; // four objects each: 20,000 lines and arcs
constexpr int kCrossing = 5000;

// Rows of cells 10 wide and 5 high, each of three lines and an arc bulging over its top, 2 apart;
// the bottom line overhangs both sides by 1, so each cell's corners are crossings.
void AddCells(GKernova& model) {
    model.BeginChange();
    for (int k = 0; k < kCells; ++k) {
        const double x = 12.0 * (k % 100);
        const double y = 8.0 * (k / 100);
        model.AddObject(std::make_unique<GLine>(GeoVec3{x - 1, y, 0}, GeoVec3{x + 11, y, 0}, "b"));
        model.AddObject(std::make_unique<GLine>(GeoVec3{x + 10, y, 0}, GeoVec3{x + 10, y + 5, 0}, "r"));
        model.AddObject(std::make_unique<GLine>(GeoVec3{x, y + 5, 0}, GeoVec3{x, y, 0}, "l"));
        model.AddObject(std::make_unique<GArc>(
            GeoSegMakeArc3P(GeoVec3{x + 10, y + 5, 0}, GeoVec3{x + 5, y + 6, 0}, GeoVec3{x, y + 5, 0}), "t"));
    }
    model.ModelBox();
}

void BM_OutlineAroundPointAmong20000(benchmark::State& state) {
    GKernova model;
    AddCells(model);
    GPlane* plane = model.BasePlane();
    const GeoVec3 inside{12.0 * 50 + 5.0, 8.0 * 25 + 2.5, 0.0}; // a cell in the middle of the drawing
    size_t pieces = 0;
    for (auto _ : state) {
        const GContourTrace trace = GListTraceContourAt(*plane, inside, 14560.0);
        pieces = trace.pieces.size();
        benchmark::DoNotOptimize(pieces);
    }
    if (pieces < 4)
        state.SkipWithError("no outline traced");
}
BENCHMARK(BM_OutlineAroundPointAmong20000)->Unit(benchmark::kMillisecond);

void BM_SectionOnALineCrossedBy5000(benchmark::State& state) {
    GKernova model;
    model.BeginChange();
    GObject* line =
        model.AddObject(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{kCrossing, 0, 0}, "long"));
    for (int k = 0; k < kCrossing; ++k)
        model.AddObject(std::make_unique<GLine>(GeoVec3{k + 0.5, -5, 0}, GeoVec3{k + 0.5, 5, 0}, "x"));
    model.ModelBox();
    GTrimPoints trim;
    for (auto _ : state) {
        trim = line->GetTrimPoints(GeoVec3{2500.2, 0, 0});
        benchmark::DoNotOptimize(trim);
    }
    if (!GeoVec3IsValid(trim.before) || !GeoVec3IsValid(trim.after))
        state.SkipWithError("no crossings found");
}
BENCHMARK(BM_SectionOnALineCrossedBy5000)->Unit(benchmark::kMillisecond);

} // namespace
