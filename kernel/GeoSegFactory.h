// Factories of straight-line, circle and arc segments from points, vectors, radii, angles and
// picked segments, with the reversed copy, the parallel on the side of a point and the
// axis-parallel rectangle.
#pragma once

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// Every factory returns a new segment that owns a new curve: a GeoGrd for lines, a GeoKrs for
// circles and arcs (the rectangle: a compound). Parameters are arc lengths. The interval rule
// of GeoSeg applies, so every result starts at parameter 0 except the quasi-infinite lines,
// which keep [-20000, 20000] with parameter 0 at the given point.
//
// Points are 3D and z takes part everywhere. Circles and arcs that take no normal lie in the
// horizontal plane through their centre and use the normal (0, 0, 1); the factories ending in
// XY take x and y and set z = 0. "Empty" below is the empty segment ([0, 0] on a GeoKVoid);
// other degenerate results are segments whose IsValid() is false, as stated per factory.
//
// Picks of the tangency factories are in/out: they choose among the solutions (inner or outer
// tangency, the side of a line) and receive the touching points (see GeoCircleConstruct.h).

// The distance the interactive parallel tools set immediately before they call
// GeoSegMakeParallelDefault; 0 at start.
extern double gParallelDistance;

// ---- Straight lines ------------------------------------------------------------------------

// From p to q, [0, |q - p|]. p = q gives a line through p along (1, 0, 0) with [0, 0].
GeoSeg GeoSegMakeLine(const GeoVec3& p, const GeoVec3& q);
GeoSeg GeoSegMakeLineXY(double x1, double y1, double x2, double y2);
// From p along v, [0, |v|]. A zero v gives a line along (1, 0, 0) with [0, 0].
GeoSeg GeoSegMakeLineByVector(const GeoVec3& p, const GeoVec3& v);
// The quasi-infinite line through p along d, [-20000, 20000], parameter 0 at p. Empty when d
// is the zero vector within the fine tolerance per coordinate.
GeoSeg GeoSegMakeInfiniteLine(const GeoVec3& p, const GeoVec3& d);
// The quasi-infinite line through p toward q, parameter 0 at p. Empty when p equals q
// (gTolerance per coordinate).
GeoSeg GeoSegMakeInfiniteLine2P(const GeoVec3& p, const GeoVec3& q);
// The quasi-infinite line through (p + q) / 2 along (q - p) x (0, 0, 1): for p -> q along +X
// it runs along -Y. Empty when p and q coincide or differ only in z.
GeoSeg GeoSegMakePerpendicularBisector(const GeoVec3& p, const GeoVec3& q);
// The line between the nearest points of the two segments (each within its interval); a
// zero-length line where they touch.
GeoSeg GeoSegMakeShortestLine(const GeoSeg& a, const GeoSeg& b);
// The common tangent of the two segments near the picks, from its touching point on a to
// that on b; the picks receive the touching points. Without a tangent touching a within its
// interval both picks become gUndefinedPoint and the result is a zero-length line there.
GeoSeg GeoSegMakeTangentLine(const GeoSeg& a, GeoVec3& pickA, const GeoSeg& b, GeoVec3& pickB);
// GeoSegMakeParallel at the distance gParallelDistance.
GeoSeg GeoSegMakeParallelDefault(const GeoSeg& segment, const GeoVec3& sidePoint);
// The point of the segment nearest to the given point (GeoSeg::NearestPoint).
GeoVec3 GeoSegNearestPointOf(const GeoVec3& point, const GeoSeg& segment);

// ---- Full circles (interval [0, 2 pi radius]) ----------------------------------------------

// About c with radius |r|, counter-clockwise about +Z from c + (r, 0, 0). A negative r starts
// at c - (|r|, 0, 0) and runs clockwise. r = 0 gives an invalid segment.
GeoSeg GeoSegMakeCircle(const GeoVec3& c, double r);
GeoSeg GeoSegMakeCircleXY(double cx, double cy, double r);
// About c with radius |r|, always counter-clockwise about +Z, starting at c + (r, 0, 0) (for
// a negative r at c - (|r|, 0, 0)). Empty when |r| is below the fine tolerance.
GeoSeg GeoSegMakeCircleRadius(const GeoVec3& c, double r);
// About c, starting at p projected into the horizontal plane through c. Empty when c equals
// p (gTolerance per coordinate); p straight above or below c gives radius 0 (invalid).
GeoSeg GeoSegMakeCircleCenterPoint(const GeoVec3& c, const GeoVec3& p);
// About c in the plane of normal n, starting at p projected into that plane. Empty when c
// equals p, or n is the zero vector within the fine tolerance.
GeoSeg GeoSegMakeCircleCenterPointNormal(const GeoVec3& c, const GeoVec3& p, const GeoVec3& n);
// About c in the plane of normal n, starting at c + s projected into that plane. Empty when n
// or s is the zero vector within the fine tolerance.
GeoSeg GeoSegMakeCircleCenterNormalStart(const GeoVec3& c, const GeoVec3& n, const GeoVec3& s);
// The circle with diameter p-q, counter-clockwise about +Z, starting at p. Empty when p = q.
GeoSeg GeoSegMakeCircleDiameter(const GeoVec3& p, const GeoVec3& q);
// Through the three points, starting at p1 and meeting p2 before p3. Collinear points give
// the quasi-infinite line through p1 and p3 instead (empty when p1 equals p3).
GeoSeg GeoSegMakeCircle3P(const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& p3);
// Touching the three segments; starts at the first touching point.
GeoSeg GeoSegMakeCircleTan3(const GeoSeg& segment1, GeoVec3& pick1, const GeoSeg& segment2, GeoVec3& pick2,
                            const GeoSeg& segment3, GeoVec3& pick3);
// Touching both segments and through the point; starts at the first touching point.
GeoSeg GeoSegMakeCircleTan2P(const GeoSeg& segment1, GeoVec3& pick1, const GeoSeg& segment2, GeoVec3& pick2,
                             const GeoVec3& point);
// Touching the segment and through b and c; starts at the touching point.
GeoSeg GeoSegMakeCircleTanStart2P(const GeoSeg& segment, GeoVec3& pick, const GeoVec3& b, const GeoVec3& c);
// Through a and c and touching the segment; starts at a.
GeoSeg GeoSegMakeCircleTanMid(const GeoVec3& a, const GeoSeg& segment, GeoVec3& pick, const GeoVec3& c);
// Through a and b and touching the segment; starts at a.
GeoSeg GeoSegMakeCircleTanEnd(const GeoVec3& a, const GeoVec3& b, const GeoSeg& segment, GeoVec3& pick);

// ---- Arcs (the end comes from the last point) ----------------------------------------------

// About c with radius |r| from angle a0 to angle a1 (radians from +X, counter-clockwise about
// +Z). a0 > a1 gives the arc from the point at a0 clockwise back to the point at a1. A
// negative r measures the angles from -X and clockwise (the start vector and the sense both
// turn). Equal angles give a zero-length arc.
GeoSeg GeoSegMakeArc(const GeoVec3& c, double r, double a0, double a1);
GeoSeg GeoSegMakeArcXY(double cx, double cy, double r, double a0, double a1);
// From p1 through p2 to p3. When p1 - p2 and p3 - p2 are parallel or opposite, the straight
// line from p1 to p3.
GeoSeg GeoSegMakeArc3P(const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& p3);
// About c from s to the point of e's parameter on the circle, in the plane of s - c and
// e - c with the normal on the side of v (v itself for a half circle). Runs forward from s;
// an e that projects just behind s gives a very short arc run backwards.
GeoSeg GeoSegMakeArcCenterStartEnd(const GeoVec3& c, const GeoVec3& s, const GeoVec3& e, const GeoVec3& v);
// As GeoSegMakeArcCenterStartEnd, but e is first replaced by its foot on the circle and that
// foot is written back to the caller.
GeoSeg GeoSegMakeArcCenterStartEndSnap(const GeoVec3& c, const GeoVec3& s, GeoVec3& e, const GeoVec3& v);
// Touching the three segments, from the first touching point through the second to the third.
GeoSeg GeoSegMakeArcTan3(const GeoSeg& segment1, GeoVec3& pick1, const GeoSeg& segment2, GeoVec3& pick2,
                         const GeoSeg& segment3, GeoVec3& pick3);
// Touching both segments, from the first touching point through the second to the point.
GeoSeg GeoSegMakeArcTan2P(const GeoSeg& segment1, GeoVec3& pick1, const GeoSeg& segment2, GeoVec3& pick2,
                          const GeoVec3& point);
// Touching the segment, from the touching point through b to c.
GeoSeg GeoSegMakeArcTanStart2P(const GeoSeg& segment, GeoVec3& pick, const GeoVec3& b, const GeoVec3& c);
// From a through the touching point on the segment to c.
GeoSeg GeoSegMakeArcTanMid(const GeoVec3& a, const GeoSeg& segment, GeoVec3& pick, const GeoVec3& c);
// The arc that leaves s along d and ends at e (in the plane of d and e - s); the straight
// line from s to e when d is parallel or opposite to e - s.
GeoSeg GeoSegMakeArcStartDirEnd(const GeoVec3& s, const GeoVec3& d, const GeoVec3& e);
// The arc from s that arrives at e along d; the straight line from s to e when d is parallel
// or opposite to e - s.
GeoSeg GeoSegMakeArcFromTangent(const GeoVec3& s, const GeoVec3& e, const GeoVec3& d);
// The arc that continues the segment tangentially from its end to e.
GeoSeg GeoSegMakeTangentArcFrom(const GeoSeg& segment, const GeoVec3& e);

// ---- Copies and other shapes ---------------------------------------------------------------

// A copy run the other way: the same interval, from the old end to the old start.
GeoSeg GeoSegReversed(const GeoSeg& segment);
// The parallel of the segment at distance d on the side of the point (the curve's
// OffsetTowardPoint, which also maps the interval). Empty when the curve has no parallel.
GeoSeg GeoSegMakeParallel(const GeoSeg& segment, double d, const GeoVec3& point);
// The closed polyline around the axis-parallel rectangle with the two corners (x and y only;
// z = 0), counter-clockwise about +Z from the lower-left corner.
GeoSeg GeoSegMakeRectangle(const GeoVec3& corner1, const GeoVec3& corner2);
