// The callback kinds of the interactive tools. Every callback receives the modeler first.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class GDevice;
class GObject;
class GKernova;
struct InputPoint;

// The run state of an interactive tool: what one run clicked, derived and reached. The starter
// makes it through GViewController::MakeToolState after BeginTool; the view owns it and drops it
// when the tool ends or another begins, so a new run never sees an old one's points. The
// callbacks hold it weakly (ToolStateCallback) and do nothing once it is gone.
class ToolRunState {
public:
    virtual ~ToolRunState() = default;
};

// What a tool keeps for the whole drawing rather than for one run: the counters that number
// what it places in that drawing. The container makes one of each kind on first use
// (GKernova::DocumentToolMemory) and keeps it as long as the drawing, so two open drawings
// count independently.
class ToolDocumentMemory {
public:
    virtual ~ToolDocumentMemory() = default;
};

// What follows a tool when it ends. The document's refresh after the end reads the same value
// (RefreshKind), so the one-shot modes also name the tool it starts next.
enum class ToolMode : int32_t {
    Repeat = 0,     // the tool starts again through its repeat command, keeping its values
    ThenSelect = 1, // one-shot: the select tool follows
    ThenPlane = 2,  // one-shot: the plane tool follows
};

// What a tool event brings: a new click, or the current click again after the value entry (or
// another service) changed its values.
enum class ToolClick : int32_t {
    New = 0,
    Replay = 1,
};

// A click of the running tool: the input point, the click number (1, 2, ...; 0 on a replay
// before the first click) and whether it is a new click or a replay.
using ToolEventFn = std::function<void(GKernova&, const InputPoint&, int click, ToolClick kind)>;
// Draws the tool's preview for the input point (working-plane coordinates) on every redraw.
using ToolPreviewFn = std::function<void(GKernova&, const InputPoint&, GDevice*)>;
// Appends the tool's parameter text for the input point to the text.
using ToolTextFn = std::function<void(GKernova&, const InputPoint&, std::string&)>;
// A key the view does not handle itself while a tool runs.
using ToolKeyFn = std::function<void(GKernova&, int key, const InputPoint&, GDevice*)>;
// Starts a tool again in the given mode: what a repeating tool's end runs.
using ToolRepeatFn = std::function<void(GKernova&, ToolMode mode)>;
// Receives the object a picking tool was clicked on (null when the model has none by that id):
// the area tool hands its object on through it to whatever the document shows for it.
using PickObjectFn = std::function<void(GObject*)>;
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

// The callback `fn(state, args...)` over the run state, as a callback of the framework's kind:
// it holds the state weakly, so a callback left installed after its run ended does nothing
// (returning a default result) instead of reaching a dropped state. `fn` receives the state as
// a shared pointer, from which it can make the callbacks of the run's next phase.
template <class State, class Fn> auto ToolStateCallback(const std::shared_ptr<State>& state, Fn fn) {
    return [weak = std::weak_ptr<State>(state), fn](auto&&... args) {
        using Result = decltype(fn(std::declval<const std::shared_ptr<State>&>(), args...));
        if (const std::shared_ptr<State> locked = weak.lock())
            return fn(locked, args...);
        return Result();
    };
}
