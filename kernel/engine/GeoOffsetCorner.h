// The corner rules every offset chain joins its pieces by: the raw offset pieces of a loop, the
// raw curve of the winding-number offset and the offset chain of a compound curve all decide
// with these how a joint turns, whether it opens a gap, and whether an arc has an offset at all.
#pragma once

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// A turn between two unit tangents smaller than this (the sine of 2 degrees) counts as nearly
// straight: the offsets are extended until they cross rather than joined by a corner arc.
inline constexpr double kOffsetNearStraightSine = 0.0348994967;

// The turn from the unit tangent t1 to t2 (the end of one piece, the start of the next),
// measured on the side of the offset: negative when the offsets leave a gap (a convex corner),
// positive when they overlap (a concave one), 0 for a distance within the fine tolerance.
double GeoOffsetCornerTurn(double distance, const GeoVec3& t1, const GeoVec3& t2, const GeoVec3& normal);

// A joint of that turn opens a gap to be filled by a corner (round or sharp): it turns outward
// by 2 degrees or more. Anything less is nearly straight or concave.
inline bool GeoOffsetCornerOpens(double turn) {
    return turn <= -kOffsetNearStraightSine;
}

// The piece is an arc whose offset would run through its centre, so that it has none: its radius
// exceeds |distance| by less than gTolerance (an offset that small is no piece) and the offset
// moves its end point (to `endOffset`) toward the centre.
bool GeoOffsetArcCollapses(const GeoSeg& piece, const GeoVec3& endOffset, double distance);
