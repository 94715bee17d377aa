// The largest count of pieces that a form or a creation tool makes from one typed value: holes,
// spokes, lobes, teeth, points on a contour. A count above it builds nothing and is reported to
// the caller, so that a mistyped value never hangs the program or sizes an allocation.
#pragma once

#include <cstdint>

inline constexpr int64_t kMaxCreatedCount = 10000;

// True for counts from 0 up to kMaxCreatedCount.
constexpr bool FormCountWithinCap(int64_t count) {
    return count >= 0 && count <= kMaxCreatedCount;
}
