// The undo store on a large model: one edit step (record the change, change one object, store
// the state), one undo, the worst of 50 undo and redo steps beside their median, and the memory
// that the stored states take next to the model's own, counted by this program's operator new
// and delete.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GList.h"
#include "model/GModelContainer.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/GStore.h"

// ---- Live heap bytes ---------------------------------------------------------------------------

namespace {

// The bytes the allocator handed out through operator new and has not taken back (its own
// rounding included).
std::atomic<int64_t> gLiveBytes{0};

void* CountedAllocate(size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (!block)
        throw std::bad_alloc();
    gLiveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    return block;
}

void CountedFree(void* block) noexcept {
    if (!block)
        return;
    gLiveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(block)), std::memory_order_relaxed);
    std::free(block);
}

} // namespace

void* operator new(size_t size) {
    return CountedAllocate(size);
}
void* operator new[](size_t size) {
    return CountedAllocate(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void operator delete(void* block) noexcept {
    CountedFree(block);
}
void operator delete[](void* block) noexcept {
    CountedFree(block);
}
void operator delete(void* block, size_t) noexcept {
    CountedFree(block);
}
void operator delete[](void* block, size_t) noexcept {
    CountedFree(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    CountedFree(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    CountedFree(block);
}

namespace {

constexpr int kObjectCount = 100000;
constexpr uint32_t kUndoCapacity = 50;

int64_t LiveBytes() {
    return gLiveBytes.load(std::memory_order_relaxed);
}

// A curve object as the model will have them: an object that owns one kernel segment.
class BenchSegment : public GObject {
public:
    explicit BenchSegment(GeoSeg segment) : GObject("seg"), segment_(std::move(segment)) {}
    std::unique_ptr<GObject> Clone() const override {
        return std::unique_ptr<GObject>(new BenchSegment(*this));
    }
    bool HasContour() const override { return true; }
    const GeoSeg& GetContour() const override { return segment_; }
    void Move(const GeoVec3& vector) override {
        GObject::Move(vector);
        segment_.Translate(vector);
        SetModified(true);
    }

private:
    BenchSegment(const BenchSegment& other) = default;
    GeoSeg segment_;
};

class BenchContainer : public GModelContainer {
public:
    BenchContainer() { store.Reset(this); }
    GRoot* LiveRoot() const override { return store.LiveRoot(); }
    void ForgetObject(const GObject*) override {}
    GDragMode TransformKind() const override { return GDragMode::Move; }
    void AddGuidesAtInput(GEditGuideContext&) override {}
    SnapResult FindContourSnap(GObject&, const GeoSeg&, const SnapQuery&) override { return {}; }

    GStore store;
};

// The plane below the root that holds the model, made as the first edit. (Objects outside a
// plane are frozen below the fixed root: a move would leave them as they are.)
GList* StartModel(BenchContainer& container) {
    container.store.StoreState();
    container.store.RecordChange();
    return static_cast<GList*>(container.store.LiveRoot()->InsertOwnedAfter(
        std::make_unique<GPlane>(GeoAxesInitIdentity(), "plane")));
}

// 100,000 alternating lines and quarter arcs in one list below the root.
void BuildModel(BenchContainer& container) {
    GList* list = StartModel(container);
    for (int i = 0; i < kObjectCount; ++i) {
        const GeoVec3 at{static_cast<double>(i % 300), static_cast<double>(i / 300), 0.0};
        GeoSeg segment = i % 2 == 0 ? GeoSeg(0.0, 0.8, GeoGrd(at, gUnitX))
                                    : GeoSeg(0.0, 0.25 * M_PI * 0.4, GeoKrs(at, gUnitZ, GeoVec3{0.4, 0, 0}));
        list->InsertOwnedAfter(std::make_unique<BenchSegment>(std::move(segment)))->NewId(false);
    }
}

// One edit as the modeler makes it: record, change one object, store the state. The edited
// objects lie spread over the first thousand.
void EditStep(BenchContainer& container, int step) {
    container.store.RecordChange();
    auto* list = static_cast<GList*>(container.store.LiveRoot()->FirstChild());
    GObject* object = list->FirstChild();
    for (int i = 0; i < (step * 37) % 1000; ++i)
        object = object->Next();
    object->Move({0.001, 0.0, 0.0});
    container.store.StoreState();
}

// Fails the benchmark unless the store holds the full history it is meant to measure.
bool HistoryIsFull(benchmark::State& state, const BenchContainer& container) {
    const GStore& store = container.store;
    if (store.UndoCount() != kUndoCapacity ||
        store.StatesBeforeCurrent() != static_cast<int>(kUndoCapacity) ||
        static_cast<GList*>(store.LiveRoot()->FirstChild())->ChildCount() != kObjectCount) {
        state.SkipWithError("the undo history is not full: nothing would be measured");
        return false;
    }
    return true;
}

// The bytes of the model itself and of the whole undo store (every state, the current one
// included, with whatever the store keeps to share them) after 50 single-object edits.
void BM_UndoStoreMemory(benchmark::State& state) {
    int64_t modelBytes = 0;
    int64_t storeBytes = 0;
    for (auto _ : state) {
        BenchContainer container;
        container.store.SetCapacity(kUndoCapacity);
        const int64_t empty = LiveBytes();
        BuildModel(container);
        modelBytes = LiveBytes() - empty;
        container.store.StoreState();
        for (uint32_t i = 0; i < kUndoCapacity; ++i)
            EditStep(container, static_cast<int>(i));
        storeBytes = LiveBytes() - empty - modelBytes;
        if (!HistoryIsFull(state, container))
            return;
    }
    state.counters["objects"] = kObjectCount;
    state.counters["model_MB"] = static_cast<double>(modelBytes) / (1024.0 * 1024.0);
    state.counters["store_MB"] = static_cast<double>(storeBytes) / (1024.0 * 1024.0);
    state.counters["store_per_model"] = static_cast<double>(storeBytes) / static_cast<double>(modelBytes);
}
BENCHMARK(BM_UndoStoreMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_UndoEditStep(benchmark::State& state) {
    BenchContainer container;
    container.store.SetCapacity(kUndoCapacity);
    BuildModel(container);
    container.store.StoreState();
    for (uint32_t i = 0; i < kUndoCapacity; ++i)
        EditStep(container, static_cast<int>(i));
    if (!HistoryIsFull(state, container))
        return;
    int step = 0;
    for (auto _ : state)
        EditStep(container, step++);
    state.counters["objects"] = kObjectCount;
}
BENCHMARK(BM_UndoEditStep)->Unit(benchmark::kMillisecond)->Iterations(20);

// The model built by `build`, then 51 edits: the first is stored with the model, the other 50
// fill the history, so that every step undone is an edit of the model and the model's creation
// is out of reach (BM_UndoWholeModelStep times that step). False (and the benchmark failed)
// unless the history is full.
template <class Build> bool FillHistory(benchmark::State& state, BenchContainer& container, Build build) {
    container.store.SetCapacity(kUndoCapacity);
    build(container);
    for (uint32_t i = 0; i <= kUndoCapacity; ++i)
        EditStep(container, static_cast<int>(i));
    return HistoryIsFull(state, container);
}

void BM_UndoStep(benchmark::State& state) {
    BenchContainer container;
    if (!FillHistory(state, container, BuildModel))
        return;
    for (auto _ : state) {
        container.store.Undo();
        state.PauseTiming();
        container.store.Redo();
        state.ResumeTiming();
    }
    if (container.store.RedoCount() != 0)
        state.SkipWithError("undo and redo did not return to the newest state");
}
BENCHMARK(BM_UndoStep)->Unit(benchmark::kMillisecond)->Iterations(20);

// 100,000 of the model's own lines and arcs in one list below the root.
void BuildRealModel(BenchContainer& container) {
    GList* list = StartModel(container);
    for (int i = 0; i < kObjectCount; ++i) {
        const double x = i % 300;
        const double y = i / 300;
        std::unique_ptr<GObject> object;
        if (i % 2 == 0)
            object = std::make_unique<GLine>(GeoVec3{x, y, 0.0}, GeoVec3{x + 0.8, y, 0.0}, "Linie");
        else
            object = std::make_unique<GArc>(GeoSegMakeArcXY(x, y, 0.4, 0.0, 0.25 * M_PI), "Bogen");
        list->InsertOwnedAfter(std::move(object))->NewId(false);
    }
}

double Milliseconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

// A pass over the live model's objects that reads each one: the least that a step touching
// every object would cost.
double WalkMilliseconds(const BenchContainer& container) {
    const auto start = std::chrono::steady_clock::now();
    uint64_t stamps = 0;
    for (const GObject* object = container.store.LiveRoot()->FirstChild()->FirstChild(); object;
         object = object->Next())
        stamps += object->ChangeStamp();
    benchmark::DoNotOptimize(stamps);
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

// The sum of the start points' x over the model: tells which state the live model is in.
double ModelSum(const BenchContainer& container) {
    double sum = 0.0;
    for (const GObject* object = container.store.LiveRoot()->FirstChild()->FirstChild(); object;
         object = object->Next())
        sum += object->GetContour().StartPoint().x;
    return sum;
}

// Every one of 50 undo steps of one-object edits and of the 50 redo steps back, each timed on
// its own: the worst step beside the median (target: the worst within 50 ms), and beside them a
// pass over the 100,000 objects.
void BM_UndoWorstStep(benchmark::State& state) {
    BenchContainer container;
    if (!FillHistory(state, container, BuildRealModel))
        return;
    std::vector<double> steps;
    double walk = 0.0;
    const double newest = ModelSum(container);
    double oldest = newest;
    for (auto _ : state) {
        walk = WalkMilliseconds(container);
        steps.clear();
        for (uint32_t i = 0; i < kUndoCapacity; ++i) {
            const auto start = std::chrono::steady_clock::now();
            container.store.Undo();
            steps.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        }
        oldest = ModelSum(container);
        for (uint32_t i = 0; i < kUndoCapacity; ++i) {
            const auto start = std::chrono::steady_clock::now();
            container.store.Redo();
            steps.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        }
    }
    if (container.store.RedoCount() != 0 || container.store.UndoCount() != kUndoCapacity) {
        state.SkipWithError("undo and redo did not walk the whole history");
        return;
    }
    // The 50 edits moved objects by 0.05 in all; undo takes it back and redo gives it again.
    if (std::fabs(newest - oldest - 0.05) > 1e-6 || ModelSum(container) != newest) {
        state.SkipWithError("undo and redo did not give back the edited model");
        return;
    }
    std::sort(steps.begin(), steps.end());
    state.counters["objects"] = kObjectCount;
    state.counters["steps"] = static_cast<double>(steps.size());
    state.counters["median_ms"] = steps[steps.size() / 2];
    state.counters["worst_ms"] = steps.back();
    state.counters["target_ms"] = 50.0;
    state.counters["walk_ms"] = walk;
}
BENCHMARK(BM_UndoWorstStep)->Unit(benchmark::kMillisecond)->Iterations(1);

// The step that made the 100,000 objects, undone (every object deleted) and redone (every
// object built from its stored copy), beside its floor: the same objects cloned and deleted
// bare, outside any model.
void BM_UndoWholeModelStep(benchmark::State& state) {
    BenchContainer container;
    container.store.SetCapacity(kUndoCapacity);
    BuildRealModel(container);
    container.store.StoreState();
    double undo = 0.0;
    double redo = 0.0;
    double cloneFloor = 0.0;
    double deleteFloor = 0.0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<GObject>> copies;
        copies.reserve(kObjectCount);
        auto start = std::chrono::steady_clock::now();
        for (const GObject* object = container.store.LiveRoot()->FirstChild()->FirstChild(); object;
             object = object->Next())
            copies.push_back(object->Clone());
        cloneFloor = Milliseconds(std::chrono::steady_clock::now() - start);
        start = std::chrono::steady_clock::now();
        copies.clear();
        deleteFloor = Milliseconds(std::chrono::steady_clock::now() - start);

        start = std::chrono::steady_clock::now();
        container.store.Undo();
        undo = Milliseconds(std::chrono::steady_clock::now() - start);
        start = std::chrono::steady_clock::now();
        container.store.Redo();
        redo = Milliseconds(std::chrono::steady_clock::now() - start);
    }
    const GObject* list = container.store.LiveRoot()->FirstChild();
    if (!list || static_cast<const GList*>(list)->ChildCount() != kObjectCount) {
        state.SkipWithError("redo did not bring the model back");
        return;
    }
    state.counters["objects"] = kObjectCount;
    state.counters["undo_ms"] = undo;
    state.counters["delete_floor_ms"] = deleteFloor;
    state.counters["redo_ms"] = redo;
    state.counters["clone_floor_ms"] = cloneFloor;
}
BENCHMARK(BM_UndoWholeModelStep)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
