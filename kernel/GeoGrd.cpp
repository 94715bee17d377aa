// The straight line: closed forms of the curve interface, the line-line crossing and nearest
// points, and the constant lines.
#include "kernel/GeoGrd.h"

#include <cmath>
#include <utility>

#include "kernel/GeoIntersect.h"
#include "kernel/GeoKrs.h"

const GeoGrd gUndefinedLine(gUndefinedPoint, gZeroVector);
const GeoGrd gAxisLineX(gOrigin, gUnitX);
const GeoGrd gAxisLineY(gOrigin, gUnitY);
const GeoGrd gAxisLineZ(gOrigin, gUnitZ);

namespace {

// x clamped into [a, b] in the order the caller gives: below a gives a, above b gives b. Unlike
// std::clamp it accepts a > b (then the lower test wins).
double ClampInto(double x, double a, double b) {
    if (x < a)
        return a;
    if (x > b)
        return b;
    return x;
}

// A zero direction (within the fine tolerance) has no sense to keep; gUnitX makes the line
// usable instead of leaving a degenerate one.
GeoVec3 UnitDirection(const GeoVec3& direction) {
    if (GeoVec3NearlyEqual(direction, gZeroVector))
        return gUnitX;
    return GeoVec3Normalized(direction);
}

} // namespace

// ---- Construction --------------------------------------------------------------------------

GeoGrd::GeoGrd(const GeoVec3& originPoint, const GeoVec3& directionVector)
    : origin(originPoint), direction(UnitDirection(directionVector)) {}

GeoGrd GeoGrd::ThroughPoints(const GeoVec3& p, const GeoVec3& q) {
    return GeoGrd(p, q - p);
}

GeoGrd GeoGrd::TransformedToGlobal(const GeoAxes& frame) const {
    return GeoGrd(GeoVec3ToGlobal(origin, frame), GeoVec3DirToGlobal(direction, frame));
}

GeoGrd GeoGrd::TransformedToLocal(const GeoAxes& frame) const {
    return GeoGrd(GeoVec3ToLocal(origin, frame), GeoVec3DirToLocal(direction, frame));
}

double GeoGrd::FootParameter(const GeoVec3& point) const {
    return GeoVec3Dot(point - origin, direction);
}

// ---- Line-line operations ------------------------------------------------------------------

// c = d1 x d2 is normal to both directions; the lines meet when their origins lie at the same
// height along c. c is not normalised: |c| is the sine of the angle between the lines, so
// nearly parallel lines pass the height test more easily, as their crossing is ill-defined.
bool GeoGrd::IsCoplanarWith(const GeoGrd& other) const {
    const GeoVec3 c = GeoVec3Cross(direction, other.direction);
    if (GeoVec3Length(c) < GeoFineTolerance())
        return true;
    return std::fabs(GeoVec3Dot(c, origin) - GeoVec3Dot(c, other.origin)) < GeoFineTolerance();
}

double GeoGrd::IntersectionParameter(const GeoGrd& other) const {
    if (IsSameCurve(other))
        return 0.0;
    if (IsCoplanarWith(other)) {
        // origin + s d1 = other.origin + u d2, i.e. s d1 + u (-d2) = other.origin - origin.
        const double s = GeoSolveLineParameter(direction, -other.direction, other.origin - origin);
        if (std::fabs(s) <= gInfinite)
            return s;
    }
    return gInfinite;
}

GeoVec3 GeoGrd::IntersectionWith(const GeoGrd& other) const {
    const double s = IntersectionParameter(other);
    return std::fabs(s) < gInfinite ? PointAt(s) : gUndefinedPoint;
}

GeoVec3 GeoGrd::ClosestPointsToLine(const GeoGrd& other, GeoVec3& pointOnThis, GeoVec3& pointOnOther) const {
    if (GeoVec3IsParallel(direction, other.direction)) {
        pointOnOther = other.origin;
        pointOnThis = PointAt(FootParameter(other.origin));
    } else if (IsCoplanarWith(other)) {
        const double s = GeoSolveLineParameter(direction, -other.direction, other.origin - origin);
        pointOnThis = PointAt(s);
        pointOnOther = pointOnThis;
    } else {
        // Skew lines: m is perpendicular to this line and to the common perpendicular
        // d2 x d1, so the plane through this line with normal m contains the common
        // perpendicular; the other line pierces it at the perpendicular's foot.
        const GeoVec3 m =
            GeoVec3Normalized(GeoVec3Cross(GeoVec3Cross(other.direction, direction), direction));
        pointOnOther = GeoPlaneIntersectLine(GeoPlane{origin, m}, other);
        pointOnThis = PointAt(FootParameter(pointOnOther));
    }
    return pointOnThis;
}

// ---- Identity ------------------------------------------------------------------------------

// An exact copy: the constructor would turn a zero direction (a line scaled by 0) into gUnitX
// and so make a valid line out of an invalid one.
std::unique_ptr<GeoKrv> GeoGrd::Clone() const {
    return std::make_unique<GeoGrd>(*this);
}

int GeoGrd::TypeCode() const {
    return CURVE_STRAIGHT;
}

const char* GeoGrd::TypeName() const {
    return "GeoGrd";
}

// ---- Evaluation and projection -------------------------------------------------------------

GeoVec3 GeoGrd::EvaluateAt(double t) const {
    return origin + direction * t;
}

double GeoGrd::RefineFootParameter(const GeoVec3& point, double) const {
    return FootParameter(point);
}

double GeoGrd::ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1, double) const {
    const double t = ClampInto(FootParameter(point), t0, t1);
    seed = PointAt(t);
    return t;
}

double GeoGrd::ClosestParameterInRange(const GeoVec3& point, double t0, double t1, double) const {
    return ClampInto(FootParameter(point), t0, t1);
}

double GeoGrd::ClosestParameter(const GeoVec3& point) const {
    return FootParameter(point);
}

// ---- Transformation ------------------------------------------------------------------------

void GeoGrd::TransformFromFrame(const GeoAxes& frame) {
    origin = GeoVec3ToGlobal(origin, frame);
    direction = GeoVec3DirToGlobal(direction, frame);
}

void GeoGrd::Translate(const GeoVec3& v) {
    origin += v;
}

void GeoGrd::TranslateBack(const GeoVec3& v) {
    origin -= v;
}

void GeoGrd::TransformToFrame(const GeoAxes& frame) {
    origin = GeoVec3ToLocal(origin, frame);
    direction = GeoVec3DirToLocal(direction, frame);
}

void GeoGrd::RotateAboutX(double angle) {
    GeoVec3RotateAboutX(origin, angle);
    GeoVec3RotateAboutX(direction, angle);
}

void GeoGrd::RotateAboutY(double angle) {
    GeoVec3RotateAboutY(origin, angle);
    GeoVec3RotateAboutY(direction, angle);
}

void GeoGrd::RotateAboutZ(double angle) {
    GeoVec3RotateXY(origin, angle);
    GeoVec3RotateXY(direction, angle);
}

void GeoGrd::RotateAboutAxis(const GeoGrd& line, double angle) {
    GeoVec3RotateAboutAxis(origin, angle, line);
    GeoVec3RotateDirAboutAxis(direction, angle, line);
}

void GeoGrd::ScaleAbout(const GeoVec3& centre, double factor) {
    origin = centre + (origin - centre) * factor;
    direction = GeoVec3Normalized(direction * factor);
}

void GeoGrd::MirrorInPlane(const GeoPlane& plane) {
    GeoVec3MirrorInPlane(origin, plane);
    GeoVec3DirMirrorInPlane(direction, plane);
}

void GeoGrd::MirrorAtLine(const GeoGrd& line) {
    GeoVec3MirrorAtLine(origin, line);
    GeoVec3DirMirrorAtLine(direction, line);
}

void GeoGrd::MirrorAtPoint(const GeoVec3& centre) {
    origin = centre * 2.0 - origin;
    direction = -direction;
}

// ---- Comparison, direction, measures -------------------------------------------------------

bool GeoGrd::IsSameCurve(const GeoKrv& other) const {
    if (!GeoIsStraightType(other.TypeCode()))
        return false;
    const auto& line = static_cast<const GeoGrd&>(other);
    return GeoVec3IsParallel(direction, line.direction) && ContainsPoint(line.origin);
}

void GeoGrd::Reverse() {
    direction = -direction;
}

void GeoGrd::MoveStartTo(double t) {
    origin = PointAt(t);
}

double GeoGrd::LengthBetween(double t0, double t1) const {
    return t1 - t0;
}

double GeoGrd::DistanceTo(const GeoVec3& point) const {
    return GeoVec3Length(GeoVec3Cross(point - origin, direction));
}

// Against another line: the nearest points of the unbounded lines; then the parameter that
// overshoots its interval more is clamped first and the other point is re-projected onto the
// clamped one (and clamped in turn). For two pieces of lines this yields their nearest pair.
GeoVec3 GeoGrd::ClosestPointsToCurve(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                     GeoVec3& pointOnThis, GeoVec3& pointOnOther) const {
    if (!GeoIsStraightType(other.TypeCode())) {
        other.ClosestPointsToCurve(u0, u1, *this, t0, t1, pointOnOther, pointOnThis);
        return pointOnThis;
    }
    const auto& line = static_cast<const GeoGrd&>(other);
    GeoVec3 nearThis;
    GeoVec3 nearOther;
    ClosestPointsToLine(line, nearThis, nearOther);
    const double t = ClosestParameter(nearThis);
    const double u = line.ClosestParameter(nearOther);
    const double tClamped = ClampInto(t, t0, t1);
    const double uClamped = ClampInto(u, u0, u1);
    if (std::fabs(t - tClamped) > std::fabs(u - uClamped)) {
        pointOnThis = PointAt(tClamped);
        pointOnOther = line.PointAt(ClampInto(line.ClosestParameter(pointOnThis), u0, u1));
    } else {
        pointOnOther = line.PointAt(uClamped);
        pointOnThis = PointAt(ClampInto(ClosestParameter(pointOnOther), t0, t1));
    }
    return pointOnThis;
}

GeoVec3 GeoGrd::ClosestPoint(const GeoVec3& point) const {
    return PointAt(FootParameter(point));
}

GeoVec3 GeoGrd::TangentAt(double) const {
    return direction;
}

// ---- Offsets -------------------------------------------------------------------------------

std::unique_ptr<GeoKrv> GeoGrd::OffsetTowardPoint(double distance, const GeoVec3& point, double&,
                                                  double&) const {
    const GeoVec3 side = GeoVec3Normalized(point - ClosestPoint(point));
    return std::make_unique<GeoGrd>(origin + side * distance, direction);
}

std::unique_ptr<GeoKrv> GeoGrd::ParallelThroughPointInRange(const GeoVec3& point, double&, double&) const {
    return ParallelThroughPoint(point);
}

std::unique_ptr<GeoKrv> GeoGrd::ParallelThroughPoint(const GeoVec3& point) const {
    return std::make_unique<GeoGrd>(origin + (point - ClosestPoint(point)), direction);
}

// ---- Shape queries -------------------------------------------------------------------------

bool GeoGrd::IsValid() const {
    return GeoVec3IsValid(origin) && !GeoVec3NearlyEqual(direction, gZeroVector);
}

bool GeoGrd::IsSmooth() const {
    return true;
}

bool GeoGrd::IsPlanar() const {
    return true;
}

bool GeoGrd::LiesInPlane(const GeoPlane& plane) const {
    return GeoVec3OnPlane(origin, plane) &&
           std::fabs(GeoVec3Dot(plane.normal, direction)) < GeoFineTolerance();
}

bool GeoGrd::IsNearXY(const GeoVec3& point, double distance) const {
    const GeoVec3 foot = ClosestPoint(point);
    return distance > std::hypot(foot.x - point.x, foot.y - point.y);
}

// A line lies in many planes; this one contains the line and, unless the line runs along X,
// the X direction, so a line in the XY plane gets the normal +Z or -Z by its direction.
GeoPlane GeoGrd::CarrierPlane() const {
    const GeoVec3 helper = GeoVec3IsParallel(direction, gUnitX) ? gUnitY : gUnitX;
    return GeoPlane{origin, GeoVec3Normalized(GeoVec3Cross(direction, helper))};
}

// ---- Intersections -------------------------------------------------------------------------

int GeoGrd::IntersectPlane(double, double, const GeoPlane& plane, int capacity, GeoVec3* out) const {
    if (capacity < 1)
        return 0;
    const GeoVec3 crossing = GeoPlaneIntersectLine(plane, *this);
    if (!GeoVec3IsValid(crossing))
        return 0;
    out[0] = crossing;
    return 1;
}

int GeoGrd::IntersectCurve(double t0, double t1, const GeoKrv& other, double u0, double u1, int capacity,
                           GeoVec3* out, double* tParams, double* uParams) const {
    if (capacity <= 0)
        return 0;
    const int otherType = other.TypeCode();
    const double slack = gTolerance;
    auto inRanges = [&](double t, double u) {
        return t0 - slack <= t && t <= t1 + slack && u0 - slack <= u && u <= u1 + slack;
    };

    if (GeoIsStraightType(otherType)) {
        const auto& line = static_cast<const GeoGrd&>(other);
        // Parallel and skew lines report the parameter 1e8; on unbounded ranges that would
        // pass the range test as a crossing at infinity.
        const double s = IntersectionParameter(line);
        if (std::fabs(s) >= gInfinite)
            return 0;
        const GeoVec3 crossing = PointAt(s);
        const double u = line.ClosestParameter(crossing);
        if (!inRanges(s, u))
            return 0;
        if (out)
            out[0] = crossing;
        if (tParams)
            tParams[0] = s;
        if (uParams)
            uParams[0] = u;
        return 1;
    }

    if (otherType == CURVE_CIRCLE) {
        const auto& circle = static_cast<const GeoKrs&>(other);
        const GeoLineCircleHits hits = GeoLineCircleIntersect(*this, circle);
        int kept = 0;
        GeoVec3 points[2];
        double lineParams[2];
        double circleParams[2];
        for (int i = 0; i < hits.count && kept < capacity; ++i) {
            // A crossing at an arc's start may come out a whole turn on: moved back, it is the arc's.
            double circleParam = hits.circleParams[i];
            if (!inRanges(hits.lineParams[i], circleParam))
                circleParam = GeoParameterTowardInterval(circleParam, std::fabs(circle.Period()), u0 - slack, u1 + slack);
            if (!inRanges(hits.lineParams[i], circleParam))
                continue;
            points[kept] = hits.points[i];
            lineParams[kept] = hits.lineParams[i];
            circleParams[kept] = circleParam;
            ++kept;
        }
        // The crossings come ordered by the circle's parameter; callers of a line want them
        // along the line.
        if (kept == 2 && lineParams[0] > lineParams[1]) {
            std::swap(points[0], points[1]);
            std::swap(lineParams[0], lineParams[1]);
            std::swap(circleParams[0], circleParams[1]);
        }
        for (int i = 0; i < kept; ++i) {
            if (out)
                out[i] = points[i];
            if (tParams)
                tParams[i] = lineParams[i];
            if (uParams)
                uParams[i] = circleParams[i];
        }
        return kept;
    }

    return other.IntersectCurve(u0, u1, *this, t0, t1, capacity, out, uParams, tParams);
}

GeoVec3 GeoGrd::IntersectCurveNear(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                   GeoVec3& start, double& tOut, double& uOut) const {
    if (!GeoIsStraightType(other.TypeCode()))
        return other.IntersectCurveNear(u0, u1, *this, t0, t1, start, uOut, tOut);
    const auto& line = static_cast<const GeoGrd&>(other);
    // On the same carrier every point is common; the origin (clamped into the range) stands
    // for the overlap.
    const double s = IsSameCurve(line) ? ClosestParameterInRange(origin, t0, t1, GeoLengthFloor())
                                       : IntersectionParameter(line);
    if (std::fabs(s) >= gInfinite)
        return gUndefinedPoint;
    const GeoVec3 crossing = PointAt(s);
    const double u = line.ClosestParameter(crossing);
    const double slack = GeoFineTolerance();
    const bool inThis = std::min(t0, t1) - slack <= s && s <= std::max(t0, t1) + slack;
    const bool inOther = std::min(u0, u1) - slack <= u && u <= std::max(u0, u1) + slack;
    if (!inThis || !inOther)
        return gUndefinedPoint;
    tOut = s;
    uOut = u;
    start = crossing;
    return crossing;
}

// ---- Flattening ----------------------------------------------------------------------------

// A line needs no refinement: nStart - 1 even steps, the last point exactly P(t1).
int GeoGrd::SamplePolyline(int nStart, int capacity, GeoVec3* out, double, double t0, double t1) const {
    if (capacity < 2)
        return 0;
    if (nStart == 2) {
        out[0] = PointAt(t0);
        out[1] = PointAt(t1);
        return 2;
    }
    if (nStart < 2 || std::fabs(t0 - t1) <= GeoFineTolerance())
        return 0;
    const int stepCount = nStart - 1;
    const double step = (t1 - t0) / stepCount;
    const double limit = t1 - step / 2.0;
    int written = 0;
    // A reversed interval (t1 < t0) has no sample below the limit: only P(t1) is written.
    for (int i = 0; i < stepCount && written < capacity - 1 && t0 + i * step < limit; ++i)
        out[written++] = PointAt(t0 + i * step);
    out[written++] = PointAt(t1);
    return written;
}

// ---- The second straight-line type ---------------------------------------------------------

GeoTmp::GeoTmp(const GeoVec3& originPoint, const GeoVec3& directionVector)
    : GeoGrd(originPoint, directionVector) {}

std::unique_ptr<GeoKrv> GeoTmp::Clone() const {
    return std::make_unique<GeoTmp>(*this);
}

int GeoTmp::TypeCode() const {
    return CURVE_TEMP_STRAIGHT;
}

const char* GeoTmp::TypeName() const {
    return "GeoTmp";
}
