// The circuit operator and the walks of a circuit layout.
#include "shapes/GOpCircuit.h"

#include <functional>

#include "kernel/GeoAbort.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegParallel.h"
#include "model/GLink.h"
#include "model/GPoint.h"
#include "model/LocalizedText.h"

namespace {

// Calls take(leaf) for every object below the start (lists entered; links followed to their
// final target when asked, else taken as leaves) that is not a list, once each; `skip` and
// whatever lies below it are left out. The visited set ends cycles through links and keeps an
// operator out of its own layout.
void WalkLayout(GObject& start, const GObject* skip, bool followLinks,
                const std::function<void(GObject&)>& take) {
    std::unordered_set<const GObject*> visited;
    std::vector<GObject*> pending{&start};
    while (!pending.empty()) {
        if (GeoAbortRequested())
            return;
        GObject* object = followLinks ? GLinkResolveChain(pending.back()) : pending.back();
        pending.pop_back();
        if (!object || object == skip || !visited.insert(object).second)
            continue;
        if (dynamic_cast<GList*>(object)) {
            // Children in order: pushed last to first.
            for (GObject* child = object->LastChild(); child; child = child->Previous())
                pending.push_back(child);
            continue;
        }
        take(*object);
    }
}

} // namespace

void GOpCircuitAddPointCircles(GObject& object, GeoBer& region, double diameter, const GObject* skip) {
    WalkLayout(object, skip, true, [&](GObject& leaf) {
        if (const auto* point = dynamic_cast<const GPoint*>(&leaf)) {
            GeoVec3 centre = point->GetPoint();
            centre.z = 0.0;
            region.Unite(GeoBer(GeoSegMakeCircle(centre, 0.5 * diameter)));
        }
    });
}

void GOpCircuitAddSegmentBands(GObject& object, GeoBer& region, double width, const GObject* skip) {
    WalkLayout(object, skip, true, [&](GObject& leaf) {
        if (!leaf.HasRole(GObjectRole::Segment))
            return;
        const GeoSeg path = GeoSegApproximateArcs(leaf.GetContour(), gArcFitTolerance);
        const GeoBer band = GeoBerMakeThickSegment(path, width);
        if (GOpRegionIsUsable(band))
            region.Unite(band);
    });
}

void GOpCircuitCollectPoints(GObject& object, GList& target) {
    std::vector<GPoint*> points;
    WalkLayout(object, &target, false, [&](GObject& leaf) {
        if (auto* point = dynamic_cast<GPoint*>(&leaf))
            points.push_back(point);
    });
    for (GPoint* point : points)
        target.InsertOwnedAfter(point->CloneWithNewId(false));
}

GOpCircuit::GOpCircuit(double trackWidth, GObject* object, std::string_view name, double padDiameter,
                       double drillDiameter)
    : GOperatorClass(name), w(trackWidth), od(padDiameter), id(drillDiameter) {
    TakeOperand(object);
    Regenerate(nullptr);
}

void GOpCircuit::SetTrackWidth(double width) {
    w = width;
    SetModified(true);
}

void GOpCircuit::SetPadDiameter(double diameter) {
    od = diameter;
    SetModified(true);
}

void GOpCircuit::SetDrillDiameter(double diameter) {
    id = diameter;
    SetModified(true);
}

GeoBer GOpCircuit::Copper() const {
    GeoBer region(gUnitZ);
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        GOpCircuitAddSegmentBands(*operand, region, w, this);
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        GOpCircuitAddPointCircles(*operand, region, od, this);
    return region;
}

GeoBer GOpCircuit::Holes() const {
    GeoBer region(gUnitZ);
    for (GObject* operand = operands.FirstChild(); operand; operand = operand->Next())
        GOpCircuitAddPointCircles(*operand, region, id, this);
    return region;
}

GOpResult GOpCircuit::Combine(GModelContainer*) {
    GeoBer copper = Copper();
    copper.Subtract(Holes());
    return copper;
}
