// Helpers of the gear tests: the involute function, sampled outline points, crossings of an
// outline with a circle or with itself, and the angle of a point reduced to one tooth pitch.
#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoBox3.h"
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

// A point where a loop runs over itself: two of its pieces (by index) meet there.
struct LoopSelfCrossing {
    size_t first = 0;
    size_t second = 0;
    GeoVec3 point;
};

// Every point that two pieces of the closed loop share, found by the kernel's intersection of
// the pieces, except the joints of neighbours: pieces that follow each other (the last and the
// first included) may meet at their joint (within `jointTolerance`) and nowhere else, any other
// two not at all. Pairs whose boxes lie apart are not intersected.
inline std::vector<LoopSelfCrossing> LoopSelfCrossings(const GeoSeg& loop, double jointTolerance) {
    const std::vector<GeoSeg> pieces = loop.Explode();
    std::vector<GeoBox3> boxes;
    boxes.reserve(pieces.size());
    for (const GeoSeg& piece : pieces)
        boxes.push_back(GeoBox3Grown(piece.BoundingBox(), jointTolerance));
    std::vector<LoopSelfCrossing> crossings;
    const size_t count = pieces.size();
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j) {
            if (!GeoBox3Overlap(boxes[i], boxes[j]))
                continue;
            const bool follows = j == i + 1;
            const bool wraps = i == 0 && j + 1 == count;
            for (const GeoSeg::Crossing& crossing : pieces[i].IntersectionList(pieces[j])) {
                const GeoVec3& point = crossing.point;
                const bool atJoint =
                    (follows && GeoVec3Length(point - pieces[i].EndPoint()) <= jointTolerance) ||
                    (wraps && GeoVec3Length(point - pieces[i].StartPoint()) <= jointTolerance);
                if (!atJoint)
                    crossings.push_back({i, j, point});
            }
        }
    return crossings;
}
