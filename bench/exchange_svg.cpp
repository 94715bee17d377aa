// SVG and HP-GL import speed: a generated SVG drawing of 100,000 paths (about 20 MB), read cold
// (the heap handed back to the system first), warm, and beside the objects of the previous read,
// and a generated plot of about 20 MB read into model objects, each beside a bare scan of the
// numbers of the same bytes (std::from_chars over every number, nothing built), and a sweep of
// sizes that shows the reads are linear.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>

#include "exchange/Hpgl.h"
#include "exchange/SvgReader.h"
#include "model/GGroup.h"
#include "modeler/GKernova.h"

namespace {

void AppendNumber(std::string& text, double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    text.append(buffer, result.ptr);
}

// Per path: a move, a line, a cubic curve and a clockwise arc back to the start, closed; every
// hundred paths in a group moved by a translation. About 200 bytes a path.
std::string GenerateSvg(int64_t paths) {
    std::string text =
        "<?xml version=\"1.0\"?>\n<svg width=\"1000mm\" height=\"1000mm\" viewBox=\"0 0 1000 1000\" "
        "xmlns=\"http://www.w3.org/2000/svg\">\n";
    text.reserve(static_cast<size_t>(paths) * 210);
    for (int64_t i = 0; i < paths; ++i) {
        if (i % 100 == 0) {
            if (i > 0)
                text += "</g>\n";
            text += "<g id=\"g" + std::to_string(i / 100) + "\" transform=\"translate(";
            AppendNumber(text, static_cast<double>(i / 100 % 37));
            text += ",1.5)\">\n";
        }
        const double x = static_cast<double>(i % 1000) * 1.25 + 0.1234;
        const double y = static_cast<double>(i / 1000) * 2.5 + 0.6543;
        text += "<path id=\"p" + std::to_string(i) + "\" d=\"M ";
        const double numbers[] = {x, y, x + 1, y, x + 1.25, y + 0.5, x + 1.5, y + 1, x + 1, y + 1.5};
        for (size_t k = 0; k < std::size(numbers); ++k) {
            if (k == 2)
                text += " L ";
            else if (k == 4)
                text += " C ";
            else if (k > 0)
                text += ' ';
            AppendNumber(text, numbers[k]);
        }
        text += " A 0.7500 0.7500 0 0 1 ";
        AppendNumber(text, x);
        text += ' ';
        AppendNumber(text, y);
        text += " Z\" stroke=\"rgb(0,0,0)\" stroke-width=\"0.25\" fill=\"none\"/>\n";
    }
    if (paths > 0)
        text += "</g>\n";
    return text + "</svg>\n";
}

// Per figure: a pen-up move and a pen-down run of eight points (a polyline), every tenth figure
// a circle; about 125 bytes a figure.
std::string GenerateHpgl(int64_t figures) {
    std::string text = "IN;SP1;PA;\n";
    text.reserve(static_cast<size_t>(figures) * 130);
    for (int64_t i = 0; i < figures; ++i) {
        const int64_t x = i % 2000 * 40 + 3;
        const int64_t y = i / 2000 * 80 + 7;
        text += "PU" + std::to_string(x) + "," + std::to_string(y) + ";PD";
        for (int k = 1; k <= 8; ++k) {
            text += std::to_string(x + k * 4) + "," + std::to_string(y + (k % 3) * 5);
            text += k < 8 ? "," : ";\n";
        }
        if (i % 10 == 9)
            text += "PU;CI" + std::to_string(12 + i % 7) + ";\n";
    }
    return text + "PU;SP0;\n";
}

// The floor: every number of the text read with std::from_chars, all other bytes passed over.
// Kept out of line at a fixed alignment: its loop is short enough that where the linker happens to
// put it moved the floor by more than a tenth from one build to the next.
[[gnu::noinline, gnu::aligned(64)]] double ScanNumbers(const std::string& text) {
    double sum = 0.0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char c = *p;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            double value = 0.0;
            const auto result = std::from_chars(p, end, value);
            if (result.ec == std::errc()) {
                sum += value;
                p = result.ptr;
                continue;
            }
        }
        ++p;
    }
    return sum;
}

template <class Generate>
const std::string& Text(Generate generate, int64_t size, std::string& text, int64_t& made) {
    if (made != size) {
        text = generate(size);
        made = size;
    }
    return text;
}

const std::string& Svg(int64_t paths) {
    static std::string text;
    static int64_t made = -1;
    return Text(GenerateSvg, paths, text, made);
}

const std::string& Hpgl(int64_t figures) {
    static std::string text;
    static int64_t made = -1;
    return Text(GenerateHpgl, figures, text, made);
}

void SetRates(benchmark::State& state, int64_t items, size_t bytes) {
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(bytes) * static_cast<double>(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetComplexityN(items);
}

// The objects of one read are dropped before the next, untimed, and so is the allocator's own
// work on what they gave back: the heap keeps the memory (a heap that returned it would have the
// next read fault it in anew, or not, depending on where the last few blocks happened to lie), and
// one larger request makes the allocator sort the freed blocks into its bins now rather than
// within the next read's first requests. Without that a read of the plot alone took half as long
// again as the same read after the drawing's.
void KeepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

void DropUntimed(std::unique_ptr<GGroup>& group) {
    group.reset();
    void* block = std::malloc(4096);
    benchmark::DoNotOptimize(block);
    std::free(block);
}

// The floor measured in the same run as a read: the fastest of three scans of the same text, in
// milliseconds.
double ScanMilliseconds(const std::string& text) {
    double best = 0.0;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ScanNumbers(text));
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = i == 0 ? took.count() : std::min(best, took.count());
    }
    return best;
}

// How the heap stands when a read starts. Warm: it keeps what the previous read gave back, as for
// a second import in the same process. Kept: the previous read's objects are still alive (one
// import standing in the model while the next is read), those of the read before it given back.
// Cold: the heap is handed back to the system before each read, so that the read takes every
// block anew, as the first import of a process does.
enum class Heap { Warm, Kept, Cold };

// The import as the program runs it: the objects of every path in groups, in a model's ids,
// beside the number scan of the same text measured in the same run and the read's time in scans.
void SvgImport(benchmark::State& state, Heap heap) {
    KeepFreedMemory();
    const std::string& text = Svg(state.range(0));
    const double scan = ScanMilliseconds(text);
    GKernova model;
    GKernovaActivation activation(model);
    std::unique_ptr<GGroup> kept;
    double reading = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto group = std::make_unique<GGroup>("bench");
        const SvgReadReport report = GSVG(1.0).ReadBytes(text, *group, "bench.svg");
        if (!report.Message().empty() || !group->FirstChild())
            state.SkipWithError("the generated drawing did not read completely");
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        reading += took.count();
        state.PauseTiming();
        // The objects' destruction is not the read's cost.
        if (heap == Heap::Kept) {
            DropUntimed(kept);
            kept = std::move(group);
        } else {
            DropUntimed(group);
        }
        if (heap == Heap::Cold)
            malloc_trim(0);
        state.ResumeTiming();
    }
    SetRates(state, state.range(0), text.size());
    state.counters["scan_ms"] = scan;
    state.counters["scans"] = reading / static_cast<double>(state.iterations()) / scan;
}

void BM_SvgImport(benchmark::State& state) {
    SvgImport(state, Heap::Warm);
}

void BM_SvgImportKept(benchmark::State& state) {
    SvgImport(state, Heap::Kept);
}

void BM_SvgImportCold(benchmark::State& state) {
    SvgImport(state, Heap::Cold);
}

void BM_SvgNumberScan(benchmark::State& state) {
    const std::string& text = Svg(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanNumbers(text));
    SetRates(state, state.range(0), text.size());
}

void BM_HpglImport(benchmark::State& state) {
    KeepFreedMemory();
    const std::string& text = Hpgl(state.range(0));
    GKernova model;
    GKernovaActivation activation(model);
    for (auto _ : state) {
        auto group = std::make_unique<GGroup>("bench");
        const HpglReadReport report = GHPGL().ReadBytes(text, *group);
        if (!report.Message().empty() || !group->FirstChild())
            state.SkipWithError("the generated plot did not read completely");
        state.PauseTiming();
        DropUntimed(group);
        state.ResumeTiming();
    }
    SetRates(state, state.range(0), text.size());
}

void BM_HpglNumberScan(benchmark::State& state) {
    const std::string& text = Hpgl(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ScanNumbers(text));
    SetRates(state, state.range(0), text.size());
}

} // namespace

// 100,000 paths are about 21 MB; 200,000 figures of the plot about 20 MB. "scans" is the read's
// time over the number scan's in the same run: the figure beside its floor.
BENCHMARK(BM_SvgImportCold)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SvgImport)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SvgImportKept)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SvgNumberScan)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HpglImport)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HpglNumberScan)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();
// The sweeps: time grows with the size and no faster.
BENCHMARK(BM_SvgImport)
    ->RangeMultiplier(2)
    ->Range(6'250, 100'000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HpglImport)
    ->RangeMultiplier(2)
    ->Range(12'500, 200'000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
