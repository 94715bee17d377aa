// The rules of the edge processing page as plain values: which edge shapes the edge tool allows
// and which fields the user may type, and the chamfer height a V-shaped tool cuts.
#pragma once

#include <cstdint>
#include <optional>

// A chamfer cutter (countersink) or an engraver: its tip angle fixes the chamfer's height.
bool IsVShapedEdgeTool(int32_t toolType);

// The height (Z) of a chamfer of `width` (XY, mm) cut by a V-shaped tool of the tip angle (the
// whole included angle, degrees): width / tan(angle / 2). Nothing for a width or an angle that
// is not greater than 0.
std::optional<double> ChamferHeight(double width, double tipAngleDeg);

// What the page offers for an edge tool type and the operation's edge type (0 none, 1 chamfer,
// 2 fillet).
struct EdgeShapeState {
    bool chamferEnabled = true; // radio "Chamfer"
    bool filletEnabled = true;  // radio "Fillet"
    bool chamferChecked = false;
    bool filletChecked = false;
    bool heightTyped = true; // the chamfer height is typed, not derived from the tool
    bool radiusTyped = true; // the fillet radius is typed, not the tool's
    bool chamferRows = true; // width and height rows shown
    bool filletRows = false; // radius rows shown
    bool multipassRows = true;
};

// A V-shaped tool cuts only chamfers (height derived), a fillet cutter only fillets of its own
// radius, both in one pass; any other tool offers both shapes with typed values and several
// passes. For the other tools the rows follow the edge type: chamfer rows for 0 and 1, fillet
// rows for 2; with type 0 neither radio is checked.
EdgeShapeState EdgeShapeFor(int32_t toolType, int32_t edgeType);
