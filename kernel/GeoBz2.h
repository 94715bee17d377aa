// The quadratic Bezier curve GeoBz2 (start, one control point, end): a chord-length style
// parameter over [0, L], straight continuations beyond both ends and an exact offset vector.
#pragma once

#include <array>
#include <memory>

#include "kernel/GeoKrv.h"
#include "kernel/GeoPlane.h"

// Parameterisation. The constructor computes an approximate length L (the stored length) and
// a curve parameter t maps to the internal x = t + s (s the parameter shift) and to the Bezier
// parameter u = x / L. The natural interval is [-s, L - s]; segments built by the factories run
// over [0, L]. The parameter is therefore close to, but not exactly, arc length.
//
// Beyond the ends (x < 0, x > L) the curve continues as straight lines along the end tangents,
// parameterised by distance, so extension, trimming and projection past an end behave like
// those of a line.
//
// Offset vector N: every evaluated point is moved by N x T (T the unit tangent there), so the
// parallel of a Bezier curve is the same Bezier with another N; with N along the normal of the
// curve's plane, |N| is the offset distance and a positive N.z moves a counter-clockwise
// travelling curve to its left. N is carried through every transformation (rotated with the
// curve, reflected and negated by a reflection, multiplied by |k| when scaled by k, negated by
// Reverse), so a transformed offset curve stays the offset of the transformed curve.
//
// Degenerate input: a stored length below the fine tolerance evaluates to `start` everywhere;
// a control point on an end point gives a zero tangent at that end. IsValid is false when a
// defining point has a coordinate of magnitude 9e7 or more. The curve owns no heap memory.
class GeoBz2 : public GeoKrv {
public:
    GeoVec3 start;               // P0
    GeoVec3 control;             // P1 (the first control point of a cubic)
    GeoVec3 end;                 // the last point (P2, or P3 of a cubic)
    GeoVec3 offsetVector;        // N; the zero vector for a plain curve
    double storedLength = 0.0;   // L
    double parameterShift = 0.0; // s, added to every parameter before it is mapped

    // All fields zero.
    GeoBz2() = default;
    // N zero; L = |P0 - M| + |M - P2| with M = (P0 + 2 P1 + P2) / 4, the curve point at u = 1/2.
    GeoBz2(const GeoVec3& startPoint, const GeoVec3& controlPoint, const GeoVec3& endPoint, double shift);

    // L, the parameter length of the natural interval.
    double StoredLength() const { return storedLength; }

    // ---- Overrides of the curve interface --------------------------------------------------
    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override;
    const char* TypeName() const override;

    GeoVec3 EvaluateAt(double t) const override;
    // The parameter in [t0, t1] of the point nearest to the query point; the seed only receives
    // the foot point (it is left alone when t0 == t1). Beyond the natural interval the
    // continuation lines are searched in closed form, inside it an 11-point scan is refined by
    // at most 10 secant steps on (Q - P) . T.
    double ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1,
                               double tol) const override;

    // Points move as points, the offset vector as a direction (see the class comment).
    void TransformFromFrame(const GeoAxes& frame) override;
    void Translate(const GeoVec3& v) override;
    void TranslateBack(const GeoVec3& v) override;
    void TransformToFrame(const GeoAxes& frame) override;
    void RotateAboutX(double angle) override;
    void RotateAboutY(double angle) override;
    void RotateAboutZ(double angle) override;
    void RotateAboutAxis(const GeoGrd& line, double angle) override;
    // Points scaled about the centre; L and s multiplied by |factor|, so the point at |k| t of
    // the scaled curve is the image of the point at t.
    void ScaleAbout(const GeoVec3& centre, double factor) override;
    void MirrorInPlane(const GeoPlane& plane) override;
    void MirrorAtLine(const GeoGrd& line) override;
    void MirrorAtPoint(const GeoVec3& centre) override;

    // The same type code, every defining point within gTolerance per coordinate and the offset
    // vectors within the fine tolerance; L and s are not compared.
    bool IsSameCurve(const GeoKrv& other) const override;

    // Swaps the ends (and the control points of a cubic), s becomes L - s and N is negated:
    // the point at -t of the reversed curve is the point at t before.
    void Reverse() override;
    void MoveStartTo(double t) override;

    // The direction of the derivative; the offset vector plays no part. Beyond the ends the
    // directions of the end legs of the control polygon.
    GeoVec3 TangentAt(double t) const override;

    // A copy whose offset vector puts it |distance| farther toward the point at the point's
    // foot (a point on the curve gives an equal copy).
    std::unique_ptr<GeoKrv> OffsetTowardPointCurve(double distance, const GeoVec3& point) const override;
    // A copy whose offset vector makes it pass through the point.
    std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3& point) const override;

    bool IsValid() const override;
    bool IsSmooth() const override;
    bool IsPlanar() const override;
    // Every defining point within the fine tolerance of the plane.
    bool LiesInPlane(const GeoPlane& plane) const override;
    // The plane through start, control and end (they run counter-clockwise about its normal);
    // the undefined plane (gUndefinedPoint, zero normal) when the curve is invalid or straight.
    GeoPlane CarrierPlane() const override;
    // [-s, L - s].
    void ParameterRange(double& lo, double& hi) const override;

protected:
    // Pointers to the defining points in curve order (start, control points, end); returns
    // their count, 3 here and 4 for a cubic. Transformations, reversal, comparison and the
    // plane queries all work through this list.
    virtual int MutablePoints(std::array<GeoVec3*, 4>& points);
    // Copies of the defining points in curve order; returns their count.
    int PointsInOrder(std::array<GeoVec3, 4>& points) const;
    // The unit direction of the derivative at the Bezier parameter u.
    virtual GeoVec3 InnerTangent(double u) const;
    // The direction of the last leg of the control polygon, which the end continuation follows.
    virtual GeoVec3 EndLegDirection() const;
    // u = x / L, or 0 for a curve too short to map (so nothing divides by zero).
    double BezierParameter(double x) const;
    // N x T at parameter t, or the zero vector for a plain curve.
    GeoVec3 OffsetAt(double t) const;
};
