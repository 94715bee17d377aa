// Contour-parallel pockets to the finished code list: a 200 x 200 plate with 400 round islands
// and a 100 x 60 plate with three islands (6 mm end mill, step over 2.5, one level). The large
// plate also as the passes of one level from its region (without the set's own region, which
// the model builds from 404 members), next to the kernel offsets its clearing needs (the tool
// offset and every step offset of the whole region until nothing is left) and to the offset
// chains alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "cnc/CNCOffsetTree.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GPlane.h"

namespace {

constexpr double kToolRadius = 3.0;
constexpr double kStep = 2.5;

// The plate as a region: the outline counter-clockwise, the islands clockwise.
GeoBer PlateRegion(double width, double height, const std::vector<GeoVec3>& islands, double islandRadius) {
    GeoSeg outline = GeoSegMakeRectangle({0, 0, 0}, {width, height, 0});
    outline.MakeCounterClockwise();
    GeoBer region(outline);
    for (const GeoVec3& centre : islands) {
        GeoSeg island = GeoSegMakeCircle(centre, islandRadius);
        island.MakeCounterClockwise();
        island.Reverse();
        region.segments.push_back(island);
    }
    return region;
}

// Islands of diameter 3 on a 10 mm grid: their tool-centre offsets leave necks 1 mm wide.
std::vector<GeoVec3> GridIslands() {
    std::vector<GeoVec3> centres;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            centres.push_back({5.0 + 10.0 * i, 5.0 + 10.0 * j, 0});
    return centres;
}

const std::vector<GeoVec3> kThreeIslands{{25, 30, 0}, {50, 20, 0}, {75, 40, 0}};

// A milling set of path type 5 around the plate's region, writing into its own program.
struct PocketSet {
    PocketSet(double width, double height, const std::vector<GeoVec3>& islands, double islandRadius) {
        gCNCConfig = CNCConfig();
        gCNCConfig.UpdateResolution();
        set =
            static_cast<GCNCMill*>(model.BasePlane()->InsertOwnedAfter(std::make_unique<GCNCMill>("pocket")));
        CNCMachiningParams& p = set->params;
        p.roughTool.number = 3;
        p.roughTool.dia = 2.0 * kToolRadius;
        p.roughTool.feedxy = 10.0;
        p.roughTool.feedz = 5.0;
        p.pathType = CNCPathPocketParallel;
        p.rough.start = 0.0;
        p.rough.depth = 3.0;
        p.rough.stepz = 3.0;
        p.rough.stepxy = kStep;
        set->SetFlags(GOF_UNIT, true);
        set->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, 0, 0}, GeoVec3{width, 0, 0}, "edge"));
        set->InsertOwnedAfter(
            std::make_unique<GLine>(GeoVec3{width, 0, 0}, GeoVec3{width, height, 0}, "edge"));
        set->InsertOwnedAfter(
            std::make_unique<GLine>(GeoVec3{width, height, 0}, GeoVec3{0, height, 0}, "edge"));
        set->InsertOwnedAfter(std::make_unique<GLine>(GeoVec3{0, height, 0}, GeoVec3{0, 0, 0}, "edge"));
        for (const GeoVec3& centre : islands)
            set->InsertOwnedAfter(std::make_unique<GArc>(GeoSegMakeCircle(centre, islandRadius), "island"));
        set->program = &program;
        set->GetRegion(); // the form region is built once, outside the timing
    }

    void Generate() {
        GCNCCodeResetEmitter();
        GCNCResetToolPosition();
        program.Restart();
        set->GenerateCode();
    }

    GCNCKernova model;
    GCNCCode program;
    GCNCMill* set = nullptr; // owned by the model
};

void BM_PocketPlate400Islands(benchmark::State& state) {
    PocketSet pocket(200, 200, GridIslands(), 1.5);
    for (auto _ : state) {
        pocket.Generate();
        benchmark::DoNotOptimize(pocket.program.LineCount());
    }
}
BENCHMARK(BM_PocketPlate400Islands)->Unit(benchmark::kMillisecond);

// The passes of one level from the plate's region, without the set's region building.
void BM_PocketPassesPlate400Islands(benchmark::State& state) {
    PocketSet pocket(200, 200, {}, 0.0);
    const GeoBer plate = PlateRegion(200, 200, GridIslands(), 1.5).TranslatedCopy({0, 0, -3});
    for (auto _ : state) {
        GCNCCodeResetEmitter();
        GCNCResetToolPosition();
        pocket.program.Restart();
        pocket.set->EmitOffsetPasses(pocket.program, plate, CNCPassKind::Rough, true);
        benchmark::DoNotOptimize(pocket.program.LineCount());
    }
}
BENCHMARK(BM_PocketPassesPlate400Islands)->Unit(benchmark::kMillisecond);

void BM_OffsetsPlate400Islands(benchmark::State& state) {
    const GeoBer plate = PlateRegion(200, 200, GridIslands(), 1.5);
    for (auto _ : state) {
        GeoBer region = GeoBerOffsetLoops(plate, gUnitZ, GeoCornerMode::Round, kToolRadius).region;
        while (!region.segments.empty())
            region = GeoBerOffsetLoops(region, gUnitZ, GeoCornerMode::Round, kStep - gTolerance).region;
        benchmark::DoNotOptimize(region.segments.size());
    }
}
BENCHMARK(BM_OffsetsPlate400Islands)->Unit(benchmark::kMillisecond);

void BM_OffsetChainsPlate400Islands(benchmark::State& state) {
    const GeoBer toolCentres = GeoBerOffsetLoops(PlateRegion(200, 200, GridIslands(), 1.5), gUnitZ,
                                                 GeoCornerMode::Round, kToolRadius)
                                   .region;
    for (auto _ : state) {
        CNCOffsetSeqList sequences = CNCOffsetSequencesInCuttingOrder(toolCentres, kStep, {0, 0, 0});
        benchmark::DoNotOptimize(sequences.size());
    }
}
BENCHMARK(BM_OffsetChainsPlate400Islands)->Unit(benchmark::kMillisecond);

void BM_PocketPlate100x60ThreeIslands(benchmark::State& state) {
    PocketSet pocket(100, 60, kThreeIslands, 5.0);
    for (auto _ : state) {
        pocket.Generate();
        benchmark::DoNotOptimize(pocket.program.LineCount());
    }
}
BENCHMARK(BM_PocketPlate100x60ThreeIslands)->Unit(benchmark::kMillisecond);

} // namespace
