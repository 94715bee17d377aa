// The involute GeoEvo: evaluation, the foot-point searches (a cusp-respecting secant step, and
// the nearest point among the ends, the cusps and the feet, found in closed form for a true
// involute and by root isolation otherwise), transforms, parallels through a point, and the
// involute function with its inverse.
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

// The unwound lengths s >= 0 at which the parallel at offset L of the curve of radial shift k
// about a base circle of radius r has a cusp of its own, where L meets the radius of curvature.
// The generating curve G moves with G' = (s U - k W) / r and G'' = ((1 - k / r) U - (s / r) W) / r,
// so its curvature toward V = k U + s W is (k r - k^2 - s^2) / (s^2 + k^2)^(3/2); with
// w = |V| = sqrt(s^2 + k^2) the condition L * curvature = 1 reads
//   c(w) = w^3 + L w^2 - L k r = 0,  w >= |k|.
// c is monotone between its turning points 0 and -2L/3, and has no root beyond
// |L| + cbrt(|L k r|), so bisection within those pieces finds every root. Writes at most three
// lengths and returns their count.
int OffsetCuspLengths(double r, double k, double L, double lengths[3]) {
    if (L == 0.0)
        return 0;
    auto cubic = [&](double w) { return (w + L) * w * w - L * k * r; };
    const double from = std::fabs(k);
    const double to = std::max(from, std::fabs(L) + std::cbrt(std::fabs(L * k * r)) + 1.0);
    double pieces[3] = {from, to, to};
    if (-2.0 * L / 3.0 > from && -2.0 * L / 3.0 < to) {
        pieces[1] = -2.0 * L / 3.0;
    }
    int count = 0;
    for (int piece = 0; piece < 2; ++piece) {
        double u = pieces[piece];
        double v = pieces[piece + 1];
        double cu = cubic(u);
        if (u == v || (cu < 0.0) == (cubic(v) < 0.0) || cu == 0.0)
            continue;
        for (int iteration = 0; iteration < 200; ++iteration) {
            const double middle = 0.5 * (u + v);
            if (middle == u || middle == v)
                break;
            const double cm = cubic(middle);
            if ((cm < 0.0) == (cu < 0.0)) {
                u = middle;
                cu = cm;
            } else {
                v = middle;
            }
        }
        lengths[count++] = std::sqrt(std::max(0.0, (u - k) * (u + k)));
    }
    return count;
}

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
    const double sLo = std::min(CurveParameter(lo), CurveParameter(hi));
    const double sHi = std::max(CurveParameter(lo), CurveParameter(hi));

    // Every candidate is a point of the curve, so the nearest of them is an answer whatever
    // led to it; the candidates are chosen so that the nearest point of the range is among
    // them: the ends, the cusp and the parameters where the distance is stationary.
    double best = lo;
    double bestDistance = GeoVec3Distance(point, EvaluateAt(lo));
    auto consider = [&](double s) {
        if (!(s >= sLo && s <= sHi))
            return;
        const double t = std::clamp(CallerParameter(s), lo, hi);
        const double d = GeoVec3Distance(point, EvaluateAt(t));
        if (d < bestDistance) {
            best = t;
            bestDistance = d;
        }
    };
    consider(CurveParameter(hi));
    consider(0.0);
    // Where the parallel has a cusp of its own the point stops and the distance is stationary
    // too, whatever the direction to the point.
    double cuspLengths[3];
    const int cuspCount = OffsetCuspLengths(r, radialShift, offset, cuspLengths);
    for (int i = 0; i < cuspCount; ++i) {
        consider(cuspLengths[i]);
        consider(-cuspLengths[i]);
    }

    // The point in the plane's polar coordinates about the centre, angles measured from
    // startVector in the sense the base point turns.
    const GeoVec3 axis = startVector * (1.0 / r);
    const GeoVec3 across = GeoVec3Cross(normal, axis);
    const GeoVec3 relative = point - center;
    const double x = GeoVec3Dot(relative, axis);
    const double y = GeoVec3Dot(relative, across);
    const double rho = std::hypot(x, y);
    const double theta = std::atan2(y, x);
    // The base point R(s) lies at the angle s / r. The tangents from the point touch the base
    // circle at theta +- psi; none exist from inside the circle. (rho - r)(rho + r) keeps the
    // tangent length exact for points close to the circle, that is close to the cusp.
    const double tangentLength = rho >= r ? std::sqrt((rho - r) * (rho + r)) : -1.0;
    const double psi = tangentLength >= 0.0 ? std::atan2(tangentLength, r) : 0.0;

    if (std::fabs(radialShift) < GeoFineTolerance()) {
        // A true involute and its parallels: the normal at s is the tangent of the base circle
        // at R(s), the curve point sits on it at the signed length s + L sign(s), and the point
        // moves with speed |s + L sign(s)| / r along U. So the distance is stationary only
        // where the point lies on that tangent (s = r (theta +- psi + 2 pi j)) and where the
        // parallel has a cusp of its own (s = -+L). Along one tangent the distance is the
        // difference |tangent length - (s + L sign(s))|, which on each side of the cusp grows
        // away from s = +-(tangent length) -+ L, so only the turns j next to those values, next
        // to the cusp and at the ends of the range can give the nearest foot. (The parallel's
        // own cusps, at s = -+L, are candidates already.)
        if (offset != 0.0) {
            // The parallel jumps by 2 L across the cusp, which the distance may approach from
            // either side without reaching it. The offset direction V / |V| exists once |V| = |s|
            // exceeds the length floor, so the parallel's ends at the cusp lie just beyond it.
            const double beside = 1.001 * GeoLengthFloor();
            consider(beside);
            consider(-beside);
        }
        if (tangentLength >= 0.0) {
            for (const double side : {1.0, -1.0}) {
                const double angle = theta + side * psi;
                const double along = side * tangentLength;
                const double firstTurn = std::ceil((sLo / r - angle) / kTwoPi);
                const double lastTurn = std::floor((sHi / r - angle) / kTwoPi);
                if (firstTurn > lastTurn)
                    continue;
                auto considerTurn = [&](double turn) {
                    consider(r * (angle + kTwoPi * std::clamp(turn, firstTurn, lastTurn)));
                };
                considerTurn(firstTurn);
                considerTurn(lastTurn);
                for (const double target : {along - offset, along + offset, 0.0}) {
                    const double turn = std::floor((target / r - angle) / kTwoPi);
                    considerTurn(turn);
                    considerTurn(turn + 1.0);
                }
            }
        }
        return best;
    }

    // With a radial shift k the normal at s runs along V = k U + s W through the base point
    // (the base point is the instantaneous centre of the rolling line), and the offset moves
    // along it. So apart from the parallel's cusps the distance is stationary only where
    // point - R(s) is parallel to V:
    //   F(s) = a s - b k = 0,  a = (point - R) . U = rho cos(s / r - theta) - r,
    //                          b = (point - R) . W = rho sin(s / r - theta),
    // with W = U x normal. With a' = -b / r and b' = (a + r) / r,
    //   F' = (1 - k / r) a - k - b s / r,  F'' = -((2 - k / r) b + s (a + r) / r) / r,
    // so |F''| <= M = rho (2 + |k| / r + |s| / r) / r. A stretch of length h whose ends keep
    // one sign and stay above M h^2 / 8 in size holds no root, and one where |F'| at the middle
    // exceeds M h / 2 is monotone; other stretches are halved. Starting from samples of
    // kSamplesPerTurn per turn this isolates every root, also pairs of roots closer than the
    // samples (points near the evolute of the curve), and regula falsi finds each.
    const double k = radialShift;
    auto foot = [&](double s) {
        const double cosine = std::cos(s / r);
        const double sine = std::sin(s / r);
        return (x * cosine + y * sine - r) * s - (x * sine - y * cosine) * k;
    };
    auto footSlope = [&](double s) {
        const double cosine = std::cos(s / r);
        const double sine = std::sin(s / r);
        const double along = x * cosine + y * sine - r;
        const double beside = x * sine - y * cosine;
        return (1.0 - k / r) * along - k - beside * s / r;
    };
    // Illinois regula falsi on a stretch whose ends differ in sign: the weight of an end that
    // stays twice is halved, so that a convex stretch does not pin one end.
    auto refine = [&](double u, double v, double fu, double fv) {
        int lastMoved = 0;
        for (int iteration = 0; iteration < 100 && v - u > 1e-15 * (std::fabs(u) + std::fabs(v) + r);
             ++iteration) {
            const double w = std::clamp((u * fv - v * fu) / (fv - fu), u, v);
            const double fw = foot(w);
            if (fw == 0.0)
                return w;
            if ((fw < 0.0) == (fu < 0.0)) {
                u = w;
                fu = fw;
                if (lastMoved < 0)
                    fv *= 0.5;
                lastMoved = -1;
            } else {
                v = w;
                fv = fw;
                if (lastMoved > 0)
                    fu *= 0.5;
                lastMoved = 1;
            }
        }
        return std::fabs(fu) <= std::fabs(fv) ? u : v;
    };
    // A point of the curve nearer than the best candidate so far lies within that distance of
    // the point, so at most |point - center| + bestDistance from the centre, while
    // |P(s) - center| >= |s| - |offset|. Only that window of s is searched.
    const double reach = GeoVec3Length(relative) + bestDistance + std::fabs(offset) + gTolerance;
    const double windowLo = std::max(sLo, -reach);
    const double windowHi = std::min(sHi, reach);
    if (windowHi - windowLo < GeoFineTolerance())
        return best;
    const int samples =
        std::clamp(static_cast<int>(std::ceil((windowHi - windowLo) / (kTwoPi * r) * kSamplesPerTurn)), 8,
                   kMaxScanSamples);
    const double h = (windowHi - windowLo) / samples;
    struct Stretch {
        double u, v, fu, fv;
        int depth;
    };
    constexpr int kMaxDepth = 48;
    Stretch pending[kMaxDepth + 2];
    double left = windowLo;
    double footLeft = foot(left);
    for (int i = 1; i <= samples; ++i) {
        const double right = i == samples ? windowHi : windowLo + i * h;
        const double footRight = foot(right);
        int count = 0;
        pending[count++] = {left, right, footLeft, footRight, 0};
        while (count > 0) {
            const Stretch stretch = pending[--count];
            const double length = stretch.v - stretch.u;
            const double middle = stretch.u + 0.5 * length;
            const double bound =
                rho * (2.0 + (std::fabs(k) + std::max(std::fabs(stretch.u), std::fabs(stretch.v))) / r) / r;
            const bool signChange =
                (stretch.fu < 0.0) != (stretch.fv < 0.0) || stretch.fu == 0.0 || stretch.fv == 0.0;
            const bool monotone = std::fabs(footSlope(middle)) > 0.5 * bound * length;
            if (signChange && (monotone || stretch.depth >= kMaxDepth)) {
                consider(stretch.fu == 0.0   ? stretch.u
                         : stretch.fv == 0.0 ? stretch.v
                                             : refine(stretch.u, stretch.v, stretch.fu, stretch.fv));
                continue;
            }
            if (!signChange && (monotone || std::min(std::fabs(stretch.fu), std::fabs(stretch.fv)) >
                                                0.125 * bound * length * length))
                continue;
            if (stretch.depth >= kMaxDepth) {
                // A double root to the precision of F: the curve touches the circle about the
                // point there.
                consider(middle);
                continue;
            }
            const double footMiddle = foot(middle);
            pending[count++] = {middle, stretch.v, footMiddle, stretch.fv, stretch.depth + 1};
            pending[count++] = {stretch.u, middle, stretch.fu, footMiddle, stretch.depth + 1};
        }
        left = right;
        footLeft = footRight;
    }
    return best;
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
