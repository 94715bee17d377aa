// Band regions: the area between two parallel offsets of one segment (slots, grooves, the
// strip an operator tool cuts along a picked contour) and the area a tool sweeps along every
// loop of a region, with the two globals the interactive tools set before they call them.
#pragma once

#include <cstdint>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"

// Distances are signed as in GeoSeg::Offset about +Z: a positive distance lies left of the
// direction of travel. The order of the two distances does not matter (lo is the smaller, hi
// the larger). Every band is built about +Z and the result region has the normal +Z; results
// are owned by the caller, together with the report of the boolean that built them.
//
// Open segment: the offset at lo running with the segment and the offset at hi running
// against it, joined at both ends by caps, form one loop, counter-clockwise: the band lies
// between lo and hi measured to the LEFT of the direction. With round caps the caps are the
// arcs that continue each offset tangentially to the start of the other (half circles for a
// band symmetric about the segment), with straight caps lines. The loop is built as it comes
// and is not checked: when an offset does not exist (an arc offset past its centre) the band
// is the empty region instead of an open loop.
//
// Closed segment: the offset region at -hi minus the offset region at -lo, so the band lies
// between lo and hi measured to the RIGHT of the direction. For a counter-clockwise loop and
// lo < 0 < hi that is the ring from |lo| inside the loop to hi outside it. An offset region
// that does not exist (a circle shrunk by more than its radius) is empty and the difference
// works with it: the band is then the whole offset region at -hi. The orientation of a closed
// segment is not checked.
//
// Distances within the fine tolerance of each other give the empty region (no loops).
//
// The corner mode is that of GeoSeg::Offset (low byte: 0 joins outer corners of compound
// segments with arcs, any other value extends them); capStyle non-zero gives round caps.

// The half width the groove and slot tools set before they call GeoSegBandRegionSymmetric (from
// the typed value or the cursor's distance to the picked segment); 0 at start. The oblong form
// object reads it too.
extern double gBandHalfWidth;
// The contour an operator tool picked, approximated by lines and arcs, stored before it calls
// GeoSegBandRegionScratch; the empty segment at start.
extern GeoSeg gOperatorPickSegment;

// The band between the offsets at the distances a and b. The int form takes the corner mode as
// GeoSeg::Offset does (GeoCornerModeOf).
GeoBoolResult GeoSegBandRegion(const GeoSeg& segment, GeoCornerMode cornerMode, uint8_t capStyle, double a,
                               double b);
GeoBoolResult GeoSegBandRegion(const GeoSeg& segment, int cornerMode, uint8_t capStyle, double a, double b);

// The tools' forms, thin adapters over GeoSegBandRegion that read the globals above.
// The band of half width gBandHalfWidth on both sides: corner mode 0, round caps, from -w to w.
GeoBoolResult GeoSegBandRegionSymmetric(const GeoSeg& segment);
// The band of gOperatorPickSegment between a and b with straight caps.
GeoBoolResult GeoSegBandRegionScratch(double a, double b, GeoCornerMode cornerMode);
GeoBoolResult GeoSegBandRegionScratch(double a, double b, int cornerMode);
// The union of the bands from -r to r (corner mode 0, round caps) of every loop of the region:
// the area a tool of radius r sweeps running along each loop. A region without loops gives
// the empty region. The report gathers those of the unions (an aborted union stops the sweep,
// and the result says so).
GeoBoolResult GeoBerSweptBand(const GeoBer& region, double r);
