// The constructions of lead geometry shared by the lead classes, their handles and the sets
// that cut along leads: places along a tool path by arc length, the lead angle, and the beam
// lead's circles and tangent points.
#pragma once

#include "kernel/GeoKrs.h"
#include "kernel/GeoSeg.h"

// The point and the unit tangent of the path at the arc length from its start. On a closed path
// a length outside [0, L] is taken modulo L (a negative length counts back from the end); on an
// open one it is clamped to the ends.
GeoVec3 LeadPathPointAt(const GeoSeg& path, double length);
GeoVec3 LeadPathTangentAt(const GeoSeg& path, double length);
// Both at once, with the arc length they lie at and, for a place strictly inside the path (more
// than 0.01 gTolerance from both ends), the part of the path from its start to it (else the
// empty segment): the arc-length search runs once for all three.
struct LeadPathPlace {
    double length = 0.0;
    GeoVec3 point;
    GeoVec3 tangent;
    GeoSeg fromStart;
};
LeadPathPlace LeadPathPlaceAt(const GeoSeg& path, double length);

// The lead angle between v and t about the normal, always within [0, pi/2]: the signed angle
// from v to t when it lies in [0, 90 degrees], 0 for [-90, 0) and pi/2 beyond +-90 degrees.
double LeadAngle(const GeoVec3& v, const GeoVec3& t, const GeoVec3& normal);
// The circle of a beam lead-in (or lead-out) of the radius at the arc length `at` of the tool
// path: its centre lies `radius` to the normal x tangent side, it runs counter-clockwise about
// the normal, and the tool-path point lies at arc length 1.25 pi r (lead-out: 0.75 pi r) from
// its start, so that the quarter arc [0.75 pi r, 1.25 pi r] is the one next to the tool path.
GeoKrs LeadArcCircle(bool leadIn, const GeoVec3& normal, double radius, const GeoSeg& toolPath, double at);
// Where the straight part of a beam lead from the dragged point q touches the lead circle: the
// tangent point on the quarter arc next to the tool path (so the arc never exceeds 90 degrees).
// A point on or inside the circle, or one without a tangent, gives the point of that quarter arc
// nearest it.
GeoVec3 LeadArcTangentPoint(bool leadIn, const GeoKrs& circle, const GeoVec3& q);
