// The native document of a large model (100,000 lines and arcs in 50 groups): writing and
// reading it, next to the floors of the same work: a bare fprintf of the same numbers and a
// bare strtod scan of the same text.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GDocument.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "tests/model/DocumentTestModel.h"

namespace {

// BuildModel splits the objects by integer division, 100000 / 50 = 2000 per group. Keep the count
// a multiple of the group count: a remainder would never be built, yet ReportRates would still
// count it.
constexpr int kGroupCount = 50;
constexpr int kObjectCount = 100000;

// Fills each group completely before ownership passes to the base plane. Lines and arcs alternate
// on a grid of 100 columns. In group 3, index 250 is a line starting at x = 300 + 50 = 350, y =
// 2.5, and index 251 an arc centred at (351, 2.51).
void BuildModel(TestDocumentModel& model) {
    GPlane* plane = model.BasePlane();
    const int perGroup = kObjectCount / kGroupCount;
    for (int g = 0; g < kGroupCount; ++g) {
        auto group = std::make_unique<GGroup>("Gruppe");
        group->NewId(false);
        for (int i = 0; i < perGroup; ++i) {
            const double x = g * 100.0 + (i % 100);
            const double y = i / 100.0;
            std::unique_ptr<GObject> object;
            if (i % 2 == 0)
                object = std::make_unique<GLine>(GeoVec3{x, y, 0.0}, GeoVec3{x + 0.7, y + 0.3, 0.0}, "Linie");
            else
                object = std::make_unique<GArc>(GeoSegMakeArcXY(x, y, 0.4, 0.1, 2.5), "Bogen");
            object->NewId(false);
            group->InsertOwnedAfter(std::move(object));
        }
        plane->InsertOwnedAfter(std::move(group));
    }
}

// Flushing first keeps bytes still buffered from landing in the file after it was cut. ftruncate
// leaves the file position alone, so without the rewind the next write would start at the old
// offset, behind a gap of zeros. Returns the caller's own handle, or null if the cut failed.
std::FILE* EmptyFile(std::FILE* file) {
    std::fflush(file);
    if (ftruncate(fileno(file), 0) != 0)
        return nullptr;
    std::rewind(file);
    return file;
}

std::string Contents(std::FILE* file) {
    // The stream may just have been written to; C requires a flush or a reposition before it is
    // read.
    std::fflush(file);
    std::rewind(file);
    std::string text;
    char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::rewind(file);
    return text;
}

struct Document {
    TestDocumentModel model;
    std::FILE* file = std::tmpfile();
    std::string text;

    Document() {
        BuildModel(model);
        // A failed write leaves the text empty, which the benchmarks report.
        if (GWriteDocument(model, file).IsComplete())
            text = Contents(file);
    }
    ~Document() { std::fclose(file); }
};

// Built on the first call and then shared, so building the model and writing it once stay outside
// the timed loops. The write benchmarks keep overwriting the file, while the text stays as first
// written; the read benchmarks therefore fill temporary files of their own from the text.
Document& SharedDocument() {
    static Document document;
    return document;
}

// Takes the bytes of one iteration; the counter flag multiplies by the iterations and divides by
// the elapsed time. Ten iterations in 2 s give 100000 * 10 / 2 = 500,000 objects/s.
void ReportRates(benchmark::State& state, size_t bytes) {
    state.counters["objects/s"] =
        benchmark::Counter(static_cast<double>(kObjectCount), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(bytes) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// The floor of writing: the same coordinates printed with the same formats, nothing else. Out of
// line, so that an instruction count (valgrind --tool=callgrind --toggle-collect=WriteFloor*)
// can take it beside GWriteDocument's.
[[gnu::noinline]] void WriteFloor(std::FILE* file) {
    for (int i = 0; i < kObjectCount; ++i) {
        // Derived from the index alone, from 0 to 24999.75, so no model is walked here.
        const double x = i * 0.25;
        if (i % 2 == 0)
            std::fprintf(file, "\tx1 %16.10f y1 %16.10f\n\tx2 %16.10f y2 %16.10f\n", x, x + 1, x + 2, x + 3);
        else
            std::fprintf(
                file, "\tcx %16.10f cy %16.10f\n\tx1 %16.10f y1 %16.10f\n       len %16.10f\n       dir %d\n",
                x, x + 1, x + 2, x + 3, x + 4, 1);
    }
}

void BM_WriteDocument(benchmark::State& state) {
    Document& document = SharedDocument();
    // At least 50 bytes per object, 5,000,000 in all; the empty text of a failed write falls below
    // this too.
    if (document.text.size() < static_cast<size_t>(kObjectCount) * 50) {
        state.SkipWithError("the document was not written whole");
        return;
    }
    double writing = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::FILE* file = EmptyFile(document.file);
        if (!GWriteDocument(document.model, file).IsComplete()) {
            state.SkipWithError("the document could not be written");
            return;
        }
        // Inside the timing, as in the floor, so that the buffered tail counts for both.
        std::fflush(file);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        writing += took.count();
    }
    ReportRates(state, document.text.size());
    // The figure beside its floor: the write's time in fprintf floors measured in the same run.
    double floor = 0.0;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        std::FILE* file = EmptyFile(document.file);
        WriteFloor(file);
        std::fflush(file);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        // The fastest of three runs counts; the first seeds the minimum, since the initial 0 would
        // otherwise win.
        floor = i == 0 ? took.count() : std::min(floor, took.count());
    }
    state.counters["fprintf_ms"] = floor;
    // Mean time of one write over the floor: 900 ms in 10 iterations beside a floor of 30 ms gives
    // 3.
    state.counters["x_fprintf"] = writing / static_cast<double>(state.iterations()) / floor;
}

void BM_WriteFloorFprintf(benchmark::State& state) {
    Document& document = SharedDocument();
    for (auto _ : state) {
        std::FILE* file = EmptyFile(document.file);
        WriteFloor(file);
        std::fflush(file);
    }
    // The rate uses the size of the real document, not of the floor's output, so both write
    // benchmarks share one scale.
    ReportRates(state, document.text.size());
}

void BM_ReadDocument(benchmark::State& state) {
    Document& document = SharedDocument();
    // One model receives every read, so from the second iteration on the reader is handed a model
    // that was already read into.
    TestDocumentModel model;
    std::FILE* file = std::tmpfile();
    std::fwrite(document.text.data(), 1, document.text.size(), file);
    for (auto _ : state) {
        std::rewind(file);
        const GDocumentRead result = GReadDocument(model, file, "bench");
        if (!result.IsComplete()) {
            state.SkipWithError("the document did not read whole");
            // Leaves the loop instead of returning, so that the temporary file is still closed.
            break;
        }
    }
    std::fclose(file);
    ReportRates(state, document.text.size());
}

// The floor of reading: the same file read and every number in it scanned with strtod.
void BM_ReadFloorStrtod(benchmark::State& state) {
    Document& document = SharedDocument();
    std::FILE* file = std::tmpfile();
    std::fwrite(document.text.data(), 1, document.text.size(), file);
    double sum = 0.0;
    for (auto _ : state) {
        // Read anew in each iteration, so the file access is part of the floor.
        const std::string text = Contents(file);
        const char* p = text.c_str();
        const char* end = p + text.size();
        while (p < end) {
            char* next = nullptr;
            const double value = std::strtod(p, &next);
            // No number starts here, so step one character on. In "x1 2.5" the x is skipped, then
            // 1 and 2.5 are read: digits inside keywords are scanned as well.
            if (next == p) {
                ++p;
                continue;
            }
            sum += value;
            p = next;
        }
    }
    benchmark::DoNotOptimize(sum);
    std::fclose(file);
    ReportRates(state, document.text.size());
}

} // namespace

BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteFloorFprintf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFloorStrtod)->Unit(benchmark::kMillisecond);
