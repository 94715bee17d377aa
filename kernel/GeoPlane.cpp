// Planes: construction, tests, distances, projection, frame mapping and the plane-line and
// plane-plane intersections.
#include "kernel/GeoPlane.h"

#include <cmath>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"

GeoPlane GeoPlaneFromPointNormal(const GeoVec3& point, const GeoVec3& normal) {
    return {point, GeoVec3Normalized(normal)};
}

GeoPlane GeoPlaneFrom3Points(const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& p3) {
    return {p1, GeoVec3Normalized(GeoVec3Cross(p2 - p1, p3 - p1))};
}

GeoPlane GeoPlaneFromCircle(const GeoKrs& circle) {
    return {circle.center, circle.normal};
}

GeoPlane GeoPlaneToGlobal(const GeoPlane& plane, const GeoAxes& frame) {
    return {GeoVec3ToGlobal(plane.point, frame), GeoVec3Normalized(GeoVec3DirToGlobal(plane.normal, frame))};
}

bool GeoPlaneIsValid(const GeoPlane& plane) {
    return GeoVec3IsValid(plane.point) && !GeoVec3NearlyEqual(plane.normal, gZeroVector);
}

bool GeoPlaneIsParallel(const GeoPlane& plane, const GeoPlane& other) {
    return GeoVec3IsParallel(plane.normal, other.normal);
}

bool GeoPlaneIsPerpendicular(const GeoPlane& plane, const GeoPlane& other) {
    return std::fabs(GeoVec3Dot(plane.normal, other.normal)) < GeoFineTolerance();
}

bool GeoPlaneIsSame(const GeoPlane& plane, const GeoPlane& other) {
    return GeoPlaneContainsPoint(plane, other.point) && GeoPlaneIsParallel(plane, other);
}

bool GeoPlaneContainsPoint(const GeoPlane& plane, const GeoVec3& point) {
    return GeoPlaneDistanceToPoint(plane, point) < GeoFineTolerance();
}

double GeoPlaneDistanceToPoint(const GeoPlane& plane, const GeoVec3& point) {
    return GeoVec3Length(point - GeoPlaneProjectPoint(plane, point));
}

double GeoPlaneDistanceParallel(const GeoPlane& plane, const GeoPlane& other) {
    return GeoPlaneIsParallel(plane, other) ? GeoPlaneDistanceToPoint(plane, other.point) : 0.0;
}

GeoVec3 GeoPlaneProjectPoint(const GeoPlane& plane, const GeoVec3& point) {
    return point - plane.normal * GeoVec3Dot(point - plane.point, plane.normal);
}

GeoVec3 GeoPlaneIntersectLine(const GeoPlane& plane, const GeoGrd& line) {
    const double fine = GeoFineTolerance();
    const double d = GeoVec3Dot(plane.normal, line.direction);
    // A line lying in the plane meets it everywhere; its origin stands for all those points.
    if (GeoPlaneDistanceToPoint(plane, line.origin) < fine && std::fabs(d) < fine)
        return line.origin;
    if (std::fabs(d) < fine)
        return gUndefinedPoint;
    const double t = (GeoVec3Dot(plane.normal, plane.point) - GeoVec3Dot(plane.normal, line.origin)) / d;
    return line.origin + line.direction * t;
}

GeoGrd GeoPlaneIntersectPlane(const GeoPlane& plane, const GeoPlane& other) {
    if (GeoVec3IsParallel(plane.normal, other.normal))
        return gUndefinedLine;
    const GeoVec3 direction = GeoVec3Normalized(GeoVec3Cross(plane.normal, other.normal));
    // The line in the first plane through its point and perpendicular to the common line meets
    // the second plane at the point of the common line nearest to plane.point. It cannot be
    // parallel to the second plane: its direction makes with other.normal a dot product of
    // |n1 x n2|, which exceeds gTolerance since the planes are not parallel.
    const GeoGrd across(plane.point, GeoVec3Cross(plane.normal, direction));
    return GeoGrd(GeoPlaneIntersectLine(other, across), direction);
}
