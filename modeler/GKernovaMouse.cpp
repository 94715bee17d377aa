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

// Selection mode of a click or rubber band: Shift alone adds, any other modifier toggles.
int SelectModeFor(int modifiers) {
    return modifiers == kShift ? 1 : -1;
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

// ---- The view's entries ----------------------------------------------------------------------

namespace {

void CallSlot(GKernova& modeler, MouseHandlerSet::Slot slot, const GeoVec3& point, int bits) {
    // A copy: the handler may install another set while it runs.
    const MouseHandlerFn handler = modeler.MouseHandlers().handlers[slot];
    if (handler)
        handler(modeler, point.x, point.y, bits);
}

} // namespace

void GKernova::OnViewMouseMove(const GeoVec3& point, int buttons, bool leftHeld) {
    CallSlot(*this, leftHeld ? MouseHandlerSet::Drag : MouseHandlerSet::Move, point, buttons);
}

void GKernova::OnViewLeftDown(const GeoVec3& point, int modifiers) {
    CallSlot(*this, MouseHandlerSet::LeftDown, point, modifiers);
}

void GKernova::OnViewLeftUp(const GeoVec3& point, int modifiers) {
    CallSlot(*this, MouseHandlerSet::LeftUp, point, modifiers);
}

void GKernova::OnViewDoubleClick(const GeoVec3& point, int modifiers) {
    CallSlot(*this, MouseHandlerSet::DoubleClick, point, modifiers);
}

void GKernova::OnViewRightDown(const GeoVec3& point, int modifiers) {
    CallSlot(*this, MouseHandlerSet::RightDown, point, modifiers);
}

// ---- Selection mode --------------------------------------------------------------------------

void GKernova::SelectMove(double x, double y, int buttons) {
    lastCursor_ = GeoVec3{x, y, 0.0};
    PickAt(x, y);
    if ((buttons & 3) == 0 && rubberBandPress_ && savedOverlayHook_) {
        // The button went up outside the view: the rubber band goes.
        overlayHook_ = std::move(savedOverlayHook_);
        savedOverlayHook_ = nullptr;
        rubberBandPress_ = false;
    }
}

void GKernova::SelectLeftDown(double x, double y, int) {
    if (hoverInfo_.hasLines) {
        ResetInput();
        hoverInfo_.Clear();
    }
    flags_ &= static_cast<uint8_t>(~kDragging);
    dragMoved_ = false;
    const PickHit* head = PickAt(x, y);
    if (head && head->hitObject) {
        draggedObject_ = GObjectOutermostRigid(head->hitObject);
        rubberBandPress_ = false;
        pressPoint_ = head->hitPoint;
        cursorPoint_ = pressPoint_;
        return;
    }
    draggedObject_ = nullptr;
    pressPoint_ = GeoVec3{x, y, 0.0};
    cursorPoint_ = pressPoint_;
    rubberBandPress_ = true;
    savedOverlayHook_ = overlayHook_;
}

void GKernova::SelectDrag(double x, double y, int) {
    const GeoVec3 cursor{x, y, 0.0};
    if (GeoVec3IsValid(pressPoint_) && !GeoVec3Equal(cursor, pressPoint_))
        dragMoved_ = true;
    if (!draggedObject_)
        cursorPoint_ = cursor;
}

void GKernova::SelectLeftUp(double x, double y, int modifiers) {
    cursorPoint_ = GeoVec3{x, y, 0.0};
    if (!draggedObject_) {
        if (rubberBandPress_) {
            overlayHook_ = std::move(savedOverlayHook_);
            savedOverlayHook_ = nullptr;
        }
        if (modifiers == 0)
            ClearSelection();
        if (GeoVec3IsValid(pressPoint_) && !GeoVec3Equal(pressPoint_, cursorPoint_))
            SelectInBox(GBox2FromCorners(pressPoint_, cursorPoint_), SelectModeFor(modifiers));
    } else {
        GObject* clicked = draggedObject_;
        draggedObject_ = nullptr;
        const bool dragged = (flags_ & kDragging) != 0 && dragMoved_;
        if (!dragged && !clicked->HasRole(GObjectRole::Plane)) {
            if (modifiers == 0)
                ClearSelection();
            SelectObject(clicked, SelectModeFor(modifiers));
        }
        SetPickFilter(static_cast<uint32_t>(basePickFilter_), static_cast<uint32_t>(basePickFilter_ >> 32));
    }
    flags_ &= static_cast<uint8_t>(~kDragging);
    rubberBandPress_ = false;
    cursorPoint_ = gUndefinedPoint;
    pressPoint_ = gUndefinedPoint;
    DeleteGuides();
    if (HasNoActivePlane())
        SetActivePlane(nullptr);
    Refresh(0, 0);
}

void GKernova::SelectDoubleClick(double x, double y, int) {
    const PickHit* head = PickAt(x, y);
    GObject* picked = head ? head->hitObject : nullptr;
    if (picked) {
        GObject* plane = picked->HasRole(GObjectRole::Plane) ? picked : GObjectContainingPlane(picked);
        if (GPlane* asPlane = GObjectAsPlane(plane)) {
            SetActivePlane(asPlane);
            SetCurrentObject(asPlane == picked ? asPlane->LastChild() : GObjectRigidTop(picked));
            ExpandToCurrentObject();
            Refresh(1, 0);
        }
    }
    draggedObject_ = nullptr;
    cursorPoint_ = gUndefinedPoint;
    pressPoint_ = gUndefinedPoint;
}

void GKernova::SelectRightDown(double x, double y, int) {
    if (hoverInfo_.hasLines) {
        ResetInput();
        hoverInfo_.Clear();
    }
    if (draggedObject_) {
        PromptToolValues(x, y);
        return;
    }
    const PickHit* head = PickAt(x, y);
    if (dragSubMode_ == 0 && (selection_->IsEmpty() || !GeoVec3IsValid(dragBasePoint_))) {
        if (head && head->hitObject)
            EditObjectById(head->hitObject->GetId());
        draggedObject_ = nullptr;
        return;
    }
    PromptToolValues(x, y);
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
    PickAt(x, y);
    if (savedOverlayHook_) {
        overlayHook_ = std::move(savedOverlayHook_);
        savedOverlayHook_ = nullptr;
    }
}

void GKernova::ToolLeftDown(double x, double y, int) {
    if (hoverInfo_.hasLines) {
        ResetInput();
        hoverInfo_.Clear();
    }
    PickAt(x, y);
    toolPressInput_ = InputPointInPlane();
    pressPoint_ = toolPressInput_.position;
    cursorPoint_ = pressPoint_;
    savedOverlayHook_ = overlayHook_;
    if (device_ && GeoVec3IsValid(pressPoint_))
        device_->DrawPointMark(pressPoint_);
}

void GKernova::ToolDrag(double x, double y, int) {
    PickAt(x, y);
}

void GKernova::ToolLeftUp(double x, double y, int) {
    PickAt(x, y);
    cursorPoint_ = InputPointInPlane().position;
    InputPoint input = toolPressInput_;
    if (device_ && GeoVec3IsValid(cursorPoint_) && GeoVec3IsValid(pressPoint_)) {
        const GeoVec3 move = cursorPoint_ - pressPoint_;
        const double length = GeoVec3Length(move);
        if (length > 2.0 * device_->GetPickRadius())
            input.direction = move * (1.0 / length);
    }
    input.values = toolValues_;
    if (savedOverlayHook_) {
        overlayHook_ = std::move(savedOverlayHook_);
        savedOverlayHook_ = nullptr;
    }
    pressPoint_ = gUndefinedPoint;
    cursorPoint_ = gUndefinedPoint;
    if (toolEventHandler_) {
        const int click = CountClick();
        ToolEventHook hook = toolEventHandler_;
        hook(*this, input, click, 0);
    }
    templateHit_.dragSnapState = 0;
}

void GKernova::ToolRightDown(double x, double y, int) {
    PickAt(x, y);
    PromptToolValues(x, y);
}

// ---- Deleting and editing --------------------------------------------------------------------

void GKernova::DeleteSelectionOrAtCursor() {
    if (selection_->AnyDeletable()) {
        BeginChange();
        selection_->DeleteObjects();
        selectionCursor_ = nullptr;
        RegenerateAll();
        SetModified(true);
        Redraw();
    } else {
        DeleteObjectAtPoint();
    }
    Refresh(1, 0);
}

void GKernova::DeleteObjectAtPoint() {
    GObject* object = hitList_.empty() ? nullptr : hitList_.front().hitObject;
    if (object && object->GetId() != kLiveRootId && object->GetId() != kBasePlaneId && object != LiveRoot() &&
        object != basePlane_) {
        BeginChange();
        RemoveObject(object);
        RegenerateAll();
    }
    EndTool();
}

int GKernova::EditObjectById(uint64_t id) {
    GObject* object = GObjectRigidTop(FindObjectById(id));
    if (!object)
        return 0;
    std::unique_ptr<GObject> clone = object->Clone();
    if (!clone)
        return 0;
    const int result = EditObject(clone.get());
    if ((result & 1) != 0) {
        BeginChange();
        clone->SetSelectionMark(object->SelectionMark());
        if (GObject* replaced = ReplaceObject(object, std::move(clone)))
            replaced->SetModified(true);
        RegenerateAll();
        SetModified(true);
        Refresh(1, 0);
    }
    return result;
}
