// The mouse handlers of a view: the selection-mode and tool-mode handler sets the view calls,
// and the deletion at the cursor.
#include <cmath>

#include "kernel/GeoVec3.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/GSelection.h"
#include "modeler/GKernova.h"
#include "modeler/GViewController.h"

namespace {

// Turns a view's mouse events into selection, dragging and tool input, through two handler sets
// with one slot per event. A selection press picks: a hit object becomes the dragged object, empty
// space starts a rubber band, and drag and release branch on which it was. A tool press stores its
// input point, and the release hands that point to the tool's callback with the direction of the
// stroke. Press point, cursor point, overlay and dragged object carry the state from press to
// release, so a release relies on the press before it. Deleting acts on the head of the latest hit
// list.
constexpr uint64_t kLiveRootId = 1;
constexpr int kShift = 1;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// Selection mode of a click or rubber band: Shift alone adds, any other modifier toggles.
BoxSelectMode SelectModeFor(int modifiers) {
    // The value is compared whole, not tested by bit: 1 gives Select, while 3 (Shift with another
    // bit) and 0 give Toggle. The callers clear the selection first when modifiers is 0, so
    // toggling then simply selects.
    return modifiers == kShift ? BoxSelectMode::Select : BoxSelectMode::Toggle;
}

// The handler of the document's current view: the view's events reach the handlers with their
// controller made current.
MouseHandlerFn Handler(void (GViewController::*handler)(double, double, int)) {
    // The member pointer is captured but the view is asked for at each call, so one handler set
    // serves whichever view is current then.
    return [handler](GKernova& modeler, double x, double y, int modifiers) {
        (modeler.View().*handler)(x, y, modifiers);
    };
}

} // namespace

MouseHandlerSet MakeSelectionModeHandlers() {
    MouseHandlerSet set;
    // The list order is the slot order: move, left down, drag, left up, double click, right down.
    // A swap would still compile, since the handlers share one signature.
    set.handlers = {Handler(&GViewController::SelectMove),        Handler(&GViewController::SelectLeftDown),
                    Handler(&GViewController::SelectDrag),        Handler(&GViewController::SelectLeftUp),
                    Handler(&GViewController::SelectDoubleClick), Handler(&GViewController::SelectRightDown)};
    return set;
}

MouseHandlerSet MakeToolModeHandlers() {
    MouseHandlerSet set;
    // Same slot order as the selection set; the fifth slot, double click, stays empty.
    set.handlers = {Handler(&GViewController::ToolMove),
                    Handler(&GViewController::ToolLeftDown),
                    Handler(&GViewController::ToolDrag),
                    Handler(&GViewController::ToolLeftUp),
                    nullptr,
                    Handler(&GViewController::ToolRightDown)};
    return set;
}

// ---- Selection mode --------------------------------------------------------------------------

void GViewController::SelectMove(double x, double y, int buttons) {
    GViewActivation active(*this);
    lastCursor_ = GeoVec3{x, y, 0.0};
    PickAt(x, y);
    // Bits 0 and 1 are tested together: a move with either one set keeps the rubber band alive.
    if ((buttons & 3) == 0 && rubberBandPress_ && pressOverlay_) {
        // The button went up outside the view: the rubber band goes.
        RestoreSavedOverlay();
        rubberBandPress_ = false;
    }
}

void GViewController::InstallPressOverlay(ToolPreviewFn overlay) {
    pressOverlay_ = std::move(overlay);
}

void GViewController::RestoreSavedOverlay() {
    // Nothing earlier comes back: the overlay is just emptied, which has no effect when none was
    // installed.
    pressOverlay_ = nullptr;
}

// Ends an open hover list at a click and tells the caller whether one was open. After true,
// hitList_ already holds the input of this click and must not be picked again.
bool GViewController::TakeHoverChoice(double x, double y) {
    if (!hoverInfo_.hasLines)
        return false;
    // The chosen line belongs to the n-th hit that has a text (the lines skip the others).
    size_t chosenHit = hitList_.size();
    for (size_t i = 0, line = 0; hoverInfo_.chosenIndex >= 0 && i < hitList_.size(); ++i) {
        if (hitList_[i].infoText.empty())
            continue;
        if (line++ == static_cast<size_t>(hoverInfo_.chosenIndex)) {
            chosenHit = i;
            break;
        }
    }
    if (chosenHit < hitList_.size()) {
        HitListKeepUpTo(hitList_, chosenHit);
    } else {
        // Without a chosen line the click counts as a free point. ResetInput leaves exactly one
        // hit, so front() is valid here.
        ResetInput();
        PickHit& head = hitList_.front();
        head.cursorPoint = GeoVec3{x, y, 0.0};
        head.planePoint = head.cursorPoint;
        head.hitPoint = head.cursorPoint;
        head.frame = document_.WorkingFrame();
    }
    // PickAt returns the old head while hasLines is set, so the list has to go before picking can
    // resume.
    hoverInfo_.Clear();
    return true;
}

void GViewController::SelectLeftDown(double x, double y, int) {
    GViewActivation active(*this);
    const bool fromHoverList = TakeHoverChoice(x, y);
    flags_ &= static_cast<uint8_t>(~kDragging);
    dragMoved_ = false;
    // A new pick would rebuild the hit list and lose the line taken from the hover list.
    const PickHit* head = fromHoverList ? &hitList_.front() : PickAt(x, y);
    if (head && head->hitObject) {
        draggedObject_ = GObjectOutermostRigid(head->hitObject);
        // value[0] is in degrees for Rotate and a plain factor otherwise: 90 turns by 90 * 0.01745
        // = 1.571 radians, 2 doubles the size. Both work about dragBasePoint_, hence the validity
        // test.
        if (dragSubMode_ != GDragMode::Move && toolValues_.lock[0] != 0 && GeoVec3IsValid(dragBasePoint_)) {
            // A typed angle or factor: the press applies it at once.
            const uint64_t id = draggedObject_->GetId();
            document_.BeginChange();
            draggedObject_ = document_.FindObjectById(id);
            if (GObject* top = GObjectRigidTop(draggedObject_)) {
                if (dragSubMode_ == GDragMode::Rotate)
                    top->Rotate(GeoGrd(dragBasePoint_, gUnitZ), toolValues_.value[0] * kRadiansPerDegree);
                else
                    top->Scale(dragBasePoint_, toolValues_.value[0]);
                // Picking relies on the cached boxes, so the model is measured again once the
                // object has changed.
                document_.ModelBox();
                document_.SetModified(true);
            }
            return;
        }
        if (head->hitSegment.IsValid()) {
            // The dragged point snaps relative to the fixed end, or along the segment.
            const GeoSeg& segment = head->hitSegment;
            // For a segment from (0,0) to (10,0), a hit at (10,0) makes (0,0) the reference point,
            // while a hit at (4,0) matches neither end and gives the tangent there as reference
            // direction.
            if (GeoVec3Equal(head->hitPoint, segment.StartPoint()))
                SetReferencePoint(segment.EndPoint());
            else if (GeoVec3Equal(head->hitPoint, segment.EndPoint()))
                SetReferencePoint(segment.StartPoint());
            else
                SetReferenceDirection(segment.TangentNearPoint(head->hitPoint));
        }
        toolPressInput_ = GetInputPoint();
        rubberBandPress_ = false;
        pressPoint_ = head->hitPoint;
        cursorPoint_ = pressPoint_;
        // Each press starts from a fresh transform, so nothing of an earlier drag adds to this
        // one. Start and previous point coincide until the first drag step.
        dragTransform_ = GDragTransform{};
        dragTransform_.mode = dragSubMode_;
        dragTransform_.startPoint = pressPoint_;
        dragTransform_.previousPoint = pressPoint_;
        dragTransform_.centre = dragBasePoint_;
        return;
    }
    // The null object is what tells SelectDrag and SelectLeftUp that this press is a rubber band.
    draggedObject_ = nullptr;
    pressPoint_ = GeoVec3{x, y, 0.0};
    cursorPoint_ = pressPoint_;
    rubberBandPress_ = true;
    InstallPressOverlay(
        [](GKernova& modeler, const InputPoint&, GDevice* device) { modeler.View().DrawRubberBand(device); });
}

void GViewController::SelectDrag(double x, double y, int) {
    GViewActivation active(*this);
    const GeoVec3 cursor{x, y, 0.0};
    // The flag latches: returning to the press point does not clear it, only the next left press
    // does. An undefined press point means there is nothing to compare with.
    if (GeoVec3IsValid(pressPoint_) && !GeoVec3Equal(cursor, pressPoint_))
        dragMoved_ = true;
    if (!draggedObject_) {
        cursorPoint_ = cursor;
        return;
    }
    if (BeginDrag())
        TrackDrag(x, y);
}

// Finishes either kind of press: a rubber band selects by box, a dragged object is dropped or, if
// it was just clicked, selected. The common tail then clears the press state for both.
void GViewController::SelectLeftUp(double x, double y, int modifiers) {
    GViewActivation active(*this);
    cursorPoint_ = GeoVec3{x, y, 0.0};
    if (!draggedObject_) {
        RestoreSavedOverlay();
        if (modifiers == 0)
            document_.ClearSelection();
        // Equal corners mean a click on empty space, which selects nothing and merely clears when
        // no modifier is held.
        if (GeoVec3IsValid(pressPoint_) && !GeoVec3Equal(pressPoint_, cursorPoint_))
            document_.SelectInBox(GBox2FromCorners(pressPoint_, cursorPoint_), SelectModeFor(modifiers));
        if (!hitList_.empty())
            hitList_.front().hitPoint = cursorPoint_;
    } else {
        GObject* clicked = draggedObject_;
        // Read before the tail clears the bit; the steps below depend on whether a drag really
        // began.
        const bool dragging = (flags_ & kDragging) != 0;
        if (dragging && dragSubMode_ == GDragMode::Move) {
            GHandleDrag handle;
            handle.inputPoint = InputPointInPlane().position;
            clicked->ApplyHandle(handle);
            // The parent hears of the change when the pointer ended farther from the press than
            // the catch radius: with a radius of 5, a shift of 3 is not reported.
            if (GeoVec3IsValid(pressPoint_) && GeoVec3Distance(cursorPoint_, pressPoint_) > CatchRadius())
                if (GObject* parent = clicked->Parent())
                    parent->ChildChanged(clicked);
        }
        EndDragHighlight();
        if (device_)
            device_->SetInfoText(x, y, {});
        // Counts as a click when no drag began, or when one began without the cursor leaving the
        // press point. dragMoved_ keeps a drag that came back to its start from selecting.
        const bool clickOnly = !dragging || (GeoVec3Equal(cursorPoint_, pressPoint_) && !dragMoved_);
        // A plane is left out, so clicking one neither selects it nor clears the selection.
        if (clickOnly && !clicked->HasRole(GObjectRole::Plane)) {
            if (modifiers == 0)
                document_.ClearSelection();
            document_.SelectObject(clicked, static_cast<int>(SelectModeFor(modifiers)));
        }
        if (dragging)
            document_.RegenerateAll();
        document_.SyncWorkingFrame();
        document_.ModelBox();
        // Puts the base filter back, split into its halves: 0x0000000500000003 is passed as mask0
        // = 3 and mask1 = 5.
        SetPickFilter(static_cast<uint32_t>(basePickFilter_), static_cast<uint32_t>(basePickFilter_ >> 32));
    }
    flags_ &= static_cast<uint8_t>(~kDragging);
    rubberBandPress_ = false;
    // Undefined points stand for no press; SelectDrag and the box test above check for that.
    cursorPoint_ = gUndefinedPoint;
    pressPoint_ = gUndefinedPoint;
    // The references of the press served its drag only.
    templateHit_.referencePoint = gUndefinedPoint;
    templateHit_.referenceDirection = GeoVec3{};
    document_.DeleteGuides();
    if (document_.HasNoActivePlane())
        document_.SetActivePlane(nullptr);
    document_.Refresh(RefreshKind::Redraw, 0);
}

void GViewController::SelectDoubleClick(double x, double y, int) {
    GViewActivation active(*this);
    const PickHit* head = PickAt(x, y);
    GObject* picked = head ? head->hitObject : nullptr;
    if (picked) {
        // An object inside a plane activates that plane; without one, the view and the active
        // plane stay as they are.
        GObject* plane = picked->HasRole(GObjectRole::Plane) ? picked : GObjectContainingPlane(picked);
        if (GPlane* asPlane = GObjectAsPlane(plane)) {
            document_.SetActivePlane(asPlane);
            document_.ViewAlongPlaneNormal();
            draggedObject_ = nullptr;
            // A double-clicked plane makes its last child current, an object inside it makes its
            // rigid top current.
            document_.SetCurrentObject(asPlane == picked ? asPlane->LastChild() : GObjectRigidTop(picked));
            document_.ExpandToCurrentObject();
            document_.Refresh(RefreshKind::Select, 0);
        }
        if (!picked->HasRole(GObjectRole::Plane))
            document_.ObjectDoubleClicked(GObjectRigidTop(picked)->GetId());
    }
    draggedObject_ = nullptr;
    cursorPoint_ = gUndefinedPoint;
    pressPoint_ = gUndefinedPoint;
}

void GViewController::SelectRightDown(double x, double y, int) {
    GViewActivation active(*this);
    const bool fromHoverList = TakeHoverChoice(x, y);
    // A right press with an object held asks for typed values, which PromptToolValues uses to
    // finish the drag.
    if (draggedObject_) {
        PromptToolValues(x, y);
        return;
    }
    const PickHit* head = fromHoverList ? &hitList_.front() : PickAt(x, y);
    // In Move mode, an empty selection or a missing base point makes the right press open the
    // object under the cursor for editing.
    if (dragSubMode_ == GDragMode::Move &&
        (document_.Selection().IsEmpty() || !GeoVec3IsValid(dragBasePoint_))) {
        if (head && head->hitObject)
            document_.EditObjectById(head->hitObject->GetId());
        draggedObject_ = nullptr;
        return;
    }
    PromptToolValues(x, y);
    if (dragSubMode_ != GDragMode::Rotate && dragSubMode_ != GDragMode::Scale)
        return;
    const double typed = toolValues_.value[0];
    TransformRequest request;
    request.kind = dragSubMode_;
    request.rotationAxis = GeoGrd(GeoVec3IsValid(dragBasePoint_) ? dragBasePoint_ : gOrigin, gUnitZ);
    request.scaleCentre = dragBasePoint_;
    request.rotationAngle = typed * kRadiansPerDegree;
    // The sign of a typed factor is dropped: -2 scales by 2. The same number also fills the angle,
    // and the kind decides which one counts.
    request.scaleFactor = std::fabs(typed);
    // An angle near 0 or a factor near 1 would change nothing, so it returns before a change is
    // opened.
    const double noChange = 0.01 * gTolerance;
    if (dragSubMode_ == GDragMode::Rotate ? std::fabs(request.rotationAngle) < noChange
                                          : std::fabs(request.scaleFactor - 1.0) < noChange)
        return;
    // Scaling needs a real centre, whereas the rotation axis above falls back to the origin.
    if (dragSubMode_ == GDragMode::Scale && !GeoVec3IsValid(dragBasePoint_))
        return;
    if (document_.Selection().IsEmpty())
        return;
    // Opened after every early return, so a refused or empty request leaves no change begun.
    document_.BeginChange();
    document_.Selection().TransformSelected(request);
    document_.ModelBox();
    document_.Refresh(RefreshKind::Redraw, 0);
    document_.SetModified(true);
}

// ---- Tool mode -------------------------------------------------------------------------------

void GViewController::ToolMove(double x, double y, int) {
    GViewActivation active(*this);
    PickAt(x, y);
    // The button went up outside the view: the press overlay goes as at a release.
    RestoreSavedOverlay();
}

void GViewController::ToolLeftDown(double x, double y, int) {
    GViewActivation active(*this);
    if (!TakeHoverChoice(x, y))
        PickAt(x, y);
    // Kept until the release, which sends this point and not its own to the tool. It is in the
    // working frame, like the release point it is compared with.
    toolPressInput_ = InputPointInPlane();
    pressPoint_ = toolPressInput_.position;
    cursorPoint_ = pressPoint_;
    InstallPressOverlay([](GKernova& modeler, const InputPoint& current, GDevice* device) {
        modeler.View().DrawPressOverlay(device, current);
    });
    if (device_ && GeoVec3IsValid(pressPoint_))
        device_->DrawMarker(pressPoint_);
}

void GViewController::ToolDrag(double x, double y, int) {
    GViewActivation active(*this);
    PickAt(x, y);
}

void GViewController::ToolLeftUp(double x, double y, int) {
    GViewActivation active(*this);
    PickAt(x, y);
    cursorPoint_ = InputPointInPlane().position;
    InputPoint input = toolPressInput_;
    if (device_ && GeoVec3IsValid(cursorPoint_) && GeoVec3IsValid(pressPoint_)) {
        const GeoVec3 move = cursorPoint_ - pressPoint_;
        double length = GeoVec3Length(move);
        // For a press at (0,0), a release at (30,40) and a pick radius of 5, the length 50 exceeds
        // 10 and the direction is (0.6, 0.8). Shorter strokes count as plain clicks and leave the
        // direction of the press input unchanged.
        if (length < 1e-4 * gTolerance)
            length = 0.0;
        if (length > 2.0 * device_->GetPickRadius())
            input.direction = move * (1.0 / length);
    }
    input.values = toolValues_;
    RestoreSavedOverlay();
    // The press state is cleared before the callback runs, so a callback that installs the next
    // phase does not meet the old press.
    pressPoint_ = gUndefinedPoint;
    cursorPoint_ = gUndefinedPoint;
    if (toolEventCallback_) {
        const int click = CountClick();
        ToolEventFn callback = toolEventCallback_;
        callback(document_, input, click, ToolClick::New);
    }
    // ResetInput copies the template into each new head, so the next pick starts without a drag
    // snap.
    templateHit_.dragSnapState = 0;
}

void GViewController::ToolRightDown(double x, double y, int) {
    GViewActivation active(*this);
    // The pick comes first because the callback reached through the prompt takes its input point
    // from the head.
    PickAt(x, y);
    PromptToolValues(x, y);
}

// ---- Deleting --------------------------------------------------------------------------------

void GViewController::DeleteObjectAtPoint() {
    GViewActivation active(*this);
    // Uses the hit of the last pick without picking again.
    GObject* object = hitList_.empty() ? nullptr : hitList_.front().hitObject;
    // The live root and the base plane are protected both by id and by pointer.
    if (object && object->GetId() != kLiveRootId && object->GetId() != kBasePlaneId &&
        object != document_.LiveRoot() && object != document_.BasePlane()) {
        document_.BeginChange();
        document_.RemoveObject(object);
        document_.RegenerateAll();
    }
    // Runs even when nothing was deleted, so the command ends either way.
    EndTool();
}
