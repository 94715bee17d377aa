// The controller of one drawing view: its own state beside the document's, and the device
// host's calls, each run with the controller made its document's current one.
#include "modeler/GViewController.h"

#include <algorithm>

#include "model/GList.h"
#include "modeler/GKernova.h"

namespace {

template <class T> void ForgetIfInside(T*& member, const GObject* leaving) {
    if (member && GObjectIsInSubtree(member, leaving))
        member = nullptr;
}

} // namespace

GViewController::GViewController(GKernova& document)
    : document_(document), previewList_(std::make_unique<GList>()) {}

GViewController::~GViewController() {
    if (device_ && device_->GetModeler() == this)
        device_->AttachModeler(nullptr);
}

GDevice* GViewController::AttachDevice(GDevice* device) {
    GDevice* previous = device_;
    device_ = device;
    if (device && device->GetModeler() != this)
        device->AttachModeler(this);
    return previous;
}

void GViewController::Reset() {
    ResetInputState();
    pickOptions_ |= 1;
    templateHit_ = PickHit{};
    templateHit_.container = &document_;
    templateHit_.filterMask = kDefaultPickFilter;
    toolEventCallback_ = nullptr;
    toolValues_ = ToolValues::Empty();
    textCallback_ = ToolTextDefault;
    ownTextCallback_ = false;
    hoverInfo_.Clear();
    ForgetToolObjects();
    catchFactor_ = 1.0;
    prompt_.clear();
    infoText_.clear();
    toolScratchValue_ = 0.0;
}

void GViewController::ResetInputState() {
    RestoreHoverModes();
    hitList_.clear();
    hoveredId_ = 0;
}

void GViewController::ForgetToolObjects() {
    draggedObject_ = nullptr;
    ClearReferences();
}

void GViewController::ClearReferences() {
    firstReference_ = nullptr;
    secondReference_ = nullptr;
    templateHit_.excludedFirst = nullptr;
    templateHit_.excludedSecond = nullptr;
    HitListSetFirstReference(hitList_, 0, nullptr);
    HitListSetSecondReference(hitList_, 0, nullptr);
}

// Only the pick changes draw modes for hovering, so only the objects it changed need going
// back: a walk over the whole model on every mouse move would cost more than the pick itself.
// Modes kept aside while another controller is current are simply dropped.
void GViewController::RestoreHoverModes() {
    if (hoverShown_) {
        const GDrawnChangesUncounted uncounted;
        for (GObject* object : hoverModes_)
            object->SetDrawMode(GDrawMode::DRAW_NORMAL);
    }
    hoverModes_.clear();
    hiddenHoverModes_.clear();
}

void GViewController::ShowHoverModes(bool shown) {
    if (shown == hoverShown_)
        return;
    const GDrawnChangesUncounted uncounted;
    if (shown) {
        // Set again in the pick's order, a group's mode reaches its children before the hovered
        // child takes its own.
        for (size_t i = 0; i < hoverModes_.size() && i < hiddenHoverModes_.size(); ++i)
            hoverModes_[i]->SetDrawMode(hiddenHoverModes_[i]);
        hiddenHoverModes_.clear();
    } else {
        hiddenHoverModes_.clear();
        for (GObject* object : hoverModes_)
            hiddenHoverModes_.push_back(object->DrawMode());
        for (GObject* object : hoverModes_)
            object->SetDrawMode(GDrawMode::DRAW_NORMAL);
    }
    hoverShown_ = shown;
}

void GViewController::ForgetObject(const GObject* object) {
    for (size_t i = hoverModes_.size(); i-- > 0;)
        if (GObjectIsInSubtree(hoverModes_[i], object)) {
            hoverModes_.erase(hoverModes_.begin() + static_cast<std::ptrdiff_t>(i));
            if (i < hiddenHoverModes_.size())
                hiddenHoverModes_.erase(hiddenHoverModes_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    const auto inside = [object](const GObject* o) { return o && GObjectIsInSubtree(o, object); };
    const bool hitLeaves = std::any_of(hitList_.begin(), hitList_.end(), [&](const PickHit& hit) {
        return inside(hit.hitObject) || inside(hit.secondObject) || inside(hit.snappedPart) ||
               inside(hit.excludedFirst) || inside(hit.excludedSecond);
    });
    if (hitLeaves)
        hitList_.clear();
    if (inside(templateHit_.excludedFirst))
        templateHit_.excludedFirst = nullptr;
    if (inside(templateHit_.excludedSecond))
        templateHit_.excludedSecond = nullptr;
    ForgetIfInside(firstReference_, object);
    ForgetIfInside(secondReference_, object);
    ForgetIfInside(draggedObject_, object);
}

// ---- GDeviceHost -------------------------------------------------------------------------------

const GModelContainer* GViewController::Container() const {
    return &document_;
}

// ---- Activation --------------------------------------------------------------------------------

GViewActivation::GViewActivation(GViewController& view)
    : documentActive_(view.Document()), view_(view), previous_(&view.Document().View()) {
    view.Document().SetCurrentView(view);
}

GViewActivation::~GViewActivation() {
    if (previous_)
        view_.Document().SetCurrentView(*previous_);
}
