// Numeric functions, vector arithmetic and point transformations of the kernel.
#include "kernel/GeoVec3.h"

#include <cmath>
#include <numbers>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"

// Tests scalars and vectors against tolerances, measures angles, and moves, mirrors and rotates
// points and directions. Point transformations use the position of the line, plane or frame; their
// direction counterparts use only its orientation, so a direction never picks up a shift. The
// in-place transformations overwrite their first argument and return a reference to it, so calls
// can be nested. Projections are plain dot products, so line directions, plane normals and frame
// axes must have unit length. gTolerance is a writable global: changing it also shifts the
// parallel test below.
double gTolerance = 0.0001;
double gChordTolerance = 0.05;

bool GeoDiffersAtDigits(int digits, double a, double b) {
    // The bound is 0.1 to the power of digits: with 3 digits, 1.0 and 1.0005 do not differ, since
    // 0.0005 is not above 0.001.
    return std::fabs(a - b) > std::pow(0.1, digits);
}

double GeoAcosClamped(double c) {
    // Rounding can push the dot product of two unit vectors just past 1, where std::acos would
    // return NaN.
    if (c > 1.0)
        return 0.0;
    if (c < -1.0)
        return std::numbers::pi;
    return std::acos(c);
}

double GeoAngleOf(double y, double x) {
    if (std::fabs(x) < GeoAngleFloor()) {
        if (std::fabs(y) < GeoFineTolerance())
            return 0.0;
        // Kept as 3pi/2 rather than -pi/2: callers that need a fixed range normalise.
        return y > 0.0 ? std::numbers::pi / 2.0 : 3.0 * std::numbers::pi / 2.0;
    }
    // Adding +0 turns a y of -0 into +0: atan2(-0, x < 0) would give -pi, outside (-pi, pi].
    return std::atan2(y + 0.0, x);
}

double GeoVec3AngleXY(const GeoVec3& v) {
    return GeoAngleOf(v.y, v.x);
}

double GeoVec3AngleBetween(const GeoVec3& a, const GeoVec3& b) {
    return GeoAcosClamped(GeoVec3Dot(GeoVec3Normalized(a), GeoVec3Normalized(b)));
}

double VecAngleBetween(const GeoVec3& a, const GeoVec3& b) {
    // The absolute value folds opposite directions together, so the result stays within 0 to pi/2:
    // vectors 170 degrees apart give 10 degrees.
    const double c = std::fabs(GeoVec3Dot(GeoVec3Normalized(a), GeoVec3Normalized(b)));
    return c > 1.0 ? 0.0 : std::acos(c);
}

bool GeoVec3IsParallel(const GeoVec3& a, const GeoVec3& b) {
    const GeoVec3 cross = GeoVec3Cross(GeoVec3Normalized(a), GeoVec3Normalized(b));
    // The cross product of unit vectors is as long as the sine of their angle, so gTolerance acts
    // as an angle in radians here, and opposite directions also pass.
    return GeoVec3Length(cross) <= gTolerance;
}

bool GeoPointsCollinear(const GeoVec3& p0, const GeoVec3& p1, const GeoVec3& p2) {
    return GeoVec3IsParallel(p1 - p0, p2 - p1);
}

bool GeoVec3OnPlane(const GeoVec3& p, const GeoPlane& plane) {
    const double d = GeoVec3Dot(p - plane.point, plane.normal);
    const GeoVec3 foot = p - plane.normal * d;
    return GeoVec3Distance(p, foot) < GeoFineTolerance();
}

GeoVec3 GeoVec3PickNearer(GeoVec3& reference, const GeoVec3& a, const GeoVec3& b) {
    // On a tie a wins, because b must be strictly nearer.
    const GeoVec3 chosen = GeoVec3Distance(reference, b) < GeoVec3Distance(reference, a) ? b : a;
    reference = chosen;
    return chosen;
}

GeoVec3& GeoVec3ScaleAbout(GeoVec3& p, double factor, const GeoVec3& centre) {
    p = (p - centre) * factor + centre;
    return p;
}

GeoVec3& GeoVec3MirrorAtPoint(GeoVec3& p, const GeoVec3& centre) {
    p = centre * 2.0 - p;
    return p;
}

// Foot of p on the line, from its origin and unit direction.
static GeoVec3 LineFoot(const GeoVec3& p, const GeoGrd& line) {
    return line.origin + line.direction * GeoVec3Dot(p - line.origin, line.direction);
}

GeoVec3& GeoVec3MirrorAtLine(GeoVec3& p, const GeoGrd& line) {
    p = LineFoot(p, line) * 2.0 - p;
    return p;
}

GeoVec3& GeoVec3MirrorInPlane(GeoVec3& p, const GeoPlane& plane) {
    const double d = GeoVec3Dot(p - plane.point, plane.normal);
    // Twice the signed distance carries the point through the plane: from height 3 it moves by 6
    // to height -3.
    p = p - plane.normal * (2.0 * d);
    return p;
}

GeoVec3& GeoVec3RotateAboutAxis(GeoVec3& p, double angle, const GeoGrd& line) {
    const GeoVec3 foot = LineFoot(p, line);
    const GeoVec3 w = p - foot;
    // Only the offset perpendicular to the axis turns, so the point keeps its distance from the
    // axis and its position along it.
    p = foot + w * std::cos(angle) + GeoVec3Cross(line.direction, w) * std::sin(angle);
    return p;
}

GeoVec3& GeoVec3RotateXY(GeoVec3& p, double angle) {
    p = GeoVec3RotatedXY(p, angle);
    return p;
}

GeoVec3 GeoVec3RotatedXY(const GeoVec3& p, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

GeoVec3& GeoVec3RotateAboutX(GeoVec3& p, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    p = {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
    return p;
}

GeoVec3& GeoVec3RotateAboutY(GeoVec3& p, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // A positive angle turns z toward x: a quarter turn takes (0, 0, 1) to (1, 0, 0).
    p = {p.x * c + p.z * s, p.y, p.z * c - p.x * s};
    return p;
}

GeoVec3& GeoVec3RotateDirAboutAxis(GeoVec3& v, double angle, const GeoGrd& line) {
    const GeoVec3& d = line.direction;
    const GeoVec3 along = d * GeoVec3Dot(v, d);
    const GeoVec3 w = v - along;
    v = along + w * std::cos(angle) + GeoVec3Cross(d, w) * std::sin(angle);
    return v;
}

GeoVec3& GeoVec3DirMirrorAtPoint(GeoVec3& v, const GeoVec3&) {
    v = -v;
    return v;
}

GeoVec3& GeoVec3DirMirrorAtLine(GeoVec3& v, const GeoGrd& line) {
    // Keeps the part along the line and reverses the rest: about the X direction, (1, 2, 0)
    // becomes (1, -2, 0).
    v = line.direction * (2.0 * GeoVec3Dot(v, line.direction)) - v;
    return v;
}

GeoVec3& GeoVec3DirMirrorInPlane(GeoVec3& v, const GeoPlane& plane) {
    v = v - plane.normal * (2.0 * GeoVec3Dot(v, plane.normal));
    return v;
}

GeoVec3 GeoVec3ToGlobal(const GeoVec3& p, const GeoAxes& frame) {
    return frame.origin + frame.xAxis * p.x + frame.yAxis * p.y + frame.zAxis * p.z;
}

GeoVec3 GeoVec3ToLocal(const GeoVec3& p, const GeoAxes& frame) {
    const GeoVec3 d = p - frame.origin;
    // Dot products invert GeoVec3ToGlobal only while the axes are also mutually perpendicular.
    return {GeoVec3Dot(d, frame.xAxis), GeoVec3Dot(d, frame.yAxis), GeoVec3Dot(d, frame.zAxis)};
}

GeoVec3& GeoVec3ToLocalInPlace(GeoVec3& p, const GeoAxes& frame) {
    p = GeoVec3ToLocal(p, frame);
    return p;
}

GeoVec3 GeoVec3DirToGlobal(const GeoVec3& v, const GeoAxes& frame) {
    return frame.xAxis * v.x + frame.yAxis * v.y + frame.zAxis * v.z;
}

GeoVec3 GeoVec3DirToLocal(const GeoVec3& v, const GeoAxes& frame) {
    return {GeoVec3Dot(v, frame.xAxis), GeoVec3Dot(v, frame.yAxis), GeoVec3Dot(v, frame.zAxis)};
}
