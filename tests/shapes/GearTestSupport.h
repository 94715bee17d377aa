// Helpers of the gear tests: the involute function, sampled outline points, crossings of an
// outline with a circle, and the angle of a point reduced to one tooth pitch.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegFactory.h"

inline double Involute(double angle) {
    return std::tan(angle) - angle;
}

// Points along every piece of the loop, `perPiece` to a piece (its start included).
inline std::vector<GeoVec3> SampleLoop(const GeoSeg& loop, int perPiece = 8) {
    std::vector<GeoVec3> points;
    for (const GeoSeg& piece : loop.Explode())
        for (int i = 0; i < perPiece; ++i)
            points.push_back(piece.PointAt(piece.t0 + (piece.t1 - piece.t0) * i / perPiece));
    return points;
}

inline double Radius(const GeoVec3& p) {
    return std::hypot(p.x, p.y);
}

// The polar angles (0 ... 2 pi) at which the loop crosses the circle of the radius about the
// origin.
inline std::vector<double> CrossingAngles(const GeoSeg& loop, double radius) {
    const GeoSeg circle = GeoSegMakeCircle(gOrigin, radius);
    std::vector<double> angles;
    for (const GeoSeg& piece : loop.Explode()) {
        GeoVec3 points[8];
        double on[8];
        double other[8];
        const int count = piece.Intersections(circle, 8, points, on, other);
        for (int i = 0; i < count; ++i) {
            double angle = std::atan2(points[i].y, points[i].x);
            angles.push_back(angle < 0.0 ? angle + 2.0 * std::numbers::pi : angle);
        }
    }
    return angles;
}

// The distance along the circle of the point's radius from the angle to the nearest of
// base + k pitch and -base + k pitch.
inline double OffPattern(double angle, double radius, double base, double pitch) {
    double best = 1e9;
    for (double start : {base, -base}) {
        const double off = std::remainder(angle - start, pitch);
        best = std::min(best, std::fabs(off) * radius);
    }
    return best;
}
