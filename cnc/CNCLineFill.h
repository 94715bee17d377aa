// The geometry of the parallel-line strategies: an area cleared by straight cuts at one angle,
// run zig-zag with links along the area's boundary (the line fill of axis-parallel pockets and
// of exposing a part from the stock), and a face run over in parallel lines that turn outside
// it with half circles (face milling). Only geometry: the milling set adds the entries and
// emits the moves.
#pragma once

#include <memory>
#include <vector>

#include "cnc/CNCPassSequence.h"
#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"

// The first scan line lies this far inside the boundary (mm). A line exactly on a straight edge
// would meet it along its whole length, and whether it counted as a cut would depend on how the
// crossing came out in rounding.
inline constexpr double kCNCFirstLineInset = 0.01;

using CNCAxisSeqList = std::vector<std::unique_ptr<GCNCAxisSeq>>;
using CNCLineList = std::vector<std::unique_ptr<GCNCLine>>;

// The scan direction (cos a, sin a, 0) of an angle in degrees.
GeoVec3 CNCScanDirection(double angleDegrees);

// The extent of the region across the direction d: the smallest and largest position of its
// loops along n = +Z x d, measured from the origin. False (min and max untouched) for a region
// without a valid loop.
bool RegionExtentAcross(const GeoBer& region, const GeoVec3& d, double& min, double& max);

// Where the unbounded line through `line`'s start along its direction crosses the region's
// loops: the smallest and largest parameter of the crossings along it (distances from that
// start along the direction). False when it crosses none.
bool LineSpanInRegion(const GeoSeg& line, const GeoBer& region, double& min, double& max);

// -1, 0 or 1 as a lies before, with or after b along the scan line.
int CompareScanHits(const ScanHit& a, const ScanHit& b);

// Chains the cuts of one scan line (all of `lines`, which ends empty) onto the sequences: each
// cut continues the sequence whose last cut ended on the same loop on the scan line before, the
// one nearest along that loop, linked by the piece of the loop between them. A link that
// crosses `guard` (a line a tenth of a step beyond the current scan line) would sweep past it,
// so that cut starts a new sequence instead; so does a cut that continues none.
void ChainLineSegments(CNCAxisSeqList& sequences, CNCLineList& lines, const GeoBer& region,
                       const GeoSeg& guard);

// Orders the sequences by their first scan line; among equal lines the one starting nearest the
// position comes first. The position ends at the last sequence's end point.
void OrderAxisSequences(CNCAxisSeqList& sequences, GeoVec3& position);

// The zig-zag cuts that cover the region: scan lines `step` apart across the direction d, the
// first kCNCFirstLineInset inside the region's edge, running alternately along -d and +d; on
// each the stretches inside the region become cuts, chained into sequences with links along
// the boundary, ordered from `position`. The loops of `region` get their starts moved to their
// first crossing (so that the loop parameters of the chain refer to that start). A step that is
// undefined or not above the tolerance gives nothing. Stops at an abort, keeping what it has.
CNCAxisSeqList CNCScanRegionByLines(GeoBer& region, const GeoVec3& d, double step, const GeoVec3& position);

// The zig-zag over a face. `start` is where the first cut starts, one step before the face on
// the first line that meets it; the path runs from there along d (or is empty when no line
// meets the face or the step is not above the tolerance).
struct CNCFacePath {
    GeoVec3 start = gUndefinedPoint;
    GeoVec3 direction = gZeroVector;
    std::vector<GeoSeg> pieces;
};

// Lines `step` apart across d, the first kCNCFirstLineInset inside the face, each cut from the
// end of the previous turn to half a circle beyond the farther end of it and the next line
// (neighbouring lines), or joined by an S-shaped connection outside the face (an arc, a
// straight stretch and an arc) where the lines in between miss it; the last cut ends half a
// step past its far end. A line that misses the face but whose line half a step back meets it
// still takes part, so the band at the far edge is covered.
CNCFacePath CNCFaceZigZag(const GeoBer& region, const GeoVec3& d, double step);
