// How an offset fills the gap at a convex corner between the offsets of two pieces.
#pragma once

#include <cstdint>

enum class GeoCornerMode : uint8_t {
    Round = 0, // an arc of radius |distance| about the corner point
    Sharp = 1, // the neighbouring offsets extended to their intersection
};

// The offset operations take the corner mode as an int of which only the low byte counts: 0 is
// round, any other value sharp. Every decision on an int mode goes through here, so that a mode
// such as 256 means the same (round) in every offset path.
constexpr GeoCornerMode GeoCornerModeOf(int mode) {
    return (mode & 0xFF) != 0 ? GeoCornerMode::Sharp : GeoCornerMode::Round;
}

constexpr bool GeoCornerIsSharp(int mode) {
    return GeoCornerModeOf(mode) == GeoCornerMode::Sharp;
}
