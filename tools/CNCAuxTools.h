// The auxiliary machining tools: the stock blank from a clicked outline, the machining origins
// G54 to G59, and leads and start points on the contours of machining sets.
#pragma once

#include "kernel/GeoSeg.h"
#include "modeler/GKernova.h"

class GCNCSet;

// A point on a contour as the lead, start-point and tab tools take it: the input point and its
// snapped segment; on a text the nearest segment of the text's outlines and the nearest point
// of that segment.
struct CNCContourPoint {
    GeoVec3 point = gUndefinedPoint;
    GeoSeg segment;
};
CNCContourPoint CNCToolContourPoint(GKernova& modeler, const InputPoint& input);

// The contour object of a displayed set through the point and the set owning it; both null when
// no contour of a set passes there.
struct CNCContourAt {
    GObject* contour = nullptr;
    GCNCSet* set = nullptr;
};
CNCContourAt CNCFindSetContourAt(GKernova& modeler, const GeoVec3& point);

// The one-shot blank (1140) and origin (1150) tools.
void StartBlankTool(GKernova& modeler, ToolMode mode);
void StartOriginTool(GKernova& modeler, ToolMode mode);
// The repeating lead (1152) and start-point (1153) tools.
void StartLeadTool(GKernova& modeler, ToolMode mode);
void StartStartPointTool(GKernova& modeler, ToolMode mode);

// The name of the next origin: the first of G54 to G59 that no origin below the base plane
// has; G54 when all six are taken.
std::string NextOriginName(GKernova& modeler);
