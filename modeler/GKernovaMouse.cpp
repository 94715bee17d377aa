// Mouse and keyboard handling of the model container: the selection-mode and tool-mode handler
// sets the view calls, the deletion at the cursor and the property dialog of an object.
#include <cmath>

#include "kernel/GeoVec3.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/GSelection.h"
#include "modeler/GKernova.h"

namespace {

constexpr uint64_t kLiveRootId = 1;
constexpr int kShift = 1;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// Selection mode of a click or rubber band: Shift alone adds, any other modifier toggles.
BoxSelectMode SelectModeFor(int modifiers) {
    return modifiers == kShift ? BoxSelectMode::Select : BoxSelectMode::Toggle;
}

MouseHandlerFn Handler(void (GKernova::*handler)(double, double, int)) {
    return [handler](GKernova& modeler, double x, double y, int modifiers) {
        (modeler.*handler)(x, y, modifiers);
    };
}

} // namespace

MouseHandlerSet MakeSelectionModeHandlers() {
    MouseHandlerSet set;
    set.handlers = {Handler(&GKernova::SelectMove),        Handler(&GKernova::SelectLeftDown),
                    Handler(&GKernova::SelectDrag),        Handler(&GKernova::SelectLeftUp),
                    Handler(&GKernova::SelectDoubleClick), Handler(&GKernova::SelectRightDown)};
    return set;
}

MouseHandlerSet MakeToolModeHandlers() {
    MouseHandlerSet set;
    set.handlers = {Handler(&GKernova::ToolMove),
                    Handler(&GKernova::ToolLeftDown),
                    Handler(&GKernova::ToolDrag),
                    Handler(&GKernova::ToolLeftUp),
                    nullptr,
                    Handler(&GKernova::ToolRightDown)};
    return set;
}

// ---- Selection mode --------------------------------------------------------------------------

void GKernova::SelectMove(double x, double y, int buttons) {
    GKernovaActivation active(*this);
    view_->lastCursor_ = GeoVec3{x, y, 0.0};
    PickAt(x, y);
    if ((buttons & 3) == 0 && view_->rubberBandPress_ && view_->pressOverlay_) {
        // The button went up outside the view: the rubber band goes.
        RestoreSavedOverlay();
        view_->rubberBandPress_ = false;
    }
}

void GKernova::InstallPressOverlay(ToolPreviewFn overlay) {
    view_->pressOverlay_ = std::move(overlay);
}

void GKernova::RestoreSavedOverlay() {
    view_->pressOverlay_ = nullptr;
}

bool GKernova::TakeHoverChoice(double x, double y) {
    if (!view_->hoverInfo_.hasLines)
        return false;
    // The chosen line belongs to the n-th hit that has a text (the lines skip the others).
    size_t chosenHit = view_->hitList_.size();
    for (size_t i = 0, line = 0; view_->hoverInfo_.chosenIndex >= 0 && i < view_->hitList_.size(); ++i) {
        if (view_->hitList_[i].infoText.empty())
            continue;
        if (line++ == static_cast<size_t>(view_->hoverInfo_.chosenIndex)) {
            chosenHit = i;
            break;
        }
    }
    if (chosenHit < view_->hitList_.size()) {
        HitListKeepUpTo(view_->hitList_, chosenHit);
    } else {
        ResetInput();
        PickHit& head = view_->hitList_.front();
        head.cursorPoint = GeoVec3{x, y, 0.0};
        head.planePoint = head.cursorPoint;
        head.hitPoint = head.cursorPoint;
        head.frame = workingFrame_;
    }
    view_->hoverInfo_.Clear();
    return true;
}

void GKernova::SelectLeftDown(double x, double y, int) {
    GKernovaActivation active(*this);
    const bool fromHoverList = TakeHoverChoice(x, y);
    view_->flags_ &= static_cast<uint8_t>(~kDragging);
    view_->dragMoved_ = false;
    const PickHit* head = fromHoverList ? &view_->hitList_.front() : PickAt(x, y);
    if (head && head->hitObject) {
        view_->draggedObject_ = GObjectOutermostRigid(head->hitObject);
        if (view_->dragSubMode_ != GDragMode::Move && view_->toolValues_.lock[0] != 0 &&
            GeoVec3IsValid(view_->dragBasePoint_)) {
            // A typed angle or factor: the press applies it at once.
            const uint64_t id = view_->draggedObject_->GetId();
            BeginChange();
            view_->draggedObject_ = FindObjectById(id);
            if (GObject* top = GObjectRigidTop(view_->draggedObject_)) {
                if (view_->dragSubMode_ == GDragMode::Rotate)
                    top->Rotate(GeoGrd(view_->dragBasePoint_, gUnitZ),
                                view_->toolValues_.value[0] * kRadiansPerDegree);
                else
                    top->Scale(view_->dragBasePoint_, view_->toolValues_.value[0]);
                ModelBox();
                SetModified(true);
            }
            return;
        }
        if (head->hitSegment.IsValid()) {
            // The dragged point snaps relative to the fixed end, or along the segment.
            const GeoSeg& segment = head->hitSegment;
            if (GeoVec3Equal(head->hitPoint, segment.StartPoint()))
                view_->SetReferencePoint(segment.EndPoint());
            else if (GeoVec3Equal(head->hitPoint, segment.EndPoint()))
                view_->SetReferencePoint(segment.StartPoint());
            else
                view_->SetReferenceDirection(segment.TangentNearPoint(head->hitPoint));
        }
        view_->toolPressInput_ = GetInputPoint();
        view_->rubberBandPress_ = false;
        view_->pressPoint_ = head->hitPoint;
        view_->cursorPoint_ = view_->pressPoint_;
        view_->dragTransform_ = GDragTransform{};
        view_->dragTransform_.mode = view_->dragSubMode_;
        view_->dragTransform_.startPoint = view_->pressPoint_;
        view_->dragTransform_.previousPoint = view_->pressPoint_;
        view_->dragTransform_.centre = view_->dragBasePoint_;
        return;
    }
    view_->draggedObject_ = nullptr;
    view_->pressPoint_ = GeoVec3{x, y, 0.0};
    view_->cursorPoint_ = view_->pressPoint_;
    view_->rubberBandPress_ = true;
    InstallPressOverlay(
        [](GKernova& modeler, const InputPoint&, GDevice* device) { modeler.DrawRubberBand(device); });
}

void GKernova::SelectDrag(double x, double y, int) {
    GKernovaActivation active(*this);
    const GeoVec3 cursor{x, y, 0.0};
    if (GeoVec3IsValid(view_->pressPoint_) && !GeoVec3Equal(cursor, view_->pressPoint_))
        view_->dragMoved_ = true;
    if (!view_->draggedObject_) {
        view_->cursorPoint_ = cursor;
        return;
    }
    if (BeginDrag())
        TrackDrag(x, y);
}

void GKernova::SelectLeftUp(double x, double y, int modifiers) {
    GKernovaActivation active(*this);
    view_->cursorPoint_ = GeoVec3{x, y, 0.0};
    if (!view_->draggedObject_) {
        RestoreSavedOverlay();
        if (modifiers == 0)
            ClearSelection();
        if (GeoVec3IsValid(view_->pressPoint_) && !GeoVec3Equal(view_->pressPoint_, view_->cursorPoint_))
            SelectInBox(GBox2FromCorners(view_->pressPoint_, view_->cursorPoint_), SelectModeFor(modifiers));
        if (!view_->hitList_.empty())
            view_->hitList_.front().hitPoint = view_->cursorPoint_;
    } else {
        GObject* clicked = view_->draggedObject_;
        const bool dragging = (view_->flags_ & kDragging) != 0;
        if (dragging && view_->dragSubMode_ == GDragMode::Move) {
            GHandleDrag handle;
            handle.inputPoint = InputPointInPlane().position;
            clicked->ApplyHandle(handle);
            if (GeoVec3IsValid(view_->pressPoint_) &&
                GeoVec3Distance(view_->cursorPoint_, view_->pressPoint_) > CatchRadius())
                if (GObject* parent = clicked->Parent())
                    parent->ChildChanged(clicked);
        }
        EndDragHighlight();
        if (view_->device_)
            view_->device_->SetInfoText(x, y, {});
        const bool clickOnly =
            !dragging || (GeoVec3Equal(view_->cursorPoint_, view_->pressPoint_) && !view_->dragMoved_);
        if (clickOnly && !clicked->HasRole(GObjectRole::Plane)) {
            if (modifiers == 0)
                ClearSelection();
            SelectObject(clicked, static_cast<int>(SelectModeFor(modifiers)));
        }
        if (dragging)
            RegenerateAll();
        SyncWorkingFrame();
        ModelBox();
        SetPickFilter(static_cast<uint32_t>(view_->basePickFilter_),
                      static_cast<uint32_t>(view_->basePickFilter_ >> 32));
    }
    view_->flags_ &= static_cast<uint8_t>(~kDragging);
    view_->rubberBandPress_ = false;
    view_->cursorPoint_ = gUndefinedPoint;
    view_->pressPoint_ = gUndefinedPoint;
    // The references of the press served its drag only.
    view_->templateHit_.referencePoint = gUndefinedPoint;
    view_->templateHit_.referenceDirection = GeoVec3{};
    DeleteGuides();
    if (HasNoActivePlane())
        SetActivePlane(nullptr);
    Refresh(RefreshKind::Redraw, 0);
}

void GKernova::SelectDoubleClick(double x, double y, int) {
    GKernovaActivation active(*this);
    const PickHit* head = PickAt(x, y);
    GObject* picked = head ? head->hitObject : nullptr;
    if (picked) {
        GObject* plane = picked->HasRole(GObjectRole::Plane) ? picked : GObjectContainingPlane(picked);
        if (GPlane* asPlane = GObjectAsPlane(plane)) {
            SetActivePlane(asPlane);
            ViewAlongPlaneNormal();
            view_->draggedObject_ = nullptr;
            SetCurrentObject(asPlane == picked ? asPlane->LastChild() : GObjectRigidTop(picked));
            ExpandToCurrentObject();
            Refresh(RefreshKind::Select, 0);
        }
        if (!picked->HasRole(GObjectRole::Plane))
            ObjectDoubleClicked(GObjectRigidTop(picked)->GetId());
    }
    view_->draggedObject_ = nullptr;
    view_->cursorPoint_ = gUndefinedPoint;
    view_->pressPoint_ = gUndefinedPoint;
}

void GKernova::SelectRightDown(double x, double y, int) {
    GKernovaActivation active(*this);
    const bool fromHoverList = TakeHoverChoice(x, y);
    if (view_->draggedObject_) {
        PromptToolValues(x, y);
        return;
    }
    const PickHit* head = fromHoverList ? &view_->hitList_.front() : PickAt(x, y);
    if (view_->dragSubMode_ == GDragMode::Move &&
        (selection_->IsEmpty() || !GeoVec3IsValid(view_->dragBasePoint_))) {
        if (head && head->hitObject)
            EditObjectById(head->hitObject->GetId());
        view_->draggedObject_ = nullptr;
        return;
    }
    PromptToolValues(x, y);
    if (view_->dragSubMode_ != GDragMode::Rotate && view_->dragSubMode_ != GDragMode::Scale)
        return;
    const double typed = view_->toolValues_.value[0];
    TransformRequest request;
    request.kind = view_->dragSubMode_;
    request.rotationAxis =
        GeoGrd(GeoVec3IsValid(view_->dragBasePoint_) ? view_->dragBasePoint_ : gOrigin, gUnitZ);
    request.scaleCentre = view_->dragBasePoint_;
    request.rotationAngle = typed * kRadiansPerDegree;
    request.scaleFactor = std::fabs(typed);
    const double noChange = 0.01 * gTolerance;
    if (view_->dragSubMode_ == GDragMode::Rotate ? std::fabs(request.rotationAngle) < noChange
                                                 : std::fabs(request.scaleFactor - 1.0) < noChange)
        return;
    if (view_->dragSubMode_ == GDragMode::Scale && !GeoVec3IsValid(view_->dragBasePoint_))
        return;
    if (selection_->IsEmpty())
        return;
    BeginChange();
    selection_->TransformSelected(request);
    ModelBox();
    Refresh(RefreshKind::Redraw, 0);
    SetModified(true);
}

void GKernova::SelectObject(GObject* object, int mode) {
    object = GObjectRigidTop(object);
    if (!object)
        return;
    GObject* plane = ActivePlane();
    if (auto* group = object->Parent();
        group && selection_->FindEntry(group) && GObjectRigidTop(group) == group) {
        group->Select(0, selection_.get(), plane);
        for (GObject* member = group->FirstChild(); member; member = member->Next())
            member->Select(1, selection_.get(), plane);
    }
    object->Select(mode, selection_.get(), plane);
}

// ---- Tool mode -------------------------------------------------------------------------------

void GKernova::ToolMove(double x, double y, int) {
    GKernovaActivation active(*this);
    PickAt(x, y);
    // The button went up outside the view: the press overlay goes as at a release.
    RestoreSavedOverlay();
}

void GKernova::ToolLeftDown(double x, double y, int) {
    GKernovaActivation active(*this);
    if (!TakeHoverChoice(x, y))
        PickAt(x, y);
    view_->toolPressInput_ = InputPointInPlane();
    view_->pressPoint_ = view_->toolPressInput_.position;
    view_->cursorPoint_ = view_->pressPoint_;
    InstallPressOverlay([](GKernova& modeler, const InputPoint& current, GDevice* device) {
        modeler.DrawPressOverlay(device, current);
    });
    if (view_->device_ && GeoVec3IsValid(view_->pressPoint_))
        view_->device_->DrawMarker(view_->pressPoint_);
}

void GKernova::ToolDrag(double x, double y, int) {
    GKernovaActivation active(*this);
    PickAt(x, y);
}

void GKernova::ToolLeftUp(double x, double y, int) {
    GKernovaActivation active(*this);
    PickAt(x, y);
    view_->cursorPoint_ = InputPointInPlane().position;
    InputPoint input = view_->toolPressInput_;
    if (view_->device_ && GeoVec3IsValid(view_->cursorPoint_) && GeoVec3IsValid(view_->pressPoint_)) {
        const GeoVec3 move = view_->cursorPoint_ - view_->pressPoint_;
        double length = GeoVec3Length(move);
        if (length < 1e-4 * gTolerance)
            length = 0.0;
        if (length > 2.0 * view_->device_->GetPickRadius())
            input.direction = move * (1.0 / length);
    }
    input.values = view_->toolValues_;
    RestoreSavedOverlay();
    view_->pressPoint_ = gUndefinedPoint;
    view_->cursorPoint_ = gUndefinedPoint;
    if (view_->toolEventCallback_) {
        const int click = view_->CountClick();
        ToolEventFn callback = view_->toolEventCallback_;
        callback(*this, input, click, ToolClick::New);
    }
    view_->templateHit_.dragSnapState = 0;
}

void GKernova::ToolRightDown(double x, double y, int) {
    GKernovaActivation active(*this);
    PickAt(x, y);
    PromptToolValues(x, y);
}

// ---- Deleting and editing --------------------------------------------------------------------

bool GKernova::DeleteSelection() {
    GKernovaActivation active(*this);
    if (!selection_->AnyDeletable())
        return false;
    BeginChange();
    selection_->DeleteObjects();
    selectionCursor_ = nullptr;
    RegenerateAll();
    SetModified(true);
    Redraw();
    return true;
}

void GKernova::DeleteObjectAtPoint() {
    GKernovaActivation active(*this);
    GObject* object = view_->hitList_.empty() ? nullptr : view_->hitList_.front().hitObject;
    if (object && object->GetId() != kLiveRootId && object->GetId() != kBasePlaneId && object != LiveRoot() &&
        object != basePlane_) {
        BeginChange();
        RemoveObject(object);
        RegenerateAll();
    }
    EndTool();
}

namespace {

constexpr int kOperatorChoiceBits = 0x1C;

// Through the operators' hook of the container's services; without it nothing is applied.
void ApplyDisplayChoice(const GKernovaServices& services, GObject& object, int resultBits) {
    const GOperatorDisplayChoice& choice = services.OperatorDisplayChoice();
    if ((resultBits & kOperatorChoiceBits) != 0 && choice)
        choice(object, resultBits & kOperatorChoiceBits);
}

} // namespace

int GKernova::EditObjectById(uint64_t id) {
    GKernovaActivation active(*this);
    GObject* object = GObjectRigidTop(FindObjectById(id));
    if (!object)
        return 0;
    std::unique_ptr<GObject> clone = object->Clone();
    if (!clone)
        return 0;
    const int result = EditObject(clone);
    if ((result & 1) != 0 && clone) {
        BeginChange();
        clone->SetSelectionMark(object->SelectionMark());
        if (GObject* replaced = ReplaceObject(object, std::move(clone))) {
            replaced->SetModified(true);
            EditedObjectPlaced(*replaced);
            ApplyDisplayChoice(Services(), *replaced, result);
        }
        RegenerateAll();
        SetModified(true);
        ModelBox();
        Refresh(RefreshKind::Select, 0);
        return result;
    }
    if ((result & kOperatorChoiceBits) != 0 && object->HasRole(GObjectRole::Operator))
        object->SetOn(true);
    clone.reset();
    ApplyDisplayChoice(Services(), *object, result);
    return result;
}
