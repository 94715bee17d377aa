// The model container: one drawing with its live object tree inside the undo store, the base
// plane, the layer table, the selection, the current object, the open group and the active
// plane, the change protocol that records every edit for undo and redo, and the hooks through
// which the model reaches the user interface.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/GBox2.h"
#include "kernel/GDragTransform.h"
#include "kernel/GeoAxes.h"
#include "model/AnnotationStyle.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GDocument.h"
#include "model/GGuideBuilder.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/GObjectDrawn.h"
#include "model/GSelection.h"
#include "model/GStore.h"
#include "model/LayerTable.h"
#include "modeler/GHitList.h"
#include "modeler/GKernovaServices.h"
#include "modeler/GPickIndex.h"
#include "modeler/GSelectList.h"
#include "modeler/InputPoint.h"
#include "modeler/PickFilter.h"
#include "modeler/ToolCallbacks.h"

class GGroup;
class GGuideList;
class GPlane;
class GViewController;
struct ProgramOptions;

// What a refresh asks of the views after a tool or a command. A tool that ends passes its mode,
// so Select and Plane also name the tool the document starts next.
enum class RefreshKind : int32_t {
    Redraw = 0,
    Select = 1,    // redraw, then the select tool
    Plane = 2,     // redraw, then the plane tool
    Evaluated = 3, // redraw after the model was evaluated again
};

// What a window selection does with the objects inside it.
enum class BoxSelectMode : int32_t {
    Toggle = -1,
    Deselect = 0,
    Select = 1,
};

// How the selected objects line up with the first selected one with a box.
enum class AlignKind : int32_t {
    LeftEdges = 0,
    HorizontalCentres = 1,
    RightEdges = 2,
    TopEdges = 4,
    VerticalCentres = 8,
    BottomEdges = 32,
};

// The change protocol. Every edit calls BeginChange first (a pending snapshot of the model is
// taken), then the insert, replace and remove operations below, each of which records an undo
// step, or SetModified (true) after changes made in place. A burst of changes between two
// BeginChange calls is one undo step. Edits made any other way are neither undoable nor mark
// the document modified.
//
// Ownership. The container owns the undo store (and with it the live root and every object of
// the model), the selection list and the layer table. New objects are handed in as unique_ptr;
// an operation that cannot place one deletes it and returns null. Objects already in the model
// are passed as plain pointers. Pointers into the model (open group, planes, current object)
// are resolved again by id whenever the live root is replaced (undo, redo), so they never
// dangle; a pointer to an object that leaves the model is cleared.
//
// The user-interface hooks (AskQuestion to ChooseCandidate) do nothing here, so the container
// runs without any user interface; the document overrides them.
//
// Several containers live in one process, each with its own layer table (and active layer) and
// drawing style. What objects read as "the current model" (gCurrentKernova, gLayerTable, the
// drawing style behind CurrentDrawStyle) is the container whose activation scope
// (GKernovaActivation) is innermost; every entry point here and of its views' controllers that
// draws, picks, handles the mouse or keys, runs a command or a tool, reads, writes, regenerates
// or steps through the history takes it, and puts the previous one back when it returns or throws.
class GKernova : public GDocumentModel, public GDrawnStateAccount {
public:
    // Modeler flags.
    static constexpr uint8_t kToolRunning = 0x01;
    static constexpr uint8_t kNoActivePlane = 0x02;  // the base plane stands in; picking is not limited
    static constexpr uint8_t kAutoRegenerate = 0x04; // RegenerateAll works
    static constexpr uint8_t kParametricShapes = 0x08;
    static constexpr uint8_t kOverlayDrawn = 0x10; // since the last full redraw
    static constexpr uint8_t kDragging = 0x20;
    static constexpr uint8_t kSelectionMode = 0x40; // pen and layer operations reach the selection
    static constexpr uint8_t kRenameOnRead = 0x80;  // objects read take their default names
    static constexpr uint8_t kDefaultFlags = 0xD4;
    // Every snap kind (the low twelve bits) and every object category.
    static constexpr uint64_t kDefaultPickFilter = 0x2FFFFFFF;
    // The bits of the flags that are each view's own (the view's ModelerFlags).
    static constexpr uint8_t kViewFlags = kToolRunning | kOverlayDrawn | kDragging;

    // Regeneration slower than this switches automatic regeneration off; an invalidation
    // faster than it switches it on again.
    static constexpr std::chrono::milliseconds kRegenerationLimit{1000};

    // A monotonic clock; tests inject their own.
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A new empty model: the base plane in the live root, one stored state, no undo or redo
    // steps, unmodified.
    // The services give the records of the libraries above the modeler; without them the
    // container reads the object model's records only.
    explicit GKernova(std::shared_ptr<const GKernovaServices> services = nullptr);
    ~GKernova() override;
    GKernova(const GKernova&) = delete;
    GKernova& operator=(const GKernova&) = delete;
    // A number no other container of the process has or had: what the clipboard remembers of
    // its source, since an address can be reused by a later container.
    uint64_t Serial() const { return serial_; }

    // ---- Regeneration ----------------------------------------------------------------------

    // With automatic regeneration on: propagates modified flags, regenerates the model and
    // tells every object (NOTIFY_REGENERATED); a run longer than kRegenerationLimit switches
    // automatic regeneration off. Nothing while it is off.
    virtual void RegenerateAll();
    // Marks the whole model for regeneration and tells every object; a run shorter than
    // kRegenerationLimit switches automatic regeneration on again.
    void InvalidateAll() override;
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // ---- User-interface hooks --------------------------------------------------------------

    virtual bool AskQuestion(int code, const std::string& text);
    virtual void ReportError(int code, const std::string& text);
    virtual void ShowStatusText(const std::string& text);
    virtual void Refresh(RefreshKind kind, int64_t argument);
    virtual void NoOpHook(int a, int b, int c, int d);
    // The object's property dialog over `object` (a copy the caller owns): 1 the object was
    // changed, 2 confirmed unchanged, 0 cancelled or no dialog, plus the operator bits 4, 8, 16.
    // The dialog may replace the object: afterwards the pointer holds the object it left.
    virtual int EditObject(std::unique_ptr<GObject>& object);
    // An edited copy took its object's place (EditObjectById), or a set its tool placed after its
    // dialog, within the edit's undo step: a container whose objects share values with the lists
    // holding them carries the copy's values over here. Nothing here.
    virtual void EditedObjectPlaced(GObject&) {}
    // Undo or redo has just restored the live root from a stored state: a container that keeps
    // values of its own in the root's states (beside the layers) takes them back here. Nothing
    // here.
    virtual void HistoryRestored(const GRoot&) {}
    // The stored state the next undo returns to: while a change is pending (after BeginChange and
    // the first recorded edit), the model as it was before the change. Null without a store.
    GRoot* StateBeforeChange() const { return store_ ? store_->CurrentState() : nullptr; }
    // The select tool's double click picked the object (after its plane was activated): the
    // user interface opens its property dialog; nothing without one.
    virtual void ObjectDoubleClicked(uint64_t) {}
    virtual bool PromptPoint(GeoVec3& point);
    // The index of the chosen name, -1 for none.
    virtual int ChooseCandidate(const std::vector<std::string>& names);
    // The open-file dialog for a native model file: the chosen path, empty when cancelled (and
    // always without a user interface).
    virtual std::string AskOpenModelFile();
    // The object for a record keyword the object model does not know, made by the services'
    // maker and read from the stream; null for a keyword the services do not know.
    virtual std::unique_ptr<GObject> CreateObjectForKeyword(FILE* stream, std::string_view keyword);
    const GKernovaServices& Services() const { return *services_; }
    // The record reader's entry: the overload above, so that a derived container's records
    // are created when a document is read.
    std::unique_ptr<GObject> CreateObjectForKeyword(std::string_view keyword, std::FILE* stream) override {
        return CreateObjectForKeyword(stream, keyword);
    }

    // ---- Documents -------------------------------------------------------------------------
    // A CNC container overrides the two document operations to add its material line
    // (GWriteMaterialLine, GReadMaterialLine) around them.

    // The whole document (see GWriteDocument): the model counts as unmodified only when every
    // byte reached the stream; otherwise the outcome names the reason.
    virtual GFileWrite WriteDocument(std::FILE* stream);
    // The same text for a copy beside the document (an autosave): the clean bit, the undo and
    // the redo history stay as they were, whether the write succeeds or not.
    GFileWrite WriteDocumentCopy(std::FILE* stream);
    // Saves the document (WriteDocument) into the file at `path` through a temporary file in the
    // same folder that replaces the file only when it is complete (GWriteFileAtomically). A save
    // that fails leaves the old file whole and the model's modified state as it was.
    GFileWrite SaveDocument(const std::string& path);
    // Replaces the model by the document read (see GReadDocument) and names it; the default
    // plane becomes the active plane. A read that fails (`read` false: no stream, no document,
    // blocks nested too deeply) leaves the model as it was; `problem` names what was wrong, and
    // Message() names it with the file and line.
    virtual GDocumentRead ReadDocument(std::FILE* stream, std::string_view name);
    // Reads the model block of a document text into the list (see GImportStream); the list
    // becomes part of no undo step by itself. `name` names the source in messages.
    GDocumentRead ImportStream(std::FILE* stream, GList& target, std::string_view name = {});

    // ---- Life cycle ------------------------------------------------------------------------

    // Makes the container hold a new empty model (see the constructor) drawn in the program
    // options' drawing style.
    void Reset();
    // Takes the annotation defaults, the drawing style (the container keeps its own new-object
    // pen) and max_undos (as the undo capacity); returns the capacity.
    uint32_t ApplyOptions(const ProgramOptions& options);
    uint32_t ApplyCurrentOptions();

    // ---- Views -----------------------------------------------------------------------------
    // Each drawing view of the document has its own controller (device, pick, hover, press and
    // drag, the running tool); the document is made with one. A view's work (picking, the
    // mouse, tools, drawing) is the controller's; what the model asks of its document about the
    // view (pick filter, drag kind, device) is answered by the current controller: the one a
    // GViewActivation made current, else the first.

    GViewController& View() const { return *view_; }
    // A further controller for another view of the document, owned by the document.
    GViewController& AddView();
    // Deletes a controller AddView made (the first stays); the first becomes current if it was.
    void RemoveView(GViewController& view);
    size_t ViewCount() const { return views_.size(); }
    // Makes the controller (one of the document's) the current one: the objects take its hover
    // modes instead of the previous controller's. GViewActivation is the scope that does it.
    void SetCurrentView(GViewController& view);
    // Counts a change of an object's drawn state (GObjectNoteDrawnChange while the document is
    // active) for every view of the document.
    void NoteDrawnChange() override;

    // ---- The change protocol ---------------------------------------------------------------

    void BeginChange();
    // true: records an undo step. false (after a save): marks the model unmodified; the undo
    // and redo history stay.
    void SetModified(bool modified);
    bool IsUnmodified() const { return store_->IsClean(); }
    // One step back or forward. The selection is emptied, the input state and the automatic
    // guides are reset, and the open group and the planes are found again by id.
    void Undo();
    void Redo();
    uint32_t UndoCount() const { return store_->UndoCount(); }
    uint32_t RedoCount() const { return store_->RedoCount(); }
    const GStore& UndoStore() const { return *store_; }

    // ---- Inserting, replacing and removing -------------------------------------------------

    // Inserts by the insertion rule: after the current object in its list (unless that is the
    // base or the active plane), else at the end of the open group, else of the base plane, else
    // of the live root. The object becomes the current object; one undo step.
    GObject* AddObject(std::unique_ptr<GObject> object);
    // Appends to the list (AddObject without one); one undo step.
    GObject* AddObjectToList(GList* list, std::unique_ptr<GObject> object);
    // Appends to the open group (AddObject without one); one undo step.
    GObject* AddToOpenGroup(std::unique_ptr<GObject> object);
    // Appends to the guides group of the active plane, created when missing (AddObject without
    // an active plane); marks the model modified.
    GObject* AddToGuidesGroup(std::unique_ptr<GObject> object);
    // Before (after) the reference in its list; a missing reference, the base plane or one in no
    // list: at the front (end) of the open group, else of the live root. One undo step.
    GObject* InsertObjectBefore(std::unique_ptr<GObject> object, GObject* reference);
    GObject* InsertObjectAfter(std::unique_ptr<GObject> object, GObject* reference) override;
    // Moves an object of the model; refused (null, nothing moved) when the reference lies
    // inside the object.
    GObject* MoveObjectBefore(GObject* object, GObject* reference);
    GObject* MoveObjectAfter(GObject* object, GObject* reference);
    // At the front of the plane that holds the current object, else of the plane holding the
    // open group, else of the open group, else of the live root. No undo step.
    GObject* InsertFirstInPlane(std::unique_ptr<GObject> object);
    // A new group with the name, added (AddObject) with a fresh id, made the open group.
    GGroup* CreateOpenGroup(std::string_view name);
    // Puts the replacement in the place of an object of the live model, carries its selection
    // over, deletes the old object and marks the model modified. Returns the replacement; null
    // (and the replacement deleted, nothing changed) when the old object is not in the live
    // model or cannot be replaced.
    GObject* ReplaceObject(GObject* oldObject, std::unique_ptr<GObject> replacement);
    // Deletes an object of the live model (when it allows deletion) after dropping its
    // selection; one undo step. False, nothing changed, for an object outside the live model.
    bool RemoveObject(GObject* object);
    // RemoveObject without the undo step.
    bool DiscardObject(GObject* object);
    // Deletes every empty plain group of the live model, innermost first.
    void DeleteEmptyGroups();

    // ---- Current object, open group and planes ---------------------------------------------

    GObject* CurrentObject();
    // Stores the object (or the outermost generated parent it belongs to) as the current
    // object; the base plane and null store none. The working frame follows the open group.
    void SetCurrentObject(GObject* object);
    // Returns the previous open group. A new open group makes its last child current.
    GList* SetOpenGroup(GList* list);
    void SetCurrentObjectAndGroup(GObject* object);
    GList* OpenGroup() const { return openGroup_; }
    // Null: no active plane (the base plane stands in). Returns the open group.
    GList* SetActivePlane(GPlane* plane) override;
    // Null while no plane is active.
    GPlane* ActivePlane() const;
    GPlane* BasePlane() const { return basePlane_; }
    bool HasNoActivePlane() const override { return (flags_ & kNoActivePlane) != 0; }
    // The active plane's guides, drafting and CAM groups, created when missing; null without an
    // active plane.
    GGroup* GuidesGroupOfActivePlane();
    GGroup* DraftGroupOfActivePlane();
    GGroup* CAMGroupOfActivePlane();
    // Expands every list between the current object and its plane.
    void ExpandToCurrentObject();
    void SyncWorkingFrame();
    const GeoAxes& WorkingFrame() const { return workingFrame_; }
    GObject* FindObjectById(uint64_t id) const;

    // ---- Construction guides ---------------------------------------------------------------
    // Each guide operation first makes sure the guide list exists and afterwards opens its box.

    // The guide list, created when there is none: placed first in the plane of the current
    // object, else in the plane of the open group, else in the open group, else in the root.
    GGuideList* EnsureGuideList();
    GGuideList* GuideList() const;
    void AddGuidePoint(const GeoVec3& point, std::string_view label) override;
    void AddGuideLine(const GeoVec3& p, const GeoVec3& q, std::string_view label);
    void AddGuideStraight(const GeoVec3& point, const GeoVec3& direction, std::string_view label) override;
    void AddGuideThroughPoints(const GeoVec3& p, const GeoVec3& q, std::string_view label);
    void AddGuideHorizontal(const GeoVec3& point) override;
    void AddGuideVertical(const GeoVec3& point) override;
    void AddGuideCross(const GeoVec3& point);
    void AddGuideCircle(double radius, const GeoVec3& centre, std::string_view label) override;
    void AddGuideFromCurve(const GeoSeg& segment, std::string_view label);
    void AddGuidesForSnappedCurve(const GGuideHit& hit);
    void AddGuidesAtInput(const GGuideHit& hit);
    const GGuideHistory& GuideHistory() const { return guideHistory_; }

    // ---- Model-wide services ---------------------------------------------------------------

    // The live model's box in the device's model frame; empty without a device.
    GBox2 ModelBox();
    GBox2 RootBox() const;
    void Broadcast(const GNotification& notification);
    void RefreshGuides();
    // Deletes the construction-guide list (a tool that rebuilds its guides from scratch).
    void DeleteGuides();
    void SetParametricMode(bool on);
    // The document's own flags (without the view's: see GViewController::ModelerFlags).
    uint8_t DocumentFlags() const { return static_cast<uint8_t>(flags_ & ~kViewFlags); }
    void SetSelectionMode(bool on);
    GSelectList& Selection() const { return *selection_; }
    PrintView& Print() override { return printView_; }
    const AnnotationStyle& Annotation() const { return annotation_; }

    // ---- Pen and layer operations on the selection ------------------------------------------
    // Each stores the value in the container's new-object pen and in that of the program
    // options, which new documents start with (the layer operation: as the active layer), then,
    // in selection mode and with a selection, changes the selected objects as one undo step and
    // asks for a refresh.

    void ApplyLineTypeToSelection(int lineType);
    void ApplyLineWidthToSelection(int widthIndex);
    void ApplyColorModeToSelection(uint8_t flag);
    void ApplyColourToSelection(const GColour& colour);
    void ApplyLayerToSelection(int layer);

    // ---- Layers ----------------------------------------------------------------------------

    void AssignLayerTable(const LayerTable& table) { layers_.Assign(table); }
    // The layer dialog's edit: layers 1..30 from the table, the active layer (as SetActiveLayer
    // takes it) and the visibility of the objects, as one undo step that undo and redo take
    // back with the layers; the model counts as modified.
    void ChangeLayerTable(const LayerTable& table, int activeLayer);
    // Marks the objects of visible layers (GSF_LAYER_VISIBLE).
    void ApplyLayerVisibility();
    uint32_t VisibleLayerMask() const { return layers_.VisibleMask(); }
    void SetActiveLayer(int index) { layers_.SetActiveLayer(index); }
    int ActiveLayer() const { return layers_.ActiveLayer(); }
    LayerTable& Layers() override { return layers_; }
    // The drawing style the pens of this container's objects read (with the new-object pen).
    DrawStyle& DrawOptions() { return drawStyle_; }

    // ---- Selection -------------------------------------------------------------------------

    // Iterate the selected objects with the container's own cursor.
    GObject* FirstSelected();
    GObject* NextSelected();
    // Selection mode is on and something is selected.
    bool HasSelection() const;
    bool SelectionNotEmpty() const { return !selection_->IsEmpty(); }
    GSelectList& SelectionList() const { return *selection_; }
    bool IsSelected(const GObject* object) const { return selection_->FindEntry(object) != nullptr; }
    // Clears the marks in the whole live model and empties the list.
    void ClearSelection();
    // Empties the list (the entries clear the marks of their objects).
    void EmptySelection();
    // Groups the wholly selected objects after the current object in the first object's list,
    // collapsed, as the current object; one undo step. Null for an empty selection.
    GGroup* GroupSelection();
    void UngroupSelection();
    // Into the first selected group, else into the active plane; one undo step.
    void MergeSelection();
    void ReverseSelection();
    void MoveSelectionInto(GList& list);
    // The selection becomes the operator's last operands (GSelectList::MoveIntoOperator); the
    // operator is evaluated again and its box renewed; one undo step. Nothing for an object
    // that is no operator.
    void MoveSelectionIntoOperator(GObject& op);
    void MoveSelectionBefore(GObject* reference);
    void MoveSelectionAfter(GObject* reference);
    // The window (view coordinates) selects in the active plane.
    void SelectInBox(const GBox2& box, BoxSelectMode mode);
    void SelectChain(GObject* object, int mode);
    // Shift-click in the model tree: every sibling from first to last (in either order), their
    // rigid tops taken; a selected parent group gives way to its members.
    void SelectRange(GObject* first, GObject* last);
    GeoSeg SelectionContour() const { return selection_->ChainContour(); }
    void ClearSelectionContour() { selection_->ClearChainContour(); }
    // The heal command: with an empty selection error code 1 ("Please select objects before
    // operation!") and nothing else; otherwise a change step around the selection's heal at
    // gHealTolerance, recorded when anything was healed (an aborted run too, so that its part
    // can be undone).
    GHealReport HealSelection();
    // The align command: a change step around the selection's operation.
    void AlignSelection(AlignKind kind);

    // ---- Clipboard and view commands (GKernovaCommands.cpp) ---------------------------------
    // Each works inside the running tool and ends it, so a repeating tool starts again.

    // With a selection: the selected objects' clones go to the process clipboard.
    void CopySelection();
    // With a selection: the deletable selected objects move into the process clipboard as one
    // change; the others stay, and the selection is emptied.
    void CutSelection();
    // With a filled clipboard: its contents are pasted as one change and selected.
    void PasteClipboard();
    // With a selection: a copy placed one grid step (the options' grid) right and up becomes
    // the selection. The process clipboard is left as it was.
    void DuplicateSelection();
    // Fits the live model's box (+-1000 when empty), grown on every side by 2 % of its width
    // plus height, into the raster view.
    void ZoomToModel();
    // Path selection: every click selects the chain of curves joined to the clicked one (alone
    // without modifiers, added with Shift, toggled with Ctrl); the tool stays until another
    // starts.
    void StartPathSelectTool();
    // Path check: every click checks the clicked chain and previews the result (GPathCheck);
    // the selection is emptied again. The tool stays until another starts.
    void StartPathCheckTool();
    // Hangs the clipboard's contents at the cursor by their most central snap point; the click
    // pastes them there (one change) and the select tool follows.
    void PasteAtPosition();
    // The fixed views: from the top (X, Y), the side (-Z, Y) and the front (X, -Z).
    void ViewTop();
    void ViewSide();
    void ViewFront();
    // Each a tool of its own around the operation; the select tool follows.
    void UndoCommand();
    void RedoCommand();
    void RegenerateCommand();
    // Groups the selection as one undo step into a folder (not rigid) or a rigid group.
    void MakeFolder();
    void MakeRigidGroup();
    void UngroupCommand();

    // ---- Standard tools (GKernovaStandardTools.cpp) -----------------------------------------

    // The select tool, the resting state of the modeler: no repeat, the selection-mode
    // handlers, the move values (always fixed, 0), move sub-mode, no base point.
    virtual void StartSelectTool(ToolMode mode);
    // The select tool in mode 1 that picks curves, points and handles only, then any snap kind.
    void StartMoveTool();
    // Mode 2 without an active plane: planes and their handles are picked and dragged.
    void StartPlaneTool();
    // The click sets the view's rotation pivot, then the tool ends.
    void StartPivotTool();
    // The click inserts a new plane there as one change; the plane tool follows.
    void StartPlaneCreateTool();
    // Maps the input point into the view and makes it the view's rotation pivot.
    void SetViewPivot(const InputPoint& input);
    // The view looks along the working plane's normal.
    void ViewAlongPlaneNormal();
    // Leaves the active plane: the whole model is worked on.
    void Enter3DMode();

    // ---- Selecting and editing (GKernovaMouse.cpp) -------------------------------------------

    // Selects the object's rigid top within the active plane (1 add, 0 remove, -1 toggle); a
    // selected group holding it hands over to its members first.
    void SelectObject(GObject* object, int mode);
    // Asks the user to change an object in its property dialog; a change replaces it as one
    // undo step. Returns the dialog's bits (0 for an unknown id).
    int EditObjectById(uint64_t id);

    // ---- Keyboard guides at the current view's input point (GKernovaGuides.cpp) --------------
    void AddCentreGuidePoint();
    void AddBisectorGuides();
    void AddNormalGuides();
    void AddTangentGuides();
    void AddDiagonalGuides();
    void AddVerticalGuideAtInput();
    void AddHorizontalGuideAtInput();
    void AddGuidesForSnappedCurveAtInput();
    // Deletes the deletable selected objects as one change; false, nothing done, when none is.
    bool DeleteSelection();

    // ---- Tools ---------------------------------------------------------------------------
    // A tool runs in a view (GViewController: BeginTool, its callbacks, EndTool); what it makes
    // goes into the document.

    // Adds the object (when given) as one change, then ends the tool.
    void FinishWithObject(std::unique_ptr<GObject> object);
    // What a tool makes of a new object before adding it: with form-object mode off an
    // operator becomes a plain area of its region under its name (a copy with a new id; the
    // operator is deleted), so the drawing holds ordinary geometry. A stale operator is
    // evaluated first. Every other object, and any object in form-object mode, is returned as
    // it is.
    std::unique_ptr<GObject> FlattenOperator(std::unique_ptr<GObject> object);
    // Offers the object in its property dialog: accepted, it is added and the tool ends (true);
    // refused, it is deleted and the select tool follows (false).
    bool FinishWithDialog(std::unique_ptr<GObject> object);
    // Asks the user for the tool's values; true when confirmed (never without a user
    // interface).
    virtual bool PromptValues(ToolValues& values);

    // The drawing's memory of that kind (see ToolDocumentMemory), made on first use.
    template <class Memory> Memory& DocumentToolMemory() {
        std::unique_ptr<ToolDocumentMemory>& slot = documentToolMemory_[std::type_index(typeid(Memory))];
        if (!slot)
            slot = std::make_unique<Memory>();
        return static_cast<Memory&>(*slot);
    }
    // The pick context of the current view's running tool (GViewController::SetPickFilter): what
    // the objects of the model ask of their document.
    void SetPickFilter(uint32_t mask0, uint32_t mask1) override;
    void AddPickFilterBits(uint32_t bits) override;
    // The pick-object callback of this container (see PickObjectFn). It outlives the tools, so
    // the document sets it once; each container has its own.
    void SetPickObjectCallback(PickObjectFn callback) { pickObjectCallback_ = std::move(callback); }
    const PickObjectFn& PickObjectCallback() const { return pickObjectCallback_; }
    // Regenerates the live model and refreshes with kind 3.
    void EvaluateAndRefresh();

    // ---- GModelContainer ---------------------------------------------------------------------

    GRoot* LiveRoot() const override { return store_ ? store_->LiveRoot() : nullptr; }
    // Clears every pointer of the container that points at the object or into its subtree.
    void ForgetObject(const GObject* object) override;
    // The current view's drag.
    GDragMode TransformKind() const override;
    void AddGuidesAtInput(GEditGuideContext& context) override;
    SnapResult FindContourSnap(GObject& object, const GeoSeg& contour, const SnapQuery& query) override;
    bool RenameOnRead() const override { return (flags_ & kRenameOnRead) != 0; }
    void SetRenameOnRead(bool on) {
        flags_ =
            on ? static_cast<uint8_t>(flags_ | kRenameOnRead) : static_cast<uint8_t>(flags_ & ~kRenameOnRead);
    }

    // ---- GDocumentModel --------------------------------------------------------------------

    void ResetModel() override { Reset(); }
    void SetModelName(std::string_view name) override;
    void SetClean() override { SetModified(false); }
    // The current view's device.
    GDevice* CurrentDevice() const override;
    // The painter of the services the container was made with (null when they lend none).
    const GStrokeTextPainter* StrokeTextPainter() const override {
        return services_->StrokeTextPainter() ? &services_->StrokeTextPainter() : nullptr;
    }
    // The image cache of the services the container was made with (null when they lend none).
    std::shared_ptr<GImageList> ImageList() const override { return services_->ImageList(); }
    bool PickCandidates(const GList& list, const GBox2& pickBox, std::vector<GObject*>& candidates) override;
    // The pick index follows the changes of the lists it holds.
    void ListChildChanged(const GList& list, GObject& child) override;
    void ListRearranged(const GList& list) override;
    void ListReplaced(const GList& before, const GList& after) override;

    // Moves the selection (the selected handles of a partly selected object; nothing frozen) by
    // the vector; part of the pending undo step.
    void MoveSelectionBy(const GeoVec3& vector);

private:
    // The ids of the open group and the two planes, remembered across a change of the live
    // root, and their resolution afterwards.
    struct RememberedIds {
        uint64_t openGroup = 0;
        uint64_t basePlane = 0;
        uint64_t activePlane = 0;
    };
    RememberedIds RememberIds() const;
    void ResolveIds(const RememberedIds& ids);
    // Drops every view's hit list and hover state.
    void ResetInputState();
    // Drops every view's dragged object and references.
    void ForgetToolObjects();
    // The common part of Undo and Redo around the store's step.
    template <class Step> void StepHistory(Step step);
    void SetWorkingFrameFromOpenGroup();
    // Records one undo step (GStore::RecordChange).
    void RecordStep();
    // Forwards one pen or layer change to every selected object as one undo step.
    template <class Change> void ChangeSelection(Change change);
    // Applies one change to the container's new-object pen and to the program options' one.
    template <class Change> void ChangeNewObjectPen(Change change);
    GList* InsertionFallback() const;
    bool RemoveOrDiscard(GObject* object, bool record);

    uint64_t serial_ = 0;
    std::shared_ptr<const GKernovaServices> services_;
    GList* openGroup_ = nullptr; // in the model
    GList* guideList_ = nullptr; // in the model; created by the guide operations
    GGuideHistory guideHistory_;
    GPlane* basePlane_ = nullptr;   // in the model
    GPlane* activePlane_ = nullptr; // in the model; the base plane when none is active
    GeoAxes workingFrame_;
    uint8_t flags_ = kDefaultFlags;

    // The controllers of the document's views (the first made with the document) and the
    // current one. Declared before the store, so the store's objects, deleted first, may still
    // tell them they leave.
    std::vector<std::unique_ptr<GViewController>> views_;
    GViewController* view_ = nullptr;
    PickObjectFn pickObjectCallback_;
    GPickIndex pickIndex_;
    std::unordered_map<std::type_index, std::unique_ptr<ToolDocumentMemory>> documentToolMemory_;

    std::unique_ptr<GSelectList> selection_;
    GObject* selectionCursor_ = nullptr; // an entry of the selection list
    LayerTable layers_;
    DrawStyle drawStyle_ = DrawStyle::Defaults();
    PrintView printView_;
    AnnotationStyle annotation_;
    Clock clock_;
    // Emptied first by the destructor: its objects call ForgetObject while they are deleted,
    // which reads the members above.
    std::unique_ptr<GStore> store_;
};

// The active container: the one of the innermost GKernovaActivation; null outside every entry
// point. Tools and static code reach the current model through it.
extern GKernova* gCurrentKernova;

// Makes the container the active one for the life of the scope: gCurrentKernova, its layer
// table as gLayerTable (and with it its active layer) and its drawing style as gActiveDrawStyle.
// The end of the scope, a return or an exception alike, puts back what was active before.
// Scopes nest; entering the container that is already active only saves and restores three
// pointers. A container that is destroyed while an outer scope would restore it is forgotten
// there, so no global is left pointing at it.
class GKernovaActivation {
public:
    explicit GKernovaActivation(GKernova& container) noexcept;
    ~GKernovaActivation();
    GKernovaActivation(const GKernovaActivation&) = delete;
    GKernovaActivation& operator=(const GKernovaActivation&) = delete;

    // Clears every saved state of the open scopes, and every global, that names the container.
    static void Forget(const GKernova& container) noexcept;

private:
    GKernova* previousKernova_;
    LayerTable* previousLayers_;
    DrawStyle* previousStyle_;
    GNameCounts* previousNames_;
    GDrawnStateAccount* previousAccount_;
    GKernovaActivation* outer_; // the scope this one nests in
};

// The default tool text: a line break, "X:" and x, a line break, "Y:" and y of the input point,
// with the options' snap_digits decimals; nothing while show_coor is negative.
void ToolTextDefault(GKernova& modeler, const InputPoint& input, std::string& text);

// The controller of a view, which the document's view operations work with.
#include "modeler/GViewController.h" // IWYU pragma: export
