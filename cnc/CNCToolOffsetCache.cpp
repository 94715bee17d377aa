// The tool-offset preview contours of a milling set and their cache.
#include "cnc/CNCToolOffsetCache.h"

#include <cmath>

#include "cnc/GCNCMill.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegBand.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/ProgramOptions.h"

// Turns the regions of a milling set into preview contours by offsetting them with the tool and
// edge radii, and keeps the results as segment lists. Update fills a fresh cache:
// CNCToolOffsetContours walks the set and hands each region to CNCToolOffsetRegion, where the path
// type picks the offsets. The finished cache then replaces the old one, and Draw only replays its
// lists at the depths it is given.
size_t gToolContourPieceLimit = 256;

std::function<std::chrono::steady_clock::time_point()> CNCToolOffsetCache::clock = [] {
    return std::chrono::steady_clock::now();
};

namespace {

GeoBer Off(const GeoBer& region, double distance) {
    // GeoBerOffset may turn a lone clockwise loop of its source, so it works on a copy and the
    // caller's region keeps its direction.
    GeoBer copy = region;
    return GeoBerOffset(copy, distance, region.normal).region;
}

GeoBer Band(const GeoBer& region, double radius) {
    return GeoBerSweptBand(region, radius).region;
}

void Append(std::vector<GeoSeg>& out, const GeoBer& region) {
    for (const GeoSeg& segment : region.segments) {
        if (segment.IsValid())
            out.push_back(segment);
    }
}

} // namespace

bool CNCToolOffsetRegion(const GeoBer& region, int pathType, double toolRadius, bool showPass,
                         double edgeRadius, CNCToolOffsetCache& out) {
    size_t pieces = 0;
    // A negative count is taken as 0; cast to size_t it would become a huge number.
    for (const GeoSeg& segment : region.segments)
        pieces += static_cast<size_t>(std::max(0, segment.CountSimplePieces()));
    if (pieces == 0 || pieces > gToolContourPieceLimit)
        return false;
    const double r = toolRadius;
    const double e = edgeRadius;
    const bool withEdge = std::fabs(e) >= 0.01 * gTolerance;
    const bool closed = GeoBerAllSegmentsClosed(region);
    GeoBer a;
    GeoBer b;
    GeoBer c;
    switch (pathType) {
    case CNCPathCenter:
        a = Band(region, r);
        break;
    case CNCPathLeft:
    case CNCPathRight: {
        const double side = pathType == CNCPathLeft ? 1.0 : -1.0;
        const GeoBer t = Off(region, side * r);
        a = Band(t, r);
        // With r = 3 and e = 1 on the left, t lies at +3, the band spans 0 to +6, and c goes back
        // to 0 and on to -1, the side away from the tool.
        if (withEdge)
            c = Off(Off(t, -side * r), -side * e);
        break;
    }
    case CNCPathInside:
    case CNCPathOutside: {
        // An open region has no inside to offset into. It adds nothing yet returns true, since
        // false is kept for the piece count.
        if (!closed)
            return true;
        const double side = pathType == CNCPathInside ? 1.0 : -1.0;
        const GeoBer t = Off(region, side * r);
        // Going in by the radius and back gives the outline the tool can reach, not the drawn one.
        // With r = 3 inside, a lies at 0 and b at +6, the far edge of the ring.
        a = Off(t, -side * r);
        b = Off(t, side * r);
        if (withEdge)
            c = Off(a, -side * e);
        break;
    }
    case CNCPathPocketParallel:
    case CNCPathPocketAxis:
    case CNCPathExpose: {
        if (!closed)
            return true;
        const double side = pathType == CNCPathExpose ? -1.0 : 1.0;
        a = Off(Off(region, side * r), -side * r);
        if (withEdge)
            c = Off(a, -side * e);
        break;
    }
    default:
        return true;
    }
    Append(out.toolContours, a);
    // b is filled only for inside and outside paths, so the others add no pass contours.
    if (showPass)
        Append(out.passContours, b);
    Append(out.edgeContours, c);
    return true;
}

bool CNCToolOffsetContours(GObject& object, int pathType, double toolRadius, bool showPass, double edgeRadius,
                           CNCToolOffsetCache& out) {
    const GeoBer region = object.GetRegion();
    // An object with a region of its own is taken whole; its children are visited only when that
    // region is empty.
    if (!region.segments.empty())
        return CNCToolOffsetRegion(region, pathType, toolRadius, showPass, edgeRadius, out);
    bool all = true;
    auto* list = GObjectAs<GList>(&object);
    if (!list)
        return true;
    for (GObject* child = list->FirstChild(); child; child = child->Next()) {
        if (GObjectAs<GGroup>(child))
            all = CNCToolOffsetContours(*child, pathType, toolRadius, showPass, edgeRadius, out) && all;
        else
            all = CNCToolOffsetRegion(child->GetRegion(), pathType, toolRadius, showPass, edgeRadius, out) &&
                  all;
    }
    return all;
}

void CNCToolOffsetCache::Update(GCNCMill& set) {
    if (!gProgramOptions.preview || !enabled || valid)
        return;
    const auto started = clock();
    CNCToolOffsetCache fresh;
    const CNCMachiningParams& p = set.params;
    const double edge = p.edgeType != 0 ? p.edge.radius : 0.0;
    CNCToolOffsetContours(set, p.pathType, 0.5 * set.LargestToolDiameter(), p.roughOn || p.finishOn, edge,
                          fresh);
    // A set that yields no contours stays invalid, so the next Update computes it again.
    fresh.valid = !fresh.toolContours.empty() || !fresh.passContours.empty() || !fresh.edgeContours.empty();
    *this = std::move(fresh);
    // Has to follow the assignment, which brings in enabled = true from the fresh cache and would
    // undo the switch-off.
    if (clock() - started > std::chrono::seconds(1))
        enabled = false;
}

void CNCToolOffsetCache::EnableAndUpdate(GCNCMill& set) {
    // Lets one more computation through after a slow one; Update may clear the flag again, and
    // contours that are still valid are not recomputed.
    enabled = true;
    Update(set);
}

void CNCToolOffsetCache::Draw(GDevice& device, bool showPass, bool showEdge, double z1, double z2,
                              double z3) const {
    GPen pen;
    pen.Set(CurrentDrawStyle().dimmedColour, 0, 0, GColour());
    const GPen saved = device.SwapPen(pen);
    const auto drawAt = [&](const std::vector<GeoSeg>& contours, double z) {
        GeoAxes frame;
        frame.origin = {0, 0, -z};
        for (const GeoSeg& segment : contours)
            device.DrawSegment(segment.TransformedCopy(frame));
    };
    // Neither valid nor enabled is looked at: whatever the lists hold is drawn, even when it is
    // stale.
    drawAt(toolContours, z1);
    if (showPass) {
        drawAt(toolContours, z2);
        drawAt(passContours, z1);
        drawAt(passContours, z2);
    }
    if (showEdge)
        drawAt(edgeContours, z3);
    device.SwapPen(saved);
}
