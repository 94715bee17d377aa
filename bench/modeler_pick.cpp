// Picking with the full snap cascade on every mouse move: a model of 100,000 lines and arcs (a
// 300 x 300 grid of pieces, an arc in every ninth), the cursor in the middle. One call per
// mouse event at 500 Hz leaves 2 ms, also for the first move after an edit. On the same model, a rubber band
// round everything selects all 100,000 objects; under 20 ms keeps the release of the mouse button prompt.
#include <benchmark/benchmark.h>

#include <memory>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GDevice.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "modeler/GKernova.h"
#include "modeler/GSelectList.h"

namespace {

constexpr int kGridSide = 300;
constexpr double kCell = 10.0;
constexpr int kObjectCount = 100000;

class NullDevice : public GDevice {
public:
    void MoveTo(const GeoVec3&) override {}
    void LineTo(const GeoVec3&) override {}
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
};

struct PickModel {
    NullDevice device;
    GKernova model;
    int objects = 0;

    PickModel() {
        model.AttachDevice(&device);
        device.SetPickSize(10.0);
        model.SetPickFilter(0x2FFFFFFF, 0); // every snap kind and every category
        GPlane* plane = model.BasePlane();
        for (int row = 0; row < kGridSide; ++row) {
            for (int column = 0; column < kGridSide; ++column) {
                const double x = column * kCell;
                const double y = row * kCell;
                plane->InsertOwnedAfter(
                    std::make_unique<GLine>(GeoVec3{x, y, 0}, GeoVec3{x + 6, y + 3, 0}, "L"));
                ++objects;
                if ((row * kGridSide + column) % 9 == 0) {
                    plane->InsertOwnedAfter(
                        std::make_unique<GArc>(GeoSegMakeArcXY(x + 5, y + 6, 2.5, 0.0, 3.0), "A"));
                    ++objects;
                }
            }
        }
        model.ModelBox();
    }
};

PickModel& Model() {
    static PickModel model;
    return model;
}

constexpr double kMiddle = kGridSide * kCell / 2.0;

void CheckModel(benchmark::State& state, PickModel& pick) {
    if (pick.objects != kObjectCount)
        state.SkipWithError("the model does not hold 100,000 objects");
    const PickHit* head = pick.model.PickAt(kMiddle + 3.0, kMiddle + 1.5);
    if (!head || !head->hitObject)
        state.SkipWithError("the pick in the middle found no object");
}

// Every mouse move after the first: the spatial index stands.
void BM_PickAtMiddle(benchmark::State& state) {
    PickModel& pick = Model();
    CheckModel(state, pick);
    double offset = 0.0;
    for (auto _ : state) {
        const PickHit* head = pick.model.PickAt(kMiddle + 3.0 + offset, kMiddle + 1.5);
        benchmark::DoNotOptimize(head);
        offset = offset > 2.0 ? 0.0 : offset + 0.25;
    }
}
BENCHMARK(BM_PickAtMiddle)->Unit(benchmark::kMicrosecond);

// The first move after a change that touched no object: the spatial index of the plane stands.
void BM_PickAtMiddleAfterChange(benchmark::State& state) {
    PickModel& pick = Model();
    CheckModel(state, pick);
    for (auto _ : state) {
        pick.model.SetModified(true);
        const PickHit* head = pick.model.PickAt(kMiddle + 3.0, kMiddle + 1.5);
        benchmark::DoNotOptimize(head);
    }
}
BENCHMARK(BM_PickAtMiddleAfterChange)->Unit(benchmark::kMillisecond);

// The first move after one object near the cursor was moved (the move, its change step and the
// box pass that follows a drag): the index follows the one object instead of being built
// again. The move and the box pass, which walks the whole model, are outside the timing; the
// snapshot of an undo step is left out, so that the loop does not fill the undo store with
// copies of the whole model.
void BM_PickAtMiddleAfterMove(benchmark::State& state) {
    PickModel& pick = Model();
    CheckModel(state, pick);
    GObject* moved = pick.model.PickAt(kMiddle + 3.0, kMiddle + 1.5)->hitObject;
    double shift = 0.5;
    for (auto _ : state) {
        state.PauseTiming();
        moved->Move({0.0, shift, 0.0});
        pick.model.SetModified(true);
        pick.model.ModelBox();
        shift = -shift;
        state.ResumeTiming();
        const PickHit* head = pick.model.PickAt(kMiddle + 3.0, kMiddle + 1.5);
        benchmark::DoNotOptimize(head);
    }
}
BENCHMARK(BM_PickAtMiddleAfterMove)->Unit(benchmark::kMillisecond);

// A rubber band round the whole model selects every object; the selection is emptied again
// outside the timing.
void BM_RubberBandSelectAll(benchmark::State& state) {
    PickModel& pick = Model();
    CheckModel(state, pick);
    const GBox2 window =
        GBox2FromCorners({-kCell, -kCell, 0}, {(kGridSide + 1) * kCell, (kGridSide + 1) * kCell, 0});
    for (auto _ : state) {
        pick.model.SelectInBox(window, BoxSelectMode::Select);
        state.PauseTiming();
        if (pick.model.Selection().ChildCount() != kObjectCount)
            state.SkipWithError("the rubber band did not select every object");
        pick.model.EmptySelection();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RubberBandSelectAll)->Unit(benchmark::kMillisecond);

} // namespace
