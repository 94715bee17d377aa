// Generic searches of the curve interface, written only in terms of evaluation, tangents and
// closest points: plane and curve intersections, nearest points between curves, points with a
// given tangent direction, common tangents, the side of a point, and offset curves.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "kernel/GeoEll.h"
#include "kernel/GeoEvo.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoIntersect.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoKrv.h"
#include "kernel/GeoKrvSearch.h"
#include "kernel/GeoPlane.h"

GeoVec3 gCurveSampleBuffer[kCurveSampleCapacity];

std::optional<GeoVec3> GeoChordPlaneIntersection(const GeoVec3& a, const GeoVec3& b, const GeoPlane& plane) {
    const GeoVec3& n = plane.normal;
    const double d = GeoVec3Dot(n, b - a);
    if (std::fabs(d) < GeoFineTolerance())
        return std::nullopt;
    const double s = (GeoVec3Dot(n, plane.point) - GeoVec3Dot(n, a)) / d;
    if (!(-gTolerance < s && s < 1.0 + gTolerance))
        return std::nullopt;
    return a + (b - a) * s;
}

namespace {

// The refinement of a plane crossing is a secant iteration that converges on any smooth curve
// in a handful of steps; the bound only protects against curves that never settle.
constexpr int kPlaneRefineLimit = 64;

// Bounds beyond the practical search range stand for an unbounded curve.
void WidenUnboundedRange(double& lo, double& hi) {
    if (lo < -gSearchRange)
        lo = -gInfinite;
    if (hi > gSearchRange)
        hi = gInfinite;
}

// On a closed curve a parameter found below 0 is moved into the first period.
double IntoPeriod(const GeoKrv& curve, double t) {
    if (t < 0.0 && curve.IsClosed())
        return t + curve.Period();
    return t;
}

// Shared by the two tangent searches: the parameter of [t0, t1] nearest to ref whose tangent
// makes the smallest angle with what `angleAt` measures. A coarse scan of 20 steps picks the
// sample nearest to ref; a pattern search then walks downhill in the angle, halving its step
// when neither neighbour improves, for at most 31 steps or until the angle is below
// gTolerance / 10. The walk stays inside the interval. Nothing when the usable interval is
// degenerate (or, with stepMustBeUsable, when its twentieth is below the fine tolerance).
template <typename AngleAt>
std::optional<double> TangentSearch(const GeoKrv& curve, const GeoVec3& ref, double t0, double t1,
                                    bool stepMustBeUsable, AngleAt angleAt) {
    curve.ClampRange(t0, t1);
    double lo = 0.0;
    double hi = 0.0;
    curve.ParameterRange(lo, hi);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    double h = std::fabs((hi - lo) * 0.05);
    if (std::fabs(lo - hi) < GeoFineTolerance() || (stepMustBeUsable && h < GeoFineTolerance()))
        return std::nullopt;

    double best = lo;
    double bestDistance = GeoVec3DistanceSquared(curve.PointAt(lo), ref);
    for (int i = 1;; ++i) {
        const double s = lo + i * h;
        if (s > hi + gTolerance)
            break;
        const double distance = GeoVec3DistanceSquared(curve.PointAt(s), ref);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = s;
        }
    }

    // A neighbour that the interval's end holds back onto the current parameter is no move
    // at all; it counts as worse than anything, so the step shrinks instead.
    constexpr double kBlocked = 1e10;
    double bestAngle = angleAt(best);
    for (int iteration = 0; iteration < 31 && bestAngle > gTolerance / 10.0; ++iteration) {
        const double below = std::max(lo, best - h);
        const double above = std::min(hi, best + h);
        const double angleBelow = below < best ? angleAt(below) : kBlocked;
        const double angleAbove = above > best ? angleAt(above) : kBlocked;
        if (angleAbove > angleBelow) {
            if (angleBelow > bestAngle) {
                h *= 0.5;
            } else {
                best = below;
                bestAngle = angleBelow;
            }
        } else if (angleAbove > bestAngle) {
            h *= 0.5;
        } else {
            best = above;
            bestAngle = angleAbove;
        }
    }
    return best;
}

} // namespace

// ---- Intersections -------------------------------------------------------------------------

// Chords of at least 50 steps are tested against the plane; a chord that crosses gives a first
// estimate, which a secant iteration moves onto the curve: the curve point nearest to the
// estimate replaces one end of the chord, and the chord's new crossing is the next estimate.
int GeoKrv::IntersectPlane(double t0, double t1, const GeoPlane& plane, int capacity, GeoVec3* out) const {
    if (capacity < 1)
        return 0;
    const int chordCount = std::max(50, capacity);
    const double h = (t1 - t0) / chordCount;
    int count = 0;
    GeoVec3 p0 = PointAt(t0);
    for (int i = 1; i <= chordCount && count < capacity; ++i) {
        const GeoVec3 p1 = PointAt(i == chordCount ? t1 : t0 + i * h);
        const std::optional<GeoVec3> first = GeoChordPlaneIntersection(p0, p1, plane);
        if (first) {
            GeoVec3 crossing = *first;
            double searchTolerance = std::fabs(h) / 2.0;
            GeoVec3 onCurve = PointAt(ClosestParameterInRange(crossing, t0, t1, searchTolerance));
            for (int step = 0;
                 step < kPlaneRefineLimit && GeoVec3Distance(onCurve, crossing) >= gTolerance / 10.0;
                 ++step) {
                std::optional<GeoVec3> next = GeoChordPlaneIntersection(p0, onCurve, plane);
                if (!next)
                    next = GeoChordPlaneIntersection(onCurve, p1, plane);
                // Neither part of the bent chord meets the plane (the curve point lies in it or
                // the chord grazes it): the last estimate is kept as the crossing.
                if (!next)
                    break;
                crossing = *next;
                searchTolerance *= 0.5;
                onCurve = PointAt(ClosestParameterInRange(crossing, t0, t1, searchTolerance));
            }
            // A crossing at a chord end is seen by both chords that share it, and on a closed
            // interval the first and the last chord share the seam; each point is kept once.
            if (std::none_of(out, out + count, [&](const GeoVec3& p) { return GeoVec3Equal(p, crossing); }))
                out[count++] = crossing;
        }
        p0 = p1;
    }
    return count;
}

// Seventeen start points spread over the interval (the last a little beyond its end) each run
// the local search; answers inside both intervals are collected, merging those closer than
// 100 x gTolerance. The points come in the order of their start points.
int GeoKrv::IntersectCurve(double t0, double t1, const GeoKrv& other, double u0, double u1, int capacity,
                           GeoVec3* out, double* tParams, double* uParams) const {
    if (other.TypeCode() == CURVE_COMPOUND)
        return other.IntersectCurve(u0, u1, *this, t0, t1, capacity, out, uParams, tParams);
    ClampRange(t0, t1);
    if (out) {
        for (int i = 0; i < capacity; ++i)
            out[i] = gUndefinedPoint;
    }
    std::vector<GeoVec3> found;
    const double h = std::fabs((t1 - t0 + 200.0 * gTolerance) * 0.0625);
    for (int i = 0; i <= 16 && static_cast<int>(found.size()) < capacity; ++i) {
        GeoVec3 start = PointAt(t0 + i * h);
        double t = 0.0;
        double u = 0.0;
        const GeoVec3 crossing = IntersectCurveNear(t0, t1, other, u0, u1, start, t, u);
        if (!GeoVec3IsValid(crossing))
            continue;
        if (t < t0 - gTolerance || t > t1 + gTolerance || u < u0 - gTolerance || u > u1 + gTolerance)
            continue;
        const bool duplicate = std::any_of(found.begin(), found.end(), [&](const GeoVec3& p) {
            return GeoVec3Length(p - crossing) < 100.0 * gTolerance;
        });
        if (duplicate)
            continue;
        const int index = static_cast<int>(found.size());
        found.push_back(crossing);
        if (out)
            out[index] = crossing;
        if (tParams)
            tParams[index] = t;
        if (uParams)
            uParams[index] = u;
    }
    return static_cast<int>(found.size());
}

GeoVec3 GeoKrv::IntersectCurveNear(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                   GeoVec3& start, double& tOut, double& uOut) const {
    const int otherType = other.TypeCode();
    if (otherType == CURVE_COMPOUND)
        return other.IntersectCurveNear(u0, u1, *this, t0, t1, start, uOut, tOut);
    WidenUnboundedRange(t0, t1);
    WidenUnboundedRange(u0, u1);
    ClampRange(t0, t1);
    other.ClampRange(u0, u1);

    // Touching points: where the tangents of the two curves coincide, the tangent-line
    // iteration below has parallel tangents and gives up, so lines and circles are first
    // tested for a point of this curve that merely touches them. The probes work on a copy of
    // the start point, so that a failed touching test does not move the start of the search.
    bool touching = false;
    GeoVec3 touchPoint;
    double touchParameter = 0.0;
    if (GeoIsStraightType(otherType)) {
        const auto& line = static_cast<const GeoGrd&>(other);
        GeoVec3 probe = start;
        double t = 0.0;
        const GeoVec3 parallelPoint = TangentPointWithDirection(probe, line.direction, t, t0, t1);
        if (GeoVec3IsValid(parallelPoint) && GeoVec3OnCurve(parallelPoint, line)) {
            touching = true;
            touchPoint = parallelPoint;
            touchParameter = t;
        }
    } else if (otherType == CURVE_CIRCLE) {
        const auto& circle = static_cast<const GeoKrs&>(other);
        GeoVec3 probe = start;
        double t = ClosestPointInRange(circle.center, probe, t0, t1, GeoFineTolerance());
        // The normals of an involute are the tangents of its base circle, so no normal passes
        // through a centre inside the base circle and there is no foot to search for; the
        // cusp, where the involute leaves the base circle, stands in for it.
        if (TypeCode() == CURVE_INVOLUTE) {
            const auto& involute = static_cast<const GeoEvo&>(*this);
            const double baseRadius = GeoVec3Length(involute.startVector);
            if (GeoVec3Distance(circle.center, involute.center) < baseRadius)
                t = -involute.parameterShift;
        }
        const GeoVec3 nearCentre = PointAt(t);
        // This part of the curve stays outside the circle's sphere: no crossing near here.
        if (GeoVec3Distance(nearCentre, circle.center) > std::fabs(circle.radius) + GeoFineTolerance())
            return gUndefinedPoint;
        if (GeoVec3OnCurve(nearCentre, circle)) {
            touching = true;
            touchPoint = nearCentre;
            touchParameter = t;
        }
    } else if (otherType == CURVE_ELLIPSE) {
        // The ellipse (or its parallel) lies within max(a, b) + offset of its centre.
        const auto& ellipse = static_cast<const GeoEll&>(other);
        const GeoVec3& centre = ellipse.frame.origin;
        const double reach = std::max(ellipse.semiAxisA, ellipse.semiAxisB) + ellipse.offset;
        if (GeoVec3Distance(ClosestPoint(centre), centre) > reach + GeoFineTolerance())
            return gUndefinedPoint;
    }
    if (touching) {
        tOut = touchParameter;
        uOut = other.ClosestParameter(touchPoint);
        start = touchPoint;
        return touchPoint;
    }

    // Tangent-line iteration: both curves are replaced by their tangent lines at the current
    // feet, the crossing of those lines is projected back onto each curve, and the feet move
    // there. It converges quadratically near a transversal crossing.
    double t = ClosestParameterInRange(start, t0, t1, GeoFineTolerance());
    double u = other.ClosestParameterInRange(start, u0, u1, GeoFineTolerance());
    for (int iteration = 0; iteration < 10; ++iteration) {
        const GeoVec3 a = PointAt(t);
        const GeoVec3 b = other.PointAt(u);
        if (GeoVec3Equal(a, b)) {
            const GeoVec3 crossing = GeoVec3Midpoint(a, b);
            tOut = IntoPeriod(*this, t);
            uOut = IntoPeriod(other, u);
            start = crossing;
            return crossing;
        }
        const GeoVec3 tangentA = TangentAt(t);
        const GeoVec3 tangentB = other.TangentAt(u);
        if (GeoVec3IsParallel(tangentA, tangentB))
            break;
        const GeoVec3 crossing = GeoGrd(a, tangentA).IntersectionWith(GeoGrd(b, tangentB));
        if (!GeoVec3IsValid(crossing))
            break;
        t = RefineFootParameter(crossing, t);
        u = other.RefineFootParameter(crossing, u);
    }
    return gUndefinedPoint;
}

GeoVec3 GeoKrv::IntersectionPoint(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                  const GeoVec3& start) const {
    GeoVec3 point = start;
    double t = 0.0;
    double u = 0.0;
    return IntersectCurveNear(t0, t1, other, u0, u1, point, t, u);
}

// ---- Nearest points and directions ---------------------------------------------------------

GeoVec3 GeoKrv::ClosestPointsToCurve(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                     GeoVec3& pointOnThis, GeoVec3& pointOnOther) const {
    ClampRange(t0, t1);
    double h = std::fabs((t1 - t0) * 0.05);
    if (h < GeoFineTolerance())
        return PointAt(t0);

    // Coarse scan: the sample of this curve nearest to its foot on the other curve.
    auto footOnOther = [&](const GeoVec3& p, double tol) {
        return other.PointAt(other.ClosestParameterInRange(p, u0, u1, tol));
    };
    double best = t0;
    double bestDistance = 0.0;
    for (int i = 0;; ++i) {
        const double s = t0 + i * h;
        if (s > t1 + h / 2.0)
            break;
        const GeoVec3 a = PointAt(s);
        const double distance = GeoVec3DistanceSquared(a, footOnOther(a, i == 0 ? GeoFineTolerance() : h));
        if (i == 0 || distance < bestDistance) {
            bestDistance = distance;
            best = s;
        }
    }

    const GeoVec3 a = PointAt(best);
    const GeoVec3 b = footOnOther(a, h);
    if (std::fabs(GeoVec3Dot(b - a, TangentAt(best))) < GeoFineTolerance()) {
        pointOnThis = a;
        pointOnOther = b;
        return a;
    }

    // A closed interval's ends are one point; continue from the end whose inner neighbour is
    // nearer to the foot, so that the bisection starts on the right side of the seam.
    if (GeoVec3Equal(PointAt(t1), PointAt(t0)) &&
        (std::fabs(best - t0) < GeoFineTolerance() || std::fabs(best - t1) < GeoFineTolerance())) {
        const double inside = 100.0 * gTolerance;
        best = GeoVec3Distance(b, PointAt(t0 + inside)) < GeoVec3Distance(b, PointAt(t1 - inside)) ? t0 : t1;
    }

    // Bisection on the sign of (foot - point) . tangent, which changes where the connecting
    // line is perpendicular to this curve.
    double s = best;
    for (int iteration = 0; iteration < 31; ++iteration) {
        pointOnThis = PointAt(s);
        pointOnOther = other.PointAt(other.ClosestParameterInRange(pointOnThis, u0, u1, h));
        const double side = GeoVec3Dot(pointOnOther - pointOnThis, TangentAt(s));
        const double d = side > 0.0 ? h / 2.0 : -h / 2.0;
        h = std::fabs(d);
        s += d;
        if (h <= 0.5 * gTolerance || s < t0 || s > t1)
            break;
    }
    return pointOnThis;
}

// The scan finds the sample whose tangent is closest to perpendicular to dir; a bisection on
// the sign of T . dir between that sample and a neighbour then locates the perpendicular
// tangent between the samples. ref plays no part here (overrides use it to choose).
GeoVec3 GeoKrv::ExtremePointInDirection(const GeoVec3&, const GeoVec3& dir, double t0, double t1) const {
    ClampRange(t0, t1);
    const double h = std::fabs((t1 - t0) * 0.05);
    if (h < GeoFineTolerance())
        return PointAt(t0);
    auto slope = [&](double s) { return GeoVec3Dot(TangentAt(s), dir); };

    double best = t0;
    double bestSlope = std::fabs(slope(t0));
    for (int i = 1;; ++i) {
        const double s = t0 + i * h;
        if (s > t1 + h / 2.0)
            break;
        const double value = std::fabs(slope(s));
        if (value < bestSlope) {
            bestSlope = value;
            best = s;
        }
    }
    if (bestSlope < GeoFineTolerance())
        return PointAt(best);

    const double lo = std::min(t0, t1);
    const double hi = std::max(t0, t1);
    const double bestValue = slope(best);
    for (const double neighbour : {best - h, best + h}) {
        if (neighbour < lo - GeoFineTolerance() || neighbour > hi + GeoFineTolerance())
            continue;
        double a = best;
        double b = std::clamp(neighbour, lo, hi);
        double valueA = bestValue;
        if (valueA * slope(b) > 0.0)
            continue;
        for (int iteration = 0; iteration < 60 && std::fabs(b - a) > GeoFineTolerance() * 1e-3; ++iteration) {
            const double middle = 0.5 * (a + b);
            const double valueM = slope(middle);
            if (valueA * valueM > 0.0) {
                a = middle;
                valueA = valueM;
            } else {
                b = middle;
            }
        }
        const double found = 0.5 * (a + b);
        if (std::fabs(slope(found)) < GeoFineTolerance())
            return PointAt(found);
    }
    return gUndefinedPoint;
}

// ---- Tangents ------------------------------------------------------------------------------

GeoVec3 GeoKrv::TangentPointWithDirection(GeoVec3& ref, const GeoVec3& dir, double& tOut, double t0,
                                          double t1) const {
    auto angleAt = [&](double s) { return VecAngleBetween(dir, TangentAt(s)); };
    const std::optional<double> t = TangentSearch(*this, ref, t0, t1, false, angleAt);
    if (!t)
        return gUndefinedPoint;
    tOut = *t;
    ref = PointAt(*t);
    return ref;
}

GeoVec3 GeoKrv::TangentPointFrom(GeoVec3& ref, const GeoVec3& through, double t0, double t1) const {
    auto angleAt = [&](double s) { return VecAngleBetween(TangentAt(s), through - PointAt(s)); };
    const std::optional<double> t = TangentSearch(*this, ref, t0, t1, true, angleAt);
    if (!t)
        return gUndefinedPoint;
    ref = PointAt(*t);
    return ref;
}

// Alternating tangent searches: each touching point is the tangent point from the other's
// current estimate, until neither moves by more than 0.1 x gTolerance (101 rounds at most).
GeoVec3 GeoKrv::CommonTangent(GeoVec3& p, const GeoKrv& other, GeoVec3& q) const {
    for (int iteration = 0; iteration < 101; ++iteration) {
        const GeoVec3 previousP = p;
        const GeoVec3 previousQ = q;
        TangentPointFrom(p, q, -gSearchRange, gSearchRange);
        other.TangentPointFrom(q, p, -gSearchRange, gSearchRange);
        if (GeoVec3Distance(p, previousP) <= 0.1 * gTolerance &&
            GeoVec3Distance(q, previousQ) <= 0.1 * gTolerance)
            break;
    }
    return p;
}

// The side of a point is the sense of T x (point - foot); the product of the two senses is
// negative only for opposite sides, so a point on the curve (zero vector) is on both sides.
bool GeoKrv::SameSide(const GeoVec3& p1, const GeoVec3& p2) const {
    auto sideVector = [&](const GeoVec3& p) {
        const double t = ClosestParameterInRange(p, -gSearchRange, gSearchRange, GeoFineTolerance());
        return GeoVec3Cross(TangentAt(t), p - PointAt(t));
    };
    return GeoVec3Dot(sideVector(p1), sideVector(p2)) >= 0.0;
}

// ---- Offsets -------------------------------------------------------------------------------

namespace {

// Maps the interval [t0, t1] of `source` onto the offset curve by projecting its end points;
// the whole of a closed curve maps onto the whole of the offset. A closed offset whose end
// projects before its start gets a start one period earlier, so the interval keeps its
// direction through the seam.
void MapIntervalOntoOffset(const GeoKrv& source, const GeoKrv& offset, double& t0, double& t1) {
    const GeoVec3 startPoint = source.PointAt(t0);
    const GeoVec3 endPoint = source.PointAt(t1);
    const bool whole =
        std::fabs(t0) < GeoFineTolerance() && std::fabs(t1 - source.Period()) < GeoFineTolerance();
    if (whole) {
        t0 = 0.0;
        t1 = offset.Period();
        return;
    }
    t0 = offset.ClosestParameter(startPoint);
    t1 = offset.ClosestParameter(endPoint);
    if (t1 < t0 && offset.IsClosed())
        t0 -= offset.Period();
}

} // namespace

std::unique_ptr<GeoKrv> GeoKrv::OffsetTowardPointCurve(double distance, const GeoVec3& point) const {
    double lo = 0.0;
    double hi = 0.0;
    ParameterRange(lo, hi);
    const GeoVec3 foot = PointAt(ClosestParameterInRange(point, lo, hi, GeoFineTolerance()));
    const GeoVec3 side = GeoVec3Normalized(point - foot);
    return ParallelThroughPoint(foot + side * std::fabs(distance));
}

std::unique_ptr<GeoKrv> GeoKrv::OffsetCurve(double distance, const GeoVec3& normal, double& t0,
                                            double& t1) const {
    // The side is taken at parameter 0: distance x (N x T) points left of the travel for a
    // positive distance when N points toward the viewer.
    const GeoVec3 sidePoint = EvaluateAt(0.0) + GeoVec3Cross(normal, TangentAt(0.0)) * distance;
    std::unique_ptr<GeoKrv> offset = OffsetTowardPointCurve(distance, sidePoint);
    if (offset)
        MapIntervalOntoOffset(*this, *offset, t0, t1);
    return offset;
}

std::unique_ptr<GeoKrv> GeoKrv::OffsetTowardPoint(double distance, const GeoVec3& point, double& t0,
                                                  double& t1) const {
    std::unique_ptr<GeoKrv> offset = OffsetTowardPointCurve(distance, point);
    if (offset)
        MapIntervalOntoOffset(*this, *offset, t0, t1);
    return offset;
}

std::unique_ptr<GeoKrv> GeoKrv::ParallelThroughPointInRange(const GeoVec3& point, double& t0,
                                                            double& t1) const {
    std::unique_ptr<GeoKrv> offset = ParallelThroughPoint(point);
    if (offset)
        MapIntervalOntoOffset(*this, *offset, t0, t1);
    return offset;
}
