// The repetition of the pattern operators: a base region and copies of it, each moved on from
// the one before, united.
#pragma once

#include <cstdint>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBer.h"
#include "kernel/GeoBerBoolean.h"
#include "shapes/FormLimits.h"

// The base and `count` copies, each made from the one before by `advance` (which changes the
// region in place); overlapping copies merge. The empty region (no result) for a count outside
// 0..kMaxCreatedCount, and when the abort flag stops the copying.
template <class Advance> GeoBer GOpRepeat(const GeoBer& base, int64_t count, Advance advance) {
    if (!FormCountWithinCap(count))
        return GeoBer(gUnitZ);
    GeoBer result = base;
    GeoBer copy = base;
    for (int64_t i = 0; i < count; ++i) {
        if (GeoAbortRequested())
            return GeoBer(gUnitZ);
        advance(copy);
        result = GeoBerBoolean(result, copy, BOOL_UNION).region;
    }
    return result;
}
