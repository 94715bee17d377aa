// The construction-guide tools: the auxiliary line through two points or, with a fixed angle,
// one per click (1067), the auxiliary circle (1068, see CircleTools.h) and the auxiliary parallel
// to a picked contour (1070). Their guides are model objects with undo; with the options' guide
// folder they go into the active plane's guides group.
#pragma once

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

inline constexpr int kAuxAngleField = 1;
inline constexpr int kAuxRelAngleField = 2;
inline constexpr int kAuxDistanceField = 1;

struct AuxLineRun : ToolRunState {
    bool firstPlaced = false;
    int start = 0; // 0 free, 1 tangential, 2 perpendicular to the curve under the first point
    GeoVec3 first = gUndefinedPoint;
    GeoVec3 second = gUndefinedPoint;
    GeoSeg reference;
};

struct AuxParallelRun : ToolRunState {
    GeoSeg source; // the line or circle that osculates the picked contour at the click
    GeoSeg result; // the parallel line or circle
};

void StartAuxLineTool(GKernova& modeler, ToolMode mode);
void StartAuxParallelTool(GKernova& modeler, ToolMode mode);
void AuxLinePreview(AuxLineRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
void AuxParallelPreview(AuxParallelRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
