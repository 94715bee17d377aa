// The ellipse GeoEll: construction, evaluation, the Newton foot search on the angle, frame
// transforms, parallels through a point and the chord-refined flattening.
#include "kernel/GeoEll.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "kernel/GeoBox3.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Samples of the coarse scan that checks the Newton foot: adjacent samples of a slim ellipse
// must not straddle two feet.
constexpr int kScanSamples = 64;

// The state of a chord subdivision: the curve, the output and the limits that stop the
// bisection (chord deviation and shortest parameter step).
struct ChordSampler {
    const GeoKrv& curve;
    GeoVec3* out;
    int written;
    double tolerance;
    double minimumStep;
};

// Emits the start point of [a, b] and, while the midpoint of the curve leaves the chord by more
// than the tolerance, the start points of both halves instead; never more than `budget` points.
// The end point is left to the next interval (or to the caller for the last one).
int SubdivideChord(ChordSampler& sampler, double a, const GeoVec3& pointA, double b, const GeoVec3& pointB,
                   int budget) {
    if (budget <= 0)
        return 0;
    const double middle = 0.5 * (a + b);
    const GeoVec3 pointM = sampler.curve.PointAt(middle);
    if (GeoVec3Distance(pointM, GeoVec3Midpoint(pointA, pointB)) > sampler.tolerance &&
        std::fabs(middle - a) > sampler.minimumStep) {
        int emitted = SubdivideChord(sampler, a, pointA, middle, pointM, budget);
        if (emitted < budget)
            emitted += SubdivideChord(sampler, middle, pointM, b, pointB, budget - emitted);
        return emitted;
    }
    sampler.out[sampler.written++] = pointA;
    return 1;
}

// x / d for a semi-axis d, 0 for a vanishing one (the coordinate then carries no angle).
double ScaledCoordinate(double x, double d) {
    return std::fabs(d) > GeoLengthFloor() ? x / d : 0.0;
}

} // namespace

// ---- Construction ----------------------------------------------------------------------------

GeoEll::GeoEll(const GeoVec3& centre, const GeoVec3& majorPoint, const GeoVec3& minorPoint,
               const GeoVec3& normal) {
    const GeoVec3 major = majorPoint - centre;
    frame = GeoAxesFromXY(centre, major, GeoVec3Cross(normal, major));
    semiAxisA = GeoVec3Length(major);
    semiAxisB = std::fabs(GeoVec3Dot(minorPoint - centre, frame.yAxis));
    meanRadius = MeanSemiAxis();
}

GeoEll::GeoEll(const GeoEll& other, double d) : GeoEll(other) {
    offset = other.offset + d;
    meanRadius = MeanSemiAxis() + offset;
    phase =
        std::fabs(other.meanRadius) > GeoLengthFloor() ? other.phase / other.meanRadius * meanRadius : 0.0;
}

// ---- Local geometry --------------------------------------------------------------------------

double GeoEll::AngleOf(double t) const {
    return std::fabs(meanRadius) > GeoLengthFloor() ? (t + phase) / meanRadius : 0.0;
}

GeoVec3 GeoEll::LocalTangentAt(double theta) const {
    return GeoVec3Normalized(GeoVec3(-semiAxisA * std::sin(theta), semiAxisB * std::cos(theta), 0.0));
}

GeoVec3 GeoEll::LocalPointAt(double theta) const {
    // The ellipse point moved by `offset` along the outward normal That x (+Z).
    const GeoVec3 tangent = LocalTangentAt(theta);
    return {semiAxisA * std::cos(theta) + offset * tangent.y,
            semiAxisB * std::sin(theta) - offset * tangent.x, 0.0};
}

GeoVec3 GeoEll::ToGlobalPoint(const GeoVec3& local) const {
    return frame.origin + ToGlobalDirection(local);
}

GeoVec3 GeoEll::ToGlobalDirection(const GeoVec3& local) const {
    return frame.xAxis * local.x + frame.yAxis * local.y;
}

void GeoEll::ReorientNormal() {
    frame.zAxis = -frame.zAxis;
}

// ---- Identity and evaluation -----------------------------------------------------------------

std::unique_ptr<GeoKrv> GeoEll::Clone() const {
    return std::make_unique<GeoEll>(*this);
}

int GeoEll::TypeCode() const {
    return CURVE_ELLIPSE;
}

const char* GeoEll::TypeName() const {
    return "GeoEll";
}

GeoVec3 GeoEll::EvaluateAt(double t) const {
    return ToGlobalPoint(LocalPointAt(AngleOf(t)));
}

void GeoBox3ExtendByConicArc(GeoBox3& box, const GeoVec3& centre, const GeoVec3& a, const GeoVec3& b,
                             double from, double span) {
    const double turn = 2.0 * std::numbers::pi;
    // A coordinate of centre + a cos θ + b sin θ is extreme where tan θ = b_k / a_k, and half a
    // turn further; those within the range widen the box.
    const double axes[3][2] = {{a.x, b.x}, {a.y, b.y}, {a.z, b.z}};
    for (const auto& [ak, bk] : axes) {
        if (ak == 0.0 && bk == 0.0)
            continue;
        const double first = std::atan2(bk, ak);
        for (const double extreme : {first, first + std::numbers::pi}) {
            const double into = extreme - from - turn * std::floor((extreme - from) / turn);
            if (into <= span)
                GeoBox3Extend(box, centre + a * std::cos(extreme) + b * std::sin(extreme));
        }
    }
}

GeoBox3 GeoEll::BoundingBox3(double t0, double t1) const {
    if (offset != 0.0 || !(std::fabs(meanRadius) > GeoLengthFloor()) || !std::isfinite(t0) ||
        !std::isfinite(t1) || t1 < t0)
        return GeoKrv::BoundingBox3(t0, t1);
    GeoBox3 box = GeoBox3FromPoints(EvaluateAt(t0), EvaluateAt(t1));
    GeoBox3ExtendByConicArc(box, frame.origin, frame.xAxis * semiAxisA, frame.yAxis * semiAxisB, AngleOf(t0),
                            AngleOf(t1) - AngleOf(t0));
    return box;
}

double GeoEll::NearestAngle(const GeoVec3& local) const {
    // The tangential component of the way from the curve to the point: zero at every foot,
    // positive while the distance still falls as the angle grows.
    auto tangential = [&](double angle) {
        const GeoVec3 curvePoint = LocalPointAt(angle);
        const GeoVec3 tangent = LocalTangentAt(angle);
        return (local.x - curvePoint.x) * tangent.x + (local.y - curvePoint.y) * tangent.y;
    };
    auto distanceSquared = [&](double angle) {
        const GeoVec3 curvePoint = LocalPointAt(angle);
        return (local.x - curvePoint.x) * (local.x - curvePoint.x) +
               (local.y - curvePoint.y) * (local.y - curvePoint.y);
    };

    // Newton iteration (forward difference) from the angle of the point in the circle the
    // ellipse is stretched from. It usually lands on the nearest foot.
    double theta = GeoAngleOf(ScaledCoordinate(local.y, semiAxisB), ScaledCoordinate(local.x, semiAxisA));
    const double delta = GeoFineTolerance();
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double f = tangential(theta);
        if (std::fabs(meanRadius * f) < delta)
            break;
        const double g = tangential(theta + delta);
        if (std::fabs(f - g) <= delta * delta)
            break;
        theta -= delta * f / (g - f);
    }

    // But every foot zeroes the iteration's function: inside a slim ellipse (beyond its
    // evolute), at its centre and beside the flat sides of an offset ellipse it can stop at
    // a farther foot, even the farthest point. A coarse scan tells; when one of its samples
    // is nearer, the foot next to the nearest sample is found by bisection on the sign of
    // the tangential component.
    const double step = kTwoPi / kScanSamples;
    double bestAngle = 0.0;
    double bestDistance = distanceSquared(0.0);
    for (int i = 1; i < kScanSamples; ++i) {
        const double d = distanceSquared(i * step);
        if (d < bestDistance) {
            bestDistance = d;
            bestAngle = i * step;
        }
    }
    if (std::sqrt(distanceSquared(theta)) <= std::sqrt(bestDistance) + delta)
        return theta;
    const double g = tangential(bestAngle);
    double inner = bestAngle;
    double outer = g > 0.0 ? bestAngle + step : bestAngle - step;
    if ((tangential(outer) > 0.0) == (g > 0.0))
        return bestAngle;
    for (int iteration = 0; iteration < 100; ++iteration) {
        const double middle = 0.5 * (inner + outer);
        if (middle == inner || middle == outer)
            break;
        if ((tangential(middle) > 0.0) == (g > 0.0))
            inner = middle;
        else
            outer = middle;
    }
    return distanceSquared(inner) <= bestDistance ? inner : bestAngle;
}

double GeoEll::ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1, double) const {
    const GeoVec3 w = point - frame.origin;
    const GeoVec3 local(GeoVec3Dot(w, frame.xAxis), GeoVec3Dot(w, frame.yAxis), GeoVec3Dot(w, frame.zAxis));
    const double theta = NearestAngle(local);
    // Into one period: (-gTolerance, period + gTolerance].
    double t = meanRadius * theta - phase;
    const double period = Period();
    if (period > GeoFineTolerance()) {
        if (t > period + gTolerance)
            t -= period * std::ceil((t - period - gTolerance) / period);
        if (t < -gTolerance)
            t += period * std::ceil((-gTolerance - t) / period);
    }
    // Outside the interval: the end that is nearer, counting the way across the seam.
    if (t > t1 + gTolerance)
        t = std::fabs(t - t1) > std::fabs(t - period - t0) ? t0 : t1;
    if (t < t0 - gTolerance)
        t = std::fabs(t - t0) > std::fabs(period + t - t1) ? t1 : t0;
    seed = EvaluateAt(t);
    return t;
}

// ---- Transformation --------------------------------------------------------------------------

void GeoEll::TransformFromFrame(const GeoAxes& parent) {
    GeoAxesCompose(frame, parent);
    if (parent.mirrored)
        ReorientNormal();
}

void GeoEll::Translate(const GeoVec3& v) {
    frame.origin += v;
}

void GeoEll::TranslateBack(const GeoVec3& v) {
    frame.origin -= v;
}

void GeoEll::TransformToFrame(const GeoAxes& reference) {
    GeoAxesToLocal(frame, reference);
    if (reference.mirrored)
        ReorientNormal();
}

void GeoEll::RotateAboutAxis(const GeoGrd& line, double angle) {
    GeoAxesRotateAboutAxis(frame, angle, line);
}

void GeoEll::ScaleAbout(const GeoVec3& centre, double factor) {
    frame.origin = centre + (frame.origin - centre) * factor;
    const double magnitude = std::fabs(factor);
    semiAxisA *= magnitude;
    semiAxisB *= magnitude;
    phase *= magnitude;
    offset *= magnitude;
    meanRadius *= magnitude;
    if (factor < 0.0) {
        // The reflection through the new centre: every local point negated, parameter kept.
        frame.xAxis = -frame.xAxis;
        frame.yAxis = -frame.yAxis;
        frame.mirrored ^= 1;
    }
}

void GeoEll::MirrorInPlane(const GeoPlane& plane) {
    GeoAxesMirrorInPlane(frame, plane);
    ReorientNormal();
}

void GeoEll::MirrorAtLine(const GeoGrd& line) {
    GeoAxesMirrorAtLine(frame, line);
}

void GeoEll::MirrorAtPoint(const GeoVec3& centre) {
    // x and y axes negated: a half turn within the plane, so the sense about zAxis is kept.
    frame.origin = centre * 2.0 - frame.origin;
    frame.xAxis = -frame.xAxis;
    frame.yAxis = -frame.yAxis;
    frame.mirrored ^= 1;
}

// ---- Comparison, direction and parameterisation ----------------------------------------------

bool GeoEll::IsSameCurve(const GeoKrv& other) const {
    if (other.TypeCode() != CURVE_ELLIPSE)
        return false;
    const auto& ellipse = static_cast<const GeoEll&>(other);
    const double fine = GeoFineTolerance();
    return GeoVec3Equal(frame.origin, ellipse.frame.origin) &&
           GeoVec3NearlyEqual(frame.xAxis, ellipse.frame.xAxis) &&
           GeoVec3NearlyEqual(frame.yAxis, ellipse.frame.yAxis) &&
           GeoNearlyEqual(semiAxisA, ellipse.semiAxisA, fine) &&
           GeoNearlyEqual(semiAxisB, ellipse.semiAxisB, fine) && GeoNearlyEqual(phase, ellipse.phase, fine) &&
           GeoNearlyEqual(offset, ellipse.offset, fine);
}

void GeoEll::Reverse() {
    frame.yAxis = -frame.yAxis;
    frame.zAxis = -frame.zAxis;
    phase = -phase;
}

void GeoEll::MoveStartTo(double t) {
    phase += t;
    const double period = Period();
    if (period > GeoFineTolerance())
        phase -= period * std::floor((phase + 0.5 * period) / period);
}

GeoVec3 GeoEll::TangentAt(double t) const {
    return ToGlobalDirection(LocalTangentAt(AngleOf(t)));
}

std::unique_ptr<GeoKrv> GeoEll::ParallelThroughPoint(const GeoVec3& point) const {
    // The copy lies in the plane through the point parallel to this ellipse's plane.
    auto parallel = std::make_unique<GeoEll>(*this);
    parallel->frame.origin = frame.origin + frame.zAxis * GeoVec3Dot(point - frame.origin, frame.zAxis);
    const GeoVec3 foot = parallel->PointAt(parallel->ClosestParameter(point));
    const double distance = GeoVec3Distance(foot, point);
    const bool inside =
        GeoVec3DistanceSquared(point, frame.origin) < GeoVec3DistanceSquared(foot, frame.origin);
    parallel->offset = inside ? offset - distance : offset + distance;
    parallel->meanRadius = MeanSemiAxis() + parallel->offset;
    parallel->phase =
        std::fabs(meanRadius) > GeoLengthFloor() ? phase * parallel->meanRadius / meanRadius : 0.0;
    return parallel;
}

// ---- Shape queries ---------------------------------------------------------------------------

bool GeoEll::IsValid() const {
    return GeoVec3IsValid(frame.origin) && !GeoVec3NearlyEqual(frame.zAxis, gZeroVector) &&
           !GeoVec3NearlyEqual(frame.xAxis, gZeroVector);
}

bool GeoEll::IsSmooth() const {
    return true;
}

bool GeoEll::IsClosed() const {
    return true;
}

double GeoEll::Period() const {
    return kTwoPi * meanRadius;
}

bool GeoEll::IsPlanar() const {
    return true;
}

bool GeoEll::LiesInPlane(const GeoPlane& plane) const {
    return GeoPlaneDistanceToPoint(plane, frame.origin) < GeoFineTolerance() &&
           GeoVec3IsParallel(frame.zAxis, plane.normal);
}

GeoPlane GeoEll::CarrierPlane() const {
    return GeoPlaneFromPointNormal(frame.origin, frame.zAxis);
}

int GeoEll::OrientationAbout(const GeoVec3& direction) const {
    const double d = GeoVec3Dot(frame.zAxis, direction);
    if (std::fabs(d) < GeoFineTolerance())
        return 0;
    return d > 0.0 ? 1 : -1;
}

void GeoEll::ParameterRange(double& lo, double& hi) const {
    lo = 0.0;
    hi = Period();
}

// ---- Flattening ------------------------------------------------------------------------------

int GeoEll::SamplePolyline(int nStart, int capacity, GeoVec3* out, double tol, double t0, double t1) const {
    if (capacity < 2 || std::fabs(std::min(semiAxisA, semiAxisB) + offset) < GeoFineTolerance() ||
        std::fabs(t0 - t1) < GeoFineTolerance())
        return 0;

    // Even coarse steps: twelve per period, or as many as nStart asks for, but never more
    // intervals than the capacity holds.
    const double length = std::fabs(t1 - t0);
    const double coarse = std::fabs(Period()) / 12.0;
    const double evenStep =
        coarse > GeoFineTolerance() ? length / (std::trunc(length / coarse) + 1.0) : length;
    const double startStep =
        nStart == 0 ? coarse
                    : (nStart == 1 ? std::numeric_limits<double>::infinity() : length / (nStart - 1));
    const double capacityStep = length / (capacity - 1);
    const double step = std::max(std::min(evenStep, startStep), capacityStep);
    const int intervals = std::clamp(static_cast<int>(std::ceil(length / step - 1e-9)), 1, capacity - 1);

    ChordSampler sampler{*this, out, 0, std::fabs(tol), length / capacity};
    double a = t0;
    GeoVec3 pointA = PointAt(t0);
    for (int i = 1; i <= intervals; ++i) {
        const double b = i == intervals ? t1 : t0 + (t1 - t0) * i / intervals;
        const GeoVec3 pointB = PointAt(b);
        // Each later interval keeps room for at least its start point, the end for P(t1).
        const int budget = capacity - sampler.written - 1 - (intervals - i);
        SubdivideChord(sampler, a, pointA, b, pointB, budget);
        a = b;
        pointA = pointB;
    }
    out[sampler.written++] = PointAt(t1);
    return sampler.written;
}
