// The point-in-loop test of a closed planar segment and the winding signs of closed segments
// and of closed chains of pieces.
#pragma once

#include "kernel/GeoVec3.h"

class GeoSeg;

// True when the point lies inside the closed planar segment: crossing parity of a ray from
// the point within the segment's carrier plane (along +X for the plane normal +Z). A crossing
// where the contour only touches the ray does not count. False for an open segment and for a
// segment without a carrier plane. The point is expected to lie in the carrier plane.
bool GeoVec3InsideSegment(const GeoVec3& point, const GeoSeg& segment);

// Sense of a closed segment about the normal: +1 counter-clockwise seen from the normal's tip,
// -1 clockwise, 0 when the segment is not closed or encloses no area. A circle or ellipse is
// judged by its carrier-plane normal (+1 when it points along the normal, else -1); any other
// segment by GeoSegChainWinding of its simple pieces. Only x and y are used for the area, so
// loops are expected in planes parallel to XY.
int GeoSegWinding(const GeoSeg& segment, const GeoVec3& normal);

// Sense of a closed chain of `count` pieces that follow each other end to end, from the
// polygon through the start point of every piece and a few inner samples (none on a line, the
// middle of an arc, the thirds of an arc that closes on itself, four points on any other
// curve). S is twice the signed area in XY; with
// z = S * normal.z the result is +1 for z > 0.001, -1 for z < -0.001, else 0.
int GeoSegChainWinding(int count, const GeoSeg* pieces, const GeoVec3& normal);
