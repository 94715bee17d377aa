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

void GKernova::InstallMouseHandlers(const MouseHandlerSet& handlers) {
    view_->mouseHandlers_ = handlers;
}

void GKernova::ClearReferences() {
    view_->ClearReferences();
}

void GKernova::BeginTool(ToolMode mode) {
    GKernovaActivation active(*this);
    view_->toolState_.reset();
    view_->toolMode_ = mode;
    if (GRoot* root = LiveRoot())
        root->SetEmphasised(false);
    view_->flags_ &= static_cast<uint8_t>(~kToolRunning);
    view_->catchFactor_ = 1.0;
    view_->textCallback_ = ToolTextDefault;
    view_->ownTextCallback_ = false;
    view_->previewCallback_ = nullptr;
    view_->keyCallback_ = nullptr;
    view_->toolEventCallback_ = nullptr;
    view_->pressOverlay_ = nullptr;
    InstallMouseHandlers(SelectionModeHandlers());
    for (PickHit* hit :
         {&view_->templateHit_, view_->hitList_.empty() ? nullptr : &view_->hitList_.front()}) {
        if (!hit)
            continue;
        ResetPickContext(*hit);
        hit->referenceCurveMode = 0;
    }
    ClearReferences();
    view_->toolValues_ = ToolValues::Empty();
    ShowStatusText({});
    view_->prompt_.clear();
    if (view_->device_)
        view_->device_->SetPromptText({});
    view_->pickOptions_ &= static_cast<uint8_t>(~0x02);
    if ((view_->toolFlags_ & 0x01) == 0) {
        DeleteGuides();
        DrawToolOverlay();
    }
    selection_->ClearChainContour();
    view_->toolFlags_ = 0;
    view_->clickCount_ = 0;
    view_->dragSubMode_ = GDragMode::Move;
    gAbortRequested.store(0);
    view_->dragBasePoint_ = gUndefinedPoint;
    view_->hoverInfo_.Clear();
    view_->draggedObject_ = nullptr;
}

void GKernova::StartTool(ToolMode mode, ToolRepeatFn repeat) {
    view_->repeatCommand_ = std::move(repeat);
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
    if (!view_->repeatCommand_)
        return;
    const ToolValues keptValues = view_->toolValues_;
    ToolKeyFn keptKey = view_->keyCallback_;
    // The command may replace itself while it runs: call a copy.
    ToolRepeatFn repeat = view_->repeatCommand_;
    repeat(*this, ToolMode::Repeat);
    view_->toolValues_ = keptValues;
    // A key the tool took on for its fixed values (Tab mirroring a fixed angle) works on
    // before the next click, as the values themselves do.
    if (!view_->keyCallback_)
        view_->keyCallback_ = std::move(keptKey);
}

void GKernova::EndTool() {
    GKernovaActivation active(*this);
    // Dropped first, so that a mode-0 restart below makes a fresh one; a callback running this
    // end keeps its own hold until it returns.
    view_->toolState_.reset();
    DeleteGuides();
    view_->previewCallback_ = nullptr;
    view_->pressOverlay_ = nullptr;
    for (PickHit* hit : {&view_->templateHit_, view_->hitList_.empty() ? nullptr : &view_->hitList_.front()})
        if (hit)
            ResetPickContext(*hit);
    view_->textCallback_ = ToolTextDefault;
    view_->ownTextCallback_ = false;
    ClearReferences();
    ShowStatusText({});
    view_->prompt_.clear();
    if (view_->device_)
        view_->device_->SetPromptText({});
    view_->clickCount_ = 0;
    view_->draggedObject_ = nullptr;
    if (view_->toolMode_ != ToolMode::Repeat)
        view_->toolValues_ = ToolValues::Empty();
    if (GRoot* root = LiveRoot())
        root->RegenerateAll();
    // The picks look at the cached boxes: what the tool made has none yet, and what it changed
    // may have moved out of its old one. Without this, nothing the tool made could be picked
    // until some other command happened to measure the model.
    ModelBox();
    // The mode says what follows the tool; the document's refresh starts it.
    Refresh(static_cast<RefreshKind>(view_->toolMode_), 0);
    DrawToolOverlay();
    view_->toolFlags_ |= 0x01;
    view_->hoverInfo_.Clear();
    // An aborted tool stops for good: no restart and no repeat command left behind that a
    // later end could run.
    if (view_->toolMode_ == ToolMode::Repeat && gAbortRequested.load() == 0)
        RestartTool();
    else
        view_->repeatCommand_ = nullptr;
    gAbortRequested.store(0);
}

void GKernova::EndToolWithMode(ToolMode mode) {
    GKernovaActivation active(*this);
    view_->toolMode_ = mode;
    EndTool();
    if (view_->toolMode_ == ToolMode::ThenSelect)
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
    view_->toolMode_ = ToolMode::ThenSelect;
    EndTool();
    StartSelectTool(ToolMode::ThenSelect);
    return false;
}

bool GKernova::PromptValues(ToolValues&) {
    return false;
}

void GKernova::RefuseEntry(double x, double y) {
    if (view_->toolEventCallback_) {
        StartSelectTool(ToolMode::ThenSelect);
        Refresh(RefreshKind::Select, 0);
    } else {
        SelectLeftUp(x, y, 0);
    }
}

void GKernova::PromptToolValues(double x, double y) {
    GKernovaActivation active(*this);
    ToolValues offered = view_->toolValues_;
    // A lone value is offered as the user's own: typing it fixes it.
    if (offered.lock[0] != 2 && !offered.label[0].empty() && offered.label[1].empty() &&
        offered.label[2].empty())
        offered.lock[0] = 1;
    if (!PromptValues(offered)) {
        RefuseEntry(x, y);
        return;
    }
    view_->toolValues_.StoreEntered(offered);
    CallToolCallback(view_->clickCount_, ToolClick::Replay);
    if (view_->draggedObject_ && BeginDrag()) {
        GDragTransformApplyInput(view_->dragTransform_, view_->toolValues_.value[0],
                                 view_->toolValues_.value[1]);
        ApplyDragMove();
        view_->dragMoved_ = true; // the release finishes a drag, it is no click
        SelectLeftUp(x, y, 0);
    }
}

// ---- Callback installers ---------------------------------------------------------------------

// Without a callback the selection-mode handlers return and the tool-running flag clears; with
// one the tool-mode handlers (no double click) come in and the flag follows `setsToolFlag`.
void GKernova::InstallEventCallback(ToolEventFn callback, bool setsToolFlag) {
    view_->toolEventCallback_ = std::move(callback);
    const bool toolMode = static_cast<bool>(view_->toolEventCallback_);
    MouseHandlerSet handlers = toolMode ? ToolModeHandlers() : SelectionModeHandlers();
    if (toolMode)
        handlers.handlers[MouseHandlerSet::DoubleClick] = nullptr;
    InstallMouseHandlers(handlers);
    if (toolMode && setsToolFlag)
        view_->flags_ |= kToolRunning;
    else
        view_->flags_ &= static_cast<uint8_t>(~kToolRunning);
}

void GKernova::SetToolEventCallback(ToolEventFn callback) {
    InstallEventCallback(std::move(callback), true);
}

void GKernova::SetToolEventCallbackSelecting(ToolEventFn callback) {
    InstallEventCallback(std::move(callback), false);
}

void GKernova::SetToolPreviewCallback(ToolPreviewFn callback) {
    view_->previewCallback_ = std::move(callback);
}

void GKernova::SetToolTextCallback(ToolTextFn callback) {
    view_->ownTextCallback_ = static_cast<bool>(callback);
    view_->textCallback_ = callback ? std::move(callback) : ToolTextFn(ToolTextDefault);
}

void GKernova::SetToolKeyCallback(ToolKeyFn callback) {
    view_->keyCallback_ = std::move(callback);
}

void GKernova::DispatchOverlay(GDevice* device) {
    GKernovaActivation active(*this);
    if (!view_->previewCallback_)
        return;
    ToolPreviewFn callback = view_->previewCallback_;
    callback(*this, InputPointInPlane(), device);
}

void GKernova::CallToolCallback(int click, ToolClick kind) {
    GKernovaActivation active(*this);
    if (!view_->toolEventCallback_)
        return;
    // A copy of the callable: a callback that installs the next phase's callback replaces the
    // one running.
    ToolEventFn callback = view_->toolEventCallback_;
    const InputPoint input = InputPointInPlane();
    callback(*this, input, click, kind);
}

// ---- Tool values -----------------------------------------------------------------------------

void GKernova::SyncAngleValue(int field, double& angle) {
    if (field < 1 || field > ToolValues::kFieldCount)
        return;
    const auto index = static_cast<size_t>(field - 1);
    if (view_->toolValues_.lock[index] <= 0)
        view_->toolValues_.value[index] = angle * kDegreesPerRadian;
    else
        angle = view_->toolValues_.value[index] * kRadiansPerDegree;
}

void GKernova::SyncValue(int field, double& variable) {
    if (field < 1 || field > ToolValues::kFieldCount)
        return;
    const auto index = static_cast<size_t>(field - 1);
    if (view_->toolValues_.lock[index] <= 0)
        view_->toolValues_.value[index] = variable;
    else
        variable = view_->toolValues_.value[index];
}

// ---- Pick context ----------------------------------------------------------------------------

void GKernova::ApplyPickFilter() {
    if (GRoot* root = LiveRoot())
        root->UpdateViewState(ActivePlane(), view_->PickFilter());
}

void GKernova::SetPickFilter(uint32_t mask0, uint32_t mask1) {
    const uint64_t filter = (static_cast<uint64_t>(mask1) << 32) | mask0;
    view_->templateHit_.filterMask = filter;
    if (!view_->hitList_.empty())
        view_->hitList_.front().filterMask = filter;
    ApplyPickFilter();
}

void GKernova::SetBasePickFilter(uint32_t mask0, uint32_t mask1) {
    SetPickFilter(mask0, mask1);
    view_->basePickFilter_ = (static_cast<uint64_t>(mask1) << 32) | mask0;
}

void GKernova::AddPickFilterBits(uint32_t bits) {
    const uint64_t filter = view_->PickFilter() | bits;
    SetPickFilter(static_cast<uint32_t>(filter), static_cast<uint32_t>(filter >> 32));
}

void GKernova::SetHoverDrawMode(int mode) {
    view_->templateHit_.hoverDrawMode = static_cast<int16_t>(mode & 7);
    if (!view_->hitList_.empty())
        view_->hitList_.front().hoverDrawMode = static_cast<int16_t>(mode & 7);
}

int GKernova::HoverDrawMode() const {
    return view_->hitList_.empty() ? view_->templateHit_.hoverDrawMode
                                   : view_->hitList_.front().hoverDrawMode;
}

void GKernova::SetReferenceCurveMode(int mode) {
    for (PickHit* hit :
         {&view_->templateHit_, view_->hitList_.empty() ? nullptr : &view_->hitList_.front()}) {
        if (!hit)
            continue;
        hit->referenceCurveMode = static_cast<int16_t>(mode & 3);
        hit->dragSnapState = 0;
    }
}

int GKernova::ReferenceCurveMode() const {
    return view_->hitList_.empty() ? view_->templateHit_.referenceCurveMode
                                   : view_->hitList_.front().referenceCurveMode;
}

void GKernova::SetFirstReference(GObject* object) {
    view_->firstReference_ = object;
    view_->templateHit_.excludedFirst = object;
    HitListSetFirstReference(view_->hitList_, 0, object);
}

void GKernova::SetSecondReference(GObject* object) {
    view_->secondReference_ = object;
    view_->templateHit_.excludedSecond = object;
    HitListSetSecondReference(view_->hitList_, 0, object);
}

void GKernova::SetPickObjects(bool on) {
    view_->pickOptions_ = on ? static_cast<uint8_t>(view_->pickOptions_ | 0x01)
                             : static_cast<uint8_t>(view_->pickOptions_ & ~0x01);
}

void GKernova::SetLinkMarks(bool on) {
    view_->pickOptions_ = on ? static_cast<uint8_t>(view_->pickOptions_ | 0x02)
                             : static_cast<uint8_t>(view_->pickOptions_ & ~0x02);
}

// ---- Prompt and view -------------------------------------------------------------------------

void GKernova::ShowPrompt(const std::string& text) {
    ShowStatusText(text);
    view_->prompt_ = gProgramOptions.show_command ? text : std::string();
    if (view_->device_)
        view_->device_->SetPromptText(view_->prompt_);
}

void GKernova::EvaluateAndRefresh() {
    GKernovaActivation active(*this);
    if (GRoot* root = LiveRoot())
        root->RegenerateAll();
    Refresh(RefreshKind::Evaluated, 0);
}
