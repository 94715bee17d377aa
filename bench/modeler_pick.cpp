// Picking with the full snap cascade on every mouse move: a model of 100,000 lines and arcs (a
// 300 x 300 grid of pieces, an arc in every ninth), the cursor in the middle. One call per
// mouse event at 500 Hz leaves 2 ms, also for the first move after an edit and after an undo.
// On the same model, a rubber band round everything selects all 100,000 objects; under 20 ms
// keeps the release of the mouse button prompt. The model box after one edit (target 1 ms)
// runs beside its floor of old, every object's box computed again.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "kernel/GeoAxes.h"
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
        model.View().AttachDevice(&device);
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
    const PickHit* head = pick.model.View().PickAt(kMiddle + 3.0, kMiddle + 1.5);
    if (!head || !head->hitObject)
        state.SkipWithError("the pick in the middle found no object");
}

// Every mouse move after the first: the spatial index stands.
void BM_PickAtMiddle(benchmark::State& state) {
    PickModel& pick = Model();
    CheckModel(state, pick);
    double offset = 0.0;
    for (auto _ : state) {
        const PickHit* head = pick.model.View().PickAt(kMiddle + 3.0 + offset, kMiddle + 1.5);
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
        const PickHit* head = pick.model.View().PickAt(kMiddle + 3.0, kMiddle + 1.5);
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
    GObject* moved = pick.model.View().PickAt(kMiddle + 3.0, kMiddle + 1.5)->hitObject;
    double shift = 0.5;
    for (auto _ : state) {
        state.PauseTiming();
        moved->Move({0.0, shift, 0.0});
        pick.model.SetModified(true);
        pick.model.ModelBox();
        shift = -shift;
        state.ResumeTiming();
        const PickHit* head = pick.model.View().PickAt(kMiddle + 3.0, kMiddle + 1.5);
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

// The box pass after one object was moved (the pass that follows every edit): the lists
// compute the moved object's box again and take it into their unions. The move is outside the
// timing.
void BM_ModelBoxAfterOneEdit(benchmark::State& state) {
    PickModel& pick = Model();
    CheckModel(state, pick);
    GObject* moved = pick.model.View().PickAt(kMiddle + 3.0, kMiddle + 1.5)->hitObject;
    double shift = 0.5;
    GBox2 box;
    for (auto _ : state) {
        state.PauseTiming();
        moved->Move({0.0, shift, 0.0});
        pick.model.SetModified(true);
        shift = -shift;
        state.ResumeTiming();
        box = pick.model.ModelBox();
    }
    if (box.IsEmpty() || box.xmax < (kGridSide - 1) * kCell)
        state.SkipWithError("the model box does not hold the model");
    state.counters["target_ms"] = 1.0;
}
BENCHMARK(BM_ModelBoxAfterOneEdit)->Unit(benchmark::kMillisecond);

// Its floor of old: every object of the model gives its box again and the union is formed.
void BM_ModelBoxEveryObjectAgain(benchmark::State& state) {
    PickModel& pick = Model();
    CheckModel(state, pick);
    GPlane* plane = pick.model.BasePlane();
    const GeoAxes frame = GeoAxesInitIdentity();
    GBox2 box;
    for (auto _ : state) {
        box = GBox2{};
        for (GObject* child = plane->FirstChild(); child; child = child->Next())
            box.Union(child->GetBoxIn(frame));
        benchmark::DoNotOptimize(box);
    }
    if (box.IsEmpty() || box.xmax < (kGridSide - 1) * kCell)
        state.SkipWithError("the union does not hold the model");
}
BENCHMARK(BM_ModelBoxEveryObjectAgain)->Unit(benchmark::kMillisecond);

// The first move after an undo or a redo of a one-object edit near the cursor: the step
// restores the model in place and the index follows the objects it replaced (beside
// BM_PickAtMiddle, a move without an undo). The step and the box pass after it are outside the
// timing. Runs last: it adds undo states to the shared model.
void BM_PickAtMiddleAfterUndo(benchmark::State& state) {
    PickModel& pick = Model();
    CheckModel(state, pick);
    GObject* moved = pick.model.View().PickAt(kMiddle + 3.0, kMiddle + 1.5)->hitObject;
    pick.model.BeginChange();
    moved->Move({0.0, 0.5, 0.0});
    pick.model.SetModified(true);
    pick.model.BeginChange();
    bool undo = true;
    for (auto _ : state) {
        state.PauseTiming();
        if (undo)
            pick.model.Undo();
        else
            pick.model.Redo();
        undo = !undo;
        pick.model.ModelBox();
        state.ResumeTiming();
        const PickHit* head = pick.model.View().PickAt(kMiddle + 3.0, kMiddle + 1.5);
        benchmark::DoNotOptimize(head);
        if (!head || !head->hitObject) {
            state.SkipWithError("the pick after the step found no object");
            break;
        }
    }
    state.counters["target_ms"] = 2.0;
}
BENCHMARK(BM_PickAtMiddleAfterUndo)->Unit(benchmark::kMillisecond);

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Undo and redo as the user gives them (the modeler's step: the store's restore, the view
// state, the model box), after 50 edits of one object each: every step timed on its own, the
// worst beside the median (target: the worst within 50 ms), and beside them a bare pass over
// the 100,000 objects. Runs last, after the undo pick.
void BM_ModelerUndoWorstStep(benchmark::State& state) {
    PickModel& pick = Model();
    CheckModel(state, pick);
    GPlane* plane = pick.model.BasePlane();
    std::vector<GObject*> objects;
    for (GObject* child = plane->FirstChild(); child; child = child->Next())
        objects.push_back(child);
    for (int i = 0; i < 50; ++i) {
        pick.model.BeginChange();
        objects[static_cast<size_t>(i) * 1999 % objects.size()]->Move({0.0, 0.25, 0.0});
        pick.model.SetModified(true);
    }
    pick.model.BeginChange();
    std::vector<double> steps;
    double walk = 0.0;
    for (auto _ : state) {
        const auto walkStart = std::chrono::steady_clock::now();
        uint64_t stamps = 0;
        for (const GObject* child = pick.model.BasePlane()->FirstChild(); child; child = child->Next())
            stamps += child->ChangeStamp();
        benchmark::DoNotOptimize(stamps);
        walk = Milliseconds(std::chrono::steady_clock::now() - walkStart);
        steps.clear();
        for (void (GKernova::*step)() : {&GKernova::Undo, &GKernova::Redo}) {
            for (int i = 0; i < 50; ++i) {
                const auto start = std::chrono::steady_clock::now();
                (pick.model.*step)();
                steps.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
            }
        }
    }
    if (pick.model.BasePlane()->ChildCount() != kObjectCount) {
        state.SkipWithError("the model lost objects on the way");
        return;
    }
    std::sort(steps.begin(), steps.end());
    state.counters["median_ms"] = steps[steps.size() / 2];
    state.counters["worst_ms"] = steps.back();
    state.counters["target_ms"] = 50.0;
    state.counters["walk_ms"] = walk;
}
BENCHMARK(BM_ModelerUndoWorstStep)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
