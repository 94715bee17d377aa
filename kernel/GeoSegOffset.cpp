// GeoSeg::Offset: the region bounded by a segment's parallel at a signed distance. Simple
// curves use their own offset operation; compound curves go through the compound offset.
#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVrb.h"
#include "kernel/GeoVrbOffset.h"
#include "kernel/engine/GeoOffsetWinding.h"

namespace {

// A closed compound becomes the region of its offset loops (the offset may fall apart into
// several). The compound offset combines loops as counter-clockwise outlines, so a clockwise
// loop is offset reversed, by the opposite distance (left and right swap with the direction),
// and its offset loops are reversed back: a hole's offset runs clockwise like the hole.
GeoBer& OffsetClosedCompound(const GeoSeg& segment, GeoBer& out, const GeoVec3& normal, int cornerMode,
                             double distance, GeoBoolReport& report) {
    double start = segment.t0;
    double end = segment.t1;
    if (segment.Orientation(normal) < 0) {
        GeoSeg reversed(segment);
        reversed.Reverse();
        GeoBoolResult offset = GeoVrbOffsetToRegion(static_cast<const GeoVrb&>(reversed.Curve()), normal,
                                                    start, end, cornerMode, -distance);
        offset.region.ReverseDirection();
        out = std::move(offset.region);
        report.Merge(offset.report);
        return out;
    }
    GeoBoolResult offset = GeoVrbOffsetToRegion(static_cast<const GeoVrb&>(segment.Curve()), normal, start,
                                                end, cornerMode, distance);
    out = std::move(offset.region);
    report.Merge(offset.report);
    return out;
}

} // namespace

GeoBer& GeoSeg::Offset(GeoBer& out, const GeoVec3& normal, GeoCornerMode cornerMode, double distance) const {
    return Offset(out, normal, static_cast<int>(cornerMode), distance);
}

GeoBer& GeoSeg::Offset(GeoBer& out, const GeoVec3& normal, GeoCornerMode cornerMode, double distance,
                       GeoBoolReport& report) const {
    return Offset(out, normal, static_cast<int>(cornerMode), distance, report);
}

GeoBer& GeoSeg::Offset(GeoBer& out, const GeoVec3& normal, int cornerMode, double distance) const {
    GeoBoolReport ignored;
    return Offset(out, normal, cornerMode, distance, ignored);
}

GeoBer& GeoSeg::Offset(GeoBer& out, const GeoVec3& normal, int cornerMode, double distance,
                       GeoBoolReport& report) const {
    const bool compound = CurveType() == CURVE_COMPOUND;
    if (compound && IsClosed())
        return OffsetClosedCompound(*this, out, normal, cornerMode, distance, report);

    // An open compound is offset as one trimmed chain with its corners joined by the corner
    // mode; a single curve has no corners and uses its own parallel.
    double start = t0;
    double end = t1;
    std::unique_ptr<GeoKrv> parallel = compound ? GeoVrbOffsetCurve(static_cast<const GeoVrb&>(Curve()),
                                                                    normal, start, end, cornerMode, distance)
                                                : Curve().OffsetCurve(distance, normal, start, end);
    // The compound offset answers "nothing left" with the empty curve instead of none.
    if (!parallel || parallel->TypeCode() == CURVE_VOID) {
        out = GeoBer(gUnitZ);
        return out;
    }
    GeoSeg offset(start, end, std::move(parallel));
    if (!compound) {
        out = GeoBer(offset, normal);
        return out;
    }
    // Where the chain turns back near itself, parts of its offset come nearer to other parts of
    // the chain than the distance (a tool there would cut too deep): they are cut away, and the
    // region holds the runs that are left.
    const std::vector<GeoSeg> runs = GeoOffsetKeepDistanceFromChain(offset, Explode(), distance);
    if (runs.empty()) {
        out = GeoBer(gUnitZ);
        return out;
    }
    out = GeoBer(runs, normal, false);
    return out;
}
