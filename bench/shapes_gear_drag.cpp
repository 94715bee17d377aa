// Dragging a parameter of a 500-tooth spur gear: each step sets the module, rebuilds the gear
// and draws it into a device made fresh for the step, as a new view does. Beside it the floor:
// the same outline drawn again into a device that has drawn it before. The counters give the
// device's point buffer beside the largest curve's point count, which the buffer should not
// exceed by more than its doubling.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "model/GDevice.h"
#include "shapes/GSpur.h"

namespace {

constexpr int kTeeth = 500;

// Counts nothing but the longest polyline it is given and shows its point buffer's room.
class BufferDevice : public GDevice {
public:
    int largestCurve = 0;

    BufferDevice() { SetChordTolerance(0.01); }

    size_t BufferPoints() const { return pointBuffer.capacity(); }

    void MoveTo(const GeoVec3&) override {}
    void LineTo(const GeoVec3&) override {}
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
    void DrawPolyline(int count, const GeoVec3* points) override {
        largestCurve = std::max(largestCurve, count);
        benchmark::DoNotOptimize(points);
    }
    void FillPolygon(int count, const GeoVec3* points) override { DrawPolyline(count, points); }
};

GearProfile ModuleProfile(double module) {
    GearProfile p;
    GearProfileSetDefaults(p, module);
    return p;
}

void Report(benchmark::State& state, size_t bufferPoints, int largestCurve) {
    if (largestCurve == 0) {
        std::fprintf(stderr, "shapes_gear_drag: the gear drew nothing\n");
        std::abort();
    }
    state.counters["buffer points"] = static_cast<double>(bufferPoints);
    state.counters["largest curve points"] = largestCurve;
    state.counters["buffer/curve"] = static_cast<double>(bufferPoints) / largestCurve;
}

void BM_GearDragStepFreshDevice(benchmark::State& state) {
    GSpur gear(ModuleProfile(1.0), kTeeth, GeoAxes{}, "gear");
    int step = 0;
    size_t largestBuffer = 0;
    int largestCurve = 0;
    for (auto _ : state) {
        BufferDevice device;
        gear.SetParameters(kTeeth, ModuleProfile(1.0 + 0.01 * (++step % 20)));
        device.DrawRegion(gear.GetRegion());
        largestBuffer = std::max(largestBuffer, device.BufferPoints());
        largestCurve = std::max(largestCurve, device.largestCurve);
    }
    Report(state, largestBuffer, largestCurve);
}
BENCHMARK(BM_GearDragStepFreshDevice)->Unit(benchmark::kMillisecond);

// The floor: the outline alone, drawn again into a device whose buffer already fits it.
void BM_GearDrawWarmDevice(benchmark::State& state) {
    GSpur gear(ModuleProfile(1.0), kTeeth, GeoAxes{}, "gear");
    BufferDevice device;
    device.DrawRegion(gear.GetRegion());
    for (auto _ : state)
        device.DrawRegion(gear.GetRegion());
    Report(state, device.BufferPoints(), device.largestCurve);
}
BENCHMARK(BM_GearDrawWarmDevice)->Unit(benchmark::kMillisecond);

} // namespace
