// Approximation of any segment by a chain of straight lines and circular arcs (recursive biarc
// fitting with a straight-line fallback), and the self-crossing check of a contour built on it.
#pragma once

#include <vector>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// The tolerance of the approximation by lines and arcs that the program uses for contours,
// export and ramps: 0.01 until the program options are read, then their "tol_polyarc" value.
// Expected to be positive.
extern double gArcFitTolerance;

// Sets gArcFitTolerance for the life of the scope and restores the previous value on every path.
class GeoArcFitToleranceScope {
public:
    explicit GeoArcFitToleranceScope(double tolerance) : saved_(gArcFitTolerance) { gArcFitTolerance = tolerance; }
    ~GeoArcFitToleranceScope() { gArcFitTolerance = saved_; }
    GeoArcFitToleranceScope(const GeoArcFitToleranceScope&) = delete;
    GeoArcFitToleranceScope& operator=(const GeoArcFitToleranceScope&) = delete;

private:
    double saved_;
};

// Every result of this file consists of segments on straight lines (GeoGrd, type 5) and
// circles (GeoKrs, type 6) only. Tolerances are distances in millimetres. Pieces follow each
// other end to end in the segment's running direction; each is a new segment owned by the
// caller. The results are not limited in size.
//
// The fit of one piece: a biarc (two arcs, or an arc and a line, or one line) that leaves the
// piece's start along its start tangent and arrives at its end along its end tangent. It is
// accepted when its test points (the thirds of each arc and the joint) lie within half the
// tolerance of the piece and, over the whole piece, the piece and the biarc lie within the
// tolerance of each other both ways (every point of each near the other: a piece that runs out
// beyond its end or round a tip the biarc cuts off is not accepted); otherwise the piece is
// halved and both halves are fitted. Biarcs are
// tried down to fifteen halvings (each level of compound nesting counts as one); the pieces of a
// sixteenth halving are flattened into lines within the tolerance instead, so that no free-form
// piece ever reaches the result. Non-planar curves are flattened into lines as a whole.

// The segment as one segment of lines and arcs within the tolerance (raised to gTolerance):
// a compound of the fitted pieces (GeoSegMakeCompound, which also merges pieces that continue
// each other on one line or circle), the single piece when there is only one, the empty
// segment when nothing could be fitted (an empty or degenerate segment). Lines and arcs come
// back as copies; compounds are fitted piece by piece.
GeoSeg GeoSegApproximateArcs(const GeoSeg& segment, double tolerance);

// The pieces of lines and arcs that replace the segment within the tolerance (used as given;
// the flattening fallbacks raise it to gTolerance), in order. depth counts the halvings already
// made (0 for a caller). Lines and circles (also full circles) are returned as one copy. A
// compound is fitted piece by piece when splitCompounds is set (its lines and arcs are kept);
// otherwise it is approximated as one curve. A closed curve whose segment spans at least half
// its period is halved before any biarc is fitted, so a full ellipse is fitted in quarters. A
// non-planar curve gives the lines of GeoSegFitLines. Nothing for an empty segment.
std::vector<GeoSeg> GeoSegFitArcs(const GeoSeg& segment, double tolerance, bool splitCompounds,
                                  int depth = 0);

// The finest tolerance that a fit or flattening of geometry of this extent (its largest
// coordinate or size, mm) can keep: gTolerance, the distance below which the program takes
// points as equal, or for geometry beyond a few kilometres a billionth of its extent, what the
// arithmetic of a fit in double precision still resolves. A finer tolerance shows nothing more
// and costs without limit. A non-finite extent gives gTolerance.
double GeoToleranceFloor(double extent);

// The work a fit may spend on one curve's free-form pieces by default (biarc trials and lines
// of flattened pieces): some tens of milliseconds and a few megabytes.
inline constexpr size_t kArcFitBudget = size_t{1} << 14;

// The outcome of a fit within a budget: the pieces, the tolerance they keep and whether it had
// to be coarser than the one asked for.
struct GeoArcFit {
    std::vector<GeoSeg> pieces;
    double tolerance = 0.0;
    bool coarsened = false;
};

// GeoSegFitArcs (from depth 0) at the tolerance raised to gTolerance, unless the fit would
// spend more than the budget on the curve's free-form pieces: then at the tolerance made 4
// times coarser as often as it takes to stay within it. Lines and arcs of the segment cost nothing, so a long
// chain of them is never coarsened. Used where an outside input may ask for any precision
// (export, shapes built from files) and the caller reports a coarsened fit.
GeoArcFit GeoSegFitArcsWithinBudget(const GeoSeg& segment, double tolerance, bool splitCompounds,
                                    size_t budget = kArcFitBudget);

// The biarc of the segment: 0, 1 or 2 pieces, with no tolerance test.
// - A line or circle (type 5 or 6): one copy of it.
// - A non-planar curve: nothing.
// - Otherwise, with P0, P1 the end points and t0, t1 the unit end tangents: the joint J is the
//   point of the joint circle (the locus of all joints of tangent-continuous biarcs between
//   these ends, a circle through P0 and P1) nearest to the segment's middle point. The first
//   piece leaves P0 along t0 and ends at J, the second runs from J to P1 and arrives along t1;
//   the two meet at J with a common tangent. A piece that turns by less than gTolerance radians
//   becomes its chord.
// - End tangents parallel to each other: J is the middle of P0P1 (an S-shaped biarc); when they
//   are also parallel to the chord, the single line P0-P1.
// - No joint circle (its centre does not exist): the single line P0-P1.
std::vector<GeoSeg> GeoSegFitBiarc(const GeoSeg& segment);

// Replaces a nearly straight piece by the line from p to q: when the piece turns by less than
// gTolerance radians (length / radius, the radius of a circle, the mean semi-axis of an
// ellipse, the radius of a helix), and always for a piece on any other curve. Otherwise the
// segment is left as it is.
void GeoSegLineIfFlat(GeoSeg& segment, const GeoVec3& p, const GeoVec3& q);

// The segment flattened into straight lines: the curve's own flattening over [t0, t1] with at
// most maxPoints points (at most maxPoints - 1 lines) and the chord tolerance raised to at
// least gTolerance. The flattening always reaches the segment's end; with too few points the
// chords only get longer. Empty when the flattening gives fewer than two points (a segment
// shorter than the fine tolerance, an invalid curve, maxPoints below 2).
std::vector<GeoSeg> GeoSegFitLines(const GeoSeg& segment, int maxPoints, double chordTolerance);

// ---- Flattening within a ceiling ---------------------------------------------------------

// The most points one curve is flattened into for drawing or export (6 MB); a finer
// flattening would show nothing more on any device.
inline constexpr size_t kFlattenPointCeiling = size_t{1} << 18;

// The outcome of a flattening within a ceiling: the points written, the tolerance they keep
// and whether it had to be coarser than the one asked for.
struct GeoFlattening {
    size_t count = 0;
    double tolerance = 0.0;
    bool coarsened = false;
};

// GeoSeg::Flattened written into `out` (its points replaced, its room kept and grown only
// when needed, by doubling), unless that takes more than `ceiling` points beyond the few that
// every simple piece needs at any tolerance: then within the tolerance doubled as often as it
// takes to stay within the ceiling. A curve's points thus follow from its length and the
// tolerance, up to a bound. The room taken while a simple piece is sampled is a few times its
// points at most.
GeoFlattening GeoSegFlattenInto(const GeoSeg& segment, int nStart, double chordTolerance,
                                std::vector<GeoVec3>& out, size_t ceiling = kFlattenPointCeiling);

// ---- Self-crossing check ---------------------------------------------------------------------

// Capacity of gSelfCrossPoints.
inline constexpr int kSelfCrossMaxPoints = 30;

// The contour that GeoSegSelfCrossings checks, set by the interactive contour check.
extern GeoSeg gSelfCrossSegment;
// The crossing points found by the last GeoSegSelfCrossings.
extern GeoVec3 gSelfCrossPoints[kSelfCrossMaxPoints];

// The points where the contour crosses or touches itself, each once, in the order found. The
// contour is first fitted by lines and arcs within 0.001 of its parameter span; every pair of
// pieces is intersected. The joints of consecutive pieces, and the seam where a closed contour
// ends on its start, are no crossings. A segment of (nearly) zero span has none.
std::vector<GeoVec3> GeoSegFindSelfCrossings(const GeoSeg& contour);

// The interactive contour check's form: GeoSegFindSelfCrossings of gSelfCrossSegment, the first
// 30 points written to gSelfCrossPoints; returns their number.
int GeoSegSelfCrossings();
