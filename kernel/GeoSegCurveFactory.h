// Factories of ellipse, helix and involute segments, the tangent helix, the ramp copy of a flat
// segment (the descent of helical and ramped plunges) and the whole circle of an arc.
#pragma once

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// The tolerance within which GeoSegMakeRamp replaces free-form curves by lines and arcs; 0.01
// until the program options are read, then their "tol_polyarc" value.
extern double gArcFitTolerance;

// Every factory returns a new segment on a new curve, adopted with the interval rule of GeoSeg.
// "Empty" is the empty segment ([0, 0] on a GeoKVoid).

// ---- Ellipses --------------------------------------------------------------------------------

// The full ellipse about the centre with its first axis toward majorPoint and the second
// semi-axis the distance of minorPoint from that axis, in the plane of the normal;
// [0, period]. Counter-clockwise about the normal from majorPoint.
GeoSeg GeoSegMakeEllipse(const GeoVec3& centre, const GeoVec3& majorPoint, const GeoVec3& minorPoint,
                         const GeoVec3& normal);
// The full ellipse in the XY plane about (cx, cy, 0) with semi-axes a and b, the first turned by
// phi (radians) from +X; counter-clockwise about +Z from (cx + a cos phi, cy + a sin phi, 0).
GeoSeg GeoSegMakeEllipseXY(double cx, double cy, double phi, double a, double b);
// GeoSegMakeEllipseXY about the centre's x and y (its z is not used).
GeoSeg GeoSegMakeEllipseAt(const GeoVec3& centre, double phi, double a, double b);
// The ellipse of GeoSegMakeEllipseXY offset by d (positive outward), over [u0, u1] of the offset
// curve's parameter (u0 > u1 runs backwards from u0).
GeoSeg GeoSegMakeEllipseArcXY(double cx, double cy, double phi, double a, double b, double d, double u0,
                              double u1);

// ---- Helices ---------------------------------------------------------------------------------

// The helix about the axis through p along d that starts at s and climbs `rise` along d, turning
// counter-clockwise about d and rising `pitch` per turn. A positive turning length
// r (rise / pitch) 2 pi gives the segment from s onward; a negative one the segment that ends at
// s. A pitch below the fine tolerance gives the full flat circle about p through s instead.
GeoSeg GeoSegMakeHelix(const GeoVec3& p, const GeoVec3& d, const GeoVec3& s, double pitch, double rise);
// The arc that leaves s along d toward e projected into the horizontal plane through s, lifted
// into a helix that ends at e's height when e lies above or below that plane. When the arc is a
// straight line (d along e - s), the line from s to e.
GeoSeg GeoSegMakeTangentHelix(const GeoVec3& s, const GeoVec3& d, const GeoVec3& e);

// ---- Involutes -------------------------------------------------------------------------------

// The involute of the base circle about the centre in the plane of the normal, starting at
// centre + start vector, with radial shift k and offset L, over [start, end] by the interval
// rule (a negative start keeps the interval as it is: the involute is open).
GeoSeg GeoSegMakeInvolute(const GeoVec3& centre, const GeoVec3& normal, const GeoVec3& startVector,
                          double start, double end, double k, double L);

// ---- Ramps and whole circles -----------------------------------------------------------------

// A copy of the segment whose height runs from z0 at its start to z1 at its end: a line gets new
// end heights; a circle or helix about a vertical axis becomes a helix (or a flat arc, or a flat
// full circle, when the heights agree); a circle in another plane is ramped as its polyline; a
// compound shares the height difference out by parameter span; other curves are approximated by
// lines and arcs within gArcFitTolerance first. A segment shorter than the fine tolerance gives
// the vertical line from z0 to z1 at its start. Empty for an invalid segment.
GeoSeg GeoSegMakeRamp(const GeoSeg& segment, double z0, double z1);
// The full circle that carries an arc, [0, period]; empty when the curve is not a circle.
GeoSeg GeoSegWholeCircle(const GeoSeg& segment);
