// Factories of segments on Bezier curves: the quadratic and cubic curve from their points, and
// the piece of a Bezier curve between the feet of two points.
#pragma once

#include "kernel/GeoBz2.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// Each factory returns a new segment that owns a new curve. A Bezier curve runs over [0, L],
// L its stored length (GeoBz2::StoredLength), which approximates the arc length. Degenerate
// points give degenerate curves (all points equal: L = 0, an invalid segment).

// The quadratic Bezier curve from start over the control point to end, [0, L].
GeoSeg GeoSegMakeQuadBezier(const GeoVec3& start, const GeoVec3& control, const GeoVec3& end);

// The cubic Bezier curve from start over the two control points (in curve order) to end,
// [0, L].
GeoSeg GeoSegMakeCubicBezier(const GeoVec3& start, const GeoVec3& firstControl, const GeoVec3& secondControl,
                             const GeoVec3& end);

// A copy of the Bezier curve (quadratic or cubic, offset vector included) from the foot of a
// to the foot of b (GeoKrv::ClosestParameter on the given curve, so a point beyond an end
// finds its foot on the straight continuation there). The interval rule of GeoSeg applies:
// the piece starts at parameter 0 and runs from a's foot to b's foot, backwards along the
// curve when b's foot comes first; a foot before the curve's start keeps its negative
// parameter.
GeoSeg GeoSegMakeBezierPiece(const GeoBz2& curve, const GeoVec3& a, const GeoVec3& b);
