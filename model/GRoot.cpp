// The model root: current object, image index and whole-model regeneration.
#include "model/GRoot.h"

#include "model/GModelContainer.h"
#include "model/GSelection.h"

namespace {

// Climbs from the object through its parents and stops at the first plane. That plane's own
// display state is not tested, nor is anything above it. Without a plane the climb goes to the top
// of the tree, so a hidden root hides the object too.
bool IsShownBelowPlane(const GObject* object) {
    for (const GObject* o = object; o && !o->HasRole(GObjectRole::Plane); o = o->Parent())
        if (!o->IsDisplayed())
            return false;
    return true;
}

} // namespace

GRoot::GRoot(GModelContainer* container, std::string_view name) : GList(name, true), container_(container) {
    SetFlags(GOF_FIXED, true);
}

GRoot::GRoot(const GRoot& other)
    : GList(other), layerState(other.layerState), materialState(other.materialState),
      container_(other.container_) {}

std::unique_ptr<GObject> GRoot::Clone() const {
    auto copy = std::unique_ptr<GRoot>(new GRoot(*this));
    copy->CloneChildrenFrom(*this);
    // The original's pointer leads into the other tree, so the copy looks its own object up by id.
    // That only works once the children are cloned. When the original has no current object the
    // copy's id stays 0, even if the original still remembers one.
    if (currentObject_) {
        copy->currentObjectId_ = currentObjectId_;
        copy->currentObject_ = copy->FindById(currentObjectId_);
    }
    return copy;
}

void GRoot::SelectInRect(SelectionBox& box) {
    for (GObject* child = FirstChild(); child; child = child->Next())
        child->SelectInRect(box);
}

void GRoot::RegenerateAll() {
    for (GObject* child = FirstChild(); child; child = child->Next())
        child->Regenerate(container_);
    SetState(GSF_MODIFIED, false);
    // The index is rebuilt before the notification, so a receiver that reads it finds the present
    // tree.
    ResetImageIndex();
    NotifyLiveRootRegenerated();
}

void GRoot::InvalidateAll() {
    for (GObject* child = FirstChild(); child; child = child->Next())
        child->SetModifiedAll(true);
    SetModified(true);
    ResetImageIndex();
    NotifyLiveRootRegenerated();
}

void GRoot::NotifyLiveRootRegenerated() {
    // The notification goes to the container's live root, which may be a different root from this
    // one. Without a container or live root nothing is sent.
    if (!container_ || !container_->LiveRoot())
        return;
    GNotification notification;
    notification.code = GNotifyCode::NOTIFY_REGENERATED;
    notification.container = container_;
    container_->LiveRoot()->Notify(notification);
}

void GRoot::SetCurrentObject(GObject* object) {
    currentObject_ = nullptr;
    currentObjectId_ = 0;
    if (!object)
        return;
    currentObjectId_ = object->GetId();
    // The pointer comes from a search in this tree, not from the argument. An object of another
    // tree therefore resolves to the one with the same id here, or to null with the id kept.
    currentObject_ = FindById(currentObjectId_);
}

GObject* GRoot::UpdateCurrentObject() {
    currentObject_ = FindById(currentObjectId_);
    return currentObject_;
}

void GRoot::RebuildImageIndex(const GList& list) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        auto* childList = dynamic_cast<GList*>(child);
        // A path is a list too, but it is not entered: it is indexed itself if it has the image
        // role, and its children are left out.
        if (!childList || child->HasRole(GObjectRole::Path)) {
            if (child->HasRole(GObjectRole::Image))
                imageIndex_.push_back(child);
        } else {
            RebuildImageIndex(*childList);
        }
    }
}

void GRoot::ResetImageIndex() {
    imageIndex_.clear();
    RebuildImageIndex(*this);
}

size_t GRoot::ForgetImage(const GObject* image) {
    for (size_t i = 0; i < imageIndex_.size(); ++i) {
        if (imageIndex_[i] == image) {
            // The entry is nulled and not erased, so the positions of the other images stay valid.
            imageIndex_[i] = nullptr;
            return i;
        }
    }
    return imageIndex_.size();
}

void GRoot::DrawImages(GDevice& device) {
    // The flag is raised only for this loop, so code reached through Draw can ask IsDrawingImages.
    drawingImages_ = true;
    for (GObject* image : imageIndex_)
        if (image && IsShownBelowPlane(image))
            image->Draw(device);
    drawingImages_ = false;
}

void GRoot::ForgetDeparting(const GObject* leaving) {
    for (GObject*& image : imageIndex_)
        if (image && GObjectIsInSubtree(image, leaving))
            image = nullptr;
    if (currentObject_ && GObjectIsInSubtree(currentObject_, leaving))
        currentObject_ = nullptr;
}
