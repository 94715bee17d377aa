// The ellipse GeoEll and its parallel curves: closed-form evaluation, tangent, nearest point,
// transforms and flattening; the remaining operations use the generic curve algorithms.
#pragma once

#include <memory>

#include "kernel/GeoAxes.h"
#include "kernel/GeoKrv.h"

// An ellipse with semi-axes a (along frame.xAxis) and b (along frame.yAxis) about frame.origin,
// or its parallel curve at the signed distance `offset` (positive outward). With the parameter
// scale m = meanRadius = (a + b) / 2 + offset and the angle theta = (t + phase) / m:
//   T = (-a sin theta, b cos theta), That = unit(T),
//   local point = (a cos theta + offset That.y, b sin theta - offset That.x),
//   P(t) = origin + x xAxis + y yAxis.
// So the curve runs from the x axis toward the y axis, counter-clockwise about xAxis x yAxis.
// It is closed with period 2 pi m; the parameter approximates arc length without being it.
// frame.zAxis is kept equal to xAxis x yAxis by every operation (it answers the plane and
// orientation queries; evaluation uses only origin, xAxis and yAxis). The semi-axes are never
// negative: a negative scale factor scales by its magnitude and reflects through the centre.
// A zero semi-axis leaves a valid (flat) curve. The ellipse owns nothing.
class GeoEll : public GeoKrv {
public:
    double meanRadius = 0.0; // m = (semiAxisA + semiAxisB) / 2 + offset
    GeoAxes frame;           // origin = centre, xAxis along semiAxisA, yAxis along semiAxisB
    double semiAxisA = 0.0;
    double semiAxisB = 0.0;
    double phase = 0.0;  // parameter offset: theta = (t + phase) / m
    double offset = 0.0; // signed distance of the parallel curve, positive outward

    // The ellipse about centre with xAxis toward majorPoint, in the plane of the normal (made
    // perpendicular to xAxis); a = |majorPoint - centre| (0 when not above the length floor),
    // b = the distance of minorPoint from the major axis. a need not be the larger semi-axis.
    GeoEll(const GeoVec3& centre, const GeoVec3& majorPoint, const GeoVec3& minorPoint,
           const GeoVec3& normal);
    // The parallel of `other` at a further signed distance d; the phase is rescaled with the
    // parameter scale so that the start stays at the same angle.
    GeoEll(const GeoEll& other, double d);

    double SemiAxisA() const { return semiAxisA; }
    double SemiAxisB() const { return semiAxisB; }
    double MeanSemiAxis() const { return 0.5 * (semiAxisA + semiAxisB); }
    const GeoVec3& Center() const { return frame.origin; }

    // The local point and the local unit tangent at an angle theta (not a parameter), in the
    // ellipse's own frame (z = 0).
    GeoVec3 LocalPointAt(double theta) const;
    GeoVec3 LocalTangentAt(double theta) const;

    // ---- Overrides of the curve interface --------------------------------------------------
    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override;
    const char* TypeName() const override;

    GeoVec3 EvaluateAt(double t) const override;
    // The exact box of the ellipse (or arc) over [t0, t1]: its ends and the points of the range
    // where a coordinate is extreme. A parallel curve takes the flattened box of every curve.
    GeoBox3 BoundingBox3(double t0, double t1) const override;
    // The foot of the nearest point of the whole curve: Newton iteration on the angle from the
    // angle of the point's local coordinates scaled by the semi-axes, checked against a coarse
    // scan (a farther foot is replaced by the one beside the nearest sample, so the centre of
    // an ellipse gives an end of its shorter axis). The result is brought into one period and,
    // when it falls outside [t0, t1], replaced by the end nearer across the seam. The seed only
    // receives the foot point; tol is not used.
    double ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1,
                               double tol) const override;

    // The frame moves; reflections keep zAxis = xAxis x yAxis, so the mirrored ellipse reports
    // the sense in which it now runs.
    void TransformFromFrame(const GeoAxes& parent) override;
    void Translate(const GeoVec3& v) override;
    void TranslateBack(const GeoVec3& v) override;
    void TransformToFrame(const GeoAxes& reference) override;
    void RotateAboutAxis(const GeoGrd& line, double angle) override;
    // Semi-axes, phase, offset and m scale with |factor|, so the point of parameter |f| t is
    // the image of the old point at t; a negative factor also reflects through the centre.
    void ScaleAbout(const GeoVec3& centre, double factor) override;
    void MirrorInPlane(const GeoPlane& plane) override;
    void MirrorAtLine(const GeoGrd& line) override;
    // Every point is reflected with its parameter kept.
    void MirrorAtPoint(const GeoVec3& centre) override;

    // Same centre (gTolerance per coordinate), x and y axes, semi-axes, phase and offset (fine
    // tolerance): a reversed ellipse is a different curve.
    bool IsSameCurve(const GeoKrv& other) const override;

    // yAxis, zAxis and phase negated: the new P(t) is the old P(-t).
    void Reverse() override;
    // phase += t, brought into [-pi m, pi m].
    void MoveStartTo(double t) override;

    GeoVec3 TangentAt(double t) const override;
    // The parallel ellipse through the point (its foot taken in the plane through the point).
    std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3& point) const override;

    bool IsValid() const override;
    bool IsSmooth() const override;
    bool IsClosed() const override;
    double Period() const override;
    bool IsPlanar() const override;
    bool LiesInPlane(const GeoPlane& plane) const override;
    GeoPlane CarrierPlane() const override;
    int OrientationAbout(const GeoVec3& direction) const override;
    void ParameterRange(double& lo, double& hi) const override;

    // Twelve coarse steps per period (fewer when nStart or capacity ask for it), each refined by
    // chord bisection within the tolerance; the last point is exactly P(t1). 0 when the smaller
    // semi-axis plus the offset or the interval is below the fine tolerance, or capacity < 2.
    int SamplePolyline(int nStart, int capacity, GeoVec3* out, double tol, double t0,
                       double t1) const override;

private:
    // The angle of the curve point nearest to a point given in local coordinates.
    double NearestAngle(const GeoVec3& local) const;
    // theta of a parameter; 0 for a vanishing parameter scale.
    double AngleOf(double t) const;
    // The global point of a local point (z ignored) and of a local direction.
    GeoVec3 ToGlobalPoint(const GeoVec3& local) const;
    GeoVec3 ToGlobalDirection(const GeoVec3& local) const;
    // zAxis := xAxis x yAxis after a change of handedness.
    void ReorientNormal();
};

// Widens the box by the points of centre + a cos θ + b sin θ, θ from `from` over `span`
// (radians, not negative), where a coordinate is extreme: with the ends, the exact box of an
// elliptic or circular arc.
void GeoBox3ExtendByConicArc(GeoBox3& box, const GeoVec3& centre, const GeoVec3& a, const GeoVec3& b,
                             double from, double span);
