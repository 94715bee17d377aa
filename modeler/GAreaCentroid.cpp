// The centroid group of an object's region.
#include "modeler/GAreaCentroid.h"

#include <cmath>
#include <memory>
#include <string>

#include "kernel/GeoBer.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPoint.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"

namespace {

// Turns the area properties of a region into drawing objects. The principal frame supplies both
// the centroid, as its origin, and the axis directions; the point and the lines built from them go
// into a group that is already in the model by then. The undo step is opened first, and the object
// is looked up only after it.
constexpr int kAxisLineType = 4;
// The axes reach this share of the region box's diagonal to each side of the centroid.
constexpr double kAxisReach = 0.2;

double Diagonal(const GeoBox3& box) {
    const double dx = box.xmax - box.xmin;
    const double dy = box.ymax - box.ymin;
    const double dz = box.zmax - box.zmin;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::string Named(const std::string& name, const AppString& suffix) {
    return name + std::string(suffix.Text());
}

} // namespace

GGroup* GAreaMakeCentroidGroup(GKernova& model, uint64_t objectId, bool withPoint, bool withAxes) {
    if (!withPoint && !withAxes)
        return nullptr;
    // BeginChange stores the model's state and finds the container's own pointers again by id, so
    // the object is fetched by its id after this call, not before.
    model.BeginChange();
    GObject* object = model.FindObjectById(objectId);
    if (!object)
        return nullptr;
    const GeoBer region = object->GetRegion();
    if (!GeoBerIsSingleClosedCurve(region))
        return nullptr;
    const GeoAreaProperties properties = region.AreaProperties();
    const GeoAxes& principal = properties.principalFrame;
    const GeoVec3 centroid = principal.origin;
    const std::string& name = object->Name();

    auto owned = std::make_unique<GGroup>(Named(name, gTextSnapInertia), true);
    owned->NewId(false);
    // Noted before the insertion, which leaves the current object as it is.
    const bool wasCurrent = model.CurrentObject() == object;
    auto* group = static_cast<GGroup*>(model.InsertObjectAfter(std::move(owned), object));
    if (!group)
        return nullptr;
    if (wasCurrent)
        model.SetCurrentObject(group);

    if (withPoint) {
        auto point = std::make_unique<GPoint>(centroid, Named(name, gTextSnapCog));
        point->NewId(false);
        group->InsertOwnedAfter(std::move(point));
    }
    if (withAxes) {
        // A flat region box of 30 by 40 has the diagonal 50, so the reach is 10 and each axis line
        // is 20 long.
        const double reach = kAxisReach * Diagonal(region.BoundingBox3());
        const GeoVec3 axes[] = {principal.xAxis, principal.yAxis};
        const AppString* names[] = {&gTextSnapAx1, &gTextSnapAx2};
        for (int i = 0; i < 2; ++i) {
            const GeoVec3 offset = axes[i] * reach;
            auto line = std::make_unique<GLine>(centroid - offset, centroid + offset, Named(name, *names[i]));
            line->NewId(false);
            line->SetLineType(kAxisLineType);
            group->InsertOwnedAfter(std::move(line));
        }
    }
    return group;
}
