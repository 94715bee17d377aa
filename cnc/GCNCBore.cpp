// The drilling set: construction and copies, hole collection and ordering, and the frame of its
// code generation.
#include "cnc/GCNCBore.h"

#include <algorithm>
#include <cmath>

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

int64_t gCNCBoreNameCounter = 1;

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

GCNCBore::GCNCBore(const GCNCBore& other) : GCNCMill(other) {
    bore.Assign(other.bore);
    bore.Validate(params.finishOn);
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
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        size_t best = i;
        double bestDistance = GeoVec3Distance(current, order[i]);
        for (size_t j = i + 1; j < order.size(); ++j) {
            const double distance = GeoVec3Distance(current, order[j]);
            if (distance < bestDistance - Fine()) {
                best = j;
                bestDistance = distance;
            }
        }
        std::swap(order[i], order[best]);
        current = order[i];
    }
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
