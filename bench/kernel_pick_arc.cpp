// The pick line's distance to an arc, as a drawing view's pick asks it of every arc near the
// cursor: a line along the arc's normal (a plain view looks along -Z; a plane turned in 3D is
// looked at along its own normal) against 1,000 arcs, the circle's closed form beside the
// generic nearest-point search of the curve interface on the same arcs and lines. The answers
// of the two are compared once, before anything is timed. Counters:
// - ns_per_arc: the time of one arc's distance;
// - generic_ns_per_arc (closed form only): the generic search's time per arc on the same input,
//   measured in the same run, and speedup its ratio to ns_per_arc.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"

namespace {

constexpr int kArcCount = 1000;
constexpr int kCursorCount = 16;

struct Arc {
    GeoKrs circle;
    double t0 = 0.0;
    double t1 = 0.0;
};

struct PickInput {
    std::vector<Arc> arcs;
    // For every cursor one pick line per arc (along that arc's normal, through the cursor's
    // point of the arc's plane), built once.
    std::vector<std::vector<GeoGrd>> lines;
};

// Arcs of radius 1 to 100 over a 1600 x 1000 drawing, each sweeping 0.1 to 2 pi from a start
// within the first period (an interval the generic search reads as it is). With turnedPlanes
// every arc lies in its own plane turned in 3D.
PickInput MakeInput(bool turnedPlanes) {
    std::mt19937 random(2718);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    PickInput input;
    for (int i = 0; i < kArcCount; ++i) {
        GeoVec3 normal = gUnitZ;
        if (turnedPlanes)
            normal = GeoVec3Normalized({uniform(-1.0, 1.0), uniform(-1.0, 1.0), uniform(0.2, 1.0)});
        const GeoVec3 along = GeoVec3Normalized(GeoVec3Cross(normal, {uniform(-1.0, 1.0), 1.0, 0.3}));
        const double radius = uniform(1.0, 100.0);
        const GeoKrs circle({uniform(0.0, 1600.0), uniform(0.0, 1000.0), 0.0}, normal, along * radius);
        const double t0 = uniform(0.0, 0.95) * circle.Period();
        const double t1 = std::min(circle.Period(), t0 + uniform(0.1, 2.0 * std::numbers::pi) * radius);
        input.arcs.push_back({circle, t0, t1});
    }
    for (int c = 0; c < kCursorCount; ++c) {
        const GeoVec3 cursor{uniform(0.0, 1600.0), uniform(0.0, 1000.0), 0.0};
        std::vector<GeoGrd> lines;
        for (const Arc& arc : input.arcs) {
            const GeoVec3& n = arc.circle.normal;
            // Through the cursor's projection onto the arc's plane, from 1000 above it.
            const GeoVec3 onPlane = cursor - n * GeoVec3Dot(cursor - arc.circle.center, n);
            lines.emplace_back(onPlane + n * 1000.0, -n);
        }
        input.lines.push_back(std::move(lines));
    }
    return input;
}

double ClosedFormDistance(const Arc& arc, const GeoGrd& line) {
    GeoVec3 onArc;
    GeoVec3 onLine;
    arc.circle.ClosestPointsToCurve(arc.t0, arc.t1, line, -gInfinite, gInfinite, onArc, onLine);
    return GeoVec3Distance(onArc, onLine);
}

double GenericDistance(const Arc& arc, const GeoGrd& line) {
    GeoVec3 onArc;
    GeoVec3 onLine;
    arc.circle.GeoKrv::ClosestPointsToCurve(arc.t0, arc.t1, line, -gInfinite, gInfinite, onArc, onLine);
    return GeoVec3Distance(onArc, onLine);
}

// One pass over every cursor and arc; the sum keeps the work from being optimised away.
template <typename Distance> double PickPass(const PickInput& input, Distance distance) {
    double sum = 0.0;
    for (size_t c = 0; c < input.lines.size(); ++c)
        for (size_t i = 0; i < input.arcs.size(); ++i)
            sum += distance(input.arcs[i], input.lines[c][i]);
    return sum;
}

// The largest difference of the two distances over the input; the generic search is good to
// gTolerance.
bool AnswersAgree(const PickInput& input, benchmark::State& state) {
    for (size_t c = 0; c < input.lines.size(); ++c) {
        for (size_t i = 0; i < input.arcs.size(); ++i) {
            const double closed = ClosedFormDistance(input.arcs[i], input.lines[c][i]);
            const double generic = GenericDistance(input.arcs[i], input.lines[c][i]);
            if (!(std::fabs(closed - generic) <= gTolerance)) {
                state.SkipWithError("the closed form and the generic search disagree");
                return false;
            }
        }
    }
    return true;
}

// Nanoseconds per arc of `passes` passes of the distance over the input.
template <typename Distance> double NsPerArc(const PickInput& input, Distance distance, int passes) {
    const auto start = std::chrono::steady_clock::now();
    double sum = 0.0;
    for (int pass = 0; pass < passes; ++pass)
        sum += PickPass(input, distance);
    benchmark::DoNotOptimize(sum);
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / (passes * static_cast<double>(input.arcs.size() * input.lines.size()));
}

void BM_ArcPickLine(benchmark::State& state, bool turnedPlanes, bool closedForm) {
    const PickInput input = MakeInput(turnedPlanes);
    if (!AnswersAgree(input, state))
        return;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const double sum =
            closedForm ? PickPass(input, ClosedFormDistance) : PickPass(input, GenericDistance);
        benchmark::DoNotOptimize(sum);
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    const double arcs = static_cast<double>(state.iterations()) * kArcCount * kCursorCount;
    state.SetItemsProcessed(static_cast<int64_t>(arcs));
    const double nsPerArc = elapsed.count() / arcs;
    state.counters["ns_per_arc"] = nsPerArc;
    if (!closedForm)
        return;
    // The generic search on the same input in the same run, for the ratio.
    const double genericNs = NsPerArc(input, GenericDistance, 5);
    state.counters["generic_ns_per_arc"] = genericNs;
    state.counters["speedup"] = genericNs / nsPerArc;
}

} // namespace

BENCHMARK_CAPTURE(BM_ArcPickLine, PlainView_ClosedForm, false, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ArcPickLine, PlainView_Generic, false, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ArcPickLine, TurnedPlanes_ClosedForm, true, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ArcPickLine, TurnedPlanes_Generic, true, false)->Unit(benchmark::kMicrosecond);
