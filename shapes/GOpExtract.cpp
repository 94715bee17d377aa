// The extract.
#include "shapes/GOpExtract.h"

#include "kernel/GeoGrd.h"
#include "model/GModelContainer.h"
#include "model/GPoint.h"
#include "model/GRoot.h"
#include "model/LocalizedText.h"

namespace {

bool IsAncestorOf(const GObject* candidate, const GObject* object) {
    for (const GObject* o = object->Parent(); o; o = o->Parent())
        if (o == candidate)
            return true;
    return false;
}

} // namespace

GOpExtract::GOpExtract(uint64_t sourceId, GObject* referencePoint, std::string_view name)
    : GOperatorClass(name), refID(sourceId), flags(kLoopOnly) {
    if (auto* point = dynamic_cast<GPoint*>(referencePoint); point && TakeOperand(point))
        placement.origin = point->GetPoint();
}

void GOpExtract::SetSourceId(uint64_t id) {
    refID = id;
    SetModified(true);
}

void GOpExtract::SetPlacement(const GeoAxes& frame) {
    placement = frame;
    SetModified(true);
}

void GOpExtract::SetPlaced(bool placed) {
    flags = placed ? (flags | kPlaced) : (flags & ~kPlaced);
    SetModified(true);
}

void GOpExtract::SetLoopOnly(bool loopOnly) {
    flags = loopOnly ? (flags | kLoopOnly) : (flags & ~kLoopOnly);
    SetModified(true);
}

GPoint* GOpExtract::ReferencePoint() const {
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        if (auto* point = dynamic_cast<GPoint*>(operand))
            return point;
    return nullptr;
}

void GOpExtract::BindTo(GObject& source) {
    refID = source.GetId();
    if (Name().starts_with("->"))
        SetName("->" + source.Name());
}

GObject* GOpExtract::FindSource(GList& root, const GPoint* reference) {
    if (GObject* source = root.FindAreaById(refID))
        return source;
    if (!reference)
        return nullptr;
    GObject* nearest = root.FindNearest(reference->GetPoint(), this);
    if (nearest)
        BindTo(*nearest);
    return nearest;
}

GList* GOpExtract::RootFor(GModelContainer* container) const {
    if (GRoot* root = TopRoot())
        return root;
    return container ? container->LiveRoot() : nullptr;
}

void GOpExtract::Regenerate(GModelContainer* container) {
    if (!HasState(GSF_MODIFIED))
        return;
    GList* root = RootFor(container);
    if (!root)
        return;
    GPoint* reference = ReferencePoint();
    GObject* source = FindSource(*root, reference);
    // A copy of an object that holds the extract would hold itself.
    if (!source || source == this || IsAncestorOf(source, this))
        return;
    SetState(GSF_MODIFIED, false);
    source->Regenerate(container);
    GOpUpdateOperand(*source, container);
    const GeoBer& region = source->GetRegion();
    GeoBer working = reference && LoopOnly()
                         ? GeoBer(GeoBerNearestSegment(region, reference->GetPoint()).segment)
                         : region;
    if (GOpRegionIsUsable(working) && reference) {
        GeoVec3 q = working.ClosestPoint(reference->GetPoint());
        if (GeoVec3IsValid(q)) {
            // A reference point already on the outline stays where it is: the outline evaluated
            // from written values is that of the writer only to the digits written, and the
            // point nearest on it would move the point and the placement by that rounding.
            if (GeoVec3Distance(q, reference->GetPoint()) <= gTolerance)
                q = reference->GetPoint();
            else
                reference->SetPoint(q);
            // Back on its source: placed at the snapped point and not turned. An extract turned
            // about its reference point keeps its origin there and must keep its turn.
            if (GeoAxesEqual(placement, GeoAxesInitAt(q)) && !placement.mirrored)
                flags &= ~kPlaced;
            if (IsPlaced())
                working.TransformFromFrame(GeoAxesComposeCopy(GeoAxesInitAt(-1.0 * q), placement));
            else
                placement.origin = q;
        }
    }
    // A single extracted loop is always an outer contour, also when it was a hole.
    if (LoopOnly() && working.Count() > 0 && working.SegmentAt(0).Orientation(working.normal) < 0)
        working.SegmentAt(0).Reverse();
    SetRegion(working);
    SetState(GSF_MODIFIED, false);
}

void GOpExtract::PropagateModified() {
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        operand->PropagateModified();
    GList* root = RootFor(nullptr);
    GObject* source = root ? root->FindAreaById(refID) : nullptr;
    if (source && source != this && source->HasState(GSF_MODIFIED))
        SetModified(true);
}

void GOpExtract::ChildChanged(GObject* child) {
    GPoint* reference = ReferencePoint();
    if (!child || child != reference)
        return;
    GList* root = RootFor(nullptr);
    if (!root)
        return;
    if (GObject* nearest = root->FindNearest(reference->GetPoint(), this)) {
        BindTo(*nearest);
        SetModified(true);
    }
}

void GOpExtract::Notify(const GNotification& notification) {
    GOperator::Notify(notification);
    notification.ReplaceIn(refID);
}

void GOpExtract::Move(const GeoVec3& vector) {
    if (GGroupTransformBlocked(this))
        return;
    GArea::Move(vector);
    placement.origin = placement.origin + vector;
    flags |= kPlaced;
}

void GOpExtract::Rotate(const GeoGrd& axis, double angle) {
    if (GGroupTransformBlocked(this))
        return;
    GArea::Rotate(axis, angle);
    GeoAxesRotateAboutAxis(placement, angle, axis);
    flags |= kPlaced;
}

void GOpExtract::TransformByFrame(const GeoAxes& frame) {
    if (GGroupTransformBlocked(this))
        return;
    GArea::TransformByFrame(frame);
    GeoAxesCompose(placement, frame);
    flags |= kPlaced;
}
