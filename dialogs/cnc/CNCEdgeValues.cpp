// The edge shapes a tool allows and the chamfer height of a V-shaped tool.
#include "dialogs/cnc/CNCEdgeValues.h"

#include <cmath>
#include <numbers>

#include "cncconfig/CNCTool.h"

bool IsVShapedEdgeTool(int32_t toolType) {
    return toolType == CNCToolChamfer || toolType == CNCToolEngraver;
}

// The negated comparisons also turn away NaN, which a plain `<= 0.0` test would let through.
std::optional<double> ChamferHeight(double width, double tipAngleDeg) {
    if (!(width > 0.0) || !(tipAngleDeg > 0.0))
        return std::nullopt;
    // Dividing by 360 instead of 180 halves the angle while converting it to radians: width 2 at
    // 90 degrees gives 2 / tan(45°) = 2, at 60 degrees about 3.46.
    return width / std::tan(tipAngleDeg * std::numbers::pi / 360.0);
}

// Each branch sets only what differs from the struct's defaults; the first two ignore edgeType,
// because the tool alone fixes the shape.
EdgeShapeState EdgeShapeFor(int32_t toolType, int32_t edgeType) {
    EdgeShapeState state;
    if (IsVShapedEdgeTool(toolType)) {
        state.filletEnabled = false;
        state.chamferChecked = true;
        state.heightTyped = false;
        state.multipassRows = false;
    } else if (toolType == CNCToolFillet) {
        state.chamferEnabled = false;
        state.filletChecked = true;
        state.radiusTyped = false;
        state.chamferRows = false;
        state.filletRows = true;
        state.multipassRows = false;
    } else {
        state.chamferChecked = edgeType == 1;
        state.filletChecked = edgeType == 2;
        state.chamferRows = edgeType != 2;
        state.filletRows = edgeType == 2;
    }
    return state;
}
