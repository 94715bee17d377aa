// The unbounded straight line GeoGrd (and its twin GeoTmp, which differs only in type code
// and name), parameterised by the signed distance from its origin, with the constant lines
// and the closed-form line-line operations.
#pragma once

#include <memory>

#include "kernel/GeoAxes.h"
#include "kernel/GeoKrv.h"
#include "kernel/GeoPlane.h"

// P(t) = origin + t * direction, so the parameter is arc length. The line is unbounded
// (range -1e8..1e8), open (period 1e8). The direction is unit after every constructor but the
// default one; a zero direction (default constructor, ScaleAbout by 0) makes the line invalid.
class GeoGrd : public GeoKrv {
public:
    GeoVec3 origin = gUndefinedPoint; // the point of parameter 0
    GeoVec3 direction;                // unit after every constructor but the default one

    // origin undefined, direction zero: an invalid line.
    GeoGrd() = default;
    // A direction equal to the zero vector within the fine tolerance becomes gUnitX; any
    // other is normalised.
    GeoGrd(const GeoVec3& originPoint, const GeoVec3& directionVector);
    // The line from p toward q: q gets the parameter |q - p|. Coincident points give the
    // direction gUnitX (a valid line through p).
    static GeoGrd ThroughPoints(const GeoVec3& p, const GeoVec3& q);

    // ---- Frame conversions (new lines, renormalised) --------------------------------------
    GeoGrd TransformedToGlobal(const GeoAxes& frame) const;
    GeoGrd TransformedToLocal(const GeoAxes& frame) const;

    // ---- Line-line operations --------------------------------------------------------------
    // The crossing with the other line; gUndefinedPoint for parallel or skew lines, this
    // line's origin for the same line.
    GeoVec3 IntersectionWith(const GeoGrd& other) const;
    // Parameter on this line of the crossing: 0 for the same line, 1e8 for parallel, skew or
    // out-of-range crossings.
    double IntersectionParameter(const GeoGrd& other) const;
    // True when the lines are parallel (or opposite) or meet.
    bool IsCoplanarWith(const GeoGrd& other) const;
    // Nearest points of the two unbounded lines; both out points are always written. Parallel
    // lines give the other origin and its foot on this line. Returns pointOnThis.
    GeoVec3 ClosestPointsToLine(const GeoGrd& other, GeoVec3& pointOnThis, GeoVec3& pointOnOther) const;

    // ---- Overrides of the curve interface --------------------------------------------------
    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override;
    const char* TypeName() const override;

    GeoVec3 EvaluateAt(double t) const override;
    // The foot parameter in closed form; the start value is ignored.
    double RefineFootParameter(const GeoVec3& point, double t) const override;
    // Foot parameter clamped to [t0, t1]; tol is not used.
    double ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1,
                               double tol) const override;
    double ClosestParameterInRange(const GeoVec3& point, double t0, double t1, double tol) const override;
    double ClosestParameter(const GeoVec3& point) const override;
    // Inline: callers that know they hold a plain line evaluate it as GeoGrd::PointAt.
    GeoVec3 PointAt(double t) const override { return origin + direction * t; }

    // In-place transforms; the frame forms do not renormalise (frame axes are unit).
    void TransformFromFrame(const GeoAxes& frame) override;
    void Translate(const GeoVec3& v) override;
    void TranslateBack(const GeoVec3& v) override;
    void TransformToFrame(const GeoAxes& frame) override;
    void RotateAboutX(double angle) override;
    void RotateAboutY(double angle) override;
    void RotateAboutZ(double angle) override;
    void RotateAboutAxis(const GeoGrd& line, double angle) override;
    // A negative factor reverses the line; the factor 0 leaves a zero (invalid) direction.
    void ScaleAbout(const GeoVec3& centre, double factor) override;
    void MirrorInPlane(const GeoPlane& plane) override;
    void MirrorAtLine(const GeoGrd& line) override;
    void MirrorAtPoint(const GeoVec3& centre) override;

    // Any straight line (either type code) along the same carrier, in either sense.
    bool IsSameCurve(const GeoKrv& other) const override;

    // The new P(t) is the old P(-t).
    void Reverse() override;
    void MoveStartTo(double t) override;

    // t1 - t0, signed.
    double LengthBetween(double t0, double t1) const override;
    double DistanceTo(const GeoVec3& point) const override;
    // Closed form against straight lines; other curves answer with the roles exchanged.
    GeoVec3 ClosestPointsToCurve(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                 GeoVec3& pointOnThis, GeoVec3& pointOnOther) const override;
    GeoVec3 ClosestPoint(const GeoVec3& point) const override;
    GeoVec3 TangentAt(double t) const override;

    // A perpendicular shift keeps parameters, so the interval arguments stay unchanged.
    std::unique_ptr<GeoKrv> OffsetTowardPoint(double distance, const GeoVec3& point, double& t0,
                                              double& t1) const override;
    std::unique_ptr<GeoKrv> ParallelThroughPointInRange(const GeoVec3& point, double& t0,
                                                        double& t1) const override;
    std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3& point) const override;

    bool IsValid() const override;
    bool IsSmooth() const override;
    bool IsPlanar() const override;
    bool LiesInPlane(const GeoPlane& plane) const override;
    bool IsNearXY(const GeoVec3& point, double distance) const override;
    // A plane containing the line: normal unit(direction x X), or unit(direction x Y) for a
    // line along X.
    GeoPlane CarrierPlane() const override;

    // The one crossing with the plane (the origin when the line lies in it); t0, t1 and the
    // capacity are not consulted beyond needing room for one point.
    int IntersectPlane(double t0, double t1, const GeoPlane& plane, int capacity,
                       GeoVec3* out) const override;
    // Closed form against lines and circles (crossings in increasing line parameter); other
    // curves answer with the roles exchanged.
    int IntersectCurve(double t0, double t1, const GeoKrv& other, double u0, double u1, int capacity,
                       GeoVec3* out, double* tParams, double* uParams) const override;
    GeoVec3 IntersectCurveNear(double t0, double t1, const GeoKrv& other, double u0, double u1,
                               GeoVec3& start, double& tOut, double& uOut) const override;

    // Even division into nStart - 1 steps without chord test (a line needs no refinement);
    // nStart 2 gives just the two end points.
    int SamplePolyline(int nStart, int capacity, GeoVec3* out, double tol, double t0,
                       double t1) const override;

private:
    // The foot parameter of a point: (p - origin) . direction.
    double FootParameter(const GeoVec3& point) const;
};

// A straight line of a second kind: every operation of GeoGrd, type code 16, name "GeoTmp".
class GeoTmp : public GeoGrd {
public:
    GeoTmp(const GeoVec3& originPoint, const GeoVec3& directionVector);

    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override;
    const char* TypeName() const override;
};

// origin gUndefinedPoint, direction gUnitX: the result of an intersection of parallel planes,
// recognised by its invalid origin.
extern const GeoGrd gUndefinedLine;
// The coordinate axes through gOrigin: the rotation axes of RotateAboutX/Y/Z.
extern const GeoGrd gAxisLineX;
extern const GeoGrd gAxisLineY;
extern const GeoGrd gAxisLineZ;
