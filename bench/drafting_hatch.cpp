// The hatch generator on a 1,000 x 1,000 square with 1,000 round holes at distance 0.5, two
// families, next to the floor: the kernel's own crossings of the same scan lines with every
// loop of the region (GeoSeg::IntersectionList), which any hatch of the region must at least
// find. Both report scan lines per second.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "drafting/sheet/GHatch.h"
#include "kernel/GeoSegFactory.h"

namespace {

constexpr double kSide = 1000.0;
constexpr int kHoleColumns = 40;
constexpr int kHoleRows = 25;
constexpr double kHoleRadius = 8.0;

const GeoBer& PlateWithHoles() {
    static const GeoBer region = [] {
        std::vector<GeoSeg> loops{GeoSegMakeRectangle({0, 0, 0}, {kSide, kSide, 0})};
        for (int i = 0; i < kHoleColumns; ++i)
            for (int j = 0; j < kHoleRows; ++j)
                loops.push_back(GeoSegMakeCircleXY((i + 0.5) * kSide / kHoleColumns,
                                                   (j + 0.5) * kSide / kHoleRows, kHoleRadius));
        GeoBer made;
        made.SetLoops(loops);
        return made;
    }();
    return region;
}

HatchFamily Family(float angle, float offset) {
    HatchFamily family;
    family.Set(angle, 0.5f, offset);
    return family;
}

// The second family is offset by a quarter of its distance, so that no line of it touches the
// plate's corner at the origin only (a touch is one crossing and no segment).
const HatchFamily kFamilies[2] = {Family(0.7853982f, 0.0f), Family(2.3561945f, 0.125f)};

// The scan lines of one family as the generator places them, each long enough to cross the
// whole plate.
std::vector<GeoSeg> ScanLines(const GeoBer& region, const HatchFamily& family) {
    const GeoVec3 direction{std::cos(family.angle), std::sin(family.angle), 0.0};
    const GeoVec3 across = GeoVec3Cross(gUnitZ, direction);
    const HatchExtent extent = HatchRegionExtent(region, direction);
    const double spacing = family.distance;
    const double first = std::floor(extent.min / spacing) * spacing + family.offset;
    const GeoVec3 centre{kSide / 2.0, kSide / 2.0, 0.0};
    const double reach = kSide;
    std::vector<GeoSeg> lines;
    for (double u = first; u <= extent.max; u += spacing) {
        const GeoVec3 point = across * u;
        const double middle = GeoVec3Dot(centre - point, direction);
        lines.push_back(
            GeoSegMakeLine(point + direction * (middle - reach), point + direction * (middle + reach)));
    }
    return lines;
}

size_t FloorCrossings(const GeoBer& region, const std::vector<GeoSeg>& lines) {
    size_t crossings = 0;
    for (const GeoSeg& line : lines)
        for (const GeoSeg& loop : region.segments)
            crossings += line.IntersectionList(loop).size();
    return crossings;
}

// Every scan line crosses the plate and the holes it meets twice each and touches none, so the
// segments are half the crossings; checked before timing.
bool Agree(const GeoBer& region) {
    for (const HatchFamily& family : kFamilies) {
        const size_t points = HatchFamilyLines(region, family, 1.0).size();
        if (points == 0 || points != FloorCrossings(region, ScanLines(region, family)))
            return false;
    }
    return true;
}

void BM_HatchTwoFamilies(benchmark::State& state) {
    const GeoBer& region = PlateWithHoles();
    if (!Agree(region)) {
        state.SkipWithError("the hatch and the kernel's crossings disagree");
        return;
    }
    const size_t lineCount = ScanLines(region, kFamilies[0]).size() + ScanLines(region, kFamilies[1]).size();
    for (auto _ : state) {
        for (const HatchFamily& family : kFamilies)
            benchmark::DoNotOptimize(HatchFamilyLines(region, family, 1.0));
    }
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lineCount), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HatchTwoFamilies)->Unit(benchmark::kMillisecond);

void BM_KernelCutsOfTheSameLines(benchmark::State& state) {
    const GeoBer& region = PlateWithHoles();
    const std::vector<GeoSeg> first = ScanLines(region, kFamilies[0]);
    const std::vector<GeoSeg> second = ScanLines(region, kFamilies[1]);
    if (first.empty() || second.empty()) {
        state.SkipWithError("no scan lines");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloorCrossings(region, first));
        benchmark::DoNotOptimize(FloorCrossings(region, second));
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(first.size() + second.size()),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_KernelCutsOfTheSameLines)->Unit(benchmark::kMillisecond);

} // namespace
