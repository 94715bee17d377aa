// The callback kinds of the interactive tools. Every callback receives the modeler first.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class GDevice;
class GKernova;
struct InputPoint;

// A click of the running tool: the input point, the click number (1, 2, ...) and the replay
// flag (0 a new point, 1 the current click again after its values were edited).
using ToolEventFn = std::function<int(GKernova&, const InputPoint&, int click, int replay)>;
// The event hook: what the tool-mode mouse handlers call for each click. The default hook,
// GKernova::DispatchToolEvent, forwards to the tool's ToolEventFn.
using ToolEventHook = ToolEventFn;
// Draws the tool's preview for the input point (working-plane coordinates).
using ToolPreviewFn = std::function<void(GKernova&, const InputPoint&, GDevice*)>;
using OverlayHookFn = ToolPreviewFn;
// Appends the tool's parameter text for the input point to the text.
using ToolTextFn = std::function<void(GKernova&, const InputPoint&, std::string&)>;
// A key the view does not handle itself while a tool runs.
using ValueHookFn = std::function<void(GKernova&, int key, const InputPoint&, GDevice*)>;
using ToolValueFn = ValueHookFn;
// Restarts a tool in the given mode.
using ToolRepeatFn = std::function<int(GKernova&, int mode)>;
using ToolRepeatAction = std::function<void(GKernova&, int mode)>;
// A mouse event at model coordinates x, y with the modifier bits (1 Shift, 2 Ctrl, 4 Alt).
using MouseHandlerFn = std::function<void(GKernova&, double x, double y, int modifiers)>;

// The six mouse handlers in the order the view calls them: move, left button down, drag, left
// button up, double click, right button down. An empty one is skipped.
struct MouseHandlerSet {
    enum Slot { Move = 0, LeftDown, Drag, LeftUp, DoubleClick, RightDown, SlotCount };
    std::array<MouseHandlerFn, SlotCount> handlers;
};

// The handler sets the modeler installs: the selection-mode handlers (no tool event callback)
// and the tool-mode handlers, built once from the mouse handling's sets.
MouseHandlerSet& SelectionModeHandlers();
MouseHandlerSet& ToolModeHandlers();
MouseHandlerSet MakeSelectionModeHandlers();
MouseHandlerSet MakeToolModeHandlers();
