// The circuit layout tool: a drawing of conductor lines and solder points (the selection, or one
// picked group or contour) becomes a circuit layout. In form-object mode the result is a track
// operator and a bore operator on links to the source, which keep following it; otherwise a
// plain area "circuit" of the tracks and lands and a group "bore" of copies of the points.
#pragma once

#include <cstdint>

#include "modeler/GKernova.h"

inline constexpr int kCircuitWidthField = 1;
inline constexpr int kCircuitLandField = 2;
inline constexpr int kCircuitBoreField = 3;

struct CircuitRun : ToolRunState {};

// One use per start (the select tool follows): with a selection the value dialog at once,
// else a click on an object and then the dialog.
void StartCircuitTool(GKernova& modeler, ToolMode mode);
// The layout of the object with the id (its rigid unit as the caller found it), one undo step.
void CircuitFromObject(GKernova& modeler, uint64_t sourceId);
// The layout of the selection, one undo step.
void CircuitFromSelection(GKernova& modeler);
