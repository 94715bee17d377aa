// Picking and snapping of the model container: the pick at the cursor with its snap cascade,
// the contour snap the model classes call, the input point and the grid.
#include <algorithm>
#include <optional>

#include "kernel/GeoPlane.h"
#include "model/GObjectDrawn.h"
#include "model/GPickHits.h"
#include "model/GRoot.h"
#include "model/GSegment.h"
#include "model/ProgramOptions.h"
#include "modeler/GKernova.h"
#include "modeler/GSnap.h"

double GKernova::CatchRadius() const {
    return view_->device_ ? view_->device_->GetPickRadius() * view_->catchFactor_
                          : gProgramOptions.snap_radius;
}

// The hover modes are set again on every move; the view learns of them from ViewModelKey, not
// from the count of drawn changes.
void GKernova::SetHoverMode(GObject* object, GDrawMode mode) {
    const GDrawnChangesUncounted uncounted;
    object->SetDrawMode(mode);
    if (std::find(view_->hoverModes_.begin(), view_->hoverModes_.end(), object) == view_->hoverModes_.end())
        view_->hoverModes_.push_back(object);
}

// Only the pick changes draw modes for hovering, so only the objects it changed need going
// back: a walk over the whole model on every mouse move would cost more than the pick itself.
void GKernova::RestoreHoverModes() {
    view_->RestoreHoverModes();
}

void GKernova::ResetInput() {
    RestoreHoverModes();
    view_->hitList_.clear();
    PickHit head = view_->templateHit_;
    head.container = this;
    head.hitObject = nullptr;
    head.secondObject = nullptr;
    head.snappedPart = nullptr;
    view_->hitList_.push_back(std::move(head));
    if (view_->device_)
        view_->device_->SetInfoText(0.0, 0.0, {});
}

InputPoint GKernova::GetInputPoint() const {
    InputPoint input =
        InputPoint::FromHit(view_->hitList_.empty() ? view_->templateHit_ : view_->hitList_.front());
    input.values = view_->toolValues_;
    input.modeler = const_cast<GKernova*>(this);
    return input;
}

InputPoint GKernova::InputPointInPlane() const {
    InputPoint input = GetInputPoint();
    input.ToFrame(workingFrame_);
    return input;
}

GeoVec3 GKernova::GridSnap(const GeoVec3& point) const {
    return GridSnapOnDevice(point, view_->device_);
}

void GKernova::SetInfoText(const std::string& text) {
    if (!view_->device_ || view_->hitList_.empty())
        return;
    // The model frame maps model coordinates into view coordinates.
    const GeoVec3 where =
        GeoVec3ToGlobal(GeoVec3ToGlobal(view_->hitList_.front().hitPoint, view_->hitList_.front().frame),
                        view_->device_->GetModelFrame());
    view_->device_->SetInfoText(where.x, where.y, text);
}

bool GKernova::PickCandidates(const GList& list, const GBox2& pickBox, std::vector<GObject*>& candidates) {
    // Only the live model tells this container of its changes.
    if (list.TopRoot() != LiveRoot())
        return false;
    return pickIndex_.Candidates(list, pickBox, candidates);
}

void GKernova::ListChildChanged(const GList& list, GObject& child) {
    pickIndex_.ChildChanged(list, child);
}

void GKernova::ListRearranged(const GList& list) {
    pickIndex_.Drop(list);
}

void GKernova::ListReplaced(const GList& before, const GList& after) {
    pickIndex_.MoveIndex(before, after);
}

SnapResult GKernova::FindContourSnap(GObject& object, const GeoSeg& contour, const SnapQuery& query) {
    PickHit* record = query.context;
    if (!record)
        return SnapResult{};
    // 1e8 is the query's "no bound" default: no allowance then.
    const double allowance = query.startValue >= 1e8 ? 0.0 : query.startValue;
    const std::optional<ContourSnap> snap = GObjectRateContourSnap(
        contour, object, query.pickLine, query.tolerance, *record, allowance, view_->device_);
    if (!snap)
        return SnapResult{};

    // The record keeps the best hit for the objects' own picks (groups rate themselves by it).
    const bool intoRecord = !record->hitObject || snap->distance < record->hitDistance - 0.01 * gTolerance;
    const bool ownPick = record == &view_->pickRecord_ && !view_->hitList_.empty();
    // A hit at the head's point that did not pass it tells the head its second curve. Unless
    // the hit becomes the head, the head stays the one read here, so only a hit at its point
    // needs its curve kept beside the list.
    bool atHead = false;
    bool intoList = false;
    if (ownPick) {
        const PickHit& before = view_->hitList_.front();
        atHead = before.hitObject && before.snapKind != SNAP_SECT && !before.secondObject &&
                 GeoVec3Equal(before.hitPoint, snap->point);
        intoList = HitListPosition(view_->hitList_, snap->distance) < kMaxPickHits;
    }
    SnapResult result;
    result.found = true;
    result.object = &object;
    result.snapKind = snap->kind;
    result.distance = snap->distance;
    result.point = snap->point;
    result.pickMark = snap->part;
    // Most snaps of a dense drawing are neither kept nor asked for whole: they cost no hit.
    if (query.markOnly && !intoRecord && !intoList && !atHead)
        return result;

    PickHit hit = ContourSnapHit(*snap, contour);
    if (!query.markOnly)
        result.segment = hit.hitSegment;
    if (intoRecord) {
        HitListInsert(*record, &object, hit.hitDistance, hit.hitPoint, hit.categoryBits);
        record->hitSegment = contour;
        record->snapKind = hit.snapKind;
        record->snappedPart = hit.snappedPart;
        record->infoText = hit.infoText;
    }
    if (ownPick) {
        std::optional<GeoSeg> segment;
        if (atHead)
            segment = hit.hitSegment;
        const GeoVec3 point = hit.hitPoint;
        if (intoList)
            HitListInsert(view_->hitList_, std::move(hit));
        PickHit& head = view_->hitList_.front();
        const bool becameHead = head.hitObject == &object && GeoVec3Equal(head.hitPoint, point);
        if (!becameHead && segment)
            head.secondSegment = std::move(*segment);
    }
    return result;
}

void GKernova::TakeRecordHit() {
    if (!view_->pickRecord_.hitObject)
        return;
    for (const PickHit& hit : view_->hitList_)
        if (hit.hitObject == view_->pickRecord_.hitObject &&
            GeoVec3Equal(hit.hitPoint, view_->pickRecord_.hitPoint))
            return;
    PickHit hit = PickHitForObject(view_->pickRecord_.hitObject, view_->pickRecord_.hitDistance);
    hit.hitPoint = view_->pickRecord_.hitPoint;
    hit.hitSegment = view_->pickRecord_.hitSegment;
    hit.snapKind =
        view_->pickRecord_.snapKind != 0 ? view_->pickRecord_.snapKind : view_->pickRecord_.categoryBits;
    hit.categoryBits = view_->pickRecord_.categoryBits;
    hit.snappedPart = view_->pickRecord_.snappedPart;
    hit.infoText = view_->pickRecord_.infoText;
    hit.frame = view_->pickRecord_.hitObject->GetFrame();
    HitListInsert(view_->hitList_, std::move(hit));
}

void GKernova::PrepareFreePoint() {
    PickHit& head = view_->hitList_.front();
    head.frame = workingFrame_;
    head.hitPoint = GridSnap(head.planePoint);
    if (view_->textCallback_) {
        ToolTextFn callback = view_->textCallback_;
        std::string text = head.infoText;
        callback(*this, InputPointInPlane(), text);
        view_->hitList_.front().infoText = std::move(text);
    }
    if ((view_->flags_ & kDragging) == 0)
        for (GObject* object = selection_->FirstChild(); object; object = object->Next())
            if (auto* segment = dynamic_cast<GSegment*>(GSelectionTarget(object)))
                segment->SetPickMark(kPickNone);
}

void GKernova::PrepareObjectHit() {
    PickHit& head = view_->hitList_.front();
    const auto highlight = [&](GObject* object) {
        if (!object || object == view_->firstReference_ || object == view_->secondReference_ ||
            object == head.excludedFirst || object == head.excludedSecond)
            return;
        GObject* top = GObjectRigidTop(object);
        if (top && top != object && top->HasRole(GObjectRole::Group))
            SetHoverMode(top, GDrawMode::DRAW_FADED);
        SetHoverMode(object, static_cast<GDrawMode>(head.hoverDrawMode & 7));
    };
    highlight(head.hitObject);
    highlight(head.secondObject);
    head.frame = head.hitObject->GetFrame();
    if ((view_->pickOptions_ & 0x02) != 0 && view_->device_ &&
        (view_->device_->GetModifierKeys() & 0x03) != 0)
        head.infoText = "->" + head.infoText;
}

const PickHit* GKernova::PickAt(double x, double y) {
    GKernovaActivation active(*this);
    if (view_->hoverInfo_.hasLines)
        return view_->hitList_.empty() ? nullptr : &view_->hitList_.front();
    view_->lastCursor_ = GeoVec3{x, y, 0.0};
    if (!view_->device_)
        return view_->hitList_.empty() ? nullptr : &view_->hitList_.front();
    const double r = view_->catchFactor_ * view_->device_->GetPickRadius();

    // The line of sight through the cursor: in model coordinates for the model's own walk (the
    // planes take it into their frames), in the working frame for the input point. The model
    // frame maps model coordinates into view coordinates (as drawing and the cached boxes do),
    // so the cursor's view line goes back into the model through its inverse.
    const GeoGrd modelLine =
        GeoGrd(GeoVec3{x, y, 0.0}, gUnitZ).TransformedToLocal(view_->device_->GetModelFrame());
    const GeoGrd workingLine = modelLine.TransformedToLocal(workingFrame_);
    const GeoVec3 planePoint = GeoPlaneIntersectLine(GeoPlaneFromPointNormal(gOrigin, gUnitZ), workingLine);

    ResetInput();
    PickHit& head = view_->hitList_.front();
    head.cursorPoint = GeoVec3{x, y, 0.0};
    head.planePoint = planePoint;
    head.pickLine = workingLine;
    head.catchRadius = r;
    head.pickUnit = r;
    head.pickBox = GBox2FromPoint(head.cursorPoint);
    head.pickBox.Grow(r);
    head.wantedSnaps = static_cast<uint32_t>(head.filterMask);

    if ((view_->pickOptions_ & 0x01) != 0) {
        if (GRoot* root = LiveRoot()) {
            view_->pickRecord_ = view_->hitList_.front();
            root->Pick(modelLine, r, view_->pickRecord_);
            TakeRecordHit();
            view_->pickRecord_ = PickHit{};
        }
        IntersectionSnap(view_->hitList_, workingLine);
    }

    std::string hoverText;
    if ((view_->pickOptions_ & 0x01) == 0 || !view_->hitList_.front().hitObject) {
        PrepareFreePoint();
        hoverText = view_->hitList_.front().infoText;
    } else {
        PrepareObjectHit();
        hoverText = view_->hitList_.front().infoText;
        if ((gProgramOptions.show_coor > 0 || view_->ownTextCallback_) && view_->textCallback_) {
            ToolTextFn callback = view_->textCallback_;
            callback(*this, InputPointInPlane(), hoverText);
        }
    }
    view_->device_->SetInfoText(x, y, hoverText);
    return &view_->hitList_.front();
}
