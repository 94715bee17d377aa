// Entering a hit into the pick record.
#include "model/GPickHits.h"

#include "model/GInteraction.h"
#include "model/GObject.h"

// Keeps the nearest hit in the record: with gTolerance 1 and a held distance of 5.0, 4.995 is
// refused and 4.98 taken.
bool HitListInsert(PickHit& record, GObject* object, double distance, const GeoVec3& point,
                   uint64_t categoryBits) {
    if (record.hitObject && distance >= record.hitDistance - 0.01 * gTolerance)
        return false;
    record.hitObject = object;
    record.hitDistance = distance;
    record.hitPoint = point;
    // Segment and snapped part belong to the replaced hit.
    record.hitSegment = GeoSeg();
    record.snappedPart = nullptr;
    record.categoryBits = categoryBits;
    record.infoText = object->GetName();
    return true;
}
