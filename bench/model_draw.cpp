// Redraw of a model of 100,000 lines and arcs: the first draw, which flattens every curve and
// builds its render template, and the replay of the cached templates that every later redraw
// makes. Both draw into a device that only counts what reaches it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GDevice.h"
#include "model/GLine.h"

namespace {

constexpr int kObjectCount = 100000;

// Counts the vertices that reach the primitives; fills count their corners. Templates are
// flattened at the chord tolerance of the device they are drawn on: a fine one, half a pixel of
// a zoomed-in view, so that each arc keeps about a dozen points.
class CountingDevice : public GDevice {
public:
    long long vertices = 0;

    CountingDevice() { SetChordTolerance(0.005); }

    void MoveTo(const GeoVec3&) override { ++vertices; }
    void LineTo(const GeoVec3&) override { ++vertices; }
    void DrawPointMark(const GeoVec3&) override { ++vertices; }
    void DrawPixel(const GeoVec3&) override { ++vertices; }
    void FillPolygon(int count, const GeoVec3*) override { vertices += count; }
};

// Half lines, half arcs, laid out on a grid of 1 mm cells as a drawing of small parts would be.
std::vector<std::unique_ptr<GSegment>> BuildModel() {
    std::vector<std::unique_ptr<GSegment>> model;
    model.reserve(kObjectCount);
    const int columns = static_cast<int>(std::sqrt(static_cast<double>(kObjectCount)));
    for (int i = 0; i < kObjectCount; ++i) {
        const GeoVec3 cell(i % columns, i / columns, 0.0);
        if (i % 2 == 0) {
            model.push_back(
                std::make_unique<GLine>(cell, cell + GeoVec3(0.8, 0.3 + 0.0001 * (i % 7), 0.0), "bench"));
        } else {
            const double start = 0.1 * (i % 17);
            model.push_back(std::make_unique<GArc>(
                GeoSegMakeArc(cell + GeoVec3(0.5, 0.5, 0.0), 0.4, start, start + 0.75 * std::numbers::pi),
                "bench"));
        }
    }
    return model;
}

void BM_FirstDrawBuildsTemplates(benchmark::State& state) {
    std::vector<std::unique_ptr<GSegment>> model = BuildModel();
    CountingDevice device;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& object : model)
            object->ReleaseRenderCache();
        device.vertices = 0;
        state.ResumeTiming();
        for (auto& object : model)
            object->DrawCached(device);
    }
    state.counters["objects"] = kObjectCount;
    state.counters["vertices"] = static_cast<double>(device.vertices);
}

void BM_ReplayCachedTemplates(benchmark::State& state) {
    std::vector<std::unique_ptr<GSegment>> model = BuildModel();
    CountingDevice device;
    for (auto& object : model)
        object->DrawCached(device);
    const long long firstDraw = device.vertices;
    for (auto _ : state) {
        device.vertices = 0;
        for (auto& object : model)
            object->DrawCached(device);
        benchmark::DoNotOptimize(device.vertices);
    }
    // A replay must draw exactly what the first draw drew, or it measured something else.
    if (device.vertices != firstDraw || firstDraw == 0) {
        std::fprintf(stderr, "replay drew %lld vertices, the first draw %lld\n", device.vertices, firstDraw);
        std::abort();
    }
    state.counters["objects"] = kObjectCount;
    state.counters["vertices"] = static_cast<double>(device.vertices);
}

} // namespace

BENCHMARK(BM_FirstDrawBuildsTemplates)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ReplayCachedTemplates)->Unit(benchmark::kMillisecond);
