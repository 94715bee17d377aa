// The controller of one drawing view: what a view of a document has of its own beside the
// document's model, undo and services (GKernova). It holds the view's device, the pick and its
// hit list, the hover state with the objects the pick shows in a hover mode, the press and the
// drag, the running tool with its values and callbacks, and the count of the drawn-state changes
// its kept model image is keyed by. It is the device's host: every event of the view reaches
// the document with this controller made the document's current one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kernel/GDragTransform.h"
#include "model/GDevice.h"
#include "model/GObjectDrawn.h"
#include "modeler/GHitList.h"
#include "modeler/GKernova.h"
#include "modeler/InputPoint.h"
#include "modeler/PickFilter.h"
#include "modeler/ToolCallbacks.h"

class GList;
class GObject;

class GViewController final : public GDeviceHost {
public:
    // Every snap kind (the low twelve bits) and every object category.
    static constexpr uint64_t kDefaultPickFilter = 0x2FFFFFFF;

    // A controller of the document's views; the document owns it (GKernova::AddView).
    explicit GViewController(GKernova& document);
    ~GViewController() override;
    GViewController(const GViewController&) = delete;
    GViewController& operator=(const GViewController&) = delete;

    GKernova& Document() const { return document_; }
    // Links controller and device both ways; returns the previous device.
    GDevice* AttachDevice(GDevice* device);
    GDevice* Device() const { return device_; }

    // ---- The pick --------------------------------------------------------------------------

    const PickHitList& HitList() const { return hitList_; }
    const PickHit& TemplateHit() const { return templateHit_; }
    HoverInfo& Hover() { return hoverInfo_; }
    GeoVec3 LastCursor() const { return lastCursor_; }
    uint8_t PickOptions() const { return pickOptions_; }
    void SetReferencePoint(const GeoVec3& point) { templateHit_.referencePoint = point; }
    void SetSecondReferencePoint(const GeoVec3& point) { templateHit_.secondReferencePoint = point; }
    void SetReferenceDirection(const GeoVec3& direction) { templateHit_.referenceDirection = direction; }
    void SetReferenceSegment(const GeoSeg& segment) { templateHit_.referenceSegment = segment; }
    void SetCatchFactor(double factor) { catchFactor_ = factor; }
    uint64_t PickFilter() const { return templateHit_.filterMask; }
    void ResetDragPickFilter() { dragPickFilter_ = kPickAnyGeometry; }
    uint64_t DragPickFilter() const { return dragPickFilter_; }
    uint64_t BasePickFilter() const { return basePickFilter_; }

    // ---- The press and the drag -------------------------------------------------------------

    // The press point of the current left-button press (undefined while none).
    GeoVec3 PressPoint() const { return pressPoint_; }
    GeoVec3 CursorPoint() const { return cursorPoint_; }
    GDragMode DragSubMode() const { return dragSubMode_; }
    void SetDragBasePoint(const GeoVec3& point) { dragBasePoint_ = point; }
    GeoVec3 DragBasePoint() const { return dragBasePoint_; }
    bool IsDragging() const { return (flags_ & kDragging) != 0; }
    GObject* DraggedObject() const { return draggedObject_; }
    const GDragTransform& DragTransform() const { return dragTransform_; }

    // ---- The running tool ------------------------------------------------------------------

    // The run state of the running tool (see ToolRunState): made fresh for this run, replacing
    // any earlier one; the callbacks capture it through ToolStateCallback.
    template <class State> std::shared_ptr<State> MakeToolState() {
        auto state = std::make_shared<State>();
        toolState_ = state;
        return state;
    }
    // The running tool's state when it is of that kind; null when none or another tool runs.
    template <class State> std::shared_ptr<State> ToolState() const {
        return std::dynamic_pointer_cast<State>(toolState_);
    }
    const ToolEventFn& ToolEventHandler() const { return toolEventCallback_; }
    const MouseHandlerSet& MouseHandlers() const { return mouseHandlers_; }
    int ClickCount() const { return clickCount_; }
    // Raises the click count; returns the new count (the event callback receives it).
    int CountClick() { return ++clickCount_; }
    // A tool that begins its click sequence again (0) or takes back a click it refused.
    void SetClickCount(int count) { clickCount_ = count; }
    ToolMode CurrentToolMode() const { return toolMode_; }
    uint8_t ToolFlags() const { return toolFlags_; }
    const std::string& Prompt() const { return prompt_; }
    void SetToolValues(const ToolValues& values) { toolValues_ = values; }
    const ToolValues& CurrentToolValues() const { return toolValues_; }
    ToolValues& CurrentToolValues() { return toolValues_; }
    bool HasToolValues() const { return !toolValues_.label[0].empty(); }

    // ---- The kept model image ---------------------------------------------------------------

    // The drawn-state changes counted for this view: those of its document's objects (see
    // GKernova::NoteDrawnChange). A change made in another document leaves it alone.
    uint64_t DrawnStateChanges() const { return drawnStates_; }
    void NoteDrawnChange() { ++drawnStates_; }
    // Whether the objects show this controller's hover modes now: they do while it is its
    // document's current controller.
    bool HoverModesShown() const { return hoverShown_; }

    // ---- GDeviceHost: each call runs with this controller current --------------------------

    const GModelContainer* Container() const override;
    GDevice* CurrentDevice() const override { return device_; }
    void SetCurrentDevice(GDevice* device) override { device_ = device; }
    bool IsToolRunning() const override { return (flags_ & kToolRunning) != 0; }
    void ComputeModelBox() override;
    void SetPickSwitch(bool on) override;
    void ClearHoverEmphasis() override;
    bool IsOverlayDrawn() const override { return (flags_ & kOverlayDrawn) != 0; }
    void ClearOverlayDrawn() override { flags_ &= static_cast<uint8_t>(~kOverlayDrawn); }
    void OnViewMouseMove(const GeoVec3& point, int buttons, bool leftHeld) override;
    void OnViewLeftDown(const GeoVec3& point, int modifiers) override;
    void OnViewLeftUp(const GeoVec3& point, int modifiers) override;
    void OnViewDoubleClick(const GeoVec3& point, int modifiers) override;
    void OnViewRightDown(const GeoVec3& point, int modifiers) override;
    GeoVec3 ViewInputPoint() const override;
    GeoSeg ViewInputSegment() const override;
    void PlaceCursorAtInput() override;
    void PromptCoordinatesAt(const GeoVec3& point) override;
    void CancelToView() override;
    void CollectHoverLines() override;
    void AddViewGuide(GViewGuideKey key, const GeoVec3& point) override;
    bool DispatchToolKey(int key) override;
    bool HasSelection() const override;
    void BeginSelectionMove() override;
    void MoveSelectionBy(const GeoVec3& vector) override;
    void FinishSelectionMove() override;
    void DeleteSelectionOrAtCursor() override;
    void InvalidateGuideBox() override;
    void DrawViewImages(GDevice& device) override;
    void DrawViewModel(GDevice& device, bool plain) override;
    void DrawViewOverlay(GDevice& device) override;
    void DrawViewHover(GDevice& device) override;
    GViewModelKey ViewModelKey() const override;
    bool HoveredDrawnBoxes(std::vector<GHoveredBox>& boxes) override;
    bool ChangedDrawnBoxes(uint64_t since, std::vector<GBox2>& boxes,
                           std::vector<GObject*>& objects) override;
    void DrawInDocument(const std::function<void()>& draw) override;

private:
    friend class GKernova;

    // The flags of the view (the document's modeler flags of the same bits).
    static constexpr uint8_t kToolRunning = 0x01;
    static constexpr uint8_t kOverlayDrawn = 0x10; // since the last full redraw
    static constexpr uint8_t kDragging = 0x20;
    static constexpr uint8_t kViewFlags = kToolRunning | kOverlayDrawn | kDragging;

    // Back to the state of a new document: no hits, no hover, no tool, no references.
    void Reset();
    // Drops the hit list and the hover state.
    void ResetInputState();
    // Drops the dragged object and the references.
    void ForgetToolObjects();
    // Clears the reference objects of the template, every hit and the modeler's copies.
    void ClearReferences();
    // Back to the normal draw mode for every object the pick highlighted.
    void RestoreHoverModes();
    // The objects of the hover list take their hover modes (shown) or their normal mode while
    // another controller of the document is current; the modes are kept meanwhile.
    void ShowHoverModes(bool shown);
    // Clears every pointer of the controller that points at the object or into its subtree.
    void ForgetObject(const GObject* object);
    // Calls the installed handler of the slot, if any, with the controller current.
    void CallMouseHandler(MouseHandlerSet::Slot slot, const GeoVec3& point, int bits);
    // Whether the hovered objects are drawn over the model (DrawViewHover) rather than in it:
    // there are some, none is or lies in an object a running tool hides, and each one's hover
    // mode shows drawn over its normal drawing.
    bool HoverDrawnOver() const;

    GKernova& document_;
    GDevice* device_ = nullptr; // not owned
    uint8_t flags_ = kOverlayDrawn;
    uint64_t drawnStates_ = 0;

    // Tool state. Every pointer into the model here is cleared by ForgetObject before its
    // object leaves the model, and by the change protocol, undo and redo.
    PickHitList hitList_;
    PickHit templateHit_;
    PickHit pickRecord_; // the record the objects' picks answer into during PickAt
    HoverInfo hoverInfo_;
    std::vector<GObject*> hoverModes_;        // objects given a draw mode by the last pick
    std::vector<GDrawMode> hiddenHoverModes_; // their modes while another controller is current
    bool hoverShown_ = true;
    uint64_t basePickFilter_ = kDefaultPickFilter;
    uint64_t dragPickFilter_ = kPickAnyGeometry;
    uint8_t pickOptions_ = 1; // bit 0: objects are picked; bit 1: link marks
    double catchFactor_ = 1.0;
    GeoVec3 lastCursor_;
    std::string prompt_;
    std::string infoText_;
    uint64_t hoveredId_ = 0;
    GObject* firstReference_ = nullptr;  // in the model
    GObject* secondReference_ = nullptr; // in the model
    GObject* draggedObject_ = nullptr;   // in the model
    // The press of the current left-button press and the cursor since (working-plane
    // coordinates), whether it began on empty space, whether the cursor left the press point,
    // the input point of a tool-mode press and the overlay drawn meanwhile.
    GeoVec3 pressPoint_ = gUndefinedPoint;
    GeoVec3 cursorPoint_ = gUndefinedPoint;
    bool rubberBandPress_ = false;
    bool dragMoved_ = false;
    struct InputPoint toolPressInput_;
    ToolPreviewFn pressOverlay_;
    int32_t clickCount_ = 0;
    ToolMode toolMode_ = ToolMode::Repeat;
    GDragMode dragSubMode_ = GDragMode::Move;
    GeoVec3 dragBasePoint_ = gUndefinedPoint;
    uint8_t toolFlags_ = 0; // bit 0: the last tool ended (guides deleted, overlay drawn)
    double toolScratchValue_ = 0.0;
    GDragTransform dragTransform_;
    ToolValues toolValues_ = ToolValues::Empty();
    MouseHandlerSet mouseHandlers_;
    ToolEventFn toolEventCallback_;
    std::shared_ptr<ToolRunState> toolState_; // dropped by BeginTool and EndTool
    ToolTextFn textCallback_;
    bool ownTextCallback_ = false; // a tool installed its own text callback
    ToolPreviewFn previewCallback_;
    ToolKeyFn keyCallback_;
    ToolRepeatFn repeatCommand_;
    std::unique_ptr<GList> previewList_;
};

// Makes the controller its document's current one and the document the active one for the
// life of the scope (GKernovaActivation); the end of the scope puts the previous controller back.
class GViewActivation {
public:
    explicit GViewActivation(GViewController& view);
    ~GViewActivation();
    GViewActivation(const GViewActivation&) = delete;
    GViewActivation& operator=(const GViewActivation&) = delete;

private:
    GKernovaActivation documentActive_;
    GViewController& view_;
    GViewController* previous_;
};
