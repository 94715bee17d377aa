// The machinery of the region boolean, private to the kernel: the piece classes, the indexed
// point classification, and the parts of the boolean that region building uses to combine many
// loops one at a time. Implemented in kernel/GeoBerBoolean.cpp beside the public operations.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoBox3.h"

// Where a piece of one region's boundary lies with respect to the other region.
enum BoolPieceClass : int {
    PIECE_INSIDE = 0,
    PIECE_SHARED_OPPOSITE = 1, // on the other boundary, the two interiors on opposite sides
    PIECE_SHARED_SAME = 2,     // on the other boundary, both interiors on the same side
    PIECE_OUTSIDE = 3,
};

// The class of a piece (a segment that starts at its own parameter 0 or later) with respect to
// the region `other`; `own` is the region the piece came from. Samples at about 9 %, 28 %, 47 %,
// 65 % and 84 % of the piece; the first sample off the other boundary decides. A piece lying on
// the other boundary throughout is tested just left of its middle in both regions.
BoolPieceClass GeoBoolClassifyPiece(const GeoSeg& piece, const GeoBer& other, const GeoBer& own);

// The nearest-loop rule of the indexed point classification, fed with the loops of a region in
// any order: the loop nearest the point decides, 0 when any loop lies within gTolerance. Where two
// loops lie equally near (within gTolerance) and disagree, as next to a point where two loops of
// the region touch, the rule hangs on rounding; Ambiguous() then tells the caller to count the
// senses of the loops that enclose the point instead. The answer does not depend on the order in
// which loops are offered, as long as every loop that is not offered lies farther than Reach().
class GeoBerNearestLoop {
public:
    explicit GeoBerNearestLoop(const GeoVec3& point) : point_(point) {}
    const GeoVec3& Point() const { return point_; }
    // Loops farther than this cannot be the nearest or tie with it.
    double Reach() const { return best_ + gTolerance; }
    bool OnBoundary() const { return onBoundary_; }
    // Loop `loop` measured by GeoBerLoopSide; on equal distances the lower loop number counts as
    // the nearer.
    void Offer(int loop, const GeoLoopSide& probe);
    bool Ambiguous() const;
    int Answer() const { return answer_; } // the side of the nearest loop, -1 when none was offered

private:
    struct Candidate {
        double distance;
        int side;
    };
    GeoVec3 point_;
    double best_ = gInfinite;
    int bestLoop_ = std::numeric_limits<int>::max();
    int answer_ = -1;
    bool onBoundary_ = false;
    // Loops found within gTolerance of the best distance so far: the first few in place, so
    // that a query near a handful of loops allocates nothing.
    static constexpr int kNearInPlace = 4;
    std::array<Candidate, kNearInPlace> nearInPlace_{};
    int nearCount_ = 0;
    std::vector<Candidate> nearMore_;
};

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
    // PointSide of an index in which loop `loop` of the region, with its box, is the only one
    // taking part, without building the index.
    static int LoneLoopSide(const GeoBer& region, int loop, const GeoBox3& box, const GeoVec3& point);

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

    int Build(int first, int count) const;
    void Visit(int node, GeoBerNearestLoop& search) const;
    void ScanNearestFirst(GeoBerNearestLoop& search) const;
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

// ---- Cutting members ----------------------------------------------------------------------------
// The boolean cuts the members of compound loops into the members of its pieces by these two
// rules; the polygon shortcut cuts by them too, so that its members are the engine's.

// The part of a member of a compound loop that a piece running from loop parameter a to b
// (a < b) takes, the member running over the loop parameters [base, base + span]: [s, e] in the
// member's parameters counted from its start. False when the part is gTolerance long or less:
// slivers are no member of their own, as when a compound is taken apart.
inline bool GeoBoolMemberPart(double base, double span, double a, double b, double& s, double& e) {
    const double from = std::max(a, base);
    const double to = std::min(b, base + span);
    if (to - from <= gTolerance)
        return false;
    s = from - base;
    e = to - base;
    return true;
}

// A line segment starting at parameter t0 cut to [a, b] with the line's own arithmetic (a line
// is open and moves its start by moving its origin along the direction): unless a lies at a t0
// of 0 within the fine tolerance, the origin moves to a and t0 becomes 0. Returns the span the
// segment is left with (negative when the part runs backwards).
inline double GeoBoolCutLine(GeoVec3& origin, const GeoVec3& direction, double& t0, double a, double b) {
    const double fine = GeoFineTolerance();
    if (std::fabs(a - t0) > fine || std::fabs(t0) >= fine) {
        origin = origin + direction * a;
        t0 = 0.0;
        return b - a;
    }
    return b;
}

// ---- Combining loops one at a time -----------------------------------------------------------
// Region building combines many loops one after the other into one region. It keeps the loops
// combined so far in an index of its own and gives the boolean only the loops that come near
// the new one; these are the pieces of the boolean it works with. All of them expect operands
// about +Z (GeoBerBoolean turns an operand about -Z round before it gets here).

// A point test of a whole region: 0 on its boundary, +1 inside, -1 outside.
using GeoBerSideTest = std::function<int(const GeoVec3&)>;

// GeoBoolClassifyPiece with the point tests of the other region and of the piece's own region
// given; `otherNormal` is the other region's normal (it places the probe beside a piece that
// runs along the other boundary).
BoolPieceClass GeoBoolClassifyPieceBy(const GeoSeg& piece, const GeoVec3& otherNormal,
                                      const GeoBerSideTest& otherSide, const GeoBerSideTest& ownSide);

// Whether `mode` keeps a piece of that class from operand a (fromA) or operand b. Modes other
// than union, intersection and difference keep everything.
bool GeoBoolModeKeeps(BoolMode mode, bool fromA, BoolPieceClass pieceClass);

// GeoBerBoolean with b's loops taken as they run: BOOL_DIFFERENCE cuts away the loops of b that
// run clockwise (the reversed subtrahend) instead of reversing b first. The combination of
// loops one by one (mode from GeoBoolModeOfOrientation) goes through here. Two polygons of one
// loop each are combined by the polygon shortcut where it answers (GeoBerPolygonBoolean),
// everything else by the engine.
GeoBoolResult GeoBerBooleanAsOriented(const GeoBer& a, const GeoBer& b, BoolMode mode);
// GeoBerBooleanAsOriented always by the engine, never by the shortcut: what the shortcut must
// give wherever it answers.
GeoBoolResult GeoBerBooleanByEngine(const GeoBer& a, const GeoBer& b, BoolMode mode);

// The result cannot be right: its area lies outside the bounds the operands' areas set (a
// union smaller than an operand, an intersection larger than one or negative, a difference
// larger than the minuend or smaller than the minuend less the subtrahend). Areas about +Z,
// the subtrahend of a difference clockwise (negative); `perimeters` is the length of both
// operands' boundaries, which sets the slack.
bool GeoBoolAreaOutOfBounds(double areaA, double areaB, double area, double perimeters, BoolMode mode);

// GeoBerBooleanAsOriented(a, b, mode) for operands about +Z, given only `near`: those loops of a that may
// meet b, in a's order. Every other loop of a must lie apart from b's loops (more than
// 2 gTolerance away), so that it is neither cut nor chained with b's pieces.
// Pieces are classified against the whole of a through `sideOfA`, which must answer as
// GeoBerSideIndex over all of a's closed loops does. The result loops come in the engine's
// order; `firstLoop[k]` names the loop of `near` whose piece started result loop k, or -1 for a
// loop started by a piece of b, so that the caller can put each loop where GeoBerBoolean over
// the whole of a would have put it. `crossed` tells whether any loop of `near` met b.
struct GeoBoolNearResult {
    std::vector<GeoSeg> loops;
    std::vector<int> firstLoop;
    GeoBoolReport report;
    bool crossed = false;
};
GeoBoolNearResult GeoBerBooleanNear(const GeoBer& near, const GeoBer& b, BoolMode mode,
                                    const GeoBerSideTest& sideOfA);

// The members of a closed chain of a boolean's result loop (each starting where the one before
// ends, the last ending where the first starts) without the members of length `shortest` or
// less where they can go: taking a compound apart leaves such members out, and the pieces around
// them would not meet. A run of them between two lines whose carriers cross beside it is
// replaced by the lines meeting at that crossing; a run of lines longer than `shortest` from
// end to end by its chord; a run that comes back to where it began is taken out. Each only where
// it adds to the loop's area less than the square of a hundredth of `shortest`, or takes away
// at most `shortest` squared. Otherwise a run between two lines is taken out by moving their
// common corner along one line's carrier, within a few `shortest` of where it was, to where the
// area stays as it was. Any other run stays (the loop then does not chain, GeoSegLoopChains). Returns twice the area taken away, for the caller to book as slivers. The
// chain may start at another member afterwards.
double GeoChainWithoutShortMembers(std::vector<GeoSeg>& members, double shortest);
