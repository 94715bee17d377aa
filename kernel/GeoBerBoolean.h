// The exact region boolean: union, intersection and difference of two regions by boundary
// evaluation (loops cut at their crossings, pieces classified by sampling, kept pieces chained
// into new loops). The machinery (point classification index, piece classes, the partial boolean
// that region building uses) is private to the kernel: kernel/engine/GeoBerBooleanEngine.h.
#pragma once

#include <optional>

#include "kernel/GeoBer.h"
#include "kernel/GeoBox3.h"

// Combines two regions. No polygonal approximation is made: result loops are made of the
// operands' own curves (lines stay lines, arcs stay arcs), each loop one segment, usually a
// compound of the kept pieces. Outer result loops run counter-clockwise and holes clockwise
// about +Z; the result normal is +Z.
//
// Operands: only closed loops take part; open loops never reach the result. An operand whose
// normal is not +Z takes part reversed with the negated normal (the same area), so a region
// about -Z combines correctly with one about +Z. The inputs are not changed.
//
// Degenerate operands: an empty a in a union gives a copy of b; an empty b in a union or a
// difference gives a copy of a; an empty operand otherwise gives an empty region; normals
// that are not parallel give a copy of a.
//
// BOOL_DIFFERENCE gives a minus b for b as it is (outer loops counter-clockwise): the boolean
// reverses b's loops itself, so callers pass the plain subtrahend and never reverse it first.
// Edges shared in the same sense survive once, edges shared in opposite senses vanish from both
// operands (after that reversal, for a difference).
//
// The report says whether gAbortRequested stopped a pass (the region then holds the loops
// closed so far) and how many chains of kept pieces failed to close and were left out.
GeoBoolResult GeoBerBoolean(const GeoBer& a, const GeoBer& b, BoolMode mode);

// Used when a group merges its members: when the two regions' boundaries cross or touch, a
// becomes their union, b becomes empty (normal +Z) and the report of the union is returned;
// otherwise nothing is returned and both regions keep their area. A region about -Z is turned
// into the same area about +Z (loops reversed) whatever the outcome.
std::optional<GeoBoolReport> GeoBerUniteIfOverlapping(GeoBer& a, GeoBer& b);

// The box within which GeoBerUniteIfOverlapping looks for crossings of the region's boundary:
// the boxes of its closed loops, grown by the margin that lets touching count (empty when no
// loop is closed). Two regions whose boxes do not overlap are never united, so a caller that
// merges many regions can keep the boxes and test them before it asks for the union. The box
// depends on gTolerance and gChordTolerance as they stand.
GeoBox3 GeoBerUniteReach(const GeoBer& region);
