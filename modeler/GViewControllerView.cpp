// What the controller does for its raster view: the pick switch, the hover emphasis, the guides
// of the view keys, the keys and mouse events handed to the running tool or the selection, and
// the drawing of the model on the view. Each entry makes the controller its document's current
// one first.
#include <cstdint>
#include <optional>
#include <vector>

#include "model/GHoverOverlay.h"
#include "model/GList.h"
#include "model/GObjectDrawn.h"
#include "model/GRoot.h"
#include "model/GSelection.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "modeler/GViewController.h"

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

void GViewController::ComputeModelBox() {
    GViewActivation active(*this);
    document_.ModelBox();
}

void GViewController::SetPickSwitch(bool on) {
    pickOptions_ = on ? static_cast<uint8_t>(pickOptions_ | 1u) : static_cast<uint8_t>(pickOptions_ & ~1u);
}

void GViewController::ClearHoverEmphasis() {
    GViewActivation active(*this);
    if (hoveredId_ != 0) {
        if (GObject* hovered = document_.FindObjectById(hoveredId_))
            hovered->SetEmphasised(false);
        hoveredId_ = 0;
    }
    for (GObject* entry = document_.Selection().FirstChild(); entry; entry = entry->Next())
        if (GObject* target = static_cast<GSelection*>(entry)->Target())
            target->SetEmphasised(false);
}

// ---- The view's mouse events: the installed handler set ----------------------------------------

void GViewController::CallMouseHandler(MouseHandlerSet::Slot slot, const GeoVec3& point, int bits) {
    GViewActivation active(*this);
    // A copy: the handler may install another set while it runs.
    const MouseHandlerFn handler = mouseHandlers_.handlers[slot];
    if (handler)
        handler(document_, point.x, point.y, bits);
}

void GViewController::OnViewMouseMove(const GeoVec3& point, int buttons, bool leftHeld) {
    CallMouseHandler(leftHeld ? MouseHandlerSet::Drag : MouseHandlerSet::Move, point, buttons);
}

void GViewController::OnViewLeftDown(const GeoVec3& point, int modifiers) {
    CallMouseHandler(MouseHandlerSet::LeftDown, point, modifiers);
}

void GViewController::OnViewLeftUp(const GeoVec3& point, int modifiers) {
    CallMouseHandler(MouseHandlerSet::LeftUp, point, modifiers);
}

void GViewController::OnViewDoubleClick(const GeoVec3& point, int modifiers) {
    CallMouseHandler(MouseHandlerSet::DoubleClick, point, modifiers);
}

void GViewController::OnViewRightDown(const GeoVec3& point, int modifiers) {
    CallMouseHandler(MouseHandlerSet::RightDown, point, modifiers);
}

// ---- Keys ------------------------------------------------------------------------------------

GeoVec3 GViewController::ViewInputPoint() const {
    return hitList_.empty() ? gUndefinedPoint : hitList_.front().hitPoint;
}

GeoSeg GViewController::ViewInputSegment() const {
    return hitList_.empty() ? GeoSeg() : hitList_.front().hitSegment;
}

void GViewController::PlaceCursorAtInput() {
    GViewActivation active(*this);
    document_.SetViewPivot(document_.View().InputPointInPlane());
}

void GViewController::PromptCoordinatesAt(const GeoVec3& point) {
    GViewActivation active(*this);
    document_.View().PromptCoordinates(point.x, point.y);
}

void GViewController::CancelToView() {
    GViewActivation active(*this);
    document_.StartSelectTool(ToolMode::ThenSelect);
    document_.Refresh(RefreshKind::Select, 0);
}

void GViewController::CollectHoverLines() {
    GViewActivation active(*this);
    document_.View().ShowHoverList();
}

void GViewController::AddViewGuide(GViewGuideKey key, const GeoVec3& point) {
    GViewActivation active(*this);
    if (!GeoVec3IsValid(point))
        return;
    switch (key) {
    case GViewGuideKey::SnappedCurve: {
        GGuideHit hit = hitList_.empty() ? GGuideHit{} : GGuideHit::FromPickHit(hitList_.front());
        hit.point = point;
        document_.AddGuidesForSnappedCurve(hit);
        break;
    }
    case GViewGuideKey::CentrePoint:
        // The view found the centre of the snapped circle itself.
        document_.AddGuidePoint(point, gTextSnapCenter.Text());
        break;
    case GViewGuideKey::Horizontal:
        document_.AddGuideHorizontal(point);
        break;
    case GViewGuideKey::Vertical:
        document_.AddGuideVertical(point);
        break;
    // The guides along the snapped curves take the curves from the input point.
    case GViewGuideKey::Bisectors:
        document_.AddBisectorGuides();
        break;
    case GViewGuideKey::Diagonal:
        document_.AddDiagonalGuides();
        break;
    case GViewGuideKey::Normal:
        document_.AddNormalGuides();
        break;
    case GViewGuideKey::Tangent:
        document_.AddTangentGuides();
        break;
    }
}

bool GViewController::DispatchToolKey(int key) {
    GViewActivation active(*this);
    const InputPoint input = document_.View().InputPointInPlane();
    if (!keyCallback_)
        return false;
    ToolKeyFn callback = keyCallback_;
    callback(document_, key, input, device_);
    return true;
}

bool GViewController::HasSelection() const {
    return document_.HasSelection();
}

void GViewController::BeginSelectionMove() {
    GViewActivation active(*this);
    document_.BeginChange();
}

void GViewController::MoveSelectionBy(const GeoVec3& vector) {
    GViewActivation active(*this);
    document_.MoveSelectionBy(vector);
}

void GViewController::FinishSelectionMove() {
    GViewActivation active(*this);
    document_.Refresh(RefreshKind::Select, 0);
}

void GViewController::DeleteSelectionOrAtCursor() {
    GViewActivation active(*this);
    if (!document_.DeleteSelection())
        document_.View().DeleteObjectAtPoint();
    document_.Refresh(RefreshKind::Select, 0);
}

void GViewController::InvalidateGuideBox() {
    GViewActivation active(*this);
    document_.RefreshGuides();
}

// ---- Drawing ---------------------------------------------------------------------------------

void GViewController::DrawViewImages(GDevice& device) {
    GViewActivation active(*this);
    if (GRoot* root = document_.LiveRoot())
        root->DrawImages(device);
}

void GViewController::DrawInDocument(const std::function<void()>& draw) {
    GViewActivation active(*this);
    draw();
}

void GViewController::DrawViewModel(GDevice& device, bool plain) {
    GViewActivation active(*this);
    if (!plain) {
        if (!HoverDrawnOver()) {
            document_.View().DrawToolModel();
            return;
        }
        // The model is drawn with the hovered objects in their own modes; their hover goes over
        // it. Set back in the pick's order, a group's mode reaches its children before the
        // hovered child takes its own.
        const GDrawnChangesUncounted uncounted;
        std::vector<GDrawMode> hoverModes;
        hoverModes.reserve(hoverModes_.size());
        for (GObject* object : hoverModes_)
            hoverModes.push_back(object->DrawMode());
        for (GObject* object : hoverModes_)
            object->SetDrawMode(GDrawMode::DRAW_NORMAL);
        document_.View().DrawToolModel();
        for (size_t i = 0; i < hoverModes_.size(); ++i)
            hoverModes_[i]->SetDrawMode(hoverModes[i]);
        return;
    }
    if (GRoot* root = document_.LiveRoot())
        root->Output(device);
}

void GViewController::DrawViewOverlay(GDevice&) {
    GViewActivation active(*this);
    document_.View().DrawToolOverlayTop();
}

bool GViewController::HoverDrawnOver() const {
    if (hoverModes_.empty())
        return false;
    for (const GObject* object : hoverModes_) {
        for (const GObject* at = object; at; at = at->Parent())
            if (at == firstReference_ || at == secondReference_)
                return false;
        if (!GObjectHoverDrawsOver(*object, object->DrawMode()))
            return false;
    }
    return true;
}

void GViewController::DrawViewHover(GDevice& device) {
    GViewActivation active(*this);
    if (!HoverDrawnOver())
        return;
    for (GObject* object : hoverModes_)
        GObjectDrawAlone(*object, device);
}

GViewModelKey GViewController::ViewModelKey() const {
    // The key reads the objects in this view's hover modes, which they show while it is current;
    // making it current changes no state of its own.
    GViewActivation active(const_cast<GViewController&>(*this));
    GViewModelKey key;
    GRoot* root = document_.LiveRoot();
    key.root = root;
    key.rootStamp = root ? root->ChangeStamp() : 0;
    // The count of drawn changes (the view's, with those made outside every document) leaves out
    // the hover modes the pick sets again on every move: the objects in a hover mode and their
    // modes are mixed in instead.
    key.drawnStates = DrawnStateChanges() + GObjectDrawnStateChanges();
    uint64_t digest = Mix(0);
    // A hover drawn over the model leaves the model as without it.
    if (!HoverDrawnOver())
        for (const GObject* object : hoverModes_)
            digest = Mix(digest ^ Mix(reinterpret_cast<uintptr_t>(object) ^
                                      (static_cast<uint64_t>(object->DrawMode()) << 56)));
    key.hovered = digest;
    key.hidden = {firstReference_, secondReference_};
    return key;
}

bool GViewController::ChangedDrawnBoxes(uint64_t since, std::vector<GBox2>& boxes,
                                        std::vector<GObject*>& objects) {
    GViewActivation active(*this);
    boxes.clear();
    objects.clear();
    // The boxes of what changed since they were last gathered are gathered now.
    document_.ModelBox();
    const GRoot* root = document_.LiveRoot();
    return root && root->ChangedDrawnBoxesSince(since, boxes, &objects);
}

bool GViewController::HoveredDrawnBoxes(std::vector<GHoveredBox>& boxes) {
    GViewActivation active(*this);
    boxes.clear();
    // The boxes of what changed since they were last gathered are gathered now.
    document_.ModelBox();
    // A hover drawn over the model is not in it.
    if (HoverDrawnOver())
        return true;
    for (const GObject* object : hoverModes_) {
        const std::optional<GBox2> box = GObjectDrawnBoxInView(*object);
        if (!box)
            return false;
        boxes.push_back({*box, object->DrawsPenAndMarkersAlone()});
    }
    return true;
}

// ---- Drawing into the view --------------------------------------------------------------------

void GViewController::SetDeviceGrid(int kind, double spacing, uint8_t flag) {
    if (device_)
        device_->SetGrid(spacing, kind, flag);
}

void GViewController::Redraw() {
    GViewActivation active(*this);
    flags_ &= static_cast<uint8_t>(~kOverlayDrawn);
    if (device_)
        device_->Redraw(false);
}

void GViewController::DrawToolOverlay() {
    if (!device_)
        return;
    DrawToolModel();
    DrawToolOverlayTop();
}

void GViewController::DrawToolModel() {
    if (!device_)
        return;
    GViewActivation active(*this);
    GObject* references[] = {firstReference_, secondReference_};
    GDrawMode savedModes[2] = {GDrawMode::DRAW_NORMAL, GDrawMode::DRAW_NORMAL};
    for (int i = 0; i < 2; ++i)
        if (references[i])
            savedModes[i] = references[i]->SetDrawMode(GDrawMode::DRAW_HIDDEN);
    if (GRoot* root = document_.LiveRoot())
        root->Draw(*device_);
    for (int i = 0; i < 2; ++i)
        if (references[i])
            references[i]->SetDrawMode(savedModes[i]);
}

void GViewController::DrawToolOverlayTop() {
    if (!device_)
        return;
    GViewActivation active(*this);
    previewList_->Draw(*device_);
    // The running tool's preview, or the overlay of the press under way instead.
    if (ToolPreviewFn overlay = pressOverlay_ ? pressOverlay_ : previewCallback_)
        overlay(document_, InputPointInPlane(), device_);
    if (!hitList_.empty())
        PickHitDrawMarker(hitList_.front(), device_);
    flags_ |= kOverlayDrawn;
}

void GViewController::DrawImages() {
    GViewActivation active(*this);
    GRoot* root = document_.LiveRoot();
    if (root && device_)
        root->DrawImages(*device_);
}

uint8_t GViewController::ModelerFlags() const {
    return static_cast<uint8_t>(document_.DocumentFlags() | (flags_ & kViewFlags));
}
