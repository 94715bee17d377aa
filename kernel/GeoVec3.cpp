// Numeric functions, vector arithmetic and point transformations of the kernel.
#include "kernel/GeoVec3.h"

#include <cmath>
#include <numbers>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"

double gTolerance = 0.0001;
double gChordTolerance = 0.05;

bool GeoAbsBelow(double x, double limit) {
    return std::fabs(x) < limit;
}
bool GeoNearlyEqual(double a, double b, double tol) {
    return std::fabs(a - b) < tol;
}
bool GeoDiffersBy(double a, double b, double tol) {
    return std::fabs(a - b) > tol;
}
bool GeoDiffersAtDigits(int digits, double a, double b) {
    return std::fabs(a - b) > std::pow(0.1, digits);
}

int GeoSignTol(double x) {
    if (std::fabs(x) < GeoFineTolerance())
        return 0;
    return x < 0.0 ? -1 : 1;
}

int GeoSign(double x) {
    return x > 0.0 ? 1 : -1;
}

double GeoAcosClamped(double c) {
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

GeoVec3 GeoVec3Difference(const GeoVec3& a, const GeoVec3& b) {
    return a - b;
}
GeoVec3 GeoVec3Sum(const GeoVec3& a, const GeoVec3& b) {
    return a + b;
}
GeoVec3& GeoVec3AddInPlace(GeoVec3& v, const GeoVec3& d) {
    return v += d;
}
GeoVec3& GeoVec3SubtractInPlace(GeoVec3& v, const GeoVec3& d) {
    return v -= d;
}
GeoVec3 GeoVec3Negated(const GeoVec3& v) {
    return -v;
}
GeoVec3 GeoVec3Scaled(const GeoVec3& v, double s) {
    return v * s;
}
GeoVec3 GeoVec3ScaleTo(double s, const GeoVec3& v) {
    return v * s;
}
GeoVec3 GeoVec3Divided(const GeoVec3& v, double s) {
    return {v.x / s, v.y / s, v.z / s};
}

GeoVec3 GeoVec3Cross(const GeoVec3& a, const GeoVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double GeoVec3Length(const GeoVec3& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > GeoLengthFloor() ? length : 0.0;
}

GeoVec3 GeoVec3Normalized(const GeoVec3& v) {
    const double length = GeoVec3Length(v);
    return length > 0.0 ? GeoVec3Divided(v, length) : v;
}

double GeoVec3Distance(const GeoVec3& a, const GeoVec3& b) {
    const GeoVec3 d = a - b;
    return std::sqrt(GeoVec3Dot(d, d));
}

double GeoVec3DistanceSquared(const GeoVec3& a, const GeoVec3& b) {
    const GeoVec3 d = a - b;
    return GeoVec3Dot(d, d);
}

double GeoDistanceXY(const GeoVec3& a, const GeoVec3& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

GeoVec3 GeoVec3Midpoint(const GeoVec3& a, const GeoVec3& b) {
    return (a + b) * 0.5;
}
GeoVec3 GeoVec3Lerp(const GeoVec3& a, double s, const GeoVec3& b) {
    return a + (b - a) * s;
}
GeoVec3 GeoVec3FromAngle(double angle) {
    return {std::cos(angle), std::sin(angle), 0.0};
}
GeoVec3 GeoVec3FromVec2f(const GVec2f& p) {
    return {p.x, p.y, 0.0};
}
double GeoVec3AngleXY(const GeoVec3& v) {
    return GeoAngleOf(v.y, v.x);
}

double GeoVec3AngleBetween(const GeoVec3& a, const GeoVec3& b) {
    return GeoAcosClamped(GeoVec3Dot(GeoVec3Normalized(a), GeoVec3Normalized(b)));
}

double VecAngleBetween(const GeoVec3& a, const GeoVec3& b) {
    const double c = std::fabs(GeoVec3Dot(GeoVec3Normalized(a), GeoVec3Normalized(b)));
    return c > 1.0 ? 0.0 : std::acos(c);
}

bool GeoVec3Equal(const GeoVec3& a, const GeoVec3& b) {
    return std::fabs(a.x - b.x) < gTolerance && std::fabs(a.y - b.y) < gTolerance &&
           std::fabs(a.z - b.z) < gTolerance;
}

bool GeoVec3NearlyEqual(const GeoVec3& a, const GeoVec3& b) {
    const double fine = GeoFineTolerance();
    return std::fabs(a.x - b.x) < fine && std::fabs(a.y - b.y) < fine && std::fabs(a.z - b.z) < fine;
}

bool GeoVec3IsParallel(const GeoVec3& a, const GeoVec3& b) {
    const GeoVec3 cross = GeoVec3Cross(GeoVec3Normalized(a), GeoVec3Normalized(b));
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
    p = p - plane.normal * (2.0 * d);
    return p;
}

GeoVec3& GeoVec3RotateAboutAxis(GeoVec3& p, double angle, const GeoGrd& line) {
    const GeoVec3 foot = LineFoot(p, line);
    const GeoVec3 w = p - foot;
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
