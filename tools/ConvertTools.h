// Curve conversion: any curve into a contour of lines and arcs within a tolerance (1964), or into
// a polyline within a chord tolerance (1965). With a selection every selected object is
// converted at once, else each clicked one. The source is switched off, never deleted.
#pragma once

#include "modeler/GKernova.h"

class GObject;

// Pick filter: lines and polylines, arcs, ellipses, Bézier curves, splines, texts and paths.
inline constexpr uint32_t kConvertPickMask = 0x2019F000u;

// The arc conversion's tolerance (0.01 at start); the line conversion's is the program's chord
// tolerance, gChordTolerance. Each follows its option ("tol_polyarc", "tol_polyline") when that
// changed since the tool last started, else keeps what was typed.
extern double gTolPolyarc;

void StartArcConversionTool(GKernova& modeler, ToolMode mode);
void StartLineConversionTool(GKernova& modeler, ToolMode mode);

// Converts one object: its region's loops (two or more, the first closed) into a group of groups
// or polylines, else its contour into one group of lines and arcs or one polyline, else a
// group's children one by one. The source is switched off, the new object has its name and pen.
// False when the approximation fell short of the tolerance or failed (what was made is kept).
bool ConvertObjectToArcs(GKernova& modeler, GObject& object);
bool ConvertObjectToLines(GKernova& modeler, GObject& object);
