// The checks that decide whether a chain of curve segments is a usable contour (valid pieces,
// joined end to start, closed, not crossing itself), and the orientation of two curves so that
// the first ends where the second begins.
#pragma once

#include <span>

#include "kernel/GeoSeg.h"

// Points are equal when they differ by less than gTolerance in each of x, y and z. A segment's
// start point is its curve at t0, its end point its curve at t1.

// The full contour test. False for an empty chain and for any piece with an invalid curve, a
// start parameter at or below -1e8, an end parameter at or above 1e8 or a parameter length of
// at most gTolerance. One piece is a contour when it is closed (its points at t1 and t0 agree).
// Longer chains must be closed, continuous and free of crossings (GeoSegChainSelfIntersects).
bool GeoSegChainIsValidContour(std::span<const GeoSeg> chain);

// Every piece ends where the next begins. True for chains of one piece or none.
bool GeoSegChainIsContinuous(std::span<const GeoSeg> chain);

// Whether two pieces that are not neighbours meet (cross or touch). The chain is taken as a
// loop: piece k neighbours k - 1 and k + 1, and the last piece neighbours the first, so a closed
// chain of three pieces or fewer has no pair to test. Every other pair is tested; pairs whose
// boxes (grown by gTolerance) do not overlap are passed over without an intersection, found by
// a sweep over the boxes sorted along x, so that long chains stay fast.
bool GeoSegChainSelfIntersects(std::span<const GeoSeg> chain);

// Orients the two curves of a join so that the first ends where the second begins: nothing
// when it already does; otherwise the second is reversed (end on end), the first (start on
// start) or both (start of the first on the end of the second). A reversed segment runs over the
// same interval [t0, t1] the other way, whatever its interval is. False, and both unchanged,
// when they share no end point.
bool OrientCurvePairForJoin(GeoSeg& first, GeoSeg& second);
