// The import's "remove overlaps": the drawing read, then its loose pieces collected into one group,
// pieces of one line that overlap joined. The drawing is a grid of short slanted lines, as many
// pieces as the argument, every fourth one overlapping the one before it on its line (which the
// collection joins), and lines of one slope that continue each other across the grid's cells;
// read from SVG and from DXF text. Sized by the count of pieces, so the time should grow about
// linearly.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "exchange/DxfImport.h"
#include "exchange/SvgReader.h"
#include "model/GGroup.h"
#include "modeler/GKernova.h"

namespace {

// The ends of piece k of n: the repro's grid of lines (5, 3) long, 10 apart, with every fourth
// piece moved half its length along the one before it.
void PieceEnds(int k, int n, double& x1, double& y1, double& x2, double& y2) {
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const int base = k % 4 == 3 ? k - 1 : k;
    x1 = 10.0 * (base % columns);
    y1 = 10.0 * (base / columns);
    if (k % 4 == 3) {
        x1 += 2.5;
        y1 += 1.5;
    }
    x2 = x1 + 5.0;
    y2 = y1 + 3.0;
}

// The n pieces, each written by the format from its ends x1, y1, x2, y2.
std::string PiecesText(int n, const char* format) {
    std::string text;
    char line[200];
    for (int k = 0; k < n; ++k) {
        double x1, y1, x2, y2;
        PieceEnds(k, n, x1, y1, x2, y2);
        std::snprintf(line, sizeof line, format, x1, y1, x2, y2);
        text += line;
    }
    return text;
}

std::string SvgLines(int n) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\"><g>\n" +
           PiecesText(n, "<line x1=\"%g\" y1=\"%g\" x2=\"%g\" y2=\"%g\" stroke=\"black\"/>\n") + "</g></svg>\n";
}

std::string DxfLines(int n) {
    return "0\nSECTION\n2\nENTITIES\n" +
           PiecesText(n, "0\nLINE\n8\n0\n10\n%g\n20\n%g\n30\n0\n11\n%g\n21\n%g\n31\n0\n") +
           "0\nENDSEC\n0\nEOF\n";
}

// The collection of everything the read made into a new group, as the import does it; the
// pieces left: one for each line but the overlapping ones.
int RemoveOverlaps(GGroup& read) {
    GGroup collected("collected");
    GListCollectGeometry(&collected, &read);
    return collected.ChildCount();
}

// Times the read (`read` gives the group it made) and the collection, then checks that the
// overlapping pieces were joined: every fourth piece joins the one before it.
template <class Read>
void TimeReadAndRemoveOverlaps(benchmark::State& state, Read&& read) {
    const int n = static_cast<int>(state.range(0));
    int left = 0;
    for (auto _ : state) {
        std::unique_ptr<GGroup> group = read();
        if (!group) {
            state.SkipWithError("the drawing was not read");
            return;
        }
        left = RemoveOverlaps(*group);
        benchmark::DoNotOptimize(left);
    }
    if (left <= 0 || left > n - n / 4) {
        state.SkipWithError("the overlapping pieces were not joined");
        return;
    }
    state.SetComplexityN(n);
    state.counters["left"] = left;
}

void BM_SvgRemoveOverlaps(benchmark::State& state) {
    const std::string svg = SvgLines(static_cast<int>(state.range(0)));
    TimeReadAndRemoveOverlaps(state, [&svg] {
        auto group = std::make_unique<GGroup>("svg");
        (void)GSVG(kSvgDefaultScale).ReadBytes(svg, *group, "svg");
        return group;
    });
}
BENCHMARK(BM_SvgRemoveOverlaps)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_DxfRemoveOverlaps(benchmark::State& state) {
    const std::string dxf = DxfLines(static_cast<int>(state.range(0)));
    GKernova model;
    GKernovaActivation activation(model);
    TimeReadAndRemoveOverlaps(state, [&] { return DxfReadDetached(model, dxf, DxfReadOptions{}).group; });
}
BENCHMARK(BM_DxfRemoveOverlaps)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
