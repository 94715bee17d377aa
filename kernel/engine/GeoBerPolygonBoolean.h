// The boolean of two regions that are one polygon each, found on their straight sides directly:
// crossings by pairs of sides, pieces classified by a crossing-number test, kept pieces chained
// at the crossings they share. A shortcut of the general engine for the small operands most
// calls combine; it answers only where its loops are the general engine's, member by member.
#pragma once

#include <optional>

#include "kernel/GeoBer.h"

// GeoBerBooleanAsOriented(a, b', mode), b' being b with its loop reversed when reverseB is set
// (the subtrahend of GeoBerBoolean's difference) and b itself otherwise, for operands of the
// following kind: mode union, intersection or difference; both regions about +Z with exactly
// one loop; each loop a closed compound over its whole length of 3 to 64 plain lines (GeoGrd
// itself) in one plane parallel to XY, every side longer than the clearance, neighbouring
// sides clearly not parallel nor turning back, sides that are not neighbours farther apart
// than the clearance.
//
// Nothing is answered (std::nullopt) for any other operand, while the abort flag is set, or
// where a corner of one loop, a crossing, or the sample that decides a piece's side comes
// within the clearance (20 gTolerance) of the other loop, two crossings come that near each
// other, or two sides cross at a sine under 1e-3: there the general engine cuts, dedupes or
// falls back to winding numbers in ways this shortcut does not repeat. Where it answers, its
// loops are those of the general engine: the same members (each a copy of an operand's line
// cut to the same interval by the same arithmetic), in the same order, starting at the same
// piece.
std::optional<GeoBoolResult> GeoBerPolygonBoolean(const GeoBer& a, const GeoBer& b, BoolMode mode,
                                                  bool reverseB);
