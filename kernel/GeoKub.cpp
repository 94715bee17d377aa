// The cubic polynomial curve GeoKub: the Hermite construction from end tangents, Horner
// evaluation with straight continuations, the clamped closest-point search, transformations
// that carry the offset vector, offsets and the plane queries.
#include "kernel/GeoKub.h"

#include <algorithm>
#include <cmath>

#include "kernel/GeoAxes.h"
#include "kernel/GeoContinuedCurve.h"
#include "kernel/GeoGrd.h"

namespace {

// Coefficients of this magnitude or more are invalid.
constexpr double kCoefficientLimit = 1e8;

bool CoefficientIsValid(const GeoVec3& v) {
    return std::fabs(v.x) < kCoefficientLimit && std::fabs(v.y) < kCoefficientLimit &&
           std::fabs(v.z) < kCoefficientLimit;
}

// +1 for a frame that keeps the handedness, -1 for one that reflects. A reflection R turns
// N x T into -(RN x RT), so an offset vector must be negated to stay on the same side.
double HandednessSign(const GeoAxes& frame) {
    const double determinant = GeoVec3Dot(frame.xAxis, GeoVec3Cross(frame.yAxis, frame.zAxis));
    return determinant < 0.0 ? -1.0 : 1.0;
}

} // namespace

GeoKub::GeoKub(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c, const GeoVec3& d, const GeoVec3& offset,
               double length, double shift, bool isReversed)
    : cubicCoefficient(a), quadraticCoefficient(b), linearCoefficient(c), constantCoefficient(d),
      offsetVector(offset), parameterLength(length), parameterShift(shift), reversed(isReversed) {}

// The coefficients solve P(0) = p0, P(L) = p1 and one condition per end: P'(end) = tangent for
// a given tangent, P''(end) = 0 for a free end.
GeoKub GeoKub::FromEndTangents(const GeoVec3& p0, const GeoVec3& t0, const GeoVec3& p1, const GeoVec3& t1,
                               double tangentFactor, double shift) {
    const GeoVec3 d = p1 - p0;
    const double dLength = GeoVec3Length(d);
    const double chord = dLength > GeoLengthFloor() ? dLength : 0.0;
    const bool startFree = GeoVec3NearlyEqual(t0, gZeroVector);
    const bool endFree = GeoVec3NearlyEqual(t1, gZeroVector);
    const GeoVec3 startTangent = startFree ? t0 : GeoVec3Normalized(t0);
    const GeoVec3 endTangent = endFree ? t1 : GeoVec3Normalized(t1);
    const double k = startFree && endFree ? 1.0 : tangentFactor;
    const double length =
        chord * k - 0.5 * (k - 1.0) * (k - 1.0) * (GeoVec3Dot(d, startTangent) + GeoVec3Dot(d, endTangent));

    GeoVec3 a;
    GeoVec3 b;
    GeoVec3 c;
    if (std::fabs(length) < GeoFineTolerance()) {
        c = startTangent;
    } else if (startFree && endFree) {
        c = GeoVec3Normalized(d);
    } else if (startFree) {
        const double l2 = length * length;
        c = d * (1.5 / length) - endTangent * 0.5;
        a = endTangent * (0.5 / l2) - d * (0.5 / (l2 * length));
    } else if (endFree) {
        c = startTangent;
        b = d * (1.5 / (length * length)) - startTangent * (1.5 / length);
        a = b * (-1.0 / (3.0 * length));
    } else {
        const double l2 = length * length;
        c = startTangent;
        b = d * (3.0 / l2) - (startTangent * 2.0 + endTangent) * (1.0 / length);
        a = (startTangent + endTangent) * (1.0 / l2) - d * (2.0 / (l2 * length));
    }
    return GeoKub(a, b, c, p0, gZeroVector, length, shift, false);
}

// ---- Polynomial ----------------------------------------------------------------------------

GeoVec3 GeoKub::Polynomial(double u) const {
    return ((cubicCoefficient * u + quadraticCoefficient) * u + linearCoefficient) * u + constantCoefficient;
}

GeoVec3 GeoKub::Derivative(double u) const {
    return (cubicCoefficient * (3.0 * u) + quadraticCoefficient * 2.0) * u + linearCoefficient;
}

double GeoKub::PolynomialParameter(double t) const {
    const double x = t + parameterShift;
    return reversed ? parameterLength - x : x;
}

// ---- Identity and evaluation ---------------------------------------------------------------

std::unique_ptr<GeoKrv> GeoKub::Clone() const {
    return std::make_unique<GeoKub>(*this);
}

int GeoKub::TypeCode() const {
    return CURVE_CUBIC;
}

const char* GeoKub::TypeName() const {
    return "GeoKub";
}

GeoVec3 GeoKub::EvaluateAt(double t) const {
    const GeoVec3 offset = GeoVec3NearlyEqual(offsetVector, gZeroVector)
                               ? gZeroVector
                               : GeoVec3Cross(offsetVector, TangentAt(t));
    const double u = PolynomialParameter(t);
    if (std::fabs(u) < GeoFineTolerance())
        return constantCoefficient + offset;
    if (u < -gTolerance)
        return constantCoefficient + GeoVec3Normalized(linearCoefficient) * u + offset;
    if (u > parameterLength + gTolerance) {
        const GeoVec3 endDirection = GeoVec3Normalized(Derivative(parameterLength));
        return Polynomial(parameterLength) + endDirection * (u - parameterLength) + offset;
    }
    return Polynomial(u) + offset;
}

GeoVec3 GeoKub::TangentAt(double t) const {
    const double u = PolynomialParameter(t);
    GeoVec3 tangent;
    if (u <= 0.0)
        tangent = GeoVec3Normalized(linearCoefficient);
    else if (u >= parameterLength)
        tangent = GeoVec3Normalized(Derivative(parameterLength));
    else
        tangent = GeoVec3Normalized(Derivative(u));
    return reversed ? -tangent : tangent;
}

// Beyond the natural interval the curve is a straight line, so the feet there come in closed
// form; inside it a coarse scan refined by secant steps finds the foot.
double GeoKub::ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1,
                                   double tol) const {
    return GeoClosestOnContinuedCurve(*this, point, seed, t0, t1, tol, GeoContinuedSearch{100, false, true});
}

// ---- Transformation ------------------------------------------------------------------------

void GeoKub::TransformFromFrame(const GeoAxes& frame) {
    cubicCoefficient = GeoVec3DirToGlobal(cubicCoefficient, frame);
    quadraticCoefficient = GeoVec3DirToGlobal(quadraticCoefficient, frame);
    linearCoefficient = GeoVec3DirToGlobal(linearCoefficient, frame);
    constantCoefficient = GeoVec3ToGlobal(constantCoefficient, frame);
    offsetVector = GeoVec3DirToGlobal(offsetVector, frame) * HandednessSign(frame);
}

void GeoKub::Translate(const GeoVec3& v) {
    constantCoefficient += v;
}

void GeoKub::TranslateBack(const GeoVec3& v) {
    constantCoefficient -= v;
}

void GeoKub::TransformToFrame(const GeoAxes& frame) {
    cubicCoefficient = GeoVec3DirToLocal(cubicCoefficient, frame);
    quadraticCoefficient = GeoVec3DirToLocal(quadraticCoefficient, frame);
    linearCoefficient = GeoVec3DirToLocal(linearCoefficient, frame);
    constantCoefficient = GeoVec3ToLocal(constantCoefficient, frame);
    offsetVector = GeoVec3DirToLocal(offsetVector, frame) * HandednessSign(frame);
}

// The coordinate rotations are linear, so points and directions turn alike.
void GeoKub::RotateAboutX(double angle) {
    for (GeoVec3* v :
         {&cubicCoefficient, &quadraticCoefficient, &linearCoefficient, &constantCoefficient, &offsetVector})
        GeoVec3RotateAboutX(*v, angle);
}

void GeoKub::RotateAboutY(double angle) {
    for (GeoVec3* v :
         {&cubicCoefficient, &quadraticCoefficient, &linearCoefficient, &constantCoefficient, &offsetVector})
        GeoVec3RotateAboutY(*v, angle);
}

void GeoKub::RotateAboutZ(double angle) {
    for (GeoVec3* v :
         {&cubicCoefficient, &quadraticCoefficient, &linearCoefficient, &constantCoefficient, &offsetVector})
        GeoVec3RotateXY(*v, angle);
}

void GeoKub::RotateAboutAxis(const GeoGrd& line, double angle) {
    for (GeoVec3* v : {&cubicCoefficient, &quadraticCoefficient, &linearCoefficient, &offsetVector})
        GeoVec3RotateDirAboutAxis(*v, angle, line);
    GeoVec3RotateAboutAxis(constantCoefficient, angle, line);
}

// A negative factor turns the tangent round, so N x T scales by the factor when N scales by
// |factor|.
void GeoKub::ScaleAbout(const GeoVec3& centre, double factor) {
    cubicCoefficient *= factor;
    quadraticCoefficient *= factor;
    linearCoefficient *= factor;
    GeoVec3ScaleAbout(constantCoefficient, factor, centre);
    offsetVector *= std::fabs(factor);
}

void GeoKub::MirrorInPlane(const GeoPlane& plane) {
    for (GeoVec3* v : {&cubicCoefficient, &quadraticCoefficient, &linearCoefficient, &offsetVector})
        GeoVec3DirMirrorInPlane(*v, plane);
    GeoVec3MirrorInPlane(constantCoefficient, plane);
    offsetVector = -offsetVector;
}

// A half-turn about the line: a rotation, so N turns with the curve and keeps its sign.
void GeoKub::MirrorAtLine(const GeoGrd& line) {
    for (GeoVec3* v : {&cubicCoefficient, &quadraticCoefficient, &linearCoefficient, &offsetVector})
        GeoVec3DirMirrorAtLine(*v, line);
    GeoVec3MirrorAtLine(constantCoefficient, line);
}

// -N x -T = N x T: the negated tangent alone keeps the offset on the mirrored side.
void GeoKub::MirrorAtPoint(const GeoVec3& centre) {
    cubicCoefficient = -cubicCoefficient;
    quadraticCoefficient = -quadraticCoefficient;
    linearCoefficient = -linearCoefficient;
    GeoVec3MirrorAtPoint(constantCoefficient, centre);
}

// ---- Comparison and parameterisation -------------------------------------------------------

bool GeoKub::IsSameCurve(const GeoKrv& other) const {
    if (other.TypeCode() != CURVE_CUBIC)
        return false;
    const auto& cubic = static_cast<const GeoKub&>(other);
    return GeoVec3NearlyEqual(cubicCoefficient, cubic.cubicCoefficient) &&
           GeoVec3NearlyEqual(quadraticCoefficient, cubic.quadraticCoefficient) &&
           GeoVec3NearlyEqual(linearCoefficient, cubic.linearCoefficient) &&
           GeoVec3Equal(constantCoefficient, cubic.constantCoefficient) &&
           GeoVec3NearlyEqual(offsetVector, cubic.offsetVector) &&
           std::fabs(parameterLength - cubic.parameterLength) < GeoFineTolerance();
}

void GeoKub::Reverse() {
    reversed = !reversed;
    parameterShift = parameterLength - parameterShift;
    offsetVector = -offsetVector;
}

void GeoKub::MoveStartTo(double t) {
    parameterShift += t;
}

// ---- Offsets -------------------------------------------------------------------------------

// With v the unit vector from the foot toward the point, (T x v) x T = v, so adding |d| (T x v)
// to N moves the foot by |d| toward the point. The distance is taken unsigned, as by every
// curve: the side comes from the point, and the generic offset of a signed distance relies on
// that when it places its side point.
std::unique_ptr<GeoKrv> GeoKub::OffsetTowardPointCurve(double distance, const GeoVec3& point) const {
    const double footParameter = ClosestParameter(point);
    const GeoVec3 foot = PointAt(footParameter);
    const GeoVec3 side = GeoVec3Normalized(point - foot);
    const GeoVec3 tangent = TangentAt(footParameter);
    auto copy = std::make_unique<GeoKub>(*this);
    copy->offsetVector += GeoVec3Cross(tangent, side) * std::fabs(distance);
    return copy;
}

std::unique_ptr<GeoKrv> GeoKub::ParallelThroughPoint(const GeoVec3& point) const {
    const double footParameter = ClosestParameter(point);
    const GeoVec3 foot = PointAt(footParameter);
    const GeoVec3 tangent = TangentAt(footParameter);
    auto copy = std::make_unique<GeoKub>(*this);
    copy->offsetVector += GeoVec3Cross(tangent, point - foot);
    return copy;
}

// ---- Shape queries -------------------------------------------------------------------------

bool GeoKub::IsValid() const {
    return CoefficientIsValid(cubicCoefficient) && CoefficientIsValid(quadraticCoefficient) &&
           CoefficientIsValid(linearCoefficient) && GeoVec3IsValid(constantCoefficient);
}

bool GeoKub::IsSmooth() const {
    return true;
}

namespace {

// The ends of the natural interval and the tangents there.
struct CubicEnds {
    GeoVec3 startPoint;
    GeoVec3 endPoint;
    GeoVec3 startTangent;
    GeoVec3 endTangent;
};

CubicEnds EndsOf(const GeoKub& cubic) {
    double lo = 0.0;
    double hi = 0.0;
    cubic.ParameterRange(lo, hi);
    return {cubic.PointAt(lo), cubic.PointAt(hi), cubic.TangentAt(lo), cubic.TangentAt(hi)};
}

double TwistOf(const CubicEnds& ends) {
    return GeoVec3Dot(GeoVec3Cross(ends.startTangent, ends.endPoint - ends.startPoint), ends.endTangent);
}

} // namespace

bool GeoKub::IsPlanar() const {
    return std::fabs(TwistOf(EndsOf(*this))) < GeoFineTolerance();
}

bool GeoKub::LiesInPlane(const GeoPlane& plane) const {
    const CubicEnds ends = EndsOf(*this);
    const double fine = GeoFineTolerance();
    return GeoPlaneDistanceToPoint(plane, ends.startPoint) < fine &&
           GeoPlaneDistanceToPoint(plane, ends.endPoint) < fine &&
           std::fabs(GeoVec3Dot(ends.startTangent, plane.normal)) < fine &&
           std::fabs(GeoVec3Dot(ends.endTangent, plane.normal)) < fine;
}

GeoPlane GeoKub::CarrierPlane() const {
    const CubicEnds ends = EndsOf(*this);
    if (!(std::fabs(TwistOf(ends)) < GeoFineTolerance()))
        return GeoPlane{gUndefinedPoint, gZeroVector};
    const GeoVec3 normal =
        GeoVec3IsParallel(ends.startTangent, ends.endTangent)
            ? GeoVec3Normalized(GeoVec3Cross(ends.startTangent, ends.endPoint - ends.startPoint))
            : GeoVec3Normalized(GeoVec3Cross(ends.startTangent, ends.endTangent));
    return GeoPlane{ends.startPoint, normal};
}

void GeoKub::ParameterRange(double& lo, double& hi) const {
    lo = -parameterShift;
    hi = parameterLength - parameterShift;
}
