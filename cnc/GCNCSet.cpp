// The machining set base: construction and copies, the group and marker overrides, and the
// searches of tabs and leads for the set's contour pieces.
#include "cnc/GCNCSet.h"

#include <cmath>

#include "cnc/GCNCLead.h"
#include "cnc/GCNCSetLookup.h"
#include "cnc/GCNCTab.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCTexts.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegWinding.h"
#include "model/GInteraction.h"
#include "model/GPath.h"
#include "model/GPickHits.h"
#include "model/GSelection.h"

std::string_view CNCPassLabel(CNCPassKind kind) {
    // The kind's number is the index, so the labels must stand in the order of the CNCPassKind
    // values, and a new kind needs its entry here.
    static constexpr const AppString* kLabels[] = {&gTextNameRoughing, &gTextNameFinishing,
                                                   &gTextNameEdgeing};
    return kLabels[static_cast<int>(kind)]->Text();
}

namespace {

// Shared by MakeDefaultName and SetDefaultName, so both draw their numbers from one sequence.
constexpr GNameCounter gCNCSetNameCounter{1};

// A list that holds a set anywhere in its tree.
bool IsListWithSet(const GObject* object) {
    return GObjectAs<GList>(object) && GListContainsCNCSet(object);
}

} // namespace

// The two heights are taken from the configuration at construction; a later change of the
// configuration does not reach an existing set.
GCNCSet::GCNCSet(std::string_view name)
    : GGroup(name), feedStartZ(gCNCConfig.millstart), retractZ(gCNCConfig.backstep) {}

GCNCSet::GCNCSet(const GeoVec3& markerPosition, std::string_view name) : GCNCSet(name) {
    position = markerPosition;
}

// The lookup tables are not taken over: they are built from one set's own content, so the copy
// starts without them and Lookups() makes them on demand.
GCNCSet::GCNCSet(const GCNCSet& other)
    : GGroup(other), GIcon(other), feedStartZ(other.feedStartZ), currentLevel(other.currentLevel),
      retractZ(other.retractZ) {}

// Defined here, where GCNCSetLookups is a complete type, as deleting the owned lookups requires.
GCNCSet::~GCNCSet() = default;

// Clones the children into this set, which then owns them; the source keeps its own. The reference
// is looked up after the loop, because before it the clones could not be found.
void GCNCSet::CopyChildrenFrom(const GCNCSet& source) {
    for (GObject* child = source.FirstChild(); child; child = child->Next())
        InsertOwnedAfter(child->Clone());
    if (referenceId != 0 && referenceId != GetId()) {
        // The clones keep the ids of their originals.
        if (GObject* found = FindById(referenceId))
            referenceId = found->GetId();
    }
}

// Takes over the reference, the heights and the current level. Children, name and marker position
// stay as they are.
void GCNCSet::AssignParameters(const GCNCSet& source) {
    MarkChanged();
    referenceId = source.referenceId;
    retractZ = source.retractZ;
    feedStartZ = source.feedStartZ;
    currentLevel = source.currentLevel;
}

std::string GCNCSet::MakeDefaultName() {
    return BuildDefaultName(gTextNameMill, gCNCSetNameCounter);
}

void GCNCSet::SetDefaultName() {
    AssignDefaultName(gTextNameMill, gCNCSetNameCounter);
}

GBox2 GCNCSet::GetBoxIn(const GeoAxes& frame) {
    GBox2 box = GList::GetBoxIn(frame);
    GBox2 marker;
    ExtendBox(marker, frame);
    // Kept apart from the whole box because SelectInRect tests the marker alone. It holds for the
    // frame of the latest call.
    markerBox = marker;
    box.Union(marker);
    return StoreBox(box);
}

void GCNCSet::Regenerate(GModelContainer* container) {
    // The order matters: the children are brought up to date first, then the region is built, and
    // last the leads and tabs are rebuilt against the finished contours.
    for (GObject* child = FirstChild(); child; child = child->Next())
        child->Regenerate(container);
    SetState(GSF_MODIFIED, false);
    BuildRegion();
    RebuildLeadsAndTabs();
}

void GCNCSet::SetEmphasised(bool emphasised) {
    GObject::SetEmphasised(emphasised);
    // Only a rigid set hands the emphasis down; otherwise the children keep their own state.
    if (HasFlag(GOF_RIGID)) {
        for (GObject* child = FirstChild(); child; child = child->Next())
            child->SetEmphasised(emphasised);
    }
}

bool GCNCSet::MatchesFilter(uint64_t filter) const {
    // Any of the bits 11 to 28 is enough: 0x800 matches, while 0x400 or bit 30 alone does not.
    return (filter & 0x1FFFF800u) != 0;
}

// Judged by the marker's position alone, taken from the set's frame to global coordinates first.
// The contours are not looked at.
bool GCNCSet::IsFlatIn(const GeoPlane& plane) const {
    const GeoVec3 global = GeoVec3ToGlobal(position, GetFrame());
    return std::fabs(GeoPlaneDistanceToPoint(plane, global)) <= GeoFineTolerance();
}

void GCNCSet::Move(const GeoVec3& vector) {
    // Tested before the marker is touched, so a blocked set does not end up with its marker moved
    // away from its contours. Mirror, Rotate and Scale keep the same order.
    if (GGroupTransformBlocked(this))
        return;
    MoveMarker(*this, vector);
    GGroup::Move(vector);
}

void GCNCSet::TransformSelected(const TransformRequest& request) {
    // When the selection mark is one the set is selectable by, or the set is rigid, the request
    // goes through the list's handling; in the remaining case the marker alone is transformed.
    if ((SelectableMask() & SelectionMark()) != 0 || HasFlag(GOF_RIGID))
        GList::TransformSelected(request);
    else
        TransformMarker(*this, request);
}

void GCNCSet::Mirror(const GeoGrd& line) {
    if (GGroupTransformBlocked(this))
        return;
    MirrorMarkerAtLine(*this, line);
    GGroup::Mirror(line);
}

void GCNCSet::Rotate(const GeoGrd& axis, double angle) {
    if (GGroupTransformBlocked(this))
        return;
    RotateMarkerAbout(*this, axis, angle);
    GGroup::Rotate(axis, angle);
}

void GCNCSet::Scale(const GeoVec3& centre, double factor) {
    if (GGroupTransformBlocked(this))
        return;
    ScaleMarkerAbout(*this, centre, factor);
    GGroup::Scale(centre, factor);
}

GObject* GCNCSet::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    GObject* hit = GList::Pick(pickLine, tolerance, record);
    // The marker replaces the children's hit only if it became the record's hit object; otherwise
    // the earlier result stands.
    if (GObject* marker = PickMarker(*this, pickLine, record, tolerance))
        hit = record.hitObject == marker ? marker : hit;
    if (HasFlag(GOF_UNIT) && !ParentTakesRegionHit(record)) {
        // A unit set is hit through its region: by its outline when the pick asks for closed
        // outlines (bit 31), by its one contour when it asks for single contours (bit 30).
        const GeoBer& region = GetRegion();
        // The first segment alone decides whether the outline counts as closed.
        const bool closedWanted = (record.filterMask & 0x80000000u) != 0 && !region.segments.empty() &&
                                  region.segments.front().IsClosed();
        const bool singleWanted = (record.filterMask & 0x40000000u) != 0 && region.Count() == 1;
        if (closedWanted || singleWanted) {
            GeoVec3 nearest = pickLine.origin;
            const double distance = GeoBerDistanceToCurve(region, pickLine, nearest);
            // The tolerance is compared with the true distance, but the hit is entered 0.2 pick
            // units nearer: at a distance of 3 with a pick unit of 5 it is recorded as 2.
            if (tolerance > distance &&
                HitListInsert(record, this, distance - 0.2 * record.pickUnit, nearest))
                hit = this;
        }
    }
    return hit;
}

// True when the parent is itself a unit that passes the filter and has no CNC symbols bit. The set
// then leaves the region hit to it. A set without a parent answers false.
bool GCNCSet::ParentTakesRegionHit(const PickHit& record) const {
    const GObject* parent = Parent();
    return parent && parent->MatchesFilter(record.filterMask) &&
           (parent->FilterBits() & kPickCNCSymbolsBit) == 0 && parent->HasFlag(GOF_UNIT);
}

void GCNCSet::SelectInRect(SelectionBox& box) {
    GList::SelectInRect(box);
    // The marker box must lie wholly in the window; touching it is not enough. Empty boxes are
    // ruled out first.
    if (!box.window.IsEmpty() && !markerBox.IsEmpty() && box.Contains(markerBox))
        box.Apply(this, 0xFFFFFFFFu, box.mode);
}

bool GCNCSet::AcceptsChild(const GObject* object) const {
    // Refuses null, a machining set, and any list with a set somewhere below it, so that a set
    // cannot come in wrapped in a group.
    if (!object || object->HasRole(GObjectRole::MachiningSet))
        return false;
    return !IsListWithSet(object);
}

GCNCSetLookups& GCNCSet::Lookups() {
    if (!lookups_)
        lookups_ = std::make_unique<GCNCSetLookups>();
    return *lookups_;
}

GCNCLead* GCNCSet::LeadForLoop(const GeoBer& contour, double onContour, const GeoBer& loops, size_t index,
                               double reach) {
    GCNCSetLookups& lookups = Lookups();
    // Without an open scope the set is searched afresh on every call, so changes between calls are
    // seen. Within a scope the table is built at the first query and reused, so the leads must not
    // change in ways it would miss.
    if (lookups.leadScopes == 0)
        return GCNCSetLeadForLoop(*this, contour, onContour, loops, index, reach);
    if (!lookups.leads)
        lookups.leads.emplace(*this);
    return lookups.leads->ForLoop(contour, onContour, loops, index, reach);
}

GCNCLead* GCNCSet::LeadNearPath(const GeoSeg& path, double reach) {
    GCNCSetLookups& lookups = Lookups();
    if (lookups.leadScopes == 0)
        return GCNCSetLeadNearPath(*this, path, reach);
    // The same table that LeadForLoop fills; whichever is asked first builds it.
    if (!lookups.leads)
        lookups.leads.emplace(*this);
    return lookups.leads->NearPath(path, reach);
}

GeoSeg GCNCSet::NearestContourSegment(const GeoVec3& point, double& distance) {
    GCNCSetLookups& lookups = Lookups();
    // In the direct search `distance` is also an input: only contours nearer than its value on
    // entry are found, so callers start it at gInfinite or at their reach.
    if (lookups.contourScopes == 0)
        return GCNCSetNearestContourSegment(*this, point, distance);
    if (!lookups.contours)
        lookups.contours.emplace(*this);
    return lookups.contours->NearestSegment(point, distance);
}

void GCNCSet::RebuildLeadsAndTabs() {
    // Snapping moves leads and tabs, never a contour: one contour table serves them all.
    GCNCSetContourScope contours(*this);
    // The lambda receives itself as `self` to recurse, since it cannot name itself. Tabs and leads
    // at any depth of sub-lists are reached.
    const auto rebuild = [](auto& self, GObject* list) -> void {
        for (GObject* child = list->FirstChild(); child; child = child->Next()) {
            if (auto* tab = GObjectAs<GCNCTab>(child))
                tab->Rebuild();
            else if (auto* lead = GObjectAs<GCNCLead>(child))
                lead->Rebuild();
            else if (GObjectAs<GList>(child))
                self(self, child);
        }
    };
    rebuild(rebuild, this);
}

GeoVec3 GCNCSet::CutDirectionAt(const GeoSeg& segment, const GeoVec3& point) const {
    GeoVec3 tangent;
    {
        // The finer tolerance applies to the nearest point and tangent only; the braces end it
        // before the side is asked.
        GeoToleranceScope fine(GeoFineTolerance());
        tangent = segment.TangentAt(segment.NearestParameter(point));
    }
    // On the right side the cut runs against the segment: a tangent of (1, 0, 0) gives (-1, 0, 0).
    return IsRightSide() ? -tangent : tangent;
}

// ---- Free functions ------------------------------------------------------------------------

GCNCSet* GCNCSetOwning(const GObject* object) {
    // The walk starts at the object itself, so a set is its own owner. Null input or no set among
    // the ancestors gives null.
    for (const GObject* walk = object; walk; walk = walk->Parent()) {
        if (auto* set = GObjectAs<GCNCSet>(walk))
            return const_cast<GCNCSet*>(set);
    }
    return nullptr;
}

bool GCNCSetIsInsideOf(const GObject* object) {
    const GCNCSet* set = GCNCSetOwning(object);
    return set && set->IsRightSide();
}

// A loop answers for itself. Any other object is judged by its outermost unit group: the region
// segment nearest the object's start point is taken, and a winding of -1 about the region's normal
// gives true. Without such a group the answer is false.
bool GCNCContourOrientation(GObject& object) {
    if (const auto* loop = GObjectAs<GLoop>(&object))
        return loop->IsInner();
    auto* group = GObjectAs<GGroup>(GObjectOutermostUnit(&object));
    if (!group || group == &object)
        return false;
    const GeoBer& region = group->GetRegion();
    const GeoBerSegmentHit hit = GeoBerNearestSegment(region, object.GetContour().StartPoint());
    return hit.index >= 0 && GeoSegWinding(hit.segment, region.normal) == -1;
}

GeoSeg GCNCSetContourSegmentAt(const GList& list, const GeoVec3& point) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        const GeoBer& region = child->GetRegion();
        if (!region.segments.empty()) {
            // A child with a region that is not one closed curve is passed over, and its own
            // children are not searched either. Sub-lists are entered only when their region is
            // empty.
            if (!GeoBerIsSingleClosedCurve(region))
                continue;
            const GeoBerSegmentHit hit = GeoBerNearestSegment(region, point);
            if (hit.index >= 0 && hit.distance <= gTolerance)
                return hit.segment;
        } else if (const auto* sub = GObjectAs<GList>(child)) {
            GeoSeg found = GCNCSetContourSegmentAt(*sub, point);
            if (found.IsValid())
                return found;
        }
    }
    return GeoSeg();
}

GeoSeg GCNCSetNearestContourSegment(const GList& list, const GeoVec3& point, double& distance) {
    GeoSeg nearest;
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        // A copy: the shared region of the next child's query would overwrite it.
        const GeoBer region = child->GetRegion();
        if (!region.segments.empty()) {
            const GeoBerSegmentHit hit = GeoBerNearestSegment(region, point);
            // The comparison is strict, so of two contours equally near the earlier one stays.
            if (hit.index >= 0 && hit.segment.IsValid() && hit.distance < distance) {
                nearest = hit.segment;
                distance = hit.distance;
            }
        } else if (const auto* sub = GObjectAs<GList>(child)) {
            // The recursion shares `distance`, so a valid result is already nearer than the best
            // so far. With 3 found before, a sub-list whose nearest contour is at 4 returns an
            // invalid segment and changes nothing.
            GeoSeg found = GCNCSetNearestContourSegment(*sub, point, distance);
            if (found.IsValid())
                nearest = std::move(found);
        }
    }
    return nearest;
}

// Without a list the result is a line along X, 200 long and centred on the point. With a list that
// holds no contour it is an invalid segment, so callers must check.
GeoSeg GCNCSetNearestSegmentOrLine(const GList* list, const GeoVec3& point) {
    if (list) {
        double distance = gInfinite;
        return GCNCSetNearestContourSegment(*list, point, distance);
    }
    return GeoSegMakeLine(point - gUnitX * 100.0, point + gUnitX * 100.0);
}

namespace {

// Open contours count here too, unlike in GCNCSetContourSegmentAt.
bool PassesThrough(GObject& object, const GeoVec3& point) {
    const GeoBer& region = object.GetRegion();
    if (region.segments.empty())
        return false;
    const GeoBerSegmentHit hit = GeoBerNearestSegment(region, point);
    return hit.index >= 0 && hit.segment.IsValid() && hit.distance <= gTolerance;
}

GObject* SearchSet(GCNCSet& set, const GeoVec3& point) {
    // The set's own region comes first, so the set is returned in preference to the child whose
    // contour passes through the point. Whether the set is displayed is left to the callers.
    if (PassesThrough(set, point))
        return &set;
    const auto search = [&point](auto& self, GObject* list) -> GObject* {
        for (GObject* child = list->FirstChild(); child; child = child->Next()) {
            if (!child->IsDisplayed())
                continue;
            // A displayed child with a region is tested as a whole; when it misses the point, its
            // children are not searched.
            if (!child->GetRegion().segments.empty()) {
                if (PassesThrough(*child, point))
                    return child;
            } else if (GObjectAs<GList>(child)) {
                if (GObject* found = self(self, child))
                    return found;
            }
        }
        return nullptr;
    };
    return search(search, &set);
}

} // namespace

GObject* GCNCFindContourAt(GList& root, GObject* currentObject, const GeoVec3& point) {
    if (!GeoVec3IsValid(point))
        return nullptr;
    // The current object's set is searched first, so it wins where contours of several sets pass
    // through the point.
    GCNCSet* first = GCNCSetOwning(currentObject);
    if (first && first->IsDisplayed()) {
        if (GObject* found = SearchSet(*first, point))
            return found;
    }
    const auto search = [&](auto& self, GObject* list) -> GObject* {
        for (GObject* child = list->FirstChild(); child; child = child->Next()) {
            if (!child->IsDisplayed())
                continue;
            if (auto* set = GObjectAs<GCNCSet>(child)) {
                // Already searched above, or hidden; either way there is nothing more to find in
                // it.
                if (set == first)
                    continue;
                if (GObject* found = SearchSet(*set, point))
                    return found;
            } else if (GObjectAs<GList>(child)) {
                // Plain lists serve only as a way to the sets in them; a contour outside every set
                // is not returned.
                if (GObject* found = self(self, child))
                    return found;
            }
        }
        return nullptr;
    };
    return search(search, &root);
}
