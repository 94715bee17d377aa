// The rotate, scale, mirror and mirrored-copy tools.
#include "tools/TransformTools.h"

#include <memory>
#include <string>
#include <utility>

#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GRasterDevice.h"
#include "model/LocalizedText.h"
#include "model/ToolTexts.h"
#include "modeler/GClipboard.h"
#include "shapes/GOpAdd.h"
#include "shapes/GOpMirror.h"
#include "tools/BooleanTools.h"
#include "tools/CreationToolStart.h"
#include "tools/ShapeToolSupport.h"
#include "tools/ToolsLibraryTexts.h"

// Turns clicks into rotations, scalings and mirrorings. Rotate and scale share one starter: it
// sets the drag sub-mode, waits for a single click as the base point and then removes its own
// callback, leaving the rest to the select tool. The two mirror tools share a MirrorRun that the
// event and preview callbacks hold: the first clicks fill in its axis, the selection is mirrored
// as soon as the axis is known, and later clicks mirror one object each. Form-object mode builds
// mirror operators instead of transforming objects, except where the axis comes from a clicked
// line.
constinit const AppString gTextAxisName{13774, "Achse", "axis"};
// What the next action sets once the centre or the axis is given: the prompts name it.
constinit const AppString gTextRotateDrag{
    13775, "Objekt oder Auswahl um den Drehpunkt ziehen; bei festem Winkel ein Objekt anklicken",
    "drag an object or the selection around the centre; with a fixed angle click an object"};
constinit const AppString gTextScaleDrag{
    13776,
    "Objekt oder Auswahl vom Fixpunkt weg oder zu ihm hin ziehen; bei festem Faktor ein Objekt anklicken",
    "drag an object or the selection away from or towards the fixed position; with a fixed ratio click an "
    "object"};
constinit const AppString gTextObjectToMirror{13777, "zu spiegelndes Objekt", "object to mirror"};
constinit const AppString gTextObjectToCopyMirrored{13778, "gespiegelt zu kopierendes Objekt",
                                                    "object to copy mirrored"};
constinit const AppString gTextMirrorRefused{
    13779, "Das Objekt kann nicht gespiegelt werden; es bleibt unverändert.",
    "The object cannot be mirrored; it stays as it is."};

namespace {

constexpr uint32_t kMirrorAxisPickMask = 0x21C3Eu;
constexpr int kCentreLineKind = 8;

// ---- Rotate and scale ---------------------------------------------------------------------------

void StartDragAboutPoint(GKernova& modeler, ToolMode mode, GDragMode dragMode, const AppString& prompt,
                         const AppString& dragPrompt) {
    modeler.View().StartToolWithoutRepeat(mode);
    if (FormObjectMode(modeler))
        modeler.View().SetLinkMarks(true);
    modeler.View().SetBasePickFilter(kPickMovable, 0);
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    // The drag sub-mode offers the angle or the ratio as field 1.
    modeler.View().SetDragSubMode(dragMode);
    // Until the click arrives there is no centre, so a base point left from an earlier run must
    // not serve as one.
    modeler.View().SetDragBasePoint(gUndefinedPoint);
    // The callback outlives this call and captures the prompt by reference, so callers must pass a
    // text with static lifetime, as gTextRotateDrag and gTextScaleDrag are.
    modeler.View().SetToolEventCallback(
        [&dragPrompt](GKernova& m, const InputPoint& input, int click, ToolClick replay) {
            if (click != 1 || replay == ToolClick::Replay)
                return;
            // The centre is set: from now on the select tool's handlers turn or scale about it.
            m.View().SetDragBasePoint(input.position);
            m.View().ShowPrompt(std::string(dragPrompt.Text()));
            // The callback clears itself, which may destroy the lambda and its captured reference,
            // so this stays the last statement.
            m.View().SetToolEventCallback(nullptr);
        });
    modeler.View().ShowPrompt(std::string(prompt.Text()));
}

// ---- Mirror ---------------------------------------------------------------------------------------

void AddAxisGuide(GKernova& modeler, const GeoGrd& axis) {
    modeler.AddGuideStraight(axis.origin, axis.direction, gTextAxisName.Text());
}

// The axis is set: each further click takes one object.
void ShowObjectPrompt(GKernova& modeler, const MirrorRun& run) {
    const AppString& prompt = run.keepsCopy ? gTextObjectToCopyMirrored : gTextObjectToMirror;
    modeler.View().ShowPrompt(std::string(prompt.Text()));
}

// Mirrors the selection about the axis, or mirrors duplicates of it (which become the
// selection), as one undo step.
void MirrorSelection(GKernova& modeler, const GeoGrd& axis, bool keepsCopy) {
    // Opens the undo step before the paste, so that the duplicates and their mirroring are undone
    // together.
    modeler.BeginChange();
    if (keepsCopy) {
        GClipboard duplicate;
        duplicate.Copy(modeler);
        duplicate.Paste(modeler);
    }
    // With keepsCopy the selection now holds the pasted duplicates, so the originals stay where
    // they are.
    modeler.Selection().Mirror(axis);
    modeler.SetModified(true);
}

// The mirror operator on the operand (null: added afterwards) with a centre line along the axis.
std::unique_ptr<GOperator> MakeMirrorOperator(GObject* operand, const MirrorRun& run) {
    auto op = std::make_unique<GOpMirror>(operand, nullptr, run.keepsCopy, "");
    auto line = std::make_unique<GCenter>(run.first, run.second, "");
    line->NewId(false);
    // The axis line goes in as the last operand, after the shape; MirrorSelectionAsOperator keeps
    // the same order.
    op->AppendOperand(std::move(line));
    op->SetModified(true);
    return op;
}

// Form-object counterpart of MirrorSelection: the whole selection is united into one operand, so a
// single mirror operator covers all of it. The union has to be built before the selection is
// cleared, because it is made from it.
void MirrorSelectionAsOperator(GKernova& modeler, const MirrorRun& run) {
    modeler.BeginChange();
    GOpAdd united(modeler.Selection(), "");
    modeler.ClearSelection();
    auto op = std::make_unique<GOpMirror>(nullptr, nullptr, run.keepsCopy, "");
    op->AppendOperand(WithOwnId(united));
    auto line = std::make_unique<GCenter>(run.first, run.second, "");
    line->NewId(false);
    op->AppendOperand(std::move(line));
    op->SetModified(true);
    modeler.AddObject(WithOwnId(*op));
}

// One clicked object, mirrored or copied about the axis.
void MirrorClickedObject(GKernova& modeler, const MirrorRun& run, GObject& object) {
    const GeoGrd axis = MirrorAxis(run.first, run.second);
    if (FormObjectMode(modeler)) {
        OperandPlacement placement(modeler, object, ModifierHeld(modeler, kModifierShift | kModifierCtrl));
        std::unique_ptr<GOperator> op = MakeMirrorOperator(placement.Operand(), run);
        // When the operator does not accept the operand, the placement is cancelled and the user
        // told; the return comes before SetModified.
        if (!placement.TakenBy(*op)) {
            placement.Cancel();
            modeler.ReportError(0, std::string(gTextMirrorRefused.Text()));
            return;
        }
        placement.Finish(WithOwnId(*op));
        modeler.SetModified(true);
        return;
    }
    // Part of a rigid assembly is mirrored as the whole assembly; an object without a rigid top
    // stands for itself.
    GObject* top = GObjectRigidTop(&object);
    GObject& source = top ? *top : object;
    if (!run.keepsCopy) {
        source.Mirror(axis);
        modeler.SetModified(true);
        return;
    }
    std::unique_ptr<GObject> copy = source.CloneWithNewId(true);
    if (!copy)
        return;
    // A fixed object refuses transforms: the copy is freed for the mirror and fixed again.
    const bool frozen = GObjectIsFrozen(&source);
    copy->SetFlags(GOF_FIXED, false);
    copy->Mirror(axis);
    copy->SetFlags(GOF_FIXED, frozen);
    // A copied guide goes into the active plane's guides group, not among the drawing's objects,
    // and the group is switched on.
    if (dynamic_cast<GGuide*>(copy.get())) {
        if (GGroup* guides = modeler.GuidesGroupOfActivePlane()) {
            guides->InsertOwnedAfter(std::move(copy));
            guides->SetOn(true);
        }
        modeler.SetModified(true);
        return;
    }
    modeler.AddObject(std::move(copy));
    modeler.SetModified(true);
}

// The axis is complete: the selection is handled at once, then objects are clicked.
void AxisComplete(GKernova& modeler, MirrorRun& run) {
    const GeoGrd axis = MirrorAxis(run.first, run.second);
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    // The preview writes the cursor into run.second on each paint, so it must go now, or the
    // finished axis would keep following the cursor.
    modeler.View().SetToolPreviewCallback(nullptr);
    if (modeler.HasSelection()) {
        if (FormObjectMode(modeler))
            MirrorSelectionAsOperator(modeler, run);
        else
            MirrorSelection(modeler, axis, run.keepsCopy);
        modeler.EvaluateAndRefresh();
    }
    AddAxisGuide(modeler, axis);
    ShowObjectPrompt(modeler, run);
}

// Sorts clicks by number: click 1 takes a line or centre line as the complete axis, or else a free
// first point; click 2 gives the second point; later clicks mirror one object each. An unknown
// object id yields null, which fails both casts and so counts as a free point.
void MirrorEvent(MirrorRun& run, GKernova& modeler, const InputPoint& input, int click) {
    if (click == 1) {
        run.first = input.position;
        GObject* object = modeler.FindObjectById(input.objectId);
        if (dynamic_cast<GLine*>(object) || dynamic_cast<GCenter*>(object)) {
            run.first = object->GetContour().StartPoint();
            run.second = object->GetContour().EndPoint();
            // Without this the next click would arrive as number 2 and overwrite run.second;
            // counted here, it arrives as 3 and reaches the object branch.
            modeler.View().CountClick(); // the axis is complete: the next click is an object's
            // The selection is transformed itself here, also in form-object mode.
            const GeoGrd axis = MirrorAxis(run.first, run.second);
            modeler.SetPickFilter(kPickAnyGeometry, 0);
            if (modeler.HasSelection()) {
                MirrorSelection(modeler, axis, run.keepsCopy);
                modeler.EvaluateAndRefresh();
            }
            AddAxisGuide(modeler, axis);
            ShowObjectPrompt(modeler, run);
            return;
        }
        // A free first point offers the guides through it, along which the second is found.
        GEditGuideContext context{&modeler, nullptr, run.first};
        modeler.AddGuidesAtInput(context);
        modeler.View().SetToolPreviewCallback(ToolStateCallback(
            modeler.View().ToolState<MirrorRun>(), [](const std::shared_ptr<MirrorRun>& state, GKernova&,
                                                      const InputPoint& cursor, GDevice* device) {
                if (!device)
                    return;
                // This value is provisional: click 2 stores its own position, so the final axis
                // does not depend on the last paint.
                state->second = cursor.position;
                // The device's pen is put back after drawing, so the centre-line style does not
                // leak into whatever is drawn next.
                const GPen saved = device->GetPen();
                GDeviceSetPreviewPen(*device, kCentreLineKind);
                device->DrawLine(state->first, state->second);
                device->SwapPen(saved);
            }));
        modeler.View().ShowPrompt(std::string(gTextCommandPoint2.Text()));
        return;
    }
    if (click == 2) {
        run.second = input.position;
        AxisComplete(modeler, run);
        return;
    }
    GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    if (!object)
        return;
    // Opened per click, so each clicked object is its own undo step; a click on nothing has
    // returned before this.
    modeler.BeginChange();
    MirrorClickedObject(modeler, run, *object);
    modeler.EvaluateAndRefresh();
    // The axis guide is added again after the refresh, in the same order as when the axis was
    // completed.
    AddAxisGuide(modeler, MirrorAxis(run.first, run.second));
}

// The copying tool registers its own starter with the view, while the plain mirror starts without
// repeat. Both then get a fresh MirrorRun whose points are undefined, and keepsCopy is set before
// any click can read it.
void StartMirrorToolWith(GKernova& modeler, ToolMode mode, bool keepsCopy) {
    if (keepsCopy) {
        modeler.View().StartTool(mode, StartMirrorCopyTool);
        if (FormObjectMode(modeler))
            modeler.View().SetLinkMarks(true);
    } else {
        modeler.View().StartToolWithoutRepeat(mode);
    }
    const std::shared_ptr<MirrorRun> run = modeler.View().MakeToolState<MirrorRun>();
    run->keepsCopy = keepsCopy;
    modeler.View().SetToolEventCallback(ToolStateCallback(
        run, [](const std::shared_ptr<MirrorRun>& state, GKernova& m, const InputPoint& input, int click,
                ToolClick) { MirrorEvent(*state, m, input, click); }));
    // Narrows the first pick to what may serve as the axis; the filter is widened to any geometry
    // once the axis is complete.
    modeler.SetPickFilter(kMirrorAxisPickMask, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandAxis.Text()) + " / " +
                              std::string(gTextCommandPoint1.Text()));
}

} // namespace

// Points (10, 5, 0) and (40, 45, 0) give an axis through (10, 5, 0) with direction (30, 40, 0),
// handed to GeoGrd without normalising. If both points are (10, 5, 0), the difference has no
// length to give a direction, so gUnitX takes its place and a double click still yields a usable
// axis.
GeoGrd MirrorAxis(const GeoVec3& first, const GeoVec3& second) {
    const GeoVec3 direction = second - first;
    if (GeoVec3Length(direction) <= gTolerance)
        return GeoGrd(first, gUnitX);
    return GeoGrd(first, direction);
}

// Differs from StartScaleTool only in the drag mode and the two prompts.
void StartRotateTool(GKernova& modeler, ToolMode mode) {
    return StartDragAboutPoint(modeler, mode, GDragMode::Rotate, gTextCommandRotcent, gTextRotateDrag);
}

void StartScaleTool(GKernova& modeler, ToolMode mode) {
    return StartDragAboutPoint(modeler, mode, GDragMode::Scale, gTextCommandFixpos, gTextScaleDrag);
}

void StartMirrorTool(GKernova& modeler, ToolMode mode) {
    return StartMirrorToolWith(modeler, mode, false);
}

// Also the starter that StartMirrorToolWith registers with the view, so a start through it sets
// keepsCopy again.
void StartMirrorCopyTool(GKernova& modeler, ToolMode mode) {
    return StartMirrorToolWith(modeler, mode, true);
}
