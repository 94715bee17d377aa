// Dragging in a view's select tool (moves, rotations and scalings of the dragged object or the
// selection, handle tracking), the temporary overlays of a press and the coordinate entry.
#include <cmath>

#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/LocalizedText.h"
#include "model/ToolTexts.h"
#include "modeler/GKernova.h"
#include "modeler/GViewController.h"

namespace {

// 180 divided by pi: the drag transform holds its angle in radians and the tool's value field
// shows degrees, so a total of 1.5708 reads as 90.
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kSegmentKind = 9;
constexpr int kGuideKind = 7;
// |cos| of 45 degrees: a drag closer to the press curve's tangent follows the tangent.
constexpr double kTangentCosine = 0.707;

} // namespace

// A move is pending only with both a selection and a defined base point; the rotate and scale
// modes count as pending by themselves, even with nothing selected.
bool GViewController::IsDragPending() const {
    return (!document_.Selection().IsEmpty() && GeoVec3IsValid(dragBasePoint_)) ||
           dragSubMode_ == GDragMode::Rotate || dragSubMode_ == GDragMode::Scale;
}

// An undefined cursor or press point counts as not moved, and so does a distance exactly equal to
// the catch radius.
bool GViewController::MovedBeyondCatchRadius() const {
    if (!GeoVec3IsValid(cursorPoint_) || !GeoVec3IsValid(pressPoint_))
        return false;
    return GeoVec3Distance(cursorPoint_, pressPoint_) > CatchRadius();
}

bool GViewController::BeginDrag() {
    // Repeated calls during one drag stop here, so the change is begun and the guides are built
    // once; the answer then only tells whether there is still an object to drag.
    if ((flags_ & kDragging) != 0)
        return draggedObject_ != nullptr;
    if (!draggedObject_)
        return false;
    // Refused before the change begins, so that a refused press records nothing.
    if (draggedObject_ == document_.BasePlane() ||
        (draggedObject_->HasRole(GObjectRole::Plane) && document_.ActivePlane()))
        return false;
    flags_ |= kDragging;
    dragMoved_ = false;
    // The id is carried across BeginChange because the change protocol clears the controller's
    // pointers into the model. The object is looked up again afterwards, and if it is gone the
    // dragging flag set above is taken back.
    const uint64_t id = draggedObject_->GetId();
    document_.BeginChange();
    draggedObject_ = document_.FindObjectById(id);
    if (!draggedObject_) {
        flags_ &= static_cast<uint8_t>(~kDragging);
        return false;
    }
    // The 64-bit filter goes over as two words, the low 32 bits first.
    SetPickFilter(static_cast<uint32_t>(dragPickFilter_), static_cast<uint32_t>(dragPickFilter_ >> 32));
    if (dragSubMode_ == GDragMode::Move) {
        GEditGuideContext context;
        context.container = &document_;
        context.object = draggedObject_;
        context.inputPoint = pressPoint_;
        draggedObject_->BuildGuides(context);
    }
    // The guides above were built for the grabbed object itself; from here on the drag works on
    // the object returned here, so this must stay after BuildGuides.
    draggedObject_ = GObjectOutermostRigid(draggedObject_);
    // The guide circle runs through the press point around the base point: base (0,0) and press
    // (3,4) give radius 5. Without both points there is nothing to draw, yet the drag still
    // begins.
    if (dragSubMode_ == GDragMode::Rotate && GeoVec3IsValid(dragBasePoint_) && GeoVec3IsValid(pressPoint_)) {
        document_.AddGuideCircle(GeoVec3Distance(dragBasePoint_, pressPoint_), dragBasePoint_,
                                 gTextSnapCirc.Text());
        document_.AddGuidePoint(dragBasePoint_, gTextSnapOn.Text());
        document_.AddGuideCross(dragBasePoint_);
    }
    return true;
}

// Carries the step values, not the totals, because the objects already stand where the earlier
// steps put them. Moves of 2 and then 3 go out as 2 and 3; sending the total of 5 second would
// leave the objects at 7.
TransformRequest GViewController::DragStepRequest() const {
    TransformRequest request;
    request.kind = dragTransform_.mode;
    request.moveVector = dragTransform_.stepMove;
    request.rotationAxis = dragTransform_.rotationAxis;
    request.rotationAngle = dragTransform_.stepAngle;
    request.scaleCentre = dragTransform_.centre;
    request.scaleFactor = dragTransform_.stepScale;
    request.targetPoint = dragTransform_.currentPoint;
    request.pickLine = dragTransform_.referenceLine;
    return request;
}

void GViewController::ApplyDragMove() {
    // A zero step returns before the document is marked modified.
    if (!draggedObject_ || GeoVec3Equal(dragTransform_.stepMove, GeoVec3{}))
        return;
    const TransformRequest request = DragStepRequest();
    if (document_.IsSelected(draggedObject_))
        document_.Selection().TransformSelected(request);
    else
        draggedObject_->TransformSelected(request);
    document_.SetModified(true);
}

// TrackDrag emphasises either the dragged object or the selection, so both are reset here, and the
// object before its pointer is dropped. The dragging flag is left alone.
void GViewController::EndDragHighlight() {
    if (draggedObject_)
        draggedObject_->SetEmphasised(false);
    document_.Selection().SetEmphasised(false);
    draggedObject_ = nullptr;
}

// Needs a successful BeginDrag first, as the dragged object is used unchecked. The early returns
// leave the emphasis on; EndDragHighlight takes it off.
void GViewController::TrackDrag(double x, double y) {
    GObject* dragged = draggedObject_;
    // Emphasised objects take no part in the pick: the dragged ones never snap to themselves.
    if (document_.IsSelected(dragged))
        document_.Selection().SetEmphasised(true);
    else
        dragged->SetEmphasised(true);
    const PickHit* head = PickAt(x, y);
    if (!head)
        return;
    const GeoAxes objectFrame = dragged->GetFrame();
    GeoVec3 current;
    // Both branches yield a point in the dragged object's frame. A hit goes through global
    // coordinates: with unrotated frames, hit point (1,0) in a frame at (10,0) is global (11,0),
    // and (7,0) for an object frame at (4,0). Without a hit, the pick line is cut with that
    // frame's z = 0 plane, and only this free point is rounded to the grid.
    if (head->hitObject) {
        current = GeoVec3ToLocal(GeoVec3ToGlobal(head->hitPoint, head->frame), objectFrame);
    } else {
        const GeoGrd line =
            head->pickLine.TransformedToGlobal(document_.WorkingFrame()).TransformedToLocal(objectFrame);
        current = GridSnap(GeoPlaneIntersectLine(GeoPlaneFromPointNormal(gOrigin, gUnitZ), line));
    }
    if (!GeoVec3IsValid(current))
        return;
    dragTransform_.currentPoint = current;
    dragTransform_.referenceLine = head->pickLine;
    // Must follow the two assignments above and precede the switch, which reads the totals, and
    // ApplyDragMove, which reads the step.
    GDragTransformUpdate(dragTransform_);
    switch (dragSubMode_) {
    case GDragMode::Rotate:
        toolValues_.SetFreeValue(dragTransform_.totalAngle * kDegreesPerRadian, 1);
        break;
    case GDragMode::Scale:
        toolValues_.SetFreeValue(dragTransform_.totalScale, 1);
        break;
    default:
        // The move fields are locked, so they are written directly instead of through
        // SetFreeValue.
        toolValues_.value[0] = dragTransform_.totalMove.x;
        toolValues_.value[1] = dragTransform_.totalMove.y;
        break;
    }
    const std::string text = head->infoText;
    ApplyDragMove();
    if (device_)
        device_->SetInfoText(x, y, text);
    if (dragSubMode_ == GDragMode::Move && draggedObject_ && !GObjectIsFrozen(draggedObject_)) {
        const InputPoint input = InputPointInPlane();
        GHandleDrag handle;
        handle.inputPoint = input.position;
        handle.segment = input.segment;
        handle.categoryBits = head->categoryBits;
        handle.snapped = input.objectId != 0 ? document_.FindObjectById(input.objectId) : nullptr;
        draggedObject_->TrackHandle(handle);
    }
}

// ---- Overlays of a press ---------------------------------------------------------------------

void GViewController::DrawPressOverlay(GDevice* device, const InputPoint& current) {
    if (!device || !GeoVec3IsValid(pressPoint_))
        return;
    const GPen saved = device->GetPen();
    GDeviceSetPreviewPen(*device, kSegmentKind);
    const GeoVec3 v = current.position - pressPoint_;
    // An undefined current point gives length 0, which fails the length test below; that also
    // keeps the division by length away from zero, and only the press marker is drawn.
    const double length = GeoVec3IsValid(current.position) ? GeoVec3Length(v) : 0.0;
    const int curveMode = toolPressInput_.referenceCurveMode & 3;
    const GeoSeg& pressed = toolPressInput_.segment;
    if (curveMode != 0 && toolPressInput_.objectId != 0 && pressed.IsValid() &&
        length > 2.0 * device->GetPickRadius()) {
        const GeoVec3 tangent = pressed.TangentNearPoint(pressPoint_);
        // Near 1 the drag runs along the curve, near 0 across it. At 30 degrees to the tangent it
        // is 0.866 and bit 0 allows the tangent snap; at 60 degrees it is 0.5 and bit 1 allows the
        // nearest point. With only bit 0 set, the 60 degree drag keeps state 0 and starts at the
        // press point.
        const double alignment = std::fabs(GeoVec3Dot(tangent, v * (1.0 / length)));
        GeoVec3 start = pressPoint_;
        int16_t state = 0;
        if ((curveMode & 1) != 0 && alignment > kTangentCosine) {
            GeoVec3 reference = pressPoint_;
            const GeoVec3 touch = pressed.TangentPointFrom(reference, current.position);
            if (GeoVec3IsValid(touch))
                start = touch;
            state = 1;
            templateHit_.referenceSegment = pressed;
        } else if ((curveMode & 2) != 0 && alignment < kTangentCosine) {
            start = pressed.NearestPoint(current.position);
            state = 2;
            templateHit_.referenceSegment = pressed;
        }
        // Drawing also records the choice, in the press input and the template alike; state 0 is
        // written too, so a snap from an earlier redraw does not linger.
        toolPressInput_.dragSnapState = state;
        templateHit_.dragSnapState = state;
        device->DrawSegment(GeoSegMakeCircle(current.position, device->GetPickRadius()));
        device->DrawLine(start, current.position);
    }
    device->DrawMarker(pressPoint_);
    device->SwapPen(saved);
}

void GViewController::DrawRubberBand(GDevice* device) {
    if (!device || !GeoVec3IsValid(pressPoint_) || !GeoVec3IsValid(cursorPoint_))
        return;
    const GPen saved = device->GetPen();
    device->SetKindPen(kGuideKind);
    // The first corner is repeated to close the outline: press (1,1) and cursor (4,3) give (1,1),
    // (4,1), (4,3), (1,3), (1,1). Any drag direction works, as no corner order is assumed.
    const GeoVec3 corners[5] = {pressPoint_, GeoVec3{cursorPoint_.x, pressPoint_.y, 0.0}, cursorPoint_,
                                GeoVec3{pressPoint_.x, cursorPoint_.y, 0.0}, pressPoint_};
    device->DrawScreenPolyline(5, corners);
    device->SwapPen(saved);
}

// ---- Coordinate entry ------------------------------------------------------------------------

void GViewController::PromptCoordinates(double x, double y) {
    // Stays in scope to the end, so the prompt, the tool's callback and the release all run with
    // this controller current, and each return restores the previous one.
    GViewActivation active(*this);
    InputPoint input = InputPointInPlane();
    GeoVec3 typed = GeoVec3IsValid(input.position) ? input.position : GeoVec3{x, y, 0.0};
    if (!document_.PromptPoint(typed)) {
        RefuseEntry(x, y);
        return;
    }
    if (toolEventCallback_) {
        // A typed point carries no curve.
        input.position = typed;
        input.typed = true;
        input.segment = GeoSeg();
        input.secondSegment = GeoSeg();
        input.values = toolValues_;
        const int click = CountClick();
        // The callback may end the tool or install another, which replaces the member; the local
        // copy keeps the running function alive until it returns.
        ToolEventFn callback = toolEventCallback_;
        callback(document_, input, click, ToolClick::New);
        return;
    }
    // With neither a tool nor a drag, the typed point has no effect.
    if ((flags_ & kDragging) != 0 && draggedObject_) {
        dragTransform_.currentPoint = typed;
        pressPoint_ = typed;
        GDragTransformUpdate(dragTransform_);
        ApplyDragMove();
        dragMoved_ = true; // the release finishes a drag, it is no click
        SelectLeftUp(typed.x, typed.y, 0);
    }
}

// Replaces the whole value set, so no label of the previous mode remains. Lock 0 leaves a field
// free for the drag to fill, 2 keeps it fixed; the start values are neutral: angle 0, factor 1,
// move 0.
void GViewController::SetDragSubMode(GDragMode mode) {
    dragSubMode_ = mode;
    ToolValues values = ToolValues::Empty();
    switch (mode) {
    case GDragMode::Rotate:
        values.lock[0] = 0;
        values.label[0] = gTextSnapRotate.Text();
        values.value[0] = 0.0;
        break;
    case GDragMode::Scale:
        values.lock[0] = 0;
        values.label[0] = gTextSnapScale.Text();
        values.value[0] = 1.0;
        break;
    default:
        values.lock[0] = 2;
        values.label[0] = gTextNumericMovex.Text();
        values.value[0] = 0.0;
        values.lock[1] = 2;
        values.label[1] = gTextNumericMovey.Text();
        values.value[1] = 0.0;
        break;
    }
    toolValues_ = values;
}
