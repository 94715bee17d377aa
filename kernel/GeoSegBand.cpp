// Band regions between two offsets of a segment, the swept band of a region, and the globals
// of the band tools.
#include "kernel/GeoSegBand.h"

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoVrb.h"

double gBandHalfWidth = 0.0;
GeoSeg gOperatorPickSegment;

namespace {

// The offset region of the segment about +Z with the invalid loops left out, so that an offset
// that does not exist (GeoSeg::Offset then leaves an empty slot) is a region without loops,
// which the boolean treats as empty. The offset's report is added into `report`.
GeoBer OffsetLoops(const GeoSeg& segment, GeoCornerMode cornerMode, double distance, GeoBoolReport& report) {
    GeoBer offset;
    segment.Offset(offset, gUnitZ, cornerMode, distance, report);
    GeoBer loops(gUnitZ);
    for (GeoSeg& loop : offset.segments) {
        if (loop.IsValid())
            loops.segments.push_back(std::move(loop));
    }
    return loops;
}

// The first loop of the offset of an open segment: its parallel curve over the mapped interval,
// or the empty segment when there is none.
GeoSeg OpenOffset(const GeoSeg& segment, GeoCornerMode cornerMode, double distance) {
    GeoBer offset;
    segment.Offset(offset, gUnitZ, cornerMode, distance);
    return offset.SegmentAt(0);
}

// The band of an open segment: the offset at lo with the segment, a cap, the offset at hi
// against the segment, a cap back to the start. With lo < hi the loop runs counter-clockwise.
GeoBer OpenBand(const GeoSeg& segment, GeoCornerMode cornerMode, bool roundCaps, double lo, double hi) {
    const GeoSeg lower = OpenOffset(segment, cornerMode, lo);
    // Offsetting the reversed segment by -hi puts the parallel at hi on the segment's left,
    // already running back toward its start.
    const GeoSeg upper = OpenOffset(GeoSegReversed(segment), cornerMode, -hi);
    // An offset that does not exist (an arc offset past its centre) leaves nothing to close a
    // loop with: such a band has no area rather than an open outline.
    if (!lower.IsValid() || !upper.IsValid())
        return GeoBer(gUnitZ);

    GeoSeg endCap;
    GeoSeg startCap;
    if (roundCaps) {
        endCap = GeoSegMakeTangentArcFrom(lower, upper.StartPoint());
        startCap = GeoSegMakeTangentArcFrom(upper, lower.StartPoint());
    } else {
        endCap = GeoSegMakeLine(lower.EndPoint(), upper.StartPoint());
        startCap = GeoSegMakeLine(upper.EndPoint(), lower.StartPoint());
    }
    const std::array<GeoSeg, 4> pieces{lower, std::move(endCap), upper, std::move(startCap)};
    auto outline = std::make_unique<GeoVrb>(std::span<const GeoSeg>(pieces));
    const double length = outline->TotalLength();
    return GeoBer(GeoSeg(0.0, length, std::move(outline)));
}

} // namespace

GeoBoolResult GeoSegBandRegion(const GeoSeg& segment, GeoCornerMode cornerMode, uint8_t capStyle, double a,
                               double b) {
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    GeoBoolResult result;
    result.region = GeoBer(gUnitZ);
    if (GeoNearlyEqual(lo, hi, GeoFineTolerance()))
        return result;

    if (segment.IsClosed()) {
        // Offsets of a closed segment are measured to its right: -hi is the outer boundary of
        // the band for a counter-clockwise loop, -lo the inner one.
        const GeoBer outer = OffsetLoops(segment, cornerMode, -hi, result.report);
        const GeoBer inner = OffsetLoops(segment, cornerMode, -lo, result.report);
        GeoBoolResult band = outer.Difference(inner);
        band.report.Merge(result.report);
        return band;
    }
    result.region = OpenBand(segment, cornerMode, capStyle != 0, lo, hi);
    return result;
}

GeoBoolResult GeoSegBandRegion(const GeoSeg& segment, int cornerMode, uint8_t capStyle, double a, double b) {
    return GeoSegBandRegion(segment, GeoCornerModeOf(cornerMode), capStyle, a, b);
}

GeoBoolResult GeoSegBandRegionSymmetric(const GeoSeg& segment) {
    return GeoSegBandRegion(segment, GeoCornerMode::Round, 1, -gBandHalfWidth, gBandHalfWidth);
}

GeoBoolResult GeoSegBandRegionScratch(double a, double b, GeoCornerMode cornerMode) {
    return GeoSegBandRegion(gOperatorPickSegment, cornerMode, 0, a, b);
}

GeoBoolResult GeoSegBandRegionScratch(double a, double b, int cornerMode) {
    return GeoSegBandRegionScratch(a, b, GeoCornerModeOf(cornerMode));
}

GeoBoolResult GeoBerSweptBand(const GeoBer& region, double r) {
    GeoBoolResult result;
    result.region = GeoBer(gUnitZ);
    for (const GeoSeg& loop : region.segments) {
        const GeoBoolResult band = GeoSegBandRegion(loop, GeoCornerMode::Round, 1, -r, r);
        result.report.Merge(band.report);
        if (result.report.IsAborted())
            break;
        GeoBoolResult united = GeoBerBoolean(result.region, band.region, BOOL_UNION);
        result.region = std::move(united.region);
        result.report.Merge(united.report);
        if (result.report.IsAborted())
            break;
    }
    return result;
}
