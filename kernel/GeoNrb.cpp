// The NURBS curve GeoNrb: checking and normalising the knot vector, the single basis function
// recursion, rational evaluation, transformations of the control points, reversal and the
// plane queries.
#include "kernel/GeoNrb.h"

#include <algorithm>
#include <cmath>

#include "kernel/GeoAxes.h"

namespace {

// Below this a knot difference or a weighted sum counts as zero.
constexpr double kKnotEpsilon = 1e-8;

// The basis recursion on a caller's work buffer of at least degree + 1 entries. Preconditions:
// 0 <= i and i + degree + 1 < knots.size().
double BasisValue(std::span<const double> k, int p, double u, int i, std::vector<double>& work) {
    const int m = static_cast<int>(k.size());
    if (i == 0 && u == k[0])
        return 1.0;
    if (i == m - p - 2 && u == k[m - 1])
        return 1.0;
    if (u < k[i] || u >= k[i + p + 1])
        return 0.0;
    double* n = work.data();
    for (int j = 0; j <= p; ++j)
        n[j] = (k[i + j] <= u && u < k[i + j + 1]) ? 1.0 : 0.0;
    for (int r = 1; r <= p; ++r) {
        double saved = 0.0;
        if (!(std::fabs(n[0]) < GeoFineTolerance() || std::fabs(k[i + r] - k[i]) < kKnotEpsilon))
            saved = (u - k[i]) * n[0] / (k[i + r] - k[i]);
        for (int j = 0; j <= p - r; ++j) {
            const double left = k[i + j + 1];
            const double right = k[i + j + r + 1];
            if (std::fabs(n[j + 1]) < kKnotEpsilon || std::fabs(right - left) < kKnotEpsilon) {
                n[j] = saved;
                saved = 0.0;
            } else {
                const double temp = n[j + 1] / (right - left);
                n[j] = saved + (right - u) * temp;
                saved = (u - left) * temp;
            }
        }
    }
    return n[0];
}

} // namespace

double GeoNrbBasisFunction(std::span<const double> knots, int degree, double u, int i) {
    if (degree < 0 || i < 0 || static_cast<long long>(i) + degree + 1 >= static_cast<long long>(knots.size()))
        return 0.0;
    std::vector<double> work(static_cast<size_t>(degree) + 1);
    return BasisValue(knots, degree, u, i, work);
}

GeoNrb::GeoNrb(int curveDegree, std::span<const GeoVec3> points, std::span<const double> pointWeights,
               std::span<const double> knotVector)
    : degree(curveDegree), controlPoints(points.begin(), points.end()),
      weights(pointWeights.begin(), pointWeights.end()), knots(knotVector.begin(), knotVector.end()) {
    if (knots.empty())
        return;
    const double first = knots[0];
    double largest = 0.0;
    for (double& knot : knots) {
        knot -= first;
        largest = std::max(largest, knot);
    }
    if (!(std::fabs(largest) < kKnotEpsilon)) {
        for (double& knot : knots)
            knot /= largest;
    }
}

bool GeoNrb::IsWellFormed() const {
    const int n = ControlPointCount();
    if (degree < 1 || n < degree + 1 || static_cast<int>(weights.size()) != n)
        return false;
    if (static_cast<long long>(knots.size()) != static_cast<long long>(n) + degree + 1)
        return false;
    for (double weight : weights) {
        if (!(weight > 0.0) || !std::isfinite(weight))
            return false;
    }
    for (size_t i = 0; i < knots.size(); ++i) {
        if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
            return false;
    }
    return knots.back() > knots.front();
}

// ---- Identity and evaluation ---------------------------------------------------------------

std::unique_ptr<GeoKrv> GeoNrb::Clone() const {
    return std::make_unique<GeoNrb>(*this);
}

int GeoNrb::TypeCode() const {
    return CURVE_NURBS;
}

const char* GeoNrb::TypeName() const {
    return "Nurbs";
}

GeoVec3 GeoNrb::EvaluateAt(double t) const {
    if (!IsWellFormed() || parameterLength == 0.0)
        return gOrigin;
    const double u = std::clamp((t + parameterShift) / parameterLength, 0.0, 1.0);
    std::vector<double> work(static_cast<size_t>(degree) + 1);
    GeoVec3 weightedSum;
    double weightSum = 0.0;
    const int n = ControlPointCount();
    for (int i = 0; i < n; ++i) {
        const double b = BasisValue(knots, degree, u, i, work) * weights[i];
        weightSum += b;
        weightedSum += controlPoints[i] * b;
    }
    if (std::fabs(weightSum) < kKnotEpsilon)
        return gOrigin;
    return weightedSum * (1.0 / weightSum);
}

// The generic search scans its range in 12 or 32 steps. Over the practical range of an open
// curve (+-14560) every sample would fall beyond the curve's span of 100 parameter units, where
// the curve stands still at an end point, and the search would never see the curve. Since
// nothing beyond the span lies nearer than the span's ends, the range is cut to the span first;
// a range wholly beyond it is one point of the curve and keeps its own start parameter.
double GeoNrb::ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1,
                                   double tol) const {
    const double spanStart = -parameterShift;
    const double spanEnd = parameterLength - parameterShift;
    const double a = std::clamp(t0, spanStart, spanEnd);
    const double b = std::clamp(t1, spanStart, spanEnd);
    if (a == b) {
        seed = PointAt(t0);
        return t0;
    }
    return GeoKrv::ClosestPointInRange(point, seed, a, b, tol);
}

GeoVec3 GeoNrb::TangentAt(double t) const {
    const double h = gTolerance;
    if (std::fabs(t) < 0.01 * h)
        return GeoVec3Normalized(PointAt(t + 2.0 * h) - PointAt(t));
    if (t == parameterLength)
        return GeoVec3Normalized(PointAt(t) - PointAt(t - 2.0 * h));
    return GeoVec3Normalized(PointAt(t + h) - PointAt(t - h));
}

// ---- Transformation ------------------------------------------------------------------------

void GeoNrb::TransformFromFrame(const GeoAxes& frame) {
    for (GeoVec3& p : controlPoints)
        p = GeoVec3ToGlobal(p, frame);
}

void GeoNrb::Translate(const GeoVec3& v) {
    for (GeoVec3& p : controlPoints)
        p += v;
}

void GeoNrb::TranslateBack(const GeoVec3& v) {
    for (GeoVec3& p : controlPoints)
        p -= v;
}

void GeoNrb::TransformToFrame(const GeoAxes& frame) {
    for (GeoVec3& p : controlPoints)
        p = GeoVec3ToLocal(p, frame);
}

void GeoNrb::ScaleAbout(const GeoVec3& centre, double factor) {
    for (GeoVec3& p : controlPoints)
        GeoVec3ScaleAbout(p, factor, centre);
}

// ---- Parameterisation ----------------------------------------------------------------------

// Mirroring the knots maps u to 1 - u, and reversing the control points and weights makes the
// basis function of index n - 1 - i at 1 - u the old one of index i at u.
void GeoNrb::Reverse() {
    std::reverse(controlPoints.begin(), controlPoints.end());
    std::reverse(weights.begin(), weights.end());
    if (!knots.empty()) {
        const double sum = knots.front() + knots.back();
        std::reverse(knots.begin(), knots.end());
        for (double& knot : knots)
            knot = sum - knot;
    }
    parameterShift = parameterLength - parameterShift;
}

void GeoNrb::MoveStartTo(double t) {
    parameterShift += t;
}

std::unique_ptr<GeoKrv> GeoNrb::ParallelThroughPoint(const GeoVec3&) const {
    return Clone();
}

// ---- Shape queries -------------------------------------------------------------------------

bool GeoNrb::IsValid() const {
    return !controlPoints.empty() && !knots.empty() && IsWellFormed();
}

bool GeoNrb::IsSmooth() const {
    return true;
}

bool GeoNrb::IsClosed() const {
    return IsValid() && GeoVec3Equal(controlPoints.front(), controlPoints.back());
}

double GeoNrb::Period() const {
    return parameterLength;
}

bool GeoNrb::IsPlanar() const {
    const int n = ControlPointCount();
    if (n < 4)
        return true;
    GeoPlane plane = GeoPlaneFrom3Points(controlPoints[0], controlPoints[n / 2], controlPoints[n - 1]);
    if (!GeoPlaneIsValid(plane)) {
        // The first, middle and last points lie on one line (or coincide, as on a closed
        // curve): span the plane with the point farthest from the first one and the point
        // farthest from the line through both.
        const GeoVec3& a = controlPoints[0];
        GeoVec3 b = a;
        for (const GeoVec3& p : controlPoints) {
            if (GeoVec3DistanceSquared(p, a) > GeoVec3DistanceSquared(b, a))
                b = p;
        }
        const GeoVec3 axis = GeoVec3Normalized(b - a);
        GeoVec3 c = a;
        double farthest = 0.0;
        for (const GeoVec3& p : controlPoints) {
            const double distance = GeoVec3Length(GeoVec3Cross(p - a, axis));
            if (distance > farthest) {
                farthest = distance;
                c = p;
            }
        }
        if (!(farthest > GeoFineTolerance()))
            return true;
        plane = GeoPlaneFrom3Points(a, b, c);
    }
    return LiesInPlane(plane);
}

bool GeoNrb::LiesInPlane(const GeoPlane& plane) const {
    return std::all_of(controlPoints.begin(), controlPoints.end(), [&](const GeoVec3& p) {
        return GeoPlaneDistanceToPoint(plane, p) < GeoFineTolerance();
    });
}
