// The creation tools of dimensions and leaders: distance (1160 free, 1161 horizontal, 1162
// vertical), length or diameter (1163 parallel to the object, 1164 horizontal, 1165 vertical),
// radius (1166), diameter (1167), angle (1173), the reference arrow with a baseline (1175) and
// the reference line (1176). Each finished object is one undo step (AddDraftObject).
#pragma once

#include "drafting/dimensions/DimToolStore.h"
#include "modeler/GKernova.h"

// The most points the reference line tool gives a note.
inline constexpr int kRefLineMaxPoints = 30;

// The run of a dimension tool: its picks (the store), which step comes next and what the last
// preview found under the cursor.
struct DimToolRun : ToolRunState {
    DimToolStore store;
    // The distance tool picked its first segment twice: it makes the length of that segment.
    bool lengthOfFirst = false;
    // The angle tool picked an arc: the next click places the text.
    bool arcAngle = false;
    // The leader tools: the curve under the cursor, where the leader would end.
    GeoSeg target;
};

void StartDimDistTool(GKernova& modeler, ToolMode mode);
void StartDimDistHorizontalTool(GKernova& modeler, ToolMode mode);
void StartDimDistVerticalTool(GKernova& modeler, ToolMode mode);
void StartDimLenTool(GKernova& modeler, ToolMode mode);
void StartDimLenHorizontalTool(GKernova& modeler, ToolMode mode);
void StartDimLenVerticalTool(GKernova& modeler, ToolMode mode);
void StartDimRadTool(GKernova& modeler, ToolMode mode);
void StartDimDiaTool(GKernova& modeler, ToolMode mode);
// Two lines picked on the sides whose angle is meant, or an arc; Shift at the text's click (and
// in the preview) gives the reflex angle.
void StartDimAngTool(GKernova& modeler, ToolMode mode);
// A horizontal baseline of length 40 at the first click, then the tip: the baseline end nearer
// to the tip carries the leader.
void StartRefArrowTool(GKernova& modeler, ToolMode mode);
// A leader of up to kRefLineMaxPoints clicked points, ended by a double click, by a point on a
// curve, on a note, or on the first point.
void StartRefLineTool(GKernova& modeler, ToolMode mode);
