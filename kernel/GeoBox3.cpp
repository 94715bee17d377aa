// The operations of the three-dimensional box: growing, union, extension and construction.
#include "kernel/GeoBox3.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Each axis starts with its low end at +infinity and its high end at -infinity, so the bounds are
// inverted and enclose no point.
GeoBox3 GeoBox3Empty() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {inf, -inf, inf, -inf, inf, -inf};
}

GeoBox3 GeoBox3Grown(const GeoBox3& box, double d) {
    // Without this exit the min and max below would swap the infinite ends and turn an empty box
    // into one covering all space.
    if (GeoBox3IsEmpty(box))
        return GeoBox3Empty();
    auto grow = [d](double lo, double hi, double& outLo, double& outHi) {
        const double a = lo - d;
        const double b = hi + d;
        // A negative d shrinks the box and may push the ends past each other; sorting them keeps
        // lo <= hi. For 0..2 and d = -3, a = 3 and b = -1 give -1..3.
        outLo = std::min(a, b);
        outHi = std::max(a, b);
    };
    GeoBox3 grown;
    grow(box.xmin, box.xmax, grown.xmin, grown.xmax);
    grow(box.ymin, box.ymax, grown.ymin, grown.ymax);
    grow(box.zmin, box.zmax, grown.zmin, grown.zmax);
    return grown;
}

double GeoBox3Diagonal(const GeoBox3& box) {
    if (GeoBox3IsEmpty(box))
        return 0.0;
    const double dx = box.xmax - box.xmin;
    const double dy = box.ymax - box.ymin;
    const double dz = box.zmax - box.zmin;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

GeoVec3 GeoBox3Centre(const GeoBox3& box) {
    // Adding the opposite infinities of an empty box would give NaN coordinates.
    if (GeoBox3IsEmpty(box))
        return gUndefinedPoint;
    return {(box.xmin + box.xmax) * 0.5, (box.ymin + box.ymax) * 0.5, (box.zmin + box.zmax) * 0.5};
}

GeoBox3 GeoBox3Union(const GeoBox3& box, const GeoBox3& other) {
    // Two empty boxes give the standard empty box, whatever bounds they held.
    if (GeoBox3IsEmpty(box))
        return GeoBox3IsEmpty(other) ? GeoBox3Empty() : other;
    if (GeoBox3IsEmpty(other))
        return box;
    return {std::min(box.xmin, other.xmin), std::max(box.xmax, other.xmax), std::min(box.ymin, other.ymin),
            std::max(box.ymax, other.ymax), std::min(box.zmin, other.zmin), std::max(box.zmax, other.zmax)};
}

// An empty span returns the empty box; otherwise the first point replaces it through
// GeoBox3Extend.
GeoBox3 GeoBox3OfPoints(std::span<const GeoVec3> points) {
    GeoBox3 box = GeoBox3Empty();
    for (const GeoVec3& p : points)
        GeoBox3Extend(box, p);
    return box;
}

GeoBox3& GeoBox3Extend(GeoBox3& box, const GeoVec3& point) {
    // The first point must set both ends, because the else-if below moves only one: from the
    // infinite bounds, 5 would set lo and leave hi at -infinity.
    if (GeoBox3IsEmpty(box)) {
        box = GeoBox3FromPoint(point);
        return box;
    }
    auto extend = [](double value, double& lo, double& hi) {
        if (value < lo)
            lo = value;
        else if (value > hi)
            hi = value;
    };
    extend(point.x, box.xmin, box.xmax);
    extend(point.y, box.ymin, box.ymax);
    extend(point.z, box.zmin, box.zmax);
    return box;
}

// The points may be any two opposite corners, since each axis is sorted separately.
GeoBox3 GeoBox3FromPoints(const GeoVec3& p, const GeoVec3& q) {
    return {std::min(p.x, q.x), std::max(p.x, q.x), std::min(p.y, q.y),
            std::max(p.y, q.y), std::min(p.z, q.z), std::max(p.z, q.z)};
}

GeoBox3 GeoBox3FromPoint(const GeoVec3& p) {
    return {p.x, p.x, p.y, p.y, p.z, p.z};
}

GeoBox3 GeoBox3Copy(const GeoBox3& box) {
    return box;
}
