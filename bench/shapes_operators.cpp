// Operators evaluated again after one operand moved: a rotary pattern of 360 hole circles
// united with a square, inside ten nested union operators. Only the operators above the moved
// square evaluate (checked before timing); the pattern keeps its result. Next to it the floor:
// one kernel union of the same regions. The goal is the nested evaluation within 1.5 times the
// floor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

#include "kernel/GeoSegFactory.h"
#include "model/GArea.h"
#include "model/GPoint.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOpRotPatt.h"

namespace {

constexpr int kNesting = 10;

[[noreturn]] void FailLoudly(const std::string& message) {
    std::fprintf(stderr, "shapes_operators: %s\n", message.c_str());
    std::exit(EXIT_FAILURE);
}

std::unique_ptr<GObject> Square() {
    return std::make_unique<GArea>(GeoBer(GeoSegMakeRectangle({-5, -5, 0}, {5, 5, 0})), "square");
}

// 360 circles of radius 0.3 on a circle of radius 50, one degree apart (they do not touch).
std::unique_ptr<GOpRotPatt> HolePattern() {
    auto pattern = std::make_unique<GOpRotPatt>("holes");
    pattern->SetCount(359);
    pattern->SetAngle(std::numbers::pi / 180);
    pattern->AppendOperand(std::make_unique<GArea>(GeoBer(GeoSegMakeCircle({50, 0, 0}, 0.3)), "hole"));
    pattern->AppendOperand(std::make_unique<GPoint>(GeoVec3{0, 0, 0}, "centre"));
    pattern->Regenerate(nullptr);
    return pattern;
}

struct Nest {
    std::unique_ptr<GOpAdd> outer;
    GOperator* pattern = nullptr;
    GObject* square = nullptr;
};

// The innermost union holds the pattern and the square; each of the other nine holds the one
// inside it.
Nest MakeNest() {
    Nest nest;
    auto inner = std::make_unique<GOpAdd>("add");
    auto pattern = HolePattern();
    nest.pattern = pattern.get();
    inner->AppendOperand(std::move(pattern));
    std::unique_ptr<GObject> square = Square();
    nest.square = square.get();
    inner->AppendOperand(std::move(square));
    for (int level = 1; level < kNesting; ++level) {
        auto outer = std::make_unique<GOpAdd>("add");
        outer->AppendOperand(std::move(inner));
        inner = std::move(outer);
    }
    nest.outer = std::move(inner);
    nest.outer->Regenerate(nullptr);
    return nest;
}

int StaleOperators(GOperator& op) {
    int stale = op.IsStale() ? 1 : 0;
    for (GObject* operand = op.Operands().FirstChild(); operand; operand = operand->Next())
        if (auto* inner = dynamic_cast<GOperator*>(operand))
            stale += StaleOperators(*inner);
    return stale;
}

void BM_NestedOperatorsAfterOneOperandMoved(benchmark::State& state) {
    Nest nest = MakeNest();
    if (nest.outer->IsStale() || nest.outer->GetRegion().Count() != 361)
        FailLoudly("the nest did not evaluate to 360 holes and the square");
    nest.square->Move({0.001, 0, 0});
    if (StaleOperators(*nest.outer) != kNesting || nest.pattern->IsStale())
        FailLoudly("a moved operand must make exactly the operators above it stale");
    nest.outer->Regenerate(nullptr);
    double step = -0.001;
    for (auto _ : state) {
        nest.square->Move({step, 0, 0});
        step = -step;
        nest.outer->Regenerate(nullptr);
        benchmark::DoNotOptimize(nest.outer->GetRegion().Count());
    }
    state.counters["evaluations"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kNesting, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NestedOperatorsAfterOneOperandMoved)->Unit(benchmark::kMillisecond);

// The floor: the one union that the innermost operator needs, of the same two regions.
void BM_KernelUnionOfTheSameRegions(benchmark::State& state) {
    const GeoBer holes = HolePattern()->GetRegion();
    const GeoBer square(GeoSegMakeRectangle({-5, -5, 0}, {5, 5, 0}));
    for (auto _ : state) {
        GeoBer result(gUnitZ);
        result.Unite(holes);
        result.Unite(square);
        benchmark::DoNotOptimize(result.Count());
    }
}
BENCHMARK(BM_KernelUnionOfTheSameRegions)->Unit(benchmark::kMillisecond);

} // namespace
