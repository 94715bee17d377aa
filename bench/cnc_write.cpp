// Writing a generated program: a code list of 1,000,000 lines (rapids, straight feed moves and
// arcs) turned into G-code and written to a file, next to a bare fwrite of the same bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "cncconfig/CNCConfig.h"
#include "cncconfig/GCNCCode.h"
#include "kernel/GeoSegFactory.h"

namespace {

constexpr int kLineCount = 1000000;

// Pockets of ten lines each: lift, cross, descend, plunge, four sides of a square with one
// rounded corner (a quarter arc), and the lift out.
std::unique_ptr<GCNCCode> BuildProgram() {
    gCNCConfig = CNCConfig();
    gCNCConfig.UpdateResolution();
    GCNCCodeResetEmitter();
    gCNCEmitter.params.feedxy = 20.0;
    gCNCEmitter.params.feedz = 5.0;
    auto program = std::make_unique<GCNCCode>();
    int lines = 0;
    const auto add = [&](std::unique_ptr<GCNCCodeLine> line) {
        program->AppendLine(std::move(line));
        ++lines;
    };
    for (int pocket = 0; lines < kLineCount; ++pocket) {
        const double x = 12.5 * (pocket % 80);
        const double y = 12.5 * (pocket / 80 % 80);
        const double depth = -0.5 - 0.25 * (pocket % 7);
        add(std::make_unique<GCNCCodeRapid>(GeoSegMakeLine({x, y, 100}, {x + 1, y + 1, 100})));
        add(std::make_unique<GCNCCodeRapid>(GeoSegMakeLine({x + 1, y + 1, 100}, {x + 1, y + 1, 2})));
        add(std::make_unique<GCNCCodeRough>(GeoSegMakeLine({x + 1, y + 1, 2}, {x + 1, y + 1, depth})));
        add(std::make_unique<GCNCCodeRough>(GeoSegMakeLine({x + 1, y + 1, depth}, {x + 9, y + 1, depth})));
        add(std::make_unique<GCNCCodeRough>(GeoSegMakeArcCenterStartEnd(
            {x + 9, y + 3, depth}, {x + 9, y + 1, depth}, {x + 11, y + 3, depth}, gUnitZ)));
        add(std::make_unique<GCNCCodeRough>(GeoSegMakeLine({x + 11, y + 3, depth}, {x + 11, y + 11, depth})));
        add(std::make_unique<GCNCCodeRough>(GeoSegMakeLine({x + 11, y + 11, depth}, {x + 1, y + 11, depth})));
        add(std::make_unique<GCNCCodeRough>(GeoSegMakeLine({x + 1, y + 11, depth}, {x + 1, y + 1, depth})));
        add(std::make_unique<GCNCCodeRapid>(GeoSegMakeLine({x + 1, y + 1, depth}, {x + 1, y + 1, 100})));
        add(std::make_unique<GCNCCodeRapid>(GeoSegMakeLine({x + 1, y + 1, 100}, {x + 12.5, y, 100})));
    }
    return program;
}

GCNCCode& Program() {
    static const std::unique_ptr<GCNCCode> program = BuildProgram();
    return *program;
}

// The text as the writer produces it from a fresh program start.
void WriteText(GCNCCode& program, std::string& text) {
    text.clear();
    gCNCConfig.line_no = 0;
    gCNCEmitter.modalPosition = gUndefinedPoint;
    gCNCEmitter.lastFeed = 0.0;
    program.WriteLines(text);
}

std::FILE* OpenOutput(benchmark::State& state) {
    std::FILE* file = std::tmpfile();
    if (!file)
        state.SkipWithError("no temporary file");
    return file;
}

void Report(benchmark::State& state, size_t bytes) {
    state.SetItemsProcessed(state.iterations() * kLineCount);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// Code list to G-code in memory, then to the file.
void BM_WriteProgram(benchmark::State& state) {
    GCNCCode& program = Program();
    std::string text;
    text.reserve(64u * kLineCount);
    std::FILE* file = OpenOutput(state);
    if (!file)
        return;
    for (auto _ : state) {
        WriteText(program, text);
        std::rewind(file);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fflush(file);
    }
    std::fclose(file);
    Report(state, text.size());
}
BENCHMARK(BM_WriteProgram)->Unit(benchmark::kMillisecond);

// The same bytes with one fwrite: what the disk and the C library cost alone.
void BM_BareFwrite(benchmark::State& state) {
    std::string text;
    WriteText(Program(), text);
    if (text.find("G03 X") == std::string::npos || text.find("G01 X") == std::string::npos) {
        state.SkipWithError("the program lacks arcs or feed moves");
        return;
    }
    std::FILE* file = OpenOutput(state);
    if (!file)
        return;
    for (auto _ : state) {
        std::rewind(file);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fflush(file);
    }
    std::fclose(file);
    Report(state, text.size());
}
BENCHMARK(BM_BareFwrite)->Unit(benchmark::kMillisecond);

} // namespace
