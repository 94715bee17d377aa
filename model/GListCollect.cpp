// Collecting loose geometry into one list: curve objects on the same curve are joined, points
// already present are dropped; and the search for machining sets in a list's tree.
#include <cmath>

#include "model/GGroup.h"
#include "model/GPoint.h"
#include "model/GSegment.h"

namespace {

// Coordinates from this magnitude on are invalid.
constexpr double kCoordinateLimit = 9e7;

bool IsBeyondLimit(const GeoVec3& p) {
    return std::fabs(p.x) >= kCoordinateLimit || std::fabs(p.y) >= kCoordinateLimit ||
           std::fabs(p.z) >= kCoordinateLimit;
}

// Takes the object out of whatever list holds it and deletes it.
void DeleteObject(GObject* object) {
    if (std::unique_ptr<GObject> detached = object->Detach())
        return; // destroyed here
    delete object;
}

} // namespace

bool GListAddSegmentMerged(GList& list, GObject* object) {
    auto* segment = dynamic_cast<GSegment*>(object);
    if (!segment)
        return false;
    GeoSeg joined = segment->GetContour();
    if (!joined.IsValid()) {
        DeleteObject(segment);
        return true;
    }
    const bool isGuide = segment->HasRole(GObjectRole::Guide);
    GObject* insertAfter = nullptr;
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        auto* other = dynamic_cast<GSegment*>(child);
        if (!other || other == segment)
            continue;
        const bool sameKind = other->HasRole(GObjectRole::Guide) == isGuide;
        if (sameKind && joined.UniteOnSameCurve(other->GetContour())) {
            other->SetContour(joined);
            DeleteObject(segment);
            // Offered again from its place in the list, so that a chain of touching pieces
            // ends as one piece whatever the order in which they came.
            GListAddSegmentMerged(list, other);
            return true;
        }
        if (other->GetContour().Curve().IsSameCurve(joined.Curve()))
            insertAfter = other;
    }
    list.MoveChildAfter(segment, insertAfter ? insertAfter : list.LastChild());
    return false;
}

bool GListAddPointUnique(GList& list, GObject* object) {
    auto* point = dynamic_cast<GPoint*>(object);
    if (!point)
        return false;
    const GeoVec3 p = point->GetPoint();
    if (IsBeyondLimit(p)) {
        DeleteObject(point);
        return true;
    }
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        const auto* other = dynamic_cast<const GPoint*>(child);
        if (!other || other == point)
            continue;
        const GeoVec3 q = other->GetPoint();
        if (std::fabs(p.x - q.x) < gTolerance && std::fabs(p.y - q.y) < gTolerance &&
            std::fabs(p.z - q.z) < gTolerance) {
            DeleteObject(point);
            return true;
        }
    }
    list.MoveChildAfter(point);
    return false;
}

bool GListCollectGeometry(GList* target, GObject* object) {
    if (!target || !object || !object->IsDisplayed())
        return false;
    if (object->HasRole(GObjectRole::Path))
        return false;
    if (object->HasRole(GObjectRole::Group)) {
        bool changed = false;
        for (GObject* child = object->FirstChild(); child;) {
            GObject* next = child->Next(); // taken before the child moves
            changed = GListCollectGeometry(target, child) || changed;
            child = next;
        }
        return changed;
    }
    if (dynamic_cast<GSegment*>(object))
        return GListAddSegmentMerged(*target, object);
    if (dynamic_cast<GPoint*>(object))
        return GListAddPointUnique(*target, object);
    return false;
}

bool GListContainsCNCSet(const GObject* list) {
    for (const GObject* child = list ? list->FirstChild() : nullptr; child; child = child->Next()) {
        if (child->HasRole(GObjectRole::MachiningSet))
            return true;
        if (dynamic_cast<const GList*>(child) && GListContainsCNCSet(child))
            return true;
    }
    return false;
}
