// The pocket passes of the milling set: a plunge where the tool fills the pocket exactly, the
// spiral of semicircles of a circular pocket, and contour-parallel loops from the middle of a
// pocket toward its walls and islands.
#include <algorithm>
#include <cmath>

#include "cnc/CNCOffsetTree.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"

namespace {

double Fine() {
    return 0.01 * gTolerance;
}

// The entry mode and helix diameter of the set, put back when the scope ends: an entry may
// change both for itself alone.
class EntryValuesScope {
public:
    explicit EntryValuesScope(CNCMachiningParams& params)
        : params_(params), mode_(params.entryMode), diameter_(params.diameter) {}
    ~EntryValuesScope() { Restore(); }
    EntryValuesScope(const EntryValuesScope&) = delete;
    EntryValuesScope& operator=(const EntryValuesScope&) = delete;
    void Restore() {
        params_.entryMode = mode_;
        params_.diameter = diameter_;
    }
    int32_t Mode() const { return mode_; }

private:
    CNCMachiningParams& params_;
    int32_t mode_;
    double diameter_;
};

// The step over of the kind's passes; 0 when it cannot advance.
double StepOver(const GCNCMill& set, CNCPassKind kind) {
    const double step = kind == CNCPassKind::Finish ? set.params.finish.stepxy : set.params.rough.stepxy;
    return CNCIsDefined(step) && step > gTolerance ? step : 0.0;
}

// The centre of a region that is one full circle of the radius `offset`, else the undefined
// point: there the tool fills the pocket and plunges once.
GeoVec3 PocketPlungeCentre(const GeoBer& region, double offset) {
    if (!GeoBerIsFullCircle(region))
        return gUndefinedPoint;
    const GeoSeg& circle = region.segments.front();
    return std::fabs(circle.Radius() - offset) <= Fine() ? circle.Center() : gUndefinedPoint;
}

bool FirstLoopClosed(const GeoBer& region) {
    return !region.segments.empty() && region.segments.front().IsValid() &&
           region.segments.front().IsClosed();
}

void EnterAt(GCNCMill& set, GCNCCode& list, const GeoSeg& reference, CNCPassKind kind) {
    const GeoSeg entry = set.BuildEntrySegment(reference, kind, -1.0);
    if (entry.IsValid()) {
        set.RapidTo(list, set.CurrentToolPosition(), entry.StartPoint());
        set.EmitPath(list, entry, CNCMotionOf(kind));
    } else {
        set.RapidTo(list, set.CurrentToolPosition(), reference.StartPoint());
    }
}

// Semicircles of growing radius about the circle's centre, alternating sides and each
// continuing the one before tangentially, out to the circle; then one full turn on it and a
// helix up toward the centre.
void MillCircularPocket(GCNCMill& set, GCNCCode& list, const GeoSeg& circle, CNCPassKind kind, double step) {
    const double half = 0.5 * step;
    if (!(half > 0.0))
        return;
    const double radius = circle.Radius();
    const GeoVec3 centre = circle.Center();
    const bool reversed = set.IsReversed(kind);
    CNCMachiningParams& params = set.params;
    EntryValuesScope saved(params);
    double h = 0.0;
    if (params.entryMode == 4) {
        params.entryMode = 2;
        params.diameter = 2.0 * std::min(step, radius);
    }
    if (saved.Mode() == 2 || saved.Mode() == 4) {
        // The helix within the tool's limits like every other helix, and within the pocket;
        // where even the smallest helix the tool allows is wider, the tool goes straight down.
        h = std::min(set.HelixRadius(kind), radius);
        params.diameter = 2.0 * h;
        if (set.HelixRadius(kind) > radius + Fine()) {
            params.entryMode = 1;
            h = 0.0;
        }
    }
    const GeoVec3 first = reversed ? GeoVec3{-1, 0, 0} : GeoVec3{1, 0, 0};
    const GeoVec3 start = centre + first * h;
    EnterAt(set, list, GeoSegMakeLineByVector(start, gUnitY * radius), kind);
    saved.Restore();

    const CNCMotionKind motion = CNCMotionOf(kind);
    double r = std::min(radius, half + h);
    int n = reversed ? 1 : 2;
    GeoSeg arc = GeoSegMakeArcStartDirEnd(start, gUnitY, centre + first * -r);
    set.EmitPath(list, arc, motion);
    const auto nextArc = [&] {
        const GeoVec3 side = (n % 2 == 1) ? GeoVec3{-1, 0, 0} : GeoVec3{1, 0, 0};
        ++n;
        arc = GeoSegMakeTangentArcFrom(arc, centre + side * r);
        set.EmitPath(list, arc, motion);
    };
    while (r < radius - Fine() && !GeoAbortRequested()) {
        r = std::min(radius, r + half);
        nextArc();
    }
    nextArc();
    nextArc();
    const GeoSeg exit =
        GeoSegMakeTangentHelix(arc.EndPoint(), arc.EndTangent(), centre + GeoVec3{0, 0, params.mstart});
    set.EmitPath(list, exit, motion);
}

// The offset chains of the region, each entered at its innermost loop and cut out to its wall
// or island with straight links between the loops.
void MillContourParallel(GCNCMill& set, GCNCCode& list, const GeoBer& region, CNCPassKind kind, double step) {
    if (!FirstLoopClosed(region) || !(step > gTolerance))
        return;
    GeoVec3 position = set.CurrentToolPosition();
    if (!GeoVec3IsValid(position))
        position = gZeroVector;
    CNCOffsetSeqList sequences = CNCOffsetSequencesInCuttingOrder(region, step, position);
    CNCMachiningParams& params = set.params;
    const double savedDiameter = params.diameter;
    const CNCMotionKind motion = CNCMotionOf(kind);
    for (auto& sequence : sequences) {
        if (GeoAbortRequested())
            break;
        if (set.IsReversed(kind))
            sequence->Reverse();
        const GeoSeg reference = sequence->FirstSegment();
        {
            const EntryValuesScope restoreAfterEntry(params);
            if (params.entryMode == 2) {
                // A helix where there is no room for it shrinks, or becomes a ramp along the loop.
                const double room = GeoBerDistanceXY(region, reference.StartPoint());
                if (room < savedDiameter) {
                    if (room < 0.2 * step)
                        params.entryMode = 4;
                    else
                        params.diameter = room;
                }
            }
            EnterAt(set, list, reference, kind);
        }
        GeoVec3 p = sequence->startPoint;
        for (const CNCOffsetLoopNode* node = sequence->FirstLoop(); node; node = node->next.get()) {
            if (GeoAbortRequested())
                break;
            const GeoVec3 s = node->loop.StartPoint();
            if (!GeoVec3Equal(s, p))
                set.EmitPath(list, GeoSegMakeLine(p, s), motion);
            set.EmitPath(list, node->loop, motion);
            p = s;
        }
        set.SetCurrentToolPosition(sequence->endPoint);
    }
}

} // namespace

void GCNCMill::EmitPassApproach(GCNCCode& list, const GeoVec3& point, CNCPassKind kind) {
    const GeoVec3 above{point.x, point.y, feedStartZ};
    const GeoVec3 clear{point.x, point.y, params.mstart};
    RapidTo(list, CurrentToolPosition(), above);
    EmitPath(list, GeoSegMakeLine(above, point), CNCMotionOf(kind));
    EmitPath(list, GeoSegMakeLine(point, clear), CNCMotionKind::Rapid);
}

void GCNCMill::EmitOffsetPasses(GCNCCode& list, const GeoBer& region, CNCPassKind kind, bool offsetFlag) {
    if (!FirstLoopClosed(region))
        return;
    double largest = 0.0;
    double roughOffset = 0.0;
    double finishOffset = 0.0;
    if (kind == CNCPassKind::Rough || offsetFlag)
        roughOffset = ToolOffset(CNCPassKind::Rough, false, largest);
    if (kind == CNCPassKind::Finish || offsetFlag)
        finishOffset = ToolOffset(CNCPassKind::Finish, false, largest);
    // The finishing tool clears the floor but keeps off the walls, which it cuts later.
    if (params.gapOn && params.gapxy > 0.0)
        finishOffset += params.gapxy;
    if (kind == CNCPassKind::Rough) {
        const GeoVec3 centre = PocketPlungeCentre(region, roughOffset);
        if (GeoVec3IsValid(centre)) {
            EmitPassApproach(list, centre, kind);
            return;
        }
        const GeoBer toolCentre = GCNCOffsetRegionForTool(region, false, roughOffset, largest);
        if (!FirstLoopClosed(toolCentre))
            return;
        if (GeoBerIsFullCircle(toolCentre) && toolCentre.segments.front().Radius() > Fine())
            MillCircularPocket(*this, list, toolCentre.segments.front(), kind, StepOver(*this, kind));
        else
            MillContourParallel(*this, list, toolCentre, kind, StepOver(*this, kind));
        return;
    }
    if (kind != CNCPassKind::Finish)
        return;
    const GeoBer toolCentre = std::fabs(finishOffset) < Fine() && !offsetFlag
                                  ? region
                                  : GCNCOffsetRegionForTool(region, false, finishOffset, largest);
    if (!FirstLoopClosed(toolCentre))
        return;
    if (GeoBerIsFullCircle(toolCentre) &&
        toolCentre.segments.front().Radius() > Fine() + 0.5 * ToolDiameter(CNCPassKind::Finish))
        MillCircularPocket(*this, list, toolCentre.segments.front(), kind, StepOver(*this, kind));
    else
        MillContourParallel(*this, list, toolCentre, kind, StepOver(*this, kind));
}
