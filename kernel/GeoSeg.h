// The curve segment: an owned kernel curve and the parameter interval [t0, t1] of the piece.
// Regions, model curves, chains, offsets and toolpaths all pass segments by value.
#pragma once

#include <memory>
#include <vector>

#include "kernel/GeoBox3.h"
#include "kernel/GeoCornerMode.h"
#include "kernel/GeoKrv.h"
#include "kernel/GeoPlane.h"

class GeoBer;
struct GeoBoolReport;
class GeoGrd;
struct GeoAxes;

// Parameter: arc length for lines and circles (a line of length L runs 0..L, a full circle
// 0..2*pi*r); other curves use their own. A segment always holds a curve: the empty segment is
// [0, 0] on a GeoKVoid. Copies clone the curve.
//
// The interval rule of every constructor that takes (a, b, curve): when a > -1e-4 * gTolerance
// or the curve is closed, the curve is re-based so that a becomes parameter 0 (and reversed when
// a > b) and the segment is [0, |b - a|]; an open curve with a negative start keeps [a, b].
class GeoSeg {
public:
    double t0 = 0.0;
    double t1 = 0.0;
    std::unique_ptr<GeoKrv> curve;

    // ---- Construction ----------------------------------------------------------------------
    GeoSeg(); // the empty segment
    // Adopts the curve; a null curve gives the empty segment.
    GeoSeg(double start, double end, std::unique_ptr<GeoKrv> adopted);
    // Clones the curve, then applies the interval rule.
    GeoSeg(double start, double end, const GeoKrv& curveToCopy);
    // Clones the other segment's curve; the interval rule only when that segment is valid.
    GeoSeg(double start, double end, const GeoSeg& curveOf);
    GeoSeg(const GeoSeg& other);
    // A moved-from segment is left as the empty segment. The moves are noexcept so that growing
    // vectors of segments move their curves instead of cloning them (only the small empty curve
    // left behind is allocated; running out of memory there ends the program).
    GeoSeg(GeoSeg&& other) noexcept;
    GeoSeg& operator=(const GeoSeg& other);
    GeoSeg& operator=(GeoSeg&& other) noexcept;
    virtual ~GeoSeg();

    // ---- Evaluation and projection ---------------------------------------------------------
    GeoVec3 StartPoint() const;
    GeoVec3 EndPoint() const;
    GeoVec3 MidPoint() const;
    // Wraps t on a segment spanning exactly one period, else clamps it into [t0, t1].
    GeoVec3 PointAt(double t) const;
    // Unit tangent; the zero vector beyond an open segment (more than gTolerance outside).
    GeoVec3 TangentAt(double t) const;
    GeoVec3 StartTangent() const;
    GeoVec3 EndTangent() const;
    GeoVec3 ChordDirectionAt(double t) const;
    double NearestParameter(const GeoVec3& point) const; // clamped into [t0, t1]
    GeoVec3 NearestPoint(const GeoVec3& point) const;
    GeoVec3 ProjectPoint(GeoVec3& point) const; // result also written into point
    GeoVec3 ProjectPointInRange(const GeoVec3& query, GeoVec3& reference) const;
    GeoVec3 TangentNearPoint(const GeoVec3& point) const;
    GeoVec3 NormalNearPoint(const GeoVec3& point) const; // right-hand normal in XY

    // ---- Distances and tests ---------------------------------------------------------------
    double DistanceTo(const GeoVec3& point) const;
    double DistanceXY(const GeoVec3& point) const;
    double DistanceToCurve(const GeoKrv& other, GeoVec3& pointOnThis) const;
    void ClosestPointsTo(const GeoSeg& other, GeoVec3& pointOnThis, GeoVec3& pointOnOther) const;
    bool ContainsPoint(const GeoVec3& point) const;
    int SideOfPoint(const GeoVec3& point) const; // +1 left, -1 right, 0 on it (about +Z)
    bool IsValid() const;
    bool IsValidSegment() const;
    bool IsClosed() const;
    bool Equals(const GeoSeg& other) const; // same curve and same ends, either direction
    bool Differs(const GeoSeg& other) const;
    bool OnSameCurve(const GeoSeg& other) const;
    bool IsLine() const;
    bool IsCircle() const;
    int CurveType() const;
    const GeoKrv& Curve() const; // the curve, or gNullLine when there is none
    double Length() const;
    double ParameterSpan() const;
    double Period() const;
    GeoVec3 Center() const; // circle, ellipse, helix; else gUndefinedPoint
    double Radius() const;  // circle, ellipse (mean), helix; else 1e10 / gTolerance
    GeoBox3 BoundingBox() const;

    // ---- Forwarders to the curve over [t0, t1] ---------------------------------------------
    GeoVec3 TangentPointFrom(GeoVec3& ref, const GeoVec3& through) const;
    GeoVec3 TangentPointWithDirection(GeoVec3& ref, const GeoVec3& dir) const;
    GeoVec3 ExtremePointInDirection(const GeoVec3& ref, const GeoVec3& dir) const;
    int CornerPoints(int capacity, GeoVec3* out) const;
    // Flattens into out (at most capacity points, chord tolerance at least gTolerance).
    int Polygonize(int nStart, int capacity, GeoVec3* out, double chordTolerance) const;
    // The whole flattening, never cut short: every simple piece (of a compound, each on its
    // own) refined to the chord tolerance (at least gTolerance), however many points it takes.
    std::vector<GeoVec3> Flattened(int nStart, double chordTolerance) const;
    bool IsPlanar() const;
    bool LiesInPlane(const GeoPlane& plane) const;
    bool SameSide(const GeoVec3& p1, const GeoVec3& p2) const;
    GeoPlane CarrierPlane() const;

    // ---- In-place edits (each returns the segment) -----------------------------------------
    GeoSeg& SetInterval(double a, double b);
    GeoSeg& Reverse();
    GeoSeg& ExtendBothEnds(double length);
    GeoSeg& Scale(const GeoVec3& centre, double factor);
    GeoSeg& Rotate(const GeoGrd& axis, double angle);
    GeoSeg& RotateAboutZ(double angle);
    GeoSeg& MirrorInPlane(const GeoPlane& plane);
    GeoSeg& TransformFromFrame(const GeoAxes& frame);
    GeoSeg& TransformToFrame(const GeoAxes& frame);
    GeoSeg& Translate(const GeoVec3& v);
    GeoSeg& TranslateBack(const GeoVec3& v);

    // ---- Transformed copies ----------------------------------------------------------------
    GeoSeg TransformedCopy(const GeoAxes& frame) const;
    GeoSeg TranslatedCopy(const GeoVec3& v) const;
    GeoSeg TranslatedCopyBack(const GeoVec3& v) const;
    GeoSeg ParallelCopy(const GeoVec3& point) const;
    void ReversedInto(GeoSeg& out) const;

    // ---- Intersections, orientation and offset ---------------------------------------------
    // All crossings with the other segment (at most capacity), shared end points included
    // once; sorted by the parameter on this segment when both parameter arrays are given.
    int Intersections(const GeoSeg& other, int capacity, GeoVec3* points, double* thisParams,
                      double* otherParams) const;
    // Every crossing of Intersections, never cut short, sorted by the parameter on this segment.
    using Crossing = GeoCrossing;
    std::vector<Crossing> IntersectionList(const GeoSeg& other) const;
    GeoVec3 IntersectionPoint(const GeoSeg& other, GeoVec3& guess) const;
    GeoVec3 IntersectionPointNear(const GeoSeg& other, GeoVec3 guess) const;
    GeoVec3 CommonTangentPoints(GeoVec3& onThis, const GeoSeg& other, GeoVec3& onOther) const;
    // Sense of rotation of a closed segment seen along the normal: +1, -1, or 0 when open.
    virtual int Orientation(const GeoVec3& normal) const;
    GeoSeg& MakeCounterClockwise();
    GeoVec3 NearestCorner(GeoVec3& point) const;
    // The region bounded by the parallel at the signed distance (positive: left about the
    // normal); outer corners are joined by the corner mode. Every offset method also takes the
    // mode as an int, of which only the low byte counts (GeoCornerModeOf): 0 round, else sharp.
    GeoBer& Offset(GeoBer& out, const GeoVec3& normal, GeoCornerMode cornerMode, double distance) const;
    GeoBer& Offset(GeoBer& out, const GeoVec3& normal, int cornerMode, double distance) const;
    // The same, with the report of the compound offset added into `report` (an abort, chains
    // of the offset that could not be closed), so that a caller can tell a partial offset from
    // the full one.
    GeoBer& Offset(GeoBer& out, const GeoVec3& normal, GeoCornerMode cornerMode, double distance,
                   GeoBoolReport& report) const;
    GeoBer& Offset(GeoBer& out, const GeoVec3& normal, int cornerMode, double distance,
                   GeoBoolReport& report) const;
    // One offset curve rather than a region (GeoSegParallel.cpp): the loop of the offset
    // region nearest the reference point (the earlier one on ties); the empty segment when the
    // offset has no loop. A closed segment goes through the closed-loop offset with the
    // distance negated when the normal points down, so its own sense does not matter.
    GeoSeg OffsetSegment(const GeoVec3& reference, const GeoVec3& normal, GeoCornerMode cornerMode,
                         double distance) const;
    GeoSeg OffsetSegment(const GeoVec3& reference, const GeoVec3& normal, int cornerMode,
                         double distance) const;
    // The offset through the point, on the point's side (GeoSegParallel.cpp).
    GeoSeg OffsetThroughPoint(const GeoVec3& point, GeoCornerMode cornerMode) const;
    GeoSeg OffsetThroughPoint(const GeoVec3& point, int cornerMode) const;

    // ---- Compound pieces and vertices ------------------------------------------------------
    int PieceCount() const;
    int CountSimplePieces() const;
    std::vector<GeoSeg> ExplodeOneLevel() const;
    // ExplodeOneLevel without copies: the members are moved out and this becomes the empty
    // segment.
    std::vector<GeoSeg> ReleaseOneLevel();
    std::vector<GeoSeg> Explode() const; // all simple pieces, nested compounds flattened
    GeoSeg PieceAtParameter(double t) const;
    GeoSeg PieceNearPoint(const GeoVec3& point) const;
    GeoSeg PieceByIndex(unsigned index) const;
    // Splits at the joint after piece k: this keeps the first part, the rest is returned.
    GeoSeg SplitAtPiece(int k);
    GeoSeg ToPolyline() const;
    GeoVec3 NearestVertex(const GeoVec3& point) const;
    GeoVec3 VertexNearParameter(double t) const;
    bool IsAtVertex(const GeoVec3& point) const;
    bool IsCornerAt(double t) const;
    int CountCorners() const;
    std::vector<GeoVec3> CompoundCornerPoints() const;

    // ---- Splitting, trimming and merging ---------------------------------------------------
    void SplitAt(double t, GeoSeg& out); // this keeps [t0, t], out gets [t, t1]
    void SplitAtPoint(const GeoVec3& point, GeoSeg& out);
    void SplitBetween(double a, double b, GeoSeg& out);
    void CutBy(GeoSeg cutter, GeoSeg& out);
    void SubSegment(double a, double b, GeoSeg& out) const;
    GeoSeg& SetEndPoints(const GeoVec3& p, const GeoVec3& q);
    GeoSeg& SetClosedStart(const GeoVec3& point);
    GeoSeg& ShiftCurveOrigin(double s);
    void ExtendedCopy(GeoSeg& out) const;
    bool MergeWith(const GeoSeg& other, bool loop);
    bool UniteOnSameCurve(const GeoSeg& other);
};

// The straight line with zero origin and direction that stands in for a missing curve.
extern const GeoGrd gNullLine;
