// The machinery of the offset engine, private to the kernel: the crossing nodes and chains of
// raw offset pieces, the crossing search, the loop walks and the distance test of walked loops.
// The engine's entry points are public in kernel/GeoBerOffset.h.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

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
