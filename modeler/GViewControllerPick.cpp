// Picking and snapping in a view: the pick at the cursor with its snap cascade, the input point,
// the grid, the hover text and the pick context of the running tool.
#include <algorithm>

#include "kernel/GeoPlane.h"
#include "model/GObjectDrawn.h"
#include "model/GPickHits.h"
#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/GSegment.h"
#include "model/ProgramOptions.h"
#include "modeler/GKernova.h"
#include "modeler/GSnap.h"
#include "modeler/GViewController.h"

// ---- The pick --------------------------------------------------------------------------------

double GViewController::CatchRadius() const {
    // catchFactor_ scales the device's radius, for example 5 * 2 = 10; without a device the option
    // value is used unscaled.
    return device_ ? device_->GetPickRadius() * catchFactor_ : gProgramOptions.snap_radius;
}

// The hover modes are set again on every move; the view learns of them from ViewModelKey, not
// from the count of drawn changes.
void GViewController::SetHoverMode(GObject* object, GDrawMode mode) {
    const GDrawnChangesUncounted uncounted;
    object->SetDrawMode(mode);
    // An object can be highlighted twice in one pick, such as a group that is the top of both hit
    // objects, but is listed once.
    if (std::find(hoverModes_.begin(), hoverModes_.end(), object) == hoverModes_.end())
        hoverModes_.push_back(object);
}

// Starts a new pick: hover modes go back first, then the list is cut to a single head copied from
// the template. A setting that must outlast a mouse move therefore has to be in templateHit_ too.
void GViewController::ResetInput() {
    RestoreHoverModes();
    hitList_.clear();
    PickHit head = templateHit_;
    head.container = &document_;
    head.hitObject = nullptr;
    head.secondObject = nullptr;
    head.snappedPart = nullptr;
    hitList_.push_back(std::move(head));
    if (device_)
        device_->SetInfoText(0.0, 0.0, {});
}

InputPoint GViewController::GetInputPoint() const {
    // Before the first pick the template stands in for the head, so callers need no test for an
    // empty list.
    InputPoint input = InputPoint::FromHit(hitList_.empty() ? templateHit_ : hitList_.front());
    input.values = toolValues_;
    input.modeler = &document_;
    return input;
}

InputPoint GViewController::InputPointInPlane() const {
    InputPoint input = GetInputPoint();
    // Tools work in the working frame, while a hit on an object carries the frame of that object.
    input.ToFrame(document_.WorkingFrame());
    return input;
}

GeoVec3 GViewController::GridSnap(const GeoVec3& point) const {
    return GridSnapOnDevice(point, device_);
}

void GViewController::SetInfoText(const std::string& text) {
    if (!device_ || hitList_.empty())
        return;
    // The model frame maps model coordinates into view coordinates.
    const GeoVec3 where = GeoVec3ToGlobal(GeoVec3ToGlobal(hitList_.front().hitPoint, hitList_.front().frame),
                                          device_->GetModelFrame());
    device_->SetInfoText(where.x, where.y, text);
}

void GViewController::TakeRecordHit() {
    if (!pickRecord_.hitObject)
        return;
    // The same object at the same point is already listed; the same object at another point is a
    // hit of its own.
    for (const PickHit& hit : hitList_)
        if (hit.hitObject == pickRecord_.hitObject && GeoVec3Equal(hit.hitPoint, pickRecord_.hitPoint))
            return;
    PickHit hit = PickHitForObject(pickRecord_.hitObject, pickRecord_.hitDistance);
    hit.hitPoint = pickRecord_.hitPoint;
    hit.hitSegment = pickRecord_.hitSegment;
    // A record without a snap kind takes its category bits instead: kind 0 with bits 4 gives 4.
    hit.snapKind = pickRecord_.snapKind != 0 ? pickRecord_.snapKind : pickRecord_.categoryBits;
    hit.categoryBits = pickRecord_.categoryBits;
    hit.snappedPart = pickRecord_.snappedPart;
    hit.infoText = pickRecord_.infoText;
    hit.frame = pickRecord_.hitObject->GetFrame();
    HitListInsert(hitList_, std::move(hit));
}

void GViewController::PrepareFreePoint() {
    PickHit& head = hitList_.front();
    head.frame = document_.WorkingFrame();
    // The point where the line of sight meets the working plane is snapped to the grid, and serves
    // as the hit since no object was found.
    head.hitPoint = GridSnap(head.planePoint);
    if (textCallback_) {
        ToolTextFn callback = textCallback_;
        std::string text = head.infoText;
        callback(document_, InputPointInPlane(), text);
        // The head is fetched anew because the callback may have changed the hit list, which would
        // leave the earlier reference dangling. The text is built in a local string for the same
        // reason.
        hitList_.front().infoText = std::move(text);
    }
    // Selected segments lose their pick marks over free space, but keep them during a drag.
    if ((flags_ & kDragging) == 0)
        for (GObject* object = document_.Selection().FirstChild(); object; object = object->Next())
            if (auto* segment = dynamic_cast<GSegment*>(GSelectionTarget(object)))
                segment->SetPickMark(kPickNone);
}

// Needs a head with a hitObject, which PickAt checks before the call; the frame is read from it
// without a test.
void GViewController::PrepareObjectHit() {
    PickHit& head = hitList_.front();
    const auto highlight = [&](GObject* object) {
        // The tool's reference objects and the excluded ones keep the draw mode they have.
        if (!object || object == firstReference_ || object == secondReference_ ||
            object == head.excludedFirst || object == head.excludedSecond)
            return;
        GObject* top = GObjectRigidTop(object);
        if (top && top != object && top->HasRole(GObjectRole::Group))
            SetHoverMode(top, GDrawMode::DRAW_FADED);
        // The low three bits hold the mode: 10 & 7 = 2.
        SetHoverMode(object, static_cast<GDrawMode>(head.hoverDrawMode & 7));
    };
    highlight(head.hitObject);
    highlight(head.secondObject);
    head.frame = head.hitObject->GetFrame();
    // The arrow needs both the link-mark option and one of the two lowest modifier bits held.
    if ((pickOptions_ & 0x02) != 0 && device_ && (device_->GetModifierKeys() & 0x03) != 0)
        head.infoText = "->" + head.infoText;
}

// Rebuilds the hit list for the cursor and returns its head, or null when there is neither a
// device nor a hit. The pointer goes into hitList_ and lasts until the list next changes, so
// callers must not keep it across another pick.
const PickHit* GViewController::PickAt(double x, double y) {
    GViewActivation active(*this);
    // An open hover list freezes the hits: a new pick would shift the entries its lines refer to.
    if (hoverInfo_.hasLines)
        return hitList_.empty() ? nullptr : &hitList_.front();
    lastCursor_ = GeoVec3{x, y, 0.0};
    if (!device_)
        return hitList_.empty() ? nullptr : &hitList_.front();
    const double r = catchFactor_ * device_->GetPickRadius();

    // The line of sight through the cursor: in model coordinates for the model's own walk (the
    // planes take it into their frames), in the working frame for the input point. The model
    // frame maps model coordinates into view coordinates (as drawing and the cached boxes do),
    // so the cursor's view line goes back into the model through its inverse.
    const GeoGrd modelLine = GeoGrd(GeoVec3{x, y, 0.0}, gUnitZ).TransformedToLocal(device_->GetModelFrame());
    const GeoGrd workingLine = modelLine.TransformedToLocal(document_.WorkingFrame());
    // The working plane is z = 0 in its own frame, so the line has to be in that frame before the
    // two are intersected.
    const GeoVec3 planePoint = GeoPlaneIntersectLine(GeoPlaneFromPointNormal(gOrigin, gUnitZ), workingLine);

    ResetInput();
    // Taken after ResetInput, which replaces the head. It is not used once hits are inserted
    // below, since the list may then move its elements.
    PickHit& head = hitList_.front();
    head.cursorPoint = GeoVec3{x, y, 0.0};
    head.planePoint = planePoint;
    head.pickLine = workingLine;
    head.catchRadius = r;
    head.pickUnit = r;
    head.pickBox = GBox2FromPoint(head.cursorPoint);
    head.pickBox.Grow(r);
    // The cast keeps the low 32 bits: a filter of 0x0000000500000003 gives wanted snaps of 3.
    head.wantedSnaps = static_cast<uint32_t>(head.filterMask);

    if ((pickOptions_ & 0x01) != 0) {
        if (GRoot* root = document_.LiveRoot()) {
            // The record starts as a copy of the prepared head, so the model's walk sees the same
            // cursor, radius and filter. It is emptied afterwards and holds no object between
            // picks.
            pickRecord_ = hitList_.front();
            root->Pick(modelLine, r, pickRecord_);
            TakeRecordHit();
            pickRecord_ = PickHit{};
        }
        // Comes after the record was taken over, because it works on the hits listed so far.
        IntersectionSnap(hitList_, workingLine);
    }

    std::string hoverText;
    if ((pickOptions_ & 0x01) == 0 || !hitList_.front().hitObject) {
        PrepareFreePoint();
        hoverText = hitList_.front().infoText;
    } else {
        PrepareObjectHit();
        hoverText = hitList_.front().infoText;
        // Over an object its own text stands, unless coordinates are switched on or the tool has a
        // text callback of its own; the callback then receives that text and may change it.
        if ((gProgramOptions.show_coor > 0 || ownTextCallback_) && textCallback_) {
            ToolTextFn callback = textCallback_;
            callback(document_, InputPointInPlane(), hoverText);
        }
    }
    device_->SetInfoText(x, y, hoverText);
    return &hitList_.front();
}

// ---- Pick context ----------------------------------------------------------------------------

void GViewController::ApplyPickFilter() {
    // Without a live root the filter is still stored, just not passed on to the model.
    if (GRoot* root = document_.LiveRoot())
        root->UpdateViewState(document_.ActivePlane(), PickFilter());
}

void GViewController::SetPickFilter(uint32_t mask0, uint32_t mask1) {
    // mask1 fills the upper half: mask0 = 3 and mask1 = 5 give 0x0000000500000003.
    const uint64_t filter = (static_cast<uint64_t>(mask1) << 32) | mask0;
    templateHit_.filterMask = filter;
    if (!hitList_.empty())
        hitList_.front().filterMask = filter;
    ApplyPickFilter();
}

void GViewController::SetBasePickFilter(uint32_t mask0, uint32_t mask1) {
    SetPickFilter(mask0, mask1);
    // Only this setter records the base filter; SetPickFilter leaves it alone, so a later filter
    // can be undone by going back to it.
    basePickFilter_ = (static_cast<uint64_t>(mask1) << 32) | mask0;
}

void GViewController::AddPickFilterBits(uint32_t bits) {
    // The argument has 32 bits, so bits of the upper half cannot be added here, though those
    // already set are kept.
    const uint64_t filter = PickFilter() | bits;
    SetPickFilter(static_cast<uint32_t>(filter), static_cast<uint32_t>(filter >> 32));
}

void GViewController::SetHoverDrawMode(int mode) {
    templateHit_.hoverDrawMode = static_cast<int16_t>(mode & 7);
    if (!hitList_.empty())
        hitList_.front().hoverDrawMode = static_cast<int16_t>(mode & 7);
}

int GViewController::HoverDrawMode() const {
    return hitList_.empty() ? templateHit_.hoverDrawMode : hitList_.front().hoverDrawMode;
}

void GViewController::SetReferenceCurveMode(int mode) {
    // Template and head are both written: the template for coming picks, the head so that the
    // change holds before the next move.
    for (PickHit* hit : {&templateHit_, hitList_.empty() ? nullptr : &hitList_.front()}) {
        if (!hit)
            continue;
        hit->referenceCurveMode = static_cast<int16_t>(mode & 3);
        hit->dragSnapState = 0;
    }
}

int GViewController::ReferenceCurveMode() const {
    return hitList_.empty() ? templateHit_.referenceCurveMode : hitList_.front().referenceCurveMode;
}

void GViewController::SetFirstReference(GObject* object) {
    // The reference is kept in three places: here for the highlight test, in the template for new
    // heads, and in the current list.
    firstReference_ = object;
    templateHit_.excludedFirst = object;
    HitListSetFirstReference(hitList_, 0, object);
}

void GViewController::SetSecondReference(GObject* object) {
    secondReference_ = object;
    templateHit_.excludedSecond = object;
    HitListSetSecondReference(hitList_, 0, object);
}

void GViewController::SetPickObjects(bool on) {
    // With the bit off PickAt skips the model, and every position counts as a free point.
    pickOptions_ =
        on ? static_cast<uint8_t>(pickOptions_ | 0x01) : static_cast<uint8_t>(pickOptions_ & ~0x01);
}

void GViewController::SetLinkMarks(bool on) {
    pickOptions_ =
        on ? static_cast<uint8_t>(pickOptions_ | 0x02) : static_cast<uint8_t>(pickOptions_ & ~0x02);
}

// ---- Prompt and hover list -------------------------------------------------------------------

void GViewController::ShowPrompt(const std::string& text) {
    document_.ShowStatusText(text);
    // The option governs the prompt in the view alone; the status text above is shown regardless.
    // An empty prompt clears the one on the device.
    prompt_ = gProgramOptions.show_command ? text : std::string();
    if (device_)
        device_->SetPromptText(prompt_);
}

void GViewController::ShowHoverList() {
    GViewActivation active(*this);
    // The lines come from the hits of the last pick, which PickAt then leaves untouched until a
    // click takes its choice or the list is cleared.
    hoverInfo_.Collect(hitList_);
    Redraw();
}
