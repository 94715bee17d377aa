// The corner rules shared by the offset chains.
#include "kernel/engine/GeoOffsetCorner.h"

#include <cmath>

// Judges corners and arcs by signed dot products: a negative distance mirrors the turn, and only
// offsets toward the centre collapse.
double GeoOffsetCornerTurn(double distance, const GeoVec3& t1, const GeoVec3& t2, const GeoVec3& normal) {
    return GeoSignTol(distance) * GeoVec3Dot(GeoVec3Cross(t1, t2), normal);
}

bool GeoOffsetArcCollapses(const GeoSeg& piece, const GeoVec3& endOffset, double distance) {
    if (piece.CurveType() != CURVE_CIRCLE)
        return false;
    if (!(std::fabs(piece.Radius()) < std::fabs(distance) + gTolerance))
        return false;
    const GeoVec3 end = piece.EndPoint();
    // Radius 2 with distance 5 passes the size test either way; an outward move makes this dot
    // negative, so that arc keeps its offset.
    return GeoVec3Dot(piece.Center() - end, endOffset - end) > GeoFineTolerance();
}
