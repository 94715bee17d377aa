// The offset engine against Clipper 6.4 on the same shapes: the 10 x 6 rectangle grown and shrunk
// by 2, two circles grown into one loop, contour-parallel passes of a plate with three islands
// until nothing is left, a plate with 400 holes, and a polygon of 2,000 corners grown by 2 and
// shrunk by 1. Clipper runs at 1e-4 mm, the accuracy the kernel's exact arcs are held to: its
// input is flattened within that, scaled to integer nanometres, and its round joins are made
// within it; the polygon runs at 1e-3 mm as well, for comparison. Clipper's flattening is timed
// with its offset. The timed loops make the offset and count its loops; the areas of both
// libraries (the kernel's exact) are compared once, before anything is timed.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "bench/BenchRegion.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"

namespace {

// Sharp corners: Clipper's miter limit (in multiples of the distance) high enough that no
// corner of these shapes is squared off.
constexpr double kMiterLimit = 1000.0;
// A repeated offset stops after this many passes even if something is left.
constexpr int kMaxPasses = 1000;
// Clipper's accuracy unless a case sets its own: its input is flattened and its round joins are
// made within this (mm).
constexpr double kFlatteningTolerance = 0.0001;
constexpr double kCoarseTolerance = 0.001;

// ---- Shapes ----------------------------------------------------------------------------------

GeoBer Rectangle10x6() {
    return GeoBer(GeoSegMakeRectangle({0, 0, 0}, {10, 6, 0}));
}

// Two counter-clockwise circles of radius 10 whose centres lie 25 apart.
GeoBer TwoCircles() {
    GeoBer region(GeoSegMakeCircleXY(0, 0, 10));
    region.segments.push_back(GeoSegMakeCircleXY(25, 0, 10));
    return region;
}

// A 100 x 60 pocket with three islands of radius 5 (clockwise loops: material left standing),
// placed off the round numbers so that no pass meets an island exactly tangentially.
GeoBer PlateWithIslands() {
    GeoBer region(GeoSegMakeRectangle({0, 0, 0}, {100, 60, 0}));
    region.segments.push_back(GeoSegMakeCircleXY(23.3, 31.1, -5));
    region.segments.push_back(GeoSegMakeCircleXY(51.7, 18.6, -5));
    region.segments.push_back(GeoSegMakeCircleXY(76.4, 36.2, -5));
    return region;
}

// A 200 x 200 plate with a 20 x 20 grid of holes of radius 2, one in the middle of every cell.
GeoBer PlateWith400Holes() {
    GeoBer region(GeoSegMakeRectangle({0, 0, 0}, {200, 200, 0}));
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            region.segments.push_back(GeoSegMakeCircleXY(10.0 * i + 5.0, 10.0 * j + 5.0, -2.0));
    return region;
}

// A counter-clockwise polygon of 2,000 corners about the origin, radius 50 with a slow wave of
// 5 and a jitter of up to 0.02 at every corner (a fixed sequence), like a digitised outline: its
// offsets meet convex and concave corners alike.
GeoBer Polygon2000() {
    constexpr int kCorners = 2000;
    std::vector<GeoVec3> corners;
    corners.reserve(kCorners + 1);
    unsigned state = 12345u;
    for (int k = 0; k < kCorners; ++k) {
        state = state * 1664525u + 1013904223u;
        const double jitter = 0.04 * (static_cast<double>(state >> 8) / 16777216.0 - 0.5);
        const double a = 2.0 * 3.141592653589793 * k / kCorners;
        const double r = 50.0 + 5.0 * std::sin(7.0 * a) + jitter;
        corners.push_back({r * std::cos(a), r * std::sin(a), 0.0});
    }
    corners.push_back(corners.front());
    return GeoBer(GeoSegMakePolyline(corners));
}

struct OffsetCase {
    const char* name;
    GeoBer (*makeRegion)();
    double distance; // about +Z: positive moves every loop to its left (outlines shrink, holes grow)
    GeoCornerMode cornerMode;
    bool untilEmpty; // offset the result again and again until nothing is left
    // Clipper's accuracy: its input is flattened and its round joins are made within this (mm).
    double accuracy = kFlatteningTolerance;
};

const OffsetCase kCases[] = {
    {"rectangle 10x6 grown by 2, round", Rectangle10x6, -2.0, GeoCornerMode::Round, false},
    {"rectangle 10x6 grown by 2, sharp", Rectangle10x6, -2.0, GeoCornerMode::Sharp, false},
    {"rectangle 10x6 shrunk by 2", Rectangle10x6, 2.0, GeoCornerMode::Round, false},
    {"two circles r10 25 apart grown by 5", TwoCircles, -5.0, GeoCornerMode::Round, false},
    {"plate 100x60 with three islands, 1 mm passes until empty", PlateWithIslands, 1.0, GeoCornerMode::Round,
     true},
    {"plate 200x200 with 400 holes shrunk by 1", PlateWith400Holes, 1.0, GeoCornerMode::Round, false},
    {"polygon of 2000 corners grown by 2, Clipper at 0.001", Polygon2000, -2.0, GeoCornerMode::Round, false,
     kCoarseTolerance},
    {"polygon of 2000 corners shrunk by 1, Clipper at 0.001", Polygon2000, 1.0, GeoCornerMode::Round, false,
     kCoarseTolerance},
    {"polygon of 2000 corners grown by 2, Clipper at 0.0001", Polygon2000, -2.0, GeoCornerMode::Round, false},
    {"polygon of 2000 corners shrunk by 1, Clipper at 0.0001", Polygon2000, 1.0, GeoCornerMode::Round, false},
};
constexpr int kCaseCount = static_cast<int>(sizeof kCases / sizeof kCases[0]);

// What one library made of a case: loops and signed area of every pass (one pass unless the
// case repeats).
struct Outcome {
    std::vector<int> loops;
    std::vector<double> areas;
    std::vector<double> perimeters; // kernel only
    bool aborted = false;

    int Passes() const { return static_cast<int>(loops.size()); }
    double TotalArea() const {
        double sum = 0.0;
        for (double a : areas)
            sum += a;
        return sum;
    }
};

// ---- Kernel side -----------------------------------------------------------------------------

int ValidLoops(const GeoBer& region) {
    return static_cast<int>(std::count_if(region.segments.begin(), region.segments.end(),
                                          [](const GeoSeg& loop) { return loop.IsValid(); }));
}

double KernelArea(const GeoBer& region) {
    double sum = 0.0;
    for (const GeoSeg& loop : region.segments)
        if (loop.IsValid())
            sum += DoubledLoopArea(loop);
    return 0.5 * sum;
}

// The passes of a case, their loops counted. With `outcome` the loops, areas and perimeters of
// every pass are recorded as well; the timed loops leave that out (they time the offset, not
// the measuring of it). Returns the number of loops over all passes.
int RunKernel(const OffsetCase& c, const GeoBer& source, Outcome* outcome = nullptr) {
    int total = 0;
    const GeoBer* current = &source;
    GeoBer next;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        GeoOffsetEngineResult result = GeoBerOffsetRegion(*current, c.distance, c.cornerMode);
        const int loops = ValidLoops(result.region);
        if (loops == 0 && c.untilEmpty)
            break;
        total += loops;
        if (outcome) {
            outcome->aborted = outcome->aborted || !result.IsComplete();
            outcome->loops.push_back(loops);
            outcome->areas.push_back(KernelArea(result.region));
            double perimeter = 0.0;
            for (const GeoSeg& loop : result.region.segments)
                if (loop.IsValid())
                    perimeter += loop.Length();
            outcome->perimeters.push_back(perimeter);
        }
        if (!c.untilEmpty)
            break;
        // Only the loops that exist go on: a pass without result would leave an empty slot.
        next = GeoBer(gUnitZ);
        for (GeoSeg& loop : result.region.segments)
            if (loop.IsValid())
                next.segments.push_back(std::move(loop));
        current = &next;
    }
    return total;
}

// ---- Clipper side ----------------------------------------------------------------------------

// Clipper grows outer polygons for a positive delta: the kernel's distance negated.
ClipperLib::Paths ClipperOffsetOnce(const ClipperLib::Paths& paths, const OffsetCase& c) {
    ClipperLib::ClipperOffset offset(kMiterLimit, c.accuracy * kNanometresPerMm);
    offset.AddPaths(paths, c.cornerMode == GeoCornerMode::Round ? ClipperLib::jtRound : ClipperLib::jtMiter,
                    ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    offset.Execute(solution, -c.distance * kNanometresPerMm);
    return solution;
}

double ClipperArea(const ClipperLib::Paths& paths) {
    double area = 0.0;
    for (const ClipperLib::Path& path : paths)
        area += ClipperLib::Area(path);
    return area / (kNanometresPerMm * kNanometresPerMm);
}

// As RunKernel, from the kernel's region: Clipper's flattening is part of its run.
int RunClipper(const OffsetCase& c, const GeoBer& region, Outcome* outcome = nullptr) {
    int total = 0;
    ClipperLib::Paths current = RegionToClipperPaths(region, c.accuracy);
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        ClipperLib::Paths solution = ClipperOffsetOnce(current, c);
        if (solution.empty() && c.untilEmpty)
            break;
        total += static_cast<int>(solution.size());
        if (outcome) {
            outcome->loops.push_back(static_cast<int>(solution.size()));
            outcome->areas.push_back(ClipperArea(solution));
        }
        if (!c.untilEmpty)
            break;
        // Every round join adds at least one vertex, even at the nearly straight corners of a
        // flattened arc, so unchecked the vertex count doubles with every pass (and the time
        // with it). Vertices that lie within a tenth of the arc tolerance of the line through
        // their neighbours are dropped before the next pass.
        ClipperLib::CleanPolygons(solution, 0.1 * c.accuracy * kNanometresPerMm);
        current = std::move(solution);
    }
    return total;
}

// ---- Agreement -------------------------------------------------------------------------------

// Both answers of a case, computed once, outside every timed loop.
struct CaseData {
    GeoBer region;
    Outcome kernel;
    Outcome clipper;
    double largestAreaDifference = 0.0; // relative to the allowed difference, over all passes
    std::string error;                  // empty when the two agree
};

// Clipper works on polygons inscribed at the flattening tolerance and rounds its joins to the same
// tolerance: a polygon inscribed in an arc misses at most that tolerance across, about two
// thirds of it on average, so the areas may differ by up to the tolerance times the boundary
// length of the pass. Loop counts must match; anything beyond that is a fault.
double AllowedAreaDifference(double perimeter, double accuracy) {
    return accuracy * perimeter + 1e-9;
}

const CaseData& Data(int index) {
    static std::map<int, CaseData> cache;
    const auto found = cache.find(index);
    if (found != cache.end())
        return found->second;
    const OffsetCase& c = kCases[index];
    CaseData data;
    data.region = c.makeRegion();
    char text[512];
    if (data.region.Count() == 0 || RegionToClipperPaths(data.region, c.accuracy).empty()) {
        data.error = std::string(c.name) + ": the input region has no loops";
    } else {
        RunKernel(c, data.region, &data.kernel);
        RunClipper(c, data.region, &data.clipper);
        if (data.kernel.aborted) {
            data.error = std::string(c.name) + ": the kernel offset was aborted or left a chain open";
        } else if (data.kernel.Passes() != data.clipper.Passes() || data.kernel.Passes() == 0) {
            std::snprintf(text, sizeof text, "%s: %d kernel passes, %d Clipper passes", c.name,
                          data.kernel.Passes(), data.clipper.Passes());
            data.error = text;
        } else {
            for (int pass = 0; pass < data.kernel.Passes(); ++pass) {
                const double kernelArea = data.kernel.areas[pass];
                const double clipperArea = data.clipper.areas[pass];
                const double difference = std::fabs(kernelArea - clipperArea) /
                                          AllowedAreaDifference(data.kernel.perimeters[pass], c.accuracy);
                data.largestAreaDifference = std::max(data.largestAreaDifference, difference);
                if (data.kernel.loops[pass] != data.clipper.loops[pass] || difference > 1.0) {
                    std::snprintf(text, sizeof text,
                                  "%s, pass %d: kernel %d loops of area %.6f, Clipper %d loops of area %.6f",
                                  c.name, pass + 1, data.kernel.loops[pass], kernelArea,
                                  data.clipper.loops[pass], clipperArea);
                    data.error = text;
                    break;
                }
            }
        }
    }
    return cache.emplace(index, std::move(data)).first->second;
}

void ReportCounters(benchmark::State& state, const Outcome& own, const CaseData& data) {
    state.counters["passes"] = own.Passes();
    state.counters["loops"] = own.loops.empty() ? 0 : own.loops.front();
    state.counters["area"] = own.areas.empty() ? 0.0 : own.areas.front();
    state.counters["area_all_passes"] = own.TotalArea();
    // The largest area difference of the two libraries over all passes, in per cent of the
    // difference the flattening allows.
    state.counters["area_diff_of_allowed_pct"] = 100.0 * data.largestAreaDifference;
}

// ---- Benchmarks ------------------------------------------------------------------------------

void BM_OffsetKernel(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const OffsetCase& c = kCases[index];
    state.SetLabel(c.name);
    const CaseData& data = Data(index);
    if (!data.error.empty()) {
        state.SkipWithError(data.error.c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RunKernel(c, data.region));
    ReportCounters(state, data.kernel, data);
}

void BM_OffsetClipper(benchmark::State& state) {
    const int index = static_cast<int>(state.range(0));
    const OffsetCase& c = kCases[index];
    state.SetLabel(c.name);
    const CaseData& data = Data(index);
    if (!data.error.empty()) {
        state.SkipWithError(data.error.c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RunClipper(c, data.region));
    ReportCounters(state, data.clipper, data);
}

// The region offset by loops (GeoBerOffset) against the offset engine on the plate with 400
// holes grown by 1: both offset every loop and combine the results, and should take about
// the same time. Their areas must agree before anything is timed.
void BM_PlateGrownByLoops(benchmark::State& state) {
    const bool byLoops = state.range(0) == 0;
    state.SetLabel(byLoops ? "GeoBerOffset, plate 200x200 with 400 holes grown by 1"
                           : "GeoBerOffsetRegion, plate 200x200 with 400 holes grown by 1");
    const GeoBer plate = PlateWith400Holes();
    auto run = [&] {
        if (byLoops) {
            GeoBer source = plate;
            return GeoBerOffset(source, -1.0, gUnitZ).region;
        }
        return GeoBerOffsetRegion(plate, -1.0, GeoCornerMode::Round).region;
    };
    const double area = KernelArea(run());
    // 202 x 202 with rounded corners, less 400 holes of radius 1.
    const double expected = 202.0 * 202.0 - (4.0 - 3.141592653589793) - 400.0 * 3.141592653589793;
    if (std::fabs(area - expected) > 1e-6) {
        state.SkipWithError("the offset plate does not have the area of the plate grown by 1");
        return;
    }
    for (auto _ : state) {
        GeoBer result = run();
        benchmark::DoNotOptimize(result.segments.data());
    }
    state.counters["area"] = area;
}

} // namespace

BENCHMARK(BM_PlateGrownByLoops)
    ->Name("Offset/PlateGrownBy1")
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OffsetKernel)
    ->Name("Offset/Quillmar")
    ->DenseRange(0, kCaseCount - 1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OffsetClipper)
    ->Name("Offset/Clipper")
    ->DenseRange(0, kCaseCount - 1)
    ->Unit(benchmark::kMicrosecond);
