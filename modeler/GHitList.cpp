// The hit list: insertion by rating, trimming, and the snap marker of a hit.
#include "modeler/GHitList.h"

#include "model/GDevice.h"
#include "model/GObject.h"
#include "model/ProgramOptions.h"

// Keeps the candidates of a pick sorted by distance and short. HitListInsert finds the place with
// HitListPosition, hands the head's pick context to the newcomer and trims the tail. Since that
// context is read from the head, it has to be the same in every hit, whichever one comes first
// later. The remaining functions narrow the list, search it, set the reference objects or draw the
// marker of one hit.
PickHit PickHitForObject(GObject* object, double distance) {
    PickHit hit;
    hit.hitDistance = distance;
    hit.hitObject = object;
    hit.snappedPart = object && object->HasRole(GObjectRole::Segment) ? object : nullptr;
    hit.catchRadius = gProgramOptions.snap_radius;
    hit.pickBox = GBox2{};
    if (object)
        hit.infoText = object->GetName();
    return hit;
}

// Leaves out what belongs to the single hit, such as its object, distance, snapped part and info
// text.
void PickHitCopyContext(PickHit& to, const PickHit& from) {
    to.container = from.container;
    to.catchRadius = from.catchRadius;
    to.pickUnit = from.pickUnit;
    to.pickLine = from.pickLine;
    to.pickBox = from.pickBox;
    to.filterMask = from.filterMask;
    to.wantedSnaps = from.wantedSnaps;
    to.pickOptions = from.pickOptions;
    to.hoverDrawMode = from.hoverDrawMode;
    to.referenceCurveMode = from.referenceCurveMode;
    to.dragSnapState = from.dragSnapState;
    to.referencePoint = from.referencePoint;
    to.secondReferencePoint = from.secondReferencePoint;
    to.referenceDirection = from.referenceDirection;
    to.referenceSegment = from.referenceSegment;
    to.excludedFirst = from.excludedFirst;
    to.excludedSecond = from.excludedSecond;
    to.cursorPoint = from.cursorPoint;
    to.planePoint = from.planePoint;
}

// With distances 1, 2 and 3 in the list, a new 2 gets position 2, behind its equal. The small
// margin keeps rounding noise from reordering hits that are equally near. A NaN compares false and
// so goes to the end.
size_t HitListPosition(const PickHitList& list, double distance) {
    size_t position = 0;
    while (position < list.size() && !(distance < list[position].hitDistance - 0.01 * gTolerance))
        ++position;
    return position;
}

void HitListInsert(PickHitList& list, PickHit hit) {
    const size_t position = HitListPosition(list, hit.hitDistance);
    // A hit behind a full list would be trimmed off again: most hits of a dense drawing are.
    if (position >= kMaxPickHits) {
        HitListTrim(list);
        return;
    }
    // The context must be taken before the insertion: a nearer hit becomes the head itself and
    // would then have nothing to copy from.
    if (!list.empty())
        PickHitCopyContext(hit, list.front());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), std::move(hit));
    HitListTrim(list);
}

void HitListTrim(PickHitList& list) {
    if (list.size() > kMaxPickHits)
        list.resize(kMaxPickHits);
}

PickHit* HitListKeepUpTo(PickHitList& list, size_t index) {
    if (index >= list.size()) {
        list.clear();
        return nullptr;
    }
    // Moved out first, because clearing the list destroys its elements.
    PickHit kept = std::move(list[index]);
    list.clear();
    list.push_back(std::move(kept));
    return &list.front();
}

void HitListRemoveInGroup(PickHitList& list, const GObject* group, bool toolRunning) {
    if (toolRunning || !group)
        return;
    // A hit on the group itself stays; only hits on objects below it go.
    std::erase_if(list, [group](const PickHit& hit) {
        return hit.hitObject && hit.hitObject != group && GObjectIsInSubtree(hit.hitObject, group);
    });
}

PickHit* HitListFind(PickHitList& list, const GObject* object) {
    if (!object)
        return nullptr;
    for (PickHit& hit : list)
        if (hit.hitObject == object)
            return &hit;
    return nullptr;
}

void HitListSetFirstReference(PickHitList& list, size_t from, const GObject* object) {
    for (size_t i = from; i < list.size(); ++i)
        list[i].excludedFirst = object;
}

void HitListSetSecondReference(PickHitList& list, size_t from, const GObject* object) {
    for (size_t i = from; i < list.size(); ++i)
        list[i].excludedSecond = object;
}

namespace {

GPen MarkerPenWithFill(const GColour& fill) {
    GPen pen;
    pen.Set(GColour(0, 0, 0, 1), 1, 5, fill);
    return pen;
}

} // namespace

void PickHitDrawMarker(const PickHit& hit, GDevice* device) {
    if (!device || hit.hitPoint == gUndefinedPoint)
        return;
    static const GPen objectPen = MarkerPenWithFill(GColour(0, 255, 0, 1));
    static const GPen freePen = MarkerPenWithFill(GColour(192, 192, 192, 1));
    const bool onObject = hit.hitObject != nullptr;
    // The device's own pen is kept and put back after the marker, so later drawing is not
    // affected.
    const GPen previous = device->SwapPen(onObject ? objectPen : freePen);
    const GeoAxes frame = onObject ? hit.hitObject->GetFrame() : device->GetAuxFrame();
    device->DrawMarker(GeoVec3ToGlobal(hit.hitPoint, frame));
    device->SwapPen(previous);
}
