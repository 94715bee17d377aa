// Three-dimensional points and directions, the kernel's global tolerance with its fixed
// multiples, the constant vectors and sentinels, and the free functions on numbers and vectors.
#pragma once

#include <cmath>

class GeoGrd;
struct GeoAxes;
struct GeoPlane;

// A point or a direction; all geometry is three-dimensional, drawings usually lie in z = 0.
struct GeoVec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr GeoVec3() = default;
    constexpr GeoVec3(double xValue, double yValue, double zValue) : x(xValue), y(yValue), z(zValue) {}

    constexpr GeoVec3 operator+(const GeoVec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr GeoVec3 operator-(const GeoVec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr GeoVec3 operator-() const { return {-x, -y, -z}; }
    constexpr GeoVec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    constexpr GeoVec3& operator+=(const GeoVec3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr GeoVec3& operator-=(const GeoVec3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr GeoVec3& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // Exact, bitwise comparison; geometric comparisons use GeoVec3Equal / GeoVec3NearlyEqual.
    constexpr bool operator==(const GeoVec3&) const = default;
};

constexpr GeoVec3 operator*(double s, const GeoVec3& v) {
    return v * s;
}
constexpr double GeoVec3Dot(const GeoVec3& a, const GeoVec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The two-dimensional point of the object model (control points, corners of GBox2).
struct GVec2f {
    float x = 0.0f;
    float y = 0.0f;
};

// ---- Globals -----------------------------------------------------------------------------

// Geometric resolution in millimetres (0.0001 at start). Changed only for the length of one
// operation, through GeoToleranceScope.
extern double gTolerance;
// Largest distance between a curve and the polyline that replaces it (0.05 at start); copied
// from the program options.
extern double gChordTolerance;

inline constexpr GeoVec3 gOrigin{0.0, 0.0, 0.0};
inline constexpr GeoVec3 gZeroVector{0.0, 0.0, 0.0};
inline constexpr GeoVec3 gUnitX{1.0, 0.0, 0.0};
inline constexpr GeoVec3 gUnitY{0.0, 1.0, 0.0};
inline constexpr GeoVec3 gUnitZ{0.0, 0.0, 1.0};
// The result of a search or intersection that found nothing.
inline constexpr GeoVec3 gUndefinedPoint{1e10, 1e10, 1e10};

// 1e8: none or infinite (parameter bounds of unbounded curves, period of an open curve).
inline constexpr double gInfinite = 1e8;
// Coordinates of this magnitude or more are invalid.
inline constexpr double gInvalidCoordinate = 9e7;
// The practical parameter range of an unbounded curve in searches.
inline constexpr double gSearchRange = 14560.0;

// Fixed multiples of gTolerance, read afresh at every use.
inline double GeoFineTolerance() {
    return 0.01 * gTolerance;
} // coincidence, parameters, signs
inline double GeoLengthFloor() {
    return 1e-4 * gTolerance;
} // zero vectors
inline double GeoAngleFloor() {
    return 1e-12 * gTolerance;
} // zero x of a direction angle

// Sets gTolerance for the life of the scope and restores the previous value on every path.
class GeoToleranceScope {
public:
    explicit GeoToleranceScope(double tolerance) : saved_(gTolerance) { gTolerance = tolerance; }
    ~GeoToleranceScope() { gTolerance = saved_; }
    GeoToleranceScope(const GeoToleranceScope&) = delete;
    GeoToleranceScope& operator=(const GeoToleranceScope&) = delete;

private:
    double saved_;
};

// ---- Scalar functions --------------------------------------------------------------------

// The small functions below are defined here: the engines call them in their innermost loops.

inline bool GeoAbsBelow(double x, double limit) { // |x| < limit
    return std::fabs(x) < limit;
}
inline bool GeoNearlyEqual(double a, double b, double tol) { // |a - b| < tol
    return std::fabs(a - b) < tol;
}
inline bool GeoDiffersBy(double a, double b, double tol) { // |a - b| > tol
    return std::fabs(a - b) > tol;
}
// True when an entry shown with `digits` decimals differs: |a - b| > 0.1^digits.
bool GeoDiffersAtDigits(int digits, double a, double b);
inline int GeoSignTol(double x) { // 0 within the fine tolerance, else -1 or +1
    if (std::fabs(x) < GeoFineTolerance())
        return 0;
    return x < 0.0 ? -1 : 1;
}
inline int GeoSign(double x) { // +1 when x > 0, else -1 (so 0 gives -1)
    return x > 0.0 ? 1 : -1;
}
double GeoAcosClamped(double c);
// Direction angle: atan2(y, x) in (-pi, pi], except that an x below the angle floor gives
// 0 (y within the fine tolerance), pi/2 (y > 0) or 3pi/2 (y < 0). Callers normalise.
double GeoAngleOf(double y, double x);

// ---- Vector operations -------------------------------------------------------------------

constexpr GeoVec3 GeoVec3Difference(const GeoVec3& a, const GeoVec3& b) {
    return a - b;
}
constexpr GeoVec3 GeoVec3Sum(const GeoVec3& a, const GeoVec3& b) {
    return a + b;
}
constexpr GeoVec3& GeoVec3AddInPlace(GeoVec3& v, const GeoVec3& d) {
    return v += d;
}
constexpr GeoVec3& GeoVec3SubtractInPlace(GeoVec3& v, const GeoVec3& d) {
    return v -= d;
}
constexpr GeoVec3 GeoVec3Negated(const GeoVec3& v) {
    return -v;
}
constexpr GeoVec3 GeoVec3Scaled(const GeoVec3& v, double s) {
    return v * s;
}
constexpr GeoVec3 GeoVec3ScaleTo(double s, const GeoVec3& v) {
    return v * s;
}
constexpr GeoVec3 GeoVec3Divided(const GeoVec3& v, double s) { // s must not be 0
    return {v.x / s, v.y / s, v.z / s};
}
constexpr GeoVec3 GeoVec3Cross(const GeoVec3& a, const GeoVec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Euclidean length, 0 when not above the length floor.
inline double GeoVec3Length(const GeoVec3& v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > GeoLengthFloor() ? length : 0.0;
}
// v / |v|, or v unchanged when its length is not above the length floor.
inline GeoVec3 GeoVec3Normalized(const GeoVec3& v) {
    const double length = GeoVec3Length(v);
    return length > 0.0 ? GeoVec3Divided(v, length) : v;
}
inline double GeoVec3Distance(const GeoVec3& a, const GeoVec3& b) {
    const GeoVec3 d = a - b;
    return std::sqrt(GeoVec3Dot(d, d));
}
constexpr double GeoVec3DistanceSquared(const GeoVec3& a, const GeoVec3& b) {
    const GeoVec3 d = a - b;
    return GeoVec3Dot(d, d);
}
// The distance of the points projected into the XY plane (z ignored).
inline double GeoDistanceXY(const GeoVec3& a, const GeoVec3& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}
constexpr GeoVec3 GeoVec3Midpoint(const GeoVec3& a, const GeoVec3& b) {
    return (a + b) * 0.5;
}
constexpr GeoVec3 GeoVec3Lerp(const GeoVec3& a, double s, const GeoVec3& b) { // a + (b - a) s
    return a + (b - a) * s;
}
inline GeoVec3 GeoVec3FromAngle(double angle) { // (cos, sin, 0)
    return {std::cos(angle), std::sin(angle), 0.0};
}
constexpr GeoVec3 GeoVec3FromVec2f(const GVec2f& p) {
    return {p.x, p.y, 0.0};
}
double GeoVec3AngleXY(const GeoVec3& v);
double GeoVec3AngleBetween(const GeoVec3& a, const GeoVec3& b); // [0, pi]
double VecAngleBetween(const GeoVec3& a, const GeoVec3& b);     // [0, pi/2], sense ignored
// All |coordinates| < 9e7; inline, as writers and searches ask it for every point.
inline bool GeoVec3IsValid(const GeoVec3& v) {
    return std::fabs(v.x) < gInvalidCoordinate && std::fabs(v.y) < gInvalidCoordinate &&
           std::fabs(v.z) < gInvalidCoordinate;
}
inline bool GeoVec3Equal(const GeoVec3& a, const GeoVec3& b) { // per coordinate < gTolerance
    return std::fabs(a.x - b.x) < gTolerance && std::fabs(a.y - b.y) < gTolerance &&
           std::fabs(a.z - b.z) < gTolerance;
}
inline bool GeoVec3NearlyEqual(const GeoVec3& a, const GeoVec3& b) { // per coordinate < fine tolerance
    const double fine = GeoFineTolerance();
    return std::fabs(a.x - b.x) < fine && std::fabs(a.y - b.y) < fine && std::fabs(a.z - b.z) < fine;
}
// Same or opposite sense; a zero vector is parallel to every vector.
bool GeoVec3IsParallel(const GeoVec3& a, const GeoVec3& b);
bool GeoPointsCollinear(const GeoVec3& p0, const GeoVec3& p1, const GeoVec3& p2);
bool GeoVec3OnPlane(const GeoVec3& p, const GeoPlane& plane);
// The candidate nearer to the reference (a on ties); the reference is overwritten with it.
GeoVec3 GeoVec3PickNearer(GeoVec3& reference, const GeoVec3& a, const GeoVec3& b);

// ---- Transformations of points (in place) ------------------------------------------------

GeoVec3& GeoVec3ScaleAbout(GeoVec3& p, double factor, const GeoVec3& centre);
GeoVec3& GeoVec3MirrorAtPoint(GeoVec3& p, const GeoVec3& centre);
GeoVec3& GeoVec3MirrorAtLine(GeoVec3& p, const GeoGrd& line);
GeoVec3& GeoVec3MirrorInPlane(GeoVec3& p, const GeoPlane& plane);
// Counter-clockwise seen from the tip of the line's direction.
GeoVec3& GeoVec3RotateAboutAxis(GeoVec3& p, double angle, const GeoGrd& line);
GeoVec3& GeoVec3RotateXY(GeoVec3& p, double angle);
GeoVec3 GeoVec3RotatedXY(const GeoVec3& p, double angle);
GeoVec3& GeoVec3RotateAboutX(GeoVec3& p, double angle);
GeoVec3& GeoVec3RotateAboutY(GeoVec3& p, double angle);

// ---- Transformations of directions (in place; positions play no part) --------------------

GeoVec3& GeoVec3RotateDirAboutAxis(GeoVec3& v, double angle, const GeoGrd& line);
GeoVec3& GeoVec3DirMirrorAtPoint(GeoVec3& v, const GeoVec3& centre);
GeoVec3& GeoVec3DirMirrorAtLine(GeoVec3& v, const GeoGrd& line);
GeoVec3& GeoVec3DirMirrorInPlane(GeoVec3& v, const GeoPlane& plane);

// ---- Frame conversions (axes used as they are: not normalised, mirrored flag ignored) -----

GeoVec3 GeoVec3ToGlobal(const GeoVec3& p, const GeoAxes& frame);
GeoVec3 GeoVec3ToLocal(const GeoVec3& p, const GeoAxes& frame);
GeoVec3& GeoVec3ToLocalInPlace(GeoVec3& p, const GeoAxes& frame);
GeoVec3 GeoVec3DirToGlobal(const GeoVec3& v, const GeoAxes& frame);
GeoVec3 GeoVec3DirToLocal(const GeoVec3& v, const GeoAxes& frame);
