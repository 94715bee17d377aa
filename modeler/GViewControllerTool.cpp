// The tool framework of a view: the life cycle of the running tool, its callbacks, its values
// and the dispatch of tool events.
#include <cmath>

#include "kernel/GeoAbort.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/ProgramOptions.h"
#include "modeler/GKernova.h"
#include "modeler/GViewController.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The tool's state of the pick context at a start or an end: hover mode 2, no drag snap, no
// reference points or direction.
void ResetPickContext(PickHit& hit) {
    hit.hoverDrawMode = 2;
    hit.dragSnapState = 0;
    hit.referencePoint = gUndefinedPoint;
    hit.secondReferencePoint = gUndefinedPoint;
    hit.referenceDirection = GeoVec3{};
}

} // namespace

// ---- Life cycle ------------------------------------------------------------------------------

void GViewController::InstallMouseHandlers(const MouseHandlerSet& handlers) {
    mouseHandlers_ = handlers;
}

void GViewController::BeginTool(ToolMode mode) {
    GViewActivation active(*this);
    toolState_.reset();
    toolMode_ = mode;
    if (GRoot* root = document_.LiveRoot())
        root->SetEmphasised(false);
    flags_ &= static_cast<uint8_t>(~kToolRunning);
    catchFactor_ = 1.0;
    textCallback_ = ToolTextDefault;
    ownTextCallback_ = false;
    previewCallback_ = nullptr;
    keyCallback_ = nullptr;
    toolEventCallback_ = nullptr;
    pressOverlay_ = nullptr;
    InstallMouseHandlers(SelectionModeHandlers());
    for (PickHit* hit : {&templateHit_, hitList_.empty() ? nullptr : &hitList_.front()}) {
        if (!hit)
            continue;
        ResetPickContext(*hit);
        hit->referenceCurveMode = 0;
    }
    ClearReferences();
    toolValues_ = ToolValues::Empty();
    document_.ShowStatusText({});
    prompt_.clear();
    if (device_)
        device_->SetPromptText({});
    pickOptions_ &= static_cast<uint8_t>(~0x02);
    if ((toolFlags_ & 0x01) == 0) {
        document_.DeleteGuides();
        DrawToolOverlay();
    }
    document_.Selection().ClearChainContour();
    toolFlags_ = 0;
    clickCount_ = 0;
    dragSubMode_ = GDragMode::Move;
    gAbortRequested.store(0);
    dragBasePoint_ = gUndefinedPoint;
    hoverInfo_.Clear();
    draggedObject_ = nullptr;
}

void GViewController::StartTool(ToolMode mode, ToolRepeatFn repeat) {
    repeatCommand_ = std::move(repeat);
    BeginTool(mode);
}

void GViewController::StartToolWithoutRepeat(ToolMode mode) {
    StartTool(mode, nullptr);
}

void GViewController::StartToolInPlane(ToolMode mode, ToolRepeatFn repeat) {
    if (document_.HasNoActivePlane() && document_.BasePlane())
        document_.SetActivePlane(document_.BasePlane());
    StartTool(mode, std::move(repeat));
}

void GViewController::RestartTool() {
    if (!repeatCommand_)
        return;
    const ToolValues keptValues = toolValues_;
    ToolKeyFn keptKey = keyCallback_;
    // The command may replace itself while it runs: call a copy.
    ToolRepeatFn repeat = repeatCommand_;
    repeat(document_, ToolMode::Repeat);
    toolValues_ = keptValues;
    // A key the tool took on for its fixed values (Tab mirroring a fixed angle) works on
    // before the next click, as the values themselves do.
    if (!keyCallback_)
        keyCallback_ = std::move(keptKey);
}

void GViewController::EndTool() {
    GViewActivation active(*this);
    // Taken before the regeneration below, a long operation that starts by clearing the flag.
    const bool abortedBefore = gAbortRequested.load() != 0;
    // Dropped first, so that a mode-0 restart below makes a fresh one; a callback running this
    // end keeps its own hold until it returns.
    toolState_.reset();
    document_.DeleteGuides();
    previewCallback_ = nullptr;
    pressOverlay_ = nullptr;
    for (PickHit* hit : {&templateHit_, hitList_.empty() ? nullptr : &hitList_.front()})
        if (hit)
            ResetPickContext(*hit);
    textCallback_ = ToolTextDefault;
    ownTextCallback_ = false;
    ClearReferences();
    document_.ShowStatusText({});
    prompt_.clear();
    if (device_)
        device_->SetPromptText({});
    clickCount_ = 0;
    draggedObject_ = nullptr;
    if (toolMode_ != ToolMode::Repeat)
        toolValues_ = ToolValues::Empty();
    if (GRoot* root = document_.LiveRoot())
        root->RegenerateAll();
    // The picks look at the cached boxes: what the tool made has none yet, and what it changed
    // may have moved out of its old one. Without this, nothing the tool made could be picked
    // until some other command happened to measure the model.
    document_.ModelBox();
    // The mode says what follows the tool; the document's refresh starts it.
    document_.Refresh(static_cast<RefreshKind>(toolMode_), 0);
    DrawToolOverlay();
    toolFlags_ |= 0x01;
    hoverInfo_.Clear();
    // An aborted tool stops for good: no restart and no repeat command left behind that a
    // later end could run.
    if (toolMode_ == ToolMode::Repeat && !abortedBefore && gAbortRequested.load() == 0)
        RestartTool();
    else
        repeatCommand_ = nullptr;
    gAbortRequested.store(0);
}

void GViewController::EndToolWithMode(ToolMode mode) {
    GViewActivation active(*this);
    toolMode_ = mode;
    EndTool();
    if (toolMode_ == ToolMode::ThenSelect)
        document_.StartSelectTool(ToolMode::ThenSelect);
}

void GViewController::RefuseEntry(double x, double y) {
    if (toolEventCallback_) {
        document_.StartSelectTool(ToolMode::ThenSelect);
        document_.Refresh(RefreshKind::Select, 0);
    } else {
        SelectLeftUp(x, y, 0);
    }
}

void GViewController::PromptToolValues(double x, double y) {
    GViewActivation active(*this);
    ToolValues offered = toolValues_;
    // A lone value is offered as the user's own: typing it fixes it.
    if (offered.lock[0] != 2 && !offered.label[0].empty() && offered.label[1].empty() &&
        offered.label[2].empty())
        offered.lock[0] = 1;
    if (!document_.PromptValues(offered)) {
        RefuseEntry(x, y);
        return;
    }
    toolValues_.StoreEntered(offered);
    CallToolCallback(clickCount_, ToolClick::Replay);
    if (draggedObject_ && BeginDrag()) {
        GDragTransformApplyInput(dragTransform_, toolValues_.value[0], toolValues_.value[1]);
        ApplyDragMove();
        dragMoved_ = true; // the release finishes a drag, it is no click
        SelectLeftUp(x, y, 0);
    }
}

// ---- Callback installers ---------------------------------------------------------------------

// Without a callback the selection-mode handlers return and the tool-running flag clears; with
// one the tool-mode handlers (no double click) come in and the flag follows `setsToolFlag`.
void GViewController::InstallEventCallback(ToolEventFn callback, bool setsToolFlag) {
    toolEventCallback_ = std::move(callback);
    const bool toolMode = static_cast<bool>(toolEventCallback_);
    MouseHandlerSet handlers = toolMode ? ToolModeHandlers() : SelectionModeHandlers();
    if (toolMode)
        handlers.handlers[MouseHandlerSet::DoubleClick] = nullptr;
    InstallMouseHandlers(handlers);
    if (toolMode && setsToolFlag)
        flags_ |= kToolRunning;
    else
        flags_ &= static_cast<uint8_t>(~kToolRunning);
}

void GViewController::SetToolEventCallback(ToolEventFn callback) {
    InstallEventCallback(std::move(callback), true);
}

void GViewController::SetToolEventCallbackSelecting(ToolEventFn callback) {
    InstallEventCallback(std::move(callback), false);
}

void GViewController::SetToolPreviewCallback(ToolPreviewFn callback) {
    previewCallback_ = std::move(callback);
}

void GViewController::SetToolTextCallback(ToolTextFn callback) {
    ownTextCallback_ = static_cast<bool>(callback);
    textCallback_ = callback ? std::move(callback) : ToolTextFn(ToolTextDefault);
}

void GViewController::SetToolKeyCallback(ToolKeyFn callback) {
    keyCallback_ = std::move(callback);
}

void GViewController::DispatchOverlay(GDevice* device) {
    GViewActivation active(*this);
    if (!previewCallback_)
        return;
    ToolPreviewFn callback = previewCallback_;
    callback(document_, InputPointInPlane(), device);
}

void GViewController::CallToolCallback(int click, ToolClick kind) {
    GViewActivation active(*this);
    if (!toolEventCallback_)
        return;
    // A copy of the callable: a callback that installs the next phase's callback replaces the
    // one running.
    ToolEventFn callback = toolEventCallback_;
    const InputPoint input = InputPointInPlane();
    callback(document_, input, click, kind);
}

// ---- Tool values -----------------------------------------------------------------------------

void GViewController::SyncAngleValue(int field, double& angle) {
    if (field < 1 || field > ToolValues::kFieldCount)
        return;
    const auto index = static_cast<size_t>(field - 1);
    if (toolValues_.lock[index] <= 0)
        toolValues_.value[index] = angle * kDegreesPerRadian;
    else
        angle = toolValues_.value[index] * kRadiansPerDegree;
}

void GViewController::SyncValue(int field, double& variable) {
    if (field < 1 || field > ToolValues::kFieldCount)
        return;
    const auto index = static_cast<size_t>(field - 1);
    if (toolValues_.lock[index] <= 0)
        toolValues_.value[index] = variable;
    else
        variable = toolValues_.value[index];
}
