// The involute GeoEvo: evaluation, the foot-point searches (a cusp-respecting secant step and a
// scan of the relevant turns for the nearest point), transforms, parallels through a point, and
// the involute function with its inverse.
#include "kernel/GeoEvo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoPlane.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Samples per turn of the base circle in the nearest-point scan, and the most samples of one
// scan (reached only for points very far from a small base circle).
constexpr double kSamplesPerTurn = 32.0;
constexpr int kMaxScanSamples = 8192;

} // namespace

// ---- Construction ----------------------------------------------------------------------------

GeoEvo::GeoEvo(const GeoVec3& centre, const GeoVec3& normalVector, const GeoVec3& start, double k, double L,
               double shift)
    : center(centre), normal(GeoVec3Normalized(normalVector)), radialShift(k), offset(L),
      parameterShift(shift) {
    startVector = start - normal * GeoVec3Dot(normal, start);
}

double GeoEvo::BaseRadius() const {
    return GeoVec3Length(startVector);
}

double GeoEvo::CurveParameter(double t) const {
    return Sense() * (t + parameterShift);
}

double GeoEvo::CallerParameter(double s) const {
    return Sense() * s - parameterShift;
}

// ---- Geometry at a curve parameter -----------------------------------------------------------

GeoVec3 GeoEvo::GeneratorVector(double s, double r) const {
    const double phi = s / r;
    const GeoVec3 radial = startVector * std::cos(phi) + GeoVec3Cross(normal, startVector) * std::sin(phi);
    const GeoVec3 unitRadial = GeoVec3Normalized(radial);
    return GeoVec3Cross(unitRadial, normal) * s + unitRadial * radialShift;
}

GeoVec3 GeoEvo::PointAtCurveParameter(double s) const {
    const double r = BaseRadius();
    if (r < GeoFineTolerance())
        return center;
    const double phi = s / r;
    const GeoVec3 radial = startVector * std::cos(phi) + GeoVec3Cross(normal, startVector) * std::sin(phi);
    const GeoVec3 unitRadial = GeoVec3Normalized(radial);
    const GeoVec3 generator = GeoVec3Cross(unitRadial, normal) * s + unitRadial * radialShift;
    return center + radial + generator + GeoVec3Normalized(generator) * offset;
}

GeoVec3 GeoEvo::CurveTangent(double s, double r) const {
    return GeoVec3Normalized(GeoVec3Cross(normal, GeneratorVector(s, r)));
}

double GeoEvo::FootFunction(double s, double r, const GeoVec3& point) const {
    return GeoVec3Dot(CurveTangent(s, r), point - PointAtCurveParameter(s));
}

// ---- Identity and evaluation -----------------------------------------------------------------

std::unique_ptr<GeoKrv> GeoEvo::Clone() const {
    return std::make_unique<GeoEvo>(*this);
}

int GeoEvo::TypeCode() const {
    return CURVE_INVOLUTE;
}

const char* GeoEvo::TypeName() const {
    return "GeoEvo";
}

GeoVec3 GeoEvo::EvaluateAt(double t) const {
    return PointAtCurveParameter(CurveParameter(t));
}

double GeoEvo::RefineFootParameter(const GeoVec3& point, double t) const {
    const double r = BaseRadius();
    if (r < GeoFineTolerance())
        return 0.0;
    const double s = CurveParameter(t);
    const double epsilon = 1e-6 * gTolerance;
    double h = s;
    double gh = FootFunction(h, r, point);
    if (std::fabs(gh) < epsilon)
        return t;

    // The branch of the start is kept: the cusp s = 0 is a corner of the distance, and a
    // secant step across it would jump to the foot of the other branch.
    const bool positiveBranch = s > 0.0;
    const double probe = positiveBranch ? 0.1 * gTolerance : -0.1 * gTolerance;
    auto crossesCusp = [&](double delta) { return positiveBranch ? h - delta < 0.0 : h - delta > 0.0; };
    for (int step = 0; step < 60; ++step) {
        const double o = FootFunction(h + probe, r, point);
        if (std::fabs(gh - o) <= epsilon)
            break;
        double delta = probe * gh / (o - gh);
        for (int halving = 0; halving < 64 && crossesCusp(delta); ++halving)
            delta *= 0.5;
        if (crossesCusp(delta))
            break;
        h -= delta;
        gh = FootFunction(h, r, point);
        if (std::fabs(gh) <= epsilon)
            break;
    }
    return CallerParameter(h);
}

double GeoEvo::ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1,
                                   double tol) const {
    const double t = ClosestParameterInRange(point, t0, t1, tol);
    seed = PointAt(t);
    return t;
}

double GeoEvo::ClosestParameterInRange(const GeoVec3& point, double t0, double t1, double) const {
    const double lo = std::clamp(std::min(t0, t1), -gInfinite, gInfinite);
    const double hi = std::clamp(std::max(t0, t1), -gInfinite, gInfinite);
    const double r = BaseRadius();
    if (r < GeoFineTolerance())
        return std::clamp(0.0, lo, hi);
    auto distance = [&](double t) { return GeoVec3Distance(point, EvaluateAt(t)); };

    // The ends and the cusp bound the answer: a point of the curve nearer than the best of them
    // lies within that distance d of the query point, so at most |point - center| + d from the
    // centre, while |P(s) - center| >= |s| - |offset|. Only that window of s is scanned.
    const double cusp = CallerParameter(0.0);
    double bound = std::min(distance(lo), distance(hi));
    if (lo <= cusp && cusp <= hi)
        bound = std::min(bound, distance(cusp));
    const double reach = GeoVec3Distance(point, center) + bound + std::fabs(offset) + gTolerance;
    const double a = std::max(lo, cusp - reach);
    const double b = std::min(hi, cusp + reach);
    if (b - a < GeoFineTolerance())
        return distance(lo) <= distance(hi) ? lo : hi;

    // Coarse scan: the nearest sample lies next to the nearest foot.
    const int samples =
        std::clamp(static_cast<int>(std::ceil((b - a) / (kTwoPi * r) * kSamplesPerTurn)), 8, kMaxScanSamples);
    const double h = (b - a) / samples;
    double best = a;
    double bestDistance = distance(a);
    for (int i = 1; i <= samples; ++i) {
        const double t = i == samples ? b : a + i * h;
        const double d = distance(t);
        if (d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    }
    if (lo <= cusp && cusp <= hi && distance(cusp) < bestDistance) {
        best = cusp;
        bestDistance = distance(cusp);
    }

    // The foot function in the direction of growing t is positive while the distance falls;
    // a change from + to - brackets a minimum (the cusp included, where it jumps).
    const double sense = Sense();
    auto falling = [&](double t) { return sense * FootFunction(CurveParameter(t), r, point); };
    const double g = falling(best);
    double inner = best;
    double outer = g > 0.0 ? std::min(b, best + h) : std::max(a, best - h);
    if (std::fabs(g) < 1e-6 * gTolerance || outer == best)
        return best;
    const double gOuter = falling(outer);
    if ((g > 0.0) == (gOuter > 0.0)) {
        // No sign change toward the neighbour: keep the better of the two samples.
        return distance(outer) < bestDistance ? outer : best;
    }
    for (int iteration = 0; iteration < 200; ++iteration) {
        const double middle = 0.5 * (inner + outer);
        if (middle == inner || middle == outer)
            break;
        if ((falling(middle) > 0.0) == (g > 0.0))
            inner = middle;
        else
            outer = middle;
    }
    const double foot = distance(inner) <= distance(outer) ? inner : outer;
    return distance(foot) <= bestDistance ? foot : best;
}

// ---- Transformation --------------------------------------------------------------------------

void GeoEvo::TransformFromFrame(const GeoAxes& frame) {
    center = GeoVec3ToGlobal(center, frame);
    normal = GeoVec3DirToGlobal(normal, frame);
    startVector = GeoVec3DirToGlobal(startVector, frame);
    if (frame.mirrored)
        normal = -normal;
}

void GeoEvo::Translate(const GeoVec3& v) {
    center += v;
}

void GeoEvo::TranslateBack(const GeoVec3& v) {
    center -= v;
}

void GeoEvo::TransformToFrame(const GeoAxes& frame) {
    center = GeoVec3ToLocal(center, frame);
    normal = GeoVec3DirToLocal(normal, frame);
    startVector = GeoVec3DirToLocal(startVector, frame);
    if (frame.mirrored)
        normal = -normal;
}

void GeoEvo::RotateAboutX(double angle) {
    RotateAboutAxis(gAxisLineX, angle);
}

void GeoEvo::RotateAboutY(double angle) {
    RotateAboutAxis(gAxisLineY, angle);
}

void GeoEvo::RotateAboutZ(double angle) {
    RotateAboutAxis(gAxisLineZ, angle);
}

void GeoEvo::RotateAboutAxis(const GeoGrd& line, double angle) {
    GeoVec3RotateAboutAxis(center, angle, line);
    GeoVec3RotateDirAboutAxis(normal, angle, line);
    GeoVec3RotateDirAboutAxis(startVector, angle, line);
}

void GeoEvo::ScaleAbout(const GeoVec3& centre, double factor) {
    // With s' = f s the base point, the unwound string and the radial direction all scale with
    // f; the lengths along the radial and normal directions scale with |f| because those
    // directions turn with the sign of f.
    center = centre + (center - centre) * factor;
    startVector *= factor;
    normal = GeoVec3Normalized(normal * factor);
    radialShift *= std::fabs(factor);
    offset *= std::fabs(factor);
    parameterShift *= factor;
}

void GeoEvo::MirrorInPlane(const GeoPlane& plane) {
    GeoVec3MirrorInPlane(center, plane);
    GeoVec3DirMirrorInPlane(normal, plane);
    normal = -normal;
    GeoVec3DirMirrorInPlane(startVector, plane);
}

void GeoEvo::MirrorAtLine(const GeoGrd& line) {
    GeoVec3MirrorAtLine(center, line);
    GeoVec3DirMirrorAtLine(normal, line);
    GeoVec3DirMirrorAtLine(startVector, line);
}

void GeoEvo::MirrorAtPoint(const GeoVec3& centre) {
    // With normal and startVector negated the image of the point of curve parameter s is the
    // new point of -s; negating the shift as well makes that the caller parameter -t.
    center = centre * 2.0 - center;
    normal = -normal;
    startVector = -startVector;
    parameterShift = -parameterShift;
}

// ---- Comparison, direction and parameterisation ----------------------------------------------

bool GeoEvo::IsSameCurve(const GeoKrv& other) const {
    if (other.TypeCode() != CURVE_INVOLUTE)
        return false;
    const auto& involute = static_cast<const GeoEvo&>(other);
    return GeoVec3Equal(center, involute.center) && GeoVec3NearlyEqual(normal, involute.normal) &&
           GeoVec3NearlyEqual(startVector, involute.startVector) && radialShift == involute.radialShift &&
           offset == involute.offset;
}

void GeoEvo::Reverse() {
    reversed ^= 1;
    parameterShift = -parameterShift;
}

void GeoEvo::MoveStartTo(double t) {
    parameterShift += t;
}

GeoVec3 GeoEvo::TangentAt(double t) const {
    const double r = BaseRadius();
    if (r < GeoFineTolerance())
        return gZeroVector;
    const double s = CurveParameter(t);
    if (std::fabs(radialShift) < GeoFineTolerance() && std::fabs(s) < GeoFineTolerance())
        return GeoVec3Normalized(startVector);
    return CurveTangent(s, r) * Sense();
}

std::unique_ptr<GeoKrv> GeoEvo::ParallelThroughPoint(const GeoVec3& point) const {
    const double t = ClosestParameterInRange(point, -gSearchRange, gSearchRange, 1e-4 * gTolerance);
    const GeoVec3 way = point - EvaluateAt(t);
    const double distance = GeoVec3Length(way);
    auto parallel = std::make_unique<GeoEvo>(*this);
    const double r = BaseRadius();
    if (r < GeoFineTolerance())
        return parallel;
    // V points away from the curve on the side the offset grows toward.
    const bool onGeneratorSide = GeoVec3Dot(GeneratorVector(CurveParameter(t), r), way) > 0.0;
    parallel->offset += onGeneratorSide ? distance : -distance;
    return parallel;
}

// ---- Shape queries ---------------------------------------------------------------------------

bool GeoEvo::IsValid() const {
    return GeoVec3IsValid(center) && !GeoVec3NearlyEqual(normal, gZeroVector) &&
           !GeoVec3NearlyEqual(startVector, gZeroVector);
}

bool GeoEvo::IsSmooth() const {
    return std::fabs(radialShift) >= GeoFineTolerance();
}

bool GeoEvo::IsPlanar() const {
    return true;
}

void GeoEvo::ParameterRange(double& lo, double& hi) const {
    const double turn = kTwoPi * BaseRadius();
    lo = -turn - parameterShift;
    hi = turn - parameterShift;
}

// ---- The involute function -------------------------------------------------------------------

double GeoInvolute(double alpha) {
    return std::tan(alpha) - alpha;
}

double GeoInvoluteSlope(double alpha) {
    const double c = std::cos(alpha);
    return 1.0 / (c * c) - 1.0;
}

double GeoInverseInvolute(double y) {
    const double sign = std::fabs(y) < GeoFineTolerance() ? 0.0 : (y > 0.0 ? 1.0 : -1.0);
    const double target = std::fabs(y);
    constexpr double kLimit = std::numbers::pi / 2.0 - 0.0001;
    double alpha = target > 2.0 ? std::atan(target) : 0.5;
    for (int step = 0; step < 20; ++step) {
        const double g = GeoInvolute(alpha) - target;
        if (std::fabs(g) <= 1e-12)
            return sign * alpha;
        const double slope = std::clamp(GeoInvoluteSlope(alpha), 1e-12, 1e12);
        alpha = std::clamp(alpha - g / slope, -kLimit, kLimit);
    }
    return sign * alpha;
}
