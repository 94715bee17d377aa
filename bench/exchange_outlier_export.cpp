// Export of inputs that once made the writers work for seconds, each beside a sane input of the
// same kind in the same run: a closed point list read as curves with one point thrown far out
// (a spline through it spans the throw) beside the same list without it, written as DXF and as
// SVG; and an arc of length 1e7 mm on radius 40 beside a half circle on the same radius.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

#include "exchange/DxfWriter.h"
#include "exchange/PointList.h"
#include "exchange/SvgWriter.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GList.h"

namespace {

// 200 samples of a wavy closed curve of about 50 mm, with the sample at index 100 thrown to
// y = 3e5 when asked (a lost decimal point).
std::string PointListText(bool outlier) {
    std::string text;
    char line[96];
    for (int k = 0; k <= 200; ++k) {
        const double a = 2.0 * std::numbers::pi * (k % 200) / 200.0;
        const double r = 25.0 + 2.0 * std::sin(7.0 * a);
        const double y = outlier && k == 100 ? 3e5 : r * std::sin(a);
        std::snprintf(line, sizeof line, "%.6f %.6f\n", r * std::cos(a), y);
        text += line;
    }
    return text;
}

std::unique_ptr<GList> PointListDrawing(bool outlier) {
    PointsImportOptions options;
    options.mode = PointsImportMode::Curves;
    PointsReadReport report;
    auto list = std::make_unique<GList>();
    auto group = PointsReadGroup(PointListText(outlier), "points", options, report);
    if (!group) {
        std::fprintf(stderr, "exchange_outlier_export: the point list made no group\n");
        std::abort();
    }
    list->InsertOwnedAfter(std::move(group));
    return list;
}

std::unique_ptr<GList> ArcDrawing(double length) {
    auto list = std::make_unique<GList>();
    list->InsertOwnedAfter(
        std::make_unique<GArc>(GeoSegMakeArc(GeoVec3(0, 0, 0), 40.0, 0.0, length / 40.0), "arc"));
    return list;
}

enum class Format { Dxf, Svg };

void TimeExport(benchmark::State& state, GList& list, Format format) {
    std::string text;
    bool failed = false;
    for (auto _ : state) {
        text.clear();
        const DxfWriteReport report = format == Format::Dxf
                                          ? DxfWriter(nullptr, DxfLineEnds::CrLf).Write(list, text)
                                          : SvgWriteList(list, DxfLineEnds::CrLf, text);
        failed |= report.status == DxfWriteStatus::Failed;
        benchmark::DoNotOptimize(text.data());
    }
    if (text.empty() || failed) {
        std::fprintf(stderr, "exchange_outlier_export: nothing was written\n");
        std::abort();
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_PointListExport(benchmark::State& state) {
    const bool outlier = state.range(0) != 0;
    const Format format = state.range(1) == 0 ? Format::Dxf : Format::Svg;
    state.SetLabel(std::string(outlier ? "outlier" : "sane") + (format == Format::Dxf ? " DXF" : " SVG"));
    const std::unique_ptr<GList> list = PointListDrawing(outlier);
    TimeExport(state, *list, format);
}
BENCHMARK(BM_PointListExport)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_ArcExport(benchmark::State& state) {
    const double length = state.range(0) == 0 ? 40.0 * std::numbers::pi : 1e7;
    const Format format = state.range(1) == 0 ? Format::Dxf : Format::Svg;
    state.SetLabel(std::string(state.range(0) == 0 ? "half circle" : "length 1e7") +
                   (format == Format::Dxf ? " DXF" : " SVG"));
    const std::unique_ptr<GList> list = ArcDrawing(length);
    TimeExport(state, *list, format);
}
BENCHMARK(BM_ArcExport)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
