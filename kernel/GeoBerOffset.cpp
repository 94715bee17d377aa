// The region offset by loops: each loop of the region offset on its own with GeoSeg::Offset,
// then the offset loops recombined by orientation with the region boolean.
#include "kernel/GeoBerOffset.h"

#include <utility>
#include <vector>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBerBoolean.h"

namespace {

constexpr int kRoundCorners = 0;

// The index of the first offset region whose first loop is a closed counter-clockwise loop
// about the normal: the base the other offset loops are combined with. -1 when there is none.
int FindBase(const std::vector<GeoBer>& offsets, const GeoVec3& normal, bool& aborted) {
    for (size_t r = 0; r < offsets.size(); ++r) {
        if (GeoAbortRequested()) {
            aborted = true;
            return -1;
        }
        if (GeoBerIsSingleClosedCurve(offsets[r]) && offsets[r].segments.front().Orientation(normal) == 1)
            return static_cast<int>(r);
    }
    return -1;
}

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
            loop.Offset(result.region, normal, kRoundCorners, distance);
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

    // Each outer loop with the holes inside it, then the open loops; every loop offset alone.
    GeoBerSplitResult split = GeoBerSplitIntoRegions(source);
    result.report.Merge(split.report);
    bool aborted = false;
    std::vector<GeoBer> offsets;
    for (const GeoBer& part : split.regions) {
        for (const GeoSeg& loop : part.segments) {
            if (GeoAbortRequested()) {
                aborted = true;
                break;
            }
            GeoBer offset;
            loop.Offset(offset, normal, kRoundCorners, distance);
            if (!offset.segments.empty())
                offsets.push_back(std::move(offset));
        }
        if (aborted)
            break;
    }

    const int baseIndex = aborted ? -1 : FindBase(offsets, normal, aborted);
    GeoBer base(gUnitZ);
    if (baseIndex >= 0) {
        base = offsets[static_cast<size_t>(baseIndex)];
        for (size_t r = 0; r < offsets.size() && !aborted; ++r) {
            if (static_cast<int>(r) == baseIndex)
                continue;
            for (const GeoSeg& loop : offsets[r].segments) {
                if (GeoAbortRequested()) {
                    aborted = true;
                    break;
                }
                if (!loop.IsClosed())
                    continue;
                // Counter-clockwise loops are united, clockwise ones cut away. A loop without
                // orientation encloses nothing; combined as an intersection it would empty the
                // result, so it takes no part.
                const int orientation = loop.Orientation(normal);
                if (orientation == 0)
                    continue;
                GeoBoolResult step = GeoBerBoolean(base, GeoBer(loop), static_cast<BoolMode>(orientation));
                base = std::move(step.region);
                result.report.Merge(step.report);
            }
        }
    }

    // Open offset curves take no part in the boolean; they follow the closed loops unchanged.
    std::vector<GeoSeg> open;
    for (const GeoBer& offset : offsets)
        for (const GeoSeg& loop : offset.segments)
            if (!loop.IsClosed())
                open.push_back(loop);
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
    // of the loop offsets and booleans it made may have stopped early.
    if (aborted || GeoAbortRequested())
        result.report.status = GeoBoolStatus::Aborted;
    return result;
}
