// The offset region of closed loops found by winding numbers: every loop's raw offset is made
// into a closed curve (offset pieces, convex corners filled round or sharp, concave corners led
// through the corner point or, between two lines, cut at the crossing of their parallels), all
// raw curves are cut at their crossings, and the cut pieces that separate positive winding from
// non-positive winding bound the offset region. No loop is chosen by a distance test, so loops
// that pinch off, merge or split are all found.
#pragma once

#include <span>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"

class GeoVrb;

// The loops of the offset region and how complete they are.
struct GeoWindingOffset {
    // Closed loops, each one segment: outer loops counter-clockwise about the normal, holes
    // clockwise. Loops that enclose no area are left out.
    std::vector<GeoSeg> loops;
    // openChains counts boundary chains that could not be closed (the region then misses a
    // loop); Aborted when gAbortRequested stopped the run.
    GeoBoolReport report;
};

// `loops` holds the simple pieces of each closed source loop in order (lines, arcs or other
// curves with an offset of their own), oriented as a region about `normal` (outer loops
// counter-clockwise, holes clockwise). Every piece moves by distance * (normal x T); the result
// is the region of the points the raw offsets wind around positively: the source region grown
// (negative distance for counter-clockwise outlines) or shrunk by |distance|. Corner mode 0
// rounds convex corners with arcs of radius |distance| about the corner point, any other value
// extends the neighbouring offsets to their crossing (an arc where the tangents are too nearly
// opposite for a crossing). The normal must be +Z or -Z (loops in planes parallel to XY).
GeoWindingOffset GeoOffsetLoopsByWinding(std::span<const std::vector<GeoSeg>> loops, const GeoVec3& normal,
                                         int cornerMode, double distance);

// The loops bounding the points around which the closed curves (their pieces, each curve's
// pieces in order, any number of curves) wind `threshold` times or more about the normal (+Z
// or -Z): cut at all their crossings, the pieces with at least that winding on their left and
// less on their right are chained into loops (run against the winding where it is the other way
// round). Outer loops counter-clockwise about the normal, holes clockwise; loops that touch in a
// point come back as separate loops, none passing a point twice. With `reportSlivers` the
// loops narrower than gTolerance on average are left out and counted in the report
// (GeoLoopIsSliver, as a region boolean does); otherwise loops of less than twice that mean
// width enclose nothing of an offset and are left out silently. A positive `sliverWidth` takes
// the place of gTolerance in that mean width (for a caller that cuts at a finer tolerance).
GeoWindingOffset GeoLoopsOfWinding(std::vector<GeoSeg> pieces, const GeoVec3& normal, int threshold,
                                   bool reportSlivers = false, double sliverWidth = 0.0);

// The region boolean found by winding numbers, for operands whose boundaries lie a few
// tolerances apart, where cutting and classifying by point sides is ambiguous: a union keeps the
// points either operand covers (winding 1 or more), an intersection those both cover (2), and a
// difference with the reversed subtrahend (as GeoBerBooleanAsOriented takes it) those of a
// outside b.
// The pieces are cut, wound and chained at GeoBooleanCutTolerance: edges nearer than that are
// the same edge, edges farther apart are distinct, so that a strip that narrows below gTolerance
// keeps its width; loops narrower than gTolerance on average are then left out and booked as
// slivers. Only closed loops take part; the result has normal +Z. Operands about other normals
// than +Z are to be reversed by the caller.
GeoBoolResult GeoBerBooleanByWinding(const GeoBer& a, const GeoBer& b, BoolMode mode);
// The tolerance the winding boolean cuts at: far below gTolerance, far above the rounding of
// crossings of lines and arcs of drawing size.
inline double GeoBooleanCutTolerance() {
    return 1e-6 * gTolerance;
}

// The compound of a loop that runs over the whole compound from its start and none of whose
// members is a compound itself: its stored members are then the loop's pieces in order. Null for
// any other loop (simple, over part of its compound, empty or nested).
const GeoVrb* GeoLoopWholeCompound(const GeoSeg& loop);

// Readies the loops of an offset for readers that take them apart at gTolerance as it stands.
// A run at a finer tolerance keeps members of up to gTolerance, which taking a loop apart leaves
// out, so that the pieces around them no longer meet. In a loop that does not chain
// (GeoSegLoopChains) such members are taken out where that keeps the area
// (GeoChainWithoutShortMembers, the area taken booked in the report as slivers); a loop that
// still does not chain is left out and counted as an open chain. Empty slots stay as they are.
void GeoOffsetMendLoops(std::vector<GeoSeg>& loops, GeoBoolReport& report);

// The closed raw offset curve of one loop (the pieces of the first stage above), in order,
// followed by the closed fans of the arcs offset through their centre.
std::vector<GeoSeg> GeoOffsetClosedRawCurve(std::span<const GeoSeg> pieces, const GeoVec3& normal,
                                            int cornerMode, double distance);

// The parts of the offset curve of an open chain (its simple pieces, in order) that keep at
// least |distance| from the whole chain, each run as one segment, in the curve's order. Where
// the chain turns back near itself (a hook, a spiral), the offset of one part comes nearer to
// another part than the distance: those stretches, free ends included, are cut away at the
// boundary of the band of width |distance| around the chain. The curve unchanged when nothing
// of it comes nearer; nothing when all of it does.
std::vector<GeoSeg> GeoOffsetKeepDistanceFromChain(const GeoSeg& offset, std::span<const GeoSeg> chain,
                                                   double distance);
