// The measuring tools: the area properties of a closed outline (1138), the distance ruler (1137)
// and the object gauge (1136). They report beside the cursor and change nothing in the model.
#pragma once

#include <functional>
#include <string>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"
#include "modeler/ToolCallbacks.h"
#include "tools/LineTools.h"

class GObject;

// Pick filter of the area tool: closed groups, operators, gears, areas and form objects, loops.

// The info text of the area properties of the object's region: its name, then area, centre of
// gravity, static moments, second moments, principal moments and the principal-axis angle, in the
// user's language. An outline that encloses no area has no centre of gravity: its text ends
// after the area, 0.
std::string AreaPropertiesText(const std::string& name, const GeoAreaProperties& properties);

// The ruler's text for the points: the distance, the components where at least two of them
// count, and the angle between the two straight elements when both are given as lines.
std::string RulerText(const GeoVec3& from, const GeoVec3& to, const GeoSeg& reference, const GeoSeg& cursor);

// The run of the ruler: the first point, the curve under the first click and how the press
// there started (a drag along the curve starts tangentially, across it perpendicularly: the
// first point then slides along the curve to the tangent point or the foot of the cursor).
struct RulerRun : ToolRunState {
    bool placed = false;
    LineStart start = LineStart::Free;
    GeoVec3 first;
    GeoSeg reference;
};

void StartAreaPropertiesTool(GKernova& modeler, ToolMode mode);
void StartRulerTool(GKernova& modeler, ToolMode mode);
void StartGaugeTool(GKernova& modeler, ToolMode mode);
