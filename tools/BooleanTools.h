// The boolean operator tools (union 1270, subtraction 1271, intersection 1272) and resolve
// (1290), with what every operator tool shares: the operand region of the selection, the region
// of a picked object's rigid top, the preview of a region, the operand placement and the
// conversion of an operator into the plain area of its result when form-object mode is off.
//
// A boolean started with a selection combines the selected closed outlines at once: in
// form-object mode into one operator of them, else into a plain loop or area. Without a
// selection it combines two picked objects. Picked objects are remembered by id between the
// clicks, so an undo or a regeneration between them never leaves a dangling pointer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kernel/GeoBer.h"
#include "modeler/GKernova.h"

class GDevice;
class GOperator;

// The operator settings are fields of the program options and are stored with them in the
// options file: `parametric`, the operator commands make parametric operators (copied into
// form-object mode by the command list before their tools start), and `delete_bool`, a plain
// boolean removes its operands instead of switching them off.
extern bool& gOperatorsParametric;
extern bool& gOperatorsDeleteOperands;

inline constexpr uint32_t kBooleanPickMask = 0x85E00000u;
inline constexpr uint32_t kOperatorPickMask = 0x1000000u;

enum class BooleanMode { Union = 0, Subtraction = 1, Intersection = 2 };

struct BooleanRun : ToolRunState {
    BooleanMode mode = BooleanMode::Union;
    uint64_t firstId = 0;
    bool linkFirst = false;
};

void StartUnionTool(GKernova& modeler, ToolMode mode);
void StartSubtractTool(GKernova& modeler, ToolMode mode);
void StartIntersectTool(GKernova& modeler, ToolMode mode);
void StartResolveTool(GKernova& modeler, ToolMode mode);

// The union of the regions of the selected objects in selection order, stopping at the first
// entry without an object; empty (normal +Z) without a selection.
GeoBer SelectionRegion(GKernova& modeler);
// A copy of the region of the object's rigid top (the object itself when it has none) and the
// id of the object the region belongs to.
GeoBer RigidTopRegion(GObject& object, uint64_t& usedId);
// Draws the region's contours in the device's pen, holes in a lightened copy of it; the pen is
// put back afterwards.
void DrawRegionPreview(GDevice& device, const GeoBer& region);

// Puts the operands of the operator back into the model where it stood, in order and switched
// on, and deletes the operator. The caller brackets it with the change protocol.
void ResolveOperator(GKernova& modeler, GOperator& op);

// Where an operator built on a picked object goes. With the link flag the operand is a new link
// to the object, which stays as it is; without it a placeholder takes the object's place in its
// list and the object itself becomes the operand. `Finish` puts the finished operator where the
// placeholder stands (or adds it), and hands it back.
class OperandPlacement {
public:
    // holdPlace false: without the link flag the object is only moved into the operator, and
    // another operand's placement says where the operator goes.
    OperandPlacement(GKernova& modeler, GObject& object, bool link, bool holdPlace = true);
    OperandPlacement(const OperandPlacement&) = delete;
    OperandPlacement& operator=(const OperandPlacement&) = delete;
    // The object or the link that the operator's constructor takes.
    GObject* Operand() const { return operand_; }
    bool HoldsPlace() const { return placeholder_ != nullptr; }
    GObject* Finish(std::unique_ptr<GObject> op);
    // The operator refused the operand: the placeholder (or the link) goes, the object stays.
    void Cancel();
    // The operator took the operand into its operand list.
    bool TakenBy(const GOperator& op) const;

private:
    GKernova& modeler_;
    GObject* operand_ = nullptr;
    GObject* placeholder_ = nullptr;
    bool wasCurrent_ = false;
};

// A finished operator as the model takes it: a copy with its own new id (and its default name
// when it has none) whose operands keep theirs. A container gives an object without id new ids
// throughout, and the tools remember operands by id.
std::unique_ptr<GObject> WithOwnId(const GOperator& op);
// In form-object mode the operator as WithOwnId gives it; otherwise the plain area of its
// result with its name and pen (null when it has no result), its operands deleted with it.
std::unique_ptr<GObject> OperatorOrPlainArea(GKernova& modeler, std::unique_ptr<GOperator> op);

// One of the keys (the model layer's modifier bits) is held at the device's last mouse event:
// the link flag of a pick (Shift or Ctrl), the sharp corners of a creating click (Shift).
bool ModifierHeld(const GKernova& modeler, int keys);

// The boolean of two regions by mode, with the kernel's report.
GeoBoolResult CombineRegions(const GeoBer& a, const GeoBer& b, BooleanMode mode);
// The boolean of all the regions in order (the first minus the union of the rest for a
// subtraction), combined in pairs level by level; stops at an abort or an incomplete step,
// which the report says.
GeoBoolResult CombineAllRegions(std::vector<GeoBer> regions, BooleanMode mode);
