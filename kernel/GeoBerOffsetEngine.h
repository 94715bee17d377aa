// The offset engine of loops and regions: all pieces of a source are offset together, the raw
// offset is cut where it crosses itself or the offsets of other loops, closed loops are walked
// out of the pieces, and the loops that lie at the offset distance are combined into a region.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// Sign convention: every point moves by distance * (normal x T), T the unit tangent; with the
// normal +Z a positive distance lies left of the direction of travel, inward for a
// counter-clockwise loop and outward for a clockwise one. (normal, distance) and (-normal,
// -distance) give the same geometry; only the orientation used to combine several loops
// differs. Loops are expected in planes parallel to XY (windings use x and y only).
//
// Corner mode: only the low byte counts; 0 joins convex corners with an arc about the corner
// point, any other value extends the neighbouring offsets to their intersection. Two lines that
// meet at a turn of less than 2 degrees are extended and cut at their crossing in either mode.
//
// Exact curves: lines and arcs stay lines and arcs, other simple curves are offset by their own
// offset operation, compound curves are exploded into their simple pieces first.
//
// Tolerances: gTolerance throughout; GeoBerOffsetLoops runs with half of it (restored on every
// path, the abort path included), so that loops that merge or split are cut precisely.
//
// Abort: gAbortRequested is polled between loops, chains and walks and in the crossing search.
// A run it stops returns the loops it had accepted so far and says so in its report, so that
// nobody mistakes the partial region for the offset.

// ---- Results -------------------------------------------------------------------------------

// The offset region (owned by the caller) and how complete it is: Aborted when the abort flag
// stopped the run, and the chains the final region build could not close.
struct GeoOffsetEngineResult {
    GeoBer region;
    GeoBoolReport report;

    bool IsAborted() const { return report.IsAborted(); }
    bool IsComplete() const { return report.IsComplete(); }
};

// ---- Entry points --------------------------------------------------------------------------

// A region of one loop goes to GeoSegOffsetLoop, any other number of loops (also none) to
// GeoBerOffsetLoops, both about the region's own normal.
GeoOffsetEngineResult GeoBerOffsetRegion(const GeoBer& region, double distance, int cornerMode);

// The offset of one closed segment as a region. An open segment gives GeoSeg::Offset of it.
// - No kept loop: a region of one empty segment (test the first loop with GeoSeg::IsValid).
// - One kept loop: a region of exactly that loop, in the sense the offset runs (the source's
//   sense for a loop that keeps its shape), normal +Z.
// - Several: combined by nesting (GeoBer::BuildFromSegments about `normal`), normal +Z.
// - A source without simple pieces, or whose only piece has no valid offset: the empty region.
GeoOffsetEngineResult GeoSegOffsetLoop(const GeoSeg& segment, const GeoVec3& normal, int cornerMode,
                                       double distance);

// The offset of all loops of a region together: the offsets of islands and of the contour
// around them are cut against each other, so that loops merge or split. The result is built
// with GeoBer::BuildFromSegments about `normal` and keeps `normal` as its normal; no kept loop
// gives a region without loops. A region of one open segment gives GeoSeg::Offset of it.
GeoOffsetEngineResult GeoBerOffsetLoops(const GeoBer& region, const GeoVec3& normal, int cornerMode,
                                        double distance);

// The offset of a closed segment about its own sense: with w its winding about +Z,
// GeoSegOffsetLoop(segment, w * +Z, mode, w * distance). The geometry is that of the offset
// about +Z by `distance` (a positive distance lies left of the travel); the winding only makes
// the loops be combined about the normal the segment runs counter-clockwise about, so that a
// clockwise contour whose offset splits still gives all its loops. A segment without winding
// (open, or enclosing no area) gives the empty region.
GeoOffsetEngineResult GeoSegOffsetClosed(const GeoSeg& segment, double distance, int cornerMode);

// The offset of a closed segment through a point: the distance is the point's distance from
// the segment and the side the one the point lies on, so the offset contour passes through the
// point. A segment without winding gives the empty region.
GeoOffsetEngineResult GeoSegOffsetRegionThroughPoint(const GeoSeg& segment, const GeoVec3& point,
                                                     int cornerMode);

// ---- Work buffer ---------------------------------------------------------------------------

// A shared scratch array of segments: the engine collects the pieces of a crossing-free loop in
// it, and the outline builders of pulleys, sprockets and ring gears use it too. Its content is
// valid until the next user; it grows as needed and is never cut short.
extern std::vector<GeoSeg> gSegWorkBuffer;

// ---- Crossing nodes and chains of raw pieces -----------------------------------------------

// One node of a crossing of two raw pieces; every crossing has two, one on each piece, that
// are each other's partner. All nodes of one run form a singly linked list, newest first, which
// owns them through `next`.
struct OffsetCrossing {
    int chainNumber = 0;
    int position = 0;       // index of the piece within its chain
    double parameter = 0.0; // parameter of the crossing on that piece
    bool used = false;      // a walk has left from this node
    GeoVec3 point;
    OffsetCrossing* partner = nullptr;    // the node of the same crossing on the other piece
    std::unique_ptr<OffsetCrossing> next; // the rest of the run's list
    int listIndex = 0;                    // place in its chain's sorted crossing list

    OffsetCrossing() = default;
    OffsetCrossing(const OffsetCrossing&) = delete;
    OffsetCrossing& operator=(const OffsetCrossing&) = delete;
    // Frees the rest of the list iteratively: a run can make many thousands of nodes.
    ~OffsetCrossing();
};

// Frees a node and, first, the nodes after it through their next links.
void NodeChainFree(std::unique_ptr<OffsetCrossing> node);

// One chain of raw pieces that follow each other end to end, with the crossings on its pieces.
struct OffsetChain {
    int chainNumber = 0;
    std::vector<int> pieces;                // indices into the raw piece array, in chain order
    std::vector<OffsetCrossing*> crossings; // sorted by position, then parameter; not owned
    bool closed = false;                    // the last piece ends where the first starts

    int Count() const { return static_cast<int>(pieces.size()); }
    // The raw index at a position; -1 at or beyond the count.
    int PieceAt(int position) const;
    // The crossing after the node in this chain's sorted list; after the last one the first
    // when the chain is closed, else null.
    OffsetCrossing* CrossingAfter(const OffsetCrossing& node) const;
    // No crossings and closed: the chain is a loop by itself.
    bool IsFreeAndClosed() const { return crossings.empty() && closed; }
};

// The raw pieces split into maximal chains of pieces connected end to end (GeoVec3Equal): the
// first chain runs from the first piece forward and, when the pieces wrap round, backward from
// the last one; every later chain takes the next unassigned pieces in order.
std::vector<OffsetChain> GeoOffsetSplitChains(std::span<const GeoSeg> raw);

// Finds the crossings between pieces of different chains and the self-crossings of every chain
// (pieces adjacent end to start are not tested with each other). Pieces on one carrier cross in
// their overlap (GeoOffsetOverlapCrossing). A point equal (gTolerance per coordinate) to a node
// already made ends the points of that pair of pieces. Fills every chain's sorted crossing list
// and returns the head of the list of all nodes (null when there is no crossing). Stops early
// when gAbortRequested is set.
std::unique_ptr<OffsetCrossing> GeoOffsetIntersectChains(std::span<OffsetChain> chains,
                                                         std::span<const GeoSeg> raw);

// A crossing of two pieces: the point and its parameters on both.
struct GeoOffsetPieceCrossing {
    GeoVec3 point;
    double paramOnA = 0.0;
    double paramOnB = 0.0;
};

// The meeting point of two pieces on one carrier: the middle of their overlap (a point lies on
// a piece within gTolerance), with its parameters clamped into each piece. Nothing when they do
// not overlap or the point would lie at 9e7 or beyond.
std::optional<GeoOffsetPieceCrossing> GeoOffsetOverlapCrossing(const GeoSeg& a, const GeoSeg& b);

// The crossings of two pieces: the overlap point for pieces on one carrier, else all points of
// GeoSeg::Intersections, sorted along a.
std::vector<GeoOffsetPieceCrossing> GeoOffsetCrossPieces(const GeoSeg& a, const GeoSeg& b);

// The loop of a closed chain without crossings: its pieces joined into one segment, pieces not
// longer than 100 * gTolerance absorbed into the piece before (GeoSegStretchEndTo). The empty
// segment for any other chain or when the joined pieces do not close.
GeoSeg GeoOffsetLoopFromChain(const OffsetChain& chain, std::span<const GeoSeg> raw);

// Walks from the start node along its chain to the next crossing, over to the partner node,
// along that chain to its next crossing and so on, until it is back at the start or meets a
// used node; every node it leaves is marked used. The pieces between the crossings become one
// closed segment when the walk closes and encloses area; otherwise the empty segment. A null or
// used start node gives the empty segment.
GeoSeg GeoOffsetWalkLoop(std::span<const OffsetChain> chains, OffsetCrossing* start,
                         std::span<const GeoSeg> raw);

// Appends to `out` the pieces of the chain from node `from` to node `to` (both on this chain),
// the first re-limited to start at from's parameter and the last to end at to's parameter, and
// returns how many were appended. Going round past the chain's end needs a closed chain (an
// open one gives 0); two nodes on one piece with to before from go once round a closed chain.
int GeoOffsetCopyBetween(const OffsetChain& chain, const OffsetCrossing* from, const OffsetCrossing* to,
                         std::span<const GeoSeg> raw, std::vector<GeoSeg>& out);

// The loop is kept when it is a valid loop lying at |distance| from the source: measured from
// the source's point nearest the middle of the loop's longest piece back to the loop, within
// 10 * gTolerance. The loops cut off by the overlaps at concave corners come nearer to the
// source and are dropped.
bool GeoOffsetLoopAtDistance(const GeoSeg& source, const GeoSeg& loop, double distance);
// The same against all loops of a source region.
bool GeoOffsetLoopAtDistanceFromRegion(const GeoBer& source, const GeoSeg& loop, double distance);
