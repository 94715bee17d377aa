// Making two pieces of a chain meet: cutting consecutive pieces at their crossing or where they
// overlap, trimming or extending two picked segments to their common corner, and reshaping the
// end of a piece. (GeoSeg::UniteOnSameCurve, declared with GeoSeg, is implemented beside these.)
#pragma once

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// All functions work on segments given by the caller; a function that reports false leaves
// both segments as they were, unless stated otherwise. tol is gTolerance.

// ---- Consecutive pieces ----------------------------------------------------------------------

// a is followed by b in a chain (for example two raw offset pieces). Their crossings (shared
// end points included) are taken in order along a, with u on a and v on b:
// - none: the result of GeoSegBridgeGap(a, b);
// - one: a is cut back to end there and b to start there (a shared end point leaves both as
//   they are); true;
// - two or more: a becomes the part between its first and last crossing, and b the part from
//   the last crossing back to the first (reversed when that runs against b), so that the two
//   form the closed loop between those crossings; true.
bool GeoSegTrimToEachOther(GeoSeg& a, GeoSeg& b);

// The fallback of GeoSegTrimToEachOther for pieces that do not cross but run side by side
// within tol of each other (a's end reaching over b's start, for example two overlapping pieces
// of one line): both are cut at the point of each nearest to the middle of a's end and b's
// start, a keeping its start and b its end; true. False when the pieces merely touch or are
// apart: b's start has a's end as its nearest point on a, or a's end has b's start as its
// nearest point on b, or the two cut points are tol or more apart.
bool GeoSegBridgeGap(GeoSeg& a, GeoSeg& b);

// ---- Two picked segments ---------------------------------------------------------------------

// Trims or extends a and b so that both end at their common corner, each keeping the part on
// the side of its pick (the picks are points near the segments). Segments on one carrier (the
// same line or circle) are instead shared out: the union of a and b is split at its middle, a
// gets the first half and b the second. Otherwise the picks are first replaced by their feet on
// the curves (even when the function then fails) and the corner is the crossing of the two
// curves (extended: lines over +-14560, closed curves over one period) nearest to the middle
// of the picks. On a closed curve a segment whose far end is nearer to the corner than its own
// end is extended across the seam. False for an invalid segment, for a and b equal, or when the
// curves do not meet (parallel lines).
bool GeoSegTrimToCorner(GeoSeg& a, GeoVec3& pickA, GeoSeg& b, GeoVec3& pickB);

// ---- Single pieces ---------------------------------------------------------------------------

// Replaces the segment by one with the same start that ends at the point: a straight line by
// the line to the point, any other curve by the arc that leaves the start along the segment's
// start tangent and ends at the point (the line to the point when that arc is not valid). The
// empty segment when the point equals the start.
void GeoSegStretchEndTo(GeoSeg& segment, const GeoVec3& point);

// ---- Timing ----------------------------------------------------------------------------------

// The time between two readings of a millisecond clock, in seconds: (a - b) / 1000.
double ClockDiffSeconds(int a, int b);
