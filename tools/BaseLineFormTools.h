// The form tools that start from a base line of two points: the circular cap (by the apex on its
// arc), the circular sector (about the first point, by the end of its arc) and the trapeze (by
// the end of its top line). A fixed base length or angle is applied to the base's second point;
// a fixed angle is met in whichever sense faces the cursor. Fields are numbered 1..4 as in every
// tool: base length (the sector's radius), base angle (degrees), then height or opening angle
// (degrees), and the trapeze's top line length.
#pragma once

#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

inline constexpr int kBaseLineLengthField = 1;
inline constexpr int kBaseLineAngleField = 2;
inline constexpr int kBaseLineThirdField = 3;
inline constexpr int kTrapezTopField = 4;

// One run: the clicks taken (0 none, 1 the base's start waiting for its end, 2 waiting for the
// third point), the base line p1 -> p2, the third point and the sector's sense.
struct BaseLineRun : ToolRunState {
    int stage = 0;
    GeoVec3 p1 = gUndefinedPoint;
    GeoVec3 p2 = gUndefinedPoint;
    GeoVec3 p3 = gUndefinedPoint;
    GeoVec3 normal = gUnitZ;
};

// Applies the base-line fields to the run's base: length and angle measured from p1 -> p2 are
// shown in the free fields, fixed ones replace them (both remembered); p2 is moved to that
// length along the angle's direction that does not lie behind p1.
void UpdateBaseLine(BaseLineRun& run, GKernova& modeler, const ToolValues& values);

void StartCirCapTool(GKernova& modeler, ToolMode mode);
void StartSectorTool(GKernova& modeler, ToolMode mode);
void StartTrapezTool(GKernova& modeler, ToolMode mode);
