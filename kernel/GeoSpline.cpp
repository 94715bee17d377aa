// Spline constructions: the quadratic B-spline as Bezier pieces, the cubic Hermite chain, and
// the natural interpolating spline with its tridiagonal solver.
#include "kernel/GeoSpline.h"

#include <cmath>
#include <memory>

#include "kernel/GeoBz2.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKub.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoVrb.h"

namespace {

// Largest number of points of the quadratic B-spline and of the interpolating spline's input.
constexpr std::size_t kMaxSplinePoints = 2048;
// Largest number of points the interpolating spline solves for after dropping near-duplicates.
constexpr std::size_t kMaxInterpolatedPoints = 2047;

// v / divisor, or 1e8 in every coordinate when the divisor is below the fine tolerance.
GeoVec3 SafeDivide(const GeoVec3& v, double divisor) {
    if (std::fabs(divisor) < GeoFineTolerance())
        return {gInfinite, gInfinite, gInfinite};
    return v * (1.0 / divisor);
}

double SafeDivide(double value, double divisor) {
    if (std::fabs(divisor) < GeoFineTolerance())
        return gInfinite;
    return value / divisor;
}

// The segments chained into one compound segment over its whole length; the empty segment
// when nothing of length is left.
GeoSeg ChainPieces(std::span<const GeoSeg> pieces) {
    auto compound = std::make_unique<GeoVrb>(pieces);
    if (compound->IsEmpty())
        return GeoSeg();
    const double total = compound->TotalLength();
    return GeoSeg(0.0, total, std::move(compound));
}

GeoSeg BezierPiece(const GeoVec3& a, const GeoVec3& control, const GeoVec3& b) {
    auto bezier = std::make_unique<GeoBz2>(a, control, b, 0.0);
    const double length = bezier->StoredLength();
    return GeoSeg(0.0, length, std::move(bezier));
}

} // namespace

GeoSeg GeoSegMakeQuadraticSpline(std::span<const GeoVec3> points) {
    const std::size_t n = points.size();
    if (n < 2 || n > kMaxSplinePoints)
        return GeoSeg();
    if (n == 2)
        return GeoSegMakeLine(points[0], points[1]);
    if (n == 3)
        return BezierPiece(points[0], points[1], points[2]);

    // Each inner control point P[i] governs the piece between the midpoints of its two legs;
    // the first and last pieces reach out to the chain's ends instead.
    const bool closed = GeoVec3Equal(points[0], points[n - 1]);
    const GeoVec3 chainStart = closed ? GeoVec3Midpoint(points[0], points[1]) : points[0];
    const GeoVec3 chainEnd = closed ? GeoVec3Midpoint(points[n - 2], points[n - 1]) : points[n - 1];
    std::vector<GeoSeg> pieces;
    pieces.reserve(n);
    pieces.push_back(BezierPiece(chainStart, points[1], GeoVec3Midpoint(points[1], points[2])));
    for (std::size_t i = 2; i + 2 < n; ++i) {
        pieces.push_back(BezierPiece(GeoVec3Midpoint(points[i - 1], points[i]), points[i],
                                     GeoVec3Midpoint(points[i], points[i + 1])));
    }
    pieces.push_back(BezierPiece(GeoVec3Midpoint(points[n - 3], points[n - 2]), points[n - 2], chainEnd));
    if (closed)
        pieces.push_back(BezierPiece(chainEnd, points[0], chainStart));
    return ChainPieces(pieces);
}

GeoVec3 GeoKubSplineTangent(const GeoVec3& a, const GeoVec3& p, const GeoVec3& b) {
    const GeoVec3 before = p - a;
    const GeoVec3 after = b - p;
    const double beforeSquared = GeoVec3Dot(before, before);
    const double afterSquared = GeoVec3Dot(after, after);
    const GeoVec3 pullBefore = beforeSquared == 0.0 ? before : before * (1.0 / beforeSquared);
    const GeoVec3 pullAfter = afterSquared == 0.0 ? after : after * (1.0 / afterSquared);
    return GeoVec3Normalized(pullBefore + pullAfter);
}

GeoSeg GeoSegMakeCubicSpline(std::span<const GeoVec3> points) {
    const std::size_t n = points.size();
    if (n <= 1)
        return GeoSeg();
    if (n == 2)
        return GeoSegMakeLine(points[0], points[1]);

    // Zero end tangents leave the ends free; a closed chain shares one tangent at its joint.
    std::vector<GeoVec3> tangents(n, gZeroVector);
    if (GeoVec3Equal(points[0], points[n - 1])) {
        const GeoVec3 closing = GeoKubSplineTangent(points[n - 2], points[0], points[1]);
        tangents[0] = closing;
        tangents[n - 1] = closing;
    }
    for (std::size_t i = 1; i + 1 < n; ++i)
        tangents[i] = GeoKubSplineTangent(points[i - 1], points[i], points[i + 1]);

    std::vector<GeoSeg> pieces;
    pieces.reserve(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        auto cubic = std::make_unique<GeoKub>(
            GeoKub::FromEndTangents(points[i], tangents[i], points[i + 1], tangents[i + 1], 1.0, 0.0));
        const double length = cubic->parameterLength;
        pieces.emplace_back(0.0, length, std::move(cubic));
    }
    return ChainPieces(pieces);
}

// The standard tridiagonal elimination for the second derivatives M of a natural spline:
// h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i] + h[i] M[i+1] = 6 (s[i] - s[i-1]) with M = 0 at both
// ends, then the polynomial coefficients of every interval from M and the slopes s.
GeoNaturalSpline GeoSplineSolveNatural(std::span<const double> x, std::span<const GeoVec3> points) {
    GeoNaturalSpline result;
    const std::size_t count = points.size();
    if (x.size() != count || count < 2 || count > kMaxSplinePoints)
        return result;

    const std::size_t intervals = count - 1;
    std::vector<double> h(intervals);
    std::vector<GeoVec3> slope(intervals);
    for (std::size_t i = 0; i < intervals; ++i) {
        h[i] = x[i + 1] - x[i];
        slope[i] = SafeDivide(points[i + 1] - points[i], h[i]);
    }

    std::vector<double> mu(count, 0.0);
    std::vector<GeoVec3> z(count, gZeroVector);
    for (std::size_t i = 1; i + 1 < count; ++i) {
        const double l = 2.0 * (h[i - 1] + h[i]) - h[i - 1] * mu[i - 1];
        mu[i] = SafeDivide(h[i], l);
        z[i] = SafeDivide((slope[i] - slope[i - 1]) * 6.0 - z[i - 1] * h[i - 1], l);
    }

    std::vector<GeoVec3> second(count, gZeroVector);
    second[count - 2] = z[count - 2];
    for (std::size_t i = count - 2; i-- > 0;)
        second[i] = z[i] - second[i + 1] * mu[i];

    result.cubic.resize(intervals);
    result.quadratic.resize(intervals);
    result.linear.resize(intervals);
    for (std::size_t i = 0; i < intervals; ++i) {
        result.cubic[i] = SafeDivide(second[i + 1] - second[i], 6.0 * h[i]);
        result.quadratic[i] = second[i] * 0.5;
        result.linear[i] = slope[i] - (second[i + 1] + second[i] * 2.0) * (h[i] / 6.0);
    }
    return result;
}

GeoSeg GeoSegMakeInterpolatingSpline(std::span<const GeoVec3> points) {
    const std::size_t n = points.size();
    if (n < 2 || n > kMaxSplinePoints)
        return GeoSeg();
    if (n == 2)
        return GeoSegMakeLine(points[0], points[1]);

    // Parameters by accumulated chord length over all input points, dropped ones included.
    std::vector<GeoVec3> retained{points[0]};
    std::vector<double> x{0.0};
    double accumulated = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        const double chord = GeoVec3Distance(points[i], points[i - 1]);
        accumulated += chord;
        if (chord >= gTolerance) {
            retained.push_back(points[i]);
            x.push_back(accumulated);
        }
    }
    const std::size_t j = retained.size();
    if (j == 2)
        return GeoSegMakeLine(retained[0], retained[1]);
    if (j < 3 || j > kMaxInterpolatedPoints)
        return GeoSeg();

    const GeoNaturalSpline spline = GeoSplineSolveNatural(x, retained);
    std::vector<GeoSeg> pieces;
    pieces.reserve(j + 1);

    // The lead-in ends at the first point, arriving along the start derivative.
    auto leadIn = std::make_unique<GeoGrd>(retained[0], spline.linear[0]);
    leadIn->MoveStartTo(-1.0);
    pieces.emplace_back(0.0, 1.0, std::move(leadIn));

    for (std::size_t i = 0; i + 1 < j; ++i) {
        const double length = x[i + 1] - x[i];
        pieces.emplace_back(0.0, length,
                            std::make_unique<GeoKub>(spline.cubic[i], spline.quadratic[i], spline.linear[i],
                                                     retained[i], gZeroVector, length, 0.0, false));
    }

    // The lead-out leaves the end of the last interval along its end derivative.
    const std::size_t last = j - 2;
    const double h = x[j - 1] - x[j - 2];
    const GeoVec3 endPoint =
        ((spline.cubic[last] * h + spline.quadratic[last]) * h + spline.linear[last]) * h + retained[last];
    const GeoVec3 endDerivative =
        (spline.cubic[last] * (3.0 * h) + spline.quadratic[last] * 2.0) * h + spline.linear[last];
    pieces.emplace_back(0.0, 1.0, std::make_unique<GeoGrd>(endPoint, endDerivative));

    // Moving the compound's start past the lead-in leaves both lead pieces outside the
    // segment, as its straight continuations.
    auto compound = std::make_unique<GeoVrb>(std::span<const GeoSeg>(pieces));
    return GeoSeg(1.0, 1.0 + x[j - 1], std::move(compound));
}
