// The drilling set on the screen and on output devices: the hole symbols with their circles at
// the stage depths, the box of the hole markers, and picking a hole marker.
#include <algorithm>
#include <cmath>

#include "cnc/GCNCBore.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GLink.h"
#include "model/GPickHits.h"
#include "model/ProgramOptions.h"

namespace {

// Turns the set's bore values into a list of circles at depths and draws them at each hole point
// found among the children. Draw and Output each build a symbol, one from the enabled stages and
// one from the bore alone, and hand it to DrawHoles, which walks the children recursively. Drawing
// resolves links, while the box and the marker test go through AnyOwnHole and skip them. Pick lets
// the children answer first and then tests the markers in the plane z = 0.
double Fine() {
    return 0.01 * gTolerance;
}

// The comparisons are strict, so a coordinate of 9e7 or more is refused, and so is a NaN, which
// compares false.
bool IsMarkable(const GeoVec3& point) {
    return GeoVec3IsValid(point) && std::fabs(point.x) < 9e7 && std::fabs(point.y) < 9e7 &&
           std::fabs(point.z) < 9e7;
}

// Calls `visit` with the hole point of every one of the list's own children (sub-lists
// searched, links not followed); stops when it returns true.
template <class Visit> bool AnyOwnHole(const GList& list, Visit&& visit) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        if (const auto* sublist = GObjectAs<GList>(child)) {
            if (AnyOwnHole(*sublist, visit))
                return true;
            continue;
        }
        const GeoVec3 point = GCNCBoreHolePoint(*child);
        if (IsMarkable(point) && visit(point))
            return true;
    }
    return false;
}

} // namespace

// Diameters that are zero or negative mean "absent": add drops their radius, so callers pass -1 to
// leave a stage out. With d1 = 8, d2 = 10, edgeSize = 1 and no ds, the result is radius 5 at zA, 4
// at zB, 5 at zC and zD, then 4 at zD and zE.
std::vector<GCNCHoleSymbol::Circle> GCNCHoleSymbol::Circles() const {
    const double r1 = 0.5 * d1;
    const double r2 = 0.5 * d2;
    const double rs = 0.5 * ds;
    std::vector<Circle> circles;
    const auto add = [&](double radius, double z) {
        if (radius > Fine())
            circles.push_back({radius, z});
    };
    if (std::fabs(edgeSize) > Fine())
        add((rs > 0.0 ? rs : r1) + edgeSize, zA);
    if (rs > 0.0) {
        add(rs, zB);
        add(rs, zC);
        add(r1, zC);
    } else {
        add(r1, zB);
    }
    if (r2 > 0.0) {
        add(r2, zC);
        add(r2, zD);
        add(r1, zD);
    }
    add(r1, zE);
    return circles;
}

// Stages that are switched off leave their diameter negative or their edge size zero, which
// Circles then omits.
GCNCHoleSymbol GCNCBore::DrawSymbol() const {
    GCNCHoleSymbol symbol;
    symbol.d1 = params.roughOn ? bore.dc : -1.0;
    symbol.ds = bore.sink ? bore.ds : -1.0;
    symbol.edgeSize = params.edgeType != 0 ? params.edge.radius : 0.0;
    if (params.finishOn) {
        symbol.d2 = bore.dn;
        // An outer thread starts from the nominal diameter and is cut down to the core, so the two
        // swap roles, and d1 is set even without roughing.
        if (bore.out) {
            symbol.d1 = bore.dn;
            symbol.d2 = bore.dc;
        }
    }
    // Undefined depths draw at the top rather than 9999 mm below it.
    const auto level = [](double depth) { return CNCIsDefined(depth) ? -std::fabs(depth) : 0.0; };
    const double top = params.roughOn ? level(bore.t0) : 0.0;
    const double bottom = params.roughOn ? level(bore.t3) : 0.0;
    symbol.zA = top;
    // With t0 = 2 and chamz = 1, zA is -2 and zB is -3.
    symbol.zB = top - (params.edgeType != 0 ? params.edge.chamz : 0.0);
    symbol.zC = bore.sink ? level(bore.t1) : top;
    symbol.zD = params.finishOn ? level(bore.t2) : bottom;
    symbol.zE = bottom;
    return symbol;
}

GCNCHoleSymbol GCNCBore::OutputSymbol() const {
    GCNCHoleSymbol symbol;
    symbol.d1 = bore.out ? bore.dn : bore.dc;
    symbol.d2 = bore.out ? bore.dc : bore.dn;
    symbol.ds = bore.sink ? bore.ds : -1.0;
    return symbol;
}

void GCNCBore::DrawHoles(const GList& list, const GCNCHoleSymbol& symbol, GDevice& device) {
    const std::vector<GCNCHoleSymbol::Circle> circles = symbol.Circles();
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        GObject* object = GLinkResolveChain(child);
        if (!object || !object->IsDisplayed())
            continue;
        if (const auto* sublist = GObjectAs<GList>(object)) {
            DrawHoles(*sublist, symbol, device);
            continue;
        }
        const GeoVec3 hole = GCNCBoreHolePoint(*object);
        if (!IsMarkable(hole))
            continue;
        // The stage circles and the axis line belong to the screen preview; without it a hole gets
        // just its point mark.
        if (!HasDisplay(GDF_OUTPUT) && gProgramOptions.preview) {
            GPen dimmed = object->GetEffectivePen();
            dimmed.colour = CurrentDrawStyle().dimmedColour;
            dimmed.fill = GColour();
            device.SwapPen(dimmed);
            for (const GCNCHoleSymbol::Circle& circle : circles)
                device.DrawSegment(GeoSegMakeCircle({hole.x, hole.y, hole.z + circle.z}, circle.radius));
            device.SetLineType(4);
            device.DrawLine({hole.x, hole.y, hole.z + symbol.zE}, {hole.x, hole.y, hole.z + symbol.zA});
        }
        // Replaces the dimmed pen of the preview before the mark is drawn.
        device.SwapPen(object->GetEffectivePen());
        device.DrawPointMark(hole);
    }
}

GBox2 GCNCBore::GetBoxIn(const GeoAxes& frame) {
    GBox2 box = GList::GetBoxIn(frame);
    // A negative marker size would turn the box inside out, so it counts as zero.
    const double size = std::max(0.0, GCNCBoreMarkerSize(bore.dn));
    AnyOwnHole(*this, [&](const GeoVec3& hole) {
        GBox2 marker;
        marker.AroundPoint(size, GeoVec3ToGlobal(hole, frame));
        box.Union(marker);
        // Returning false keeps the search going, so the box takes in all the own holes.
        return false;
    });
    return StoreBox(box);
}

void GCNCBore::Draw(GDevice& device) {
    ToolContourPreview(device);
    DrawHoles(*this, DrawSymbol(), device);
    GList::Draw(device);
}

void GCNCBore::Output(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    DrawHoles(*this, OutputSymbol(), device);
    GList::Output(device);
}

bool GCNCBore::HitHoleMarker(const GeoVec3& point, double size) const {
    // The marker is a square and height is ignored: with size 3, a hole at (10, 10) is hit from
    // (13, 7) but not from (13.1, 10).
    return AnyOwnHole(*this, [&](const GeoVec3& hole) {
        return std::fabs(point.x - hole.x) <= size && std::fabs(point.y - hole.y) <= size;
    });
}

GObject* GCNCBore::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    GObject* hit = GList::Pick(pickLine, tolerance, record);
    if (IsEmphasised())
        return hit;
    const GeoVec3 point = GeoPlaneIntersectLine(GeoPlaneFromPointNormal({0, 0, 0}, gUnitZ), pickLine);
    if (!IsMarkable(point) || !HitHoleMarker(point, GCNCBoreMarkerSize(bore.dn) + record.catchRadius))
        return hit;
    // The set replaces a child's hit only if the list accepts its entry; otherwise the child's
    // result stands.
    if (HitListInsert(record, this, 0.0, point)) {
        record.snapKind = 1;
        return this;
    }
    return hit;
}
