// The hole and thread cycles of the drilling set: peck drilling and level-wise milling of the
// core hole and the counterbore, the edge stage on the rim, and inner and outer threads milled on
// half-turn helix pieces with their leads.
#include <algorithm>
#include <cmath>

#include "cnc/GCNCBore.h"
#include "cnc/GCNCCodeEmit.h"
#include "cncconfig/CNCConfig.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"

namespace {

double Fine() {
    return 0.01 * gTolerance;
}

double Level(double depth) {
    return -std::fabs(depth);
}

GeoVec3 Horizontal(const GeoVec3& vector) {
    const double length = std::hypot(vector.x, vector.y);
    if (length < Fine())
        return gUndefinedPoint;
    return {vector.x / length, vector.y / length, 0.0};
}

// A full circle about the point at its height, as a region of one counter-clockwise loop.
GeoBer CircleRegion(const GeoVec3& centre, double radius) {
    GeoBer region(GeoSegMakeCircleRadius(centre, radius));
    region.normal = gUnitZ;
    return region;
}

// The levels of one radial pass from `from` to `to` in steps of `half` (half a pitch), the last
// clamped to `to`: each pair is one helix piece.
std::vector<std::pair<double, double>> HalfTurnLevels(double from, double to, double half) {
    std::vector<std::pair<double, double>> levels;
    const double direction = to < from ? -1.0 : 1.0;
    // The count is fixed before the loop, so no rounding keeps it from ending.
    const auto count = static_cast<size_t>(std::ceil(std::fabs(to - from) / half - Fine() / half));
    double level = from;
    for (size_t i = 0; i < count; ++i) {
        const double next = i + 1 == count ? to : from + direction * half * static_cast<double>(i + 1);
        levels.emplace_back(level, next);
        level = next;
    }
    return levels;
}

// The horizontal line through the point along the tangent's horizontal part, from the radius
// out to the approach radius (a tangent of the circle of that radius about the axis), running
// into the point (sense -1) or away from it (+1). Empty when there is no room or no direction.
GeoSeg StraightLead(const GeoVec3& point, const GeoVec3& tangent, double radius, double approachRadius,
                    double sense) {
    const GeoVec3 along = Horizontal(tangent);
    if (!GeoVec3IsValid(along) || approachRadius <= radius + Fine())
        return GeoSeg();
    const GeoVec3 far =
        point + along * (sense * std::sqrt(approachRadius * approachRadius - radius * radius));
    return sense < 0.0 ? GeoSegMakeLine(far, point) : GeoSegMakeLine(point, far);
}

} // namespace

// ---- Leads ------------------------------------------------------------------------------------

GeoSeg ThreadLeadInLine(const GeoSeg& helix, double approachRadius) {
    return StraightLead(helix.StartPoint(), helix.StartTangent(), helix.Radius(), approachRadius, -1.0);
}

GeoSeg ThreadLeadOutLine(const GeoSeg& helix, double approachRadius) {
    return StraightLead(helix.EndPoint(), helix.EndTangent(), helix.Radius(), approachRadius, 1.0);
}

GeoSeg ThreadLeadInArc(const GeoSeg& helix, const GeoVec3& centre) {
    const GeoVec3 tangent = Horizontal(helix.StartTangent());
    const GeoVec3 start = helix.StartPoint();
    if (!GeoVec3IsValid(tangent))
        return GeoSeg();
    // Leaving the centre against the helix's way makes the arc arrive along it.
    return GCNCHalfCircleTo({centre.x, centre.y, start.z}, start, tangent * -1.0);
}

GeoSeg ThreadLeadOutArc(const GeoSeg& helix, const GeoVec3& centre) {
    // The end tangent of a helix climbs; an arc along it would leave the horizontal plane and
    // be written as a flat arc all the same, so the lead-out takes its horizontal part.
    const GeoVec3 tangent = Horizontal(helix.EndTangent());
    const GeoVec3 end = helix.EndPoint();
    if (!GeoVec3IsValid(tangent))
        return GeoSeg();
    return GCNCHalfCircleTo(end, {centre.x, centre.y, end.z}, tangent);
}

// ---- Stages -----------------------------------------------------------------------------------

void GCNCBore::EmitHoleCycles(GCNCCode& list) {
    const double step = Level(params.rough.stepz);
    if (params.roughOn) {
        SelectRoughTool(list);
        if (bore.sink && CNCDepthsDiffer(bore.t0, bore.t1)) {
            // The section's top is the counterbore's top itself; DrillHoleSection adds the
            // clearance above it once.
            for (const GeoVec3& hole : holes) {
                if (GeoAbortRequested())
                    return;
                DrillHoleSection(list, hole, Level(bore.t0), step, Level(bore.t1), 0.5 * bore.ds);
            }
        }
        if (CNCDepthsDiffer(bore.t1, bore.t3)) {
            for (const GeoVec3& hole : holes) {
                if (GeoAbortRequested())
                    return;
                DrillHoleSection(list, hole, Level(bore.t1), step, Level(bore.t3), 0.5 * bore.dc);
            }
        }
    }
    if (params.edgeType != 0) {
        SelectEdgeTool(list);
        const double radius = 0.5 * (CNCIsDefined(bore.ds) ? bore.ds : bore.dn);
        if (radius > Fine()) {
            for (const GeoVec3& hole : holes) {
                if (GeoAbortRequested())
                    return;
                MachineOffset(list, CircleRegion({hole.x, hole.y, 0.0}, radius));
            }
        }
    }
    if (params.finishOn && CNCDepthsDiffer(bore.t1, bore.t2)) {
        SelectFinishTool(list);
        for (const GeoVec3& hole : holes) {
            if (GeoAbortRequested())
                return;
            MillInnerThread(list, hole);
        }
    }
}

void GCNCBore::EmitFinishCycles(GCNCCode& list) {
    if (!CNCDepthsDiffer(bore.t1, bore.t2))
        return;
    SelectFinishTool(list);
    for (const GeoVec3& hole : holes) {
        if (GeoAbortRequested())
            return;
        MillOuterThread(list, hole);
    }
}

// ---- Core hole and counterbore ----------------------------------------------------------------

void GCNCBore::DrillHoleSection(GCNCCode& list, const GeoVec3& hole, double top, double step, double bottom,
                                double radius) {
    const double tol = Fine();
    if (std::fabs(step) < tol)
        step = -std::fabs(bottom - top);
    // The full-retract depth and the backstep are lengths, taken as magnitudes like the depths:
    // a negative backstep must never become a rapid down into the material.
    const double fullRetract = std::fabs(bore.rt);
    if (CNCIsDefined(bore.rt) && fullRetract >= std::fabs(step) - tol &&
        fullRetract < std::fabs(bottom - top) - tol) {
        // Chunks of the full-retract depth, each with its own pecks and its own retract.
        for (double chunkTop = top; chunkTop > bottom + tol; chunkTop -= fullRetract)
            DrillHoleSection(list, hole, chunkTop, step, std::max(bottom, chunkTop - fullRetract), radius);
        return;
    }
    const double savedRetract = retractZ;
    feedStartZ = top + params.mstart;
    const double end = bottom + step;
    // The levels are counted before the loop, so rounding cannot add or drop one.
    const double levelsAbove = step < 0.0 ? std::ceil((top - end - tol) / -step) - 1.0 : 0.0;
    const auto count = static_cast<size_t>(std::max(levelsAbove, 0.0));
    for (size_t k = 1; k <= count && !GeoAbortRequested(); ++k) {
        const double z = std::max(bottom, top + step * static_cast<double>(k));
        currentLevel = z;
        retractZ = z;
        if (bore.drill) {
            RapidTo(list, CurrentToolPosition(), {hole.x, hole.y, feedStartZ});
            // Each peck ends at its level; the chip-break interval is a magnitude, so a value
            // entered as negative cannot stop the drill short of the level.
            EmitPath(list, GeoSegMakeLine({hole.x, hole.y, feedStartZ}, {hole.x, hole.y, z}),
                     CNCMotionKind::Rough);
            if (CNCIsDefined(bore.bs)) {
                const double back = z + std::fabs(bore.bs);
                EmitPath(list, GeoSegMakeLine({hole.x, hole.y, z}, {hole.x, hole.y, back}),
                         CNCMotionKind::Rapid);
                retractZ = back;
            }
        } else {
            MillHoleLevel(list, hole, z, radius);
        }
        feedStartZ = retractZ;
    }
    const GeoVec3 at = CurrentToolPosition();
    if (GeoVec3IsValid(at))
        EmitPath(list, GeoSegMakeLine(at, {at.x, at.y, params.bstep}), CNCMotionKind::Rapid);
    retractZ = savedRetract;
}

// ---- Threads ----------------------------------------------------------------------------------

std::vector<std::vector<GeoSeg>> GCNCBore::ThreadPasses(const GeoVec3& hole, bool outer) const {
    std::vector<std::vector<GeoSeg>> passes;
    const double toolDiameter = ToolDiameter(CNCPassKind::Finish);
    if (!CNCIsDefined(toolDiameter) || !CNCIsDefined(bore.dn) || !CNCIsDefined(bore.dc) ||
        CNCBoreThreadFault(bore, params.finish.stepxy, gCNCConfig.resolution))
        return passes;
    const double side = outer ? 1.0 : -1.0;
    const double nominal = 0.5 * (bore.dn + side * toolDiameter);
    const double core = 0.5 * (bore.dc + side * toolDiameter);
    if (nominal < 0.0 || core < 0.0 || std::fabs(core - nominal) <= Fine())
        return passes;
    const double span = nominal - core;
    const auto count = static_cast<long>(std::ceil(span / params.finish.stepxy - Fine()));
    if (span <= 0.0 || count < 1)
        return passes;
    const double radialStep = span / static_cast<double>(count);
    // A document may hold the thread's depths the wrong way round: it still runs from the
    // higher to the lower level.
    const double top = std::max(Level(bore.t1), Level(bore.t2));
    const double bottom = std::min(Level(bore.t1), Level(bore.t2));
    const double half = 0.5 * bore.p;
    const bool goingDown = bore.down;
    const double startLevel = goingDown ? top : bottom;
    const double endLevel = goingDown ? bottom : top;
    const std::vector<std::pair<double, double>> levels = HalfTurnLevels(startLevel, endLevel, half);
    // Counter-clockwise seen from above when the tool climbs a right-hand thread or descends a
    // left-hand one.
    const double sense = (bore.left ? -1.0 : 1.0) * (goingDown ? -1.0 : 1.0);
    const GeoVec3 axis{0.0, 0.0, sense};
    const double climbPerTurn = goingDown ? -bore.p : bore.p;
    const double approach = nominal + 0.05 * toolDiameter;
    for (long k = 1; k <= count; ++k) {
        // Inner passes grow from the core hole out to the nominal radius, outer passes move in
        // from the nominal radius to the root; the last one lands on its radius exactly.
        const double radius = k == count ? (outer ? core : nominal)
                                         : (outer ? nominal - radialStep * static_cast<double>(k)
                                                  : core + radialStep * static_cast<double>(k));
        std::vector<GeoSeg> pass;
        std::vector<GeoSeg> pieces;
        for (size_t i = 0; i < levels.size(); ++i) {
            const auto [from, to] = levels[i];
            const double x = i % 2 == 0 ? hole.x + radius : hole.x - radius;
            // Along the axis the helix climbs sense x climb per turn; the rise along it is
            // positive, so the piece runs from its start point onward.
            pieces.push_back(GeoSegMakeHelix({hole.x, hole.y, from}, axis, {x, hole.y, from},
                                             sense * climbPerTurn, sense * (to - from)));
        }
        if (pieces.empty())
            continue;
        const GeoVec3 centre{hole.x, hole.y, startLevel};
        pass.push_back(outer ? ThreadLeadInLine(pieces.front(), approach)
                             : ThreadLeadInArc(pieces.front(), centre));
        pass.insert(pass.end(), pieces.begin(), pieces.end());
        pass.push_back(outer ? ThreadLeadOutLine(pieces.back(), approach)
                             : ThreadLeadOutArc(pieces.back(), centre));
        passes.push_back(std::move(pass));
    }
    return passes;
}

void GCNCBore::MillInnerThread(GCNCCode& list, const GeoVec3& hole) {
    MillThread(list, hole, false);
}

void GCNCBore::MillOuterThread(GCNCCode& list, const GeoVec3& hole) {
    MillThread(list, hole, true);
}

void GCNCBore::MillThread(GCNCCode& list, const GeoVec3& hole, bool outer) {
    const std::vector<std::vector<GeoSeg>> passes = ThreadPasses(hole, outer);
    if (passes.empty())
        return;
    const double top = std::max(Level(bore.t1), Level(bore.t2));
    const double bottom = std::min(Level(bore.t1), Level(bore.t2));
    const double startLevel = bore.down ? top : bottom;
    for (const std::vector<GeoSeg>& pass : passes) {
        if (GeoAbortRequested())
            break;
        // Rapids end at the feed start height above the thread; the tool feeds down from there to
        // the start of the pass.
        feedStartZ = top + params.mstart;
        const GeoSeg& leadIn = pass.front();
        const GeoVec3 approach = !leadIn.IsValid() ? pass[1].StartPoint()
                                 : outer           ? leadIn.StartPoint()
                                                   : GeoVec3{hole.x, hole.y, startLevel};
        RapidTo(list, CurrentToolPosition(), approach);
        const GeoVec3 above = CurrentToolPosition();
        if (above.z > approach.z + Fine())
            EmitPath(list, GeoSegMakeLine(above, approach), CNCMotionKind::Finish);
        for (size_t i = 0; i < pass.size(); ++i) {
            if (i > 0 && i + 1 < pass.size())
                currentLevel = pass[i].StartPoint().z;
            EmitPathIfValid(list, pass[i], CNCMotionKind::Finish);
        }
    }
    const GeoVec3 at = CurrentToolPosition();
    if (GeoVec3IsValid(at))
        EmitPath(list, GeoSegMakeLine(at, {at.x, at.y, params.bstep}), CNCMotionKind::Rapid);
}

void GCNCBore::MillHoleLevel(GCNCCode& list, const GeoVec3& hole, double z, double radius) {
    if (radius > Fine())
        EmitOffsetPasses(list, CircleRegion({hole.x, hole.y, z}, radius), CNCPassKind::Rough, false);
}
