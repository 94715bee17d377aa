// The quadratic Bezier curve GeoBz2: evaluation with straight continuations, the clamped
// closest-point search, transformations that carry the offset vector, offsets and the plane
// queries. The cubic GeoBz3 reuses most of it through the list of defining points.
#include "kernel/GeoBz2.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kernel/GeoAxes.h"
#include "kernel/GeoContinuedCurve.h"
#include "kernel/GeoGrd.h"

namespace {

// +1 for a frame that keeps the handedness, -1 for one that reflects. A reflection R turns
// N x T into -(RN x RT), so an offset vector must be negated to stay on the same side.
double HandednessSign(const GeoAxes& frame) {
    const double determinant = GeoVec3Dot(frame.xAxis, GeoVec3Cross(frame.yAxis, frame.zAxis));
    return determinant < 0.0 ? -1.0 : 1.0;
}

} // namespace

GeoBz2::GeoBz2(const GeoVec3& startPoint, const GeoVec3& controlPoint, const GeoVec3& endPoint, double shift)
    : start(startPoint), control(controlPoint), end(endPoint), parameterShift(shift) {
    // The polygon through the curve's midpoint: exact for a straight curve, a little short of
    // the arc length for a bent one.
    const GeoVec3 middle = (startPoint + controlPoint * 2.0 + endPoint) * 0.25;
    storedLength = GeoVec3Distance(startPoint, middle) + GeoVec3Distance(middle, endPoint);
}

// ---- Helpers shared with the cubic ---------------------------------------------------------

int GeoBz2::MutablePoints(std::array<GeoVec3*, 4>& points) {
    points = {&start, &control, &end, nullptr};
    return 3;
}

int GeoBz2::PointsInOrder(std::array<GeoVec3, 4>& points) const {
    std::array<GeoVec3*, 4> pointers{};
    const int count = const_cast<GeoBz2*>(this)->MutablePoints(pointers);
    for (int i = 0; i < count; ++i)
        points[i] = *pointers[i];
    return count;
}

GeoVec3 GeoBz2::InnerTangent(double u) const {
    return GeoVec3Normalized(GeoVec3Lerp(control, u, end) - GeoVec3Lerp(start, u, control));
}

GeoVec3 GeoBz2::EndLegDirection() const {
    return GeoVec3Normalized(end - control);
}

double GeoBz2::BezierParameter(double x) const {
    return std::fabs(storedLength) < GeoFineTolerance() ? 0.0 : x / storedLength;
}

GeoVec3 GeoBz2::OffsetAt(double t) const {
    if (GeoVec3NearlyEqual(offsetVector, gZeroVector))
        return gZeroVector;
    return GeoVec3Cross(offsetVector, TangentAt(t));
}

// ---- Identity and evaluation ---------------------------------------------------------------

std::unique_ptr<GeoKrv> GeoBz2::Clone() const {
    return std::make_unique<GeoBz2>(*this);
}

int GeoBz2::TypeCode() const {
    return CURVE_BEZIER2;
}

const char* GeoBz2::TypeName() const {
    return "GeoBz2";
}

GeoVec3 GeoBz2::EvaluateAt(double t) const {
    if (std::fabs(storedLength) < GeoFineTolerance())
        return start;
    const GeoVec3 offset = OffsetAt(t);
    const double x = t + parameterShift;
    if (x < 0.0)
        return start + GeoVec3Normalized(control - start) * x + offset;
    if (x == 0.0)
        return start + offset;
    if (x == storedLength)
        return end + offset;
    if (x > storedLength)
        return end + EndLegDirection() * (x - storedLength) + offset;
    const double u = x / storedLength;
    return GeoVec3Lerp(GeoVec3Lerp(start, u, control), u, GeoVec3Lerp(control, u, end)) + offset;
}

GeoVec3 GeoBz2::TangentAt(double t) const {
    const double x = t + parameterShift;
    if (x < 0.0)
        return GeoVec3Normalized(control - start);
    if (x > storedLength)
        return EndLegDirection();
    return InnerTangent(BezierParameter(x));
}

// Beyond the natural interval the curve is a straight line, so the feet there come in closed
// form; inside it a coarse scan refined by secant steps finds the foot.
double GeoBz2::ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1,
                                   double tol) const {
    return GeoClosestOnContinuedCurve(*this, point, seed, t0, t1, tol, GeoContinuedSearch{10, true, false});
}

// ---- Transformation ------------------------------------------------------------------------

void GeoBz2::TransformFromFrame(const GeoAxes& frame) {
    std::array<GeoVec3*, 4> points{};
    const int count = MutablePoints(points);
    for (int i = 0; i < count; ++i)
        *points[i] = GeoVec3ToGlobal(*points[i], frame);
    offsetVector = GeoVec3DirToGlobal(offsetVector, frame) * HandednessSign(frame);
}

void GeoBz2::Translate(const GeoVec3& v) {
    std::array<GeoVec3*, 4> points{};
    const int count = MutablePoints(points);
    for (int i = 0; i < count; ++i)
        *points[i] += v;
}

void GeoBz2::TranslateBack(const GeoVec3& v) {
    std::array<GeoVec3*, 4> points{};
    const int count = MutablePoints(points);
    for (int i = 0; i < count; ++i)
        *points[i] -= v;
}

void GeoBz2::TransformToFrame(const GeoAxes& frame) {
    std::array<GeoVec3*, 4> points{};
    const int count = MutablePoints(points);
    for (int i = 0; i < count; ++i)
        *points[i] = GeoVec3ToLocal(*points[i], frame);
    offsetVector = GeoVec3DirToLocal(offsetVector, frame) * HandednessSign(frame);
}

void GeoBz2::RotateAboutX(double angle) {
    std::array<GeoVec3*, 4> points{};
    const int count = MutablePoints(points);
    for (int i = 0; i < count; ++i)
        GeoVec3RotateAboutX(*points[i], angle);
    GeoVec3RotateAboutX(offsetVector, angle);
}

void GeoBz2::RotateAboutY(double angle) {
    std::array<GeoVec3*, 4> points{};
    const int count = MutablePoints(points);
    for (int i = 0; i < count; ++i)
        GeoVec3RotateAboutY(*points[i], angle);
    GeoVec3RotateAboutY(offsetVector, angle);
}

void GeoBz2::RotateAboutZ(double angle) {
    std::array<GeoVec3*, 4> points{};
    const int count = MutablePoints(points);
    for (int i = 0; i < count; ++i)
        GeoVec3RotateXY(*points[i], angle);
    GeoVec3RotateXY(offsetVector, angle);
}

void GeoBz2::RotateAboutAxis(const GeoGrd& line, double angle) {
    std::array<GeoVec3*, 4> points{};
    const int count = MutablePoints(points);
    for (int i = 0; i < count; ++i)
        GeoVec3RotateAboutAxis(*points[i], angle, line);
    GeoVec3RotateDirAboutAxis(offsetVector, angle, line);
}

// A negative factor is a point reflection followed by a positive scaling: the tangent turns
// round with the curve, so N x T scales by the factor when N scales by |factor|. The lengths
// scale by |factor| so that L stays positive and the interval keeps its orientation.
void GeoBz2::ScaleAbout(const GeoVec3& centre, double factor) {
    std::array<GeoVec3*, 4> points{};
    const int count = MutablePoints(points);
    for (int i = 0; i < count; ++i)
        GeoVec3ScaleAbout(*points[i], factor, centre);
    const double magnitude = std::fabs(factor);
    storedLength *= magnitude;
    parameterShift *= magnitude;
    offsetVector *= magnitude;
}

void GeoBz2::MirrorInPlane(const GeoPlane& plane) {
    std::array<GeoVec3*, 4> points{};
    const int count = MutablePoints(points);
    for (int i = 0; i < count; ++i)
        GeoVec3MirrorInPlane(*points[i], plane);
    GeoVec3DirMirrorInPlane(offsetVector, plane);
    offsetVector = -offsetVector;
}

// A half-turn about the line: a rotation, so N turns with the curve and keeps its sign.
void GeoBz2::MirrorAtLine(const GeoGrd& line) {
    std::array<GeoVec3*, 4> points{};
    const int count = MutablePoints(points);
    for (int i = 0; i < count; ++i)
        GeoVec3MirrorAtLine(*points[i], line);
    GeoVec3DirMirrorAtLine(offsetVector, line);
}

// -N x -T = N x T: the negated tangent alone keeps the offset on the mirrored side.
void GeoBz2::MirrorAtPoint(const GeoVec3& centre) {
    std::array<GeoVec3*, 4> points{};
    const int count = MutablePoints(points);
    for (int i = 0; i < count; ++i)
        GeoVec3MirrorAtPoint(*points[i], centre);
}

// ---- Comparison and parameterisation -------------------------------------------------------

bool GeoBz2::IsSameCurve(const GeoKrv& other) const {
    if (other.TypeCode() != TypeCode())
        return false;
    const auto& bezier = static_cast<const GeoBz2&>(other);
    std::array<GeoVec3, 4> mine{};
    std::array<GeoVec3, 4> theirs{};
    const int count = PointsInOrder(mine);
    if (bezier.PointsInOrder(theirs) != count)
        return false;
    for (int i = 0; i < count; ++i) {
        if (!GeoVec3Equal(mine[i], theirs[i]))
            return false;
    }
    return GeoVec3NearlyEqual(offsetVector, bezier.offsetVector);
}

void GeoBz2::Reverse() {
    std::array<GeoVec3*, 4> points{};
    const int count = MutablePoints(points);
    for (int i = 0, j = count - 1; i < j; ++i, --j)
        std::swap(*points[i], *points[j]);
    parameterShift = storedLength - parameterShift;
    offsetVector = -offsetVector;
}

void GeoBz2::MoveStartTo(double t) {
    parameterShift += t;
}

// ---- Offsets -------------------------------------------------------------------------------

// With v the unit vector from the foot toward the point, (T x v) x T = v, so adding |d| (T x v)
// to N moves the foot by |d| toward the point.
std::unique_ptr<GeoKrv> GeoBz2::OffsetTowardPointCurve(double distance, const GeoVec3& point) const {
    const double footParameter = ClosestParameter(point);
    const GeoVec3 foot = PointAt(footParameter);
    const GeoVec3 side = GeoVec3Normalized(point - foot);
    const GeoVec3 tangent = TangentAt(footParameter);
    std::unique_ptr<GeoKrv> copy = Clone();
    static_cast<GeoBz2&>(*copy).offsetVector += GeoVec3Cross(tangent, side) * std::fabs(distance);
    return copy;
}

std::unique_ptr<GeoKrv> GeoBz2::ParallelThroughPoint(const GeoVec3& point) const {
    const double footParameter = ClosestParameter(point);
    const GeoVec3 foot = PointAt(footParameter);
    const GeoVec3 tangent = TangentAt(footParameter);
    std::unique_ptr<GeoKrv> copy = Clone();
    static_cast<GeoBz2&>(*copy).offsetVector += GeoVec3Cross(tangent, point - foot);
    return copy;
}

// ---- Shape queries -------------------------------------------------------------------------

bool GeoBz2::IsValid() const {
    std::array<GeoVec3, 4> points{};
    const int count = PointsInOrder(points);
    for (int i = 0; i < count; ++i) {
        if (!GeoVec3IsValid(points[i]))
            return false;
    }
    return true;
}

bool GeoBz2::IsSmooth() const {
    return true;
}

namespace {

// The plane of the first non-collinear triple among the defining points, start, the control
// point(s) and end, tried in the order (start, first control, end), (start, last control,
// end), (start, control, control), (control, control, end). Only the first applies to a
// quadratic curve. An invalid plane when all points lie on one line.
GeoPlane PlaneOfPoints(const std::array<GeoVec3, 4>& p, int count) {
    const int last = count - 1;
    const int triples[4][3] = {{0, 1, last}, {0, last - 1, last}, {0, 1, 2}, {1, 2, last}};
    GeoPlane plane{gUndefinedPoint, gZeroVector};
    for (const auto& triple : triples) {
        plane = GeoPlaneFrom3Points(p[triple[0]], p[triple[1]], p[triple[2]]);
        if (GeoPlaneIsValid(plane))
            return plane;
    }
    return plane;
}

bool AllPointsInPlane(const std::array<GeoVec3, 4>& p, int count, const GeoPlane& plane) {
    for (int i = 0; i < count; ++i) {
        if (!(GeoPlaneDistanceToPoint(plane, p[i]) < GeoFineTolerance()))
            return false;
    }
    return true;
}

} // namespace

// A quadratic curve is always planar; a cubic one when its fourth point lies in the plane of
// the other three. Points on one line (a straight curve) lie in every plane through it.
bool GeoBz2::IsPlanar() const {
    std::array<GeoVec3, 4> points{};
    const int count = PointsInOrder(points);
    if (count < 4 || !IsValid())
        return true;
    const GeoPlane plane = PlaneOfPoints(points, count);
    return !GeoPlaneIsValid(plane) || AllPointsInPlane(points, count, plane);
}

bool GeoBz2::LiesInPlane(const GeoPlane& plane) const {
    std::array<GeoVec3, 4> points{};
    const int count = PointsInOrder(points);
    return AllPointsInPlane(points, count, plane);
}

GeoPlane GeoBz2::CarrierPlane() const {
    const GeoPlane undefined{gUndefinedPoint, gZeroVector};
    if (!IsValid())
        return undefined;
    std::array<GeoVec3, 4> points{};
    const int count = PointsInOrder(points);
    const GeoPlane plane = PlaneOfPoints(points, count);
    if (!GeoPlaneIsValid(plane) || !AllPointsInPlane(points, count, plane))
        return undefined;
    return plane;
}

void GeoBz2::ParameterRange(double& lo, double& hi) const {
    lo = -parameterShift;
    hi = storedLength - parameterShift;
}
