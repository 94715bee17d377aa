// The contour tools: a contour assembled from picked curve sections (1111), the closed outline
// traced around a clicked point (1112) and the outline of a group or form object copied as a
// plain area (1115). None of them changes or removes its sources.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"
#include "modeler/ToolCallbacks.h"

// The most sections a manual contour takes: the click after the last one finishes it.
inline constexpr size_t kManualContourMaxSections = 1023;

// The manual contour's chain: its sections end to start, the click that picked each, and the
// object of the last pick.
struct ManualContourRun : ToolRunState {
    std::vector<GeoSeg> sections;
    std::vector<GeoVec3> picks;
    uint64_t lastId = 0;
};

void StartManualContourTool(GKernova& modeler, ToolMode mode);
void StartOutlineAroundPointTool(GKernova& modeler, ToolMode mode);
void StartExtractGeometryTool(GKernova& modeler, ToolMode mode);

// Turns the two sections so that the first one's end meets the second one's start, trying end to
// start, end to end (the second reversed), then, when the first may turn, start to start and start
// to end; false, both as they were, when no ends meet.
bool OrientForJoin(GeoSeg& previous, GeoSeg& next, bool previousMayTurn);
