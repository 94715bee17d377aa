// The operator tools that change one outline (or the union of the selection): thicken (1274),
// wall (1275, also along an open path), fillets (1276), scale about a fixed point (1280) and
// extract one contour (1282). The operator's value (the
// thickness, the ratio) follows the mouse in the preview and is handed to the operator when the
// click creates it; with form-object mode off the operator becomes the plain area of its result.
// The operand is remembered by id between the clicks. The thicken preview rebuilds its offset
// only when the cursor, the fixed value or the corner mode has changed; a repaint reuses it, and
// so does the wall preview.
#pragma once

#include <cstdint>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

class GDevice;

// The value handed to the operators (thickness, ratio); it outlives a run.
extern double gOperatorToolValue;
// The number that names the next extract of a drawing: 0 in a new drawing, counted per drawing.
struct ExtractNumbering : ToolDocumentMemory {
    int next = 0;
};

inline constexpr int kOperatorValueField = 1;

struct ModifyOperatorRun : ToolRunState {
    uint64_t operandId = 0;
    bool link = false;
    GeoBer region{gUnitZ}; // the operand's outline; empty until one is picked
    GeoSeg segment;        // wall: the operand's contour nearest the pick, as lines and arcs
    GeoVec3 fixPoint = gUndefinedPoint;
    GeoVec3 refPoint = gUndefinedPoint;
    // The thicken preview and what it was built for.
    GeoBer preview{gUnitZ};
    GeoVec3 previewCursor = gUndefinedPoint;
    double previewValue = 0.0;
    bool previewSharp = false;
    int rebuilds = 0;
};

void StartThickenTool(GKernova& modeler, ToolMode mode);
// The operand grown by the cursor's signed distance (or the fixed value), drawn in the preview
// pen; the value goes to gOperatorToolValue.
void ThickenPreview(ModifyOperatorRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
void StartWallTool(GKernova& modeler, ToolMode mode);

// The fillet operator tool. Without a fixed radius a corner is picked and the next click gives
// the radius (0.707 of its distance from the corner): a fillet operator rounds that corner, the
// radius becomes the fixed individual radius and the tool starts again. With any of the three
// radii fixed every click rounds: on a fillet operator of the same individual radius it adds the
// corner nearest the click, on any other outline it makes a new fillet operator with the fixed
// radii (all convex corners, all concave ones) and the corner nearest the click.
struct FilletOperatorRun : ToolRunState {
    uint64_t operandId = 0; // the corner pick's object
    bool link = false;
    GeoBer region{gUnitZ};              // the picked outline; empty until one is picked
    GeoVec3 refPoint = gUndefinedPoint; // the corner pick, or the corner the preview rounds
};
inline constexpr int kFilletIndividualField = 1;
inline constexpr int kFilletConvexField = 2;
inline constexpr int kFilletConcaveField = 3;
void StartFilletOperatorTool(GKernova& modeler, ToolMode mode);
void StartScaleOperatorTool(GKernova& modeler, ToolMode mode);
void StartExtractTool(GKernova& modeler, ToolMode mode);
