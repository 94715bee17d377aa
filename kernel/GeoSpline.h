// Spline constructions through or along a sequence of points: the uniform quadratic B-spline
// as a chain of quadratic Bezier curves, the cubic Hermite chain with estimated tangents, and
// the natural interpolating cubic spline with its solver.
#pragma once

#include <span>
#include <vector>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// Each construction returns a new segment that owns its curve: a compound curve (GeoVrb) of
// simple pieces, or for short input a single line or Bezier curve. The parameter runs along
// the accumulated parameter lengths of the pieces (the stored lengths of Bezier pieces, the
// chords of cubic pieces), so it approximates arc length, over [0, total]. Rejected input
// gives the empty segment ([0, 0] on a GeoKVoid), which callers recognise by
// GeoSeg::IsValid. Points are equal when GeoVec3Equal holds (gTolerance per coordinate).
// Coincident consecutive points give zero-length pieces, which the compound curve leaves out.

// The uniform quadratic B-spline with the points as its control polygon: it starts at the
// first point and ends at the last, touching the midpoints of the inner legs, where
// consecutive Bezier pieces meet with a common tangent. When the first point equals the last
// the spline is closed and starts and ends at the midpoint of the first leg. Two points give
// the straight line, three one quadratic Bezier segment [0, L]; fewer than two or more than
// 2048 points give the empty segment.
GeoSeg GeoSegMakeQuadraticSpline(std::span<const GeoVec3> points);

// The chain of Hermite cubics through the points: at an inner point the tangent is
// GeoKubSplineTangent of its neighbours; the ends are free (second derivative zero) unless the
// first point equals the last, when both ends take the tangent of the closing point between
// the second-to-last and the second point. Each piece is parameterised by its chord. Two
// points give the straight line; fewer give the empty segment; there is no upper limit.
GeoSeg GeoSegMakeCubicSpline(std::span<const GeoVec3> points);

// The natural cubic spline through the points, parameterised by accumulated chord length. A
// point closer than gTolerance to the input point before it is dropped (its chord still counts
// toward the parameters). With 3 to 2047 points left, the result is a compound of the cubic
// pieces between a straight lead-in and lead-out piece of length 1 each, which lie outside the
// segment as its tangential continuations; the segment runs from the first to the last
// retained point over [0, parameter of the last retained point]. Two points left give the
// straight line between them; fewer than two or more than 2048 input points, a single point
// left, or 2048 points left give the empty segment.
GeoSeg GeoSegMakeInterpolatingSpline(std::span<const GeoVec3> points);

// The tangent estimate at p between its neighbours a and b: unit(d1 / |d1|^2 + d2 / |d2|^2) with
// d1 = p - a and d2 = b - p, so each chord pulls with the weight 1 / its length and the shorter
// one dominates. A zero chord adds nothing.
GeoVec3 GeoKubSplineTangent(const GeoVec3& a, const GeoVec3& p, const GeoVec3& b);

// The coefficients of the natural cubic spline, one entry per interval: on interval i,
// P(u) = Q[i] + linear[i] u + quadratic[i] u^2 + cubic[i] u^3 for u in [0, x[i + 1] - x[i]].
struct GeoNaturalSpline {
    std::vector<GeoVec3> cubic;
    std::vector<GeoVec3> quadratic;
    std::vector<GeoVec3> linear;
};

// Solves the natural cubic spline through the points Q with the strictly increasing parameter
// values x (second derivative zero at the first and last point), coordinate by coordinate. A
// division by a value below the fine tolerance gives 1e8. Empty when the counts differ or the
// count is below 2 or above 2048.
GeoNaturalSpline GeoSplineSolveNatural(std::span<const double> x, std::span<const GeoVec3> points);
