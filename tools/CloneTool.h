// The clone tool: pick a shape (its rigid unit becomes the source), click a reference position
// on or near it, then place one clone per click; Tab turns the hanging clone by a quarter turn,
// the arrow keys mirror it left to right or top to bottom as the screen shows it. Every clone is
// anchored at the one reference position of the source that was clicked.
#pragma once

#include <cstdint>

#include "kernel/GeoBer.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

struct CloneRun : ToolRunState {
    int stage = 0;
    GeoBer region;         // the source's region, after the reference click relative to it
    uint64_t sourceId = 0; // the source's rigid unit
    GeoVec3 reference = gUndefinedPoint;
    double angle = 0.0; // radians
    bool flipX = false;
    bool flipY = false;
};

void StartCloneTool(GKernova& modeler, ToolMode mode);
