// The drilling set: construction and copies, hole collection and ordering, and the frame of its
// code generation.
#include "cnc/GCNCBore.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "cnc/CNCPointIndex.h"
#include "cnc/GCNCCodeEmit.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCTexts.h"
#include "kernel/GeoAbort.h"
#include "kernel/GeoBer.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GCNCOrigin.h"
#include "model/GGroup.h"
#include "model/GInteraction.h"
#include "model/GLink.h"
#include "model/GPoint.h"

namespace {

constexpr GNameCounter gCNCBoreNameCounter{1};

double Fine() {
    return 0.01 * gTolerance;
}

// A hole position far beyond any drawing is a failed computation, not a hole.
bool IsUsableHole(const GeoVec3& point) {
    return std::fabs(point.x) < 9e7 && std::fabs(point.y) < 9e7 && std::fabs(point.z) < 9e7;
}

// The closed compound flattened within the chord tolerance.
std::vector<GeoVec3> Samples(const GeoSeg& segment) {
    std::vector<GeoVec3> points(std::max<size_t>(64, static_cast<size_t>(segment.PieceCount()) * 8));
    while (true) {
        const int count =
            segment.Polygonize(0, static_cast<int>(points.size()), points.data(), gChordTolerance);
        if (count < static_cast<int>(points.size())) {
            points.resize(static_cast<size_t>(std::max(count, 0)));
            return points;
        }
        points.resize(points.size() * 4);
    }
}

// The scan of the drilling order over the holes in the given order: the first is the best so
// far, and a later one replaces it only when nearer by more than Fine().
size_t ScanForNearest(const CNCPointIndex& index, const GeoVec3& current, const std::vector<size_t>& holes) {
    size_t best = holes.front();
    double bestDistance = GeoVec3Distance(current, index.Point(best));
    for (size_t k = 1; k < holes.size(); ++k) {
        const double distance = GeoVec3Distance(current, index.Point(holes[k]));
        if (distance < bestDistance - Fine()) {
            best = holes[k];
            bestDistance = distance;
        }
    }
    return best;
}

// The hole that a scan of the holes left, in slot order from the hole in slot `first`, picks
// when a later hole replaces the best so far only when it is nearer by more than Fine().
//
// Only holes within reach R of the current position take part. Once the scan's best is within
// R, no hole beyond R can replace it (it is not nearer at all), and the nearest hole, met at
// some point, leaves the best below nearest + Fine(). So the scan over the holes within R gives
// the full scan's answer when it starts as the full scan does: at the hole in slot `first`, or
// at a hole that the full scan takes over whatever farther hole led it, which any hole nearer
// than R - Fine() is. Otherwise R grows; with every hole left inside, the scan is the full one.
size_t NearestInScanOrder(const CNCPointIndex& index, const GeoVec3& current,
                          const std::vector<size_t>& holeAt, const std::vector<size_t>& slotOf, size_t first,
                          std::vector<size_t>& near) {
    // A distance that is not a number compares with nothing: a hole in slot `first` so far
    // keeps its place, and without a nearest hole the scan runs as it stands.
    if (std::isnan(GeoVec3Distance(current, index.Point(holeAt[first]))))
        return holeAt[first];
    double nearest = 0.0;
    index.Nearest(current, nearest);
    if (!std::isfinite(nearest)) {
        near.assign(holeAt.begin() + static_cast<std::ptrdiff_t>(first), holeAt.end());
        return ScanForNearest(index, current, near);
    }
    double margin = 3.0 * Fine();
    while (true) {
        const double reach = nearest + margin;
        near.clear();
        index.AppendWithinDistance(current, reach, near);
        std::sort(near.begin(), near.end(), [&](size_t a, size_t b) { return slotOf[a] < slotOf[b]; });
        const size_t start = near.front();
        const bool complete = near.size() == index.RemainingCount();
        if (complete || slotOf[start] == first ||
            GeoVec3Distance(current, index.Point(start)) < reach - Fine())
            return ScanForNearest(index, current, near);
        margin = 4.0 * margin + Fine();
    }
}

} // namespace

// ---- Free functions ---------------------------------------------------------------------------

GeoVec3 GeoSegCircleCentre(const GeoSeg& segment) {
    if (!segment.IsValid() || !segment.IsClosed())
        return gUndefinedPoint;
    if (segment.CurveType() == CURVE_CIRCLE)
        return segment.Center();
    if (segment.CurveType() != CURVE_COMPOUND)
        return gUndefinedPoint;
    const std::vector<GeoVec3> samples = Samples(segment);
    if (samples.size() < 4)
        return gUndefinedPoint;
    // Three samples a third of the loop apart fix the candidate circle; every other sample must
    // keep to it within a twentieth of its radius, which an ellipse or a polygon does not.
    const size_t third = (samples.size() - 1) / 3;
    const GeoSeg circle = GeoSegMakeCircle3P(samples[0], samples[third], samples[2 * third]);
    if (!circle.IsValid() || circle.CurveType() != CURVE_CIRCLE)
        return gUndefinedPoint;
    const double allowed = circle.Radius() / 20.0;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (circle.DistanceTo(samples[i]) > allowed)
            return gUndefinedPoint;
    }
    return circle.Center();
}

GeoVec3 GCNCBoreHolePoint(const GObject& object) {
    if (const auto* point = GObjectAs<GPoint>(&object))
        return point->GetPoint();
    if (const auto* arc = GObjectAs<GArc>(&object); arc && arc->GetContour().IsClosed())
        return arc->GetContour().Center();
    return gUndefinedPoint;
}

double GCNCBoreMarkerSize(double dn) {
    if (dn < 0.0)
        return 1.0;
    return dn < 10.0 ? 0.6 * dn : 0.5 * dn + 2.0;
}

// ---- Construction -----------------------------------------------------------------------------

GCNCBore::GCNCBore(std::string_view name) : GCNCMill(name) {
    bore.Init();
    params.roughToolOn = true;
    params.finishToolOn = false;
    params.roughOn = true;
    params.finishOn = false;
}

// A copy (an edit's working object, an undo step) holds exactly the values of its source: a set
// read from a file keeps its values in whatever order they were stored until an edit puts them
// in order.
GCNCBore::GCNCBore(const GCNCBore& other) : GCNCMill(other) {
    bore.Assign(other.bore);
}

GCNCBore::~GCNCBore() = default;

std::unique_ptr<GObject> GCNCBore::Clone() const {
    std::unique_ptr<GCNCBore> copy(new GCNCBore(*this));
    copy->CopyChildrenFrom(*this);
    return copy;
}

std::string GCNCBore::MakeDefaultName() {
    return BuildDefaultName(gTextNameDrill, gCNCBoreNameCounter);
}

void GCNCBore::SetDefaultName() {
    AssignDefaultName(gTextNameDrill, gCNCBoreNameCounter);
}

// ---- Transforms -------------------------------------------------------------------------------

void GCNCBore::ScaleHoleSizes(double factor) {
    for (double* value : {&bore.dn, &bore.dc, &bore.p}) {
        if (CNCIsDefined(*value))
            *value *= std::fabs(factor);
    }
}

void GCNCBore::Scale(const GeoVec3& centre, double factor) {
    if (GGroupTransformBlocked(this))
        return;
    ScaleHoleSizes(factor);
    GCNCSet::Scale(centre, factor);
}

void GCNCBore::TransformSelected(const TransformRequest& request) {
    const bool movesChildren = (SelectableMask() & SelectionMark()) != 0 || HasFlag(GOF_RIGID);
    if (request.kind == GDragMode::Scale && movesChildren && !GGroupTransformBlocked(this))
        ScaleHoleSizes(request.scaleFactor);
    GCNCSet::TransformSelected(request);
}

// ---- Holes ------------------------------------------------------------------------------------

void GCNCBore::CollectHoles(GObject& start, std::vector<GeoVec3>& found) {
    if (!start.IsDisplayed())
        return;
    GObject* object = GLinkResolveChain(&start);
    if (!object || GObjectAs<GCNCOrigin>(object))
        return;
    if (auto* group = GObjectAs<GGroup>(object); group && !GeoBerIsSingleClosedCurve(group->GetRegion())) {
        for (GObject* child = group->FirstChild(); child; child = child->Next())
            CollectHoles(*child, found);
        return;
    }
    if (const auto* point = GObjectAs<GPoint>(object)) {
        found.push_back(point->GetPoint());
        return;
    }
    for (const GeoSeg& segment : object->GetRegion().segments) {
        const GeoVec3 centre = GeoSegCircleCentre(segment);
        if (GeoVec3IsValid(centre) && IsUsableHole(centre))
            found.push_back(centre);
    }
}

void GCNCBore::OrderHoles(std::vector<GeoVec3>& order, const GeoVec3& from) {
    if (order.size() < 2)
        return;
    GeoVec3 current = GeoVec3IsValid(from) ? from : order.front();
    CNCPointIndex index(order);
    // holeAt[slot] is the hole that stands in the list at the slot now, slotOf its inverse: the
    // scan order of every step is the slot order of the holes left.
    std::vector<size_t> holeAt(order.size());
    std::iota(holeAt.begin(), holeAt.end(), size_t{0});
    std::vector<size_t> slotOf = holeAt;
    std::vector<size_t> near;
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        const size_t chosen = NearestInScanOrder(index, current, holeAt, slotOf, i, near);
        const size_t displaced = holeAt[i];
        const size_t slot = slotOf[chosen];
        holeAt[slot] = displaced;
        slotOf[displaced] = slot;
        holeAt[i] = chosen;
        slotOf[chosen] = i;
        index.Remove(chosen);
        current = index.Point(chosen);
    }
    for (size_t slot = 0; slot < order.size(); ++slot)
        order[slot] = index.Point(holeAt[slot]);
}

// ---- Code generation --------------------------------------------------------------------------

void GCNCBore::CopyDepthsIntoParams() {
    params.rough.depth = CNCDepthMagnitude(bore.t3);
    params.rough.start = CNCDepthMagnitude(bore.t0);
    params.edge.start = CNCDepthMagnitude(bore.t0);
    params.finish.start = CNCDepthMagnitude(bore.t1);
    params.finish.depth = CNCDepthMagnitude(bore.t2);
}

bool GCNCBore::ThreadStageRuns() const {
    return (bore.out || params.finishOn) && CNCDepthsDiffer(bore.t1, bore.t2);
}

bool GCNCBore::BeginCode(GCNCCode*& list) {
    CopyDepthsIntoParams();
    // The milling set's checks judge by the path type. A drilling set's is that of its core
    // hole, whatever its record holds: a milled hole clears a pocket and needs a step over, a
    // drilled one (or an outer thread) does not.
    const int32_t storedPathType = params.pathType;
    params.pathType = bore.drill || bore.out ? CNCPathDrill : CNCPathPocketParallel;
    const bool begun = GCNCMill::BeginCode(list);
    params.pathType = storedPathType;
    if (!begun)
        return false;
    holes.clear();
    for (GObject* child = FirstChild(); child; child = child->Next())
        CollectHoles(*child, holes);
    OrderHoles(holes, CurrentToolPosition());
    return true;
}

GCNCCodeLine* GCNCBore::EndCode(GCNCCode& list) {
    GCNCCodeLine* line = GCNCSet::EndCode(list);
    holes.clear();
    return line;
}

void GCNCBore::GenerateBody(GCNCCode& list) {
    const std::optional<std::string_view> fault =
        ThreadStageRuns() ? CNCBoreThreadFault(bore, params.finish.stepxy, gCNCConfig.resolution)
                          : std::nullopt;
    if (fault) {
        GCNCCodeAddError(list, Name(), *fault);
    } else if (bore.out) {
        params.entryMode = 1;
        EmitFinishCycles(list);
    } else {
        params.entryMode = 2;
        const double toolDiameter = ToolDiameter(CNCPassKind::Rough);
        if (CNCIsDefined(toolDiameter))
            params.diameter = 0.8 * toolDiameter;
        EmitHoleCycles(list);
    }
    GCNCCodeEmitProcessesOff(list);
}
