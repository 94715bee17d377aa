// The three-dimensional box of curves and regions, with the box tests the region engine uses to
// prune pairs of pieces and loops before it intersects or projects them.
#pragma once

#include <algorithm>
#include <cmath>

#include "kernel/GeoVec3.h"

struct GeoBox3 {
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0, zmin = 0.0, zmax = 0.0;
};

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
