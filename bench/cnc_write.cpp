// Writing a generated program: a code list of 1,000,000 lines (rapids, straight feed moves and
// arcs) turned into G-code and written to a file, next to the same bytes written with one fwrite
// and with one fwrite per line; and the same program written in memory under a range of
// controller settings.
//
// With the environment variable QUILLMAR_WRITE_DUMP naming a folder, each settings run also
// leaves its program there as <settings name>.nc, so that the text of two builds of the writer
// can be compared byte for byte (cmp).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    GCNCRun().emitter.params.feedxy = 20.0;
    GCNCRun().emitter.params.feedz = 5.0;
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
    GCNCRun().emitter.line_no = 0;
    GCNCRun().emitter.modalPosition = gUndefinedPoint;
    GCNCRun().emitter.lastFeed = 0.0;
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

// The benchmark loop: each run rewinds the file, lets `write` put the text into it and flushes.
template <typename Write> void TimeFileWrites(benchmark::State& state, const std::string& text, Write write) {
    std::FILE* file = OpenOutput(state);
    if (!file)
        return;
    for (auto _ : state) {
        std::rewind(file);
        write(file);
        std::fflush(file);
    }
    std::fclose(file);
    Report(state, text.size());
}

// Code list to G-code in memory, then to the file.
void BM_WriteProgram(benchmark::State& state) {
    GCNCCode& program = Program();
    std::string text;
    text.reserve(64u * kLineCount);
    TimeFileWrites(state, text, [&](std::FILE* file) {
        WriteText(program, text);
        std::fwrite(text.data(), 1, text.size(), file);
    });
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
    TimeFileWrites(state, text, [&](std::FILE* file) { std::fwrite(text.data(), 1, text.size(), file); });
}
BENCHMARK(BM_BareFwrite)->Unit(benchmark::kMillisecond);

// The same bytes with one fwrite per line: what a writer that hands each line to the C library
// on its own would cost besides making the text.
void BM_LineFwrite(benchmark::State& state) {
    std::string text;
    WriteText(Program(), text);
    std::vector<std::string_view> lines;
    for (size_t begin = 0; begin < text.size();) {
        const size_t end = std::min(text.find('\n', begin), text.size() - 1) + 1;
        lines.emplace_back(text.data() + begin, end - begin);
        begin = end;
    }
    if (lines.size() < static_cast<size_t>(kLineCount / 2)) {
        state.SkipWithError("the program has too few lines");
        return;
    }
    TimeFileWrites(state, text, [&](std::FILE* file) {
        for (const std::string_view line : lines)
            std::fwrite(line.data(), 1, line.size(), file);
    });
}
BENCHMARK(BM_LineFwrite)->Unit(benchmark::kMillisecond);

// Controller settings that change the words of the program: line numbers, decimals (0 and 1
// meet exact halves in this program, 6 and 7 the widest format), arc forms, inverted axes, the
// machine top as safety height, line ends, feed units and a program origin off the grid.
struct WriteSettings {
    const char* name;
    void (*apply)(CNCConfig& config, GeoVec3& origin);
};

const WriteSettings kWriteSettings[] = {
    {"plain", [](CNCConfig&, GeoVec3&) {}},
    {"numbered",
     [](CNCConfig& c, GeoVec3&) {
         c.numbers = true;
         c.num_digits = 4;
         c.num_step = 5;
     }},
    {"numbered_wide",
     [](CNCConfig& c, GeoVec3&) {
         c.numbers = true;
         c.num_digits = 9;
         c.num_step = 1;
     }},
    {"digits0", [](CNCConfig& c, GeoVec3&) { c.digits = 0; }},
    {"digits1", [](CNCConfig& c, GeoVec3&) { c.digits = 1; }},
    {"digits2", [](CNCConfig& c, GeoVec3&) { c.digits = 2; }},
    {"digits4", [](CNCConfig& c, GeoVec3&) { c.digits = 4; }},
    {"digits5", [](CNCConfig& c, GeoVec3&) { c.digits = 5; }},
    {"digits6", [](CNCConfig& c, GeoVec3&) { c.digits = 6; }},
    {"digits7", [](CNCConfig& c, GeoVec3&) { c.digits = 7; }},
    {"centre_relative", [](CNCConfig& c, GeoVec3&) { c.format_rad = 1; }},
    {"centre_absolute", [](CNCConfig& c, GeoVec3&) { c.format_rad = 2; }},
    {"inverted_x", [](CNCConfig& c, GeoVec3&) { c.inv_x = true; }},
    {"inverted_xyz",
     [](CNCConfig& c, GeoVec3&) {
         c.inv_x = c.inv_y = c.inv_z = true;
         c.format_rad = 1;
     }},
    {"machine_top", [](CNCConfig& c, GeoVec3&) { c.safety_max = true; }},
    {"cr_lf", [](CNCConfig& c, GeoVec3&) { c.CR = true; }},
    {"cr_only",
     [](CNCConfig& c, GeoVec3&) {
         c.CR = true;
         c.LF = false;
     }},
    {"star_end", [](CNCConfig& c, GeoVec3&) { c.lineend.assign(1, '*'); }},
    {"mm_per_s", [](CNCConfig& c, GeoVec3&) { c.feed_unit = 0; }},
    {"tenth_mm_per_s", [](CNCConfig& c, GeoVec3&) { c.feed_unit = 1; }},
    {"inch_per_s", [](CNCConfig& c, GeoVec3&) { c.feed_unit = 3; }},
    {"inch_per_min", [](CNCConfig& c, GeoVec3&) { c.feed_unit = 4; }},
    {"origin",
     [](CNCConfig&, GeoVec3& o) {
         o = {0.3137, -7.25, 1.5};
     }},
    {"mixed",
     [](CNCConfig& c, GeoVec3& o) {
         c.numbers = true;
         c.num_digits = 6;
         c.num_step = 10;
         c.digits = 4;
         c.format_rad = 2;
         c.inv_y = true;
         c.safety_max = true;
         c.CR = true;
         c.feed_unit = 4;
         o = {-12.0625, 3.3, -0.75};
     }},
};

void SaveProgramText(const char* name, const std::string& text) {
    const char* folder = std::getenv("QUILLMAR_WRITE_DUMP");
    if (!folder)
        return;
    std::string path = folder;
    path.append("/").append(name).append(".nc");
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

// Code list to G-code in memory under one of the settings.
void BM_WriteSettings(benchmark::State& state, const WriteSettings& settings) {
    GCNCCode& program = Program();
    const CNCConfig saved = gCNCConfig;
    gCNCConfig = CNCConfig();
    GeoVec3 origin;
    settings.apply(gCNCConfig, origin);
    gCNCConfig.UpdateResolution();
    program.SetOrigin(origin, "");
    std::string text;
    text.reserve(96u * kLineCount);
    for (auto _ : state) {
        WriteText(program, text);
        benchmark::DoNotOptimize(text.data());
    }
    Report(state, text.size());
    SaveProgramText(settings.name, text);
    program.SetOrigin({}, "");
    gCNCConfig = saved;
}

const bool kWriteSettingsRegistered = [] {
    for (const WriteSettings& settings : kWriteSettings) {
        std::string name = "BM_WriteSettings/";
        name.append(settings.name);
        benchmark::RegisterBenchmark(name.c_str(), BM_WriteSettings, settings)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
