// The polyline tool: one polyline drawn click by click, each piece placed like a line of the line
// tool (the same angle, relative angle and length values) from the last point. A double-click,
// a click on the first point or the point limit finishes it.
#pragma once

#include <vector>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

class GGuideList;
class GObject;

// The most points of one polyline drawn with the tool; the click that reaches it finishes it.
inline constexpr int kPolylineToolMaxPoints = 1024;

struct PolylineRun : ToolRunState {
    std::vector<GeoVec3> points;         // the fixed points, first to last
    GeoVec3 rubber = gUndefinedPoint;    // the next point as the cursor places it
    GeoVec3 lastClick = gUndefinedPoint; // the raw position of the last click
    GeoSeg firstSegment;                 // the curve under the first point
    // The guide list the run filled and its guides at the last point (not owned; compared by
    // address only, since the list may have been replaced meanwhile).
    GGuideList* guideList = nullptr;
    std::vector<GObject*> lastPointGuides;
};

void StartPolylineTool(GKernova& modeler, ToolMode mode);
// Places the next point for the cursor as a click there would (see PlacePolylinePoint) and draws
// the fixed pieces and the rubber piece; nothing before the first point.
void PolylineToolPreview(PolylineRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
// The next point from the last fixed one towards the cursor by the line tool's rules; a
// relative angle is measured from the previous piece (before the second point from the
// remembered reference angle).
GeoVec3 PlacePolylinePoint(const PolylineRun& run, GKernova& modeler, const GeoVec3& cursor);
