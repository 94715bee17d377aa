// The circular helix GeoHlx: closed-form evaluation, projected length, nearest point and
// flattening; the remaining operations use the generic curve algorithms.
#pragma once

#include <memory>

#include "kernel/GeoKrv.h"

// A helix about the axis through `center` along the unit `axis`, turning counter-clockwise
// about the axis and rising `pitch` per turn (a negative pitch descends). With r = |startVector|
// and phi = t / r:
//   P(t) = center + startVector cos(phi) + (axis x startVector) sin(phi) + axis pitch phi / (2 pi).
// The parameter is the arc length of the projection onto the plane perpendicular to the axis,
// so a helix segment has the interval of the circle it rises over (one turn is 2 pi r). A radius
// below the fine tolerance makes the helix the straight line center + t axis. The helix is open
// (period 1e8), not planar, and has no parallel curve: its offsets are copies of itself. It owns
// nothing.
class GeoHlx : public GeoKrv {
public:
    GeoVec3 center;      // on the axis, at the height of the point of parameter 0
    GeoVec3 axis;        // unit
    GeoVec3 startVector; // from center to the point of parameter 0, perpendicular to axis
    double pitch = 0.0;  // rise along axis per full turn

    // The axis line through axisPoint along axisDirection (a zero direction becomes the x axis,
    // others are normalised); center is the foot of start on it, so P(0) = start.
    GeoHlx(const GeoVec3& axisPoint, const GeoVec3& axisDirection, const GeoVec3& start, double pitchPerTurn);

    double Radius() const;
    const GeoVec3& Center() const { return center; }

    // ---- Overrides of the curve interface --------------------------------------------------
    // A helix rebuilt from centre, axis, start point and pitch: an equal helix.
    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override;
    const char* TypeName() const override;

    GeoVec3 EvaluateAt(double t) const override;
    // The parameter of the point of the whole helix nearest the point: its angle about the axis
    // plus the whole number of turns nearest to its height. The interval and tol are not used
    // (the result may lie outside [t0, t1]); the seed receives the foot point. 0 for a
    // degenerate helix.
    double ClosestPointInRange(const GeoVec3& point, GeoVec3& seed, double t0, double t1,
                               double tol) const override;

    // center moves as a point, axis and startVector as directions; a reflection (mirrored
    // frame, mirror in a plane or at a point) negates the pitch, so that the image of the old
    // point at t is the new point at -t.
    void TransformFromFrame(const GeoAxes& frame) override;
    void Translate(const GeoVec3& v) override;
    void TranslateBack(const GeoVec3& v) override;
    void TransformToFrame(const GeoAxes& frame) override;
    void RotateAboutX(double angle) override;
    void RotateAboutY(double angle) override;
    void RotateAboutZ(double angle) override;
    void RotateAboutAxis(const GeoGrd& line, double angle) override;
    // startVector and pitch multiplied by the factor, axis kept: the new point at |f| t is the
    // image of the old point at t.
    void ScaleAbout(const GeoVec3& centre, double factor) override;
    void MirrorInPlane(const GeoPlane& plane) override;
    // A half turn about the line: pitch kept, parameters kept.
    void MirrorAtLine(const GeoGrd& line) override;
    void MirrorAtPoint(const GeoVec3& centre) override;

    // Centres within gTolerance, axes and start vectors within the fine tolerance per
    // coordinate, pitches exactly equal.
    bool IsSameCurve(const GeoKrv& other) const override;

    // axis negated: the new P(t) is the old P(-t).
    void Reverse() override;
    void MoveStartTo(double t) override;

    // t1 - t0: the length of the projection, not of the spatial curve.
    double LengthBetween(double t0, double t1) const override;
    GeoVec3 AxisVector() const override;

    std::unique_ptr<GeoKrv> OffsetTowardPointCurve(double distance, const GeoVec3& point) const override;
    std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3& point) const override;

    // center valid and every coordinate of axis and startVector below 1e8 in magnitude.
    bool IsValid() const override;
    bool IsSmooth() const override;
    bool IsPlanar() const override;
    bool LiesInPlane(const GeoPlane& plane) const override;
    // The plane through center perpendicular to the axis.
    GeoPlane CarrierPlane() const override;

    // Even steps no longer than the arc whose chord keeps within tol on the projected circle,
    // nor than (t1 - t0) / (nStart - 1), nor shorter than (t1 - t0) / (capacity - 1); the last
    // point is exactly P(t1). 0 for a degenerate helix, an interval below the fine tolerance
    // or a capacity below 1; only P(t1) when t1 <= t0 + gTolerance.
    int SamplePolyline(int nStart, int capacity, GeoVec3* out, double tol, double t0,
                       double t1) const override;
};
