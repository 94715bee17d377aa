// Circles built from what a drawing tool picks: the circumcentre, the circle through three
// points, the circle about a centre through a start point, and circles that touch one, two or
// three segments and pass through the remaining points.
#pragma once

#include "kernel/GeoKrs.h"
#include "kernel/GeoVec3.h"

class GeoSeg;

// Every construction here returns a fully set circle (center, normal, startVector, radius).
// None of them fails: degenerate input leaves a circle whose IsValid() is false (centre
// gUndefinedPoint, or radius 0), and callers test for that.
//
// Orientation rule: once the centre and the start are fixed, the normal is negated when the
// second given point has a greater parameter (ClosestParameter) than the third, so that a
// walk from the start meets the points in the order given.
//
// Touching points are found by a fixed-point iteration: each pick is first moved onto its
// segment; then, at most 21 times, the circumcentre of the current points is taken and
// projected back onto every segment (within its interval), until no point moves by more than
// 0.1 gTolerance. The picks are the only means of choosing among several solutions (inner or
// outer tangency, the side of a line): on a circular segment the foot of the centre nearer to
// the previous estimate is kept. When the iteration does not settle, the last values stay.
// Picks are in/out: on return they hold the touching points. A segment is searched over its
// own interval [t0, t1] only; a touching point at an end of the interval is clamped there.

// The centre of the circle through the three points (in their plane); gUndefinedPoint when
// they are collinear (GeoPointsCollinear) or coincide. The bisectors are built from the
// cross product scaled by 1e8, so that triangles with sides far below 1 (1e-3 and less) keep
// bisector directions well above the zero-direction threshold of the line constructor.
GeoVec3 GeoCircumcenter(const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& p3);

// The circle through the three points, starting at p1 and running p1 -> p2 -> p3. Collinear
// points give centre gUndefinedPoint, zero normal and start vector, radius 0 (invalid).
GeoKrs GeoKrsFromThreePoints(const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& p3);

// The circle about c that starts at p (start vector p - c, not projected), in the plane
// spanned by p - c and q - c, with the normal on the side of the reference normal v. When
// that plane's normal is perpendicular to v within gTolerance, or undefined because q lies on
// the line through c and p (a half circle), the normal is unit(v). No orientation rule: the
// sense follows v, and callers take the end from q.
GeoKrs GeoKrsFromCenterStartDir(const GeoVec3& c, const GeoVec3& p, const GeoVec3& q, const GeoVec3& v);

// Through a and b and touching the segment (the touching point returned in pickC); starts at
// a and runs a -> b -> touching point.
GeoKrs GeoKrsTwoPointsTangentEnd(const GeoVec3& a, const GeoVec3& b, const GeoSeg& segment, GeoVec3& pickC);
// Through a and c and touching the segment (the touching point returned in pickB); starts at
// a and runs a -> touching point -> c.
GeoKrs GeoKrsTwoPointsTangentMid(const GeoVec3& a, const GeoSeg& segment, GeoVec3& pickB, const GeoVec3& c);
// Touching the segment (the touching point returned in pickT) and through b and c; starts at
// the touching point and runs -> b -> c. The radius is |b - centre|.
GeoKrs GeoKrsTangentStartTwoPoints(const GeoSeg& segment, GeoVec3& pickT, const GeoVec3& b, const GeoVec3& c);
// Touching both segments (touching points returned in pick1, pick2) and through q; starts at
// the first touching point and runs -> second touching point -> q.
GeoKrs GeoKrsTwoTangentsPoint(const GeoSeg& segment1, GeoVec3& pick1, const GeoSeg& segment2, GeoVec3& pick2,
                              const GeoVec3& q);
// Touching the three segments (touching points returned in the picks); starts at the first
// touching point and runs through the second to the third. With the sides of a triangle and
// picks on the sides this finds the incircle or, from other picks, an excircle.
GeoKrs GeoKrsThreeTangents(const GeoSeg& segment1, GeoVec3& pick1, const GeoSeg& segment2, GeoVec3& pick2,
                           const GeoSeg& segment3, GeoVec3& pick3);

// The iterations behind the constructions above. Both overwrite every field of the circle:
// centre from the iteration, start vector a - centre (q - centre), normal unit((a - centre) x
// (b - centre)), or with the touching point in place of b when that vanishes, and radius
// |a - centre| (|q - centre|). No orientation rule.
// A circle through a and b touching the segment at pickC.
void GeoKrsFitTwoPointsTangent(GeoKrs& circle, const GeoVec3& a, const GeoVec3& b, const GeoSeg& segment,
                               GeoVec3& pickC);
// A circle through q touching segment1 at pick1 and segment2 at pick2.
void GeoKrsFitTwoTangentsPoint(GeoKrs& circle, const GeoVec3& q, const GeoSeg& segment1, GeoVec3& pick1,
                               const GeoSeg& segment2, GeoVec3& pick2);
