// The engraving set: construction, the tool offsets of its two tools, the pocket levels, the
// V-carving levels with the clearing of their bottom, and the engraving marker.
#include "cnc/GCNCCarve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "cnc/CarvePathBuilder.h"
#include "cnc/GCNCCodeEmit.h"
#include "cnc/GCNCSetCommon.h"
#include "cncconfig/CNCTexts.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"

namespace {

// The number the next default name of an engraving set gets.
constexpr GNameCounter gCNCCarveNameCounter{1};

double Fine() {
    return 0.01 * gTolerance;
}

double Negative(double value) {
    return -std::fabs(value);
}

// The region offset about +Z (positive shrinks it); the source is left as it is.
GeoBer OffsetRegion(const GeoBer& region, double distance) {
    GeoBer source = region;
    return GeoBerOffset(source, distance, gUnitZ).region;
}

bool HasClosedLoop(const GeoBer& region) {
    return std::any_of(region.segments.begin(), region.segments.end(),
                       [](const GeoSeg& loop) { return loop.IsValid() && loop.IsClosed(); });
}

} // namespace

GCNCCarve::GCNCCarve(std::string_view name) : GCNCMill(name) {
    params.roughOn = false;
    params.finishOn = true;
    params.pathType = CNCPathPocketParallel;
}

GCNCCarve::GCNCCarve(const GeoVec3& markerPosition, std::string_view name) : GCNCMill(markerPosition, name) {
    params.roughOn = false;
    params.finishOn = true;
    params.pathType = CNCPathPocketParallel;
}

GCNCCarve::GCNCCarve(const GCNCMill& mill) : GCNCMill(mill) {}

std::unique_ptr<GObject> GCNCCarve::Clone() const {
    std::unique_ptr<GCNCCarve> copy(new GCNCCarve(*this));
    copy->CopyChildrenFrom(*this);
    return copy;
}

std::string GCNCCarve::MakeDefaultName() {
    return BuildDefaultName(gTextNameCarve, gCNCCarveNameCounter);
}

void GCNCCarve::SetDefaultName() {
    AssignDefaultName(gTextNameCarve, gCNCCarveNameCounter);
}

double GCNCCarve::ToolOffset(CNCPassKind kind, bool negate, double& largest) const {
    if (kind == CNCPassKind::Rough)
        return GCNCMill::ToolOffset(kind, negate, largest);
    const double offset = negate ? -params.finish.stepxy : params.finish.stepxy;
    largest = offset;
    return offset;
}

CNCVCutter GCNCCarve::Cutter() const {
    CNCVCutter cutter;
    const double tip = CNCIsDefined(params.finishTool.tip) ? params.finishTool.tip : 0.0;
    CNCVCutterDepth(cutter, params.finishTool.dia, tip, params.finishTool.angle);
    return cutter;
}

double GCNCCarve::CarveStep() const {
    const CNCVCutter cutter = Cutter();
    const double step = CNCIsDefined(params.finish.stepz) ? std::fabs(params.finish.stepz) : 0.0;
    // No level is deeper than the V: below it the cutter's flanks no longer follow the contour.
    // A step that cannot advance takes the V's whole depth.
    if (cutter.depth < step || step < Fine())
        return cutter.depth;
    return step;
}

// ---- Generation -------------------------------------------------------------------------------

void GCNCCarve::GenerateForObject(GCNCCode& list, GObject& object) {
    if (HandleNonContourChild(list, object))
        return;
    const CNCStepParams& pocket = params.rough;
    if (params.roughOn &&
        !(CNCIsDefined(pocket.start) && CNCIsDefined(pocket.depth) && CNCIsDefined(pocket.stepz)))
        return;
    if (params.edgeType != 0 && !CNCIsDefined(params.edge.start))
        return;
    // Carving needs its depth and its step, and the V's width and angle; without them there is
    // nothing sound to cut.
    const CNCStepParams& carve = params.finish;
    if (params.finishOn &&
        !(CNCIsDefined(carve.start) && CNCIsDefined(carve.depth) && CNCIsDefined(carve.stepz)))
        return;
    if ((params.finishOn || params.roughOn) &&
        !(CNCIsDefined(params.finishTool.dia) && CNCIsDefined(params.finishTool.angle)))
        return;
    objectName = object.Name();
    GObject* target = GCNCSetObjectToCut(*this, list, object, params.pathType == CNCPathDrill);
    if (!target)
        return;
    const GeoBer region = MachiningRegion(*target);
    if (region.segments.empty())
        return;
    if (!GeoBerAllSegmentsClosed(region)) {
        ReportGeometry(list, object, gTextErrorCncOpen.Text());
        return;
    }
    GCNCRun().emitter.workTexts[1] = object.Name();
    feedStartZ = params.mstart;
    SetTabTops(Negative(pocket.depth), region);
    CutPocketLevels(list, region);
    CarveLevels(list, region);
    GCNCCodeEmitProcessesOff(list);
    RetractToRetractHeight(list);
}

void GCNCCarve::CutPocketLevels(GCNCCode& list, const GeoBer& region) {
    if (!params.roughOn)
        return;
    const double top = Negative(params.rough.start);
    const double bottom = Negative(params.rough.depth);
    // The pocket's wall recedes as the V widens, so the V never meets a wall it cannot follow.
    const double slope = std::tan(0.5 * Cutter().angle * std::numbers::pi / 180.0);
    SelectRoughTool(list);
    // The first descent feeds from above the material top: a start depth says where cutting
    // begins, not that the material above it is gone.
    feedStartZ = params.mstart;
    GeoBer work = region;
    double previous = top;
    for (const double level : GCNCMillLevelsBetween(top, params.rough.stepz, bottom)) {
        currentLevel = level;
        work = OffsetRegion(work, (previous - level) * slope);
        if (!HasClosedLoop(work))
            break;
        const GeoBer atLevel = work.TranslatedCopy({0, 0, level});
        if (params.pathType == CNCPathPocketParallel)
            EmitOffsetPasses(list, atLevel, CNCPassKind::Rough, true);
        else if (params.pathType == CNCPathPocketAxis)
            EmitAxisPasses(list, atLevel, params.rough.angle, CNCPassKind::Rough, true);
        previous = level;
        // The next level lies inside this one's pocket: its approach may come down to here.
        feedStartZ = level + params.mstart;
        if (GeoAbortRequested())
            break;
    }
    RetractToRetractHeight(list);
}

void GCNCCarve::CarveLevels(GCNCCode& list, const GeoBer& region) {
    if (!params.finishOn)
        return;
    const double depth = Negative(params.finish.depth);
    const double step = CarveStep();
    const double tolerance = std::fabs(params.tol);
    const double poolRadius =
        CNCIsDefined(params.roughTool.dia) ? 0.5 * std::fabs(params.roughTool.dia) : 0.0;
    const double tipRadius =
        CNCIsDefined(params.finishTool.tip) ? 0.5 * std::fabs(params.finishTool.tip) : 0.0;
    const CNCVCutter cutter = Cutter();
    GeoBer work = region;
    // The paths are those of the tip's edge; its centre runs half the tip further in.
    if (tipRadius >= Fine())
        work = OffsetRegion(work, tipRadius);
    const double travelFeedStart = params.mstart;
    SelectTool(list, params.finishTool, CNCPassKind::Finish);
    for (const GeoBer& part : GeoBerSplitIntoRegions(work).regions) {
        GeoVec3 last = gUndefinedPoint;
        GeoBer level = part;
        double previous = 0.0;
        bool reachedDepth = false;
        // The V's flanks reach up to the material top, so the levels count from there to the
        // depth whatever the start depth says.
        if (cutter.halfWidth > Fine()) {
            for (const double z : GCNCMillLevelsBetween(0.0, step, depth)) {
                const double cut = previous - z;
                currentLevel = z;
                for (unsigned i = 0; i < level.Count(); ++i) {
                    if (GeoAbortRequested())
                        break;
                    EmitCarveLoop(list, level, i, cutter, cut, tolerance, last);
                }
                const double width = cut < cutter.depth ? cut / cutter.cotHalfAngle : cutter.halfWidth;
                level = OffsetRegion(level, width);
                level.Translate({0, 0, -cut});
                previous = z;
                reachedDepth = std::fabs(z - depth) <= Fine();
                if (GeoAbortRequested() || !HasClosedLoop(level))
                    break;
            }
        }
        currentLevel = depth;
        if (!reachedDepth || !HasClosedLoop(level)) {
            RetractToRetractHeight(list);
            if (GeoAbortRequested())
                break;
            continue;
        }
        GeoBer bottom = level;
        if (params.roughOn && poolRadius > 0.0) {
            // What the pocket tool reached is gone already.
            const GeoBer reached = OffsetRegion(OffsetRegion(bottom, poolRadius), -poolRadius);
            if (HasClosedLoop(reached))
                bottom = bottom.Difference(reached).region;
        }
        const bool stepOver = CNCIsDefined(params.finish.stepxy) && params.finish.stepxy > gTolerance;
        feedStartZ = travelFeedStart; // the bottom's middle is still at the material top
        if (stepOver && HasClosedLoop(bottom)) {
            if (params.pathType == CNCPathPocketParallel)
                EmitOffsetPasses(list, bottom, CNCPassKind::Finish, false);
            else if (params.pathType == CNCPathPocketAxis)
                EmitAxisPasses(list, bottom, params.finish.angle, CNCPassKind::Finish, true);
        }
        RetractToRetractHeight(list);
        if (GeoAbortRequested())
            break;
    }
}

void GCNCCarve::EmitCarveLoop(GCNCCode& list, const GeoBer& level, unsigned loopIndex,
                              const CNCVCutter& cutter, double step, double tolerance, GeoVec3& last) {
    CarvePathBuilder builder(cutter, step, tolerance);
    builder.BuildLoop(level, loopIndex);
    const std::vector<GeoSeg>& elements = builder.Elements();
    if (elements.empty())
        return;
    const size_t first = builder.NearestElement(last);
    const CNCMotionKind motion = CNCMotionOf(CNCPassKind::Finish);
    // Every descent feeds from above the material top: between the strokes the material stands
    // to its full height.
    feedStartZ = params.mstart;
    // A helix turns about an axis beside the start of the stroke and would cut its walls: the V
    // goes straight down there instead. Ramps and swings stay on the stroke.
    const int32_t entryMode = params.entryMode;
    if (entryMode == 2)
        params.entryMode = 1;
    const GeoSeg entry = BuildEntrySegment(elements[first], CNCPassKind::Finish, -1.0);
    params.entryMode = entryMode;
    if (entry.IsValid()) {
        RapidTo(list, CurrentToolPosition(), entry.StartPoint());
        EmitPath(list, entry, motion);
    } else {
        RapidTo(list, CurrentToolPosition(), elements[first].StartPoint());
    }
    // Neighbouring elements meet within the tolerance of the medial search; a larger gap is
    // crossed above the material.
    const double joinable = std::max(tolerance, 2.0 * gTolerance);
    for (size_t k = 0; k < elements.size() && !GeoAbortRequested(); ++k) {
        const GeoSeg& element = elements[(first + k) % elements.size()];
        const GeoVec3 at = CurrentToolPosition();
        const GeoVec3 start = element.StartPoint();
        const double gap = GeoVec3Distance(at, start);
        if (gap > joinable) {
            const GeoVec3 above{start.x, start.y, params.mstart};
            RapidTo(list, at, above);
            EmitPath(list, GeoSegMakeLine(above, start), motion);
        } else if (gap > Fine()) {
            EmitPath(list, GeoSegMakeLine(at, start), motion);
        }
        EmitPath(list, element, motion);
    }
}

// ---- Drawing ----------------------------------------------------------------------------------

namespace {

// One polyline: the V bit's outline, its tip and the flutes.
constexpr std::array<GeoVec3, 38> kCarveMarker = {{
    {2.067, 5.139, 0},  {0.988, 5.806, 0},  {-0.132, 5.999, 0}, {-1.301, 5.629, 0}, {-2.266, 4.677, 0},
    {-2.681, 3.585, 0}, {-2.681, 2.415, 0}, {-2.266, 1.323, 0}, {-1.301, 0.371, 0}, {-0.132, 0.001, 0},
    {0.988, 0.194, 0},  {2.067, 0.861, 0},  {1.084, 1.745, 0},  {1.282, 0.873, 0},  {0.743, 0.442, 0},
    {-0.031, 0.235, 0}, {-0.949, 0.576, 0}, {-1.711, 1.529, 0}, {-1.995, 2.525, 0}, {-1.995, 3.475, 0},
    {-1.711, 4.471, 0}, {-0.949, 5.424, 0}, {-0.031, 5.765, 0}, {0.743, 5.558, 0},  {1.282, 5.127, 0},
    {2.067, 5.139, 0},  {1.084, 4.255, 0},  {0.581, 5.264, 0},  {-0.021, 5.499, 0}, {-0.698, 5.112, 0},
    {-1.068, 4.312, 0}, {-1.226, 3.442, 0}, {-1.226, 2.558, 0}, {-1.068, 1.688, 0}, {-0.698, 0.888, 0},
    {-0.021, 0.501, 0}, {0.581, 0.736, 0},  {1.084, 1.745, 0},
}};

} // namespace

void GCNCDrawCarveMarker(GDevice& device, const GeoAxes& frame, double size) {
    std::array<GeoVec3, kCarveMarker.size()> placed;
    for (size_t i = 0; i < kCarveMarker.size(); ++i)
        placed[i] = GeoVec3ToGlobal(kCarveMarker[i] * size, frame);
    device.DrawPolyline(static_cast<int>(placed.size()), placed.data());
}

void GCNCCarve::Draw(GDevice& device) {
    if (IsDisplayed() && !HasDisplay(GDF_OUTPUT) && GeoVec3IsValid(position)) {
        device.SwapPen(GetEffectivePen());
        scale = 0.7 * device.GetMarkUnit();
        GCNCDrawCarveMarker(device, GeoAxesInitAt(position), scale);
    }
    GCNCSet::Draw(device);
}

void GCNCCarve::Output(GDevice& device) {
    GCNCSet::Output(device);
}
