// Selecting an object and editing one in its property dialog, as the views' handlers and the
// model tree ask the document to.
#include <cmath>

#include "kernel/GeoVec3.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/GSelection.h"
#include "modeler/GKernova.h"

// ---- Selecting -------------------------------------------------------------------------------

void GKernova::SelectObject(GObject* object, int mode) {
    object = GObjectRigidTop(object);
    if (!object)
        return;
    GObject* plane = ActivePlane();
    // If the object's parent group is itself selected as a whole, it is first selected with mode 0
    // and each child with mode 1. Only then does the caller's mode act on the object, as a member
    // of its own.
    if (auto* group = object->Parent();
        group && selection_->FindEntry(group) && GObjectRigidTop(group) == group) {
        group->Select(0, selection_.get(), plane);
        for (GObject* member = group->FirstChild(); member; member = member->Next())
            member->Select(1, selection_.get(), plane);
    }
    object->Select(mode, selection_.get(), plane);
}

// ---- Deleting and editing --------------------------------------------------------------------

bool GKernova::DeleteSelection() {
    GKernovaActivation active(*this);
    // Tested before BeginChange, so that a call with nothing to delete starts no change.
    if (!selection_->AnyDeletable())
        return false;
    BeginChange();
    selection_->DeleteObjects();
    // The cursor may refer to an object that has just been deleted, so it is dropped before
    // anything is regenerated.
    selectionCursor_ = nullptr;
    RegenerateAll();
    SetModified(true);
    view_->Redraw();
    return true;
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

// The dialog works on a clone, so the object stays untouched until bit 1 of the result accepts the
// edit. The bits in 0x1C carry a display choice: a result of 5 replaces the object and passes 4 to
// the hook, while 4 alone drops the clone and applies the choice to the original.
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
        // The mark is copied while the old object is still in place; after the replacement its
        // pointer must not be used.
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
