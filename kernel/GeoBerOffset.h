// Region offsets. The offset by loops: every loop of a region offset on its own (round corners)
// and the offset loops recombined with the region boolean (tool-offset contours, engraving passes,
// the spokes shape). The offset engine of loops and regions: all pieces of a source are offset
// together, the raw offset is cut where it crosses itself or the offsets of other loops, closed
// loops are walked out of the pieces, and the loops that lie at the offset distance are combined
// into a region (milling passes, leads, the interactive offset).
#pragma once

#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// Offsets the region by the signed distance about the normal: positive to the left of every
// loop's travel, so a counter-clockwise outline shrinks and its clockwise holes grow. Every loop
// is offset with GeoSeg::Offset and corner mode 0 (outer corners rounded with radius |distance|).
// The first counter-clockwise closed offset loop is the base; every other closed offset loop is
// united with it (counter-clockwise) or cut from it (clockwise); offset loops without orientation
// take no part. Open loops are offset as curves and carried along after the closed loops.
//
// Results: a source without loops gives a copy of itself; a source of one open segment gives
// that segment's offset region; an offset in which every closed loop vanishes (inward wider than
// the outline) gives a region without closed loops (normal +Z), holding only the offsets of open
// loops if there are any. Otherwise the region has the given normal, outer loops
// counter-clockwise and holes clockwise.
//
// A source of one clockwise closed loop is offset as the counter-clockwise loop by -distance;
// that loop is reversed in place in the source (the only change made to it). `depth` counts this
// recursion (callers pass 0); at depth 2 or more a one-loop source is returned as a copy.
//
// The report is Aborted when gAbortRequested was set during the call: the region then holds
// only what was offset and combined before the stop, and must not be taken for the full offset.
// openChains counts the chains the booleans could not close into loops. gTolerance is not
// changed.
GeoBoolResult GeoBerOffset(GeoBer& source, double distance, const GeoVec3& normal, unsigned depth = 0);

// ==== The offset engine ======================================================================
//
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

// Each entry point takes the corner mode as GeoCornerMode, or as an int of which only the low
// byte counts (GeoCornerModeOf: 0 round, anything else sharp).

// A region of one loop goes to GeoSegOffsetLoop, any other number of loops (also none) to
// GeoBerOffsetLoops, both about the region's own normal.
GeoOffsetEngineResult GeoBerOffsetRegion(const GeoBer& region, double distance, GeoCornerMode cornerMode);
GeoOffsetEngineResult GeoBerOffsetRegion(const GeoBer& region, double distance, int cornerMode);

// The offset of one closed segment as a region. An open segment gives GeoSeg::Offset of it.
// - No kept loop: a region of one empty segment (test the first loop with GeoSeg::IsValid).
// - One kept loop: a region of exactly that loop, in the sense the offset runs (the source's
//   sense for a loop that keeps its shape), normal +Z.
// - Several: combined by nesting (GeoBer::BuildFromSegments about `normal`), normal +Z.
// - A source without simple pieces, or whose only piece has no valid offset: the empty region.
GeoOffsetEngineResult GeoSegOffsetLoop(const GeoSeg& segment, const GeoVec3& normal, GeoCornerMode cornerMode,
                                       double distance);
GeoOffsetEngineResult GeoSegOffsetLoop(const GeoSeg& segment, const GeoVec3& normal, int cornerMode,
                                       double distance);

// The offset of all loops of a region together: the offsets of islands and of the contour
// around them are cut against each other, so that loops merge or split. The result is built
// with GeoBer::BuildFromSegments about `normal` and keeps `normal` as its normal; no kept loop
// gives a region without loops. A region of one open segment gives GeoSeg::Offset of it.
GeoOffsetEngineResult GeoBerOffsetLoops(const GeoBer& region, const GeoVec3& normal, GeoCornerMode cornerMode,
                                        double distance);
GeoOffsetEngineResult GeoBerOffsetLoops(const GeoBer& region, const GeoVec3& normal, int cornerMode,
                                        double distance);

// The offset of a closed segment about its own sense: with w its winding about +Z,
// GeoSegOffsetLoop(segment, w * +Z, mode, w * distance). The geometry is that of the offset
// about +Z by `distance` (a positive distance lies left of the travel); the winding only makes
// the loops be combined about the normal the segment runs counter-clockwise about, so that a
// clockwise contour whose offset splits still gives all its loops. A segment without winding
// (open, or enclosing no area) gives the empty region.
GeoOffsetEngineResult GeoSegOffsetClosed(const GeoSeg& segment, double distance, GeoCornerMode cornerMode);
GeoOffsetEngineResult GeoSegOffsetClosed(const GeoSeg& segment, double distance, int cornerMode);

// The offset of a closed segment through a point: the distance is the point's distance from
// the segment and the side the one the point lies on, so the offset contour passes through the
// point. A segment without winding gives the empty region.
GeoOffsetEngineResult GeoSegOffsetRegionThroughPoint(const GeoSeg& segment, const GeoVec3& point,
                                                     GeoCornerMode cornerMode);
GeoOffsetEngineResult GeoSegOffsetRegionThroughPoint(const GeoSeg& segment, const GeoVec3& point,
                                                     int cornerMode);

// ---- Work buffer ---------------------------------------------------------------------------

// A shared scratch array of segments for the outline builders of pulleys, sprockets and ring
// gears. Its content is valid until the next user; it grows as needed and is never cut short.
// The offset engine keeps its own pieces and never touches it.
extern std::vector<GeoSeg> gSegWorkBuffer;
