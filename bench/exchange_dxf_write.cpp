// DXF export speed: 200,000 lines and arcs written as DXF text, beside a bare "%.8f" formatting
// of the same numbers with their group codes, both reported in MB/s of text made.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "exchange/DxfWriter.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GList.h"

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
    DxfWriter(nullptr, DxfLineEnds::CrLf).Write(const_cast<GList&>(TheDrawing().list), text);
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

} // namespace

BENCHMARK(BM_DxfWrite)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareFormatting)->Unit(benchmark::kMillisecond)->UseRealTime();
