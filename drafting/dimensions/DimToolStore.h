// The picks of one run of a dimension creation tool, which the dimension constructors take:
// picked segments, click points, measured points, directions, the align mode and the leader
// points of the note tools. Each tool run owns one.
#pragma once

#include <array>
#include <cstdint>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"

// Most points a note holds (read from a file); the note tools end a leader before that.
inline constexpr int32_t kLeaderMaxPoints = 32;
// A direction angle above this means "free" (the tools store 20).
inline constexpr double kDimFreeDirectionLimit = 10.0;

struct DimToolStore {
    GeoSeg firstSegment;  // empty when a point was clicked
    GeoSeg secondSegment; // empty when a point was clicked
    GeoVec3 firstClick;
    GeoVec3 secondClick;
    GeoVec3 point1; // the measured points handed to the constructors
    GeoVec3 point2;
    GeoVec3 toolDirection;        // fixed by the command: zero, (1, 0, 0) or (0, 1, 0)
    GeoVec3 currentDirection;     // the one the preview last used
    double directionAngle = 20.0; // 20 free, 0 horizontal, pi/2 vertical
    // Written into the created dimension's align: 0 free, 1 perpendicular to the first
    // straight segment, 2 to the second, 0x04 horizontal, 0x08 vertical, 0x10 added for the
    // length of one segment.
    uint32_t alignMode = 0;
    std::array<GeoVec3, kLeaderMaxPoints> leaderPoints{};
    int32_t leaderCount = 0;
    // The first leader point lies on a tolerance frame or a note.
    bool leaderStartsOnSymbol = false;
};
