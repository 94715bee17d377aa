// An independent check of round offsets of regions: on a grid of sample points, a point lies in
// the offset region exactly when it lies in the source grown (or outside the boundary's reach,
// shrunk) by the distance. Catches lost loops, invented loops and loops at the wrong distance.
#pragma once

#include <gtest/gtest.h>

#include "kernel/GeoBer.h"

// `distance` follows the region offsets: about +Z a positive distance lies left of the travel, so
// a counter-clockwise outline shrinks and a negative distance grows it. Points within `margin`
// of the offset boundary (|distance to the source boundary| - |distance| below it) are not
// judged; `step` is the grid spacing over the source's box grown by |distance| + 1.
::testing::AssertionResult GeoOffsetMatchesRoundOffset(const GeoBer& source, const GeoBer& result,
                                                       double distance, double step, double margin);

// Every sampled point of every loop of the result lies at least `minimum` from the source's
// loops (within 1e-6): the offset cuts into no material it must keep.
::testing::AssertionResult GeoOffsetKeepsDistance(const GeoBer& source, const GeoBer& result, double minimum);
