// The rectangle tools: the axis-parallel rectangle through two corners and the rectangle by a
// base line and a height, each as four lines in a group or, in form-object mode, as one
// rectangle form. Length and width (and the base line's angle) can be fixed in the value entry;
// with every size fixed one click places a rectangle, on the side that the quadrant (Tab) gives.
#pragma once

#include <array>
#include <vector>

#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

// Fields of the axis-parallel tool: length along X, width along Y.
inline constexpr int kRectLengthField = 1;
inline constexpr int kRectWidthField = 2;
// Fields of the tool by base line: angle (degrees), length, width.
inline constexpr int kBaseAngleField = 1;
inline constexpr int kBaseLengthField = 2;
inline constexpr int kBaseWidthField = 3;

// One run of either rectangle tool: the corners p0 -> p1 -> p2 -> p3 (p0p1 the length, p1p2
// the width) as the last update left them, and the clicks taken.
struct RectangleRun : ToolRunState {
    bool byBaseLine = false;
    int stage = 0; // clicks taken: 0 none, 1 the first corner, 2 the base line's end
    std::array<GeoVec3, 4> p{gUndefinedPoint, gUndefinedPoint, gUndefinedPoint, gUndefinedPoint};
    bool drawEdge = false;      // the update gave one edge (p[edgeFrom] to p[edgeTo]) to draw
    bool drawRectangle = false; // the update gave the whole rectangle
    int edgeFrom = 0;
    int edgeTo = 1;
};

void StartRectangleTool(GKernova& modeler, ToolMode mode);
void StartRectangleBaseTool(GKernova& modeler, ToolMode mode);
// Places the run's corners for the cursor as a click there would and draws the rubber band.
void RectangleToolPreview(RectangleRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
// Tab: the next quadrant; Shift+Tab exchanges length and width (the remembered values and the
// fields, the locks stay).
void RectangleToolKey(GKernova& modeler, int key, const InputPoint& input, GDevice* device);

// The regular polygon by its centre and a point on the width across flats.
inline constexpr int kPolygonCornersField = 1;
inline constexpr int kPolygonAcrossFlatsField = 2;

struct PolygonRun : ToolRunState {
    bool centrePlaced = false;
    GeoVec3 centre = gUndefinedPoint;
    GeoVec3 flat = gUndefinedPoint; // the middle of the first edge
    std::vector<GeoVec3> corners;   // counter-clockwise from the flat
};

// The corners of the regular n-gon about the centre whose first edge has its middle at half
// the width across flats from the centre towards `towards` (along X when `towards` is the
// centre): at (k + 1/2) x 360/n degrees from that direction, k = 1 ... n. The flat point is
// written back.
std::vector<GeoVec3> PolygonVertices(int n, const GeoVec3& centre, GeoVec3& towards, double halfWidth);

void StartPolygonTool(GKernova& modeler, ToolMode mode);
void PolygonToolPreview(PolygonRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
