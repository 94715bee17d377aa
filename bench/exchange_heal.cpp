// The contour healer on an imported drawing of 1,000, 10,000 and 100,000 pieces lying in
// near-chains (closed squares of four sides whose corners miss by up to 0.007, a piece of 0.004
// in every tenth square) at tolerance 0.01: as lines side by side, as a group per square (a rect
// or a closed subpath of an SVG) and all in one group (one SVG path of many subpaths, drawn
// without closing them). The walks visit only pairs whose ends lie within reach, and the short
// pieces are found and their neighbours joined without going over the others again, so the time
// should grow about linearly with the pieces; 100,000 pieces should heal within about a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "exchange/GContourHealer.h"
#include "model/GGroup.h"
#include "model/GLine.h"

namespace {

constexpr double kTolerance = 0.01;

// Squares of side 4 on a grid of pitch 10; each side starts a little off the previous side's
// end (the offset turns from square to square), so every corner is a gap to heal. Every
// tenth square has a short piece at its first corner.
std::unique_ptr<GGroup> NearChains(int squares) {
    auto drawing = std::make_unique<GGroup>("import");
    const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(squares))));
    for (int square = 0; square < squares; ++square) {
        const double x = 10.0 * (square % perRow);
        const double y = 10.0 * (square / perRow);
        const GeoVec3 corners[4] = {{x, y, 0}, {x + 4, y, 0}, {x + 4, y + 4, 0}, {x, y + 4, 0}};
        const double angle = 0.37 * square;
        const GeoVec3 miss(0.005 * std::cos(angle), 0.005 * std::sin(angle), 0);
        for (int side = 0; side < 4; ++side) {
            GeoVec3 start = corners[side] + miss;
            const GeoVec3 end = corners[(side + 1) % 4];
            if (side == 0 && square % 10 == 0) {
                drawing->InsertOwnedAfter(std::make_unique<GLine>(start, start + GeoVec3(0.004, 0, 0), "S"),
                                          drawing->LastChild());
                start = start + GeoVec3(0.004, 0, 0);
            }
            drawing->InsertOwnedAfter(std::make_unique<GLine>(start, end, "L"), drawing->LastChild());
        }
    }
    return drawing;
}

// The corners of the healed drawing that still miss: each line's end against the next line's
// start within a square (the short pieces are gone, so a square is four lines again).
int CountLines(const GGroup& drawing) {
    int count = 0;
    for (GObject* line = drawing.FirstChild(); line; line = line->Next())
        ++count;
    return count;
}

int OpenCorners(const GGroup& drawing) {
    int open = 0;
    for (GObject* line = drawing.FirstChild(); line; line = line->Next()) {
        const GeoVec3 end = line->GetContour().EndPoint();
        bool met = false;
        for (GObject* other = drawing.FirstChild(); other && !met; other = other->Next()) {
            if (other == line)
                continue;
            met = GeoVec3Equal(other->GetContour().StartPoint(), end);
        }
        open += met ? 0 : 1;
    }
    return open;
}

// Heals a drawing made fresh (outside the timing) in every iteration.
template <class Make> void TimeHealList(benchmark::State& state, Make make) {
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<GGroup> drawing = make();
        state.ResumeTiming();
        GContourHealer healer(kTolerance);
        const GHealReport report = healer.HealList(*drawing);
        benchmark::DoNotOptimize(report);
        state.PauseTiming();
        drawing.reset();
        state.ResumeTiming();
    }
}

// The answer first, on a drawing of 100 squares (400 lines left, every corner `closed`), then
// the healing of drawings of the state's count of pieces; `lines` counts a drawing's lines.
template <class Make, class Lines, class Closed>
void CheckThenTime(benchmark::State& state, Make make, Lines lines, Closed closed, const char* fault) {
    const int squares = static_cast<int>(state.range(0) * 10 / 41); // 41 pieces per ten squares
    const int lineCount = lines(*make(squares));
    {
        std::unique_ptr<GGroup> check = make(100);
        GContourHealer healer(kTolerance);
        const GHealReport report = healer.HealList(*check);
        if (!report.healed || report.aborted || lines(*check) != 400 || !closed(*check)) {
            state.SkipWithError(fault);
            return;
        }
    }
    TimeHealList(state, [&] { return make(squares); });
    state.SetComplexityN(lineCount);
    state.counters["lines"] = lineCount;
}

void BM_HealNearChains(benchmark::State& state) {
    CheckThenTime(
        state, NearChains, CountLines, [](const GGroup& drawing) { return OpenCorners(drawing) == 0; },
        "the healer left gaps or short pieces in the near-chains");
}
BENCHMARK(BM_HealNearChains)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same squares as an SVG import gives them: each square a group of its own (a rect, or a
// path closed by Z), so that every pair of top-level items is a pair of groups. Sized by the
// count of pieces.
std::unique_ptr<GGroup> NearChainsInGroups(int squares) {
    std::unique_ptr<GGroup> flat = NearChains(squares);
    auto drawing = std::make_unique<GGroup>("import");
    GGroup* square = nullptr;
    int sides = 0;
    while (GObject* line = flat->FirstChild()) {
        if (!square || sides == 4) {
            square = static_cast<GGroup*>(
                drawing->InsertOwnedAfter(std::make_unique<GGroup>("rect"), drawing->LastChild()));
            sides = 0;
        }
        if (line->GetContour().Length() >= kTolerance)
            ++sides;
        square->InsertOwnedAfter(line->Detach(), square->LastChild());
    }
    return drawing;
}

int CountLinesInGroups(const GGroup& drawing) {
    int count = 0;
    for (GObject* group = drawing.FirstChild(); group; group = group->Next())
        count += CountLines(static_cast<const GGroup&>(*group));
    return count;
}

void BM_HealGroupsOfNearChains(benchmark::State& state) {
    const auto closed = [](const GGroup& drawing) {
        for (GObject* group = drawing.FirstChild(); group; group = group->Next())
            if (OpenCorners(static_cast<const GGroup&>(*group)) != 0)
                return false;
        return true;
    };
    CheckThenTime(state, NearChainsInGroups, CountLinesInGroups, closed,
                  "the healer left gaps or short pieces in the grouped near-chains");
}
BENCHMARK(BM_HealGroupsOfNearChains)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The squares as one path without Z gives them: every piece in one group, beside a line far
// off (a second element of the drawing), so that the path's pairs are healed within it and every
// removal's joins are found below that one group.
std::unique_ptr<GGroup> NearChainsInOnePath(int squares) {
    auto drawing = std::make_unique<GGroup>("import");
    GObject* path = drawing->InsertOwnedAfter(NearChains(squares), drawing->LastChild());
    drawing->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3(-100, -100, 0), GeoVec3(-90, -100, 0), "far"),
                              path);
    return drawing;
}

const GGroup& PathOf(const GGroup& drawing) {
    return static_cast<const GGroup&>(*drawing.FirstChild());
}

void BM_HealOnePathOfNearChains(benchmark::State& state) {
    CheckThenTime(
        state, NearChainsInOnePath, [](const GGroup& drawing) { return CountLines(PathOf(drawing)); },
        [](const GGroup& drawing) { return OpenCorners(PathOf(drawing)) == 0; },
        "the healer left gaps or short pieces in the path of near-chains");
}
BENCHMARK(BM_HealOnePathOfNearChains)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
