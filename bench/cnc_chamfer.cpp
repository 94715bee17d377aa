// The chamfer a V-shaped edge tool cuts on the top edge of milled parts: a milling set of many
// small plates, each with square corners and a rounded one, milled outside with a 6 mm end mill
// and chamfered 1 x 1 with a 90-degree tool (whose flank lies along the face) and with a
// 60-degree tool (steeper than the face: levels close enough for the machine's accuracy).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "tests/cnc/MillTestSet.h"

namespace {

constexpr double kPlate = 12.0;
constexpr double kPitch = 26.0; // plate to plate: the end mill's and the V tool's paths stay apart

// A 12 x 12 plate at (x, y), counter-clockwise, its last corner rounded by 3.
GeoSeg Plate(double x, double y) {
    const double r = 3.0;
    const std::vector<GeoSeg> pieces = {
        GeoSegMakeLine({x, y, 0}, {x + kPlate, y, 0}),
        GeoSegMakeLine({x + kPlate, y, 0}, {x + kPlate, y + kPlate, 0}),
        GeoSegMakeLine({x + kPlate, y + kPlate, 0}, {x + r, y + kPlate, 0}),
        GeoSegMakeArcXY(x + r, y + kPlate - r, r, 0.5 * std::numbers::pi, std::numbers::pi),
        GeoSegMakeLine({x, y + kPlate - r, 0}, {x, y, 0}),
    };
    return GeoSegMakeCompound(pieces);
}

struct ChamferJob {
    ChamferJob(int count, double angle) {
        gCNCConfig = CNCConfig();
        gCNCConfig.UpdateResolution();
        gCNCConfig.helix_acc = 0.05;
        set = &AddMill6Set(*model.BasePlane(), "plates", CNCPathOutside, 3.0, 3.0);
        const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
        for (int i = 0; i < count; ++i)
            set->InsertOwnedAfter(std::make_unique<GPath>(Plate((i % columns) * kPitch, (i / columns) * kPitch), "plate"));
        CNCMachiningParams& p = set->params;
        p.edgeToolOn = true;
        p.edgeTool = p.roughTool;
        p.edgeTool.type = CNCToolChamfer;
        p.edgeTool.number = 5;
        p.edgeTool.name = "V";
        p.edgeTool.dia = 10.0;
        p.edgeTool.angle = angle;
        p.edgeTool.tip = 0.0;
        p.edgeType = 1;
        p.edge.radius = 1.0;
        p.edge.chamz = 1.0;
        p.edge.stepxy = 0.25;
        p.edge.dirz = 2;
    }

    GCNCKernova model;
    GCNCMill* set = nullptr; // owned by the model
};

void ChamferPlates(benchmark::State& state, double angle) {
    ChamferJob job(static_cast<int>(state.range(0)), angle);
    job.model.GenerateCode();
    if (!job.model.Program() || job.model.Program()->LineCount() < static_cast<size_t>(state.range(0))) {
        state.SkipWithError("the chamfer job produced no program");
        return;
    }
    for (auto _ : state) {
        job.model.GenerateCode();
        benchmark::DoNotOptimize(job.model.Program()->LineCount());
    }
}

void BM_ChamferPlates90Degrees(benchmark::State& state) {
    ChamferPlates(state, 90.0);
}
BENCHMARK(BM_ChamferPlates90Degrees)->Arg(25)->Unit(benchmark::kMillisecond);

void BM_ChamferPlates60Degrees(benchmark::State& state) {
    ChamferPlates(state, 60.0);
}
BENCHMARK(BM_ChamferPlates60Degrees)->Arg(25)->Unit(benchmark::kMillisecond);

} // namespace
