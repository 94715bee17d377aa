// DXF import speed: a generated drawing of lines, arcs, bulged polylines and nested block
// references (200,000 entities, about 26 MB) imported into model objects, beside a bare parse of
// the same bytes by libdxflib, and a sweep of drawing sizes that shows the read is linear.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include "exchange/DxfImport.h"
#include "modeler/GKernova.h"

namespace {

// The drawing's make-up per 20 entities: 10 lines, 5 arcs, 4 bulged polylines of 4 vertices and
// 1 reference to block OUTER, which holds 2 references to INNER, which holds 4 lines.
struct DrawingCounts {
    int64_t lines = 0, arcs = 0, polylines = 0, inserts = 0;
    int64_t Entities() const { return lines + arcs + polylines + inserts; }
};

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

std::string Group(int code, const std::string& value) {
    char text[16];
    std::snprintf(text, sizeof text, "%3d\n", code);
    return text + value + "\n";
}

std::string GenerateDrawing(int64_t entities, DrawingCounts& counts) {
    std::string text;
    text.reserve(static_cast<size_t>(entities) * 140);
    text += Group(0, "SECTION") + Group(2, "HEADER") + Group(9, "$INSUNITS") + Group(70, "4") +
            Group(0, "ENDSEC");
    text += Group(0, "SECTION") + Group(2, "TABLES") + Group(0, "TABLE") + Group(2, "LAYER");
    for (const char* layer : {"0", "Contour", "Holes"})
        text +=
            Group(0, "LAYER") + Group(2, layer) + Group(70, "0") + Group(62, "1") + Group(6, "CONTINUOUS");
    text += Group(0, "ENDTAB") + Group(0, "ENDSEC");
    text += Group(0, "SECTION") + Group(2, "BLOCKS");
    text += Group(0, "BLOCK") + Group(8, "0") + Group(2, "INNER") + Group(70, "0") + Group(10, "0.0") +
            Group(20, "0.0");
    for (int i = 0; i < 4; ++i)
        text += Group(0, "LINE") + Group(8, "0") + Group(10, Number(i)) + Group(20, "0.0") +
                Group(11, Number(i + 1)) + Group(21, "1.0");
    text += Group(0, "ENDBLK");
    text += Group(0, "BLOCK") + Group(8, "0") + Group(2, "OUTER") + Group(70, "0") + Group(10, "0.0") +
            Group(20, "0.0");
    text += Group(0, "INSERT") + Group(8, "0") + Group(2, "INNER") + Group(10, "0.0") + Group(20, "0.0");
    text += Group(0, "INSERT") + Group(8, "0") + Group(2, "INNER") + Group(10, "5.0") + Group(20, "0.0") +
            Group(50, "90.0");
    text += Group(0, "ENDBLK") + Group(0, "ENDSEC");
    text += Group(0, "SECTION") + Group(2, "ENTITIES");
    for (int64_t i = 0; i < entities; ++i) {
        char handle[24];
        std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(i + 0x100));
        const std::string head = Group(5, handle);
        const double x = static_cast<double>(i % 1000) * 1.25 + 0.123456;
        const double y = static_cast<double>(i / 1000) * 2.5 + 0.654321;
        switch (i % 20) {
        case 0:
            text += Group(0, "INSERT") + head + Group(8, "Contour") + Group(2, "OUTER") +
                    Group(10, Number(x)) + Group(20, Number(y)) + Group(30, "0.0") + Group(50, "30.0");
            ++counts.inserts;
            break;
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            text += Group(0, "ARC") + head + Group(8, "Holes") + Group(62, "5") + Group(10, Number(x)) +
                    Group(20, Number(y)) + Group(30, "0.0") + Group(40, "0.500000") + Group(50, "15.000000") +
                    Group(51, "245.000000");
            ++counts.arcs;
            break;
        case 6:
        case 7:
        case 8:
        case 9:
            text += Group(0, "LWPOLYLINE") + head + Group(8, "Contour") + Group(90, "4") + Group(70, "1") +
                    Group(10, Number(x)) + Group(20, Number(y)) + Group(42, "0.414214") +
                    Group(10, Number(x + 1)) + Group(20, Number(y)) + Group(10, Number(x + 1)) +
                    Group(20, Number(y + 1)) + Group(42, "-0.200000") + Group(10, Number(x)) +
                    Group(20, Number(y + 1));
            ++counts.polylines;
            break;
        default:
            text += Group(0, "LINE") + head + Group(8, "Contour") + Group(62, "3") + Group(10, Number(x)) +
                    Group(20, Number(y)) + Group(30, "0.0") + Group(11, Number(x + 0.75)) +
                    Group(21, Number(y + 0.5)) + Group(31, "0.0");
            ++counts.lines;
            break;
        }
    }
    return text + Group(0, "ENDSEC") + Group(0, "EOF");
}

// The bare parse: libdxflib calls back per entity and nothing is built.
class DxflibCounter : public DL_CreationAdapter {
public:
    DrawingCounts counts;
    void addLine(const DL_LineData&) override { ++counts.lines; }
    void addArc(const DL_ArcData&) override { ++counts.arcs; }
    void addPolyline(const DL_PolylineData&) override { ++counts.polylines; }
    void addInsert(const DL_InsertData&) override { ++counts.inserts; }
};

// Our reader with the sink's objects counted, for the agreement check.
class ImportCounter : public GDXF {
public:
    DrawingCounts counts;
    void AddLine(const GeoVec3&, const GeoVec3&, int, int, int) override { ++counts.lines; }
    void AddArc(const GeoVec3&, double, double, double, const GeoVec3&, int, int, int) override {
        ++counts.arcs;
    }
    void AddSegmentChain(std::span<const GeoSeg>, int, int, int) override { ++counts.polylines; }
};

DrawingCounts ParseWithDxflib(const std::string& text) {
    DxflibCounter counter;
    DL_Dxf dxf;
    std::istringstream stream(text);
    if (!dxf.in(stream, &counter))
        std::abort();
    return counter.counts;
}

const std::string& Drawing(int64_t entities, DrawingCounts* countsOut = nullptr) {
    static std::string text;
    static int64_t made = -1;
    static DrawingCounts counts;
    if (made != entities) {
        counts = {};
        text = GenerateDrawing(entities, counts);
        made = entities;
    }
    if (countsOut)
        *countsOut = counts;
    return text;
}

// Both readers must see the same drawing before either is timed: libdxflib reports the block
// definitions' own entities once (4 lines, 2 references), our reader the entities of every
// reference in place (8 lines per OUTER).
void CheckAgreement(benchmark::State& state, int64_t entities) {
    DrawingCounts expected;
    const std::string& text = Drawing(entities, &expected);
    const DrawingCounts bare = ParseWithDxflib(text);
    ImportCounter ours;
    const DxfReadReport report = ours.ReadBytes(text, nullptr);
    const bool agree = report.status == DxfReadStatus::Complete && bare.lines == expected.lines + 4 &&
                       bare.arcs == expected.arcs && bare.polylines == expected.polylines &&
                       bare.inserts == expected.inserts + 2 &&
                       ours.counts.lines == expected.lines + 8 * expected.inserts &&
                       ours.counts.arcs == expected.arcs && ours.counts.polylines == expected.polylines;
    if (!agree)
        state.SkipWithError("the readers do not agree on the generated drawing");
}

void SetRates(benchmark::State& state, int64_t entities, size_t bytes) {
    state.counters["entities/s"] = benchmark::Counter(
        static_cast<double>(entities) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["MB/s"] =
        benchmark::Counter(static_cast<double>(bytes) * static_cast<double>(state.iterations()) / 1e6,
                           benchmark::Counter::kIsRate);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
    state.SetComplexityN(entities);
}

// The import as the program runs it: model objects in a detached group under a model's layers.
void BM_DxfImport(benchmark::State& state) {
    const int64_t entities = state.range(0);
    CheckAgreement(state, entities);
    const std::string& text = Drawing(entities);
    GKernova model;
    for (auto _ : state) {
        DxfDetachedRead read = DxfReadDetached(model, text, {});
        benchmark::DoNotOptimize(read.group.get());
        state.PauseTiming();
        read.group.reset(); // the objects' destruction is not the read's cost
        state.ResumeTiming();
    }
    SetRates(state, entities, text.size());
}

// The reader alone: the same groups parsed, the sink counting instead of building.
void BM_DxfParse(benchmark::State& state) {
    const int64_t entities = state.range(0);
    CheckAgreement(state, entities);
    const std::string& text = Drawing(entities);
    for (auto _ : state) {
        ImportCounter counter;
        benchmark::DoNotOptimize(counter.ReadBytes(text, nullptr).status);
    }
    SetRates(state, entities, text.size());
}

void BM_DxflibParse(benchmark::State& state) {
    const int64_t entities = state.range(0);
    CheckAgreement(state, entities);
    const std::string& text = Drawing(entities);
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseWithDxflib(text).lines);
    SetRates(state, entities, text.size());
}

} // namespace

BENCHMARK(BM_DxfImport)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DxfParse)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DxflibParse)->Arg(200'000)->Unit(benchmark::kMillisecond)->UseRealTime();
// The sweep: time grows with the drawing's size and no faster.
BENCHMARK(BM_DxfImport)
    ->RangeMultiplier(2)
    ->Range(12'500, 200'000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
