// The machining-set tools, add contours, delete operation and delete.
#include "tools/CNCSetTools.h"

#include <string>

#include "cnc/GCNCBeam.h"
#include "cnc/GCNCBore.h"
#include "cnc/GCNCCarve.h"
#include "cnc/GCNCDrag.h"
#include "cnc/GCNCKernova.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCTexts.h"
#include "drafting/text/GVText.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GLink.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/GPoint.h"
#include "model/GRasterDevice.h"
#include "model/GSegment.h"
#include "model/ProgramOptions.h"
#include "model/ToolTexts.h"
#include "tools/BooleanTools.h"
#include "tools/CNCToolMemory.h"

namespace {

// Every geometric object, groups by their first contour.
constexpr uint32_t kPickMillContours = 0xC1F1FFFF;
// Curves, paths, loops, areas, forms, gears, operators and groups by their first contour; no
// points, texts, dimensions or symbols.
constexpr uint32_t kPickCutContours = 0xC1F1F000;
// Any geometric object can be clicked.
constexpr uint32_t kPickAnyContour = 0xC1F1F800;
// Machining objects only: sets, tabs, leads, start points.
constexpr uint32_t kPickCNCObjects = 0x10000000;
// Every geometric object and the machining sets, no hatches.
constexpr uint32_t kPickDeletable = 0x1FFFF800;
// The question asked when the contour clicked already belongs to a set.
constexpr int kAssignLinkQuestion = 5;
// The refusal of add contours for a contour inside a set.
constexpr int kAlreadyAssignedError = 5;
// DeleteEvent refuses this id and the next, so a click cannot remove the root or the base plane.
constexpr uint64_t kRootId = 1;
constexpr uint64_t kBasePlaneId = 4369;

bool ShiftOrCtrl(const GKernova& modeler) {
    return ModifierHeld(modeler, kModifierShift | kModifierCtrl);
}

// Drilling accepts the widest picks because its click may also land beside any contour. Carve,
// drag and beam share the default.
uint32_t PickFilterOf(CNCSetKind kind) {
    switch (kind) {
    case CNCSetKind::Mill:
        return kPickMillContours;
    case CNCSetKind::Bore:
        return kPickAnyGeometry;
    default:
        return kPickCutContours;
    }
}

// The set as the tool makes it, still without id and name: the preview draws such a set, which
// must not take a name of the document's count (the first set made would be named "beam2").
std::unique_ptr<GCNCSet> MakeUnnamedSet(CNCSetKind kind, const GeoVec3& at) {
    // A kind without a case leaves this null, and both MakeSet and the preview dereference the
    // result at once, so a new kind needs its case here.
    std::unique_ptr<GCNCSet> set;
    switch (kind) {
    case CNCSetKind::Mill:
        set = std::make_unique<GCNCMill>(at, "");
        break;
    case CNCSetKind::Carve:
        set = std::make_unique<GCNCCarve>(at, "");
        break;
    case CNCSetKind::Bore:
        // A drilling set is made without a position: its places come from the contours or points
        // that GiveContour adds.
        set = std::make_unique<GCNCBore>("");
        break;
    case CNCSetKind::Drag:
        set = std::make_unique<GCNCDrag>(at, "");
        break;
    case CNCSetKind::Beam:
        set = std::make_unique<GCNCBeam>(at, "");
        break;
    }
    return set;
}

// A new set with its id and its default name.
std::unique_ptr<GCNCSet> MakeSet(CNCSetKind kind, const GeoVec3& at) {
    // Cloning gives the id and the name. The cast back relies on the clone having the class of its
    // source, and release hands ownership from one pointer type to the other.
    std::unique_ptr<GObject> copy = MakeUnnamedSet(kind, at)->CloneWithNewId(false);
    return std::unique_ptr<GCNCSet>(static_cast<GCNCSet*>(copy.release()));
}

// The slot of the remembered tools of a kind of set; none for the drag knife and the beam, which
// cut without a spindle tool.
std::optional<CNCToolMemory::UsedTools>* LastToolsOf(CNCToolMemory& memory, CNCSetKind kind) {
    // TakeLastTools and RememberTools both come through here, so a slot is read and written under
    // the same kind. The result points into the memory itself, and a write through it is kept.
    switch (kind) {
    case CNCSetKind::Mill:
        return &memory.lastTools[0];
    case CNCSetKind::Carve:
        return &memory.lastTools[1];
    case CNCSetKind::Bore:
        return &memory.lastTools[2];
    default:
        return nullptr;
    }
}

// A new set starts with the tools of the last set of its kind made in the drawing.
void TakeLastTools(CNCToolMemory& memory, CNCSetKind kind, GCNCSet& set) {
    // Nothing is taken over for a kind without a slot, before the first set of the kind has been
    // accepted, or for a set that is not a GCNCMill. The null test must come before has_value.
    const std::optional<CNCToolMemory::UsedTools>* last = LastToolsOf(memory, kind);
    auto* mill = GObjectAs<GCNCMill>(&set);
    if (last == nullptr || !last->has_value() || mill == nullptr)
        return;
    mill->params.roughTool = (*last)->rough;
    mill->params.finishTool = (*last)->finish;
    mill->params.edgeTool = (*last)->edge;
}

// Called with the set as the dialog left it, so the user's choice of tools is what the next set
// starts with. A cancelled dialog does not get this far.
void RememberTools(CNCToolMemory& memory, CNCSetKind kind, const GObject& set) {
    std::optional<CNCToolMemory::UsedTools>* last = LastToolsOf(memory, kind);
    const auto* mill = GObjectAs<GCNCMill>(&set);
    if (last != nullptr && mill != nullptr)
        *last =
            CNCToolMemory::UsedTools{mill->params.roughTool, mill->params.finishTool, mill->params.edgeTool};
}

// The class the property dialog must leave for the set to be kept.
bool IsOfToolClass(CNCSetKind kind, const GObject* object) {
    // The mill tool accepts any set class, so a dialog that turns the set into another kind still
    // succeeds there. The other tools insist on their own class.
    switch (kind) {
    case CNCSetKind::Mill:
        return GObjectAs<GCNCSet>(object) != nullptr;
    case CNCSetKind::Carve:
        return GObjectAs<GCNCCarve>(object) != nullptr;
    case CNCSetKind::Bore:
        return GObjectAs<GCNCBore>(object) != nullptr;
    case CNCSetKind::Drag:
        return GObjectAs<GCNCDrag>(object) != nullptr;
    case CNCSetKind::Beam:
        return GObjectAs<GCNCBeam>(object) != nullptr;
    }
    return false;
}

// Either flag is enough. A plain folder has neither and is not taken as a contour.
bool IsRigidOrTopologyGroup(const GObject* object) {
    return GObjectAs<GGroup>(object) && (object->HasFlag(GOF_RIGID) || object->HasFlag(GOF_UNIT));
}

// The picks a set takes as its contour.
bool IsMachinableContour(const GObject* object) {
    return GObjectAs<GPoint>(object) || GObjectAs<GSegment>(object) || GObjectAs<GPath>(object) ||
           IsRigidOrTopologyGroup(object) || GObjectAs<GVText>(object);
}

// A drilling set's contour: points, full circles, closed-arc circles, paths and rigid or unit
// groups; anything else gives a new point at the click.
bool IsDrillableContour(const GObject* object) {
    if (GObjectAs<GPoint>(object) || GObjectAs<GCircle>(object) || GObjectAs<GPath>(object) ||
        IsRigidOrTopologyGroup(object))
        return true;
    const auto* arc = GObjectAs<GArc>(object);
    return arc && arc->GetContour().IsClosed();
}

// The local point is cloned, and the set owns the clone.
void AppendPoint(GCNCSet& set, const GeoVec3& at) {
    GPoint point(at, "");
    set.InsertOwnedAfter(point.CloneWithNewId(false));
}

// Step 1 of a click: Shift or Ctrl taken into the run; a contour of another set, without them
// and without cnc_link, asks whether a link may be given. False when the user declined (the tool
// then has ended into the select tool).
bool CheckContour(GKernova& modeler, CNCSetToolRun& run, GObject& picked) {
    // The keys are read now and kept in the run, because the dialog opens before GiveContour needs
    // them and the last mouse event may be another one by then.
    run.modifierHeld = ShiftOrCtrl(modeler);
    // The question is asked when a set owns the contour and nothing has requested a link yet.
    // After a yes no flag is stored: CNCSetToolAddContour links an owned contour anyway.
    if (!GCNCSetOwning(&picked) || run.modifierHeld || gProgramOptions.cnc_link)
        return true;
    if (modeler.AskQuestion(kAssignLinkQuestion, picked.Name()))
        return true;
    modeler.View().EndToolWithMode(ToolMode::ThenSelect);
    return false;
}

void GiveContour(GKernova& modeler, const CNCSetToolRun& run, GCNCSet& set, uint64_t pickedId,
                 const GeoVec3& click) {
    // The object is looked up again by id, since the dialog and the insertion of the set lie
    // between the click and this call.
    GObject* picked = pickedId != 0 ? modeler.FindObjectById(pickedId) : nullptr;
    const bool link = run.modifierHeld || gProgramOptions.cnc_link;
    // Outside drilling, a pick that cannot be machined leaves the new set without a contour; the
    // set itself stays.
    if (run.kind != CNCSetKind::Bore) {
        if (picked && IsMachinableContour(picked))
            CNCSetToolAddContour(set, *picked, link);
        return;
    }
    // A drilling click ends in one of three ways: a suitable contour is moved or linked, an
    // unsuitable or missing one gives a point at the click, and an invalid position adds nothing.
    // An open arc, for example, yields a point where it was clicked.
    if (picked && IsDrillableContour(picked))
        CNCSetToolAddContour(set, *picked, link);
    else if (GeoVec3IsValid(click))
        AppendPoint(set, click);
}

// A click runs through fixed steps: check the contour, make a set outside the document, let the
// user edit it, insert it, then give it the contour. Nothing in the document is changed before the
// insertion, so declining the question or the dialog needs no undo.
void SetToolEvent(CNCSetToolRun& run, GKernova& modeler, const InputPoint& input, ToolClick click) {
    const bool drilling = run.kind == CNCSetKind::Bore;
    // A replay places nothing. For drilling it carries the entered diameter into the tool memory,
    // where the preview and the next start of the tool read it.
    if (click == ToolClick::Replay) {
        if (drilling && !input.values.IsFree(1))
            CNCToolMemoryOf(modeler).boreDiameter = input.values.value[0];
        return;
    }
    GObject* picked = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    // Drilling goes on without a picked object, because the click position is enough for it. The
    // other kinds wait for a new first click.
    if (!picked && !drilling) {
        modeler.View().SetClickCount(0);
        return;
    }
    if (picked && !CheckContour(modeler, run, *picked))
        return;
    // The id outlives the dialog; the pointer is not used after this line.
    const uint64_t pickedId = picked ? picked->GetId() : 0;
    CNCToolMemory& memory = CNCToolMemoryOf(modeler);
    std::unique_ptr<GCNCSet> made = MakeSet(run.kind, input.position);
    // The remembered tools go in before the dialog opens, so the user sees them and can change
    // them.
    TakeLastTools(memory, run.kind, *made);
    std::unique_ptr<GObject> edited = std::move(made);
    // EditObject works on the owning pointer and may leave another object in it or none, so
    // `edited` is tested again before it is used.
    const int answer = modeler.EditObject(edited);
    // The rejected set is destroyed before the tool ends. It never entered the document.
    if (answer == 0 || !edited || !IsOfToolClass(run.kind, edited.get())) {
        edited.reset();
        modeler.View().EndToolWithMode(ToolMode::ThenSelect);
        return;
    }
    RememberTools(memory, run.kind, *edited);
    // Mill and carve count as milling for later tabs and leads. Drilling and drag leave the
    // remembered kind as it was.
    if (run.kind == CNCSetKind::Mill || run.kind == CNCSetKind::Carve)
        memory.tabKind = CNCTabKind::Mill;
    else if (run.kind == CNCSetKind::Beam)
        memory.tabKind = CNCTabKind::Beam;
    // The cast holds because IsOfToolClass has accepted only set classes. Ownership goes to the
    // insertion, and the returned pointer is the set in the document.
    GCNCSet* set =
        CNCSetToolInsertSet(modeler, std::unique_ptr<GCNCSet>(static_cast<GCNCSet*>(edited.release())));
    if (set) {
        // The contour comes after the set is in place, so moving or linking it falls into the
        // change that the insertion began.
        GiveContour(modeler, run, *set, pickedId, input.position);
        if (const GObject* parent = set->Parent())
            set->GetBoxIn(parent->GetChildFrame());
    }
    if (!drilling)
        modeler.Refresh(RefreshKind::Redraw, 0);
    modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
}

void SetToolPreview(const CNCSetToolRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!device || !GeoVec3IsValid(input.position))
        return;
    // The size follows the device's mark unit, not the dimensions of the model.
    const double size = 0.7 * device->GetMarkUnit();
    switch (run.kind) {
    case CNCSetKind::Mill:
        GDeviceSetPreviewPen(*device, 16);
        GCNCDrawMillMarker(*device, GeoAxesInitAt(input.position), size);
        break;
    case CNCSetKind::Carve:
        GDeviceSetPreviewPen(*device, 16);
        GCNCDrawCarveMarker(*device, GeoAxesInitAt(input.position), size);
        break;
    case CNCSetKind::Bore:
        GDeviceSetPreviewPen(*device, 16);
        // The diameter comes from the tool memory, so a value entered during the tool shows at the
        // next preview.
        device->DrawHoleSymbol(input.position, CNCToolMemoryOf(modeler).boreDiameter, -1.0, -1.0);
        break;
    case CNCSetKind::Drag:
    case CNCSetKind::Beam: {
        GDeviceSetPreviewPen(*device, run.kind == CNCSetKind::Beam ? 9 : 16);
        // For these two kinds the preview draws a real set at the cursor, which is destroyed when
        // the case ends.
        const std::unique_ptr<GCNCSet> marker = MakeUnnamedSet(run.kind, input.position);
        marker->Draw(*device);
        break;
    }
    }
}

// `self` is the public start function of the kind. The view gets that one because this function
// has an extra parameter and does not fit the start signature.
void StartSetTool(GKernova& modeler, ToolMode mode, CNCSetKind kind, void (*self)(GKernova&, ToolMode)) {
    GKernovaActivation active(modeler);
    if (kind == CNCSetKind::Bore)
        modeler.View().StartToolInPlane(mode, self);
    else
        modeler.View().StartTool(mode, self);
    modeler.View().SetLinkMarks(true);
    // Both callbacks share this run, so what the event stores is there for the preview. The kind
    // is set before either is registered.
    const std::shared_ptr<CNCSetToolRun> run = modeler.View().MakeToolState<CNCSetToolRun>();
    run->kind = kind;
    modeler.View().SetToolEventCallback(ToolStateCallback(
        run, [](const std::shared_ptr<CNCSetToolRun>& state, GKernova& m, const InputPoint& input, int,
                ToolClick click) { SetToolEvent(*state, m, input, click); }));
    modeler.View().SetToolPreviewCallback(ToolStateCallback(
        run, [](const std::shared_ptr<CNCSetToolRun>& state, GKernova& m, const InputPoint& input,
                GDevice* device) { SetToolPreview(*state, m, input, device); }));
    modeler.SetPickFilter(PickFilterOf(kind), 0);
    if (kind == CNCSetKind::Bore) {
        // The diameter field opens with the last value used, which is also what the preview draws
        // until another is entered.
        modeler.View().SetToolValues(ToolValues::Make(
            {{0, std::string(gTextNumericDiameter.Text()), 1, CNCToolMemoryOf(modeler).boreDiameter}}));
        modeler.View().ShowPrompt(std::string(gTextCommandPosition.Text()));
    }
}

// The folder new sets go into with folder_CAM: the CAM group of the active plane, or of the base
// plane while none is active; a new one is an open folder, collapsed.
GGroup* CAMFolder(GKernova& modeler) {
    GPlane* plane = modeler.ActivePlane() ? modeler.ActivePlane() : modeler.BasePlane();
    if (!plane)
        return nullptr;
    // This must be read before CamGroup is called, because CamGroup returns a reference and so
    // yields a folder even where none was found. Asking afterwards would make every folder look
    // old.
    const bool existed = GObjectAs<GGroup>(plane->FindById(plane->CamId())) != nullptr;
    GGroup& folder = plane->CamGroup();
    // Only a new folder is set up; an existing one keeps the state the user gave it, for instance
    // expanded.
    if (!existed) {
        folder.SetFlags(GOF_RIGID, false);
        folder.SetState(GSF_EXPANDED, false);
    }
    return &folder;
}

// ---- Add contours ----------------------------------------------------------------------------

void InstallContourMode(GKernova& modeler);

void AddContoursSelectionEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick kind) {
    if (kind == ToolClick::Replay || click != 1)
        return;
    auto* set = GObjectAs<GGroup>(input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr);
    // The selection is tested again at the click, since it may have been emptied after the tool
    // started. Either failure keeps the tool waiting.
    if (!set || !modeler.SelectionNotEmpty()) {
        modeler.View().SetClickCount(0);
        return;
    }
    const uint64_t setId = set->GetId();
    modeler.BeginChange();
    // The target is found again by id after BeginChange. When it is gone nothing moves, and the
    // tool still ends normally.
    if (auto* found = GObjectAs<GGroup>(modeler.FindObjectById(setId)))
        modeler.MoveSelectionInto(*found);
    modeler.ClearSelection();
    modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
}

// The first click stores the contour's id and the second names the set. Between them the run holds
// only the id and the key state, and the document is not changed until the second click is valid.
void AddContoursEvent(AddContoursRun& run, GKernova& modeler, const InputPoint& input, int click,
                      ToolClick kind) {
    if (kind == ToolClick::Replay)
        return;
    if (click == 1) {
        GObject* picked = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
        if (!picked) {
            modeler.View().SetClickCount(0);
            return;
        }
        run.firstId = picked->GetId();
        run.modifierHeld = ShiftOrCtrl(modeler);
        // The test looks at the topmost object below the plane, so a contour nested deeper in a
        // set is refused too. The id is cleared so that the preview stops drawing it.
        if (GObjectAs<GCNCSet>(GObjectTopBelowPlane(picked))) {
            run.firstId = 0;
            modeler.ReportError(kAlreadyAssignedError, std::string(gTextErrorCncAssigned.Text()));
            modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
            return;
        }
        // From here on the picks are limited to machining objects for the second click.
        modeler.SetPickFilter(kPickCNCObjects, 0);
        modeler.View().ShowPrompt(std::string(gTextNameCommandCnc.Text()));
        return;
    }
    // Any other count, or a second click without a stored contour, ends the tool and forgets the
    // run.
    if (click != 2 || run.firstId == 0) {
        run.firstId = 0;
        modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
        return;
    }
    auto* set = GObjectAs<GGroup>(input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr);
    if (!set) {
        // A count of 1 makes the next click the second one again: the contour stays chosen and
        // just the set is asked for anew.
        modeler.View().SetClickCount(1);
        return;
    }
    const uint64_t setId = set->GetId();
    modeler.BeginChange();
    // Both objects are looked up again after BeginChange. The outermost unit is taken, so a click
    // on one part brings the whole unit along.
    GObject* first = modeler.FindObjectById(run.firstId);
    GObject* contour = first ? GObjectOutermostUnit(first) : nullptr;
    set = GObjectAs<GGroup>(modeler.FindObjectById(setId));
    // A set is not put into another set.
    if (contour && set && !GObjectAs<GCNCSet>(contour)) {
        // With the key held the contour stays where it is and the set receives a link. Without it
        // the contour itself moves, unless one of the two already contains the other, since such a
        // move could put an object inside itself. The move does not go through the modeler, so the
        // modified flag is set here.
        if (run.modifierHeld) {
            modeler.AddObjectToList(set, GLinkMakeTo(*contour));
        } else if (!GObjectIsInSubtree(set, contour)) {
            set->MoveChildAfter(contour);
            modeler.SetModified(true);
        }
    }
    modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
}

void AddContoursPreview(const AddContoursRun& run, GKernova& modeler, const InputPoint&, GDevice* device) {
    if (!device || run.firstId == 0)
        return;
    GObject* first = modeler.FindObjectById(run.firstId);
    // The whole top-level object is highlighted, even when a small part of it was clicked.
    GObject* top = first ? GObjectTopBelowPlane(first) : nullptr;
    if (!top)
        return;
    // The draw mode belongs to the document's own object, so it must be put back after drawing or
    // the object would stay bold.
    top->SetDrawMode(GDrawMode::DRAW_BOLD);
    top->Draw(*device);
    top->SetDrawMode(GDrawMode::DRAW_NORMAL);
}

// The run is new at each start, so no contour is left from an earlier use. The filter set here is
// the one for the first click; AddContoursEvent replaces it for the second.
void InstallContourMode(GKernova& modeler) {
    modeler.View().SetLinkMarks(true);
    const std::shared_ptr<AddContoursRun> run = modeler.View().MakeToolState<AddContoursRun>();
    modeler.View().SetToolEventCallback(ToolStateCallback(
        run, [](const std::shared_ptr<AddContoursRun>& state, GKernova& m, const InputPoint& input, int click,
                ToolClick kind) { AddContoursEvent(*state, m, input, click, kind); }));
    modeler.View().SetToolPreviewCallback(ToolStateCallback(
        run, [](const std::shared_ptr<AddContoursRun>& state, GKernova& m, const InputPoint& input,
                GDevice* device) { AddContoursPreview(*state, m, input, device); }));
    modeler.SetPickFilter(kPickAnyContour, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandContour.Text()));
}

// ---- Delete operation and delete -------------------------------------------------------------

void DeleteEvent(GKernova& modeler, const InputPoint& input, int, ToolClick kind) {
    if (kind == ToolClick::Replay)
        return;
    // A click on one of the two protected objects is not used up: the tool stays and waits for
    // another.
    if (input.objectId == kRootId || input.objectId == kBasePlaneId) {
        modeler.View().SetClickCount(0);
        return;
    }
    GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    // A click on nothing ends the tool, unlike one on a protected object.
    if (!object) {
        modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
        return;
    }
    const uint64_t id = object->GetId();
    modeler.BeginChange();
    // The pointer is fetched again after BeginChange and may be null, in which case neither branch
    // below runs.
    object = modeler.FindObjectById(id);
    // Deleting a set dissolves it: its contours survive in a folder that takes its place. Other
    // objects are removed, and the model is regenerated.
    if (auto* set = GObjectAs<GCNCSet>(object)) {
        ReplaceSetByFolder(modeler, *set);
    } else if (object) {
        modeler.RemoveObject(object);
        modeler.RegenerateAll();
    }
    modeler.View().EndToolWithMode(modeler.View().CurrentToolMode());
}

} // namespace

// ---- Set tools -------------------------------------------------------------------------------

void StartMillSetTool(GKernova& modeler, ToolMode mode) {
    StartSetTool(modeler, mode, CNCSetKind::Mill, StartMillSetTool);
}

void StartCarveSetTool(GKernova& modeler, ToolMode mode) {
    StartSetTool(modeler, mode, CNCSetKind::Carve, StartCarveSetTool);
}

void StartBoreSetTool(GKernova& modeler, ToolMode mode) {
    StartSetTool(modeler, mode, CNCSetKind::Bore, StartBoreSetTool);
}

void StartDragSetTool(GKernova& modeler, ToolMode mode) {
    StartSetTool(modeler, mode, CNCSetKind::Drag, StartDragSetTool);
}

void StartBeamSetTool(GKernova& modeler, ToolMode mode) {
    StartSetTool(modeler, mode, CNCSetKind::Beam, StartBeamSetTool);
}

// Takes ownership of the set and begins the change that the later contour step also belongs to.
// The result is null when the set could not be placed, and callers must test it.
GCNCSet* CNCSetToolInsertSet(GKernova& modeler, std::unique_ptr<GCNCSet> set) {
    GKernovaActivation active(modeler);
    // The flag is put on before the set is inserted, so it enters the document already marked as a
    // unit.
    if (gProgramOptions.cnc_topology)
        set->SetFlags(GOF_UNIT, true);
    modeler.BeginChange();
    GObject* placed = nullptr;
    // The CAM folder has priority over the current object. Without it, a current object inside set
    // A puts the new set right after A and makes the new set current; with no owning set,
    // AddObject decides.
    if (gProgramOptions.folder_CAM) {
        placed = modeler.AddObjectToList(CAMFolder(modeler), std::move(set));
    } else if (GCNCSet* owning = GCNCSetOwning(modeler.CurrentObject())) {
        placed = modeler.InsertObjectAfter(std::move(set), owning);
        modeler.SetCurrentObject(placed);
    } else {
        placed = modeler.AddObject(std::move(set));
    }
    // The set comes from its dialog: what the dialog changed in the document beside it joins this
    // undo step.
    if (placed != nullptr)
        modeler.EditedObjectPlaced(*placed);
    auto* made = GObjectAs<GCNCSet>(placed);
    // The notice goes out only for a set that was really placed, and only when the modeler is a
    // GCNCKernova.
    if (GCNCKernova* cnc = GKernovaAsCNC(&modeler); cnc && made)
        cnc->NotifyCNCChanged();
    return made;
}

// Begins no change of its own: SetToolEvent calls it after CNCSetToolInsertSet has begun one.
void CNCSetToolAddContour(GCNCSet& set, GObject& picked, bool link) {
    // The pick is widened first to its rigid top, then to the outermost unit, so clicking one
    // segment of a rigid group gives the set the whole group.
    GObject* contour = GObjectOutermostUnit(GObjectRigidTop(&picked));
    // The set cannot take itself, nor a contour that stands in a parent and child line with it.
    if (!contour || contour == &set || GObjectIsInSubtree(&set, contour))
        return;
    // A contour is moved only when no set owns it and no link was asked for. A free contour with
    // `link`, or one owned by a set whatever `link` says, stays in place and a link to it is
    // inserted, so no other set loses its contour.
    if (!GCNCSetOwning(contour) && !link)
        set.MoveChildAfter(contour);
    else
        set.InsertOwnedAfter(GLinkMakeTo(*contour));
}

// The caller must have begun the change, as DeleteEvent does. `set` is destroyed or detached by
// the end, so the reference must not be used afterwards.
GObject* ReplaceSetByFolder(GKernova& modeler, GCNCSet& set) {
    auto folder = std::make_unique<GGroup>(set.Name());
    folder->SetFlags(GOF_RIGID, false);
    folder->SetState(GSF_EXPANDED, true);
    // The folder is inserted beside the set while the set still marks the place.
    GObject* placed = modeler.InsertObjectAfter(folder->CloneWithNewId(false), &set);
    auto* list = GObjectAs<GList>(placed);
    // Without a usable folder the function stops here, with the set and its contours untouched.
    if (!list)
        return nullptr;
    // Each move takes the first child out of the set, which is what ends the loop.
    while (GObject* child = set.FirstChild())
        list->MoveChildAfter(child);
    // The set goes last, when it is empty, so its former children are not removed along with it.
    modeler.RemoveObject(&set);
    return placed;
}

void StartAddContoursTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    modeler.View().StartTool(mode, StartAddContoursTool);
    // With a selection the contours are known already and a single click on the set is enough.
    // Otherwise the tool needs two clicks, first the contour and then the set.
    if (modeler.HasSelection()) {
        modeler.View().SetToolEventCallback(AddContoursSelectionEvent);
        modeler.SetPickFilter(kPickCNCObjects, 0);
        modeler.View().ShowPrompt(std::string(gTextNameCommandCnc.Text()));
        return;
    }
    InstallContourMode(modeler);
}

// Shares DeleteEvent with the general delete tool; the narrower pick filter is what restricts it
// to machining objects.
void StartDeleteOperationTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    modeler.View().StartTool(mode, StartDeleteOperationTool);
    modeler.View().SetToolEventCallback(DeleteEvent);
    modeler.SetPickFilter(kPickCNCObjects, 0);
}

// The callback is installed before the selection is looked at, so without a selection the tool
// waits for a click.
void StartDeleteTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    modeler.View().StartToolWithoutRepeat(mode);
    modeler.View().SetToolEventCallback(DeleteEvent);
    modeler.SetPickFilter(kPickDeletable, 0);
    // A selection is deleted at once, without a click. This path does not go through DeleteEvent,
    // so it neither tests for the protected ids nor calls ReplaceSetByFolder here.
    if (!modeler.SelectionNotEmpty())
        return;
    modeler.BeginChange();
    modeler.Selection().DeleteObjects();
    // Regeneration follows the deletion, so that it works on the objects that are left.
    modeler.RegenerateAll();
    modeler.SetModified(true);
    modeler.Refresh(RefreshKind::Select, 0);
}
