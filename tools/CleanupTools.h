// The clean-up commands for imported drawings: healing the gaps between contour ends of the
// selection, merging its doubled geometry and reversing the direction of curves and paths.
#pragma once

#include "modeler/GKernova.h"

// Pick filter of the interactive invert tool: lines and polylines, arcs, ellipses, Bézier
// curves, splines and paths; loops, areas and forms have no bit in it and cannot be clicked.

// Heal: asks for the tolerance in the value entry (field 1, offering gHealTolerance, which keeps
// a confirmed positive value for the next use), then the modeler heals the selection at it
// (GKernova::HealSelection), one undo step when anything was healed; the select tool follows.
// A cancelled entry, or a tolerance that is not positive, heals nothing and leaves no undo step.
// With an empty selection the error code 1 is reported and nothing else happens.
void StartHealTool(GKernova& modeler, ToolMode mode);

// Merge doubles: the selection's doubled and overlapping curves and points are merged into the
// first selected group (else the active plane), one undo step; the select tool follows. With an
// empty selection the error code 1 ("Please select objects before operation!") is reported and
// nothing else happens: the running tool stays.
void StartMergeDoublesTool(GKernova& modeler, ToolMode mode);

// Invert. With a selection: every selected object is reversed in selection order in one undo
// step (objects without a direction stay as they are), the model is regenerated and the select
// tool follows. Without one: each click on a curve or path of the active plane reverses it in
// one undo step and the tool starts again for the next click; a click on nothing does nothing.
void StartInvertTool(GKernova& modeler, ToolMode mode);
