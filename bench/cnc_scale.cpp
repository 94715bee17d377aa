// Large jobs as a shop runs them: a milling set of many slot contours (two lines and two half
// circles each, every second one with a lead, in one variant a holding tab on every one) milled
// outside in three levels through the model's code generation, and the nearest-neighbour order
// of many drill holes.
#include <benchmark/benchmark.h>

#include <memory>
#include <numbers>
#include <random>
#include <vector>

#include "cnc/GCNCBore.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCMill.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCConfig.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPlane.h"
#include "tests/cnc/MillTestSet.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kSlotLength = 6.0;
constexpr double kSlotRadius = 1.5;
constexpr double kPitch = 14.0; // centre to centre: the 6 mm tool's offsets stay apart

// A slot from (x, y) to (x + 6, y), 3 wide: a unit group of two lines and two half circles.
std::unique_ptr<GGroup> SlotGroup(double x, double y) {
    auto group = std::make_unique<GGroup>("slot");
    group->NewId(false);
    group->SetFlags(GOF_UNIT, true);
    const double r = kSlotRadius;
    const double x1 = x + kSlotLength;
    group->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{x, y - r, 0}, GeoVec3{x1, y - r, 0}, "edge"))
        ->NewId(false);
    group->InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeArc({x1, y, 0}, r, -kPi / 2, kPi / 2), "end"))
        ->NewId(false);
    group->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{x1, y + r, 0}, GeoVec3{x, y + r, 0}, "edge"))
        ->NewId(false);
    group->InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeArc({x, y, 0}, r, kPi / 2, 3 * kPi / 2), "end"))
        ->NewId(false);
    return group;
}

// A milling set cutting outside the slots, 3 deep in steps of 1 with a 6 mm end mill; with
// `tabs` a tab on the lower edge of every slot.
struct SlotJob {
    explicit SlotJob(int count, bool tabs = false) {
        gCNCConfig = CNCConfig();
        gCNCConfig.UpdateResolution();
        set = &AddMill6Set(*model.BasePlane(), "slots", CNCPathOutside, 3.0, 1.0);
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (int i = 0; i < count; ++i) {
            const double x = (i % columns) * (kSlotLength + kPitch);
            const double y = (i / columns) * kPitch;
            set->InsertOwnedAfter(SlotGroup(x, y));
            if (i % 2 == 0) {
                auto* lead =
                    static_cast<GCNCMillLead*>(set->InsertOwnedAfter(std::make_unique<GCNCMillLead>()));
                lead->position = {x + 0.5 * kSlotLength, y - kSlotRadius, 0};
            }
            if (tabs)
                set->InsertOwnedAfter(std::make_unique<GCNCMillTab>(
                    GeoVec3{x + 0.25 * kSlotLength, y - kSlotRadius, 0}, gUnitX, "tab"));
        }
        set->RebuildLeadsAndTabs();
    }

    GCNCKernova model;
    GCNCMill* set = nullptr; // owned by the model
};

void MillSlotContours3Levels(benchmark::State& state, bool tabs) {
    SlotJob job(static_cast<int>(state.range(0)), tabs);
    job.model.GenerateCode();
    if (!job.model.Program() || job.model.Program()->LineCount() < static_cast<size_t>(state.range(0))) {
        state.SkipWithError("the slot job produced no program");
        return;
    }
    for (auto _ : state) {
        job.model.GenerateCode();
        benchmark::DoNotOptimize(job.model.Program()->LineCount());
    }
    state.SetComplexityN(state.range(0));
}

void BM_MillSlotContours3Levels(benchmark::State& state) {
    MillSlotContours3Levels(state, false);
}
BENCHMARK(BM_MillSlotContours3Levels)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_MillSlotContoursWithTabs3Levels(benchmark::State& state) {
    MillSlotContours3Levels(state, true);
}
BENCHMARK(BM_MillSlotContoursWithTabs3Levels)
    ->Arg(250)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Holes on a 2 mm grid (many equally near) with every tenth one doubled, in shuffled order.
std::vector<GeoVec3> GridHoles(int count) {
    std::mt19937 random(20261215u);
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    std::vector<GeoVec3> holes;
    for (int i = 0; static_cast<int>(holes.size()) < count; ++i) {
        holes.push_back({2.0 * (i % columns), 2.0 * (i / columns), 0});
        if (i % 10 == 0 && static_cast<int>(holes.size()) < count)
            holes.push_back(holes.back());
    }
    std::shuffle(holes.begin(), holes.end(), random);
    return holes;
}

void BM_OrderHoles(benchmark::State& state) {
    const std::vector<GeoVec3> holes = GridHoles(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<GeoVec3> order = holes;
        GCNCBore::OrderHoles(order, {-10, -10, 0});
        benchmark::DoNotOptimize(order.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OrderHoles)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

} // namespace
