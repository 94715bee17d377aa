// The drag transform: typed input and the update of the step and total quantities.
#include "kernel/GDragTransform.h"

#include <cmath>

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// Signed angle from direction a to direction u, counter-clockwise about +Z: the sine is the
// Z component of a x u, the cosine their dot product.
double AngleAboutZ(const GeoVec3& a, const GeoVec3& u) {
    return GeoAngleOf(GeoVec3Dot(gUnitZ, GeoVec3Cross(a, u)), GeoVec3Dot(a, u));
}

} // namespace

void GDragTransformApplyInput(GDragTransform& drag, double first, double second) {
    switch (drag.mode) {
    case GDragMode::Move:
        drag.currentPoint = drag.startPoint + GeoVec3(first, second, 0.0);
        break;
    case GDragMode::Rotate: {
        // A rotation typed before any cursor move finds the axis still without a direction,
        // and turning about a zero direction would pull the point onto the centre.
        if (GeoVec3NearlyEqual(drag.rotationAxis.direction, gZeroVector))
            drag.rotationAxis = GeoGrd(drag.centre, gUnitZ);
        GeoVec3 arm = drag.startPoint - drag.centre;
        GeoVec3RotateDirAboutAxis(arm, first * kRadiansPerDegree, drag.rotationAxis);
        drag.currentPoint = drag.centre + arm;
        break;
    }
    case GDragMode::Scale:
        if (std::fabs(first) >= GeoFineTolerance())
            drag.currentPoint = drag.centre + (drag.startPoint - drag.centre) * first;
        break;
    }
    GDragTransformUpdate(drag);
}

void GDragTransformUpdate(GDragTransform& drag) {
    const double fine = GeoFineTolerance();
    drag.stepMove = drag.currentPoint - drag.previousPoint;
    switch (drag.mode) {
    case GDragMode::Move:
        drag.totalMove = drag.currentPoint - drag.startPoint;
        drag.previousPoint = drag.currentPoint;
        break;
    case GDragMode::Rotate: {
        drag.rotationAxis = GeoGrd(drag.centre, gUnitZ);
        const GeoVec3 current = GeoVec3Normalized(drag.currentPoint - drag.centre);
        if (GeoVec3NearlyEqual(current, gZeroVector)) {
            // The cursor on the centre gives no direction to measure an angle from.
            drag.stepAngle = 0.0;
            break;
        }
        const GeoVec3 previous = GeoVec3Normalized(drag.previousPoint - drag.centre);
        const GeoVec3 start = GeoVec3Normalized(drag.startPoint - drag.centre);
        drag.stepAngle = AngleAboutZ(previous, current);
        drag.totalAngle = AngleAboutZ(start, current);
        drag.previousPoint = drag.currentPoint;
        break;
    }
    case GDragMode::Scale: {
        const double previousDistance = GeoVec3Distance(drag.centre, drag.previousPoint);
        const double currentDistance = GeoVec3Distance(drag.centre, drag.currentPoint);
        if (previousDistance < fine || currentDistance < fine) {
            drag.stepScale = 1.0;
            break;
        }
        drag.stepScale = currentDistance / previousDistance;
        const double startDistance = GeoVec3Distance(drag.centre, drag.startPoint);
        drag.totalScale = startDistance < fine ? 1.0 : currentDistance / startDistance;
        drag.previousPoint = drag.currentPoint;
        break;
    }
    }
}
