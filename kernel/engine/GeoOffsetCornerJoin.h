// The one corner joiner of the offset chains: the raw offset of a loop and the offset chain of a
// compound curve both build their chain of offset pieces with it, so that a corner between two
// neighbouring offsets, and the seam where a closed chain meets its start, are joined by the
// same rules with the same tolerances.
//
// The rules, by the turn of the corner (GeoOffsetCornerTurn) and the cosine between the unit
// tangents, the first that applies:
//   - The offsets meet (GeoVec3Equal, gTolerance per coordinate): nothing to join.
//   - Opening: convex by 2 degrees or more. Sharp mode extends the offsets to the crossing of
//     their tangent lines (a line re-limited there, a corner line otherwise, and the bridging
//     line merged with the next line); round mode inserts the arc about the corner point.
//   - Reversal: within 2 degrees of turning back. The half circle about the corner point joins
//     the offsets, which lie on opposite sides of it.
//   - Two lines otherwise (nearly straight, or concave): both are lengthened by |turn d|.
//   - Other pieces within 2 degrees of straight, or slightly convex: a gap wider than
//     100 gTolerance gets the joining arc, a narrower one is closed by bending the last piece.
//   - Otherwise concave: the offsets overlap and the later stage cuts them where they cross.
// Why these: every "nearly" is one threshold, the 2-degree sine, for straight joints and for
// reversals alike, and every "same point" is GeoVec3Equal. The lengthening |turn d| = |d| sin a
// follows the need: two lines turning by a leave their crossing |d| tan(a / 2) beyond the ends
// of their offsets, which |d| sin a covers for every turn below a right angle, and it shrinks
// to nothing as the joint straightens instead of pushing the lines a fixed fraction of d past
// each other. A slightly convex gap closed by a straight line would cut the corner nearer than
// |d| (by |d| (1 - cos(a / 2))); the arc keeps the distance, and only gaps too narrow to show
// that difference are bent shut. A reversal always gets its half circle: without it the chain
// falls apart at the turning point, which no later stage can mend, while a half circle that
// comes too near another piece is cut away like any other overlap.
#pragma once

#include <vector>

#include "kernel/GeoCornerMode.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "kernel/engine/GeoOffsetCorner.h"

// How a corner is joined (see the rules above).
enum class GeoOffsetCornerKind : uint8_t {
    Opening,        // convex by 2 degrees or more: round arc or sharp mitre
    Reversal,       // within 2 degrees of turning back: half circle about the corner point
    Lines,          // two lines, nearly straight or concave: both lengthened by |turn d|
    NearlyStraight, // other pieces within 2 degrees of straight or slightly convex: bent or arc
    Overlap,        // concave: left for the crossing search or the trimming
};

// The kind of a corner of that turn (GeoOffsetCornerTurn) and tangent cosine (T1 . T2) between
// offsets that do not meet; `bothLines` when both source pieces are lines.
GeoOffsetCornerKind GeoOffsetClassifyCorner(double turn, double along, bool bothLines);

// One corner: where the offset of a piece ends and the offset of the next starts, with the unit
// tangents there, and whether both source pieces are lines.
struct GeoOffsetCorner {
    GeoVec3 t1; // unit tangent at the end of the piece
    GeoVec3 t2; // unit tangent at the start of the next piece
    GeoVec3 p1; // end of the piece's offset
    GeoVec3 p2; // start of the next piece's offset
    bool bothLines = false;
};

// The chain of offset pieces under construction: per source piece its offset (AddOffset), then
// the corner to the next piece (JoinCorner), then FinishStep; JoinSeam once at the end of a
// closed chain. Slot `count` is the piece being worked on (possibly still empty); the finished
// pieces are the slots before it.
class GeoOffsetChainJoiner {
public:
    GeoOffsetChainJoiner(size_t pieceCount, const GeoVec3& normal, GeoCornerMode cornerMode, double distance);

    // The offset of the next source piece, the empty segment when it has none (an arc offset
    // through its centre). A line that follows a sharp corner becomes one line with the corner's
    // bridging line; one that follows two lengthened lines is lengthened backwards alike.
    void AddOffset(GeoSeg offset);
    // Joins the current offset to the next one at the corner.
    void JoinCorner(const GeoOffsetCorner& corner);
    // Keeps the current piece when it is longer than gTolerance; a shorter one is overwritten
    // by the next piece.
    void FinishStep();
    // The seam of a closed chain: a first and a last piece on one carrier, running on into each
    // other, become one piece; a first and a last line that leave a gap at a joint within
    // 2 degrees of straight are both lengthened by |turn d| so that they cross.
    void JoinSeam();

    int Count() const { return count_; }
    std::vector<GeoSeg> Take();

private:
    GeoSeg& Slot(int index);
    void AppendAfter(GeoSeg piece);
    void JoinSeamOnOneCurve();
    void JoinSeamBetweenLines();

    std::vector<GeoSeg> out_;
    int count_ = 0;
    GeoVec3 normal_;
    bool sharp_ = false;
    double distance_ = 0.0;
    // Pending from the last corner for the next offset.
    bool extend_ = false;
    bool merge_ = false;
    double extension_ = 0.0;
    GeoVec3 mitre_ = gUndefinedPoint;
};
