// Selection entries, the entry list and the rubber-band window.
#include "model/GSelection.h"

GSelection::GSelection(GObject* object)
    : GObject({}), target_(object), targetId_(object ? object->GetId() : 0) {
    if (target_)
        target_->SetSelectionEntry(this);
}

GSelection::GSelection(const GSelection& other) : GObject(other), targetId_(other.targetId_) {}

GSelection::~GSelection() {
    if (target_ && target_->SelectionEntry() == this)
        target_->ClearSelectionState();
}

std::unique_ptr<GObject> GSelection::Clone() const {
    return std::unique_ptr<GObject>(new GSelection(*this));
}

GObject* GSelectListBase::SetSelected(GObject* object, int mode, GObject* plane) {
    if (!object || object->HasRole(GObjectRole::Plane))
        return nullptr;
    if (plane && GObjectContainingPlane(object) != plane)
        return nullptr;
    GSelection* entry = FindEntry(object);
    const bool select = mode == 1 || (mode == -1 && !entry);
    if (select) {
        if (!entry)
            AddEntry(object);
        object->SetSelectionMark(0xFFFFFFFFu);
        return object;
    }
    if (entry) {
        object->SetSelectionMark(0);
        delete entry;
    }
    return nullptr;
}

GSelection* GSelectListBase::FindEntry(const GObject* object) const {
    if (!object)
        return nullptr;
    for (GObject* child = FirstChild(); child; child = child->Next()) {
        auto* entry = dynamic_cast<GSelection*>(child);
        if (entry && entry->TargetId() == object->GetId() && entry->Target() == object)
            return entry;
    }
    return nullptr;
}

GSelection* GSelectListBase::AddEntry(GObject* object) {
    auto* entry = new GSelection(object);
    InsertAfter(entry);
    return entry;
}

std::unique_ptr<GObject> GSelectListBase::Clone() const {
    auto copy = std::unique_ptr<GSelectListBase>(new GSelectListBase(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

bool SelectionBox::Contains(const GBox2& box) const {
    return !box.IsEmpty() && GBox2ContainsBox(window, box);
}

bool SelectionBox::Overlaps(const GBox2& box) const {
    if (box.IsEmpty() || window.IsEmpty())
        return false;
    return box.xmin <= window.xmax && box.xmax >= window.xmin && box.ymin <= window.ymax &&
           box.ymax >= window.ymin;
}

bool SelectionBox::ContainsPoint(const GeoVec3& point) const {
    return !window.IsEmpty() && point.x >= window.xmin && point.x <= window.xmax && point.y >= window.ymin &&
           point.y <= window.ymax;
}

void SelectionBox::Apply(GObject* object, uint32_t bits, int applyMode) {
    if (!object)
        return;
    const uint32_t mark = object->SelectionMark();
    const uint32_t next = applyMode < 0 ? mark ^ bits : (applyMode == 0 ? mark & ~bits : mark | bits);
    object->SetSelectionMark(next);
    GSelection* entry = list ? list->FindEntry(object) : object->SelectionEntry();
    if (object->SelectionMark() != 0) {
        if (!entry && list)
            list->AddEntry(object);
    } else if (entry) {
        delete entry;
    }
}
