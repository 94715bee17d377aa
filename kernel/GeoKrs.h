// The circle GeoKrs: the closed carrier of every arc and full circle, with closed forms for
// nearly the whole curve interface (projection, transforms, tangents, offsets, intersections
// with lines and circles, flattening).
#pragma once

#include <memory>

#include "kernel/GeoKrv.h"

// A circle in 3D. With theta = t / radius:
//   P(t) = center + startVector cos(theta) + (normal x startVector) sin(theta),
// so the parameter is arc length from the start point (center + startVector), counter-clockwise
// seen from the tip of `normal`. The circle is closed and periodic with period 2 pi radius and
// natural range [0, 2 pi radius]; an arc is a segment on it with an interval inside one period
// (t1 < t0 wraps through the start point, see LengthBetween). A radius below the fine tolerance
// evaluates to `center` for every parameter and is not valid.
// After the main constructor `normal` is unit (unless given as a zero vector), `startVector`
// lies in the plane and `radius` is its length. The radius constructor and ScaleAbout store the
// radius as given or multiplied, so a negative radius or factor gives a negative `radius`.
// The circle owns nothing.
class GeoKrs : public GeoKrv {
public:
    double radius = 0.0;
    GeoVec3 center;
    GeoVec3 normal = gUnitZ;
    GeoVec3 startVector; // from center to the point of parameter 0, in the plane

    // center copied; normal normalised (kept when not above the length floor); startVector
    // projected into the plane; radius its length (0 when not above the length floor).
    GeoKrs(const GeoVec3& centerPoint, const GeoVec3& normalVector, const GeoVec3& startDirection);
    // About gOrigin in the XY plane, counter-clockwise, starting at (r, 0, 0); r stored as given.
    explicit GeoKrs(double r);

    // ---- Measures and relations ------------------------------------------------------------
    const GeoVec3& Center() const { return center; }
    double Radius() const { return radius; }
    double Diameter() const { return 2.0 * radius; }
    double Circumference() const;
    // The other centre lies within the fine tolerance of this circle's plane and the normals
    // are parallel or opposite.
    bool IsCoplanarWith(const GeoKrs& other) const;
    // The touching point of a tangent from `through` (projected into the circle's plane).
    // Without `opposite` the one at which the line from `through` continues in the circle's
    // running direction, with it the other one. gUndefinedPoint when the point lies inside.
    GeoVec3 TangentPointFromPoint(const GeoVec3& through, bool opposite) const;

    // ---- Overrides of the curve interface --------------------------------------------------
    // An exact copy (also of a negative radius).
    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override;
    const char* TypeName() const override;

    GeoVec3 EvaluateAt(double t) const override;
    // The exact box of the arc over [t0, t1] (wrapping as LengthBetween does).
    GeoBox3 BoundingBox3(double t0, double t1) const override;
    // The closed-form foot parameter; the start value is ignored.
    double RefineFootParameter(const GeoVec3& point, double t) const override;
    // Every point has two feet on a circle, the nearest and the farthest; the seed selects the
    // one nearer to itself (the previous estimate) and receives the result. When that foot
    // lies outside [t0, t1] (no tolerance) the end nearer to the seed is taken. tol unused.
    double ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1,
                               double tol) const override;
    // The nearest foot when within [t0 - tol, t1 + tol], else the end nearer to the point.
    double ClosestParameterInRange(const GeoVec3& point, double t0, double t1, double tol) const override;
    // The parameter of the nearest point, in [-0.1 gTolerance, 2 pi radius): a point just
    // behind the start gives a value just below 0. The centre itself gives 0.
    double ClosestParameter(const GeoVec3& point) const override;
    GeoVec3 PointAt(double t) const override;

    // In-place transforms: the centre moves as a point, normal and startVector as directions.
    // Reflections (mirrored frames, MirrorInPlane) negate the normal as well, so that the new
    // P(t) is the image of the old P(t).
    void TransformFromFrame(const GeoAxes& frame) override;
    void Translate(const GeoVec3& v) override;
    void TranslateBack(const GeoVec3& v) override;
    void TransformToFrame(const GeoAxes& frame) override;
    void RotateAboutX(double angle) override;
    void RotateAboutY(double angle) override;
    void RotateAboutZ(double angle) override;
    void RotateAboutAxis(const GeoGrd& line, double angle) override;
    // For a positive factor the parameters scale with it; the radius is multiplied as it is.
    void ScaleAbout(const GeoVec3& centre, double factor) override;
    void MirrorInPlane(const GeoPlane& plane) override;
    void MirrorAtLine(const GeoGrd& line) override;
    // The new P(t) is the reflection of the old P(-t): the image runs the other way.
    void MirrorAtPoint(const GeoVec3& centre) override;

    // A circle with the same radius (gTolerance), centre (gTolerance per coordinate) and a
    // parallel or opposite normal: a reversed circle is the same curve.
    bool IsSameCurve(const GeoKrv& other) const override;

    // normal negated, startVector kept: the new P(t) is the old P(-t).
    void Reverse() override;
    void MoveStartTo(double t) override;

    // 0 for equal parameters (fine tolerance), t1 - t0 when t1 is greater, else the wrapped
    // length t1 - t0 + 2 pi radius.
    double LengthBetween(double t0, double t1) const override;
    GeoVec3 AxisVector() const override;
    // Closed form against a line (either code) along the normal (GeoVec3IsParallel): all of it
    // projects to one point Q of the plane, so pointOnThis is the point of [t0, t1] nearest to
    // Q (wrapping as LengthBetween does, any period's parameters): the radial point towards Q
    // when it lies in the interval, else the nearer end (t0 on a tie), and the start point
    // P(t0) when Q lies within the fine tolerance of the centre; pointOnOther is its foot on
    // the line clamped to [u0, u1]. An empty interval (|t1 - t0| below the fine tolerance) or
    // a radius below it keeps the generic search.
    // Closed form against a line of code 5 lying in the circle's plane and against a coplanar
    // circle: the foot of the centre on the other curve (clamped to [u0, u1]) and its radial
    // projection onto this circle (clamped to [t0, t1]). For a line that cuts the circle this
    // is not a crossing point. Other curves use the generic search.
    GeoVec3 ClosestPointsToCurve(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                 GeoVec3& pointOnThis, GeoVec3& pointOnOther) const override;
    // Of the two points whose tangent is perpendicular to dir, A = center + r unit(dir) and
    // B = center - r unit(dir) (not projected into the plane): A when it is strictly nearer to
    // ref than B and its parameter lies in [t0, t1]; otherwise B when its parameter lies in
    // [t0, t1]; otherwise gUndefinedPoint. ref is only read.
    GeoVec3 ExtremePointInDirection(const GeoVec3& ref, const GeoVec3& dir, double t0,
                                    double t1) const override;
    GeoVec3 ClosestPoint(const GeoVec3& point) const override;

    // Against a coplanar circle: picks on the same side of the centre line ask for an outer
    // tangent, picks on opposite sides for a crossing one; the touching points go to p and q.
    // Non-coplanar circles, and a crossing tangent of overlapping equal circles, give
    // gUndefinedPoint with p and q unchanged. Other curves use the generic search.
    GeoVec3 CommonTangent(GeoVec3& p, const GeoKrv& other, GeoVec3& q) const override;
    // Touching point of a tangent through `through` (projected into the plane), chosen near
    // ref within [t0, t1]; gUndefinedPoint (ref unchanged) when the point lies inside.
    GeoVec3 TangentPointFrom(GeoVec3& ref, const GeoVec3& through, double t0, double t1) const override;
    // The points center -/+ r unit(dir x normal), chosen as in ExtremePointInDirection; the
    // chosen point goes to ref and its parameter to tOut (both unchanged when there is none).
    GeoVec3 TangentPointWithDirection(GeoVec3& ref, const GeoVec3& dir, double& tOut, double t0,
                                      double t1) const override;
    GeoVec3 TangentAt(double t) const override;

    // The concentric circle; a positive distance (normal . side normal >= 0) moves toward the
    // centre. t0 and t1 are scaled so that they keep their angles. Null when the offset radius
    // would be negative; a distance equal to the radius gives a circle of radius 0.
    std::unique_ptr<GeoKrv> OffsetCurve(double distance, const GeoVec3& sideNormal, double& t0,
                                        double& t1) const override;
    // The concentric circle through the point; its centre is the point's foot on the axis.
    std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3& point) const override;

    bool IsValid() const override;
    bool IsSmooth() const override;
    bool IsClosed() const override;
    double Period() const override;
    bool IsPlanar() const override;
    bool LiesInPlane(const GeoPlane& plane) const override;
    // | hypot(center - point in x and y) - radius | < distance.
    bool IsNearXY(const GeoVec3& point, double distance) const override;
    GeoPlane CarrierPlane() const override;
    // Sign of normal . direction; 0 within the fine tolerance.
    int OrientationAbout(const GeoVec3& direction) const override;
    void ParameterRange(double& lo, double& hi) const override;

    // Crossings of the full circle with the plane (the interval is not consulted): 0 for a
    // parallel plane, else the crossings with the common line, at most `capacity` of them.
    int IntersectPlane(double t0, double t1, const GeoPlane& plane, int capacity,
                       GeoVec3* out) const override;
    // Closed form against lines and circles, filtered to [t0, t1] and [u0, u1] with gTolerance
    // of slack (parameters on circles moved by whole periods into them); compound curves swap
    // roles, other curves use the generic search. Internal touching is reported once.
    int IntersectCurve(double t0, double t1, const GeoKrv& other, double u0, double u1, int capacity,
                       GeoVec3* out, double* tParams, double* uParams) const override;
    // The same closed form (intervals in either order, fine slack, periods moved likewise); of two
    // admissible crossings the one nearer to `start` (the second on ties).
    GeoVec3 IntersectCurveNear(double t0, double t1, const GeoKrv& other, double u0, double u1,
                               GeoVec3& start, double& tOut, double& uOut) const override;

    // Even steps no longer than the arc whose chord keeps within max(gTolerance, tol) (the
    // step angle is arccos(1 - 2 tol / radius)), nor longer than (t1 - t0) / (nStart - 1), nor
    // shorter than (t1 - t0) / (capacity - 1); the last point is exactly P(t1). An interval
    // with t1 <= t0 + gTolerance gives only P(t1). 0 for a capacity below 2, a radius or an
    // interval below the fine tolerance.
    int SamplePolyline(int nStart, int capacity, GeoVec3* out, double tol, double t0,
                       double t1) const override;
};
