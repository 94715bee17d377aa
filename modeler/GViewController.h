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
    // The document's flags with this view's (kToolRunning, kOverlayDrawn, kDragging).
    uint8_t ModelerFlags() const;

    // ---- Drawing into the view -------------------------------------------------------------

    void SetDeviceGrid(int kind, double spacing, uint8_t flag);
    void Redraw();
    // Draws the live model and the preview list on the device, in the document's layers and
    // drawing style: DrawToolModel, then DrawToolOverlayTop.
    void DrawToolOverlay();
    // The live model, without the running tool's reference objects.
    void DrawToolModel();
    // What is drawn over the model: the preview list, the tool's overlay hook or preview, the
    // input point's marker.
    void DrawToolOverlayTop();
    void DrawImages();
    // Runs the tool's preview with the current input point (working frame), as a redraw does.
    void DispatchOverlay(GDevice* device);

    // ---- Picking and snapping --------------------------------------------------------------

    // Picks at the cursor (view coordinates): the best nine hits with their snapped points;
    // returns the head, the input point. Nothing changes while the hover list is shown.
    const PickHit* PickAt(double x, double y);
    // The device's pick size times the catch factor; the options' snap_radius without a device.
    double CatchRadius() const;
    // An empty hit list whose head is the tool's pick context; hover highlight and text cleared.
    void ResetInput();
    // The head as an input point (the template without a list) with the tool's values.
    struct InputPoint GetInputPoint() const;
    // GetInputPoint expressed in the document's working frame.
    struct InputPoint InputPointInPlane() const;
    // Grid-rounded x and y when the device's grid switch is on.
    GeoVec3 GridSnap(const GeoVec3& point) const;
    // Places the text at the head's point as the view's hover text.
    void SetInfoText(const std::string& text);
    // The hover list of the current hits; picking stands still until a press takes a line.
    void ShowHoverList();
    // Shows the prompt in the status bar and, with the options' show_command, in the view.
    void ShowPrompt(const std::string& text);

    // The pick context of the running tool (template and current head).
    void SetPickFilter(uint32_t mask0, uint32_t mask1);
    void SetBasePickFilter(uint32_t mask0, uint32_t mask1);
    void AddPickFilterBits(uint32_t bits);
    void SetHoverDrawMode(int mode);
    int HoverDrawMode() const;
    void SetReferenceCurveMode(int mode);
    int ReferenceCurveMode() const;
    void SetFirstReference(GObject* object);
    void SetSecondReference(GObject* object);
    void SetPickObjects(bool on);
    void SetLinkMarks(bool on);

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

    // Move, rotate about the base point, or scale about it. The tool's values follow: the
    // move in two always-fixed fields, or the angle (degrees) or the factor in a free field 1
    // that the drag fills and the user may fix by typing.
    void SetDragSubMode(GDragMode mode);
    // Once per drag: one change begins, the object is found again, the drag filter and the
    // edit guides (move) or the rotation guides come in. False for the base plane, and for any
    // plane while a plane is active.
    bool BeginDrag();
    // Applies the drag transform's last step to the dragged object, or to the whole selection
    // when the dragged object is selected.
    void ApplyDragMove();
    void EndDragHighlight();
    bool IsDragPending() const;
    bool MovedBeyondCatchRadius() const;

    // ---- Mouse handlers ----------------------------------------------------------------------
    // x and y are view coordinates; modifiers the bits Shift 1, Ctrl 2, Alt 4 (for the move
    // handlers the held buttons).

    // The selection-mode handlers: a click selects the object under the cursor (alone without
    // modifiers, added with Shift alone, toggled otherwise; a plane never), a press on empty
    // space draws a rubber band that selects with the same modifiers on release.
    void SelectMove(double x, double y, int buttons);
    void SelectLeftDown(double x, double y, int modifiers);
    void SelectDrag(double x, double y, int modifiers);
    void SelectLeftUp(double x, double y, int modifiers);
    void SelectDoubleClick(double x, double y, int modifiers);
    void SelectRightDown(double x, double y, int modifiers);
    // The tool-mode handlers: the press takes the input point, the release hands it to the
    // running tool as the next click (with the unit drag direction when the cursor moved).
    void ToolMove(double x, double y, int buttons);
    void ToolLeftDown(double x, double y, int modifiers);
    void ToolDrag(double x, double y, int modifiers);
    void ToolLeftUp(double x, double y, int modifiers);
    void ToolRightDown(double x, double y, int modifiers);
    // Deletes the object of the current input point unless it is the live root or the base
    // plane, and ends the tool.
    void DeleteObjectAtPoint();
    // The coordinate entry: a typed point is the running tool's next click, or finishes a drag.
    void PromptCoordinates(double x, double y);
    // The right-button value entry: confirmed values are stored and the running tool gets its
    // current click again (click count unchanged, a replay); cancelled, the select tool follows.
    void PromptToolValues(double x, double y);

    // ---- The running tool ------------------------------------------------------------------
    // A tool is started by a starter (which calls BeginTool first), lives through its
    // callbacks and ends with EndTool, which restarts a repeating tool through its repeat
    // command with the values the user last had, unless gAbortRequested is set.

    // Ends the previous tool's leftovers and installs no callback but the default text.
    void BeginTool(ToolMode mode);
    // BeginTool with the command a repeating tool's end runs again (none: no repeat).
    void StartTool(ToolMode mode, ToolRepeatFn repeat);
    void StartToolWithoutRepeat(ToolMode mode = ToolMode::ThenSelect);
    // The same after making the base plane active when no plane is.
    void StartToolInPlane(ToolMode mode, ToolRepeatFn repeat);
    void EndTool();
    // Sets the tool mode, ends the tool and for ThenSelect starts the select tool.
    void EndToolWithMode(ToolMode mode);
    // The running tool's callbacks, one of each kind; installing one replaces the one before.
    // The event callback brings in the tool-mode mouse handlers and sets the tool-running flag;
    // none brings back the selection-mode handlers.
    void SetToolEventCallback(ToolEventFn callback);
    // As SetToolEventCallback for the path-selection handler, which keeps the tool-running
    // flag clear.
    void SetToolEventCallbackSelecting(ToolEventFn callback);
    // Draws the tool's preview on every redraw (DrawToolOverlay).
    void SetToolPreviewCallback(ToolPreviewFn callback);
    void SetToolTextCallback(ToolTextFn callback);
    // Receives the keys the view leaves to the tool. A repeating tool keeps its key callback
    // when it starts again, unless its starter installs another.
    void SetToolKeyCallback(ToolKeyFn callback);
    // Sends the current input point (working frame) to the event callback; nothing without
    // one.
    void CallToolCallback(int click, ToolClick kind);
    // Field 1..4: a free field shows the variable (radians) in degrees; a fixed field sets it.
    void SyncAngleValue(int field, double& angle);
    void SyncValue(int field, double& variable);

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
    // The hover modes are set again on every move; the view learns of them from ViewModelKey,
    // not from the count of drawn changes.
    void SetHoverMode(GObject* object, GDrawMode mode);
    // A press while the hover list is shown takes the chosen line's hit (the list cut down to
    // it), or a free point at the cursor when none is chosen; the list goes. False when no
    // hover list was shown.
    bool TakeHoverChoice(double x, double y);
    // A refused value or coordinate entry: a running tool is cancelled for the select tool,
    // else the press ends at the cursor.
    void RefuseEntry(double x, double y);
    // A temporary overlay drawn instead of the tool's preview for the length of a press;
    // RestoreSavedOverlay drops it.
    void InstallPressOverlay(ToolPreviewFn overlay);
    void RestoreSavedOverlay();
    // The temporary overlays of a press: the tool-mode press (reference-curve snap of the drag)
    // and the rubber band.
    void DrawPressOverlay(GDevice* device, const InputPoint& current);
    void DrawRubberBand(GDevice* device);
    // The selection-mode drag after BeginDrag: the current point and the drag's step applied.
    void TrackDrag(double x, double y);
    // The drag transform's last step as a request to the objects.
    TransformRequest DragStepRequest() const;
    void InstallMouseHandlers(const MouseHandlerSet& handlers);
    void InstallEventCallback(ToolEventFn callback, bool setsToolFlag);
    // After a pick: the hit that an object's own pick left in the record, when the list lacks it.
    void TakeRecordHit();
    void PrepareFreePoint();
    void PrepareObjectHit();
    void ApplyPickFilter();
    // The repeat command, called with ToolMode::Repeat while the tool's values (and its key
    // callback, unless the starter installs another) are kept.
    void RestartTool();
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
