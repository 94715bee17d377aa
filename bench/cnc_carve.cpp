// V-carving to the finished code list: 400 letter-shaped contours (a T with a 2 mm stem under a
// 1.5 mm bar, on a 10 mm grid) carved 1 deep with a 90 degree V 6 mm wide, in one level and in
// four; and the path building of one level alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "cnc/CarvePathBuilder.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCKernova.h"
#include "cncconfig/CNCConfig.h"
#include "kernel/GeoSegCompound.h"
#include "model/GLine.h"
#include "model/GPlane.h"

namespace {

// The corners of the T at the origin, counter-clockwise.
std::vector<GeoVec3> LetterCorners(const GeoVec3& at) {
    const GeoVec3 corners[] = {{0, 0, 0},     {2, 0, 0},      {2, 5, 0},    {4.5, 5, 0},
                               {4.5, 6.5, 0}, {-2.5, 6.5, 0}, {-2.5, 5, 0}, {0, 5, 0}};
    std::vector<GeoVec3> placed;
    for (const GeoVec3& corner : corners)
        placed.push_back(corner + at);
    return placed;
}

std::vector<GeoVec3> GridOrigins() {
    std::vector<GeoVec3> origins;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            origins.push_back({3.0 + 10.0 * i, 2.0 + 10.0 * j, 0});
    return origins;
}

struct CarveSet {
    explicit CarveSet(double stepz) {
        gCNCConfig = CNCConfig();
        gCNCConfig.UpdateResolution();
        set = static_cast<GCNCCarve*>(
            model.BasePlane()->InsertOwnedAfter(std::make_unique<GCNCCarve>("carve")));
        CNCMachiningParams& p = set->params;
        p.finishToolOn = true;
        p.finishTool.number = 5;
        p.finishTool.dia = 6.0;
        p.finishTool.tip = 0.0;
        p.finishTool.angle = 90.0;
        p.finishTool.feedxy = 10.0;
        p.finishTool.feedz = 5.0;
        p.finish.start = 0.0;
        p.finish.depth = 1.0;
        p.finish.stepz = stepz;
        set->SetFlags(GOF_UNIT, true);
        for (const GeoVec3& origin : GridOrigins()) {
            const std::vector<GeoVec3> corners = LetterCorners(origin);
            for (size_t k = 0; k < corners.size(); ++k)
                set->InsertOwnedAfter(
                    std::make_unique<GLine>(corners[k], corners[(k + 1) % corners.size()], "edge"));
        }
        set->program = &program;
        set->GetRegion(); // the set's region is built once, outside the timing
    }

    void Generate() {
        GCNCCodeResetEmitter();
        GCNCResetToolPosition();
        program.Restart();
        set->GenerateCode();
    }

    GCNCKernova model;
    GCNCCode program;
    GCNCCarve* set = nullptr; // owned by the model
};

void CarveLetters(benchmark::State& state, double stepz) {
    CarveSet carve(stepz);
    carve.Generate();
    if (carve.program.LineCount() < 400) {
        state.SkipWithError("the letters gave no carving");
        return;
    }
    for (auto _ : state) {
        carve.Generate();
        benchmark::DoNotOptimize(carve.program.LineCount());
    }
}

void BM_Carve400LettersOneLevel(benchmark::State& state) {
    CarveLetters(state, 1.0);
}
BENCHMARK(BM_Carve400LettersOneLevel)->Unit(benchmark::kMillisecond);

void BM_Carve400LettersFourLevels(benchmark::State& state) {
    CarveLetters(state, 0.25);
}
BENCHMARK(BM_Carve400LettersFourLevels)->Unit(benchmark::kMillisecond);

// The paths of one level of every letter, each letter its own region as the set splits them.
void BM_CarvePaths400Letters(benchmark::State& state) {
    std::vector<GeoBer> letters;
    for (const GeoVec3& origin : GridOrigins()) {
        std::vector<GeoVec3> corners = LetterCorners(origin);
        corners.push_back(corners.front());
        letters.emplace_back(GeoSegMakePolyline(corners));
    }
    CNCVCutter cutter;
    CNCVCutterDepth(cutter, 6.0, 0.0, 90.0);
    for (auto _ : state) {
        size_t elements = 0;
        for (const GeoBer& letter : letters) {
            CarvePathBuilder builder(cutter, 1.0, 0.01);
            builder.BuildLoop(letter, 0);
            elements += builder.ElementCount();
        }
        if (elements == 0) {
            state.SkipWithError("the letters gave no path");
            break;
        }
        benchmark::DoNotOptimize(elements);
    }
}
BENCHMARK(BM_CarvePaths400Letters)->Unit(benchmark::kMillisecond);

} // namespace
