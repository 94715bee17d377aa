// The corner tools: the fillet (1103, a tangent arc of a radius), the chamfer (1104, a line
// given by two lengths or a length and an angle) and the relief corner (1105, an arc through
// the corner point itself, so that a round cutter reaches it). Each works between two picked
// elements, which are trimmed or extended to the new element, or at a corner of one path, loop,
// area or form object, whose contour gets the corner element in place.
#pragma once

#include <cstdint>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"
#include "modeler/ToolCallbacks.h"

// Pick filter up to the second pick: lines, arcs, ellipses, Bézier curves, splines, paths and
// loops, and two of the bits every geometric class takes (areas and form objects too).
inline constexpr uint32_t kCornerPickMask = 0x31F006u;

enum class CornerKind { Fillet, Chamfer, Relief };

// Value fields: the radius (fillet, relief) or the first chamfer length in field 1, the chamfer
// angle (degrees) in field 2 and the second chamfer length in field 3.
inline constexpr int kCornerSizeField = 1;
inline constexpr int kChamferAngleField = 2;
inline constexpr int kChamferSecondField = 3;

struct CornerRun : ToolRunState {
    CornerKind kind = CornerKind::Fillet;
    int picked = 0;          // elements picked in two-element mode
    bool cornerMode = false; // the first click was at a corner of one contour
    uint64_t firstId = 0;
    uint64_t secondId = 0;
    GeoVec3 firstPick;
    GeoVec3 secondPick;
    GeoSeg first;
    GeoSeg second;
    // Two-element mode: both elements as the construction trimmed them and the new element.
    GeoSeg firstTrimmed;
    GeoSeg secondTrimmed;
    GeoSeg element;
    // Corner mode: the corner and the whole contour, which receives the corner element.
    GeoVec3 corner;
    GeoSeg contour;
};

void StartFilletTool(GKernova& modeler, ToolMode mode);
void StartChamferTool(GKernova& modeler, ToolMode mode);
void StartReliefCornerTool(GKernova& modeler, ToolMode mode);

// Where a pick on the element counts: a pick on its start moves a tenth into it, one on its end
// a tenth back, so that the side that stays is never in doubt; any other pick stays.
GeoVec3 CornerPickPoint(const GeoVec3& pick, const GeoSeg& element);
