// Collecting the tabs of a set and of the path being cut.
#include "cnc/GCNCPathTabs.h"

#include <algorithm>
#include <cmath>

#include "cnc/GCNCSetLookup.h"
#include "cnc/GCNCTab.h"

namespace {

bool IsClosedPath(const GeoSeg& path) {
    return std::fabs(path.t1 - path.t0) > GeoFineTolerance() &&
           GeoVec3Equal(path.StartPoint(), path.EndPoint());
}

double DistanceXY(const GeoVec3& a, const GeoVec3& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Writes the effective dimensions of a grouped tab into its free copy.
void TakeEffectiveValues(const GCNCTab& tab, GCNCTab& copy) {
    copy.width = GCNCTabWidth(tab);
    if (const auto* mill = GObjectAs<GCNCMillTab>(&tab)) {
        auto& millCopy = static_cast<GCNCMillTab&>(copy);
        millCopy.height = GCNCMillTabHeight(*mill);
        millCopy.triag = GCNCMillTabIsTriangular(*mill);
    } else if (const auto* beam = GObjectAs<GCNCBeamTab>(&tab)) {
        auto& beamCopy = static_cast<GCNCBeamTab&>(copy);
        beamCopy.overhang = GCNCBeamTabOverhang(*beam);
        beamCopy.radius = GCNCBeamTabRadius(*beam);
    }
}

} // namespace

void GCNCCollectTabs(const GList& list, GList& out) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        if (auto* tab = GObjectAs<GCNCTab>(child)) {
            if (!tab->IsDisplayed())
                continue;
            std::unique_ptr<GObject> copy = tab->CloneWithNewId(false);
            TakeEffectiveValues(*tab, static_cast<GCNCTab&>(*copy));
            out.InsertOwnedAfter(std::move(copy));
        } else if (const auto* sub = GObjectAs<GList>(child)) {
            GCNCCollectTabs(*sub, out);
        }
    }
}

void GCNCCollectPathTabs(GList& pathTabs, const GList& tabs, const GeoSeg& path, double distance,
                         double toolDiameter) {
    GCNCCollectPathTabs(pathTabs, GCNCTabTable(tabs), path, distance, toolDiameter);
}

void GCNCCollectPathTabs(GList& pathTabs, const GCNCTabTable& tabs, const GeoSeg& path, double distance,
                         double toolDiameter) {
    pathTabs.DeleteAll();
    if (tabs.IsEmpty() || !path.IsValid())
        return;
    const bool closed = IsClosedPath(path);
    const double low = std::min(path.t0, path.t1);
    const double high = std::max(path.t0, path.t1);
    // A tab on the path lies within the bound of a path point, so inside the path's box grown by
    // it; the others are never measured. They are taken in list order, as ties are placed.
    const double bound = std::fabs(distance) + gTolerance;
    for (const GCNCTab* tab : tabs.Near(path.BoundingBox(), bound)) {
        // The tabs stand at the material top; the path may run at any level below it.
        const GeoVec3 level{tab->position.x, tab->position.y, path.StartPoint().z};
        double u = 0.0;
        {
            GeoToleranceScope fine(GeoFineTolerance());
            u = std::clamp(path.NearestParameter(level), low, high);
        }
        if (!(DistanceXY(path.PointAt(u), tab->position) < bound))
            continue;
        std::unique_ptr<GObject> copy = tab->Clone();
        static_cast<GCNCTab&>(*copy).pathParam = u;
        GObject* before = nullptr;
        for (GObject* placed = pathTabs.FirstChild(); placed; placed = placed->Next()) {
            if (static_cast<GCNCTab*>(placed)->pathParam >= u) {
                before = placed;
                break;
            }
        }
        if (before)
            pathTabs.InsertOwnedBefore(std::move(copy), before);
        else
            pathTabs.InsertOwnedAfter(std::move(copy));
    }
    const auto reach = [toolDiameter](const GCNCTab& tab) { return 0.5 * (tab.Length() + toolDiameter); };
    if (!closed) {
        while (auto* first = static_cast<GCNCTab*>(pathTabs.FirstChild())) {
            if (!(path.t0 > first->pathParam - reach(*first)))
                break;
            pathTabs.Unlink(first);
        }
    }
    for (auto* current = static_cast<GCNCTab*>(pathTabs.FirstChild()); current;) {
        auto* next = static_cast<GCNCTab*>(current->Next());
        if (!next)
            break;
        if (toolDiameter + current->Length() + next->Length() >
            std::fabs(next->pathParam - current->pathParam)) {
            // The kept tab is measured against the one after the dropped tab too: moving on past
            // it could keep a third tab whose lifted stretch overlaps the kept one, and the tool
            // would have to run back along the path between them.
            pathTabs.Unlink(next);
        } else {
            current = next;
        }
    }
    if (!closed) {
        while (auto* last = static_cast<GCNCTab*>(pathTabs.LastChild())) {
            if (!(last->pathParam + reach(*last) > path.t1))
                break;
            pathTabs.Unlink(last);
        }
    }
}

void GCNCSetTabTops(GList& tabs, double depth, const GeoBer& region) {
    GCNCSetTabTops(GCNCTabTable(tabs), depth, region);
}

void GCNCSetTabTops(const GCNCTabTable& tabs, double depth, const GeoBer& region) {
    if (tabs.IsEmpty())
        return;
    // Every loop a tab lies on gives it the same top, so the loops may be taken in any order;
    // a tab on a loop lies within gTolerance of the loop's box.
    for (const GeoSeg& loop : region.segments) {
        if (!loop.IsValid())
            continue;
        for (GCNCTab* near : tabs.Near(loop.BoundingBox(), gTolerance)) {
            auto* tab = GObjectAs<GCNCMillTab>(near);
            if (!tab)
                continue;
            const GeoVec3 nearest = loop.NearestPoint(tab->position);
            if (std::fabs(nearest.x - tab->position.x) < gTolerance &&
                std::fabs(nearest.y - tab->position.y) < gTolerance)
                tab->topZ = depth + GCNCMillTabHeight(*tab);
        }
    }
}

std::vector<CNCPathStretch> GCNCSplitPathAtTabs(const GeoSeg& path, const GList& pathTabs,
                                                double toolDiameter) {
    std::vector<CNCPathStretch> stretches;
    if (!path.IsValid())
        return stretches;
    const double low = std::min(path.t0, path.t1);
    const double high = std::max(path.t0, path.t1);
    const bool closed = IsClosedPath(path);
    struct Lift {
        double from;
        double to;
        const GCNCTab* tab;
    };
    std::vector<Lift> lifts;
    for (GObject* child = pathTabs.FirstChild(); child; child = child->Next()) {
        const auto* tab = GObjectAs<GCNCTab>(child);
        if (!tab)
            continue;
        const double half = 0.5 * (tab->Length() + toolDiameter);
        const double from = tab->pathParam - half;
        const double to = tab->pathParam + half;
        lifts.push_back({std::max(from, low), std::min(to, high), tab});
        if (closed && from < low)
            lifts.push_back({high - (low - from), high, tab});
        if (closed && to > high)
            lifts.push_back({low, low + (to - high), tab});
    }
    std::sort(lifts.begin(), lifts.end(), [](const Lift& a, const Lift& b) { return a.from < b.from; });
    const double floor = GeoFineTolerance();
    const auto take = [&](double from, double to, const GCNCTab* tab) {
        if (to - from <= floor)
            return;
        CNCPathStretch stretch;
        path.SubSegment(from, to, stretch.piece);
        stretch.tab = tab;
        stretches.push_back(std::move(stretch));
    };
    double cursor = low;
    for (const Lift& lift : lifts) {
        take(cursor, lift.from, nullptr);
        const double from = std::max(cursor, lift.from);
        take(from, lift.to, lift.tab);
        cursor = std::max(cursor, lift.to);
    }
    take(cursor, high, nullptr);
    return stretches;
}
