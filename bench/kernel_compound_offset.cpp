// The compound-curve offset on a serrated outline whose teeth are smaller than the offset
// distance: every tooth's offsets cross their neighbours', so the trimming, the run merging and
// the loop split see one long chain full of crossings. Grown and shrunk by 2 at 100 to 1000 vertices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchRegion.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoVrbOffset.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDistance = 2.0;
// Tip to tip about 1 apart and 1 deep: both well below the offset distance.
constexpr double kToothPitch = 1.0;
constexpr double kToothDepth = 1.0;

// A closed counter-clockwise polyline of `vertices` corners (even) about the origin, alternating
// between the tip radius and the valley radius one tooth depth further in.
struct Serrated {
    GeoVrb outline;
    double tipRadius = 0.0;
    double valleyRadius = 0.0;
    int vertices = 0;
};

Serrated MakeSerrated(int vertices) {
    Serrated s;
    s.vertices = vertices;
    const int teeth = vertices / 2;
    s.tipRadius = teeth * kToothPitch / (2.0 * kPi) + 0.5 * kToothDepth;
    s.valleyRadius = s.tipRadius - kToothDepth;
    std::vector<GeoVec3> points;
    points.reserve(static_cast<size_t>(vertices) + 1);
    for (int k = 0; k < vertices; ++k) {
        const double angle = 2.0 * kPi * k / vertices;
        const double radius = k % 2 == 0 ? s.tipRadius : s.valleyRadius;
        points.push_back({radius * std::cos(angle), radius * std::sin(angle), 0.0});
    }
    points.push_back(points.front());
    s.outline = GeoVrb(std::span<const GeoVec3>(points));
    return s;
}

// Bounds of the offset's area from discs the result must contain and lie within. The tips
// (and the valleys) lie 4 pi / vertices apart in angle, so every direction is within
// phi = 2 pi / vertices of a tip and of a valley; a point at radius r in that direction lies
// sqrt((r - R)^2 + 2 r R (1 - cos phi)) from the tip or valley at radius R.
// - Grown by d: within the disc of radius tip + d; it holds every point within d of a tip,
//   so the disc of radius tip + sqrt(d^2 - 2 (tip + d) tip (1 - cos phi)).
// - Shrunk by d: the valley polygon's inscribed disc (radius valley cos phi) lies in the
//   outline, so the disc of radius valley cos phi - d lies in the result; a point of the result
//   is at least d from every valley corner, so its radius is at most
//   valley - sqrt(d^2 - 2 valley^2 (1 - cos phi)).
struct AreaBounds {
    double low = 0.0;
    double high = 0.0;
};

AreaBounds ExpectedArea(const Serrated& s, double grow) {
    const double phi = 2.0 * kPi / s.vertices;
    const double chord = 1.0 - std::cos(phi);
    const double d = kDistance;
    if (grow > 0.0) {
        const double inner = s.tipRadius + std::sqrt(d * d - 2.0 * (s.tipRadius + d) * s.tipRadius * chord);
        const double outer = s.tipRadius + d;
        return {kPi * inner * inner, kPi * outer * outer};
    }
    const double inner = s.valleyRadius * std::cos(phi) - d;
    const double outer = s.valleyRadius - std::sqrt(d * d - 2.0 * s.valleyRadius * s.valleyRadius * chord);
    return {kPi * inner * inner, kPi * outer * outer};
}

// The offset under test: about +Z a negative distance grows the counter-clockwise outline.
GeoBoolResult Offset(const Serrated& s, double grow) {
    double t0 = 0.0;
    double t1 = s.outline.TotalLength();
    return GeoVrbOffsetToRegion(s.outline, gUnitZ, t0, t1, 0, -grow * kDistance);
}

// Empty when the offset of the outline is one closed loop with an area within its bounds.
std::string CheckOffset(const Serrated& s, double grow) {
    const GeoBoolResult result = Offset(s, grow);
    char text[256];
    int loops = 0;
    double area = 0.0;
    for (const GeoSeg& loop : result.region.segments) {
        if (!loop.IsValid())
            continue;
        if (!loop.IsClosed())
            return "an offset loop is open";
        ++loops;
        area += 0.5 * DoubledLoopArea(loop);
    }
    if (loops != 1) {
        std::snprintf(text, sizeof text, "%d loops instead of one", loops);
        return text;
    }
    const AreaBounds bounds = ExpectedArea(s, grow);
    if (!(area >= bounds.low && area <= bounds.high)) {
        std::snprintf(text, sizeof text, "area %.6f outside [%.6f, %.6f]", area, bounds.low, bounds.high);
        return text;
    }
    return {};
}

// The outline of each size, built and checked once, outside every timed loop.
struct CaseData {
    Serrated serrated;
    std::string error;
};

const CaseData& Data(int vertices, double grow) {
    static std::map<std::pair<int, double>, CaseData> cache;
    const auto key = std::make_pair(vertices, grow);
    const auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    CaseData data;
    data.serrated = MakeSerrated(vertices);
    if (data.serrated.outline.pieceCount != vertices)
        data.error = "the serrated outline was not built";
    else
        data.error = CheckOffset(data.serrated, grow);
    return cache.emplace(key, std::move(data)).first->second;
}

void RunCase(benchmark::State& state, double grow) {
    const int vertices = static_cast<int>(state.range(0));
    const CaseData& data = Data(vertices, grow);
    if (!data.error.empty()) {
        state.SkipWithError(data.error.c_str());
        return;
    }
    for (auto _ : state) {
        GeoBoolResult result = Offset(data.serrated, grow);
        benchmark::DoNotOptimize(result);
    }
    state.SetComplexityN(vertices);
}

void BM_SerratedOutlineGrownBy2(benchmark::State& state) {
    RunCase(state, 1.0);
}

void BM_SerratedOutlineShrunkBy2(benchmark::State& state) {
    RunCase(state, -1.0);
}

} // namespace

BENCHMARK(BM_SerratedOutlineGrownBy2)
    ->RangeMultiplier(10)
    ->Range(100, 1000)
    ->Arg(400)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SerratedOutlineShrunkBy2)
    ->RangeMultiplier(10)
    ->Range(100, 1000)
    ->Arg(400)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
