// The operator tools that change one outline (or the union of the selection): thicken (1274),
// scale about a fixed point (1280) and extract one contour (1282). The operator's value (the
// thickness, the ratio) follows the mouse in the preview and is handed to the operator when the
// click creates it; with form-object mode off the operator becomes the plain area of its result.
// The operand is remembered by id between the clicks. The thicken preview rebuilds its offset
// only when the cursor, the fixed value or the corner mode has changed; a repaint reuses it.
#pragma once

#include <cstdint>

#include "kernel/GeoBer.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

// The value handed to the operators (thickness, ratio); it outlives a run.
extern double gOperatorToolValue;
// Extracts made in this program run; names the next extract.
extern int gExtractCounter;

inline constexpr uint32_t kOutlineOperandPickMask = 0x81E00000u;
inline constexpr int kOperatorValueField = 1;

struct ModifyOperatorRun : ToolRunState {
    uint64_t operandId = 0;
    bool link = false;
    GeoBer region{gUnitZ}; // the operand's outline; empty until one is picked
    GeoVec3 fixPoint = gUndefinedPoint;
    GeoVec3 refPoint = gUndefinedPoint;
    // The thicken preview and what it was built for.
    GeoBer preview{gUnitZ};
    GeoVec3 previewCursor = gUndefinedPoint;
    double previewValue = 0.0;
    bool previewSharp = false;
    int rebuilds = 0;
};

int StartThickenTool(GKernova& modeler, int mode);
int StartScaleOperatorTool(GKernova& modeler, int mode);
int StartExtractTool(GKernova& modeler, int mode);
