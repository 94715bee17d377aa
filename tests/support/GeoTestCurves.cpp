// Formula curves for tests of the generic curve algorithms.
#include "tests/support/GeoTestCurves.h"

#include <cmath>
#include <numbers>

#include "kernel/GeoAxes.h"

// ---- Circle --------------------------------------------------------------------------------

std::unique_ptr<GeoKrv> GeoTestCircle::Clone() const {
    return std::make_unique<GeoTestCircle>(*this);
}

GeoVec3 GeoTestCircle::EvaluateAt(double t) const {
    const double angle = t / radius;
    return center + xAxis * (radius * std::cos(angle)) + yAxis * (radius * std::sin(angle));
}

void GeoTestCircle::TransformFromFrame(const GeoAxes& frame) {
    center = GeoVec3ToGlobal(center, frame);
    xAxis = GeoVec3DirToGlobal(xAxis, frame);
    yAxis = GeoVec3DirToGlobal(yAxis, frame);
}

// A negative factor is a point reflection: the axes turn round and the radius stays positive.
void GeoTestCircle::ScaleAbout(const GeoVec3& centre, double factor) {
    center = centre + (center - centre) * factor;
    radius *= std::fabs(factor);
    if (factor < 0.0) {
        xAxis = -xAxis;
        yAxis = -yAxis;
    }
}

void GeoTestCircle::Reverse() {
    yAxis = -yAxis;
}

void GeoTestCircle::MoveStartTo(double t) {
    const double angle = t / radius;
    const GeoVec3 x = xAxis * std::cos(angle) + yAxis * std::sin(angle);
    const GeoVec3 y = yAxis * std::cos(angle) - xAxis * std::sin(angle);
    xAxis = x;
    yAxis = y;
}

std::unique_ptr<GeoKrv> GeoTestCircle::ParallelThroughPoint(const GeoVec3& point) const {
    const GeoVec3 d = point - center;
    auto parallel = std::make_unique<GeoTestCircle>(*this);
    parallel->radius = std::hypot(GeoVec3Dot(d, xAxis), GeoVec3Dot(d, yAxis));
    return parallel;
}

bool GeoTestCircle::IsValid() const {
    return radius > GeoFineTolerance();
}

double GeoTestCircle::Period() const {
    return 2.0 * std::numbers::pi * radius;
}

// ---- Parabola ------------------------------------------------------------------------------

std::unique_ptr<GeoKrv> GeoTestParabola::Clone() const {
    return std::make_unique<GeoTestParabola>(*this);
}

GeoVec3 GeoTestParabola::EvaluateAt(double t) const {
    return origin + linear * t + quadratic * (t * t);
}

void GeoTestParabola::TransformFromFrame(const GeoAxes& frame) {
    origin = GeoVec3ToGlobal(origin, frame);
    linear = GeoVec3DirToGlobal(linear, frame);
    quadratic = GeoVec3DirToGlobal(quadratic, frame);
}

void GeoTestParabola::ScaleAbout(const GeoVec3& centre, double factor) {
    origin = centre + (origin - centre) * factor;
    linear *= factor;
    quadratic *= factor;
}

void GeoTestParabola::Reverse() {
    linear = -linear;
}

// P(t + s) = P(s) + t (linear + 2 s quadratic) + t^2 quadratic.
void GeoTestParabola::MoveStartTo(double t) {
    origin = EvaluateAt(t);
    linear += quadratic * (2.0 * t);
}

GeoVec3 GeoTestParabola::PlaneNormal() const {
    return GeoVec3Normalized(GeoVec3Cross(linear, quadratic));
}

GeoVec3 GeoTestParabola::ExactTangent(double t) const {
    return GeoVec3Normalized(linear + quadratic * (2.0 * t));
}

// The foot of the point by bisection on (point - P(t)) . P'(t) over a bracket wide enough for
// the points the tests use; the signed distance is then read along N x T.
std::unique_ptr<GeoKrv> GeoTestParabola::ParallelThroughPoint(const GeoVec3& point) const {
    auto footError = [&](double t) {
        return GeoVec3Dot(point - EvaluateAt(t), linear + quadratic * (2.0 * t));
    };
    double lo = -1000.0;
    double hi = 1000.0;
    for (int i = 0; i < 200; ++i) {
        const double middle = 0.5 * (lo + hi);
        if (footError(middle) > 0.0)
            lo = middle;
        else
            hi = middle;
    }
    const double t = 0.5 * (lo + hi);
    const GeoVec3 side = GeoVec3Cross(PlaneNormal(), ExactTangent(t));
    return std::make_unique<GeoTestParallel>(*this, GeoVec3Dot(point - EvaluateAt(t), side));
}

bool GeoTestParabola::IsValid() const {
    return GeoVec3IsValid(origin) && GeoVec3Length(linear) > 0.0;
}

// ---- Parallel of a parabola ----------------------------------------------------------------

std::unique_ptr<GeoKrv> GeoTestParallel::Clone() const {
    return std::make_unique<GeoTestParallel>(*this);
}

GeoVec3 GeoTestParallel::EvaluateAt(double t) const {
    return base.EvaluateAt(t) + GeoVec3Cross(base.PlaneNormal(), base.ExactTangent(t)) * distance;
}

void GeoTestParallel::TransformFromFrame(const GeoAxes& frame) {
    base.TransformFromFrame(frame);
}

// A negative factor turns the tangent round but not the plane normal (both terms of the
// parabola change sign), so the side vector flips with the factor and the distance keeps its
// sign: it scales by |factor|.
void GeoTestParallel::ScaleAbout(const GeoVec3& centre, double factor) {
    base.ScaleAbout(centre, factor);
    distance *= std::fabs(factor);
}

// Reversal flips both the plane normal and the tangent, so N x T and the distance keep their
// sense: the new P(t) is the old P(-t).
void GeoTestParallel::Reverse() {
    base.Reverse();
}

void GeoTestParallel::MoveStartTo(double t) {
    base.MoveStartTo(t);
}

std::unique_ptr<GeoKrv> GeoTestParallel::ParallelThroughPoint(const GeoVec3& point) const {
    return base.ParallelThroughPoint(point);
}
