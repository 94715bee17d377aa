// The area: building its loops from a region, the region from its loops, drawing, picking,
// breaking up and the nearest loop.
#include "model/GArea.h"

#include <algorithm>

#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegWinding.h"
#include "model/GDevice.h"
#include "model/LocalizedText.h"

namespace {

// Keeps a set of closed contours in two forms, the region in m_region and one GLoop child per
// contour, and carries changes from one to the other. Taking a region goes through AppendLoops,
// which makes the loops first and stores the region last. BuildRegion goes the other way and
// relies on the loops' inner flags for the sense of each contour. Drawing reads m_region, while
// breaking up and the nearest-loop search work on the children, so code that changes one form has
// to bring the other along.
constexpr GNameCounter gAreaNameCounter{1};

} // namespace

GArea::GArea(std::string_view name) : GLoop(name) {}

GArea::GArea(const GeoBer& region, std::string_view name) : GLoop(name) {
    BuildLoops(region);
}

GArea::GArea(const GArea& other) : GLoop(other) {}

std::unique_ptr<GObject> GArea::Clone() const {
    auto copy = std::unique_ptr<GArea>(new GArea(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

std::string GArea::MakeDefaultName() {
    return BuildDefaultName(gTextNameArea, gAreaNameCounter);
}

void GArea::SetDefaultName() {
    AssignDefaultName(gTextNameArea, gAreaNameCounter);
}

void GArea::SetRegion(const GeoBer& region) {
    TakeRegion(GeoBer(region));
}

void GArea::TakeRegion(GeoBer&& region) {
    GeoBer source(std::move(region)); // the region may be this area's own
    DeleteAll();
    AppendLoops(std::move(source));
}

void GArea::BuildLoops(const GeoBer& region) {
    AppendLoops(GeoBer(region));
}

// Adds to the children already there and deletes none, which is why TakeRegion empties the area
// before it calls this.
void GArea::AppendLoops(GeoBer&& region) {
    for (const GeoSeg& contour : region.segments) {
        // Unnamed, so that the fresh id brings a default name of its own: loops that share one
        // name would be renamed when the document is read again.
        auto loop = std::make_unique<GLoop>(contour, std::string_view{});
        loop->NewId(false);
        // Read from the contour handed in, because the loop's own contour runs counter-clockwise
        // and no longer tells a hole. An orientation of 0 counts as outer.
        loop->SetInner(contour.Orientation(gUnitZ) < 0);
        InsertOwnedAfter(std::move(loop));
    }
    // The region is moved away here, so this has to come after the loop that reads its contours.
    StoreRegion(std::move(region), IsRegionValid());
}

void GArea::ReplaceContourAt(const GeoVec3& point, const GeoSeg& contour) {
    GeoBer region = m_region;
    const GeoBerNearest nearest = GeoBerNearestSegmentIndex(region, point);
    if (nearest.index < 0)
        return;
    // The new contour takes the sense of the one it replaces: a hole stays a hole whichever
    // way the caller's contour runs.
    const auto index = static_cast<unsigned>(nearest.index);
    const int oldSense = region.SegmentAt(index).Orientation(region.normal);
    GeoSeg replacement(contour);
    // Only an exactly opposite sense is turned: an old -1 and a new 1 lead to a reversal, while a
    // 0 on either side keeps the caller's direction.
    if (oldSense != 0 && replacement.Orientation(region.normal) == -oldSense)
        replacement.Reverse();
    region.ReplaceLoop(index, replacement);
    DeleteAll();
    for (const GeoSeg& loopContour : region.segments) {
        const GLoop loop(loopContour, "");
        std::unique_ptr<GObject> copy = const_cast<GLoop&>(loop).CloneWithNewId(false);
        static_cast<GLoop*>(copy.get())->SetInner(loopContour.Orientation(gUnitZ) < 0);
        InsertOwnedAfter(std::move(copy));
    }
    StoreRegion(std::move(region), IsRegionValid());
}

bool GArea::MatchesFilter(uint64_t filter) const {
    return (filter & 0xFFFFFFFFu & 0x400fff) != 0;
}

void GArea::Draw(GDevice& device) {
    const GPen pen = GetEffectivePen();
    device.SwapPen(pen);
    if (GObjectFillsRegion(pen)) {
        device.FillRegion(m_region);
        return;
    }
    GDrawRegionContours(device, m_region, pen);
}

GObject* GArea::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (this == record.excludedFirst || this == record.excludedSecond)
        return nullptr;
    return PickOnContour(pickLine, tolerance, record);
}

bool GArea::BreakUp() {
    if (IsEmpty())
        return false;
    std::unique_ptr<GObject> owned = NewBreakUpGroup();
    auto* target = static_cast<GGroup*>(owned.get());
    // Each pass unlinks the first child, so the loop ends when the area is empty. The new group is
    // inserted only afterwards, since as a child it would be taken up by this loop itself.
    while (GObject* child = FirstChild()) {
        std::unique_ptr<GObject> moved = Unlink(child);
        moved->SetName(moved->MakeDefaultName());
        if (auto* path = dynamic_cast<GPath*>(moved.get()); path && path->BreakUp()) {
            // The loop's pieces now sit in one group, its only child: that group moves on.
            target->InsertOwnedAfter(path->Unlink(path->FirstChild()));
            continue;
        }
        target->InsertOwnedAfter(std::move(moved));
    }
    InsertOwnedAfter(std::move(owned));
    return true;
}

void GArea::BuildRegion() {
    GeoBer region(gUnitZ);
    for (GObject* child = FirstChild(); child; child = child->Next()) {
        const auto* loop = dynamic_cast<const GLoop*>(child);
        if (!loop)
            continue;
        GeoSeg contour = loop->GetContour();
        const int winding = GeoSegWinding(contour, gUnitZ);
        // The contour is a copy, so the loop keeps its own direction. An inner loop with winding 1
        // or an outer one with winding -1 is reversed; winding 0 stays as it runs.
        if ((loop->IsInner() && winding > 0) || (!loop->IsInner() && winding < 0))
            contour = GeoSegReversed(contour);
        region.segments.push_back(std::move(contour));
    }
    StoreRegion(std::move(region), IsRegionValid());
}

void GArea::ReverseDirection() {
    if (GGroupTransformBlocked(this))
        return;
    ReverseChildOrder();
    ForEachChild([](GObject* child) { child->SetContour(GeoSegReversed(child->GetContour())); });
    // The region is reversed directly and not rebuilt, since BuildRegion would orient the contours
    // by the inner flags again and undo the turn.
    m_region.ReverseDirection();
}

uint64_t GArea::NearestLoopId(const GeoVec3& point) {
    // A loop at a distance of 1e8 or more is never chosen and leaves the answer at 0. Because the
    // comparison below is strict, the earlier child wins between equal distances.
    double best = 1e8;
    uint64_t id = 0;
    ForEachChild([&](GObject* child) {
        const GeoSeg& contour = child->GetContour();
        if (!contour.IsValid())
            return;
        const double t =
            contour.curve->ClosestParameterInRange(point, contour.t0, contour.t1, 0.01 * gTolerance);
        double distance = 0.0;
        // With a range of 0 to 10, a parameter of 12 or NaN fails this test, and the nearer of the
        // two end points gives the distance.
        if (t >= contour.t0 && t <= contour.t1)
            distance = GeoVec3Distance(point, contour.curve->EvaluateAt(t));
        else
            distance = std::min(GeoVec3Distance(point, contour.StartPoint()),
                                GeoVec3Distance(point, contour.EndPoint()));
        if (distance < best) {
            best = distance;
            id = child->GetId();
        }
    });
    return id;
}
