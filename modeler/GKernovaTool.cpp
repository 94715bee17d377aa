// The tool framework of the model container: the life cycle of the running tool, its
// callbacks, its values, its pick context and its prompt, and the dispatch of tool events.
#include <cmath>

#include "kernel/GeoAbort.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/GTextFormat.h"
#include "model/ProgramOptions.h"
#include "modeler/GKernova.h"

MouseHandlerSet& SelectionModeHandlers() {
    static MouseHandlerSet handlers = MakeSelectionModeHandlers();
    return handlers;
}

MouseHandlerSet& ToolModeHandlers() {
    static MouseHandlerSet handlers = MakeToolModeHandlers();
    return handlers;
}

void ToolTextDefault(GKernova&, const InputPoint& input, std::string& text) {
    if (gProgramOptions.show_coor < 0)
        return;
    const int digits = std::max(0, gProgramOptions.snap_digits);
    text += FormatText("\nX:%.*f\nY:%.*f", digits, input.position.x, digits, input.position.y);
}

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

void GKernova::ClearReferences() {
    firstReference_ = nullptr;
    secondReference_ = nullptr;
    templateHit_.excludedFirst = nullptr;
    templateHit_.excludedSecond = nullptr;
    HitListSetFirstReference(hitList_, 0, nullptr);
    HitListSetSecondReference(hitList_, 0, nullptr);
}

void GKernova::BeginTool(ToolMode mode) {
    GKernovaActivation active(*this);
    toolState_.reset();
    toolMode_ = mode;
    if (GRoot* root = LiveRoot())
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
    ShowStatusText({});
    prompt_.clear();
    if (device_)
        device_->SetPromptText({});
    pickOptions_ &= static_cast<uint8_t>(~0x02);
    if ((toolFlags_ & 0x01) == 0) {
        DeleteGuides();
        DrawToolOverlay();
    }
    selection_->ClearChainContour();
    toolFlags_ = 0;
    clickCount_ = 0;
    dragSubMode_ = GDragMode::Move;
    gAbortRequested.store(0);
    dragBasePoint_ = gUndefinedPoint;
    hoverInfo_.Clear();
    draggedObject_ = nullptr;
}

void GKernova::StartTool(ToolMode mode, ToolRepeatFn repeat) {
    repeatCommand_ = std::move(repeat);
    BeginTool(mode);
}

void GKernova::StartToolWithoutRepeat(ToolMode mode) {
    StartTool(mode, nullptr);
}

void GKernova::StartToolInPlane(ToolMode mode, ToolRepeatFn repeat) {
    if (HasNoActivePlane() && basePlane_)
        SetActivePlane(basePlane_);
    StartTool(mode, std::move(repeat));
}

void GKernova::RestartTool() {
    if (!repeatCommand_)
        return;
    const ToolValues keptValues = toolValues_;
    ToolKeyFn keptKey = keyCallback_;
    // The command may replace itself while it runs: call a copy.
    ToolRepeatFn repeat = repeatCommand_;
    repeat(*this, ToolMode::Repeat);
    toolValues_ = keptValues;
    // A key the tool took on for its fixed values (Tab mirroring a fixed angle) works on
    // before the next click, as the values themselves do.
    if (!keyCallback_)
        keyCallback_ = std::move(keptKey);
}

void GKernova::EndTool() {
    GKernovaActivation active(*this);
    // Dropped first, so that a mode-0 restart below makes a fresh one; a callback running this
    // end keeps its own hold until it returns.
    toolState_.reset();
    DeleteGuides();
    previewCallback_ = nullptr;
    pressOverlay_ = nullptr;
    for (PickHit* hit : {&templateHit_, hitList_.empty() ? nullptr : &hitList_.front()})
        if (hit)
            ResetPickContext(*hit);
    textCallback_ = ToolTextDefault;
    ownTextCallback_ = false;
    ClearReferences();
    ShowStatusText({});
    prompt_.clear();
    if (device_)
        device_->SetPromptText({});
    clickCount_ = 0;
    draggedObject_ = nullptr;
    if (toolMode_ != ToolMode::Repeat)
        toolValues_ = ToolValues::Empty();
    if (GRoot* root = LiveRoot())
        root->RegenerateAll();
    // The picks look at the cached boxes: what the tool made has none yet, and what it changed
    // may have moved out of its old one. Without this, nothing the tool made could be picked
    // until some other command happened to measure the model.
    ModelBox();
    // The mode says what follows the tool; the document's refresh starts it.
    Refresh(static_cast<RefreshKind>(toolMode_), 0);
    DrawToolOverlay();
    toolFlags_ |= 0x01;
    hoverInfo_.Clear();
    // An aborted tool stops for good: no restart and no repeat command left behind that a
    // later end could run.
    if (toolMode_ == ToolMode::Repeat && gAbortRequested.load() == 0)
        RestartTool();
    else
        repeatCommand_ = nullptr;
    gAbortRequested.store(0);
}

void GKernova::EndToolWithMode(ToolMode mode) {
    GKernovaActivation active(*this);
    toolMode_ = mode;
    EndTool();
    if (toolMode_ == ToolMode::ThenSelect)
        StartSelectTool(ToolMode::ThenSelect);
}

void GKernova::FinishWithObject(std::unique_ptr<GObject> object) {
    GKernovaActivation active(*this);
    if (object) {
        BeginChange();
        AddObject(std::move(object));
    }
    EndTool();
}

bool GKernova::FinishWithDialog(std::unique_ptr<GObject> object) {
    GKernovaActivation active(*this);
    if (!object)
        return false;
    // OK confirms whether or not the user changed anything: 1 changed, 2 confirmed unchanged.
    if ((EditObject(object) & 3) != 0 && object) {
        BeginChange();
        AddObject(std::move(object));
        EndTool();
        return true;
    }
    object.reset();
    toolMode_ = ToolMode::ThenSelect;
    EndTool();
    StartSelectTool(ToolMode::ThenSelect);
    return false;
}

bool GKernova::PromptValues(ToolValues&) {
    return false;
}

void GKernova::RefuseEntry(double x, double y) {
    if (toolEventCallback_) {
        StartSelectTool(ToolMode::ThenSelect);
        Refresh(RefreshKind::Select, 0);
    } else {
        SelectLeftUp(x, y, 0);
    }
}

void GKernova::PromptToolValues(double x, double y) {
    GKernovaActivation active(*this);
    ToolValues offered = toolValues_;
    // A lone value is offered as the user's own: typing it fixes it.
    if (offered.lock[0] != 2 && !offered.label[0].empty() && offered.label[1].empty() &&
        offered.label[2].empty())
        offered.lock[0] = 1;
    if (!PromptValues(offered)) {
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
void GKernova::InstallEventCallback(ToolEventFn callback, bool setsToolFlag) {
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

void GKernova::SetToolEventCallback(ToolEventFn callback) {
    InstallEventCallback(std::move(callback), true);
}

void GKernova::SetToolEventCallbackSelecting(ToolEventFn callback) {
    InstallEventCallback(std::move(callback), false);
}

void GKernova::SetToolPreviewCallback(ToolPreviewFn callback) {
    previewCallback_ = std::move(callback);
}

void GKernova::SetToolTextCallback(ToolTextFn callback) {
    ownTextCallback_ = static_cast<bool>(callback);
    textCallback_ = callback ? std::move(callback) : ToolTextFn(ToolTextDefault);
}

void GKernova::SetToolKeyCallback(ToolKeyFn callback) {
    keyCallback_ = std::move(callback);
}

void GKernova::DispatchOverlay(GDevice* device) {
    GKernovaActivation active(*this);
    if (!previewCallback_)
        return;
    ToolPreviewFn callback = previewCallback_;
    callback(*this, InputPointInPlane(), device);
}

void GKernova::CallToolCallback(int click, ToolClick kind) {
    GKernovaActivation active(*this);
    if (!toolEventCallback_)
        return;
    // A copy of the callable: a callback that installs the next phase's callback replaces the
    // one running.
    ToolEventFn callback = toolEventCallback_;
    const InputPoint input = InputPointInPlane();
    callback(*this, input, click, kind);
}

// ---- Tool values -----------------------------------------------------------------------------

void GKernova::SyncAngleValue(int field, double& angle) {
    if (field < 1 || field > ToolValues::kFieldCount)
        return;
    const auto index = static_cast<size_t>(field - 1);
    if (toolValues_.lock[index] <= 0)
        toolValues_.value[index] = angle * kDegreesPerRadian;
    else
        angle = toolValues_.value[index] * kRadiansPerDegree;
}

void GKernova::SyncValue(int field, double& variable) {
    if (field < 1 || field > ToolValues::kFieldCount)
        return;
    const auto index = static_cast<size_t>(field - 1);
    if (toolValues_.lock[index] <= 0)
        toolValues_.value[index] = variable;
    else
        variable = toolValues_.value[index];
}

// ---- Pick context ----------------------------------------------------------------------------

void GKernova::ApplyPickFilter() {
    if (GRoot* root = LiveRoot())
        root->UpdateViewState(ActivePlane(), PickFilter());
}

void GKernova::SetPickFilter(uint32_t mask0, uint32_t mask1) {
    const uint64_t filter = (static_cast<uint64_t>(mask1) << 32) | mask0;
    templateHit_.filterMask = filter;
    if (!hitList_.empty())
        hitList_.front().filterMask = filter;
    ApplyPickFilter();
}

void GKernova::SetBasePickFilter(uint32_t mask0, uint32_t mask1) {
    SetPickFilter(mask0, mask1);
    basePickFilter_ = (static_cast<uint64_t>(mask1) << 32) | mask0;
}

void GKernova::AddPickFilterBits(uint32_t bits) {
    const uint64_t filter = PickFilter() | bits;
    SetPickFilter(static_cast<uint32_t>(filter), static_cast<uint32_t>(filter >> 32));
}

void GKernova::SetHoverDrawMode(int mode) {
    templateHit_.hoverDrawMode = static_cast<int16_t>(mode & 7);
    if (!hitList_.empty())
        hitList_.front().hoverDrawMode = static_cast<int16_t>(mode & 7);
}

int GKernova::HoverDrawMode() const {
    return hitList_.empty() ? templateHit_.hoverDrawMode : hitList_.front().hoverDrawMode;
}

void GKernova::SetReferenceCurveMode(int mode) {
    for (PickHit* hit : {&templateHit_, hitList_.empty() ? nullptr : &hitList_.front()}) {
        if (!hit)
            continue;
        hit->referenceCurveMode = static_cast<int16_t>(mode & 3);
        hit->dragSnapState = 0;
    }
}

int GKernova::ReferenceCurveMode() const {
    return hitList_.empty() ? templateHit_.referenceCurveMode : hitList_.front().referenceCurveMode;
}

void GKernova::SetFirstReference(GObject* object) {
    firstReference_ = object;
    templateHit_.excludedFirst = object;
    HitListSetFirstReference(hitList_, 0, object);
}

void GKernova::SetSecondReference(GObject* object) {
    secondReference_ = object;
    templateHit_.excludedSecond = object;
    HitListSetSecondReference(hitList_, 0, object);
}

void GKernova::SetPickObjects(bool on) {
    pickOptions_ =
        on ? static_cast<uint8_t>(pickOptions_ | 0x01) : static_cast<uint8_t>(pickOptions_ & ~0x01);
}

void GKernova::SetLinkMarks(bool on) {
    pickOptions_ =
        on ? static_cast<uint8_t>(pickOptions_ | 0x02) : static_cast<uint8_t>(pickOptions_ & ~0x02);
}

// ---- Prompt and view -------------------------------------------------------------------------

void GKernova::ShowPrompt(const std::string& text) {
    ShowStatusText(text);
    prompt_ = gProgramOptions.show_command ? text : std::string();
    if (device_)
        device_->SetPromptText(prompt_);
}

void GKernova::EvaluateAndRefresh() {
    GKernovaActivation active(*this);
    if (GRoot* root = LiveRoot())
        root->RegenerateAll();
    Refresh(RefreshKind::Evaluated, 0);
}
