// The point tools: a point at a click or a typed position, the midpoint of two clicks, and a
// number of points at equal distances along a picked contour.
#pragma once

#include <memory>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

// ---- Point -----------------------------------------------------------------------------------
// Values X and Y (working plane). A click places a point at the cursor, a fixed coordinate
// replacing the cursor's (its guide shows the line the point stays on); a point typed in the
// coordinate entry is taken exactly, z included; X and Y both fixed in the value entry place
// the point at once. Every point ends the tool, which starts again.
void StartPointTool(GKernova& modeler, ToolMode mode);
// Where a click at the cursor places the point (z 0): the fixed coordinates replace the cursor's,
// the free fields show the cursor's. Keeps gToolPointX and gToolPointY.
GeoVec3 PlacePoint(GKernova& modeler, const GeoVec3& cursor);

// ---- Midpoint --------------------------------------------------------------------------------
struct MidpointRun : ToolRunState {
    GeoVec3 first = gUndefinedPoint;
};
// Two clicks; the point in the middle of them, then the tool starts again.
void StartMidpointTool(GKernova& modeler, ToolMode mode);

// ---- Points on a contour ---------------------------------------------------------------------
struct ContourPointsRun : ToolRunState {
    GeoSeg contour; // the contour picked last
    int count = 0;  // 0: not asked yet
};
// A click on a contour asks for the number of points (once per run). One point goes to the
// contour's middle and the tool starts again (asking again); n >= 2 points go into a new rigid
// group, the first at the contour's start, spaced by its length / n on a closed contour and
// / (n - 1) on an open one (which gets a point at its end too); the tool then stays and puts the
// same number on every further contour. A count above kMaxToolObjectCount is refused with a
// message; a count of 0, a cancelled entry or a contour shorter than gTolerance make nothing.
void StartContourPointsTool(GKernova& modeler, ToolMode mode);
// The points of a contour as the tool places them (see above); empty for a count below 1 or a
// contour shorter than gTolerance. Ellipses and free-form curves are spaced along their
// approximation by lines and arcs within 0.1 x gArcFitTolerance.
std::vector<GeoVec3> ContourPointPositions(const GeoSeg& contour, int count);
