// Small inputs that once took seconds and hundreds of megabytes, each run as its fuzz target runs
// it, beside the clean file it came from (for the 68-byte point list, a well-formed point list of
// the same kind): the point lists read in the mode their size picks, written back and exported as
// SVG; the SVGs read, their small gaps closed and written back. Each is to stay well within 1 s
// and 100 MB. Beside the time, `peak_MB` is the peak resident memory of a child process that ran
// the case once (forked from the benchmark, so it starts with the benchmark's own pages), and
// `fork_MB` that of a child that ran nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "exchange/GContourHealer.h"
#include "exchange/PointList.h"
#include "exchange/SvgReader.h"
#include "exchange/SvgWriter.h"
#include "model/GGroup.h"

namespace {

std::string Fixture(const char* relative) {
    const std::string path = std::string(QUILLMAR_SOURCE_DIR) + "/" + relative;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The point-list fuzz target's work: read in the mode of the size modulo 3, written back, exported.
void PointListRoundTrip(std::string_view bytes) {
    PointsImportOptions options;
    options.mode = static_cast<PointsImportMode>(bytes.size() % 3);
    PointsReadReport report;
    std::unique_ptr<GGroup> group = PointsReadGroup(bytes, "points", options, report);
    std::string text;
    PointsWrite(*group, DxfLineEnds::Lf, text);
    std::string svg;
    (void)SvgWriteList(*group, DxfLineEnds::Lf, svg);
    benchmark::DoNotOptimize(svg.data());
}

// The SVG read and written back, without the clean-up.
void SvgReadWrite(std::string_view bytes) {
    GGroup group("svg");
    (void)GSVG(kSvgDefaultScale).ReadBytes(bytes, group, "svg");
    std::string svg;
    (void)SvgWriteList(group, DxfLineEnds::Lf, svg);
    benchmark::DoNotOptimize(svg.data());
}

// The SVG fuzz target's work: read, gaps closed at the import's default tolerance, written back.
void SvgRoundTrip(std::string_view bytes) {
    GGroup group("svg");
    (void)GSVG(kSvgDefaultScale).ReadBytes(bytes, group, "svg");
    GContourHealer(0.1).HealList(group);
    std::string svg;
    (void)SvgWriteList(group, DxfLineEnds::Lf, svg);
    benchmark::DoNotOptimize(svg.data());
}

// The peak resident memory, in MB, of a child that runs `work` once (nothing when null).
double ChildPeakMb(void (*work)(std::string_view), std::string_view bytes) {
    const pid_t child = fork();
    if (child == 0) {
        if (work)
            work(bytes);
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return -1.0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// `childPeak` false: no child run (a case that takes minutes is run once, by the loop).
void Run(benchmark::State& state, void (*work)(std::string_view), const char* fixture,
         bool childPeak = true) {
    const std::string bytes = Fixture(fixture);
    if (bytes.empty()) {
        state.SkipWithError("the fixture could not be read");
        return;
    }
    if (childPeak)
        state.counters["peak_MB"] = ChildPeakMb(work, bytes);
    state.counters["fork_MB"] = ChildPeakMb(nullptr, bytes);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    for (auto _ : state)
        work(bytes);
}

void BM_PointList68Bytes(benchmark::State& state) {
    Run(state, PointListRoundTrip, "tests/fixtures/exchange/points_68_bytes.txt");
}
void BM_PointListSeedAt78e6(benchmark::State& state) {
    Run(state, PointListRoundTrip, "tests/fuzz/corpus/point_list/curves_of_68_bytes_at_7.8e7.txt");
}
void BM_PointListWellFormed(benchmark::State& state) {
    Run(state, PointListRoundTrip, "tests/fixtures/exchange/points_well_formed.txt");
}
void BM_SvgSlowOutlineRead(benchmark::State& state) {
    Run(state, SvgReadWrite, "tests/fixtures/exchange/svg_slow_outline.svg");
}
// Its gaps closed as well: its tiny closed subpaths, short pieces side by side, once pulled one
// end to and fro between their middles, and every such move made the nested walks over the
// groups' pairs act again.
void BM_SvgSlowOutline(benchmark::State& state) {
    Run(state, SvgRoundTrip, "tests/fixtures/exchange/svg_slow_outline.svg", false);
}
// Eight drawn outlines of many short curves (11 KB): the walks over the pairs once judged a pair
// of a short piece and its neighbour live the wrong way round, and visited it again without end.
void BM_SvgHeal8Paths(benchmark::State& state) {
    Run(state, SvgRoundTrip, "tests/fixtures/exchange/svg_heal_8_paths.svg");
}
void BM_SvgPathJunk(benchmark::State& state) {
    Run(state, SvgRoundTrip, "tests/fixtures/exchange/svg_path_junk.svg");
}
void BM_SvgPathJunkSource(benchmark::State& state) {
    Run(state, SvgRoundTrip, "tests/fixtures/exchange/shapes.svg");
}

BENCHMARK(BM_PointList68Bytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointListSeedAt78e6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointListWellFormed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgSlowOutlineRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgSlowOutline)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SvgHeal8Paths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgPathJunk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgPathJunkSource)->Unit(benchmark::kMillisecond);

} // namespace
