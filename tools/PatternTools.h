// The linear (1126, and 1285 as a form operator) and rotary (1127, 1286) patterns. The step is
// taken from two points (linear) or the count and step angle from the value entry about a
// clicked centre (rotary); the selection is patterned at once, then each clicked object. In
// form-object mode the object goes into a pattern operator (a link to it with Shift or Ctrl);
// otherwise copies are made. A count above the shared cap of created objects is refused with a
// message, so a mistyped count never hangs the program; an object the pattern operator does not
// take stays where it was.
#pragma once

#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

inline constexpr int kPatternCountField = 1;
inline constexpr int kPatternAngleField = 2;
inline constexpr int kPatternDistanceField = 3;

struct PatternRun : ToolRunState {
    GeoVec3 first = gUndefinedPoint;  // linear: start of the step; rotary: the centre
    GeoVec3 second = gUndefinedPoint; // linear: end of the step
    int count = 0;                    // copies; 0 until the values are known
    double angle = 0.0;               // rotary step, radians
};

void StartLinearPatternTool(GKernova& modeler, ToolMode mode);
void StartRotaryPatternTool(GKernova& modeler, ToolMode mode);
