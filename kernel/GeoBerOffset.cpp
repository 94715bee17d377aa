// The region offset by loops: every loop of the region offset at the same distance (round
// corners) and the offsets combined by orientation, counter-clockwise loops united and clockwise
// loops cut away, in one pass over all raw offsets.
#include "kernel/GeoBerOffset.h"

#include <optional>
#include <utility>
#include <vector>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/engine/GeoOffsetWinding.h"
#include "kernel/engine/GeoOffsetWindingConvex.h"

namespace {

constexpr int kRoundCorners = 0;

} // namespace

GeoBoolResult GeoBerOffset(GeoBer& source, double distance, const GeoVec3& normal, unsigned depth) {
    GeoBoolResult result;
    if (source.segments.empty()) {
        result.region = source;
        return result;
    }
    if (source.segments.size() == 1) {
        GeoSeg& loop = source.segments.front();
        if (!loop.IsClosed()) {
            loop.Offset(result.region, normal, kRoundCorners, distance, result.report);
            return result;
        }
        if (depth > 1) {
            result.region = source;
            return result;
        }
        if (loop.Orientation(normal) < 0) {
            // The same offset seen from the other side: the loop turned counter-clockwise and
            // offset by the negated distance. The source keeps the turned loop.
            loop.Reverse();
            GeoBer counterClockwise(loop);
            return GeoBerOffset(counterClockwise, -distance, normal, depth + 1);
        }
    }

    // All closed loops are offset together: the region is the boundary of the points their raw
    // offsets wind around, which is the first counter-clockwise offset loop with every other
    // counter-clockwise offset loop united and every clockwise one cut away, found in one pass
    // instead of one boolean per loop. Loops without orientation enclose nothing and take no
    // part; open loops are offset as curves and follow the closed loops unchanged.
    std::vector<std::vector<GeoSeg>> closedPieces;
    std::vector<GeoSeg> open;
    bool aborted = false;
    for (const GeoSeg& loop : source.segments) {
        if (GeoAbortRequested()) {
            aborted = true;
            break;
        }
        if (!loop.IsValid())
            continue;
        if (loop.IsClosed()) {
            if (loop.Orientation(normal) != 0)
                closedPieces.push_back(loop.Explode());
            continue;
        }
        GeoBer offset;
        loop.Offset(offset, normal, kRoundCorners, distance, result.report);
        for (const GeoSeg& curve : offset.segments)
            if (curve.IsValid() && !curve.IsClosed())
                open.push_back(curve);
    }

    GeoBer base(gUnitZ);
    if (!aborted && !closedPieces.empty()) {
        const GeoVec3 about = normal.z >= 0.0 ? gUnitZ : -gUnitZ;
        // One convex loop running counter-clockwise about that normal: the shortcut's loops are
        // the winding offset's.
        std::optional<GeoConvexLoopOffset> convex;
        if (closedPieces.size() == 1)
            convex = GeoOffsetConvexLoop(closedPieces.front(), about, kRoundCorners, distance);
        GeoWindingOffset offset = convex && convex->sense > 0
                                      ? std::move(convex->offset)
                                      : GeoOffsetLoopsByWinding(closedPieces, about, kRoundCorners, distance);
        GeoOffsetMendLoops(offset.loops, offset.report);
        result.report.Merge(offset.report);
        if (!offset.loops.empty()) {
            base = GeoBer(normal);
            result.report.Merge(base.BuildFromSegments(offset.loops, normal));
        }
    }
    if (!open.empty()) {
        std::vector<GeoSeg> loops;
        for (const GeoSeg& loop : base.segments)
            if (loop.IsClosed())
                loops.push_back(loop);
        loops.insert(loops.end(), open.begin(), open.end());
        base = GeoBer(loops, normal, false);
    }

    result.region = std::move(base);
    // The flag is never cleared while an operation runs: when it is set now, this call or one
    // of the offsets and region builds it made may have stopped early.
    if (aborted || GeoAbortRequested())
        result.report.status = GeoBoolStatus::Aborted;
    return result;
}
