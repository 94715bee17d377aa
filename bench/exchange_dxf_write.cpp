// DXF export speed: 200,000 lines and arcs written as DXF text, beside a bare "%.8f" formatting
// of the same numbers with their group codes, both reported in MB/s of text made; and a drawing
// of 2,000 TrueType labels and one of 2,000 single-stroke labels beside one of 2,000 lines, each
// written whole, with the floor of the texts' bytes: their vertices formatted bare. Each drawing of
// labels also reports its time over that of the 2,000 lines measured in the same run (x_lines).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "drafting/text/GTTText.h"
#include "drafting/text/GVText.h"
#include "exchange/DxfWriter.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GList.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"

namespace {

constexpr int kEntities = 200'000;

// Half lines, half counter-clockwise arcs, spread over a square of 1,000 mm; each entity's
// numbers in the order the writer writes them (start, end; centre, normal, radius, angles).
struct Drawing {
    GList list;
    std::vector<std::vector<double>> numbers;
    int lines = 0;
};

const Drawing& TheDrawing() {
    static const std::unique_ptr<Drawing> drawing = [] {
        auto made = std::make_unique<Drawing>();
        for (int i = 0; i < kEntities; ++i) {
            const double x = std::fmod(i * 7.31, 1000.0);
            const double y = std::fmod(i * 3.77, 1000.0);
            if (i % 2 == 0) {
                made->list.InsertOwnedAfter(
                    std::make_unique<GLine>(GeoVec3(x, y, 0), GeoVec3(x + 12.5, y + 3.25, 0), "L"));
                made->numbers.push_back({x, y, 0, x + 12.5, y + 3.25, 0});
                ++made->lines;
            } else {
                made->list.InsertOwnedAfter(
                    std::make_unique<GArc>(GeoSegMakeArc(GeoVec3(x, y, 0), 4.5, 0.25, 1.75), "A"));
                made->numbers.push_back({x, y, 0, 0, 0, 1, 4.5, 0.25 * 180 / M_PI, 1.75 * 180 / M_PI});
            }
        }
        return made;
    }();
    return *drawing;
}

std::string WriteDrawing() {
    std::string text;
    // A failed write gives no text, which the checks before the timing report.
    if (DxfWriter(nullptr, DxfLineEnds::CrLf).Write(const_cast<GList&>(TheDrawing().list), text).status ==
        DxfWriteStatus::Failed)
        return {};
    return text;
}

void BM_DxfWrite(benchmark::State& state) {
    // The text must hold every entity before it is timed.
    const std::string check = WriteDrawing();
    int lines = 0;
    for (size_t at = check.find("\r\nLINE\r\n"); at != std::string::npos;
         at = check.find("\r\nLINE\r\n", at + 1))
        ++lines;
    if (lines != TheDrawing().lines) {
        state.SkipWithError("the written text lacks lines");
        return;
    }
    int64_t bytes = 0;
    for (auto _ : state) {
        const std::string text = WriteDrawing();
        bytes += static_cast<int64_t>(text.size());
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(bytes);
}

// The same numbers through snprintf, each with a group code line, into one string.
void BM_BareFormatting(benchmark::State& state) {
    const Drawing& drawing = TheDrawing();
    int64_t bytes = 0;
    for (auto _ : state) {
        std::string text;
        char line[64];
        for (const std::vector<double>& entity : drawing.numbers) {
            for (const double value : entity) {
                const int length = std::snprintf(line, sizeof line, " 10\r\n%.8f\r\n", value);
                text.append(line, static_cast<size_t>(length));
            }
        }
        bytes += static_cast<int64_t>(text.size());
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(bytes);
}

// ---- Texts beside lines ----------------------------------------------------------------------

constexpr int kLabels = 2000;

enum class Labels { Lines, TrueType, Strokes };

// 2,000 labels "P1" .. "P2000" of DejaVu Sans 3.5 mm high on a grid of 40 columns, the same in
// the default single-stroke font, or 2,000 lines at the same places.
std::unique_ptr<GKernova> LabelDrawing(Labels kind) {
    auto model = std::make_unique<GKernova>();
    GKernovaActivation activation(*model);
    GFont font("DejaVu Sans");
    font.height = 3.5f;
    for (int i = 0; i < kLabels; ++i) {
        const GeoVec3 at((i % 40) * 20.0, (i / 40) * 8.0, 0.0);
        const std::string label = std::string("P").append(std::to_string(i + 1));
        if (kind == Labels::TrueType)
            model->AddObject(std::make_unique<GTTText>(font, GeoAxesInitAt(at), label, "label"));
        else if (kind == Labels::Strokes)
            model->AddObject(std::make_unique<GVText>(GeoAxesInitAt(at), label, "label"));
        else
            model->AddObject(std::make_unique<GLine>(at, at + GeoVec3(12.0, 3.5, 0.0), "line"));
    }
    return model;
}

std::string WriteModel(GKernova& model) {
    GKernovaActivation activation(model);
    std::string text;
    if (DxfWriter(nullptr, DxfLineEnds::CrLf).Write(*model.LiveRoot(), text).status == DxfWriteStatus::Failed)
        return {};
    return text;
}

// The entities of one kind in a written text.
int CountEntities(const std::string& text, const std::string& kind) {
    int count = 0;
    const std::string marker = "\r\n" + kind + "\r\n";
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1))
        ++count;
    return count;
}

// The floor of a drawing of labels, measured in the same run: the fastest of five writes of the
// 2,000 lines, in milliseconds.
double LinesMilliseconds() {
    const std::unique_ptr<GKernova> lines = LabelDrawing(Labels::Lines);
    double best = 0.0;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(WriteModel(*lines).size());
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = i == 0 ? took.count() : std::min(best, took.count());
    }
    return best;
}

void WriteDrawing(benchmark::State& state, Labels kind, bool laidOut) {
    const double lines = kind == Labels::Lines ? 0.0 : LinesMilliseconds();
    std::unique_ptr<GKernova> model = LabelDrawing(kind);
    // Every label is written (one polyline or more), every line as one LINE.
    const std::string check = WriteModel(*model);
    if (CountEntities(check, kind == Labels::Lines ? "LINE" : "POLYLINE") < kLabels) {
        state.SkipWithError("the written text lacks labels or lines");
        return;
    }
    int64_t bytes = 0;
    double writing = 0.0;
    for (auto _ : state) {
        if (!laidOut) {
            // As after a file was read: every text still to be laid out.
            state.PauseTiming();
            model = LabelDrawing(kind);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        const std::string text = WriteModel(*model);
        bytes += static_cast<int64_t>(text.size());
        benchmark::DoNotOptimize(text.data());
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        writing += took.count();
    }
    state.SetBytesProcessed(bytes);
    state.counters["objects"] = kLabels;
    state.counters["bytes_per_object"] = static_cast<double>(check.size()) / kLabels;
    if (kind != Labels::Lines) {
        // The figure beside its floor: the write's time in writes of the 2,000 lines.
        state.counters["lines_ms"] = lines;
        state.counters["x_lines"] = writing / static_cast<double>(state.iterations()) / lines;
    }
}

void BM_DxfWriteTwoThousandLines(benchmark::State& state) {
    WriteDrawing(state, Labels::Lines, true);
}

void BM_DxfWriteTwoThousandTexts(benchmark::State& state) {
    WriteDrawing(state, Labels::TrueType, true);
}

void BM_DxfWriteTwoThousandTextsNotLaidOut(benchmark::State& state) {
    WriteDrawing(state, Labels::TrueType, false);
}

void BM_DxfWriteTwoThousandStrokeTexts(benchmark::State& state) {
    WriteDrawing(state, Labels::Strokes, true);
}

// The floor of the TrueType labels' text: as many VERTEX records as their export holds, each
// with its two coordinates formatted by snprintf, and nothing else.
void BM_BareVerticesOfTwoThousandTexts(benchmark::State& state) {
    const std::unique_ptr<GKernova> model = LabelDrawing(Labels::TrueType);
    const int vertices = CountEntities(WriteModel(*model), "VERTEX");
    int64_t bytes = 0;
    for (auto _ : state) {
        std::string text;
        char record[128];
        for (int i = 0; i < vertices; ++i) {
            const double x = i * 0.001;
            const int length = std::snprintf(
                record, sizeof record,
                "  0\r\nVERTEX\r\n  8\r\n0\r\n 10\r\n%.8f\r\n 20\r\n%.8f\r\n 30\r\n0.0\r\n", x, x + 1.0);
            text.append(record, static_cast<size_t>(length));
        }
        bytes += static_cast<int64_t>(text.size());
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(bytes);
    state.counters["vertices"] = vertices;
}

} // namespace

BENCHMARK(BM_DxfWriteTwoThousandLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DxfWriteTwoThousandTexts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DxfWriteTwoThousandTextsNotLaidOut)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DxfWriteTwoThousandStrokeTexts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareVerticesOfTwoThousandTexts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DxfWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareFormatting)->Unit(benchmark::kMillisecond)->UseRealTime();
