// The clean-up commands for imported drawings: merging doubled geometry of the selection and
// reversing the direction of curves and paths.
#pragma once

#include "modeler/GKernova.h"

// Pick filter of the interactive invert tool: lines and polylines, arcs, ellipses, Bézier
// curves, splines and paths; loops, areas and forms have no bit in it and cannot be clicked.
inline constexpr uint32_t kInvertPickFilter = 0x11F000;

// Merge doubles: the selection's doubled and overlapping curves and points are merged into the
// first selected group (else the active plane), one undo step; the select tool follows. With an
// empty selection the error code 1 ("Please select objects before operation!") is reported and
// nothing else happens: the running tool stays.
int StartMergeDoublesTool(GKernova& modeler, int mode);

// Invert. With a selection: every selected object is reversed in selection order in one undo
// step (objects without a direction stay as they are), the model is regenerated and the select
// tool follows. Without one: each click on a curve or path of the active plane reverses it in
// one undo step and the tool starts again for the next click; a click on nothing does nothing.
int StartInvertTool(GKernova& modeler, int mode);
