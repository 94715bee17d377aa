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

// ---- The current view's pick context, as the model asks its document -------------------------

void GKernova::SetPickFilter(uint32_t mask0, uint32_t mask1) {
    view_->SetPickFilter(mask0, mask1);
}

void GKernova::AddPickFilterBits(uint32_t bits) {
    view_->AddPickFilterBits(bits);
}
