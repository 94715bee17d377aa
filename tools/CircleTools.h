// The circle and arc tools: full circles by centre and point, by a diameter and through or
// touching three picked objects; arcs by centre, start and end, through or touching three
// objects and tangent to a picked element. Each circle or arc is one GArc (a straight line
// where three points are collinear for the arc, or the element's tangent for the tangent arc).
#pragma once

#include <array>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

inline constexpr int kCircleSizeField = 1; // radius (1080, 1083) or diameter (1081)

// Circle by centre and point (1080) and by two ends of a diameter (1081).
struct CircleRun : ToolRunState {
    bool byDiameter = false;
    bool guide = false; // a construction circle (GCircle) instead of a GArc
    bool firstPlaced = false;
    GeoVec3 first = gUndefinedPoint; // the centre, or the diameter's first end
    GeoVec3 second = gUndefinedPoint;
    GeoSeg firstCurve;         // the curve under the first end (1081)
    bool firstTouches = false; // the first end was dragged along its curve: it touches the circle there
    GeoSeg circle;             // the circle of the last update
};

// Circle (1082) and arc (1084) through or touching three objects. A point dragged along its
// curve (tangential start) becomes a touching point on that curve.
struct ThreeObjectRun : ToolRunState {
    bool arc = false;
    int placed = 0;
    std::array<GeoVec3, 3> picks{gUndefinedPoint, gUndefinedPoint, gUndefinedPoint};
    std::array<GeoVec3, 3> touches{gUndefinedPoint, gUndefinedPoint, gUndefinedPoint};
    std::array<GeoSeg, 2> curves;
    std::array<bool, 2> touching{false, false};
    // The direction in which the first press was dragged along its curve (zero: not dragged);
    // the arc's start band leaves the touching point that way.
    GeoVec3 dragDirection;
    // After a touching first point, before the second: the band from the touching point to the
    // cursor, leaving the curve along its tangent (the circle's whole circle, the arc's arc).
    GeoSeg startBand;
    GeoSeg result;
};

// Arc by centre, start and end (1083): the arc runs from the start the way the cursor went
// round the centre; passing over the start point turns it.
struct ArcRun : ToolRunState {
    int placed = 0;
    GeoVec3 centre = gUndefinedPoint;
    GeoVec3 start = gUndefinedPoint;
    GeoVec3 end = gUndefinedPoint;
    GeoVec3 normal = gUnitZ;
    GeoSeg arc;
};

// Arc tangent to a picked element (1085), continuing it from the end nearer the click.
struct TangentArcRun : ToolRunState {
    GeoSeg element; // turned so that it ends where the arc begins
    GeoVec3 end = gUndefinedPoint;
    GeoSeg arc;
};

void StartCircleTool(GKernova& modeler, ToolMode mode);
// The construction circle by centre and radius: the centre-and-point circle as a guide.
void StartAuxCircleTool(GKernova& modeler, ToolMode mode);
void StartCircleDiameterTool(GKernova& modeler, ToolMode mode);
void StartCircleThreeObjectsTool(GKernova& modeler, ToolMode mode);
void StartArcTool(GKernova& modeler, ToolMode mode);
void StartArcThreeObjectsTool(GKernova& modeler, ToolMode mode);
void StartTangentArcTool(GKernova& modeler, ToolMode mode);

// The previews: each places the run's geometry for the cursor as a click there would and
// draws it when a device is given.
void CirclePreview(CircleRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
void ThreeObjectPreview(ThreeObjectRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
void ArcPreview(ArcRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
void TangentArcPreview(TangentArcRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
