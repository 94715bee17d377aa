// Corner operations between two picked segments that need not touch (their extensions may
// meet): the relief corner arc, the chamfer with two lengths and the fillet of a radius, with
// the settings of the interactive corner tools.
#pragma once

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// ---- Settings of the interactive corner tools --------------------------------------------------
// Set by the tools from the values the user types; read by the constructions below and by the
// chamfer at a vertex (GeoSegCorner.h).

extern double gCornerArcRadius;     // radius of the relief corner arc; 5.0 at start
extern double gChamferLength;       // distance of the cut on the first segment from the second; 1.0
extern double gChamferSecondLength; // distance of the cut on the second segment from the first; 1.0
extern double gFilletRadius;        // the radius the fillet tool passes on; 5.0 at start

// ---- Constructions ---------------------------------------------------------------------------
//
// Each pick point lies on (or near) its segment and tells which part of it remains: the part
// on the pick's side of the cut. The constructions trim both segments in place, write the end
// points of the new piece into the pick points and return the piece. They return the empty
// segment, changing nothing, when a or b is not valid, when the size is below the fine
// tolerance in magnitude, or when a and b are the same segment (GeoSeg::Equals). Corners are
// searched on the carriers extended by 14560 beyond the segments.

// The relief arc of radius gCornerArcRadius at the corner X where the carriers of a and b
// meet (nearest the middle of the picks): the circle of that radius whose centre lies on the
// bisector of the picked directions passes through X; both segments are cut back to its other
// crossings with them, and the arc runs from the cut on a through X to the cut on b. Empty,
// with nothing changed, when the carriers do not meet or the circle misses a segment within
// its interval.
GeoSeg GeoSegMakeCornerArcBetween(GeoSeg& a, GeoVec3& pickA, GeoSeg& b, GeoVec3& pickB);

// The chamfer line from E1 on a to E2 on b: E1 lies at the distance gChamferLength from b
// (on the parallel to b toward pickA), E2 at gChamferSecondLength from a (on the parallel to a
// toward pickB). The lengths are distances from the other segment, not along the segment; at
// a right-angled corner they are the distances of the cuts from the corner. Empty, with
// nothing changed, when a cut point is not found.
GeoSeg GeoSegMakeChamferBetween(GeoSeg& a, GeoVec3& pickA, GeoSeg& b, GeoVec3& pickB);

// The corner X where the whole carriers of a and b meet (gUndefinedPoint when they do not)
// and the centre C of a circle at the distance radiusA from a and radiusB from b on the side of
// the picks, found by at most 11 steps from the middle of the picks: each step takes the feet
// of C on both carriers (written into the picks), moves them the radius toward C, and puts C
// where the tangent lines through the moved feet cross. The iteration stops when the moved
// feet agree within 0.1 gTolerance, and otherwise keeps the last centre. C is gUndefinedPoint
// when the tangent lines are parallel (two parallel lines farther apart than the radii).
struct GeoFilletCenterResult {
    GeoVec3 corner = gUndefinedPoint;
    GeoVec3 centre = gUndefinedPoint;
};
GeoFilletCenterResult GeoSegFilletCenter(GeoVec3& pickA, const GeoSeg& b, double radiusB, GeoVec3& pickB,
                                         const GeoSeg& a, double radiusA);

// The arc of the radius tangent to a and b on the side of the picks (centre from
// GeoSegFilletCenter), from its touching point on a to that on b; the picks receive the
// touching points (they are rewritten even when no fillet results). a and b are trimmed to the
// touching points after the centre is found, keeping the part on the far side from the corner.
// The arc leaves a's touching point along a's direction there when a's picked part lies before
// the corner, and against it otherwise. Empty when no centre is found.
GeoSeg GeoSegMakeFilletRadius(GeoSeg& a, GeoVec3& pickA, GeoSeg& b, GeoVec3& pickB, double radius);
