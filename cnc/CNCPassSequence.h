// The building blocks of the milling pass builders: the contour of one object as a single curve
// piece, the record that ties an object to a piece of its contour, and the lists that hold the
// passes of a strategy: line fill, chains of parallel passes joined by links, and chains of
// offset loops.
#pragma once

#include <memory>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoBox3.h"
#include "kernel/GeoSeg.h"
#include "model/GList.h"

// The contour of an object as one piece, curves other than lines and arcs approximated by lines
// and arcs within the program's arc tolerance (`tol_polyarc`): a line or arc object gives its
// contour as it is; a group unit gives its region when that is one loop, else the empty
// segment; any other object its contour.
GeoSeg GeoSegOfObjectContour(const GObject& object);

// An object with a piece of its contour, a point on the piece and the direction in which the
// piece leaves its start. The empty record names no object, has the empty piece, the undefined
// point and the zero vector. The record owns its piece.
struct CNCContourPoint {
    CNCContourPoint() = default;
    CNCContourPoint(GObject* owner, const GeoSeg& contourPiece, const GeoVec3& onPiece,
                    const GeoVec3& leaving)
        : object(owner), piece(contourPiece), point(onPiece), vector(leaving) {}
    // Object, a copy of the piece, point and vector.
    void Assign(const CNCContourPoint& other) { *this = other; }

    GObject* object = nullptr; // not owned
    GeoSeg piece;
    GeoVec3 point = gUndefinedPoint;
    GeoVec3 vector = gZeroVector;
};

// One pass of a chain: the move from the previous pass (may be the empty segment) and the cut.
// The line fill also notes where the cut ends on the boundary, so that the next cut can be
// linked along it: the loop and its parameter at the end hit, and the scan line of the cut.
struct CNCPassNode {
    GeoSeg link;
    GeoSeg pass;
    std::unique_ptr<CNCPassNode> next;
    double endLoopParam = 0.0;
    int32_t endLoopIndex = -1;
    int32_t lineIndex = 0;

    // Frees the rest of the chain node by node, so that a long chain does not recurse.
    ~CNCPassNode();
};

// One loop of an offset chain.
struct CNCOffsetLoopNode {
    GeoSeg loop;
    int tag = 0; // the offset level counter at which the loop was made
    std::unique_ptr<CNCOffsetLoopNode> next;

    ~CNCOffsetLoopNode();
};

// Frees a chain from the node to its end.
void CNCPassNodeChainFree(std::unique_ptr<CNCPassNode> node);
void CNCOffsetLoopNodeChainFree(std::unique_ptr<CNCOffsetLoopNode> node);

// One crossing of a scan line with a boundary loop of the area the line fill covers.
struct ScanHit {
    GeoVec3 point = gUndefinedPoint;
    double lineParam = 0.0; // along the scan line
    double loopParam = 0.0; // along the loop
    int32_t loopIndex = -1; // within the region
    int32_t lineIndex = 0;  // 0 for the first scan line
};

// A list of line-fill passes; it owns its children. As one straight cut of the fill it holds
// the hits at the cut's start and end.
class GCNCLine : public GList {
public:
    explicit GCNCLine(std::string_view name = {}) : GList(name) {}
    GCNCLine(const ScanHit& from, const ScanHit& to) : start(from), end(to) {}
    std::unique_ptr<GObject> Clone() const override;

    ScanHit start;
    ScanHit end;

protected:
    GCNCLine(const GCNCLine& other) : GList(other), start(other.start), end(other.end) {}
};

// A chain of passes in cutting order, which the sequence owns.
class GCNCAxisSeq : public GList {
public:
    explicit GCNCAxisSeq(std::string_view name = {}) : GList(name) {}
    // The chain is copied node by node.
    std::unique_ptr<GObject> Clone() const override;

    // Links the node behind the tail. The first node sets the start point: the start of its
    // link when that is valid, else the start of its pass; every node sets the end point to the
    // end of its pass.
    void Append(std::unique_ptr<CNCPassNode> node);
    // The pieces from the start, link then pass of each node, up to and including the first
    // piece at which the running length exceeds `length` (all pieces when none does), as one
    // compound segment; empty pieces are passed over. Any number of pieces is taken.
    GeoSeg PathUpToLength(double length) const;
    // Turns the zig-zag at the area's boundary into tangent arcs: for every pass whose end and
    // whose successor's start lie on the boundary of `area` (XY distance below the fine
    // tolerance), both passes are extended to the same station along the pass direction and
    // the successor's link becomes the arc that continues the first pass tangentially to the
    // successor's new start (TurnAtStockEdge for each pair). Pairs with an invalid piece, off the
    // boundary, or whose turn would come back inside `area` stay as they are.
    void JoinPassesWithArcs(const GeoBer& area);
    // The zig-zag turns beyond the stock's outline: JoinPassesWithArcs on the stock, never on
    // the area being cleared, whose walls a turn beyond them would cut into.
    void TurnAtStockEdges(const GeoBer& stock) { JoinPassesWithArcs(stock); }

    const CNCPassNode* Head() const { return head_.get(); }
    const CNCPassNode* Tail() const { return tail_; }
    bool HasPasses() const { return head_ != nullptr; }

    GeoVec3 startPoint = gUndefinedPoint;
    GeoVec3 endPoint = gUndefinedPoint;

protected:
    GCNCAxisSeq(const GCNCAxisSeq& other);

private:
    std::unique_ptr<CNCPassNode> head_;
    CNCPassNode* tail_ = nullptr; // the last node of head_'s chain
};

// The turn of the zig-zag between `cut` and `nextCut` (joined by `link`) when both the end of cut
// and the start of nextCut lie on the outline of `outside` (XY distance below the fine
// tolerance): both cuts are carried to the farther of the two stations along cut's direction and
// the link becomes the arc that continues cut tangentially to nextCut's new start. Nothing
// changes, and the result is false, when a segment is invalid, an end is off the outline, or
// the extended cuts or the arc would come back inside `outside` (a turn is made only where it
// runs clear of the outline).
bool TurnAtStockEdge(GeoSeg& link, GeoSeg& cut, GeoSeg& nextCut, const GeoBer& outside);

// A chain of offset loops and one segment of its own, all owned by the sequence.
class GCNCOffsetSeq : public GList {
public:
    explicit GCNCOffsetSeq(std::string_view name = {}) : GList(name) {}
    std::unique_ptr<GObject> Clone() const override;

    // Links the loop behind the last one.
    void AppendLoop(const GeoSeg& loop);
    const CNCOffsetLoopNode* FirstLoop() const { return loops_.get(); }

    // ---- Chains of contour-parallel clearing ------------------------------------------------
    // The chain runs from the loop made last (deepest offset) to the one made first and is cut
    // in that order; `segment` is the reference loop, a copy of the first loop added.
    // The first loop sets the tag, the reference loop and the orientation; every later valid
    // loop goes in front of the chain, an invalid one is ignored.
    void AddLoop(const GeoSeg& loop, int loopTag);
    // Each loop after the first re-starts at its point nearest where the previous loop ends, so
    // that the links are short; sets the start point, start tangent and end point.
    void SetStartPoints();
    // Walks the chain from the start: behind the first loop whose successor starts more than
    // maxGap away the chain is cut; the rest becomes the returned sequence (null when there is
    // no such gap). This sequence keeps the loops up to the gap and ends there.
    std::unique_ptr<GCNCOffsetSeq> SplitAtGap(double maxGap);
    // Every loop reversed (their order kept), the start tangent negated.
    void Reverse() override;
    // A copy of the first loop; without loops the line from the start along the start tangent.
    GeoSeg FirstSegment() const;
    // Removes the loops behind `node` from the chain and returns them.
    std::unique_ptr<CNCOffsetLoopNode> CutBehind(CNCOffsetLoopNode& node);

    int orientation = 0;  // winding of the reference loop about +Z
    GeoBox3 referenceBox; // the box of the reference loop
    int tag = 0;
    GeoVec3 startPoint = gZeroVector;
    GeoVec3 startTangent = gZeroVector;
    GeoVec3 endPoint = gZeroVector;
    // The sequences nested in this one (started inside its reference loop); owned.
    std::vector<std::unique_ptr<GCNCOffsetSeq>> nested;

    GeoSeg segment;

protected:
    GCNCOffsetSeq(const GCNCOffsetSeq& other);

private:
    std::unique_ptr<CNCOffsetLoopNode> loops_;
    CNCOffsetLoopNode* lastLoop_ = nullptr;
};
