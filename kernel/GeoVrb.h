// The compound curve GeoVrb: owned member curves (pieces) joined end to end and parameterised
// as one curve by cumulative parameter length, with its chain and polyline constructors.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "kernel/GeoKrv.h"
#include "kernel/GeoPlane.h"

class GeoSeg;

// Parameterisation: piece i covers the internal interval [S_i, E_i] with S_0 = 0,
// S_i = cumulativeLength[i - 1], E_i = cumulativeLength[i]; on its own curve the piece runs
// from local parameter 0 to E_i - S_i. A caller's parameter t maps to the internal
// u = t + parameterShift. A constructed compound has parameterShift 0 and the natural interval
// [0, L], L = cumulativeLength[pieceCount - 1]; for lines and arcs parameters are arc lengths.
//
// Piece lookup (PieceIndexAt) gives a parameter at a joint, or less than the fine tolerance
// below it, to the later piece. Parameters outside [-s, L - s] evaluate on the first or last
// piece, which extrapolates that piece's curve.
//
// An empty compound (pieceCount 0) behaves as no curve at all: points are gUndefinedPoint,
// the tangent is the zero vector, searches give 1e8, counts 0, predicates false, transforms do
// nothing. The compound owns every piece; Clone copies deeply. Pieces may themselves be
// compounds. `closed` is fixed at construction (end of the last piece on the start of the
// first) and copied by Clone; no operation recomputes it.
class GeoVrb : public GeoKrv {
public:
    int pieceCount = 0;                          // pieces in use (the first entries of both arrays)
    bool closed = false;                         // the chain ends where it starts
    double parameterShift = 0.0;                 // s: internal u = t + s
    std::vector<double> cumulativeLength;        // entry i = internal parameter at the end of piece i
    std::vector<std::unique_ptr<GeoKrv>> pieces; // member curves in chain order

    // ---- Construction ----------------------------------------------------------------------
    // The empty compound.
    GeoVrb() = default;
    // The chain constructor: the segments follow each other end to end. Segments shorter than
    // the fine tolerance are skipped. A segment that continues the previous piece on the same
    // carrier, from the point where that piece ends and in the same sense, is merged into it (a
    // straight piece becomes one line from its start to the new end, where the joint lies on
    // that line within the fine tolerance; any other piece keeps its curve and grows its
    // parameter length); a segment that turns back on the same carrier
    // stays a piece of its own. Gaps between segments are neither checked nor closed. `closed` is set when
    // the end of the last kept segment equals the start of the first (GeoVec3Equal).
    explicit GeoVrb(std::span<const GeoSeg> segments);
    // The same chain taking the segments' curves over instead of cloning them; the segments
    // are used up (the vector is left empty).
    explicit GeoVrb(std::vector<GeoSeg>&& segments);
    // The polyline through the points: points.size() - 1 straight pieces (fewer than three
    // points give the empty compound). A repeated point gives a zero-length piece along the
    // previous direction (gUnitX for the first). Closed when the first point equals the last.
    explicit GeoVrb(std::span<const GeoVec3> points);

    GeoVrb(const GeoVrb& other);
    GeoVrb& operator=(const GeoVrb& other);
    GeoVrb(GeoVrb&&) = default;
    GeoVrb& operator=(GeoVrb&&) = default;
    ~GeoVrb() override;

    // ---- Compound queries ------------------------------------------------------------------
    bool IsEmpty() const { return pieceCount <= 0 || pieces.empty(); }
    double TotalLength() const;                                                      // L, 0 when empty
    double PieceStart(int i) const { return i > 0 ? cumulativeLength[i - 1] : 0.0; } // S_i
    double PieceEnd(int i) const { return cumulativeLength[i]; }                     // E_i
    // The first i in 0..pieceCount-2 with cumulativeLength[i] - fine tolerance > u, else the
    // last piece; 0 for an empty compound.
    virtual int PieceIndexAt(double u) const;
    // The nearest joint (including last -> first) where the unit tangents differ; the end of
    // the earlier piece is returned. gUndefinedPoint when none or empty.
    GeoVec3 NearestCornerTo(const GeoVec3& point) const;
    // The boundary of the piece holding t nearer to t (a tie gives its end).
    GeoVec3 NearestJointAt(double t) const;
    // True when t lies within gTolerance of a joint whose two tangents differ.
    bool IsCornerAt(double t) const;

    // ---- Overrides of the curve interface --------------------------------------------------
    std::unique_ptr<GeoKrv> Clone() const override;
    int TypeCode() const override;
    const char* TypeName() const override;

    GeoVec3 EvaluateAt(double t) const override;
    double ClosestParameterInRange(const GeoVec3& point, double t0, double t1, double tol) const override;

    // Every transform is applied to each piece; lengths and the shift are unchanged.
    void TransformFromFrame(const GeoAxes& frame) override;
    void Translate(const GeoVec3& v) override;
    void TranslateBack(const GeoVec3& v) override;
    void TransformToFrame(const GeoAxes& frame) override;
    void RotateAboutX(double angle) override;
    void RotateAboutY(double angle) override;
    void RotateAboutZ(double angle) override;
    void RotateAboutAxis(const GeoGrd& line, double angle) override;
    // Scales the pieces, every cumulative length and the shift.
    void ScaleAbout(const GeoVec3& centre, double factor) override;
    void MirrorInPlane(const GeoPlane& plane) override;
    void MirrorAtLine(const GeoGrd& line) override;
    void MirrorAtPoint(const GeoVec3& centre) override;

    // Same piece count, lengths within the fine tolerance and pieces that do not differ; the
    // shift and the closed flag are not compared.
    bool IsSameCurve(const GeoKrv& other) const override;

    // Open: the new point at t is the old point at -t. Closed: the shift is kept, so with
    // shift 0 the new point at t is the old point at L - t.
    void Reverse() override;
    // Open: only the shift moves. Closed: the pieces are rotated so that the old parameter t
    // becomes 0, splitting the piece that holds it when t is not at a joint; the shift becomes 0.
    void MoveStartTo(double t) override;

    double LengthBetween(double t0, double t1) const override;
    GeoVec3 ClosestPointsToCurve(double t0, double t1, const GeoKrv& other, double u0, double u1,
                                 GeoVec3& pointOnThis, GeoVec3& pointOnOther) const override;
    GeoVec3 TangentAt(double t) const override;
    // The point at t0, every joint strictly inside (t0, t1) and the point at t1, each once.
    int CornerPoints(double t0, double t1, int capacity, GeoVec3* out) const override;
    int CornerCount(double t0, double t1) const override;

    // Offsets of the range [t0, t1] as one new curve (a point moves by distance * (normal x
    // tangent)); the interval is mapped onto the new curve. A distance below the fine tolerance
    // gives a clone. The chain offset (arcs at outer corners, self-crossings trimmed) is done by
    // GeoVrbOffsetPieces.
    std::unique_ptr<GeoKrv> OffsetCurve(double distance, const GeoVec3& normal, double& t0,
                                        double& t1) const override;
    std::unique_ptr<GeoKrv> OffsetTowardPoint(double distance, const GeoVec3& point, double& t0,
                                              double& t1) const override;
    std::unique_ptr<GeoKrv> ParallelThroughPointInRange(const GeoVec3& point, double& t0,
                                                        double& t1) const override;
    std::unique_ptr<GeoKrv> OffsetTowardPointCurve(double distance, const GeoVec3& point) const override;
    std::unique_ptr<GeoKrv> ParallelThroughPoint(const GeoVec3& point) const override;

    bool IsValid() const override;
    // True when no joint turns (opposite tangents count as smooth).
    bool IsSmooth() const override;
    bool IsClosed() const override;
    // One piece: its period; several and closed: L; else 1e8.
    double Period() const override;
    bool IsPlanar() const override;
    bool LiesInPlane(const GeoPlane& plane) const override;
    GeoPlane CarrierPlane() const override;

    // Crossings of every visited piece, mapped to this curve's parameters; a crossing found
    // twice at a joint (end of one piece, start of the next) is kept once.
    int IntersectCurve(double t0, double t1, const GeoKrv& other, double u0, double u1, int capacity,
                       GeoVec3* out, double* tParams, double* uParams) const override;
    GeoVec3 IntersectCurveNear(double t0, double t1, const GeoKrv& other, double u0, double u1,
                               GeoVec3& start, double& tOut, double& uOut) const override;
    // Every crossing IntersectCurve finds, never cut short.
    std::vector<GeoCrossing> CrossingList(double t0, double t1, const GeoKrv& other, double u0,
                                          double u1) const;

    // The union of the boxes of the pieces under the range, each taken from its own flattening,
    // so that a chain of more pieces than the shared sample buffer holds is boxed to its end.
    GeoBox3 BoundingBox3(double t0, double t1) const override;
    // The pieces share the output in proportion to the simple pieces each holds (a nested
    // compound counts with all of its own); each joint point is written once. A capacity above
    // the number of simple pieces in the range leaves room for every one of them.
    int SamplePolyline(int nStart, int capacity, GeoVec3* out, double tol, double t0,
                       double t1) const override;

private:
    template <typename Segments, typename TakeCurve>
    void AppendChain(Segments& segments, TakeCurve takeCurve);
    // Shared search of IsPlanar and CarrierPlane; false when no plane holds every piece.
    bool FindCarrierPlane(GeoPlane& plane) const;
    // The chain offset of [t0, t1] behind every offset operation (corner mode 0: arcs at outer
    // corners); the pick point, when given, selects among loops.
    std::unique_ptr<GeoKrv> ChainOffset(const GeoVec3& normal, double& t0, double& t1,
                                        const GeoVec3* pickPoint, double distance) const;
};
