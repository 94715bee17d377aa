// The form object base: handles, box, picking, drawing of points and the shared last steps of
// the outline build.
#include "shapes/GFormObj.h"

#include <array>
#include <string>
#include <utility>

#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GInteraction.h"
#include "model/GPickHits.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "shapes/FormLimits.h"

// Gives the parametric forms their common handling of handles and the last steps of their outline
// build. A derived form supplies its handle points and a TrackHandle; picking finds the nearest
// handle and notes it in activeHandle, drawing and guides read it from there, and ApplyHandle lets
// the form act on it and then clears it. Codes from kFormHandleDrag upwards mean a drag, lower
// ones a handle that was picked without being dragged. Outlines pass through PlacedRegion on their
// way to becoming the form's region.
int32_t gFormDefaultCount = 3;

// The comparison is strict, so a handle exactly at the tolerance is no hit and the lower index
// wins a tie: with tolerance 5 and distances 6, 3, 3 the result is index 1.
GFormHandleHit GFormNearestHandle(std::span<const GeoVec3> points, const GeoGrd& pickLine, double tolerance) {
    GFormHandleHit best;
    best.distance = tolerance;
    for (size_t index = 0; index < points.size(); ++index) {
        const double distance = pickLine.DistanceTo(points[index]);
        if (distance < best.distance) {
            best.index = static_cast<int>(index);
            best.distance = distance;
            best.point = points[index];
        }
    }
    return best;
}

GFormObj::GFormObj(std::string_view name) : GArea(name) {
    SetFlags(GOF_UNIT | GOF_RIGID, true);
}

// Just the GArea part is copied; members the form object adds start from their own initialisation.
GFormObj::GFormObj(const GFormObj& other) : GArea(other) {}

int GFormObj::GetCharacteristicPoints(std::span<GeoVec3>) const {
    return 0;
}

std::vector<GeoVec3> GFormObj::HandlePoints() const {
    std::array<GeoVec3, kFormHandleQuery> local;
    const int count = GetCharacteristicPoints(local);
    // An override must return no more than the size of the span it was given, since the count is
    // used unchecked to cut the array.
    return {local.begin(), local.begin() + count};
}

std::vector<GeoVec3> GFormObj::ModelHandlePoints() const {
    std::vector<GeoVec3> points = HandlePoints();
    for (GeoVec3& point : points)
        point = HandleToModel(point);
    return points;
}

void GFormObj::MoveUnlessFrozen(const GeoVec3& vector) {
    if (GGroupTransformBlocked(this))
        return;
    // The qualified call goes straight to the group's move and passes by overrides of Move in
    // derived forms.
    GGroup::Move(vector);
}

GBox2 GFormObj::GetBoxIn(const GeoAxes& frame) {
    GBox2 box = GArea::GetBoxIn(frame);
    if (!IsDisplayed())
        return box;
    // The handles may lie away from the outline (direction and size handles); the box holds
    // them so that a view fitted to the model shows every handle.
    for (const GeoVec3& point : ModelHandlePoints())
        GBox2ExtendByPoint(box, GeoVec3ToGlobal(point, frame));
    // The base class worked out its box without the handles, so the extended one is stored here.
    StoreBox(box);
    return box;
}

void GFormObj::ApplyHandle(const GHandleDrag& drag) {
    TrackHandle(drag);
    SetModified(true);
    // The handle is cleared last because TrackHandle reads it to know what is being dragged.
    activeHandle = kFormHandleNone;
}

void GFormObj::DrawPoints(GDevice& device) {
    device.SetKindPen(static_cast<int>(DrawStyleKind::Marker));
    for (const GeoVec3& point : ModelHandlePoints())
        device.DrawMarker(point);
}

GFormObj::DraggedHandle GFormObj::GetDraggedHandle() const {
    DraggedHandle handle;
    handle.points = HandlePoints();
    const int index = activeHandle - kFormHandleDrag;
    // A code beyond the form's points leaves the default handle: with four points, kFormHandleDrag
    // + 3 is the last one accepted.
    if (activeHandle >= kFormHandleDrag && index < static_cast<int>(handle.points.size())) {
        handle.index = index;
        handle.point = handle.points[static_cast<size_t>(index)];
    }
    return handle;
}

void GFormObj::DrawHandleFeedback(GDevice&) {}

void GFormObj::SetConstructionPen(GDevice& device) {
    device.SetKindPen(static_cast<int>(DrawStyleKind::CentreLine));
    device.SetLineWidth(3);
}

const GeoAxes& GFormObj::HandleFrame() const {
    // The axes are static, so the returned reference stays valid after the call.
    static const GeoAxes model;
    return model;
}

void GFormObj::DrawHandleMarks(GDevice& device, const GeoVec3& point, const GeoVec3& direction,
                               HandleMarks marks) const {
    // A direction of zero length has no arrow frame; the handle then shows no direction.
    if (GeoVec3Length(direction) <= GeoFineTolerance())
        return;
    // ArrowAndSymbol differs from both single values, so it passes both tests and draws both
    // marks.
    if (marks != HandleMarks::Symbol)
        device.DrawDirectionArrow(point, direction, HandleFrame());
    if (marks != HandleMarks::Arrow)
        device.DrawDirectionSymbol(point, direction, HandleFrame());
}

void GFormObj::DrawHandlePointSymbol(GDevice& device, const GeoVec3& point) const {
    device.DrawPointSymbol(HandleToModel(point));
}

std::string_view GFormObj::HandleSuffix(int) const {
    return gTextSnapCtrl.Text();
}

GObject* GFormObj::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (this == record.excludedFirst || this == record.excludedSecond)
        return nullptr;
    if (!GObjectIsShownAndDrawable(this))
        return GArea::Pick(pickLine, tolerance, record);
    GObject* const areaHit = GArea::Pick(pickLine, tolerance, record);
    // On a selected form the code stays below kFormHandleDrag, so a handle picked there serves as
    // a point to snap to and is not dragged.
    const int32_t base = SelectedBits() != 0 ? 0 : kFormHandleDrag;
    const GFormHandleHit best = GFormNearestHandle(ModelHandlePoints(), pickLine, tolerance);
    if (best.index < 0)
        return areaHit;
    activeHandle = base + best.index;
    // Two pick units are taken off the distance so that a handle ranks ahead of an outline about
    // as near: at distance 3 with a pick unit of 1 it counts as 1. The handle is reported through
    // the record, while the return value stays the area's own hit.
    if (HitListInsert(record, this, best.distance - 2.0 * record.pickUnit, best.point)) {
        record.hitSegment = GeoBerNearestSegment(GetRegion(), best.point).segment;
        record.snappedPart = areaHit && areaHit->HasRole(GObjectRole::Segment) ? areaHit : nullptr;
        const std::string_view suffix = base == 0 ? gTextSnapCtrl.Text() : HandleSuffix(best.index);
        record.infoText = GetName() + std::string(suffix);
    }
    return areaHit;
}

void GFormObj::Regenerate(GModelContainer*) {
    // Nothing is rebuilt here; a form whose outline depends on other objects, such as the clone,
    // overrides this.
    SetState(GSF_MODIFIED, false);
}

void GFormObj::SetRegionFromOutlines(std::span<const GeoSeg> outlines) {
    // With no outlines the empty region is still placed and set, which replaces an earlier
    // outline.
    GeoBer region(gUnitZ);
    if (!outlines.empty())
        region.BuildFromSegments(outlines, gUnitZ);
    SetRegion(PlacedRegion(std::move(region)));
}

bool GFormObj::IsLocked() const {
    return GGroupTransformBlocked(this);
}

bool GFormObj::PointsShown(GDevice& device) {
    if (!IsDisplayed())
        return false;
    const GObject* parent = Parent();
    // A hidden parent hides the handles too, unless it is a plane.
    if (parent && !parent->HasRole(GObjectRole::Plane) && !GObjectIsShownAndDrawable(parent))
        return false;
    if (!HasFlag(GOF_PICKABLE) || !IsEmphasised())
        return false;
    const GDeviceHost* host = device.GetModeler();
    // A device without a modeler shows no handles, nor does one whose modeler is running a tool.
    if (!host || host->IsToolRunning())
        return false;
    // Inside another rigid unit (an operand of an operator) the handles belong to that unit.
    return GObjectOutermostRigid(this) == this && !IsLocked();
}

void GFormObj::ClearGuideToolValues(GModelContainer& container) {
    if (auto* modeler = dynamic_cast<GKernova*>(&container))
        modeler->View().SetToolValues(ToolValues::Empty());
    else
        container.ClearToolValues();
}

bool GFormObj::AcceptCount(int64_t count) {
    // The refusal is remembered and the old outline dropped, so a caller that gets false should
    // stop building. An accepted count clears an earlier refusal and leaves the region alone.
    countRefused = !FormCountWithinCap(count);
    if (countRefused)
        SetEmptyRegion();
    return !countRefused;
}

void GFormObj::SetRegionFromOutline(GeoSeg outline) {
    if (!outline.IsValid()) {
        SetEmptyRegion();
        return;
    }
    GeoBer region(gUnitZ);
    // The outline is taken over as it stands, without BuildFromSegments, so its sense is up to the
    // caller; the circular cap passes a counter-clockwise one.
    region.segments.push_back(std::move(outline));
    SetRegion(PlacedRegion(std::move(region)));
}
