// The model container's operations on its selection: iteration, the group, ungroup, merge,
// reverse, move, heal and align commands, and selection by window, chain and range.
#include "model/GGroup.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "modeler/GKernova.h"
#include "modeler/GLongOperation.h"

// The cursor stands on a selection entry, while the caller gets that entry's target. It is a
// single member, so a second loop started inside a FirstSelected/NextSelected loop moves the outer
// one too.
GObject* GKernova::FirstSelected() {
    selectionCursor_ = selection_->FirstChild();
    return GSelectionTarget(selectionCursor_);
}

GObject* GKernova::NextSelected() {
    // Past the last entry the cursor stays null, and only FirstSelected starts the walk again.
    selectionCursor_ = selectionCursor_ ? selectionCursor_->Next() : nullptr;
    return GSelectionTarget(selectionCursor_);
}

// Entries alone are not enough: without the selection mode flag the answer is false even when the
// list is filled.
bool GKernova::HasSelection() const {
    return (flags_ & kSelectionMode) != 0 && !selection_->IsEmpty();
}

void GKernova::EmptySelection() {
    selection_->DeleteAll();
    // The cursor would otherwise point at a deleted entry, and NextSelected would read it.
    selectionCursor_ = nullptr;
}

GGroup* GKernova::GroupSelection() {
    GKernovaActivation active(*this);
    GObject* first = GSelectionTarget(selection_->FirstChild());
    if (!first)
        return nullptr;
    GRoot* root = LiveRoot();
    selectionCursor_ = nullptr;
    // The first selected object decides the list offered for the group; the cast gives null when
    // its parent is not a GList.
    GGroup* group =
        selection_->MakeGroup(dynamic_cast<GList*>(first->Parent()), root ? root->CurrentObject() : nullptr);
    if (!group)
        return nullptr;
    if (view_->device_)
        group->GetBoxIn(view_->device_->GetModelFrame());
    SetCurrentObject(group);
    group->SetState(GSF_EXPANDED, false);
    // Reached only when a group was made, so an attempt that fails records no step.
    RecordStep();
    return group;
}

void GKernova::UngroupSelection() {
    GKernovaActivation active(*this);
    if (selection_->IsEmpty())
        return;
    selectionCursor_ = nullptr;
    selection_->Ungroup();
    RecordStep();
}

void GKernova::MergeSelection() {
    GKernovaActivation active(*this);
    // The target is the first selected group, else the active plane, else the base plane; with
    // none of them nothing is merged.
    GList* target = dynamic_cast<GList*>(selection_->FirstGroup());
    if (!target)
        target = ActivePlane() ? static_cast<GList*>(ActivePlane()) : basePlane_;
    if (!target)
        return;
    selectionCursor_ = nullptr;
    selection_->MergeGeometryInto(*target);
    RecordStep();
}

void GKernova::ReverseSelection() {
    selection_->ReverseAll();
    RecordStep();
}

void GKernova::MoveSelectionInto(GList& list) {
    selectionCursor_ = nullptr;
    selection_->MoveInto(list);
    if (view_->device_)
        list.GetBoxIn(view_->device_->GetModelFrame());
    SetModified(true);
}

void GKernova::MoveSelectionIntoOperator(GObject& op) {
    GKernovaActivation active(*this);
    selectionCursor_ = nullptr;
    // When the operator takes nothing, it is neither regenerated nor the model marked as modified.
    if (!selection_->MoveIntoOperator(op))
        return;
    op.Regenerate(this);
    if (view_->device_)
        op.GetBoxIn(view_->device_->GetModelFrame());
    SetModified(true);
}

void GKernova::MoveSelectionBefore(GObject* reference) {
    GObject* first = GSelectionTarget(selection_->FirstChild());
    if (!first || !reference)
        return;
    // The targets are copied out first, because EmptySelection deletes the entries that the
    // iteration walks.
    std::vector<GObject*> objects;
    for (GObject* object = FirstSelected(); object; object = NextSelected())
        objects.push_back(object);
    EmptySelection();
    // Only the first object goes before the reference; each later one goes after the one just
    // placed, which keeps the order: A, B, C before R gives A, B, C, R. A null result ends the
    // loop, leaving the remaining objects where they are.
    GObject* placed = MoveObjectBefore(objects.front(), reference);
    for (size_t i = 1; i < objects.size() && placed; ++i)
        placed = MoveObjectAfter(objects[i], placed);
    SetModified(true);
}

void GKernova::MoveSelectionAfter(GObject* reference) {
    if (selection_->IsEmpty() || !reference)
        return;
    std::vector<GObject*> objects;
    for (GObject* object = FirstSelected(); object; object = NextSelected())
        objects.push_back(object);
    EmptySelection();
    // The reference is the first anchor and each moved object the next, so A, B after R gives R,
    // A, B. An object that could not be moved is passed over and the anchor stays.
    GObject* placed = reference;
    for (GObject* object : objects)
        if (GObject* moved = MoveObjectAfter(object, placed))
            placed = moved;
    SetModified(true);
}

void GKernova::SelectInBox(const GBox2& box, BoxSelectMode mode) {
    GRoot* root = LiveRoot();
    if (!root)
        return;
    if (view_->device_)
        root->GetBoxIn(view_->device_->GetModelFrame());
    SelectionBox selectionBox;
    selectionBox.list = selection_.get();
    selectionBox.window = box;
    selectionBox.mode = static_cast<int>(mode);
    selectionBox.plane = ActivePlane() ? ActivePlane() : basePlane_;
    root->SelectInRect(selectionBox);
}

void GKernova::SelectChain(GObject* object, int mode) {
    selection_->SelectChain(object, mode, ActivePlane() ? ActivePlane() : basePlane_);
}

namespace {

// A selected parent group gives way to its members, so that one of them can be toggled.
void SplitParentGroup(GObject* object, GSelectListBase& selection, GObject* plane) {
    // An object inside a rigid parent is not split off, since only one that is its own rigid top
    // can stand alone in the selection.
    if (!object || GObjectRigidTop(object) != object)
        return;
    auto* group = dynamic_cast<GGroup*>(object->Parent());
    if (!group || !selection.FindEntry(group))
        return;
    // The group is deselected before its direct children are selected, so that group and members
    // are not selected side by side.
    group->Select(0, &selection, plane);
    for (GObject* child = group->FirstChild(); child; child = child->Next())
        child->Select(1, &selection, plane);
}

} // namespace

// A range runs over siblings only. Both ends are first raised to their rigid tops; if either is
// null or their parents differ, the selection stays as it is.
void GKernova::SelectRange(GObject* first, GObject* last) {
    first = GObjectRigidTop(first);
    last = GObjectRigidTop(last);
    if (!first || !last || first->Parent() != last->Parent())
        return;
    GObject* plane = ActivePlane() ? ActivePlane() : basePlane_;
    SplitParentGroup(first, *selection_, plane);
    // The ends may come in either order. The loop below only goes forward through Next, so the
    // earlier sibling must be first; equal ends select that one object.
    if (!first->IsFollowedBy(last) && first != last)
        std::swap(first, last);
    for (GObject* object = first; object; object = object->Next()) {
        SplitParentGroup(object, *selection_, plane);
        object->SelectAlways(1, selection_.get(), plane);
        if (object == last)
            break;
    }
}

GHealReport GKernova::HealSelection() {
    GKernovaActivation active(*this);
    if (selection_->IsEmpty()) {
        ReportError(1, "");
        return {};
    }
    BeginChange();
    // The scope lasts until the return, so healing counts as a long operation throughout and, when
    // outermost, starts with the abort flag cleared.
    const GLongOperation operation;
    const GHealReport report = selection_->Heal();
    // A run that healed nothing leaves the modified state untouched.
    if (report.healed)
        SetModified(true);
    return report;
}

void GKernova::AlignSelection(AlignKind kind) {
    GKernovaActivation active(*this);
    if (selection_->IsEmpty())
        return;
    BeginChange();
    selection_->Align(static_cast<int>(kind));
    SetModified(true);
    // Regenerating comes after the objects have been aligned, and the refresh last, so that it
    // follows the regenerated model.
    RegenerateAll();
    Refresh(RefreshKind::Select, 0);
}

void GKernova::MoveSelectionBy(const GeoVec3& vector) {
    GKernovaActivation active(*this);
    if (selection_->IsEmpty())
        return;
    // A key moves what is selected, as a drag does: the marked handles of a partly selected
    // object, never the handle that was last under the mouse.
    selection_->ClearSegmentStates();
    TransformRequest request;
    request.kind = GDragMode::Move;
    request.moveVector = vector;
    selection_->TransformSelected(request);
    ModelBox();
    SetModified(true);
}
