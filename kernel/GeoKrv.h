// The abstract curve of the kernel: one virtual interface that every curve class answers
// (evaluation, projection, transformation, length, tangents, offsets, intersections,
// flattening and shape queries), with generic defaults that closed-form classes override.
#pragma once

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

#include "kernel/GeoVec3.h"

struct GeoBox3;

// Curve type codes returned by GeoKrv::TypeCode. Codes 1-4, 14 and 15 are unused.
enum CurveType : int {
    CURVE_STRAIGHT = 5,
    CURVE_CIRCLE = 6,
    CURVE_ELLIPSE = 7,
    CURVE_CUBIC = 8,
    CURVE_HELIX = 9,
    CURVE_BEZIER2 = 10,
    CURVE_BEZIER3 = 11,
    CURVE_INVOLUTE = 12,
    CURVE_COMPOUND = 13,
    CURVE_TEMP_STRAIGHT = 16,
    CURVE_NURBS = 17,
    CURVE_VOID = 18,
};

// True for both straight-line codes (5 and 16).
inline bool GeoIsStraightType(int typeCode) {
    return typeCode == CURVE_STRAIGHT || typeCode == CURVE_TEMP_STRAIGHT;
}

// A crossing of two curves: the point with its parameter on this curve and on the other.
struct GeoCrossing {
    GeoVec3 point;
    double thisParam = 0.0;
    double otherParam = 0.0;
};

// Every crossing a search into caller-supplied room finds, never cut short:
// search(capacity, points, thisParams, otherParams) returns how many it wrote; while it fills the
// room it is asked again with more.
template <typename Search> std::vector<GeoCrossing> GeoCollectCrossings(Search search) {
    std::vector<GeoVec3> points(64);
    std::vector<double> thisParams(points.size());
    std::vector<double> otherParams(points.size());
    for (;;) {
        const int capacity = static_cast<int>(points.size());
        const int count = search(capacity, points.data(), thisParams.data(), otherParams.data());
        if (count < capacity) {
            std::vector<GeoCrossing> crossings(static_cast<size_t>(std::max(count, 0)));
            for (size_t k = 0; k < crossings.size(); ++k)
                crossings[k] = {points[k], thisParams[k], otherParams[k]};
            return crossings;
        }
        points.resize(points.size() * 2);
        thisParams.resize(points.size());
        otherParams.resize(points.size());
    }
}

// Capacity of the shared flattening buffer.
inline constexpr int kCurveSampleCapacity = 32768;
// Scratch array into which curves are flattened; valid only until the next flattening.
// GeoKrv::BoundingBox3 flattens into it (through GeoKrvFlattenedBox); code that needs its own
// room passes that instead.
extern GeoVec3 gCurveSampleBuffer[kCurveSampleCapacity];

// Parameterisation: arc length wherever the class allows it (lines by the signed distance
// from their origin, circles by arc length from the start point); the class headers state
// theirs. A closed curve has a periodic parameter in [0, Period()]; an open one reports the
// period 1e8. An unbounded curve reports the range -1e8..1e8; searches use -14560..14560 in
// its place. Curves are owned by exactly one holder (usually a GeoSeg) and never shared.
// Failures come back as gUndefinedPoint, a count of 0, a clamped parameter or a curve whose
// IsValid() is false; nothing here throws.
class GeoKrv {
public:
    virtual ~GeoKrv();

    // ---- Identity --------------------------------------------------------------------------
    virtual std::unique_ptr<GeoKrv> Clone() const = 0;
    virtual int TypeCode() const = 0;
    virtual const char* TypeName() const;

    // ---- Evaluation and projection ---------------------------------------------------------
    virtual GeoVec3 EvaluateAt(double t) const = 0;
    // On a closed curve confines [t0, t1] to [0, period]; open curves unchanged.
    virtual void ClampRange(double& t0, double& t1) const;
    // Newton search for the foot parameter of the point, starting at t; not clamped.
    virtual double RefineFootParameter(const GeoVec3& point, double t) const;
    // Parameter in [t0, t1] of the curve point nearest the query point. The seed steers the
    // coarse scan on entry and receives the foot point on return.
    virtual double ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1,
                                       double tol) const;
    virtual double ClosestParameterInRange(const GeoVec3& point, double t0, double t1, double tol) const;
    // Over [0, period] on a closed curve, else over the search range, with the fine tolerance.
    virtual double ClosestParameter(const GeoVec3& point) const;
    // The evaluation the algorithms call; base = EvaluateAt.
    virtual GeoVec3 PointAt(double t) const;

    // ---- Transformation (in place; all defaults reduce to TransformFromFrame) ---------------
    // Maps the curve from the local coordinates of the frame to global coordinates.
    virtual void TransformFromFrame(const GeoAxes& frame) = 0;
    virtual void Translate(const GeoVec3& v);
    virtual void TranslateBack(const GeoVec3& v);
    // Expresses the curve in the frame's local coordinates.
    virtual void TransformToFrame(const GeoAxes& frame);
    virtual void RotateAboutX(double angle);
    virtual void RotateAboutY(double angle);
    virtual void RotateAboutZ(double angle);
    virtual void RotateAboutAxis(const GeoGrd& line, double angle);
    virtual void ScaleAbout(const GeoVec3& centre, double factor) = 0;
    virtual void MirrorInPlane(const GeoPlane& plane);
    virtual void MirrorAtLine(const GeoGrd& line);
    virtual void MirrorAtPoint(const GeoVec3& centre);

    // ---- Comparison ------------------------------------------------------------------------
    // Geometrically identical carriers; base false.
    virtual bool IsSameCurve(const GeoKrv& other) const;
    virtual bool DiffersFrom(const GeoKrv& other) const;

    // ---- Direction and parameterisation (in place) -----------------------------------------
    virtual void Reverse() = 0;
    // Re-parameterises so that the point of parameter t gets parameter 0.
    virtual void MoveStartTo(double t) = 0;

    // ---- Measures --------------------------------------------------------------------------
    // Arc length between two parameters; 0 when t1 <= t0. Base: 256 chords.
    virtual double LengthBetween(double t0, double t1) const;
    virtual GeoVec3 MidPoint(double t0, double t1) const;
    // Axis or normal (circle: normal, helix: axis); base gZeroVector.
    virtual GeoVec3 AxisVector() const;
    virtual double DistanceTo(const GeoVec3& point) const;
    // Nearest pair between this curve in [t0, t1] and the other in [u0, u1]; returns the
    // point on this curve.
    virtual GeoVec3 ClosestPointsToCurve(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                         GeoVec3& pointOnThis, GeoVec3& pointOnOther) const;
    // A point of [t0, t1] whose tangent is perpendicular to dir; gUndefinedPoint when none.
    virtual GeoVec3 ExtremePointInDirection(const GeoVec3& ref, const GeoVec3& dir, double t0,
                                            double t1) const;
    virtual GeoVec3 ClosestPoint(const GeoVec3& point) const;

    // ---- Tangents --------------------------------------------------------------------------
    // Touching points of a common tangent near the estimates p (this) and q (other); returns p.
    virtual GeoVec3 CommonTangent(GeoVec3& p, const GeoKrv& other, GeoVec3& q) const;
    // The point of [t0, t1] near ref whose tangent passes through `through`; ref receives it.
    virtual GeoVec3 TangentPointFrom(GeoVec3& ref, const GeoVec3& through, double t0, double t1) const;
    // The point of [t0, t1] near ref whose tangent is parallel to dir; tOut and ref receive it.
    virtual GeoVec3 TangentPointWithDirection(GeoVec3& ref, const GeoVec3& dir, double& tOut, double t0,
                                              double t1) const;
    // Unit tangent at t; base by central difference.
    virtual GeoVec3 TangentAt(double t) const;
    // Corner points of [t0, t1] into out (at most capacity); returns the count.
    virtual int CornerPoints(double t0, double t1, int capacity, GeoVec3* out) const;
    virtual int CornerCount(double t0, double t1) const;

    // ---- Offsets (new curves owned by the caller; null when there is none) -----------------
    // Parallel curve at a signed distance: every point moves by distance * (normal x tangent).
    // The interval is mapped onto the new curve.
    virtual std::unique_ptr<GeoKrv> OffsetCurve(double distance, const GeoVec3& normal, double& t0,
                                                double& t1) const;
    virtual std::unique_ptr<GeoKrv> OffsetTowardPoint(double distance, const GeoVec3& point, double& t0,
                                                      double& t1) const;
    virtual std::unique_ptr<GeoKrv> ParallelThroughPointInRange(const GeoVec3& point, double& t0,
                                                                double& t1) const;
    virtual std::unique_ptr<GeoKrv> OffsetTowardPointCurve(double distance, const GeoVec3& point) const;
    virtual std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3& point) const = 0;
    virtual bool SameSide(const GeoVec3& p1, const GeoVec3& p2) const;

    // ---- Shape queries ---------------------------------------------------------------------
    virtual bool IsValid() const = 0;
    virtual bool IsSmooth() const = 0;
    virtual bool IsClosed() const;
    virtual double Period() const;
    virtual bool IsPlanar() const;
    virtual bool LiesInPlane(const GeoPlane& plane) const;
    virtual bool ContainsPoint(const GeoVec3& point) const;
    virtual bool IsNearXY(const GeoVec3& point, double distance) const;
    // Supporting plane; base: point gUndefinedPoint, zero normal.
    virtual GeoPlane CarrierPlane() const;
    // Sense of rotation seen along the direction: -1, 0 or +1; base 0.
    virtual int OrientationAbout(const GeoVec3& direction) const;
    virtual void ParameterRange(double& lo, double& hi) const;
    virtual GeoBox3 BoundingBox3(double t0, double t1) const;

    // ---- Intersections ---------------------------------------------------------------------
    virtual int IntersectPlane(double t0, double t1, const GeoPlane& plane, int capacity, GeoVec3* out) const;
    // All intersections within both intervals; tParams / uParams may be null.
    virtual int IntersectCurve(double t0, double t1, const GeoKrv& other, double u0, double u1, int capacity,
                               GeoVec3* out, double* tParams, double* uParams) const;
    // One intersection near start (which receives it); gUndefinedPoint when none.
    virtual GeoVec3 IntersectCurveNear(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                       GeoVec3& start, double& tOut, double& uOut) const;
    virtual GeoVec3 IntersectionPoint(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                      const GeoVec3& start) const;

    // ---- Flattening ------------------------------------------------------------------------
    // Flattens [t0, t1] into at most capacity points, each within |tol| of the curve; the
    // last point is exactly P(t1). Returns the number of points written.
    virtual int SamplePolyline(int nStart, int capacity, GeoVec3* out, double tol, double t0,
                               double t1) const;

protected:
    GeoKrv() = default;
    GeoKrv(const GeoKrv&) = default;
    GeoKrv& operator=(const GeoKrv&) = default;
};

// The box of the curve over [t0, t1] flattened within the chord tolerance (so within that
// tolerance of the true box), the flattening written into `room` (GeoKrv::SamplePolyline
// with 2 start points and room.size() points at most; its last point is always the point at
// t1, so a small room coarsens the box but never cuts the range short). An interval too short
// to flatten, or a room of fewer than 2 points, gives the degenerate box at the point of t0.
// GeoKrv::BoundingBox3 is this with gChordTolerance and gCurveSampleBuffer.
GeoBox3 GeoKrvFlattenedBox(const GeoKrv& curve, double t0, double t1, double chordTolerance,
                           std::span<GeoVec3> room);
