// The area strategy of the milling set: the levels of roughing and of finishing over one area,
// each level cleared by the pass builder of the path type, and the wall passes of finishing.
#include <cmath>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoBox3.h"

namespace {

double Negative(double value) {
    return -std::fabs(value);
}

// Points the run's stock region at the stock (the stock blank's region, or the box of the area
// grown by 2.0 on every side) while an area is cleared, and nowhere afterwards.
class StockScope {
public:
    explicit StockScope(const GeoBer& stock) { GCNCRun().stockRegion = &stock; }
    ~StockScope() { GCNCRun().stockRegion = nullptr; }
    StockScope(const StockScope&) = delete;
    StockScope& operator=(const StockScope&) = delete;
};

// The stock region of the set's CNC model when its first loop is a closed curve; without one
// the area's box grown by 2.0 on every side, at z = 0.
GeoBer StockOutline(const GCNCMill& set, const GeoBer& region) {
    if (const GCNCKernova* model = GKernovaAsCNC(GObjectKernova(&set)))
        if (GeoBerIsSingleClosedCurve(model->StockRegion()))
            return model->StockRegion();
    GeoBox3 box = GeoBox3Grown(region.BoundingBox3(), 2.0);
    box.zmin = 0.0;
    box.zmax = 0.0;
    return GeoBox3Outline(box);
}

} // namespace

void GCNCMill::MachineArea(GCNCCode& list, const GeoBer& region) {
    const bool face = params.pathType == CNCPathFace;
    // Face milling cuts from the material top down to the start depth, its first level one step
    // below the top. Only without a start depth does it pass once at the top (in the air, and
    // warned about), its levels then counted from the feed start height.
    const bool faceStartSet =
        CNCIsDefined(params.rough.start) && std::fabs(params.rough.start) > 0.01 * gTolerance;
    const double top = face ? (faceStartSet ? 0.0 : params.mstart) : Negative(params.rough.start);
    double bottom = face ? Negative(params.rough.start) : Negative(params.rough.depth);
    // Roughing stops above the floor only for a finishing pass that cuts it; a switched-off
    // allowance leaves the finishing passes their whole band.
    const bool floorAllowance = params.finishOn && params.gapOn && params.gapz > 0.01 * gTolerance;
    if (floorAllowance)
        bottom += params.gapz;
    feedStartZ = params.mstart + top;
    const GeoBer stock = StockOutline(*this, region);
    const StockScope scope(stock);

    const auto cutLevel = [&](double level, CNCPassKind kind) {
        currentLevel = level;
        const GeoBer atLevel = region.TranslatedCopy({0, 0, level});
        switch (params.pathType) {
        case CNCPathCenter:
            CutRegionLoops(list, atLevel, kind);
            break;
        case CNCPathLeft:
        case CNCPathInside:
            CutRegionContour(list, atLevel, kind, false);
            break;
        case CNCPathRight:
        case CNCPathOutside:
            CutRegionContour(list, atLevel, kind, true);
            break;
        case CNCPathPocketParallel:
            EmitOffsetPasses(list, atLevel, kind, true);
            break;
        case CNCPathPocketAxis:
            EmitAxisPasses(list, atLevel, params.rough.angle, kind, kind == CNCPassKind::Rough);
            break;
        case CNCPathExpose:
            EmitLinePasses(list, atLevel, stock.TranslatedCopy({0, 0, level}), params.rough.angle, kind);
            break;
        case CNCPathFace:
            EmitLoopPasses(list, atLevel, params.rough.angle, kind);
            break;
        case CNCPathDrill:
            if (kind == CNCPassKind::Rough)
                EmitOffsetPasses(list, atLevel, kind, true);
            break;
        default:
            break;
        }
        feedStartZ = params.mstart + level;
    };

    if (params.roughOn) {
        SelectRoughTool(list);
        for (double level : GCNCMillLevelsBetween(top, params.rough.stepz, bottom))
            cutLevel(level, CNCPassKind::Rough);
        RetractToRetractHeight(list);
    }
    if (!params.finishOn)
        return;
    const double bottomFinish = CNCIsDefined(params.rough.depth) ? Negative(params.rough.depth) : 0.0;
    SelectFinishTool(list);
    double wallTop = top;
    if (floorAllowance) {
        // The floor left by roughing, then the walls only below it.
        const double roughFloor = currentLevel;
        feedStartZ = roughFloor + params.mstart + params.gapz;
        for (double level : GCNCMillLevelsBetween(roughFloor, params.finish.stepz, bottomFinish))
            cutLevel(level, CNCPassKind::Finish);
        wallTop = roughFloor;
    }
    int side = -1;
    switch (params.pathType) {
    case CNCPathLeft:
    case CNCPathInside:
    case CNCPathPocketParallel:
    case CNCPathPocketAxis:
        side = 0;
        break;
    case CNCPathRight:
    case CNCPathOutside:
    case CNCPathExpose:
        side = 1;
        break;
    default:
        break;
    }
    feedStartZ = wallTop + params.mstart;
    if (side >= 0) {
        for (double level : GCNCMillLevelsBetween(wallTop, params.finish.stepz, bottomFinish)) {
            currentLevel = level;
            CutRegionContour(list, region.TranslatedCopy({0, 0, level}), CNCPassKind::Finish, side == 1);
            feedStartZ = params.mstart + level;
        }
    }
    RetractToRetractHeight(list);
}
