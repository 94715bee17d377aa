// The region offset by loops: every loop of a region offset on its own (round corners) and the
// offset loops recombined with the region boolean. The offset of tool-offset contours, engraving
// passes and the spokes shape.
#pragma once

#include "kernel/GeoBer.h"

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
