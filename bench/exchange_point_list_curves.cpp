// A short point list read as curves and exported as SVG: three points around 8e7 mm make one
// closed spline far larger than the fit tolerance, which the export fits within its budget at
// coarser and coarser tolerances. Each curve is to be fitted once per export (well within 1 s
// and 100 MB for the 68 bytes).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "exchange/PointList.h"
#include "exchange/SvgWriter.h"
#include "model/GGroup.h"

namespace {

constexpr std::string_view kPoints =
    "1,0.5\n2500000000,3\n2500000000,1e-9\n89999999,7.8e7\n1,77999999\n1,0.5\n\n";

void BM_PointListCurvesToSvg(benchmark::State& state) {
    for (auto _ : state) {
        PointsImportOptions options;
        options.mode = PointsImportMode::Curves;
        PointsReadReport report;
        std::unique_ptr<GGroup> group = PointsReadGroup(kPoints, "points", options, report);
        std::string svg;
        if (SvgWriteList(*group, DxfLineEnds::Lf, svg).status == DxfWriteStatus::Failed) {
            state.SkipWithError("the points were not written as SVG");
            return;
        }
        benchmark::DoNotOptimize(svg.data());
    }
}
BENCHMARK(BM_PointListCurvesToSvg)->Unit(benchmark::kMillisecond);

} // namespace
