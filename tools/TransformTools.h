// Rotate (1128) and scale (1129) by dragging about a clicked point, mirror (1130, and 1281 as a
// form operator) and mirrored copy (1131, 1283) about a clicked line or two points.
//
// Rotate and scale take one click, the centre; the select tool's handlers then turn or scale
// whatever is dragged about it (or, with the value fixed, what is pressed) until another tool
// starts. The mirror tools take the axis, transform the selection at once and then one clicked
// object per click: in form-object mode the object goes into a mirror operator (a link to it
// with Shift or Ctrl), otherwise its rigid top is mirrored or copied and the copy mirrored.
#pragma once

#include "kernel/GeoGrd.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

struct MirrorRun : ToolRunState {
    bool keepsCopy = false;          // the mirrored copy: the source stays
    GeoVec3 first = gUndefinedPoint; // the axis points
    GeoVec3 second = gUndefinedPoint;
};

void StartRotateTool(GKernova& modeler, ToolMode mode);
void StartScaleTool(GKernova& modeler, ToolMode mode);
void StartMirrorTool(GKernova& modeler, ToolMode mode);
void StartMirrorCopyTool(GKernova& modeler, ToolMode mode);

// The mirror axis through the first point towards the second; along X when they coincide.
GeoGrd MirrorAxis(const GeoVec3& first, const GeoVec3& second);
