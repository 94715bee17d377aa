// Independent checks of region results: round offsets of regions: on a grid of sample points, a point lies in
// the offset region exactly when it lies in the source grown (or outside the boundary's reach,
// shrunk) by the distance, and booleans point by point. Catches lost loops, invented loops and
// loops at the wrong place.
#pragma once

#include <gtest/gtest.h>

#include "kernel/GeoBer.h"

// `distance` follows the region offsets: about +Z a positive distance lies left of the travel, so
// a counter-clockwise outline shrinks and a negative distance grows it. Points within `margin`
// of the offset boundary (|distance to the source boundary| - |distance| below it) are not
// judged; `step` is the grid spacing over the source's box grown by |distance| + 1.
::testing::AssertionResult GeoOffsetMatchesRoundOffset(const GeoBer& source, const GeoBer& result,
                                                       double distance, double step, double margin);

// The boolean checked point by point on a grid over both operands' box: a sample point lies in
// the result exactly when it lies in a or b (union), in both (intersection) or in a and not in b
// (difference; b given counter-clockwise, as the region that is cut away). Points within
// `margin` of either boundary are not judged.
::testing::AssertionResult GeoBooleanMatchesPointwise(const GeoBer& a, const GeoBer& b, const GeoBer& result,
                                                      BoolMode mode, double step, double margin);

// Every sampled point of every loop of the result lies at least `minimum` from the source's
// loops (within 1e-6): the offset cuts into no material it must keep.
::testing::AssertionResult GeoOffsetKeepsDistance(const GeoBer& source, const GeoBer& result, double minimum);
