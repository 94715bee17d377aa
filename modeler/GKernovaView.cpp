// What the model container does for a raster view: the pick switch, the hover emphasis, the
// input point, the guides of the view keys, the arrow-key moves of the selection and the
// drawing of the model on the view.
#include <cstdint>
#include <vector>

#include "model/GHoverOverlay.h"
#include "model/GList.h"
#include "model/GObjectDrawn.h"
#include "model/GRoot.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"

namespace {

// A 64-bit mixing step (splitmix64's finaliser): distinct inputs give distinct outputs, and a
// digest of several values made with it tells two sets apart but for a chance of 2^-64.
uint64_t Mix(uint64_t value) {
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

} // namespace

void GKernova::SetPickSwitch(bool on) {
    view_->pickOptions_ =
        on ? static_cast<uint8_t>(view_->pickOptions_ | 1u) : static_cast<uint8_t>(view_->pickOptions_ & ~1u);
}

void GKernova::ClearHoverEmphasis() {
    if (view_->hoveredId_ != 0) {
        if (GObject* hovered = FindObjectById(view_->hoveredId_))
            hovered->SetEmphasised(false);
        view_->hoveredId_ = 0;
    }
    for (GObject* entry = selection_->FirstChild(); entry; entry = entry->Next())
        if (GObject* target = static_cast<GSelection*>(entry)->Target())
            target->SetEmphasised(false);
}

GeoVec3 GKernova::ViewInputPoint() const {
    return view_->hitList_.empty() ? gUndefinedPoint : view_->hitList_.front().hitPoint;
}

GeoSeg GKernova::ViewInputSegment() const {
    return view_->hitList_.empty() ? GeoSeg() : view_->hitList_.front().hitSegment;
}

void GKernova::AddViewGuide(GViewGuideKey key, const GeoVec3& point) {
    GKernovaActivation active(*this);
    if (!GeoVec3IsValid(point))
        return;
    switch (key) {
    case GViewGuideKey::SnappedCurve: {
        GGuideHit hit =
            view_->hitList_.empty() ? GGuideHit{} : GGuideHit::FromPickHit(view_->hitList_.front());
        hit.point = point;
        AddGuidesForSnappedCurve(hit);
        break;
    }
    case GViewGuideKey::CentrePoint:
        // The view found the centre of the snapped circle itself.
        AddGuidePoint(point, gTextSnapCenter.Text());
        break;
    case GViewGuideKey::Horizontal:
        AddGuideHorizontal(point);
        break;
    case GViewGuideKey::Vertical:
        AddGuideVertical(point);
        break;
    // The guides along the snapped curves take the curves from the input point.
    case GViewGuideKey::Bisectors:
        AddBisectorGuides();
        break;
    case GViewGuideKey::Diagonal:
        AddDiagonalGuides();
        break;
    case GViewGuideKey::Normal:
        AddNormalGuides();
        break;
    case GViewGuideKey::Tangent:
        AddTangentGuides();
        break;
    }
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

void GKernova::DrawViewImages(GDevice& device) {
    GKernovaActivation active(*this);
    if (GRoot* root = LiveRoot())
        root->DrawImages(device);
}

void GKernova::DrawInDocument(const std::function<void()>& draw) {
    GKernovaActivation active(*this);
    draw();
}

void GKernova::DrawViewModel(GDevice& device, bool plain) {
    GKernovaActivation active(*this);
    if (!plain) {
        if (!HoverDrawnOver()) {
            DrawToolModel();
            return;
        }
        // The model is drawn with the hovered objects in their own modes; their hover goes over
        // it. Set back in the pick's order, a group's mode reaches its children before the
        // hovered child takes its own.
        const GDrawnChangesUncounted uncounted;
        std::vector<GDrawMode> hoverModes;
        hoverModes.reserve(view_->hoverModes_.size());
        for (GObject* object : view_->hoverModes_)
            hoverModes.push_back(object->DrawMode());
        for (GObject* object : view_->hoverModes_)
            object->SetDrawMode(GDrawMode::DRAW_NORMAL);
        DrawToolModel();
        for (size_t i = 0; i < view_->hoverModes_.size(); ++i)
            view_->hoverModes_[i]->SetDrawMode(hoverModes[i]);
        return;
    }
    if (GRoot* root = LiveRoot())
        root->Output(device);
}

void GKernova::DrawViewOverlay(GDevice&) {
    DrawToolOverlayTop();
}

bool GKernova::HoverDrawnOver() const {
    if (view_->hoverModes_.empty())
        return false;
    for (const GObject* object : view_->hoverModes_) {
        for (const GObject* at = object; at; at = at->Parent())
            if (at == view_->firstReference_ || at == view_->secondReference_)
                return false;
        if (!GObjectHoverDrawsOver(*object, object->DrawMode()))
            return false;
    }
    return true;
}

void GKernova::DrawViewHover(GDevice& device) {
    if (!HoverDrawnOver())
        return;
    GKernovaActivation active(*this);
    for (GObject* object : view_->hoverModes_)
        GObjectDrawAlone(*object, device);
}

GViewModelKey GKernova::ViewModelKey() const {
    GViewModelKey key;
    GRoot* root = LiveRoot();
    key.root = root;
    key.rootStamp = root ? root->ChangeStamp() : 0;
    // The count of drawn changes (the view's, with those made outside every document) leaves out
    // the hover modes the pick sets again on every move: the objects in a hover mode and their
    // modes are mixed in instead.
    key.drawnStates = view_->DrawnStateChanges() + GObjectDrawnStateChanges();
    uint64_t digest = Mix(0);
    // A hover drawn over the model leaves the model as without it.
    if (!HoverDrawnOver())
        for (const GObject* object : view_->hoverModes_)
            digest = Mix(digest ^ Mix(reinterpret_cast<uintptr_t>(object) ^
                                      (static_cast<uint64_t>(object->DrawMode()) << 56)));
    key.hovered = digest;
    key.hidden = {view_->firstReference_, view_->secondReference_};
    return key;
}

bool GKernova::ChangedDrawnBoxes(uint64_t since, std::vector<GBox2>& boxes, std::vector<GObject*>& objects) {
    GKernovaActivation active(*this);
    boxes.clear();
    objects.clear();
    // The boxes of what changed since they were last gathered are gathered now.
    ModelBox();
    const GRoot* root = LiveRoot();
    return root && root->ChangedDrawnBoxesSince(since, boxes, &objects);
}

bool GKernova::HoveredDrawnBoxes(std::vector<GBox2>& boxes) {
    GKernovaActivation active(*this);
    boxes.clear();
    // The boxes of what changed since they were last gathered are gathered now.
    ModelBox();
    // A hover drawn over the model is not in it.
    if (HoverDrawnOver())
        return true;
    for (const GObject* object : view_->hoverModes_) {
        const std::optional<GBox2> box = GObjectDrawnBoxInView(*object);
        if (!box)
            return false;
        boxes.push_back(*box);
    }
    return true;
}
