// Dragging in the select tool (moves, rotations and scalings of the dragged object or the
// selection, handle tracking), the temporary overlays of a press and the coordinate entry.
#include <cmath>

#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kSegmentKind = 9;
constexpr int kGuideKind = 7;
// |cos| of 45 degrees: a drag closer to the press curve's tangent follows the tangent.
constexpr double kTangentCosine = 0.707;

} // namespace

// A move is pending only with a non-empty selection and a valid base point together. Rotate and
// Scale count as pending by their mode alone, even while nothing is selected.
bool GKernova::IsDragPending() const {
    return (!selection_->IsEmpty() && GeoVec3IsValid(view_->dragBasePoint_)) ||
           view_->dragSubMode_ == GDragMode::Rotate || view_->dragSubMode_ == GDragMode::Scale;
}

// Without both points there is no distance to judge, so the answer is no. The comparison is
// strict: with a catch radius of 5, a distance of exactly 5 still counts as not moved.
bool GKernova::MovedBeyondCatchRadius() const {
    if (!GeoVec3IsValid(view_->cursorPoint_) || !GeoVec3IsValid(view_->pressPoint_))
        return false;
    return GeoVec3Distance(view_->cursorPoint_, view_->pressPoint_) > CatchRadius();
}

// Calls after the first fall out at the dragging flag, so BeginChange runs once for a drag. Every
// refusal leaves that flag unset, and the next call then goes through all the tests again.
bool GKernova::BeginDrag() {
    if ((view_->flags_ & kDragging) != 0)
        return view_->draggedObject_ != nullptr;
    if (!view_->draggedObject_)
        return false;
    // Refused before the change begins, so that a refused press records nothing.
    if (view_->draggedObject_ == basePlane_ ||
        (view_->draggedObject_->HasRole(GObjectRole::Plane) && ActivePlane()))
        return false;
    view_->flags_ |= kDragging;
    view_->dragMoved_ = false;
    // The pointer is not carried across BeginChange: the id is read first and the object looked up
    // again afterwards. Keep this order, and use no older copy of the pointer below.
    const uint64_t id = view_->draggedObject_->GetId();
    BeginChange();
    view_->draggedObject_ = FindObjectById(id);
    if (!view_->draggedObject_) {
        // With the flag left set, the next call would return at the top instead of trying to begin
        // the drag again.
        view_->flags_ &= static_cast<uint8_t>(~kDragging);
        return false;
    }
    // The 64-bit filter is passed as two halves, low one first: 0x0000000200000001 goes out as 1
    // and 2.
    SetPickFilter(static_cast<uint32_t>(view_->dragPickFilter_),
                  static_cast<uint32_t>(view_->dragPickFilter_ >> 32));
    // The object builds its guides before the outermost rigid object takes its place below, so
    // they come from the object that was pressed and not from the whole it belongs to.
    if (view_->dragSubMode_ == GDragMode::Move) {
        GEditGuideContext context;
        context.container = this;
        context.object = view_->draggedObject_;
        context.inputPoint = view_->pressPoint_;
        view_->draggedObject_->BuildGuides(context);
    }
    view_->draggedObject_ = GObjectOutermostRigid(view_->draggedObject_);
    // A rotation shows its pivot and its path: with the base point at (0, 0) and the press at (3,
    // 4), a circle of radius 5 around (0, 0), with a labelled point and a cross at the centre.
    if (view_->dragSubMode_ == GDragMode::Rotate && GeoVec3IsValid(view_->dragBasePoint_) &&
        GeoVec3IsValid(view_->pressPoint_)) {
        AddGuideCircle(GeoVec3Distance(view_->dragBasePoint_, view_->pressPoint_), view_->dragBasePoint_,
                       gTextSnapCirc.Text());
        AddGuidePoint(view_->dragBasePoint_, gTextSnapOn.Text());
        AddGuideCross(view_->dragBasePoint_);
    }
    return true;
}

// Carries the step values and not the totals, because ApplyDragMove runs at every tracked position
// on objects that earlier steps have already changed. After moves to 2 and then 5 the steps are 2
// and 3; sending the total of 5 the second time would end at 7.
TransformRequest GKernova::DragStepRequest() const {
    TransformRequest request;
    request.kind = view_->dragTransform_.mode;
    request.moveVector = view_->dragTransform_.stepMove;
    request.rotationAxis = view_->dragTransform_.rotationAxis;
    request.rotationAngle = view_->dragTransform_.stepAngle;
    request.scaleCentre = view_->dragTransform_.centre;
    request.scaleFactor = view_->dragTransform_.stepScale;
    request.targetPoint = view_->dragTransform_.currentPoint;
    request.pickLine = view_->dragTransform_.referenceLine;
    return request;
}

// A zero stepMove returns before the transform and before SetModified, whatever the drag mode is.
void GKernova::ApplyDragMove() {
    if (!view_->draggedObject_ || GeoVec3Equal(view_->dragTransform_.stepMove, GeoVec3{}))
        return;
    const TransformRequest request = DragStepRequest();
    // A dragged object that is selected takes the whole selection along; one that is not selected
    // goes alone and leaves the selection where it is.
    if (IsSelected(view_->draggedObject_))
        selection_->TransformSelected(request);
    else
        view_->draggedObject_->TransformSelected(request);
    SetModified(true);
}

// Clears both kinds of emphasis, as TrackDrag may have set either. The dragged object has to be
// released last, since its own emphasis is cleared through the pointer. The dragging flag is not
// touched here.
void GKernova::EndDragHighlight() {
    if (view_->draggedObject_)
        view_->draggedObject_->SetEmphasised(false);
    selection_->SetEmphasised(false);
    view_->draggedObject_ = nullptr;
}

// Needs a dragged object, which is used without a test. The picked point is brought into that
// object's frame and stored, the transform is updated from it, and the result goes to the value
// fields and then to the objects.
void GKernova::TrackDrag(double x, double y) {
    GObject* dragged = view_->draggedObject_;
    // Emphasised objects take no part in the pick: the dragged ones never snap to themselves.
    if (IsSelected(dragged))
        selection_->SetEmphasised(true);
    else
        dragged->SetEmphasised(true);
    const PickHit* head = PickAt(x, y);
    if (!head)
        return;
    const GeoAxes objectFrame = dragged->GetFrame();
    GeoVec3 current;
    if (head->hitObject) {
        // The hit point is given in the frame of the hit, so it passes through global coordinates
        // to reach the frame of the dragged object.
        current = GeoVec3ToLocal(GeoVec3ToGlobal(head->hitPoint, head->frame), objectFrame);
    } else {
        // Over empty space the pick line is cut with the plane z = 0 of the dragged object's
        // frame, and only this point goes to the grid; a point on an object is taken as it is. A
        // line upright over (3.2, 4.9) gives (3.2, 4.9, 0) before the snap.
        const GeoGrd line = head->pickLine.TransformedToGlobal(workingFrame_).TransformedToLocal(objectFrame);
        current = GridSnap(GeoPlaneIntersectLine(GeoPlaneFromPointNormal(gOrigin, gUnitZ), line));
    }
    // An unusable point leaves the transform as the last good step left it, so the next valid
    // point continues from there.
    if (!GeoVec3IsValid(current))
        return;
    view_->dragTransform_.currentPoint = current;
    view_->dragTransform_.referenceLine = head->pickLine;
    // Must follow the storing of the current point and precede the value fields and ApplyDragMove,
    // which read what it works out.
    GDragTransformUpdate(view_->dragTransform_);
    switch (view_->dragSubMode_) {
    case GDragMode::Rotate:
        // The field shows the whole turn since the drag began, in degrees: 0.5236 radians appear
        // as 30.
        view_->toolValues_.SetFreeValue(view_->dragTransform_.totalAngle * kDegreesPerRadian, 1);
        break;
    case GDragMode::Scale:
        view_->toolValues_.SetFreeValue(view_->dragTransform_.totalScale, 1);
        break;
    default:
        view_->toolValues_.value[0] = view_->dragTransform_.totalMove.x;
        view_->toolValues_.value[1] = view_->dragTransform_.totalMove.y;
        break;
    }
    const std::string text = head->infoText;
    ApplyDragMove();
    if (view_->device_)
        view_->device_->SetInfoText(x, y, text);
    // Handles follow a plain move only, and not on a frozen object. The input point is read after
    // the move has been applied, and an object id of 0 means that nothing was snapped to.
    if (view_->dragSubMode_ == GDragMode::Move && view_->draggedObject_ &&
        !GObjectIsFrozen(view_->draggedObject_)) {
        const InputPoint input = InputPointInPlane();
        GHandleDrag handle;
        handle.inputPoint = input.position;
        handle.segment = input.segment;
        handle.categoryBits = head->categoryBits;
        handle.snapped = input.objectId != 0 ? FindObjectById(input.objectId) : nullptr;
        view_->draggedObject_->TrackHandle(handle);
    }
}

// ---- Overlays of a press ---------------------------------------------------------------------

void GKernova::DrawPressOverlay(GDevice* device, const InputPoint& current) {
    if (!device || !GeoVec3IsValid(view_->pressPoint_))
        return;
    const GPen saved = device->GetPen();
    GDeviceSetPreviewPen(*device, kSegmentKind);
    const GeoVec3 v = current.position - view_->pressPoint_;
    // An invalid cursor position gives length 0, which fails the test below, so just the press
    // marker is drawn.
    const double length = GeoVec3IsValid(current.position) ? GeoVec3Length(v) : 0.0;
    // Bit 1 allows the tangent start and bit 2 the nearest-point start; with 3 the direction of
    // the pull decides between them.
    const int curveMode = view_->toolPressInput_.referenceCurveMode & 3;
    const GeoSeg& pressed = view_->toolPressInput_.segment;
    if (curveMode != 0 && view_->toolPressInput_.objectId != 0 && pressed.IsValid() &&
        length > 2.0 * device->GetPickRadius()) {
        const GeoVec3 tangent = pressed.TangentNearPoint(view_->pressPoint_);
        // Dividing by the length is sound because the pull is already longer than two pick radii.
        // With the tangent (1, 0, 0), a pull of (8, 6, 0) gives 0.8 and follows the tangent, while
        // (6, 8, 0) gives 0.6 and takes the nearest point. The absolute value treats both
        // directions along the curve alike.
        const double alignment = std::fabs(GeoVec3Dot(tangent, v * (1.0 / length)));
        GeoVec3 start = view_->pressPoint_;
        int16_t state = 0;
        if ((curveMode & 1) != 0 && alignment > kTangentCosine) {
            GeoVec3 reference = view_->pressPoint_;
            const GeoVec3 touch = pressed.TangentPointFrom(reference, current.position);
            // Where no tangent point exists the line still starts at the press point, and the
            // state is 1 all the same.
            if (GeoVec3IsValid(touch))
                start = touch;
            state = 1;
            view_->templateHit_.referenceSegment = pressed;
        } else if ((curveMode & 2) != 0 && alignment < kTangentCosine) {
            start = pressed.NearestPoint(current.position);
            state = 2;
            view_->templateHit_.referenceSegment = pressed;
        }
        // Written even when it is 0, so that a pull which fits neither case clears the choice of
        // an earlier one.
        view_->toolPressInput_.dragSnapState = state;
        view_->templateHit_.dragSnapState = state;
        device->DrawSegment(GeoSegMakeCircle(current.position, device->GetPickRadius()));
        device->DrawLine(start, current.position);
    }
    device->DrawMarker(view_->pressPoint_);
    device->SwapPen(saved);
}

void GKernova::DrawRubberBand(GDevice* device) {
    if (!device || !GeoVec3IsValid(view_->pressPoint_) || !GeoVec3IsValid(view_->cursorPoint_))
        return;
    const GPen saved = device->GetPen();
    device->SetKindPen(kGuideKind);
    // The first corner is repeated to close the outline: a press at (1, 2) and the cursor at (5,
    // 4) give (1, 2), (5, 2), (5, 4), (1, 4), (1, 2).
    const GeoVec3 corners[5] = {
        view_->pressPoint_, GeoVec3{view_->cursorPoint_.x, view_->pressPoint_.y, 0.0}, view_->cursorPoint_,
        GeoVec3{view_->pressPoint_.x, view_->cursorPoint_.y, 0.0}, view_->pressPoint_};
    device->DrawScreenPolyline(5, corners);
    device->SwapPen(saved);
}

// ---- Coordinate entry ------------------------------------------------------------------------

void GKernova::PromptCoordinates(double x, double y) {
    GKernovaActivation active(*this);
    InputPoint input = InputPointInPlane();
    // The prompt opens with the current input point, or with the x and y passed in when there is
    // none.
    GeoVec3 typed = GeoVec3IsValid(input.position) ? input.position : GeoVec3{x, y, 0.0};
    if (!PromptPoint(typed)) {
        RefuseEntry(x, y);
        return;
    }
    if (view_->toolEventCallback_) {
        // A typed point carries no curve.
        input.position = typed;
        input.typed = true;
        input.segment = GeoSeg();
        input.secondSegment = GeoSeg();
        input.values = view_->toolValues_;
        const int click = view_->CountClick();
        // The callback runs from a copy, so it may install or remove the tool's callback while it
        // is still executing.
        ToolEventFn callback = view_->toolEventCallback_;
        callback(*this, input, click, ToolClick::New);
        return;
    }
    // Without a tool the typed point finishes a running drag: it becomes the current point, one
    // last step is applied, and the release is carried out as if the button had gone up there.
    if ((view_->flags_ & kDragging) != 0 && view_->draggedObject_) {
        view_->dragTransform_.currentPoint = typed;
        view_->pressPoint_ = typed;
        GDragTransformUpdate(view_->dragTransform_);
        ApplyDragMove();
        view_->dragMoved_ = true; // the release finishes a drag, it is no click
        SelectLeftUp(typed.x, typed.y, 0);
    }
}
