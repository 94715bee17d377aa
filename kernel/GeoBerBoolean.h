// The exact region boolean: union, intersection and difference of two regions by boundary
// evaluation (loops cut at their crossings, pieces classified by sampling, kept pieces chained
// into new loops), and the indexed point classification it relies on.
#pragma once

#include <optional>
#include <vector>

#include "kernel/GeoBer.h"

// Where a piece of one region's boundary lies with respect to the other region.
enum BoolPieceClass : int {
    PIECE_INSIDE = 0,
    PIECE_SHARED_OPPOSITE = 1, // on the other boundary, the two interiors on opposite sides
    PIECE_SHARED_SAME = 2,     // on the other boundary, both interiors on the same side
    PIECE_OUTSIDE = 3,
};

// Combines two regions. No polygonal approximation is made: result loops are made of the
// operands' own curves (lines stay lines, arcs stay arcs), each loop one segment, usually a
// compound of the kept pieces. Outer result loops run counter-clockwise and holes clockwise
// about +Z; the result normal is +Z.
//
// Operands: only closed loops take part; open loops never reach the result. An operand whose
// normal is not +Z takes part reversed with the negated normal (the same area), so a region
// about -Z combines correctly with one about +Z. The inputs are not changed.
//
// Degenerate operands: an empty a in a union gives a copy of b; an empty b in a union or a
// difference gives a copy of a; an empty operand otherwise gives an empty region; normals
// that are not parallel give a copy of a.
//
// BOOL_DIFFERENCE expects b's loops clockwise (the reversed subtrahend, as GeoBer::Subtract
// passes it). Edges shared in the same sense survive once, edges shared in opposite senses
// vanish from both operands.
//
// The report says whether gAbortRequested stopped a pass (the region then holds the loops
// closed so far) and how many chains of kept pieces failed to close and were left out.
GeoBoolResult GeoBerBoolean(const GeoBer& a, const GeoBer& b, BoolMode mode);

// Used when a group merges its members: when the two regions' boundaries cross or touch, a
// becomes their union, b becomes empty (normal +Z) and the report of the union is returned;
// otherwise nothing is returned and both regions keep their area. A region about -Z is turned
// into the same area about +Z (loops reversed) whatever the outcome.
std::optional<GeoBoolReport> GeoBerUniteIfOverlapping(GeoBer& a, GeoBer& b);

// The class of a piece (a segment that starts at its own parameter 0 or later) with respect to
// the region `other`; `own` is the region the piece came from. Samples at about 9 %, 28 %, 47 %,
// 65 % and 84 % of the piece; the first sample off the other boundary decides. A piece lying on
// the other boundary throughout is tested just left of its middle in both regions.
BoolPieceClass GeoBoolClassifyPiece(const GeoSeg& piece, const GeoBer& other, const GeoBer& own);

// GeoBer::PointSide for many queries on one region: the same answer (the nearest loop decides,
// 0 within gTolerance), but the loops sit in a tree of boxes, and loops whose box lies farther
// than the best distance found so far are not projected. One case is answered differently:
// where two loops lie equally near (within gTolerance) and disagree, as next to a point where
// two loops of the region touch, the nearest-loop rule depends on rounding; there the sum of
// the senses of the loops that enclose the point decides (inside when positive). Keeps a
// reference to the region, which must outlive the index and must not change while it is used.
class GeoBerSideIndex {
public:
    explicit GeoBerSideIndex(const GeoBer& region);
    // With the loop boxes the caller already has, one per loop; each must hold its loop. A loop
    // given an inverted box (a minimum above its maximum) takes no part in the classification,
    // nor does an empty slot.
    GeoBerSideIndex(const GeoBer& region, std::vector<GeoBox3> loopBoxes);
    int PointSide(const GeoVec3& point) const;

private:
    // A node of the box tree: a leaf holds items_[first .. first + count), an inner node its
    // two children.
    struct Node {
        GeoBox3 box;
        int first = 0;
        int count = 0;
        int left = -1;
        int right = -1;
    };
    struct Search;

    int Build(int first, int count) const;
    void Visit(int node, Search& search) const;
    void ScanNearestFirst(Search& search) const;
    int WindingSide(const GeoVec3& point) const;

    const GeoBer& region_;
    std::vector<GeoBox3> loopBoxes_; // grown by the flattening margin of the box
    mutable std::vector<int> items_; // the loops that take part, ordered by the tree once built
    // The tree is built on the first query after a few answered by a scan, so that an index
    // asked only a handful of times (the pieces of a single loop) costs no tree.
    mutable std::vector<Node> nodes_; // nodes_[0] is the root once built
    mutable int queries_ = 0;
    mutable std::vector<double> scanDistance_;
    mutable std::vector<int> orientation_; // senses of the loops, found when first needed
};
