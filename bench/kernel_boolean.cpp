// Region boolean against Clipper 6.4 on the same shapes: union, intersection and difference of
// two overlapping squares, of a square and a disc, and of a plate with a grid of holes and a
// slot pattern; and the union of 1,000 overlapping circles. Clipper gets the shapes flattened at
// 1e-4 mm (and, for comparison, at 1e-3 mm) and scaled to integer nanometres, the flattening
// timed with its boolean. Before either side is timed its area is checked against the exact
// area of the result: the kernel's exactly (its loops are the operands' own lines and arcs),
// Clipper's within what its flattening may lose.
// Also building a region from the loose loops of a plate with a grid of holes (combined, and
// sorted by nesting), splitting it and replacing its outline, which must grow about linearly
// with the number of holes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "bench/BenchRegion.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"

namespace {

// The chord tolerance of the area checks of region building (Quillmar's AreaProperties).
constexpr double kFlatteningTolerance = 0.001; // mm
// The flattening tolerances Clipper runs at: the kernel's own tolerance, and ten times that.
constexpr double kClipperFine = 1e-4;   // mm
constexpr double kClipperCoarse = 1e-3; // mm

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

// The length of the region's arcs: only they are changed by a flattening.
double ArcLength(const GeoBer& region) {
    double length = 0.0;
    for (const GeoSeg& loop : region.segments)
        for (const GeoSeg& piece : loop.Explode())
            length += piece.IsCircle() ? piece.Length() : 0.0;
    return length;
}

// The exact area of a result of lines and arcs.
double ExactArea(const GeoBer& region) {
    double doubled = 0.0;
    for (const GeoSeg& loop : region.segments)
        doubled += DoubledLoopArea(loop);
    return 0.5 * doubled;
}

// ---- One case: both libraries on the same operands -------------------------------------------

struct BooleanCase {
    GeoBer a;
    GeoBer b;
    BoolMode mode;
    const char* name;
    double exactArea; // the area of the result
};

void CheckArea(const char* name, const char* side, double area, double exact, double allowed) {
    if (std::fabs(area - exact) > allowed) {
        char text[256];
        std::snprintf(text, sizeof text, "%s: %s area %.9g instead of the exact %.9g (allowed %.3g)", name,
                      side, area, exact, allowed);
        FailLoudly(text);
    }
}

// The kernel's loops are exact: its area must be the exact one but for rounding.
void CheckQuillmar(const BooleanCase& c, const GeoBoolResult& result) {
    if (!result.report.IsComplete())
        FailLoudly(std::string(c.name) + ": the Quillmar boolean left a chain open or was aborted");
    CheckArea(c.name, "Quillmar", ExactArea(result.region), c.exactArea,
              1e-9 * std::fabs(c.exactArea) + 1e-9);
}

// A polygon inscribed in an arc at the chord tolerance misses at most about that much per unit
// of arc length, on either side (arcs bulge out of the result or into it).
void CheckClipper(const BooleanCase& c, const ClipperLib::Paths& result, double tolerance) {
    CheckArea(c.name, "Clipper", ClipperArea(result), c.exactArea,
              tolerance * (ArcLength(c.a) + ArcLength(c.b)) + 1e-6);
}

void RunQuillmar(benchmark::State& state, const BooleanCase& c) {
    RequireInput(c.a, "a");
    RequireInput(c.b, "b");
    const GeoBoolResult check = QuillmarCombine(c.a, c.b, c.mode);
    CheckQuillmar(c, check);
    for (auto _ : state) {
        GeoBoolResult result = QuillmarCombine(c.a, c.b, c.mode);
        benchmark::DoNotOptimize(result.region.segments.data());
    }
    state.counters["area"] = ExactArea(check.region);
    state.counters["loops"] = check.region.Count();
}

void RunClipper(benchmark::State& state, const BooleanCase& c, double tolerance) {
    RequireInput(c.a, "a");
    RequireInput(c.b, "b");
    const ClipperLib::Paths check =
        ClipperCombine(RegionToClipperPaths(c.a, tolerance), RegionToClipperPaths(c.b, tolerance), c.mode);
    CheckClipper(c, check, tolerance);
    // Clipper needs the shapes flattened; the kernel works on them as they are.
    for (auto _ : state) {
        ClipperLib::Paths result = ClipperCombine(RegionToClipperPaths(c.a, tolerance),
                                                  RegionToClipperPaths(c.b, tolerance), c.mode);
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["area"] = ClipperArea(check);
    state.counters["loops"] = static_cast<double>(check.size());
}

// ---- The shapes, by mode ---------------------------------------------------------------------

BooleanCase Squares(BoolMode mode) {
    return {GeoBer(BenchSquare(0, 0, 10, 10)), GeoBer(BenchSquare(5, 5, 15, 15)), mode, "overlapping squares",
            BenchAreaByMode(mode, 100.0, 100.0, 25.0)};
}

// The disc of radius 5 about the square's corner covers a quarter of itself on the square.
BooleanCase SquareAndDisc(BoolMode mode) {
    const double pi = 3.14159265358979323846;
    return {GeoBer(BenchSquare(0, 0, 10, 10)), GeoBer(GeoSegMakeCircleXY(10, 10, 5)), mode, "square and disc",
            BenchAreaByMode(mode, 100.0, 25.0 * pi, 25.0 * pi / 4.0)};
}

BooleanCase PlateAndSlots(BoolMode mode, int grid) {
    return {BenchPlate(grid), BenchSlotPattern(), mode, "plate with holes and slots",
            BenchPlateSlotAreas(grid).Of(mode)};
}

template <BoolMode Mode> void BM_Squares_Quillmar(benchmark::State& state) {
    RunQuillmar(state, Squares(Mode));
}
template <BoolMode Mode, const double& Tolerance> void BM_Squares_Clipper(benchmark::State& state) {
    RunClipper(state, Squares(Mode), Tolerance);
}
template <BoolMode Mode> void BM_SquareDisc_Quillmar(benchmark::State& state) {
    RunQuillmar(state, SquareAndDisc(Mode));
}
template <BoolMode Mode, const double& Tolerance> void BM_SquareDisc_Clipper(benchmark::State& state) {
    RunClipper(state, SquareAndDisc(Mode), Tolerance);
}
// The argument is the number of holes along each side of the plate; 20 gives the 20 x 20 grid.
template <BoolMode Mode> void BM_PlateSlots_Quillmar(benchmark::State& state) {
    RunQuillmar(state, PlateAndSlots(Mode, static_cast<int>(state.range(0))));
    state.SetComplexityN(state.range(0) * state.range(0));
}
template <BoolMode Mode, const double& Tolerance> void BM_PlateSlots_Clipper(benchmark::State& state) {
    RunClipper(state, PlateAndSlots(Mode, static_cast<int>(state.range(0))), Tolerance);
    state.SetComplexityN(state.range(0) * state.range(0));
}

// ---- The union of 1,000 overlapping circles ----------------------------------------------------

// Circles of radius 1 to 3 about seeded random centres in a 100 x 100 field: each overlaps a few
// others, and together they make a few hundred loops with holes among them.
std::vector<GeoSeg> OverlappingCircles() {
    std::mt19937 engine(20261217);
    std::uniform_real_distribution<double> place(0.0, 100.0);
    std::uniform_real_distribution<double> size(1.0, 3.0);
    std::vector<GeoSeg> circles;
    for (int k = 0; k < 1000; ++k) {
        const double x = place(engine);
        const double y = place(engine);
        circles.push_back(GeoSegMakeCircleXY(x, y, size(engine)));
    }
    return circles;
}

GeoBer UniteCircles(const std::vector<GeoSeg>& circles, GeoBoolReport& report) {
    GeoBer region;
    report = region.BuildFromSegments(circles, gUnitZ);
    return region;
}

ClipperLib::Paths ClipperUniteCircles(const std::vector<GeoSeg>& circles, double tolerance) {
    GeoBer loose;
    loose.segments = circles;
    ClipperLib::Clipper clipper;
    clipper.AddPaths(RegionToClipperPaths(loose, tolerance), ClipperLib::ptSubject, true);
    ClipperLib::Paths solution;
    if (!clipper.Execute(ClipperLib::ctUnion, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero))
        FailLoudly("Clipper failed to execute");
    return solution;
}

// No closed form: the kernel's exact area is the reference, and it must lie within Clipper's
// flattening error of Clipper's at 1e-4 (whose loops are inscribed, so never larger).
double CircleUnionArea(const std::vector<GeoSeg>& circles) {
    GeoBoolReport report;
    const GeoBer united = UniteCircles(circles, report);
    if (!report.IsComplete())
        FailLoudly("the union of the circles left a chain open or was aborted");
    const double area = ExactArea(united);
    const double clipperArea = ClipperArea(ClipperUniteCircles(circles, kClipperFine));
    double circumference = 0.0;
    for (const GeoSeg& circle : circles)
        circumference += circle.Length();
    if (clipperArea > area + 1e-6 || area - clipperArea > kClipperFine * circumference)
        FailLoudly("the union of the circles: Quillmar area " + std::to_string(area) + ", Clipper area " +
                   std::to_string(clipperArea));
    return area;
}

void BM_CircleUnion_Quillmar(benchmark::State& state) {
    const std::vector<GeoSeg> circles = OverlappingCircles();
    const double area = CircleUnionArea(circles);
    for (auto _ : state) {
        GeoBoolReport report;
        GeoBer united = UniteCircles(circles, report);
        benchmark::DoNotOptimize(united.segments.data());
    }
    state.counters["area"] = area;
}

template <const double& Tolerance> void BM_CircleUnion_Clipper(benchmark::State& state) {
    const double tolerance = Tolerance;
    const std::vector<GeoSeg> circles = OverlappingCircles();
    const double area = CircleUnionArea(circles);
    double circumference = 0.0;
    for (const GeoSeg& circle : circles)
        circumference += circle.Length();
    const double clipperArea = ClipperArea(ClipperUniteCircles(circles, tolerance));
    if (std::fabs(clipperArea - area) > tolerance * circumference + 1e-6)
        FailLoudly("the union of the circles: Clipper area " + std::to_string(clipperArea) + " instead of " +
                   std::to_string(area));
    for (auto _ : state) {
        ClipperLib::Paths result = ClipperUniteCircles(circles, tolerance);
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["area"] = clipperArea;
}

// ---- Building a region from loose loops -------------------------------------------------------

// The loops of BenchPlate(n) as a drawing delivers them: the outline first, then the holes row by
// row. With `holesCounterClockwise` the holes run the wrong way, for the builds that re-orient
// loops by their nesting.
std::vector<GeoSeg> PlateLoops(int n, bool holesCounterClockwise) {
    std::vector<GeoSeg> loops = {BenchSquare(0.0, 0.0, 200.0, 200.0)};
    const double pitch = 200.0 / n;
    const double radius = holesCounterClockwise ? 2.0 : -2.0;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            loops.push_back(GeoSegMakeCircleXY(pitch * (i + 0.5), pitch * (j + 0.5), radius));
    return loops;
}

// The built plate must be the outline counter-clockwise with every hole clockwise inside it:
// n^2 + 1 loops and exactly the area of the plate less the holes (the loops are the square's
// lines and the holes' circles as they were given).
void CheckPlate(const GeoBer& region, int n, const char* name) {
    const unsigned expectedLoops = static_cast<unsigned>(n * n + 1);
    if (region.Count() != expectedLoops) {
        FailLoudly(std::string(name) + ": " + std::to_string(region.Count()) + " loops instead of " +
                   std::to_string(expectedLoops));
    }
    const double expected = BenchPlateArea(n);
    CheckArea(name, "Quillmar", ExactArea(region), expected, 1e-9 * expected);
    // The area dialog's figure, flattened: within the flattening error of the holes.
    const double holes = n * n * 2.0 * 3.14159265358979323846 * kBenchHoleRadius;
    CheckArea(name, "Quillmar flattened", QuillmarArea(region), expected, kFlatteningTolerance * holes);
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
    const GeoSeg outline = BenchSquare(0.0, 0.0, 200.0, 200.0);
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

// Each Clipper pair runs at 1e-4 mm (the kernel's tolerance) and at 1e-3 mm.
#define QUILLMAR_CLIPPER_PAIR(function, mode, name)                                                          \
    BENCHMARK(function<mode, kClipperFine>)->Name(name "/Clipper/1e-4");                                     \
    BENCHMARK(function<mode, kClipperCoarse>)->Name(name "/Clipper/1e-3")

BENCHMARK(BM_Squares_Quillmar<BOOL_UNION>)->Name("Boolean/Squares/Union/Quillmar");
QUILLMAR_CLIPPER_PAIR(BM_Squares_Clipper, BOOL_UNION, "Boolean/Squares/Union");
BENCHMARK(BM_Squares_Quillmar<BOOL_INTERSECTION>)->Name("Boolean/Squares/Intersection/Quillmar");
QUILLMAR_CLIPPER_PAIR(BM_Squares_Clipper, BOOL_INTERSECTION, "Boolean/Squares/Intersection");
BENCHMARK(BM_Squares_Quillmar<BOOL_DIFFERENCE>)->Name("Boolean/Squares/Difference/Quillmar");
QUILLMAR_CLIPPER_PAIR(BM_Squares_Clipper, BOOL_DIFFERENCE, "Boolean/Squares/Difference");

BENCHMARK(BM_SquareDisc_Quillmar<BOOL_UNION>)->Name("Boolean/SquareDisc/Union/Quillmar");
QUILLMAR_CLIPPER_PAIR(BM_SquareDisc_Clipper, BOOL_UNION, "Boolean/SquareDisc/Union");
BENCHMARK(BM_SquareDisc_Quillmar<BOOL_INTERSECTION>)->Name("Boolean/SquareDisc/Intersection/Quillmar");
QUILLMAR_CLIPPER_PAIR(BM_SquareDisc_Clipper, BOOL_INTERSECTION, "Boolean/SquareDisc/Intersection");
BENCHMARK(BM_SquareDisc_Quillmar<BOOL_DIFFERENCE>)->Name("Boolean/SquareDisc/Difference/Quillmar");
QUILLMAR_CLIPPER_PAIR(BM_SquareDisc_Clipper, BOOL_DIFFERENCE, "Boolean/SquareDisc/Difference");

#define QUILLMAR_PLATE_SLOTS(mode, name)                                                                     \
    BENCHMARK(BM_PlateSlots_Quillmar<mode>)->Name(name "/Quillmar")->Arg(5)->Arg(10)->Arg(20)->Complexity(); \
    BENCHMARK(BM_PlateSlots_Clipper<mode, kClipperFine>)                                                     \
        ->Name(name "/Clipper/1e-4")                                                                         \
        ->Arg(5)                                                                                             \
        ->Arg(10)                                                                                            \
        ->Arg(20)                                                                                            \
        ->Complexity();                                                                                      \
    BENCHMARK(BM_PlateSlots_Clipper<mode, kClipperCoarse>)                                                   \
        ->Name(name "/Clipper/1e-3")                                                                         \
        ->Arg(5)                                                                                             \
        ->Arg(10)                                                                                            \
        ->Arg(20)                                                                                            \
        ->Complexity()

QUILLMAR_PLATE_SLOTS(BOOL_UNION, "Boolean/PlateSlots/Union");
QUILLMAR_PLATE_SLOTS(BOOL_INTERSECTION, "Boolean/PlateSlots/Intersection");
QUILLMAR_PLATE_SLOTS(BOOL_DIFFERENCE, "Boolean/PlateSlots/Difference");

BENCHMARK(BM_CircleUnion_Quillmar)->Name("Boolean/CircleUnion1000/Quillmar")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircleUnion_Clipper<kClipperFine>)
    ->Name("Boolean/CircleUnion1000/Clipper/1e-4")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CircleUnion_Clipper<kClipperCoarse>)
    ->Name("Boolean/CircleUnion1000/Clipper/1e-3")
    ->Unit(benchmark::kMillisecond);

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
