// Factories of segments on quadratic and cubic Bezier curves.
#include "kernel/GeoSegBezierFactory.h"

#include <memory>

#include "kernel/GeoBz3.h"

GeoSeg GeoSegMakeQuadBezier(const GeoVec3& start, const GeoVec3& control, const GeoVec3& end) {
    auto bezier = std::make_unique<GeoBz2>(start, control, end, 0.0);
    // Read before the return statement, because the order in which call arguments are evaluated is
    // unspecified and the move could empty the pointer first.
    const double length = bezier->StoredLength();
    return GeoSeg(0.0, length, std::move(bezier));
}

GeoSeg GeoSegMakeCubicBezier(const GeoVec3& start, const GeoVec3& firstControl, const GeoVec3& secondControl,
                             const GeoVec3& end) {
    auto bezier = std::make_unique<GeoBz3>(start, firstControl, secondControl, end, 0.0);
    const double length = bezier->StoredLength();
    return GeoSeg(0.0, length, std::move(bezier));
}

GeoSeg GeoSegMakeBezierPiece(const GeoBz2& curve, const GeoVec3& a, const GeoVec3& b) {
    const double u = curve.ClosestParameter(a);
    const double v = curve.ClosestParameter(b);
    // The feet were measured on the given curve and hold on its clone too; the virtual copy keeps
    // a cubic cubic and leaves the caller's curve untouched.
    return GeoSeg(u, v, curve.Clone());
}
