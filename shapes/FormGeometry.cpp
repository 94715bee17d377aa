// The corner sense and the collinear nudge of the form outlines.
#include "shapes/FormGeometry.h"

bool GeoCornerIsClockwise(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c, const GeoAxes& frame) {
    const double turn = GeoVec3Dot(GeoVec3Cross(b - a, c - b), frame.zAxis);
    const bool clockwise = turn < 0.0;
    return frame.mirrored ? !clockwise : clockwise;
}

void GeoNudgeCollinearMiddle(const GeoVec3& a, GeoVec3& b, const GeoVec3& c) {
    if (!GeoVec3IsParallel(b - a, c - b))
        return;
    const GeoVec3 along = GeoVec3Normalized(c - a);
    b += GeoVec3Cross(gUnitZ, along) * (2.0 * gTolerance);
}
