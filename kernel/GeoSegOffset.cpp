// GeoSeg::Offset: the region bounded by a segment's parallel at a signed distance. Simple
// curves use their own offset operation; compound curves go through the compound offset.
#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"

namespace {

// Compound segments are offset as whole chains (corners joined by the corner mode, a closed
// chain trimmed into loops). That chain offset is not part of the kernel yet, so a compound
// segment gives the empty region, as an offset without a result curve does.
GeoBer& OffsetCompound(const GeoSeg& /*segment*/, GeoBer& out, const GeoVec3& /*normal*/, int /*cornerMode*/,
                       double /*distance*/) {
    out = GeoBer(gUnitZ);
    return out;
}

} // namespace

GeoBer& GeoSeg::Offset(GeoBer& out, const GeoVec3& normal, int cornerMode, double distance) const {
    if (CurveType() == CURVE_COMPOUND)
        return OffsetCompound(*this, out, normal, cornerMode, distance);

    // The corner mode plays no part for a single curve: it has no corners to join.
    double start = t0;
    double end = t1;
    std::unique_ptr<GeoKrv> parallel = Curve().OffsetCurve(distance, normal, start, end);
    if (!parallel) {
        out = GeoBer(gUnitZ);
        return out;
    }
    out = GeoBer(GeoSeg(start, end, std::move(parallel)), normal);
    return out;
}
