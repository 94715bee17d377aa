// Model objects from imported geometry.
#include "exchange/GroupFromGeoSegs.h"

#include "kernel/GeoSegApproximate.h"
#include "model/GArc.h"
#include "model/GBezier.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GLine.h"

namespace {

// The curve type codes of the kernel's curves.
constexpr int kLineType = 5;
constexpr int kCircleType = 6;
constexpr int kEllipseType = 7;
constexpr int kQuadraticBezierType = 10;
constexpr int kCubicBezierType = 11;

std::unique_ptr<GGroup> NewGroup(std::string_view name = {}) {
    auto group = std::make_unique<GGroup>(name);
    group->NewId(false);
    group->SetFlags(GOF_RIGID, false);
    return group;
}

void AppendNew(GGroup& group, std::unique_ptr<GObject> object) {
    object->NewId(false);
    group.InsertOwnedAfter(std::move(object));
}

// The objects of one segment, in order, each handed to `place`; `Segment` is const GeoSeg (copied)
// or GeoSeg (taken over).
template <class Segment, class Place> void ObjectsOf(Segment& segment, Place&& place) {
    // The segment itself when it may be taken over, else a const view that is copied.
    auto take = [&segment]() -> Segment&& { return std::move(segment); };
    switch (segment.CurveType()) {
    case kLineType:
        place(std::make_unique<GLine>(take(), ""));
        break;
    case kCircleType:
        place(std::make_unique<GArc>(take(), ""));
        break;
    case kQuadraticBezierType:
    case kCubicBezierType:
        place(std::make_unique<GBezier>(take(), ""));
        break;
    case kEllipseType:
        place(std::make_unique<GEllipse>(segment, ""));
        break;
    default:
        if (!segment.IsValid())
            break;
        for (const GeoSeg& piece : GeoSegFitArcs(segment, gArcFitTolerance, true)) {
            if (piece.CurveType() == kLineType)
                place(std::make_unique<GLine>(piece, ""));
            else if (piece.CurveType() == kCircleType)
                place(std::make_unique<GArc>(piece, ""));
        }
        break;
    }
}

} // namespace

std::unique_ptr<GGroup> GroupFromGeoSegs(std::span<const GeoSeg> segments) {
    std::unique_ptr<GGroup> group = NewGroup();
    for (const GeoSeg& segment : segments)
        ObjectsOf(segment,
                  [&group](std::unique_ptr<GObject> object) { AppendNew(*group, std::move(object)); });
    return group;
}

void ObjectsTakingGeoSeg(GeoSeg&& segment, std::vector<std::unique_ptr<GObject>>& objects) {
    ObjectsOf(segment, [&objects](std::unique_ptr<GObject> object) { objects.push_back(std::move(object)); });
}

std::unique_ptr<GGroup> GroupTakingObjects(std::span<std::unique_ptr<GObject>> objects,
                                           std::string_view name) {
    std::unique_ptr<GGroup> group = NewGroup(name);
    for (std::unique_ptr<GObject>& object : objects)
        AppendNew(*group, std::move(object));
    return group;
}

std::unique_ptr<GGroup> GroupFromListChildren(GObject& object) {
    auto* list = dynamic_cast<GList*>(&object);
    if (!list)
        return nullptr;
    std::unique_ptr<GGroup> group = NewGroup();
    while (GObject* child = list->FirstChild()) {
        std::unique_ptr<GObject> taken = list->Unlink(child);
        taken->SetName("");
        taken->SetDefaultName();
        group->InsertOwnedAfter(std::move(taken));
    }
    return group;
}
