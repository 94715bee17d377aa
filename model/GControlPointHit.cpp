// Control-point hits of curve objects.
#include "model/GControlPointHit.h"

#include "model/GInteraction.h"
#include "model/GObject.h"
#include "model/GPickHits.h"

// Inserts the point into the record at the reduced distance, then writes snap kind, text and
// segment only once the insertion has succeeded, so a refused offer writes none of them.
bool GOfferControlPointHit(PickHit& record, GObject* object, double distance, const GeoVec3& point,
                           std::string infoText, const GeoSeg* segment) {
    if (!HitListInsert(record, object, distance - 0.7 * record.pickUnit, point, object->FilterBits()))
        return false;
    record.snapKind = kSnapKindControlPoint;
    record.infoText = std::move(infoText);
    if (segment)
        record.hitSegment = *segment;
    return true;
}
