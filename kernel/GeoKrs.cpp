// The circle GeoKrs: evaluation, projection, transforms, tangents, offsets, intersections with
// lines and circles, and flattening, all in closed form.
#include "kernel/GeoKrs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/GeoAxes.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoEll.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoIntersect.h"
#include "kernel/GeoPlane.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

bool InRange(double t, double t0, double t1) {
    return t0 <= t && t <= t1;
}

// Up to two crossings of this circle with a line or a circle, with the parameters on this
// circle (thisParams) and on the other curve (otherParams).
struct CircleCrossings {
    int count = 0;
    GeoVec3 points[2];
    double thisParams[2] = {0.0, 0.0};
    double otherParams[2] = {0.0, 0.0};
};

// The closed-form crossings with a line (codes 5 and 16) or a circle; false for other curves.
bool ClosedFormCrossings(const GeoKrs& circle, const GeoKrv& other, CircleCrossings& result) {
    if (GeoIsStraightType(other.TypeCode())) {
        const GeoLineCircleHits hits = GeoLineCircleIntersect(static_cast<const GeoGrd&>(other), circle);
        result.count = hits.count;
        for (int i = 0; i < hits.count; ++i) {
            result.points[i] = hits.points[i];
            result.thisParams[i] = hits.circleParams[i];
            result.otherParams[i] = hits.lineParams[i];
        }
        return true;
    }
    if (other.TypeCode() == CURVE_CIRCLE) {
        const GeoCircleCircleHits hits = GeoCircleCircleIntersect(circle, static_cast<const GeoKrs&>(other));
        result.count = hits.count;
        for (int i = 0; i < hits.count; ++i) {
            result.points[i] = hits.points[i];
            result.thisParams[i] = hits.params1[i];
            result.otherParams[i] = hits.params2[i];
        }
        return true;
    }
    return false;
}

} // namespace

// ---- Construction ----------------------------------------------------------------------------

GeoKrs::GeoKrs(const GeoVec3& centerPoint, const GeoVec3& normalVector, const GeoVec3& startDirection)
    : center(centerPoint), normal(GeoVec3Normalized(normalVector)) {
    startVector = startDirection - normal * GeoVec3Dot(startDirection, normal);
    radius = GeoVec3Length(startVector);
}

GeoKrs::GeoKrs(double r) : radius(r), center(gOrigin), normal(gUnitZ), startVector(gUnitX * r) {}

double GeoKrs::Circumference() const {
    return kTwoPi * radius;
}

bool GeoKrs::IsCoplanarWith(const GeoKrs& other) const {
    return GeoVec3OnPlane(other.center, CarrierPlane()) && GeoVec3IsParallel(normal, other.normal);
}

namespace {

// The touching points of the tangents from a point: the crossings of the circle with the
// Thales circle over the segment from the centre to the point (projected into the plane).
// None when the point lies inside the circle.
GeoCircleCircleHits ThalesTouchingPoints(const GeoKrs& circle, const GeoVec3& through) {
    const GeoVec3 projected = GeoPlaneProjectPoint(circle.CarrierPlane(), through);
    if (circle.radius - GeoFineTolerance() > GeoVec3Distance(projected, circle.center))
        return {};
    const GeoVec3 middle = GeoVec3Midpoint(projected, circle.center);
    const GeoKrs thales(middle, circle.normal, middle - circle.center);
    return GeoCircleCircleIntersect(circle, thales);
}

// Of two candidate points with their parameters: a when it is strictly nearer to ref than b
// and lies in [t0, t1]; otherwise b when it lies in [t0, t1]; otherwise -1.
int ChooseCandidate(const GeoVec3& ref, const GeoVec3& a, double ta, const GeoVec3& b, double tb, double t0,
                    double t1) {
    if (GeoVec3Distance(ref, b) > GeoVec3Distance(ref, a) && InRange(ta, t0, t1))
        return 0;
    if (InRange(tb, t0, t1))
        return 1;
    return -1;
}

} // namespace

GeoVec3 GeoKrs::TangentPointFromPoint(const GeoVec3& through, bool opposite) const {
    const GeoCircleCircleHits hits = ThalesTouchingPoints(*this, through);
    if (hits.count == 1)
        return hits.points[0];
    if (hits.count != 2)
        return gUndefinedPoint;
    // The segment from the point to a touching point runs along the tangent there, with or
    // against the running direction; the sign of the dot product tells which.
    const GeoVec3 towardTouch = GeoVec3Normalized(hits.points[0] - through);
    const bool sameSense = GeoVec3Dot(towardTouch, TangentAt(hits.params1[0])) > 0.0;
    return sameSense != opposite ? hits.points[0] : hits.points[1];
}

// ---- Identity and evaluation -----------------------------------------------------------------

std::unique_ptr<GeoKrv> GeoKrs::Clone() const {
    return std::make_unique<GeoKrs>(*this);
}

int GeoKrs::TypeCode() const {
    return CURVE_CIRCLE;
}

const char* GeoKrs::TypeName() const {
    return "GeoKrs";
}

GeoVec3 GeoKrs::EvaluateAt(double t) const {
    if (std::fabs(radius) < GeoFineTolerance())
        return center;
    const double theta = t / radius;
    return center + startVector * std::cos(theta) + GeoVec3Cross(normal, startVector) * std::sin(theta);
}

GeoBox3 GeoKrs::BoundingBox3(double t0, double t1) const {
    if (!(radius >= GeoFineTolerance()) || !std::isfinite(t0) || !std::isfinite(t1))
        return GeoKrv::BoundingBox3(t0, t1);
    GeoBox3 box = GeoBox3FromPoints(EvaluateAt(t0), EvaluateAt(t1));
    GeoBox3ExtendByConicArc(box, center, startVector, GeoVec3Cross(normal, startVector), t0 / radius,
                            LengthBetween(t0, t1) / radius);
    return box;
}

double GeoKrs::RefineFootParameter(const GeoVec3& point, double) const {
    return ClosestParameter(point);
}

double GeoKrs::ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1, double) const {
    // The nearest foot e and the farthest one, half a turn away; both are feet of
    // perpendiculars from the point, and the seed (the previous estimate) picks one.
    const double halfTurn = std::numbers::pi * radius;
    const double nearest = ClosestParameter(point);
    const double farthest = nearest > halfTurn ? nearest - halfTurn : nearest + halfTurn;
    const double foot = GeoVec3Distance(seed, PointAt(nearest)) < GeoVec3Distance(seed, PointAt(farthest))
                            ? nearest
                            : farthest;
    if (InRange(foot, t0, t1)) {
        seed = PointAt(foot);
        return foot;
    }
    const GeoVec3 start = PointAt(t0);
    const GeoVec3 end = PointAt(t1);
    if (GeoVec3Distance(seed, start) < GeoVec3Distance(seed, end)) {
        seed = start;
        return t0;
    }
    seed = end;
    return t1;
}

double GeoKrs::ClosestParameterInRange(const GeoVec3& point, double t0, double t1, double tol) const {
    const double t = ClosestParameter(point);
    if (t0 - tol <= t && t <= t1 + tol)
        return t;
    return GeoVec3Distance(PointAt(t0), point) < GeoVec3Distance(PointAt(t1), point) ? t0 : t1;
}

double GeoKrs::ClosestParameter(const GeoVec3& point) const {
    if (std::fabs(radius) < GeoFineTolerance())
        return 0.0;
    const GeoVec3 u = GeoVec3Normalized(startVector);
    const GeoVec3 w = GeoVec3Normalized(GeoVec3Cross(normal, u));
    const GeoVec3 d = GeoVec3Normalized(point - center);
    const double theta = GeoAngleOf(GeoVec3Dot(d, w), GeoVec3Dot(d, u));
    double t = radius * theta;
    // atan2 answers in (-pi, pi]; a point just behind the start keeps its small negative value
    // so that it stays next to 0 rather than jumping to the end of the period.
    if (t < -0.1 * gTolerance)
        t += kTwoPi * radius;
    return t;
}

GeoVec3 GeoKrs::PointAt(double t) const {
    return EvaluateAt(t);
}

// ---- Transformation --------------------------------------------------------------------------

void GeoKrs::TransformFromFrame(const GeoAxes& frame) {
    center = GeoVec3ToGlobal(center, frame);
    normal = GeoVec3DirToGlobal(normal, frame);
    startVector = GeoVec3DirToGlobal(startVector, frame);
    // A reflection M turns n x s into -(Mn x Ms); negating the normal keeps P(t) the image
    // of the old P(t).
    if (frame.mirrored)
        normal = -normal;
}

void GeoKrs::Translate(const GeoVec3& v) {
    center += v;
}

void GeoKrs::TranslateBack(const GeoVec3& v) {
    center -= v;
}

void GeoKrs::TransformToFrame(const GeoAxes& frame) {
    center = GeoVec3ToLocal(center, frame);
    normal = GeoVec3DirToLocal(normal, frame);
    startVector = GeoVec3DirToLocal(startVector, frame);
    if (frame.mirrored)
        normal = -normal;
}

void GeoKrs::RotateAboutX(double angle) {
    GeoVec3RotateAboutX(center, angle);
    GeoVec3RotateAboutX(normal, angle);
    GeoVec3RotateAboutX(startVector, angle);
}

void GeoKrs::RotateAboutY(double angle) {
    GeoVec3RotateAboutY(center, angle);
    GeoVec3RotateAboutY(normal, angle);
    GeoVec3RotateAboutY(startVector, angle);
}

void GeoKrs::RotateAboutZ(double angle) {
    GeoVec3RotateXY(center, angle);
    GeoVec3RotateXY(normal, angle);
    GeoVec3RotateXY(startVector, angle);
}

void GeoKrs::RotateAboutAxis(const GeoGrd& line, double angle) {
    GeoVec3RotateAboutAxis(center, angle, line);
    GeoVec3RotateDirAboutAxis(normal, angle, line);
    GeoVec3RotateDirAboutAxis(startVector, angle, line);
}

void GeoKrs::ScaleAbout(const GeoVec3& centre, double factor) {
    center = centre + (center - centre) * factor;
    normal = GeoVec3Normalized(normal * factor);
    startVector *= factor;
    radius *= factor;
}

void GeoKrs::MirrorInPlane(const GeoPlane& plane) {
    GeoVec3MirrorInPlane(center, plane);
    GeoVec3DirMirrorInPlane(startVector, plane);
    GeoVec3DirMirrorInPlane(normal, plane);
    normal = -normal;
}

void GeoKrs::MirrorAtLine(const GeoGrd& line) {
    // A half-turn about the line: a rotation, so the sense is kept without a sign change.
    GeoVec3MirrorAtLine(center, line);
    GeoVec3DirMirrorAtLine(normal, line);
    GeoVec3DirMirrorAtLine(startVector, line);
}

void GeoKrs::MirrorAtPoint(const GeoVec3& centre) {
    GeoVec3MirrorAtPoint(center, centre);
    normal = -normal;
    startVector = -startVector;
}

// ---- Comparison and parameterisation ---------------------------------------------------------

bool GeoKrs::IsSameCurve(const GeoKrv& other) const {
    if (other.TypeCode() != CURVE_CIRCLE)
        return false;
    const auto& circle = static_cast<const GeoKrs&>(other);
    return std::fabs(radius - circle.radius) < gTolerance && GeoVec3Equal(center, circle.center) &&
           GeoVec3IsParallel(normal, circle.normal);
}

void GeoKrs::Reverse() {
    normal = -normal;
}

void GeoKrs::MoveStartTo(double t) {
    startVector = PointAt(t) - center;
}

// ---- Measures --------------------------------------------------------------------------------

double GeoKrs::LengthBetween(double t0, double t1) const {
    const double fine = GeoFineTolerance();
    if (std::fabs(t1 - t0) < fine)
        return 0.0;
    if (t1 > t0 + fine)
        return t1 - t0;
    return t1 - t0 + kTwoPi * radius;
}

GeoVec3 GeoKrs::AxisVector() const {
    return normal;
}

namespace {

// The nearest pair of the circle's [t0, t1] and a line along its normal (ClosestPointsToCurve
// states the result); false, with nothing written, when the line is not along the normal, the
// radius is below the fine tolerance or the interval is empty.
bool ClosestPointsToAxialLine(const GeoKrs& circle, double t0, double t1, const GeoGrd& line, double u0,
                              double u1, GeoVec3& pointOnThis, GeoVec3& pointOnOther) {
    const double radius = circle.radius;
    const GeoVec3& center = circle.center;
    const GeoVec3& normal = circle.normal;
    // A zero direction or normal would pass the parallel test; |along| near 1 rules them out.
    const double along = GeoVec3Dot(line.direction, normal);
    if (!(radius >= GeoFineTolerance()) || std::fabs(t1 - t0) < GeoFineTolerance() ||
        std::fabs(along) < 0.5 || !GeoVec3IsParallel(line.direction, normal))
        return false;
    // Every circle point has the same height along the line, so its foot parameter on the line
    // (clamped or not) is the same for all of them: the nearest circle point is the one nearest
    // to the line's crossing with the plane, measured in the plane.
    const GeoVec3 crossing =
        line.origin + line.direction * (GeoVec3Dot(center - line.origin, normal) / along);
    const GeoVec3 u = circle.startVector * (1.0 / radius);
    const GeoVec3 w = GeoVec3Cross(normal, u);
    const double x = GeoVec3Dot(crossing - center, u);
    const double y = GeoVec3Dot(crossing - center, w);
    const double offCentre = std::hypot(x, y);

    if (offCentre < GeoFineTolerance()) {
        // The crossing at the centre is equally near to every point: take the start point.
        pointOnThis = circle.PointAt(t0);
    } else {
        // How far the radial point lies beyond t0, running forward: inside the arc it is the
        // answer, else the end nearer along the gap (the nearer point, as the chord length
        // grows with the angle); t0 wins a tie.
        const double period = circle.Period();
        double ahead = std::fmod(radius * GeoAngleOf(y, x) - t0, period);
        if (ahead < 0.0)
            ahead += period;
        const double length = circle.LengthBetween(t0, t1);
        if (ahead <= length)
            pointOnThis = center + (u * x + w * y) * (radius / offCentre);
        else
            pointOnThis = circle.PointAt(period - ahead <= ahead - length ? t0 : t1);
    }
    pointOnOther = line.PointAt(line.ClosestParameterInRange(pointOnThis, u0, u1, GeoFineTolerance()));
    return true;
}

} // namespace

GeoVec3 GeoKrs::ClosestPointsToCurve(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                     GeoVec3& pointOnThis, GeoVec3& pointOnOther) const {
    if (GeoIsStraightType(other.TypeCode()) &&
        ClosestPointsToAxialLine(*this, t0, t1, static_cast<const GeoGrd&>(other), u0, u1, pointOnThis,
                                 pointOnOther))
        return pointOnThis;
    // In one plane, the nearest pair lies on the ray from the centre through its foot on the
    // other curve (a line, or a circle whose nearest point to the centre is that foot).
    const bool lineInPlane = other.TypeCode() == CURVE_STRAIGHT && other.LiesInPlane(CarrierPlane());
    const bool coplanarCircle =
        other.TypeCode() == CURVE_CIRCLE && IsCoplanarWith(static_cast<const GeoKrs&>(other));
    if (!lineInPlane && !coplanarCircle)
        return GeoKrv::ClosestPointsToCurve(t0, t1, other, u0, u1, pointOnThis, pointOnOther);
    const double u = std::min(u1, std::max(u0, other.ClosestParameter(center)));
    pointOnOther = other.PointAt(u);
    const double t = std::min(t1, std::max(t0, ClosestParameter(pointOnOther)));
    pointOnThis = PointAt(t);
    return pointOnThis;
}

GeoVec3 GeoKrs::ExtremePointInDirection(const GeoVec3& ref, const GeoVec3& dir, double t0, double t1) const {
    // The tangent is perpendicular to dir where the radius runs along dir.
    const GeoVec3 radial = GeoVec3Normalized(dir) * GeoVec3Length(startVector);
    const GeoVec3 a = center + radial;
    const GeoVec3 b = center - radial;
    const int chosen = ChooseCandidate(ref, a, ClosestParameter(a), b, ClosestParameter(b), t0, t1);
    if (chosen < 0)
        return gUndefinedPoint;
    return chosen == 0 ? a : b;
}

GeoVec3 GeoKrs::ClosestPoint(const GeoVec3& point) const {
    return PointAt(ClosestParameter(point));
}

// ---- Tangents --------------------------------------------------------------------------------

GeoVec3 GeoKrs::CommonTangent(GeoVec3& p, const GeoKrv& other, GeoVec3& q) const {
    if (other.TypeCode() != CURVE_CIRCLE)
        return GeoKrv::CommonTangent(p, other, q);
    const auto& circle = static_cast<const GeoKrs&>(other);
    if (!IsCoplanarWith(circle))
        return gUndefinedPoint;

    const double r1 = radius;
    const double r2 = circle.radius;
    const GeoVec3& c1 = center;
    const GeoVec3& c2 = circle.center;
    const GeoGrd centreLine = GeoGrd::ThroughPoints(c1, c2);
    // Picks on the same side of the centre line ask for an outer tangent, picks on opposite
    // sides for a crossing one.
    const bool sameSide = centreLine.SameSide(p, q);
    const bool equalRadii = std::fabs(r1 - r2) < GeoFineTolerance();

    if (equalRadii && sameSide) {
        // The outer tangents of equal circles run parallel to the centre line at distance r.
        const GeoVec3 shift = GeoVec3Normalized(p - centreLine.ClosestPoint(p)) * r1;
        p = c1 + shift;
        q = c2 + shift;
        return p;
    }

    // Otherwise every common tangent passes through a centre of similitude: the inner one
    // divides C1 C2 in the ratio r1 : r2, the outer one (r1 C2 - r2 C1) / (r1 - r2) lies
    // beyond the smaller circle.
    GeoVec3 similitude;
    if (!sameSide) {
        if (equalRadii && GeoVec3Distance(c1, c2) <= r1 + r2 + GeoFineTolerance())
            return gUndefinedPoint; // overlapping discs have no crossing tangent
        similitude = c1 + (c2 - c1) * (r1 / (r1 + r2));
    } else {
        similitude = (c2 * r1 - c1 * r2) * (1.0 / (r1 - r2));
    }

    GeoVec3 touch = p;
    if (!GeoVec3IsValid(TangentPointFrom(touch, similitude, 0.0, Period())))
        return gUndefinedPoint;
    q = GeoGrd::ThroughPoints(similitude, touch).ClosestPoint(c2);
    p = touch;
    return p;
}

GeoVec3 GeoKrs::TangentPointFrom(GeoVec3& ref, const GeoVec3& through, double t0, double t1) const {
    const GeoCircleCircleHits hits = ThalesTouchingPoints(*this, through);
    if (hits.count == 1) {
        ref = hits.points[0];
        return ref;
    }
    if (hits.count != 2)
        return gUndefinedPoint;
    const int chosen =
        ChooseCandidate(ref, hits.points[0], hits.params1[0], hits.points[1], hits.params1[1], t0, t1);
    if (chosen < 0)
        return gUndefinedPoint;
    ref = hits.points[chosen];
    return ref;
}

GeoVec3 GeoKrs::TangentPointWithDirection(GeoVec3& ref, const GeoVec3& dir, double& tOut, double t0,
                                          double t1) const {
    // The tangent runs along dir where the radius is perpendicular to dir in the plane.
    const GeoVec3 radial = GeoVec3Normalized(GeoVec3Cross(dir, normal)) * GeoVec3Length(startVector);
    const GeoVec3 candidates[2] = {center + radial, center - radial};
    const double params[2] = {ClosestParameter(candidates[0]), ClosestParameter(candidates[1])};
    const int chosen = ChooseCandidate(ref, candidates[0], params[0], candidates[1], params[1], t0, t1);
    if (chosen < 0)
        return gUndefinedPoint;
    tOut = params[chosen];
    ref = candidates[chosen];
    return ref;
}

GeoVec3 GeoKrs::TangentAt(double t) const {
    return GeoVec3Normalized(GeoVec3Cross(normal, PointAt(t) - center));
}

// ---- Offsets ---------------------------------------------------------------------------------

std::unique_ptr<GeoKrv> GeoKrs::OffsetCurve(double distance, const GeoVec3& sideNormal, double& t0,
                                            double& t1) const {
    // normal x tangent points to the centre, so a positive distance about the circle's own
    // normal shrinks the circle.
    const double d = GeoVec3Dot(normal, sideNormal) < 0.0 ? -distance : distance;
    if (radius < d)
        return nullptr;
    const double newRadius = radius - d;
    auto offset = std::make_unique<GeoKrs>(center, normal, GeoVec3Normalized(startVector) * newRadius);
    // Same angles on the new circle. A point circle has no angles to keep.
    if (std::fabs(radius) >= GeoFineTolerance()) {
        const double ratio = newRadius / radius;
        t0 *= ratio;
        t1 *= ratio;
    }
    return offset;
}

std::unique_ptr<GeoKrv> GeoKrs::ParallelThroughPoint(const GeoVec3& point) const {
    const GeoVec3 axisFoot = center + normal * GeoVec3Dot(point - center, normal);
    const double newRadius = GeoVec3Distance(point, axisFoot);
    return std::make_unique<GeoKrs>(axisFoot, normal, GeoVec3Normalized(startVector) * newRadius);
}

// ---- Shape queries ---------------------------------------------------------------------------

bool GeoKrs::IsValid() const {
    return std::fabs(radius) >= GeoFineTolerance() && GeoVec3IsValid(center) &&
           !GeoVec3NearlyEqual(normal, gZeroVector);
}

bool GeoKrs::IsSmooth() const {
    return true;
}

bool GeoKrs::IsClosed() const {
    return true;
}

double GeoKrs::Period() const {
    return kTwoPi * radius;
}

bool GeoKrs::IsPlanar() const {
    return true;
}

bool GeoKrs::LiesInPlane(const GeoPlane& plane) const {
    return GeoVec3OnPlane(center, plane) && GeoVec3IsParallel(normal, plane.normal);
}

bool GeoKrs::IsNearXY(const GeoVec3& point, double distance) const {
    return std::fabs(std::hypot(center.x - point.x, center.y - point.y) - radius) < distance;
}

GeoPlane GeoKrs::CarrierPlane() const {
    return GeoPlane{center, GeoVec3Normalized(normal)};
}

int GeoKrs::OrientationAbout(const GeoVec3& direction) const {
    const double d = GeoVec3Dot(normal, direction);
    if (std::fabs(d) < GeoFineTolerance())
        return 0;
    return d < 0.0 ? -1 : 1;
}

void GeoKrs::ParameterRange(double& lo, double& hi) const {
    lo = 0.0;
    hi = Period();
}

// ---- Intersections ---------------------------------------------------------------------------

int GeoKrs::IntersectPlane(double, double, const GeoPlane& plane, int capacity, GeoVec3* out) const {
    if (capacity < 1)
        return 0;
    // The circle meets the plane where the common line of the two planes meets the circle.
    const GeoGrd common = GeoPlaneIntersectPlane(plane, CarrierPlane());
    if (!GeoVec3IsValid(common.origin) || GeoVec3NearlyEqual(common.direction, gZeroVector))
        return 0;
    const GeoLineCircleHits hits = GeoLineCircleIntersect(common, *this);
    const int count = std::min(hits.count, capacity);
    for (int i = 0; i < count; ++i)
        out[i] = hits.points[i];
    return count;
}

int GeoKrs::IntersectCurve(double t0, double t1, const GeoKrv& other, double u0, double u1, int capacity,
                           GeoVec3* out, double* tParams, double* uParams) const {
    if (capacity < 1)
        return 0;
    if (other.TypeCode() == CURVE_COMPOUND)
        return other.IntersectCurve(u0, u1, *this, t0, t1, capacity, out, uParams, tParams);
    CircleCrossings crossings;
    if (!ClosedFormCrossings(*this, other, crossings))
        return GeoKrv::IntersectCurve(t0, t1, other, u0, u1, capacity, out, tParams, uParams);

    const bool circles = other.TypeCode() == CURVE_CIRCLE;
    const double tLow = t0 - gTolerance;
    const double tHigh = t1 + gTolerance;
    const double uLow = u0 - gTolerance;
    const double uHigh = u1 + gTolerance;
    int stored = 0;
    for (int i = 0; i < crossings.count && stored < capacity; ++i) {
        // Circles touching internally report their touching point twice.
        if (i == 1 && circles && std::fabs(crossings.thisParams[1] - crossings.thisParams[0]) < GeoFineTolerance())
            continue;
        // A crossing at an arc's start may come out a whole turn on: moved back, it is the arc's.
        double t = crossings.thisParams[i];
        if (!InRange(t, tLow, tHigh)) {
            t = GeoParameterTowardInterval(t, std::fabs(kTwoPi * radius), tLow, tHigh);
            if (!InRange(t, tLow, tHigh))
                continue;
        }
        double u = crossings.otherParams[i];
        if (!InRange(u, uLow, uHigh)) {
            if (!circles)
                continue;
            u = GeoParameterTowardInterval(u, std::fabs(kTwoPi * static_cast<const GeoKrs&>(other).radius), uLow, uHigh);
            if (!InRange(u, uLow, uHigh))
                continue;
        }
        if (out)
            out[stored] = crossings.points[i];
        if (tParams)
            tParams[stored] = t;
        if (uParams)
            uParams[stored] = u;
        ++stored;
    }
    return stored;
}

GeoVec3 GeoKrs::IntersectCurveNear(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                   GeoVec3& start, double& tOut, double& uOut) const {
    CircleCrossings crossings;
    if (!ClosedFormCrossings(*this, other, crossings))
        return GeoKrv::IntersectCurveNear(t0, t1, other, u0, u1, start, tOut, uOut);

    // The intervals may come in either order.
    const double fine = GeoFineTolerance();
    const double tLow = std::min(t0, t1) - fine;
    const double tHigh = std::max(t0, t1) + fine;
    const double uLow = std::min(u0, u1) - fine;
    const double uHigh = std::max(u0, u1) + fine;
    bool admissible[2] = {false, false};
    const double period = std::fabs(kTwoPi * radius);
    const double otherPeriod =
        other.TypeCode() == CURVE_CIRCLE ? std::fabs(kTwoPi * static_cast<const GeoKrs&>(other).radius) : 0.0;
    for (int i = 0; i < crossings.count; ++i) {
        if (!InRange(crossings.thisParams[i], tLow, tHigh))
            crossings.thisParams[i] = GeoParameterTowardInterval(crossings.thisParams[i], period, tLow, tHigh);
        if (!InRange(crossings.otherParams[i], uLow, uHigh))
            crossings.otherParams[i] = GeoParameterTowardInterval(crossings.otherParams[i], otherPeriod, uLow, uHigh);
        admissible[i] =
            InRange(crossings.thisParams[i], tLow, tHigh) && InRange(crossings.otherParams[i], uLow, uHigh);
    }

    int chosen = -1;
    if (crossings.count == 2 && admissible[0] && admissible[1]) {
        const bool secondFarther =
            GeoVec3Distance(start, crossings.points[1]) > GeoVec3Distance(start, crossings.points[0]);
        chosen = secondFarther ? 0 : 1;
    } else if (crossings.count >= 1 && admissible[0]) {
        chosen = 0;
    } else if (crossings.count == 2 && admissible[1]) {
        chosen = 1;
    }
    if (chosen < 0)
        return gUndefinedPoint;
    tOut = crossings.thisParams[chosen];
    uOut = crossings.otherParams[chosen];
    start = crossings.points[chosen];
    return start;
}

// ---- Flattening ------------------------------------------------------------------------------

int GeoKrs::SamplePolyline(int nStart, int capacity, GeoVec3* out, double tol, double t0, double t1) const {
    if (capacity < 2 || std::fabs(radius) < GeoFineTolerance() || std::fabs(t0 - t1) < GeoFineTolerance())
        return 0;
    if (!(t0 < t1 - gTolerance)) {
        out[0] = PointAt(t1);
        return 1;
    }
    const double length = t1 - t0;
    // Step angle alpha with cos(alpha) = 1 - 2 s / r, s the larger of the given tolerance and
    // gTolerance: the chord of such an arc stays within r (1 - cos(alpha / 2)), about s / 2.
    const double sagitta = std::max(gTolerance, tol);
    const double arcStep = GeoAcosClamped(1.0 - 2.0 * sagitta / radius) * radius;
    // Whole arc steps that fit, plus one, divide the interval evenly.
    const double byChord = arcStep > 0.0 ? length / (std::trunc(length / arcStep) + 1.0) : 0.0;
    double byStart = byChord; // nStart = 1 sets no bound
    if (nStart == 0)
        byStart = arcStep;
    else if (nStart != 1)
        byStart = length / (nStart - 1);
    const double byCapacity = length / (capacity - 1);
    const double step = std::max(std::min(byChord, byStart), byCapacity);

    int count = 0;
    for (double t = t0; count < capacity - 1 && t < t1 - gTolerance; t = t0 + count * step)
        out[count++] = PointAt(t);
    out[count++] = PointAt(t1);
    return count;
}
