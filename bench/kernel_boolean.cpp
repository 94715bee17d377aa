// Region boolean against Clipper 6.4 on the same shapes: union, intersection and difference of
// two overlapping squares, of a square and a disc, and of a plate with a grid of holes and a
// slot pattern. Clipper gets the shapes flattened at 0.001 mm and scaled to integer nanometres.
// Also building a region from the loose loops of a plate with a grid of holes (combined, and
// sorted by nesting), splitting it and replacing its outline, which must grow about linearly
// with the number of holes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "bench/BenchRegion.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"

namespace {

constexpr double kFlatteningTolerance = 0.001; // mm

[[noreturn]] void FailLoudly(const std::string& message) {
    std::fprintf(stderr, "kernel_boolean: %s\n", message.c_str());
    std::exit(EXIT_FAILURE);
}

// gChordTolerance for the length of a scope, so that the area of a Quillmar result is measured
// on a flattening as fine as Clipper's input.
class ChordToleranceScope {
public:
    explicit ChordToleranceScope(double tolerance) : saved_(gChordTolerance) { gChordTolerance = tolerance; }
    ~ChordToleranceScope() { gChordTolerance = saved_; }
    ChordToleranceScope(const ChordToleranceScope&) = delete;
    ChordToleranceScope& operator=(const ChordToleranceScope&) = delete;

private:
    double saved_;
};

// ---- Shapes ----------------------------------------------------------------------------------

GeoSeg Square(double x0, double y0, double x1, double y1) {
    return GeoSegMakeRectangle({x0, y0, 0.0}, {x1, y1, 0.0});
}

// An oblong slot of half-width r whose centre line runs from (x0, y) to (x1, y), counter-clockwise.
GeoSeg Slot(double x0, double x1, double y, double r) {
    constexpr double kQuarter = 0.5 * 3.14159265358979323846;
    const std::vector<GeoSeg> sides = {
        GeoSegMakeLineXY(x0, y - r, x1, y - r), GeoSegMakeArcXY(x1, y, r, -kQuarter, kQuarter),
        GeoSegMakeLineXY(x1, y + r, x0, y + r), GeoSegMakeArcXY(x0, y, r, kQuarter, 3.0 * kQuarter)};
    return GeoSegMakeCompound(sides);
}

// A 200 x 200 plate with an n x n grid of holes of radius 2, one in the middle of every cell.
GeoBer Plate(int n) {
    GeoBer plate(Square(0.0, 0.0, 200.0, 200.0));
    const double pitch = 200.0 / n;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            plate.segments.push_back(GeoSegMakeCircleXY(pitch * (i + 0.5), pitch * (j + 0.5), -2.0));
    return plate;
}

// Ten horizontal slots 4 wide across the plate, placed so that they cut into rows of holes.
GeoBer SlotPattern() {
    GeoBer slots;
    for (int k = 0; k < 10; ++k)
        slots.segments.push_back(Slot(12.0, 188.0, 20.0 * k + 7.0, 2.0));
    return slots;
}

void RequireInput(const GeoBer& region, const char* name) {
    if (region.Count() == 0)
        FailLoudly(std::string("input '") + name + "' has no loops");
    for (const GeoSeg& loop : region.segments)
        if (!loop.IsValid() || !loop.IsClosed())
            FailLoudly(std::string("input '") + name + "' has a loop that is invalid or open");
}

// ---- Clipper side ----------------------------------------------------------------------------

ClipperLib::ClipType ClipperType(BoolMode mode) {
    switch (mode) {
    case BOOL_UNION:
        return ClipperLib::ctUnion;
    case BOOL_INTERSECTION:
        return ClipperLib::ctIntersection;
    case BOOL_DIFFERENCE:
        return ClipperLib::ctDifference;
    }
    return ClipperLib::ctUnion;
}

// Loops keep the region convention (outer counter-clockwise, holes clockwise), which the
// non-zero fill rule reads as the same area.
ClipperLib::Paths ClipperCombine(const ClipperLib::Paths& a, const ClipperLib::Paths& b, BoolMode mode) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(a, ClipperLib::ptSubject, true);
    clipper.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    if (!clipper.Execute(ClipperType(mode), solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
        FailLoudly("Clipper failed to execute");
    return solution;
}

double ClipperArea(const ClipperLib::Paths& paths) {
    double area = 0.0;
    for (const ClipperLib::Path& path : paths)
        area += ClipperLib::Area(path);
    return area / (kNanometresPerMm * kNanometresPerMm);
}

// ---- Quillmar side ---------------------------------------------------------------------------

GeoBoolResult QuillmarCombine(const GeoBer& a, const GeoBer& b, BoolMode mode) {
    switch (mode) {
    case BOOL_UNION:
        return a.Union(b);
    case BOOL_INTERSECTION:
        return a.Intersection(b);
    case BOOL_DIFFERENCE:
        return a.Difference(b);
    }
    return a.Union(b);
}

double QuillmarArea(const GeoBer& region) {
    ChordToleranceScope fine(kFlatteningTolerance);
    return region.AreaProperties().area;
}

double Perimeter(const GeoBer& region) {
    double length = 0.0;
    for (const GeoSeg& loop : region.segments)
        length += loop.Length();
    return length;
}

// ---- One case: both libraries on the same operands -------------------------------------------

struct BooleanCase {
    GeoBer a;
    GeoBer b;
    BoolMode mode;
    const char* name;
};

// Both results must describe the same area before either is timed. A polygon inscribed at
// the flattening tolerance loses at most about that tolerance per unit of boundary length, so
// the two areas may differ by that much over both operands' boundaries.
void CheckAgreement(const BooleanCase& c, double quillmarArea, double clipperArea) {
    const double allowed = kFlatteningTolerance * (Perimeter(c.a) + Perimeter(c.b)) + 1e-9;
    if (std::fabs(quillmarArea - clipperArea) > allowed) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "%s: Quillmar area %.9g and Clipper area %.9g differ by more than %.3g", c.name,
                      quillmarArea, clipperArea, allowed);
        FailLoudly(text);
    }
}

void RunQuillmar(benchmark::State& state, const BooleanCase& c) {
    RequireInput(c.a, "a");
    RequireInput(c.b, "b");
    const GeoBoolResult check = QuillmarCombine(c.a, c.b, c.mode);
    if (!check.report.IsComplete())
        FailLoudly(std::string(c.name) + ": the Quillmar boolean left a chain open or was aborted");
    const double area = QuillmarArea(check.region);
    const double clipperArea =
        ClipperArea(ClipperCombine(RegionToClipperPaths(c.a, kFlatteningTolerance),
                                   RegionToClipperPaths(c.b, kFlatteningTolerance), c.mode));
    CheckAgreement(c, area, clipperArea);

    for (auto _ : state) {
        GeoBoolResult result = QuillmarCombine(c.a, c.b, c.mode);
        benchmark::DoNotOptimize(result.region.segments.data());
    }
    state.counters["area"] = area;
    state.counters["loops"] = check.region.Count();
}

void RunClipper(benchmark::State& state, const BooleanCase& c) {
    RequireInput(c.a, "a");
    RequireInput(c.b, "b");
    const ClipperLib::Paths a = RegionToClipperPaths(c.a, kFlatteningTolerance);
    const ClipperLib::Paths b = RegionToClipperPaths(c.b, kFlatteningTolerance);
    const ClipperLib::Paths check = ClipperCombine(a, b, c.mode);
    const double area = ClipperArea(check);
    CheckAgreement(c, QuillmarArea(QuillmarCombine(c.a, c.b, c.mode).region), area);

    for (auto _ : state) {
        ClipperLib::Paths result = ClipperCombine(a, b, c.mode);
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["area"] = area;
    state.counters["loops"] = static_cast<double>(check.size());
}

// ---- The shapes, by mode ---------------------------------------------------------------------

BooleanCase Squares(BoolMode mode) {
    return {GeoBer(Square(0, 0, 10, 10)), GeoBer(Square(5, 5, 15, 15)), mode, "overlapping squares"};
}

BooleanCase SquareAndDisc(BoolMode mode) {
    return {GeoBer(Square(0, 0, 10, 10)), GeoBer(GeoSegMakeCircleXY(10, 10, 5)), mode, "square and disc"};
}

BooleanCase PlateAndSlots(BoolMode mode, int grid) {
    return {Plate(grid), SlotPattern(), mode, "plate with holes and slots"};
}

template <BoolMode Mode> void BM_Squares_Quillmar(benchmark::State& state) {
    RunQuillmar(state, Squares(Mode));
}
template <BoolMode Mode> void BM_Squares_Clipper(benchmark::State& state) {
    RunClipper(state, Squares(Mode));
}
template <BoolMode Mode> void BM_SquareDisc_Quillmar(benchmark::State& state) {
    RunQuillmar(state, SquareAndDisc(Mode));
}
template <BoolMode Mode> void BM_SquareDisc_Clipper(benchmark::State& state) {
    RunClipper(state, SquareAndDisc(Mode));
}
// The argument is the number of holes along each side of the plate; 20 gives the 20 x 20 grid.
template <BoolMode Mode> void BM_PlateSlots_Quillmar(benchmark::State& state) {
    RunQuillmar(state, PlateAndSlots(Mode, static_cast<int>(state.range(0))));
    state.SetComplexityN(state.range(0) * state.range(0));
}
template <BoolMode Mode> void BM_PlateSlots_Clipper(benchmark::State& state) {
    RunClipper(state, PlateAndSlots(Mode, static_cast<int>(state.range(0))));
    state.SetComplexityN(state.range(0) * state.range(0));
}

// ---- Building a region from loose loops -------------------------------------------------------

// The loops of Plate(n) as a drawing delivers them: the outline first, then the holes row by
// row. With `holesCounterClockwise` the holes run the wrong way, for the builds that re-orient
// loops by their nesting.
std::vector<GeoSeg> PlateLoops(int n, bool holesCounterClockwise) {
    std::vector<GeoSeg> loops = {Square(0.0, 0.0, 200.0, 200.0)};
    const double pitch = 200.0 / n;
    const double radius = holesCounterClockwise ? 2.0 : -2.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            loops.push_back(GeoSegMakeCircleXY(pitch * (i + 0.5), pitch * (j + 0.5), radius));
    return loops;
}

// The built plate must be the outline counter-clockwise with every hole clockwise inside it:
// n^2 + 1 loops and the area of the plate less the holes, up to the flattening of the circles
// (an inscribed polygon loses less than its chord tolerance per unit of boundary).
void CheckPlate(const GeoBer& region, int n, const char* name) {
    const unsigned expectedLoops = static_cast<unsigned>(n * n + 1);
    if (region.Count() != expectedLoops) {
        FailLoudly(std::string(name) + ": " + std::to_string(region.Count()) + " loops instead of " +
                   std::to_string(expectedLoops));
    }
    const double holeArea = 3.14159265358979323846 * 4.0;
    const double expected = 200.0 * 200.0 - n * n * holeArea;
    const double allowed = kFlatteningTolerance * Perimeter(region) + 1e-9;
    const double area = QuillmarArea(region);
    if (std::fabs(area - expected) > allowed) {
        char text[256];
        std::snprintf(text, sizeof text, "%s: area %.9g instead of %.9g (allowed %.3g)", name, area, expected,
                      allowed);
        FailLoudly(text);
    }
}

// The argument is the number of holes along each side of the plate.
void BM_PlateBuildFromSegments(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<GeoSeg> loops = PlateLoops(n, false);
    GeoBer check;
    if (!check.BuildFromSegments(loops, gUnitZ).IsComplete())
        FailLoudly("BuildFromSegments of the plate left a chain open or was aborted");
    CheckPlate(check, n, "BuildFromSegments of the plate");
    for (auto _ : state) {
        GeoBer region;
        benchmark::DoNotOptimize(region.BuildFromSegments(loops, gUnitZ));
        benchmark::DoNotOptimize(region.segments.data());
    }
    state.counters["loops"] = check.Count();
    state.SetComplexityN(static_cast<int64_t>(n) * n);
}

// The plate region as built, split into its outer loops with their holes: one region.
void BM_PlateSplitIntoRegions(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GeoBer plate;
    plate.BuildFromSegments(PlateLoops(n, false), gUnitZ);
    const GeoBerSplitResult check = GeoBerSplitIntoRegions(plate);
    if (check.regions.size() != 1 || !check.report.IsComplete())
        FailLoudly("GeoBerSplitIntoRegions of the plate did not give one complete region");
    CheckPlate(check.regions.front(), n, "GeoBerSplitIntoRegions of the plate");
    for (auto _ : state) {
        GeoBerSplitResult split = GeoBerSplitIntoRegions(plate);
        benchmark::DoNotOptimize(split.regions.data());
    }
    state.SetComplexityN(static_cast<int64_t>(n) * n);
}

// The plate region with its outline replaced by the same square drawn again: every hole is
// combined with it once more.
void BM_PlateReplaceLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GeoBer plate;
    plate.BuildFromSegments(PlateLoops(n, false), gUnitZ);
    const GeoSeg outline = Square(0.0, 0.0, 200.0, 200.0);
    GeoBer check = plate;
    if (!check.ReplaceLoop(0, outline).IsComplete())
        FailLoudly("ReplaceLoop of the plate left a chain open or was aborted");
    CheckPlate(check, n, "ReplaceLoop of the plate");
    for (auto _ : state) {
        state.PauseTiming();
        GeoBer region = plate;
        state.ResumeTiming();
        benchmark::DoNotOptimize(region.ReplaceLoop(0, outline));
    }
    state.SetComplexityN(static_cast<int64_t>(n) * n);
}

void BM_PlateSetLoops(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<GeoSeg> loops = PlateLoops(n, true);
    GeoBer check;
    check.SetLoops(loops);
    CheckPlate(check, n, "SetLoops of the plate");
    for (auto _ : state) {
        GeoBer region;
        region.SetLoops(loops);
        benchmark::DoNotOptimize(region.segments.data());
    }
    state.counters["loops"] = check.Count();
    state.SetComplexityN(static_cast<int64_t>(n) * n);
}

} // namespace

BENCHMARK(BM_Squares_Quillmar<BOOL_UNION>)->Name("Boolean/Squares/Union/Quillmar");
BENCHMARK(BM_Squares_Clipper<BOOL_UNION>)->Name("Boolean/Squares/Union/Clipper");
BENCHMARK(BM_Squares_Quillmar<BOOL_INTERSECTION>)->Name("Boolean/Squares/Intersection/Quillmar");
BENCHMARK(BM_Squares_Clipper<BOOL_INTERSECTION>)->Name("Boolean/Squares/Intersection/Clipper");
BENCHMARK(BM_Squares_Quillmar<BOOL_DIFFERENCE>)->Name("Boolean/Squares/Difference/Quillmar");
BENCHMARK(BM_Squares_Clipper<BOOL_DIFFERENCE>)->Name("Boolean/Squares/Difference/Clipper");

BENCHMARK(BM_SquareDisc_Quillmar<BOOL_UNION>)->Name("Boolean/SquareDisc/Union/Quillmar");
BENCHMARK(BM_SquareDisc_Clipper<BOOL_UNION>)->Name("Boolean/SquareDisc/Union/Clipper");
BENCHMARK(BM_SquareDisc_Quillmar<BOOL_INTERSECTION>)->Name("Boolean/SquareDisc/Intersection/Quillmar");
BENCHMARK(BM_SquareDisc_Clipper<BOOL_INTERSECTION>)->Name("Boolean/SquareDisc/Intersection/Clipper");
BENCHMARK(BM_SquareDisc_Quillmar<BOOL_DIFFERENCE>)->Name("Boolean/SquareDisc/Difference/Quillmar");
BENCHMARK(BM_SquareDisc_Clipper<BOOL_DIFFERENCE>)->Name("Boolean/SquareDisc/Difference/Clipper");

BENCHMARK(BM_PlateSlots_Quillmar<BOOL_UNION>)
    ->Name("Boolean/PlateSlots/Union/Quillmar")
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Complexity();
BENCHMARK(BM_PlateSlots_Clipper<BOOL_UNION>)
    ->Name("Boolean/PlateSlots/Union/Clipper")
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Complexity();
BENCHMARK(BM_PlateSlots_Quillmar<BOOL_INTERSECTION>)
    ->Name("Boolean/PlateSlots/Intersection/Quillmar")
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Complexity();
BENCHMARK(BM_PlateSlots_Clipper<BOOL_INTERSECTION>)
    ->Name("Boolean/PlateSlots/Intersection/Clipper")
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Complexity();
BENCHMARK(BM_PlateSlots_Quillmar<BOOL_DIFFERENCE>)
    ->Name("Boolean/PlateSlots/Difference/Quillmar")
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Complexity();
BENCHMARK(BM_PlateSlots_Clipper<BOOL_DIFFERENCE>)
    ->Name("Boolean/PlateSlots/Difference/Clipper")
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Complexity();

// 10, 20 and 40 holes along each side: 100, 400 and 1,600 holes.
BENCHMARK(BM_PlateBuildFromSegments)
    ->Name("Build/PlateHoles/BuildFromSegments")
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_PlateSetLoops)
    ->Name("Build/PlateHoles/SetLoops")
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_PlateSplitIntoRegions)
    ->Name("Build/PlateHoles/SplitIntoRegions")
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_PlateReplaceLoop)
    ->Name("Build/PlateHoles/ReplaceLoop")
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
