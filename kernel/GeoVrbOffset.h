// The offset of a compound curve (GeoVrb) by a signed distance in a plane, as a new curve or as
// a region, and the chain operations it is made of: taking a parameter range apart into pieces,
// the raw offset chain with its corner joins, its trimming, and the split of a closed chain at
// its self-crossings into simple loops.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVrb.h"

// Conventions of every operation here:
// - Offset sign: a point moves by distance * (normal x T), T the unit tangent in the running
//   direction; with normal +Z a positive distance lies left of the travel, i.e. inside a
//   counter-clockwise loop.
// - Corner mode: 0 joins the offsets of two pieces at an outer corner with an arc of radius
//   |distance| about the corner point (round); any other value extends both offsets to the
//   crossing of their tangent lines (sharp). Inner corners are always cut at the crossing.
// - Pick point: optional (null for none); when a closed offset falls apart into several loops
//   it selects the loop nearest to it, otherwise the longest loop is taken.
// - Parameters t0, t1 are the compound's own (caller) parameters; the range is taken apart on
//   the internal scale u = t + parameterShift.
// - Results are new curves and regions owned by the caller. Distances below the fine tolerance
//   give copies of the source; a closed offset that vanishes (an inward offset wider than the
//   outline) gives the empty curve or a region without loops.

// ---- Offsets of a compound range -----------------------------------------------------------

// The offset of the range [t0, t1] as a region with the given normal. A closed range (its ends
// meet within gTolerance) is split at the self-crossings of its offset and the loops are
// combined as GeoBer::BuildFromSegments does: counter-clockwise loops united, clockwise ones cut
// away, so an outline with a narrow waist offset inward past the waist gives one loop per lobe.
// An open range gives a region holding the one open offset segment (normal +Z). A range inside
// one piece gives that piece's own offset curve as the region's single loop. A closed range is
// expected to run counter-clockwise about the normal (GeoSeg::Offset turns a clockwise loop
// first): the offset of a clockwise range has only clockwise loops and gives no loop.
// On return [t0, t1] is the interval of the region's first loop ([0, 0] without loops); below
// the fine tolerance the result is the region of the range itself and t0, t1 are unchanged.
// The report says whether gAbortRequested stopped the loop combination (the region then holds
// the loops combined so far) and how many chains the boolean could not close.
GeoBoolResult GeoVrbOffsetToRegion(const GeoVrb& compound, const GeoVec3& normal, double& t0, double& t1,
                                   int cornerMode, double distance);

// GeoVrbOffsetPieces without a pick point.
std::unique_ptr<GeoKrv> GeoVrbOffsetCurve(const GeoVrb& compound, const GeoVec3& normal, double& t0,
                                          double& t1, int cornerMode, double distance);

// The offset of the range [t0, t1] as one new curve, never null. A closed range gives one loop:
// the one nearest the pick point, else the longest, when the offset falls apart; the empty curve
// (GeoKVoid) when it vanishes. An open range gives the trimmed offset chain as a compound (the
// empty curve when nothing of it remains). A range inside one piece gives that piece's own
// GeoKrv::OffsetCurve (the empty curve when the piece has no offset at that distance). An empty
// compound gives the empty curve and a distance below the fine tolerance a clone; t0 and t1 are
// then unchanged. Otherwise on return [t0, t1] is the interval of the result: [0, total length]
// for a compound.
std::unique_ptr<GeoKrv> GeoVrbOffsetPieces(const GeoVrb& compound, const GeoVec3& normal, double& t0,
                                           double& t1, const GeoVec3* pickPoint, int cornerMode,
                                           double distance);

// The parallel of [t0, t1] through the point P in the plane of the normal: the distance is that
// from P to its foot on the range, the side the one P lies on, corners rounded; P picks the loop
// when the offset falls apart. P on the curve gives a clone, an empty compound the empty curve.
std::unique_ptr<GeoKrv> GeoVrbParallelThroughPointInPlane(const GeoVrb& compound, const GeoVec3& point,
                                                          const GeoVec3& normal, double& t0, double& t1);

// ---- Chain operations ----------------------------------------------------------------------

// The pieces of the internal range [u0, u1] (u0 on piece `first`, u1 on piece `last`,
// first < last) as segments that each start at parameter 0: the tail of piece `first`, the
// pieces between whole, the head of piece `last`. A part of 2 * gTolerance or shorter is left
// out. Nested compounds are taken apart into their simple pieces.
std::vector<GeoSeg> GeoVrbChainPieces(const GeoVrb& compound, int first, int last, double u0, double u1);

// The cleaned offset chain of a chain of simple pieces that follow each other end to end,
// exploded into its simple pieces in chain order. Every piece is offset on its own (an arc that
// would shrink through its centre gives nothing), neighbouring offsets are joined by the corner
// rules every offset chain shares (outer corners by the corner mode, a turn back on itself by a
// half circle, nearly straight joints lengthened, bent or arced), and the raw chain is trimmed
// by GeoVrbTrimOffsetChain. With `closed` the last piece is joined to the first. In sharp mode,
// shrinking arcs with outer corners at both ends are passed over and the offsets of their
// neighbours mitred to each other, where that mitre keeps the distance from the arcs. Empty
// when nothing of the offset remains.
std::vector<GeoSeg> GeoVrbBuildOffsetChain(std::span<const GeoSeg> pieces, const GeoVec3& normal, bool closed,
                                           const GeoVec3* pickPoint, int cornerMode, double distance);

// The outcome of trimming a raw offset chain: one segment (a compound, a simple curve, or the
// empty segment when nothing remains) and the number of connected runs the trimmed entries
// formed before they were merged.
struct GeoOffsetTrim {
    GeoSeg chain;
    int runCount = 0;
};

// Trims neighbouring raw offset pieces against each other where their ends do not meet (cut at
// their crossing, or the gap bridged, GeoSegTrimToEachOther), including the last against the
// first on a closed chain, groups the entries into runs that follow each other end to end and
// merges the runs into one segment. When runs cannot all be merged, the merge candidate that
// closes (or, open, spans from the chain's start to its end) with the most pieces wins; failing
// that the candidate nearest the pick point, else the one with the most pieces.
GeoOffsetTrim GeoVrbTrimOffsetChain(std::vector<GeoSeg> raw, bool closed, const GeoVec3* pickPoint);

// Splits a chain at its self-crossings into simple loops and appends them (each one segment,
// GeoSegMakeCompound of its pieces). Returns true when the chain crossed itself (the loops of
// both parts are appended, recursively split); false otherwise, in which case the chain itself
// is appended when it is closed (GeoSegChainIsClosed) and nothing when it is open.
bool GeoVrbSplitChainLoops(std::span<const GeoSeg> chain, std::vector<GeoSeg>& loops);

// Cuts the closed chain at its self-crossing X between pieces j < i: the chain becomes the loop
// from X along pieces j ... i back to X, and the rest (pieces i ... end, then 0 ... j, from X
// round to X) is returned. A piece that X cuts is shortened in both parts; when X is the end of
// piece j (the start of piece i) that piece stays whole in the rest and out of the loop. Pieces
// left without length are dropped.
std::vector<GeoSeg> GeoVrbCutLoop(std::vector<GeoSeg>& chain, const GeoVec3& cut, int j, int i);

// The crossing of pieces j < i of a chain with the smallest parameter on piece j, leaving out
// the shared end of neighbouring pieces and the closing joint of the chain (piece 0 with the
// last one); none when they do not cross.
std::optional<GeoVec3> GeoVrbChainSelfHit(std::span<const GeoSeg> chain, int j, int i);

// Every piece ends where the next starts and the last ends where the first starts
// (GeoVec3Equal); false for an empty chain.
bool GeoSegChainIsClosed(std::span<const GeoSeg> chain);

// The index of the segment nearest the point (the first of equally near ones), or without a
// point the longest (the first of equally long ones); 0 for fewer than two segments.
int GeoSegPickLoop(std::span<const GeoSeg> segments, const GeoVec3* point);

// The total parameter length of a compound with pieces; 0 for any other curve.
double GeoVrbTotalLength(const GeoKrv& curve);
