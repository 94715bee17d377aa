// Closed-form crossings of straight lines and circles, the parameter solve of two crossing
// lines, and the test whether a point lies on a curve.
#pragma once

#include <array>

#include "kernel/GeoVec3.h"

class GeoGrd;
class GeoKrs;
class GeoKrv;

// Up to two crossings of a straight line and a circle, each with its parameter on both curves
// (line: signed distance from its origin; circle: arc length from its start point).
// Entries at and beyond `count` are unspecified.
struct GeoLineCircleHits {
    int count = 0;
    std::array<GeoVec3, 2> points{gUndefinedPoint, gUndefinedPoint};
    std::array<double, 2> lineParams{0.0, 0.0};
    std::array<double, 2> circleParams{0.0, 0.0};
};

// Up to two crossings of two circles with their parameters on the first and on the second
// circle. Entries at and beyond `count` are unspecified.
struct GeoCircleCircleHits {
    int count = 0;
    std::array<GeoVec3, 2> points{gUndefinedPoint, gUndefinedPoint};
    std::array<double, 2> params1{0.0, 0.0};
    std::array<double, 2> params2{0.0, 0.0};
};

// The s of w = s u + t v (t is not needed): with c = u x v and e = w x v, e = s c, so s is
// read from the first component of c, in the order z, x, y, whose magnitude exceeds the fine
// tolerance. For two lines o1 + s d1 and o2 + t d2 that meet,
// GeoSolveLineParameter(d1, d2, o2 - o1) is the parameter s of the crossing on the first.
// Parallel (or zero) u and v give 1e10.
double GeoSolveLineParameter(const GeoVec3& u, const GeoVec3& v, const GeoVec3& w);

// Crossings of an unbounded line and a full circle: 0, 1 or 2.
// - A line parallel to the circle's plane (|direction . normal| below the fine tolerance)
//   and lying in it meets the circle in the two points at line parameters g -/+ w around the
//   foot g of the centre; a line at the radius within the fine tolerance touches it once; a
//   line passing outside by no more than gTolerance + the fine tolerance yields the foot
//   point twice (w = 0). A parallel line off the circle's plane by gTolerance or more misses.
// - A line crossing the plane meets the circle at most in its piercing point, when that lies
//   at the radius within the fine tolerance.
// The points come in ascending circle parameter (a two-point result is swapped when needed).
GeoLineCircleHits GeoLineCircleIntersect(const GeoGrd& line, const GeoKrs& circle);
// The same crossings, in ascending line parameter.
GeoLineCircleHits GeoLineCircleIntersectByLine(const GeoGrd& line, const GeoKrs& circle);

// Crossings of two full circles: 0, 1 or 2.
// - The same circle (also reversed) gives 0.
// - Circles with parallel or opposite normals meet only when coplanar (the second centre
//   within the fine tolerance of the first plane) and not concentric (centres equal within
//   gTolerance gives 0). Centres r1 + r2 apart within the fine tolerance touch in one point
//   on the centre line; otherwise two points, ordered by ascending parameter on c1, each
//   wrapped once into [-fine, 2 pi r1 + fine]. An internal touch gives the point twice.
// - Circles in crossing planes meet on the common line of the two planes: the points of that
//   line on c1 whose line parameter agrees (fine tolerance) with a point on c2, in c1's order.
// A circle of radius 0 (below the fine tolerance) meets the other only where it touches it.
GeoCircleCircleHits GeoCircleCircleIntersect(const GeoKrs& c1, const GeoKrs& c2);

// A crossing's parameter t on a closed curve of the given period, outside [lo, hi] (lo <= hi),
// moved by one period toward that interval: the same point of the curve. The circle crossings
// above come with parameters within one period from the circle's start, and a crossing at the
// start of an arc may come out a whole period on; moved back, it lies on the arc. A parameter
// that still lies outside is no crossing of the interval.
inline double GeoParameterTowardInterval(double t, double period, double lo, double hi) {
    return t > hi ? t - period : t < lo ? t + period : t;
}

// True when the point lies on the curve within the fine tolerance: for a line of code 5 its
// distance to the line, for any other curve its distance to the curve's closest point.
bool GeoVec3OnCurve(const GeoVec3& point, const GeoKrv& curve);
