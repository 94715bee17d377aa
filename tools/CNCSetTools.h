// The machining-set tools: one click on a contour makes a milling, engraving, drilling,
// drag-knife or beam set, edited at once in its property dialog; add contours gives a set
// further contours; delete operation (and the general delete on a set) removes a set but keeps
// its contours, links, tabs and leads in a folder named like it.
#pragma once

#include <cstdint>
#include <memory>

#include "modeler/GKernova.h"

class GCNCSet;

// The kinds of machining set the set tools make.
enum class CNCSetKind { Mill, Carve, Bore, Drag, Beam };

// The run of a set tool: which set it makes and whether Shift or Ctrl was held at its click.
struct CNCSetToolRun : ToolRunState {
    CNCSetKind kind = CNCSetKind::Mill;
    bool modifierHeld = false;
};

// The run of add contours between its two clicks: the contour picked first and whether Shift
// or Ctrl was held then.
struct AddContoursRun : ToolRunState {
    uint64_t firstId = 0;
    bool modifierHeld = false;
};

// The set starters (one-shot: a made set ends into the select tool).
void StartMillSetTool(GKernova& modeler, ToolMode mode);
void StartCarveSetTool(GKernova& modeler, ToolMode mode);
void StartBoreSetTool(GKernova& modeler, ToolMode mode);
void StartDragSetTool(GKernova& modeler, ToolMode mode);
void StartBeamSetTool(GKernova& modeler, ToolMode mode);
// With a selection the next click on a set moves the selected objects into it; otherwise the
// first click picks a contour and the second the set it joins (with Shift or Ctrl at the first
// click a link to the contour joins instead).
void StartAddContoursTool(GKernova& modeler, ToolMode mode);
// Each click on a set replaces it by a folder of its children; repeats.
void StartDeleteOperationTool(GKernova& modeler, ToolMode mode);
// Deletes the selection at once as one undo step, then one picked object (a set as delete
// operation does).
void StartDeleteTool(GKernova& modeler, ToolMode mode);

// Puts a new set into the model as one undo step: with the option folder_CAM into the CAM folder
// of the active plane (of the base plane while none is active), else after the set holding the
// current object, else by the insertion rule. With cnc_topology the set becomes a unit.
GCNCSet* CNCSetToolInsertSet(GKernova& modeler, std::unique_ptr<GCNCSet> set);
// Gives the set the contour the object belongs to (its outermost unit around its rigid top):
// the contour itself when it lies in no set and `link` is false, else a new link to it.
void CNCSetToolAddContour(GCNCSet& set, GObject& picked, bool link);
// The set replaced by a group of its name holding its children in order (part of the pending
// change); returns the group.
GObject* ReplaceSetByFolder(GKernova& modeler, GCNCSet& set);
