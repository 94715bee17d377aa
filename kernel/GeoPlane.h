// The plane record (a point and a unit normal) with its construction, tests, distances,
// projection, frame mapping and the plane-line and plane-plane intersections.
#pragma once

#include "kernel/GeoVec3.h"

class GeoGrd;
class GeoKrs;
struct GeoAxes;

// A plane is valid when its point is valid (every coordinate below 9e7 in magnitude) and its
// normal is not the zero vector within the fine tolerance per coordinate. The constructors
// normalise the normal when it is above the length floor and otherwise keep it as given, so
// degenerate input gives an invalid plane rather than a failure. All tests and distances
// assume a unit normal; distances are unsigned.
struct GeoPlane {
    GeoVec3 point;
    GeoVec3 normal; // unit, with the sign it was given
};

// ---- Construction ------------------------------------------------------------------------

GeoPlane GeoPlaneFromPointNormal(const GeoVec3& point, const GeoVec3& normal);
// Point p1, normal unit((p2 - p1) x (p3 - p1)), so the points run counter-clockwise seen from
// the tip of the normal. Collinear or coincident points give a zero normal: an invalid plane.
GeoPlane GeoPlaneFrom3Points(const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& p3);
// The plane of a circle: its centre and its normal (copied as it is).
GeoPlane GeoPlaneFromCircle(const GeoKrs& circle);
// Maps a plane given in the frame's local coordinates to global ones: the point as a point,
// the normal as a direction, normalised again.
GeoPlane GeoPlaneToGlobal(const GeoPlane& plane, const GeoAxes& frame);

// ---- Tests -------------------------------------------------------------------------------

bool GeoPlaneIsValid(const GeoPlane& plane);
// Normals parallel or opposite (GeoVec3IsParallel); a zero normal is parallel to every plane.
bool GeoPlaneIsParallel(const GeoPlane& plane, const GeoPlane& other);
// |n1 . n2| below the fine tolerance.
bool GeoPlaneIsPerpendicular(const GeoPlane& plane, const GeoPlane& other);
// The other plane's point lies in this plane (fine tolerance) and the normals are parallel or
// opposite: a plane and its flipped copy are the same plane.
bool GeoPlaneIsSame(const GeoPlane& plane, const GeoPlane& other);
// The point's distance from the plane is below the fine tolerance.
bool GeoPlaneContainsPoint(const GeoPlane& plane, const GeoVec3& point);

// ---- Distances and projection ------------------------------------------------------------

// Unsigned distance |P - foot(P)|; 0 when not above the length floor.
double GeoPlaneDistanceToPoint(const GeoPlane& plane, const GeoVec3& point);
// The distance between two parallel (or opposite) planes; 0 for planes that are not parallel.
double GeoPlaneDistanceParallel(const GeoPlane& plane, const GeoPlane& other);
// The foot point P - n ((P - point) . n).
GeoVec3 GeoPlaneProjectPoint(const GeoPlane& plane, const GeoVec3& point);

// ---- Intersections -----------------------------------------------------------------------

// The crossing of the unbounded line with the plane. A line lying in the plane (origin within
// the fine tolerance of it, direction perpendicular to the normal within the fine tolerance)
// gives its origin; a line parallel to the plane and off it gives gUndefinedPoint.
GeoVec3 GeoPlaneIntersectLine(const GeoPlane& plane, const GeoGrd& line);
// The common line of two planes, directed along unit(n1 x n2) and starting at the point of the
// common line nearest to plane.point. Parallel, opposite or coincident planes (and planes with
// a zero normal) give a copy of gUndefinedLine, recognised by its invalid origin.
GeoGrd GeoPlaneIntersectPlane(const GeoPlane& plane, const GeoPlane& other);
