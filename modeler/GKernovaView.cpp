// What the model container does for a raster view: the pick switch, the hover emphasis, the
// input point, the guides of the view keys, the arrow-key moves of the selection and the
// drawing of the model on the view.
#include <cstdint>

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
    pickOptions_ = on ? static_cast<uint8_t>(pickOptions_ | 1u) : static_cast<uint8_t>(pickOptions_ & ~1u);
}

void GKernova::ClearHoverEmphasis() {
    if (hoveredId_ != 0) {
        if (GObject* hovered = FindObjectById(hoveredId_))
            hovered->SetEmphasised(false);
        hoveredId_ = 0;
    }
    for (GObject* entry = selection_->FirstChild(); entry; entry = entry->Next())
        if (GObject* target = static_cast<GSelection*>(entry)->Target())
            target->SetEmphasised(false);
}

GeoVec3 GKernova::ViewInputPoint() const {
    return hitList_.empty() ? gUndefinedPoint : hitList_.front().hitPoint;
}

GeoSeg GKernova::ViewInputSegment() const {
    return hitList_.empty() ? GeoSeg() : hitList_.front().hitSegment;
}

void GKernova::AddViewGuide(GViewGuideKey key, const GeoVec3& point) {
    GKernovaActivation active(*this);
    if (!GeoVec3IsValid(point))
        return;
    switch (key) {
    case GViewGuideKey::SnappedCurve: {
        GGuideHit hit = hitList_.empty() ? GGuideHit{} : GGuideHit::FromPickHit(hitList_.front());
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
        DrawToolModel();
        return;
    }
    if (GRoot* root = LiveRoot())
        root->Output(device);
}

void GKernova::DrawViewOverlay(GDevice&) {
    DrawToolOverlayTop();
}

GViewModelKey GKernova::ViewModelKey() const {
    GViewModelKey key;
    GRoot* root = LiveRoot();
    key.root = root;
    key.rootStamp = root ? root->ChangeStamp() : 0;
    // The count of drawn changes leaves out the hover modes the pick sets again on every move:
    // the objects in a hover mode and their modes are mixed in instead.
    key.drawnStates = GObjectDrawnStateChanges();
    uint64_t digest = Mix(0);
    for (const GObject* object : hoverModes_)
        digest = Mix(digest ^ Mix(reinterpret_cast<uintptr_t>(object) ^
                                  (static_cast<uint64_t>(object->DrawMode()) << 56)));
    key.hovered = digest;
    key.hidden = {firstReference_, secondReference_};
    return key;
}

bool GKernova::HoveredDrawnBoxes(std::vector<GBox2>& boxes) {
    GKernovaActivation active(*this);
    boxes.clear();
    // The boxes of what changed since they were last gathered are gathered now.
    ModelBox();
    for (const GObject* object : hoverModes_) {
        const std::optional<GBox2> box = GObjectDrawnBoxInView(*object);
        if (!box)
            return false;
        boxes.push_back(*box);
    }
    return true;
}
