// The NURBS curve GeoNrb (non-uniform rational B-spline, as read from DXF SPLINE entities) and
// the single B-spline basis function it is evaluated with.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "kernel/GeoKrv.h"
#include "kernel/GeoPlane.h"

// The value of the i-th B-spline basis function of the given degree p over the knot vector at
// u (the single-function Cox-de Boor recursion). 1 for the first function at the first knot
// and for the last function (i = knots.size() - p - 2) at the last knot; 0 outside
// [k[i], k[i + p + 1]). Zero-width spans (repeated knots) contribute nothing instead of
// dividing by zero. An index whose support would reach past the knot vector, or a negative
// index or degree, gives 0.
double GeoNrbBasisFunction(std::span<const double> knots, int degree, double u, int i);

// Parameterisation: a curve parameter t maps to u = (t + s) / L, clamped to [0, 1], on a knot
// vector normalised to start at 0 and end at 1; L is 100 and s 0 at construction, so the curve
// runs over [0, 100] and is constant beyond both ends of [-s, L - s]. The point at u is
// sum(P[i] w[i] N_i(u)) / sum(w[i] N_i(u)).
//
// Well-formed data: degree p >= 1, n >= p + 1 control points, n weights, all positive and
// finite, and exactly n + p + 1 finite knots that never decrease and do not all coincide. The
// data comes from files, so it is checked rather than trusted: a curve whose data is not well
// formed is kept as given but is not valid (IsValid false) and evaluates to the origin, and no
// operation reads outside its arrays.
//
// Most geometric queries (projection, length, intersections, flattening, rotations and
// mirrors through TransformFromFrame) are the generic ones of the curve interface; the
// projection searches only the span where the curve moves. A NURBS
// curve has no offset: every offset operation returns an unchanged copy. The curve owns its
// arrays; copies are deep.
class GeoNrb : public GeoKrv {
public:
    int degree = 0;                     // p
    std::vector<GeoVec3> controlPoints; // n points
    std::vector<double> weights;        // one per control point
    std::vector<double> knots;          // normalised: first 0, largest 1
    double parameterLength = 100.0;     // L
    double parameterShift = 0.0;        // s

    // No control points and no knots: not valid.
    GeoNrb() = default;
    // Copies the data. The knots are normalised: k[i] - k[0], then divided by the largest of
    // these (taken from 0 upwards) unless it is below 1e-8.
    GeoNrb(int curveDegree, std::span<const GeoVec3> points, std::span<const double> pointWeights,
           std::span<const double> knotVector);

    int ControlPointCount() const { return static_cast<int>(controlPoints.size()); }
    int KnotCount() const { return static_cast<int>(knots.size()); }
    // True when the data satisfies the rules above.
    bool IsWellFormed() const;

    // ---- Overrides of the curve interface --------------------------------------------------
    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override;
    // "Nurbs".
    const char* TypeName() const override;

    GeoVec3 EvaluateAt(double t) const override;
    // The generic search over the part of [t0, t1] within the span [-s, L - s], beyond which
    // the curve is constant; a range wholly beyond the span returns t0 (and its point).
    double ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1,
                               double tol) const override;

    // Every control point moves; weights and knots are unchanged.
    void TransformFromFrame(const GeoAxes& frame) override;
    void Translate(const GeoVec3& v) override;
    void TranslateBack(const GeoVec3& v) override;
    void TransformToFrame(const GeoAxes& frame) override;
    // Control points scaled about the centre; L and s unchanged.
    void ScaleAbout(const GeoVec3& centre, double factor) override;

    // Control points and weights in reverse order, the knot vector mirrored within its range
    // (new k[i] = k[0] + k[m-1] - k[m-1-i]), s becomes L - s: the point at -t of the reversed
    // curve is the point at t before.
    void Reverse() override;
    void MoveStartTo(double t) override;

    // By differences of the evaluation over gTolerance: forward at t = 0, backward at t = L,
    // central elsewhere (the tests look at t itself, not at t + s).
    GeoVec3 TangentAt(double t) const override;

    // An unchanged copy: the curve has no offset.
    std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3& point) const override;

    bool IsValid() const override;
    bool IsSmooth() const override;
    // A well-formed curve whose first and last control points are equal within gTolerance.
    bool IsClosed() const override;
    // L.
    double Period() const override;
    // Fewer than four control points: true. Otherwise every control point lies within the fine
    // tolerance of the plane through the first, middle (index n / 2) and last control points;
    // when these three lie on one line (always so for a closed curve) the plane through the
    // first point, the point farthest from it and the point farthest from that line is used,
    // and control points all on one line are planar. With positive weights the curve lies in
    // the convex hull of its control points, so this is the planarity of the curve.
    bool IsPlanar() const override;
    // Every control point within the fine tolerance of the plane (no control points: true).
    bool LiesInPlane(const GeoPlane& plane) const override;
};
