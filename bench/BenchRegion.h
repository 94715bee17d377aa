// Helpers shared by the kernel benchmarks: the exact area of line-and-arc loops, and regions
// flattened into Clipper paths in integer nanometres.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "kernel/GeoBer.h"
#include "kernel/GeoKrs.h"

inline constexpr double kNanometresPerMm = 1e6;

// Twice the signed area of a loop of lines and arcs, exact: (P0 x P1).z per line and
// (c x (P1 - P0)).z + r L n.z per arc of radius r and length L about c with normal n.
inline double DoubledLoopArea(const GeoSeg& loop) {
    double sum = 0.0;
    for (const GeoSeg& piece : loop.Explode()) {
        const GeoVec3 p0 = piece.StartPoint();
        const GeoVec3 p1 = piece.EndPoint();
        if (const auto* circle = dynamic_cast<const GeoKrs*>(piece.curve.get()))
            sum +=
                GeoVec3Cross(circle->center, p1 - p0).z + circle->radius * piece.Length() * circle->normal.z;
        else
            sum += GeoVec3Cross(p0, p1).z;
    }
    return sum;
}

// Every loop flattened within the tolerance, as one closed Clipper path each.
inline ClipperLib::Paths RegionToClipperPaths(const GeoBer& region, double flatteningTolerance) {
    ClipperLib::Paths paths;
    for (const GeoSeg& loop : region.segments) {
        const std::vector<GeoVec3> points = loop.Flattened(2, flatteningTolerance);
        ClipperLib::Path path;
        // The last point repeats the first on a closed loop; Clipper closes paths itself.
        for (size_t k = 0; k + 1 < points.size(); ++k)
            path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(points[k].x * kNanometresPerMm)),
                              static_cast<ClipperLib::cInt>(std::llround(points[k].y * kNanometresPerMm)));
        paths.push_back(std::move(path));
    }
    return paths;
}
