// The raw offset of one loop: its simple pieces offset one by one, with the corners between
// consecutive offsets filled (round or sharp), bridged or extended, before any trimming.
#pragma once

#include <span>
#include <vector>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "kernel/engine/GeoOffsetCorner.h"

// Sign convention: a piece with unit tangent T is offset by distance * (normal x T); with the
// normal +Z a positive distance lies left of the direction of travel (inside a counter-clockwise
// loop). The normal is used as given, not normalised again.
//
// Corner mode: only the low byte counts. 0 fills convex corners with an arc about the corner
// point (round); any other value extends the neighbouring offsets to their intersection (sharp).
// Single pieces are always offset with mode 0; the mode only decides how convex corners are
// filled, and it is handed on unchanged when the loop is one piece.

// Source pieces shorter than this are bridged instead of offset: 2 * gTolerance as it is when
// the program starts (0.0002), kept for reference. The walk itself reads
// GeoOffsetMinPieceLength(), which follows the tolerance in force (a tolerance scope halves it in
// the multi-loop offset, and a threshold frozen at start-up would bridge pieces the finer
// tolerance must keep).
extern const double gOffsetMinPieceLength;
double GeoOffsetMinPieceLength();

// The raw offset chain of one loop, given as its simple pieces in order (each ending where the
// next starts, the last ending where the first starts), joined by the chain joiner
// (GeoOffsetCornerJoin.h, which states the corner rules). The result holds, in chain order, the
// offset pieces, the corner arcs or sharp corner lines at convex corners and the reshaped or
// extended pieces at nearly straight and concave corners; the overlaps at concave corners are
// left for the crossing search to trim. No crossings are searched here.
//   - |distance| below the fine tolerance: a copy of the source pieces.
//   - One piece: the first loop of its own offset (GeoSeg::Offset with the corner mode), or
//     nothing when it has no valid offset (a circle offset toward its centre by more than its
//     radius).
//   - An arc offset toward its centre by more than its radius gives no piece of its own; the
//     corners around it are still filled.
//   - Raw pieces not longer than gTolerance are overwritten by the next piece.
// At most three raw pieces come from one source piece (the offset and two corner lines).
std::vector<GeoSeg> GeoSegOffsetPieces(std::span<const GeoSeg> pieces, const GeoVec3& normal, int cornerMode,
                                       double distance);

// One step of the walk over the source pieces: the current piece (at `current`, or after it
// when pieces shorter than gOffsetMinPieceLength are skipped) and the next piece the corner is
// formed with. Short candidates for the next piece are passed over, except the last piece of
// the loop; after the walk wraps round, the short pieces at the loop's start are passed over up
// to the first piece the walk took, so that the closing corner meets the first offset. When the
// current piece does not end where the next starts (short pieces were skipped in between), the
// current piece is reshaped to end there (GeoSegStretchEndTo). The walk never leaves the loop:
// when every piece from `current` on is short, the last piece is taken.
struct GeoOffsetPair {
    int current = 0;       // index of the current piece
    int next = 0;          // index of the next piece
    GeoSeg currentPiece;   // a copy of the current piece, possibly reshaped
    GeoSeg nextPiece;      // a copy of the next piece
    bool advances = false; // next > current: the walk goes on after this step
};
GeoOffsetPair GeoOffsetNextPair(std::span<const GeoSeg> pieces, int current);

// A nearly straight corner between the offsets ending at p1 and starting at p2, `arc` being the
// arc from p1 tangent to the first offset that ends at p2. A gap wider than 100 * gTolerance gets
// the arc as a piece of its own when the arc is short (GeoOffsetArcIsShort); a narrower gap is
// closed by reshaping the last written piece (slot `count` when it is valid, else slot
// count - 1; nothing at count 0) to end at p2. `out` is the raw array and `count` its index of
// the slot being filled, both in and out; the array grows as needed.
void GeoOffsetNearStraightCorner(const GeoVec3& p1, const GeoVec3& p2, const GeoSeg& arc,
                                 std::vector<GeoSeg>& out, int& count);

// True when the arc is shorter than pi/2 times the distance p1-p2: an arc of half a turn or more
// is refused.
bool GeoOffsetArcIsShort(const GeoSeg& arc, const GeoVec3& p1, const GeoVec3& p2);

// A test of the corner where the path reverses (the tangents are opposite), kept as an operation
// of its own: the chain joiner (GeoOffsetCornerJoin.h) caps every reversal. True when the
// joining arc lies outside the smaller curve. That is when the arc is not longer than pi/2 |p1 - p2| (plus
// the fine tolerance) and the piece of the smaller radius (a line counts as radius 1e8) is offset toward its
// centre, as seen from the corner point: the corner lies on the outside of the smaller curve. Pieces of equal
// radius give false.
bool GeoOffsetReversalTest(const GeoVec3& corner, const GeoSeg& arc, const GeoSeg& current, const GeoVec3& p1,
                           const GeoSeg& next, const GeoVec3& p2);
