// The group: its cached region, the overrides that keep the region in step with the children,
// drawing, transforms and picking.
#include "model/GGroup.h"

#include <cassert>

#include "kernel/GeoGrd.h"
#include "model/GArc.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GLine.h"
#include "model/GPickHits.h"
#include "model/LocalizedText.h"

namespace {

// MakeDefaultName and SetDefaultName both pass this counter, so the two name groups by the same
// rule.
constexpr GNameCounter gGroupNameCounter{1};

// A curve object for one simple piece of a curve: lines and circles get their own classes.
std::unique_ptr<GObject> CurveObjectFor(const GeoSeg& piece) {
    const int type = piece.CurveType();
    if (GeoIsStraightType(type))
        return std::make_unique<GLine>(piece, "");
    if (type == CURVE_CIRCLE)
        return std::make_unique<GArc>(piece, "");
    // Every other type stays a general segment, ellipse pieces included; such a segment is saved
    // as a path fitted by lines and arcs.
    return std::make_unique<GSegment>(piece, "");
}

} // namespace

// A frozen parent blocks its groups, but a frozen plane does not block those directly on it. Move,
// Mirror, Rotate, Scale and TransformByFrame ask this before they touch children or region, so a
// blocked group keeps both unchanged and in step.
bool GGroupTransformBlocked(const GObject* object) {
    const GObject* parent = object->Parent();
    if (parent && !parent->HasRole(GObjectRole::Plane) && GObjectIsFrozen(parent))
        return true;
    return object->HasFlag(GOF_FIXED | GOF_FOREIGN_PLANE);
}

bool GObjectFillsRegion(const GPen& pen) {
    return pen.fill.flag != 0;
}

void GObjectMarkAllAndRegenerate(GObject& object, GModelContainer* container) {
    // Marking comes first: it makes the cached regions of the groups below invalid, so that
    // Regenerate builds them from the children and does not keep the old ones.
    object.SetModifiedAll(true);
    object.Regenerate(container);
}

GGroup::GGroup(std::string_view name, bool expanded) : GList(name, expanded) {}

GGroup::GGroup(const GeoSeg& curve, std::string_view name) : GList(name, false) {
    if (BuildChildrenFromCurve(curve)) {
        // The region is taken from the curve itself, with no need to join the pieces again. The
        // valid flag is set after the pieces are in, because placing a child clears it. Without a
        // valid piece the group stays empty.
        m_region = GeoBer(curve);
        m_regionValid = true;
    }
}

// Replaces all children by the simple pieces of the curve and answers whether any piece was valid.
// The old children are gone even when the answer is false.
bool GGroup::BuildChildrenFromCurve(const GeoSeg& curve) {
    const GeoSeg source(curve); // the curve may be one of the children's own
    // The loop ends only because a deleted child takes itself out of the list.
    while (GObject* child = FirstChild())
        delete child;
    bool any = false;
    for (const GeoSeg& piece : source.Explode()) {
        if (!piece.IsValid())
            continue;
        InsertOwnedAfter(CurveObjectFor(piece));
        any = true;
    }
    return any;
}

// Copies the region, its chain count and its valid flag, but no children; Clone adds those.
GGroup::GGroup(const GGroup& other)
    : GList(other), m_region(other.m_region), m_openChainCount(other.m_openChainCount),
      m_regionValid(other.m_regionValid) {
    SetState(GSF_EXPANDED, other.HasState(GSF_EXPANDED));
}

std::unique_ptr<GObject> GGroup::Clone() const {
    auto copy = std::unique_ptr<GGroup>(new GGroup(*this));
    copy->CloneChildrenFrom(*this);
    // The copied children are the source's: its region holds for them too.
    copy->m_regionValid = m_regionValid;
    return copy;
}

std::string GGroup::MakeDefaultName() {
    return BuildDefaultName(gTextNameGroup, gGroupNameCounter);
}

void GGroup::SetDefaultName() {
    AssignDefaultName(gTextNameGroup, gGroupNameCounter);
}

// ---- Region -------------------------------------------------------------------------------

void GGroup::BuildShape() {
    BuildRegion();
}

// A group that is not a form has an empty region, and that counts as valid. The queries below call
// this first, so a change of the children only has to clear m_regionValid and the work waits until
// the region is wanted.
void GGroup::BuildRegion() {
    if (HasFlag(GOF_UNIT)) {
        BuildFormRegion();
        return;
    }
    m_region = GeoBer();
    m_regionValid = true;
}

bool GGroup::HasClosedRegion() {
    BuildRegion();
    return GeoBerIsSingleClosedCurve(m_region);
}

bool GGroup::HasContour() const {
    // The region is a cache, so a query that is const to its callers may still bring it up to
    // date. GetContour and GetRegion do the same.
    const_cast<GGroup*>(this)->BuildRegion();
    return m_region.Count() > 0 && m_region.SegmentAt(0).IsValid();
}

const GeoSeg& GGroup::GetContour() const {
    const_cast<GGroup*>(this)->BuildRegion();
    // Without a contour the base class answers. Otherwise the reference points into m_region and
    // holds only until the region is next built or changed.
    if (m_region.Count() == 0)
        return GObject::GetContour();
    return m_region.SegmentAt(0);
}

void GGroup::SetContour(const GeoSeg& contour) {
    // Only a form takes a new contour, at the cost of all its present children; other groups
    // ignore the call.
    if (HasFlag(GOF_UNIT))
        BuildChildrenFromCurve(contour);
}

bool GGroup::UpdateForOutput() {
    BuildRegion();
    SetModified(false);
    return false;
}

const GeoBer& GGroup::GetRegion(GeoBer&) const {
    const_cast<GGroup*>(this)->BuildRegion();
    return m_region;
}

// The buffer is a local, so returning it would leave the caller with a dangling reference. This
// works because GetRegion above answers m_region and leaves the buffer alone; an override that
// filled the buffer would break it, which the assert catches in debug builds.
const GeoBer& GGroup::GetRegion() const {
    GeoBer unused;
    const GeoBer& region = GetRegion(unused);
    assert(&region != &unused && "a group answers the region it keeps");
    return region;
}

// ---- Changes of the children ----------------------------------------------------------------

void GGroup::SetModifiedAll(bool modified) {
    ForEachChild([&](GObject* child) { child->SetModifiedAll(modified); });
    SetModified(modified);
    // Clearing the modified mark does not make the region valid; only building it does.
    if (modified)
        m_regionValid = false;
}

// The call climbs through the enclosing groups, because their regions are built from this group's
// curves as well.
void GGroup::ChildChanged(GObject*) {
    if (GObject* group = GObjectParentGroup(this))
        group->ChildChanged(this);
    m_regionValid = false;
}

void GGroup::PlaceAfter(GObject* object, GObject* reference) {
    GList::PlaceAfter(object, reference);
    m_regionValid = false;
}

void GGroup::PlaceBefore(GObject* object, GObject* reference) {
    GList::PlaceBefore(object, reference);
    m_regionValid = false;
}

std::unique_ptr<GObject> GGroup::Unlink(GObject* child) {
    std::unique_ptr<GObject> unlinked = GList::Unlink(child);
    // The region may still contain the removed child's curves. The child itself now belongs to the
    // caller.
    m_regionValid = false;
    return unlinked;
}

void GGroup::Regenerate(GModelContainer* container) {
    // Children first, since the group's region is made from their finished shapes.
    ForEachChild([&](GObject* child) { child->Regenerate(container); });
    SetState(GSF_MODIFIED, false);
    BuildRegion();
}

void GGroup::UpdateViewState(const GObject* activePlane, uint64_t filter) {
    // MatchesFilter reads m_region without building it, so the region is brought up to date before
    // the filter is applied.
    BuildRegion();
    SetModified(false);
    GList::UpdateViewState(activePlane, filter);
}

bool GGroup::MatchesFilter(uint64_t filter) const {
    if ((filter & 0x80000000u) != 0 && GeoBerIsSingleClosedCurve(m_region))
        return true;
    if ((filter & 0x40000000u) != 0 && m_region.Count() > 0) {
        const GeoSeg& first = m_region.SegmentAt(0);
        // The first contour must be bounded and have a length: a range from 0 to 0 fails, and so
        // does one that reaches 1e8 in either direction.
        if (first.curve && first.curve->IsValid() && first.t0 > -1e8 && first.t1 < 1e8 &&
            std::fabs(first.t1 - first.t0) > gTolerance)
            return true;
    }
    // When this bit is set and the tests above have not matched, the answer is final: a gear, or a
    // group with a gear among its direct children, passes, and GList is not asked.
    if ((filter & 0x800000u) != 0) {
        if (HasRole(GObjectRole::Gear))
            return true;
        for (const GObject* child = FirstChild(); child; child = child->Next())
            if (child->HasRole(GObjectRole::Gear))
                return true;
        return false;
    }
    return GList::MatchesFilter(filter);
}

// ---- Drawing --------------------------------------------------------------------------------

void GGroup::FillRegionOn(GDevice& device) {
    const GPen pen = GetEffectivePen();
    // The region is tested last, because that test builds it; pen and flag rule out many groups
    // before.
    if (!GObjectFillsRegion(pen) || !HasFlag(GOF_UNIT) || !HasClosedRegion())
        return;
    UpdateForOutput();
    device.SetFillColour(pen.fill);
    device.SetColour(pen.fill);
    device.FillRegion(m_region);
}

void GGroup::Draw(GDevice& device) {
    // The filling goes first so that the curves are drawn on top of it.
    FillRegionOn(device);
    const GObject* parent = Parent();
    const bool parentShown =
        !parent || parent->HasRole(GObjectRole::Plane) || GObjectIsShownAndDrawable(parent);
    const bool bold = DrawMode() == GDrawMode::DRAW_BOLD || DrawMode() == GDrawMode::DRAW_BOLD2;
    // Only a shown, pickable form in bold mode gets the special drawing: its children dimmed, then
    // the contours of its region in the group's own pen over them.
    if (!(IsDisplayed() && parentShown && HasFlag(GOF_PICKABLE) && bold && HasFlag(GOF_UNIT))) {
        GList::Draw(device);
        return;
    }
    const GPen pen = GetEffectivePen();
    const GDrawMode mode = GList::SetDrawMode(GDrawMode::DRAW_DIMMED);
    GList::Draw(device);
    // The old mode has to return, or the form would stay dimmed and fail the bold test at the next
    // drawing.
    GList::SetDrawMode(mode);
    GDrawRegionContours(device, m_region, pen);
}

void GDrawRegionContours(GDevice& device, const GeoBer& region, const GPen& pen) {
    for (const GeoSeg& contour : region.segments) {
        // Each contour starts from a fresh copy of the pen, so lightening one hole does not carry
        // over to the contours after it. A contour that runs clockwise about the region's normal
        // counts as a hole.
        GPen contourPen = pen;
        if (contour.Orientation(region.normal) < 0)
            contourPen.colour.Lighten();
        device.SwapPen(contourPen);
        device.DrawSegment(contour);
    }
}

void GGroup::Output(GDevice& device) {
    FillRegionOn(device);
    GList::Output(device);
}

// ---- Transforms -------------------------------------------------------------------------------

void GGroup::Move(const GeoVec3& vector) {
    if (GGroupTransformBlocked(this))
        return;
    GList::Move(vector);
    // The cached region moves along with the children, so it still fits them without being built
    // again. The other transforms follow the same pattern.
    for (GeoSeg& contour : m_region.segments)
        if (contour.curve)
            contour.curve->Translate(vector);
}

void GGroup::Mirror(const GeoGrd& line) {
    if (GGroupTransformBlocked(this))
        return;
    GList::Mirror(line);
    // The vertical plane through the line; GeoBer::MirrorInPlane reverses every reflected loop,
    // so outer contours stay counter-clockwise and holes clockwise.
    const GeoPlane plane = GeoPlaneFromPointNormal(line.origin, GeoVec3Cross(line.direction, gUnitZ));
    m_region.MirrorInPlane(plane);
}

void GGroup::Rotate(const GeoGrd& axis, double angle) {
    if (GGroupTransformBlocked(this))
        return;
    GList::Rotate(axis, angle);
    GeoBerRotateAboutAxis(m_region, angle, axis);
}

void GGroup::Scale(const GeoVec3& centre, double factor) {
    if (GGroupTransformBlocked(this))
        return;
    GList::Scale(centre, factor);
    m_region.ScaleAbout(centre, factor);
}

void GGroup::TransformByFrame(const GeoAxes& frame) {
    if (GGroupTransformBlocked(this))
        return;
    GList::TransformByFrame(frame);
    for (GeoSeg& contour : m_region.segments)
        if (contour.curve)
            contour.curve->TransformFromFrame(frame);
}

// ---- Picking ------------------------------------------------------------------------------------

GObject* GGroup::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (this == record.excludedFirst || this == record.excludedSecond || !GObjectIsShownAndDrawable(this))
        return nullptr;
    const bool closedWanted = (record.filterMask & 0x80000000u) != 0;
    const bool contourWanted = (record.filterMask & 0x40000000u) != 0;
    // Remembered to tell a hit made below this group from one already in the record, which must
    // not be claimed as this group's.
    GObject* const before = record.hitObject;
    GList::Pick(pickLine, tolerance, record);
    GObject* picked = record.hitObject != before ? record.hitObject : nullptr;

    if (HasFlag(GOF_UNIT)) {
        const GObject* parent = Parent();
        // When the enclosing form also answers the filter, this form leaves the contour pick to
        // it, so that the outermost suitable form is found. A parent whose filter bits are
        // 0x10000000 does not take the pick over.
        const bool outerAnswers = parent && parent->MatchesFilter(record.filterMask) &&
                                  parent->HasFlag(GOF_UNIT) && parent->FilterBits() != 0x10000000u;
        if (!outerAnswers) {
            BuildRegion();
            // A closed contour is judged by the first one and may have holes beside it; a plain
            // contour must be the only one.
            const bool test = (closedWanted && m_region.Count() > 0 && m_region.SegmentAt(0).IsClosed()) ||
                              (contourWanted && m_region.Count() == 1);
            if (test) {
                GeoVec3 nearest = gOrigin;
                const double distance = GeoBerDistanceToCurve(m_region, pickLine, nearest);
                if (tolerance > distance) {
                    // The true distance is tested against the tolerance, but a smaller one is
                    // recorded, so that the form wins over its own curve at the same place. With a
                    // pickUnit of 1, a distance of 0.5 is entered as 0.3.
                    HitListInsert(record, this, distance - 0.2 * record.pickUnit, nearest);
                    return this;
                }
            }
        }
    }
    // With this bit a hit on a direct child is passed up to the group; a hit deeper down is left
    // to the group that holds it. The advantage here is 0.1 of the pickUnit, so 0.5 becomes 0.4
    // and the group goes ahead of its child.
    if (picked && picked->Parent() == this && (record.filterMask & 0x20000000u) != 0) {
        HitListInsert(record, this, record.hitDistance - 0.1 * record.pickUnit, record.hitPoint);
        return this;
    }
    return picked;
}
