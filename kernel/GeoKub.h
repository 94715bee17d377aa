// The cubic polynomial curve GeoKub, the piece type of the cubic splines: its polynomial and
// end-tangent (Hermite) constructions, straight continuations and exact offset vector.
#pragma once

#include <memory>

#include "kernel/GeoKrv.h"
#include "kernel/GeoPlane.h"

// P(u) = ((A u + B) u + C) u + D on u in [0, L], P'(u) = (3 A u + 2 B) u + C. A curve parameter
// t maps to u = t + s, or to u = L - (t + s) when `reversed` is set; the natural interval is
// [-s, L - s]. For spline pieces L is the chord between the two joined points, so the
// parameter approximates arc length.
//
// Beyond the polynomial's interval (more than gTolerance before u = 0 or after u = L) the curve
// continues as straight lines along the end tangents, parameterised by distance.
//
// Offset vector N: every point is moved by N x T, T the unit tangent in the direction of
// travel; with N along the normal of the curve's plane, |N| is the offset distance and a
// positive N.z moves the curve to the left of its travel. N is carried through every
// transformation (negated on Reverse, rotated with the curve, reflected and negated by a
// reflection, multiplied by |k| when scaled by k), so a transformed offset curve stays the
// offset of the transformed curve.
//
// Degenerate input: L = 0 gives the straight line through D along C (the point D when C is
// zero). IsValid is false when a coordinate of A, B or C reaches 1e8 in magnitude or one of D
// reaches 9e7. The curve owns no heap memory.
class GeoKub : public GeoKrv {
public:
    GeoVec3 cubicCoefficient;     // A
    GeoVec3 quadraticCoefficient; // B
    GeoVec3 linearCoefficient;    // C, the derivative at u = 0
    GeoVec3 constantCoefficient;  // D, the point at u = 0
    GeoVec3 offsetVector;         // N; the zero vector for a plain curve
    double parameterLength = 0.0; // L
    double parameterShift = 0.0;  // s
    bool reversed = false;        // the curve runs from u = L back to u = 0

    // Copies the values unchanged.
    GeoKub(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c, const GeoVec3& d, const GeoVec3& offset,
           double length, double shift, bool isReversed);

    // The Hermite cubic from p0 to p1 whose derivatives at the ends point along t0 and t1
    // (normalised). A tangent that is the zero vector within the fine tolerance leaves its end
    // free: the second derivative is zero there. Two free ends give the straight line from p0
    // to p1 parameterised by distance. L = c k - (k - 1)^2 (d.t0 + d.t1) / 2 with d = p1 - p0
    // and c = |d|; the tangent factor k = 1 gives the chord. The curve starts at p0 and, unless
    // L is below the fine tolerance (coincident points: the line through p0 along t0), ends at
    // p1. N zero, not reversed, shift s.
    static GeoKub FromEndTangents(const GeoVec3& p0, const GeoVec3& t0, const GeoVec3& p1, const GeoVec3& t1,
                                  double tangentFactor, double shift);

    // ---- Overrides of the curve interface --------------------------------------------------
    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override;
    const char* TypeName() const override;

    GeoVec3 EvaluateAt(double t) const override;
    // The parameter in [t0, t1] of the point nearest to the query point; the seed only receives
    // the foot point (it is left alone when t0 == t1). Beyond the natural interval the
    // continuation lines are searched in closed form, inside it a scan of 11 samples (one when
    // the interval is not longer than 10 x gTolerance) is refined by at most 100 secant steps.
    double ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1,
                               double tol) const override;

    // A, B, C and N move as directions, D as a point (see the class comment for N).
    void TransformFromFrame(const GeoAxes& frame) override;
    void Translate(const GeoVec3& v) override;
    void TranslateBack(const GeoVec3& v) override;
    void TransformToFrame(const GeoAxes& frame) override;
    void RotateAboutX(double angle) override;
    void RotateAboutY(double angle) override;
    void RotateAboutZ(double angle) override;
    void RotateAboutAxis(const GeoGrd& line, double angle) override;
    // A, B and C multiplied by the factor, D scaled about the centre, N by |factor|; L and s
    // unchanged, so within the natural interval the point at t of the scaled curve is the image
    // of the point at t. The continuations stay parameterised by distance.
    void ScaleAbout(const GeoVec3& centre, double factor) override;
    void MirrorInPlane(const GeoPlane& plane) override;
    void MirrorAtLine(const GeoGrd& line) override;
    void MirrorAtPoint(const GeoVec3& centre) override;

    // Type code 8; A, B, C, N and L within the fine tolerance, D within gTolerance. The shift
    // and the reversed flag are not compared.
    bool IsSameCurve(const GeoKrv& other) const override;

    // Toggles `reversed`, s becomes L - s, N is negated: the point at -t of the reversed curve
    // is the point at t before, offset included.
    void Reverse() override;
    void MoveStartTo(double t) override;

    // The unit derivative in the direction of travel (negated when reversed); before u = 0 the
    // direction of C, after u = L that of P'(L). The offset vector plays no part.
    GeoVec3 TangentAt(double t) const override;

    // A copy whose offset vector puts it |distance| farther toward the point at the point's
    // foot (a point on the curve gives an equal copy).
    std::unique_ptr<GeoKrv> OffsetTowardPointCurve(double distance, const GeoVec3& point) const override;
    // A copy whose offset vector makes it pass through the point.
    std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3& point) const override;

    bool IsValid() const override;
    bool IsSmooth() const override;
    // With Ps, Pe the points and Ts, Te the tangents at the ends of the natural interval and
    // d = Pe - Ps: planar when |(Ts x d) . Te| is below the fine tolerance. Ts, Te and d span
    // the same directions as A, B and C, so the test is exact.
    bool IsPlanar() const override;
    // Both end points within the fine tolerance of the plane and both end tangents parallel to
    // it within the fine tolerance.
    bool LiesInPlane(const GeoPlane& plane) const override;
    // Through Ps with normal unit(Ts x Te), or unit(Ts x d) when the end tangents are parallel;
    // a straight cubic gets the zero normal, a twisted one the undefined plane.
    GeoPlane CarrierPlane() const override;
    // [-s, L - s].
    void ParameterRange(double& lo, double& hi) const override;

private:
    GeoVec3 Polynomial(double u) const;
    GeoVec3 Derivative(double u) const;
    // The polynomial parameter of the curve parameter t.
    double PolynomialParameter(double t) const;
};
