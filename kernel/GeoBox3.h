// The three-dimensional box of curves and regions: its construction, growing, union and
// extension, and the box tests the region engine uses to prune pairs of pieces and loops before
// it intersects or projects them.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>

#include "kernel/GeoVec3.h"

struct GeoBox3 {
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0, zmin = 0.0, zmax = 0.0;
};

// The box of nothing: every minimum +infinity, every maximum -infinity. It is the one empty
// form: the union with it or an extension of it gives the other operand, it overlaps nothing,
// lies infinitely far from every point and stays empty when grown.
GeoBox3 GeoBox3Empty();
// True when any axis has its minimum above its maximum (the empty box, or an inverted one).
inline bool GeoBox3IsEmpty(const GeoBox3& box) {
    return !(box.xmin <= box.xmax && box.ymin <= box.ymax && box.zmin <= box.zmax);
}

// Each axis widened by d on both sides; a negative d that crosses an axis swaps its limits so
// that min <= max holds. An empty box stays empty.
GeoBox3 GeoBox3Grown(const GeoBox3& box, double d);
double GeoBox3Diagonal(const GeoBox3& box); // 0 for an empty box
GeoVec3 GeoBox3Centre(const GeoBox3& box);  // gUndefinedPoint for an empty box
GeoBox3 GeoBox3Union(const GeoBox3& box, const GeoBox3& other);
// Per axis: the minimum takes a smaller coordinate, the maximum a larger one; an empty box
// becomes the point's box.
GeoBox3& GeoBox3Extend(GeoBox3& box, const GeoVec3& point);
GeoBox3 GeoBox3FromPoints(const GeoVec3& p, const GeoVec3& q);
// The box of all the points; the empty box for none.
GeoBox3 GeoBox3OfPoints(std::span<const GeoVec3> points);
GeoBox3 GeoBox3FromPoint(const GeoVec3& p);
GeoBox3 GeoBox3Copy(const GeoBox3& box);

// True when the closed boxes share at least one point (touching counts).
inline bool GeoBox3Overlap(const GeoBox3& p, const GeoBox3& q) {
    return p.xmin <= q.xmax && q.xmin <= p.xmax && p.ymin <= q.ymax && q.ymin <= p.ymax && p.zmin <= q.zmax &&
           q.zmin <= p.zmax;
}

// Distance from a point to the box; 0 inside it.
inline double GeoBox3Distance(const GeoBox3& box, const GeoVec3& p) {
    const double dx = std::max({box.xmin - p.x, 0.0, p.x - box.xmax});
    const double dy = std::max({box.ymin - p.y, 0.0, p.y - box.ymax});
    const double dz = std::max({box.zmin - p.z, 0.0, p.z - box.zmax});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
