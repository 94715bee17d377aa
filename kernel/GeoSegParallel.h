// Single offset curves of segments, osculating curves and thick segments (bands of constant
// width). The GeoSeg members OffsetSegment and OffsetThroughPoint are implemented here too;
// GeoSegMakeParallel lives with the other factories (GeoSegFactory.h).
#pragma once

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// Offsets with a normal N and a positive distance go toward N x T, T the direction of travel:
// to the left of the segment when N is +Z. Results are new segments or regions that own their
// curves. The corner mode is passed on unchanged to the offset (0: round outer corners, any
// other value: sharp).

// The curve that best matches the segment at the parameter t:
// - a circle or arc: its full circle, [0, 2 pi r];
// - a straight line: the quasi-infinite line through the curve point at t along the segment's
//   tangent at t (empty when t lies more than gTolerance beyond an end of the segment, where
//   the segment has no tangent);
// - any other curve: the full circle through the segment's points at t - 1000 gTolerance, t
//   and t + 1000 gTolerance (clamped into the segment), or the quasi-infinite line through the
//   outer two when the three are collinear.
// For an empty segment the result is whatever the three-point construction gives for
// undefined points; test it with GeoSeg::IsValid.
GeoSeg GeoSegMakeOsculatingCurve(const GeoSeg& segment, double t);

// GeoSegMakeOsculatingCurve at the parameter of the point's foot on the segment's curve,
// searched within [t0, t1] (not clamped).
GeoSeg GeoSegMakeOsculatingCurveAt(const GeoSeg& segment, const GeoVec3& point);

// The band of the width around the segment, as a region with normal +Z.
// - A closed segment: the ring between its offsets at +width/2 and -width/2 (one outer loop,
//   counter-clockwise, and one hole, clockwise). When one offset vanishes (half the width
//   exceeds the inner room) the other one alone remains.
// - An open segment: a slot with arc-capped ends, one counter-clockwise loop made of the
//   parallel copy through start + (width/2 to the right), a half-circle-like arc that continues
//   it tangentially to the parallel copy through start - (width/2 to the right) run backwards,
//   and the arc back to the first. On a strongly curved segment the sides are parallels
//   through the two shifted start points.
// |width| below the fine tolerance, or the empty segment, gives the empty region (no loops).
GeoBer GeoBerMakeThickSegment(const GeoSeg& segment, double width);
