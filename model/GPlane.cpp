// The drawing plane: frame, boxes, drawing through the frame, the axes-symbol handles and their
// drags, and the plane's own groups.
#include "model/GPlane.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kernel/GeoGrd.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/GPickHits.h"
#include "model/GRoot.h"
#include "model/LocalizedText.h"

namespace {

// MakeDefaultName and SetDefaultName draw on this one counter.
constexpr GNameCounter gPlaneNameCounter{1};

// The handle bit of the hit list's second mask word, and the category the handle hits get.
constexpr uint64_t kHandleMaskBit = 0x100000000ull;
constexpr uint64_t kObjectKindBits = 0xFFF;

// The handle kind of a symbol point, given the axis the last axis drag aligned; None for the
// points that are no handle or whose rotation is not offered.
GPlaneHandle HandleOfPoint(int index, uint16_t axis) {
    switch (index) {
    case 2:
        return GPlaneHandle::Origin;
    case 3:
        return GPlaneHandle::XTip;
    case 1:
        return GPlaneHandle::YTip;
    case 19:
        return GPlaneHandle::ZTip;
    // An arc turns its axis about a different one, so each pair of points excludes its own axis.
    // After an X-tip drag (axis 1), points 26 and 27 give YArc, 33 and 40 give ZArc, and 20 and 34
    // give None. With axis 0 no arc is offered.
    case 20:
    case 34:
        return axis == kPlaneAxisY || axis == kPlaneAxisZ ? GPlaneHandle::XArc : GPlaneHandle::None;
    case 26:
    case 27:
        return axis == kPlaneAxisX || axis == kPlaneAxisZ ? GPlaneHandle::YArc : GPlaneHandle::None;
    case 33:
    case 40:
        return axis == kPlaneAxisX || axis == kPlaneAxisY ? GPlaneHandle::ZArc : GPlaneHandle::None;
    default:
        return GPlaneHandle::None;
    }
}

// The result 0.0 stands for "no container or no current device"; GetBoxIn then keeps the handle
// size it had.
double DeviceMarkUnit(const GObject& object) {
    const GModelContainer* container = GObjectKernova(&object);
    const GDevice* device = container ? container->CurrentDevice() : nullptr;
    return device ? device->GetMarkUnit() : 0.0;
}

} // namespace

GPlane::GPlane(const GeoAxes& frame, std::string_view name, bool expanded)
    : GList(name, expanded), m_frame(frame) {}

// The group ids are copied as they stand, so the copy starts with the source's values. Notify
// swaps them when an id replacement is announced.
GPlane::GPlane(const GPlane& other)
    : GList(other), m_giudeID(other.m_giudeID), m_draftID(other.m_draftID), m_camID(other.m_camID),
      m_scale(other.m_scale), m_handleSize(other.m_handleSize), m_handleKind(other.m_handleKind),
      m_handleAxis(other.m_handleAxis), m_frame(other.m_frame) {
    SetState(GSF_EXPANDED, other.HasState(GSF_EXPANDED));
}

std::unique_ptr<GObject> GPlane::Clone() const {
    // The copy constructor is protected, so std::make_unique could not reach it. It brings no
    // children, which is why they are cloned in a separate step.
    auto copy = std::unique_ptr<GPlane>(new GPlane(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

std::string GPlane::MakeDefaultName() {
    return BuildDefaultName(gTextNamePlane, gPlaneNameCounter);
}

void GPlane::SetDefaultName() {
    AssignDefaultName(gTextNamePlane, gPlaneNameCounter);
}

GPlane* GObjectAsPlane(GObject* object) {
    return dynamic_cast<GPlane*>(object);
}

// ---- The plane's groups -----------------------------------------------------------------------

template <class Make, class Place> GGroup& GPlane::GroupById(uint64_t& id, Make make, Place place) {
    // An id that leads to nothing, or to an object that is not a GGroup, counts as missing, and a
    // new group then overwrites the id.
    if (auto* group = dynamic_cast<GGroup*>(FindById(id)))
        return *group;
    std::unique_ptr<GGroup> group = make();
    group->NewId(false);
    id = group->GetId();
    // The reference is taken before the move, because the unique_ptr is empty afterwards while the
    // group itself stays at its address.
    GGroup& placed = *group;
    place(std::move(group));
    return placed;
}

GGroup& GPlane::GuidesGroup() {
    return GroupById(
        m_giudeID,
        [] {
            auto group = std::make_unique<GGroup>(std::string(gTextNameGuides.Text()));
            group->SetFlags(GOF_FIXED, true);
            group->SetFlags(GOF_RIGID, false);
            return group;
        },
        [this](std::unique_ptr<GGroup> group) { InsertOwnedBefore(std::move(group)); });
}

GGroup& GPlane::DraftGroup() {
    return GroupById(
        m_draftID, [] { return std::make_unique<GGroup>(std::string(gTextNameDraft.Text())); },
        [this](std::unique_ptr<GGroup> group) { InsertOwnedAfter(std::move(group)); });
}

GGroup& GPlane::CamGroup() {
    return GroupById(
        m_camID, [] { return std::make_unique<GGroup>(std::string(gTextNameCnc.Text())); },
        [this](std::unique_ptr<GGroup> group) { InsertOwnedAfter(std::move(group)); });
}

void GPlane::SetGuidesGroupId(uint64_t id) {
    // The search starts at the top of the model, not at this plane. An id that names no group
    // leaves both the stored id and the change mark alone.
    GObject* top = Top();
    if (dynamic_cast<GGroup*>(top->FindById(id))) {
        m_giudeID = id;
        MarkChanged();
    }
}

GeoPlane GPlane::CarrierPlane() const {
    return GeoPlaneFromPointNormal(m_frame.origin, m_frame.zAxis);
}

// ---- Notification, pens, boxes and view state ------------------------------------------------

void GPlane::Notify(const GNotification& notification) {
    if (notification.code == GNotifyCode::NOTIFY_REPLACE_ID) {
        // The loop goes over pointers so that the members themselves are rewritten, not copies of
        // them.
        for (uint64_t* id : {&m_giudeID, &m_draftID, &m_camID})
            notification.ReplaceIn(*id);
    }
    GList::Notify(notification);
}

const GPen& GPlane::GetDefaultPen() const {
    const bool active = HasDisplay(GDF_IS_ACTIVE_PLANE);
    return CurrentDrawStyle().Pen(active ? DrawStyleKind::ActivePlane : DrawStyleKind::Plane);
}

GBox2 GPlane::GetBoxIn(const GeoAxes& frame) {
    if (!IsDisplayed())
        return GBox2{};
    const GeoAxes composed = GeoAxesComposeCopy(m_frame, frame);
    // The children's box is not cached on its own: caching it and then the box with the symbol
    // would change the cached box twice on every call, each change renewing the change stamps
    // up to the root.
    GBox2 box = GatherBoxIn(composed);
    // With a mark unit of 0.5 the handle size becomes 3.0. DrawAxesSymbol uses the same factor 6,
    // and Pick scales its points by the stored result, so box, drawing and picking must change
    // together.
    if (const double markUnit = DeviceMarkUnit(*this); markUnit != 0.0)
        m_handleSize = 6.0 * markUnit;
    // The box holds the whole axes symbol at its handle size, whose arrow heads and letters
    // stand beside the axes (a little behind the origin too), so that the box search of a pick
    // finds the handles of a plane with no children.
    for (const GeoVec3& unit : GDeviceAxesSymbolPoints())
        GBox2ExtendByPoint(box, GeoVec3ToGlobal(unit * m_handleSize, composed));
    // The symbol's size follows the view; the children's part of the box renewed the stamps
    // itself when a child changed.
    SetViewCachedBox(box);
    return box;
}

GDrawMode GPlane::SetDrawMode(GDrawMode mode) {
    const GDrawMode previous = GObject::SetDrawMode(mode);
    // Only the normal mode is passed down; any other mode stays on the plane itself. The returned
    // mode is the plane's own, so restoring it does not bring back what the children had.
    if (mode == GDrawMode::DRAW_NORMAL)
        ForEachChild([](GObject* child) { child->SetDrawMode(GDrawMode::DRAW_NORMAL); });
    return previous;
}

void GPlane::UpdateViewState(const GObject* activePlane, uint64_t filter) {
    // With no active plane this flag is set on the plane while GDF_IS_ACTIVE_PLANE is cleared: its
    // handles can be picked, yet it takes the ordinary plane pen. With another plane active both
    // are off, and the symbol is drawn dimmed.
    SetFlags(GOF_ACTIVE_PLANE, !activePlane || activePlane == this);
    SetDisplay(GDF_IS_ACTIVE_PLANE, activePlane == this);
    // While another plane is active, this one stays visible only if the filter asks for handles.
    SetFlags(GOF_VIEW_VISIBLE, !activePlane || activePlane == this || (filter & kHandleMaskBit) != 0);
    GList::UpdateViewState(activePlane, filter);
}

bool GPlane::MatchesFilter(uint64_t filter) const {
    return GList::MatchesFilter(filter) || (filter & kObjectKindBits) != 0;
}

bool GPlane::IsFlatIn(const GeoPlane& plane) const {
    // The frame is composed up through all parents, so the given plane has to be in the outermost
    // coordinates, not in this plane's own.
    const GeoAxes frame = GetChildFrame();
    return std::fabs(GeoPlaneDistanceToPoint(plane, frame.origin)) < GeoFineTolerance() &&
           GeoVec3IsParallel(frame.zAxis, plane.normal);
}

GeoAxes GPlane::GetChildFrame() const {
    if (!Parent())
        return m_frame;
    // The recursion ends at an object without a parent. For unrotated frames, an origin of (1,0,0)
    // inside a parent at (0,2,0) comes out as (1,2,0).
    return GeoAxesComposeCopy(m_frame, Parent()->GetChildFrame());
}

// ---- Drawing --------------------------------------------------------------------------------------

void GPlane::DrawAxesSymbol(GDevice& device) {
    GPen pen = GetDefaultPen();
    if (!HasFlag(GOF_ACTIVE_PLANE)) {
        pen.colour = CurrentDrawStyle().dimmedColour;
        pen.fill = GColour();
    } else if (IsEmphasised()) {
        // The clamp gives an emphasised plane a width index from 5 to 9 whatever the style says: 0
        // becomes 5, 4 becomes 6 and 9 stays 9. The result always fits the four-bit width field.
        pen.SetLineWidth(std::clamp(pen.LineWidth() + 2, 5, 9));
    }
    device.SwapPen(pen);
    // Stored on every draw so that the next pick tests the handles at the size they have on
    // screen.
    m_handleSize = 6.0 * device.GetMarkUnit();
    // The variants show the rotation arcs that the next drag offers; the default plane and a
    // frozen active plane show none.
    int variant = 0;
    const bool frozenActive = GObjectIsFrozen(this) && HasDisplay(GDF_IS_ACTIVE_PLANE);
    // The axis values are single bits set by the tip drags in TransformSelected: a Z-tip drag
    // leads to variant 4, and an origin move, which clears the axis, to variant 1.
    if (DrawMode() == GDrawMode::DRAW_BOLD && GetId() != kBasePlaneId && !frozenActive) {
        if (m_handleAxis & kPlaneAxisZ)
            variant = 4;
        else if (m_handleAxis & kPlaneAxisY)
            variant = 3;
        else if (m_handleAxis & kPlaneAxisX)
            variant = 2;
        else
            variant = 1;
    }
    device.DrawSymbolMark(m_frame, variant);
}

GeoAxes GPlane::ContentFrameIn(const GeoAxes& outer) const {
    GeoAxes content = GeoAxesComposeCopy(m_frame, outer);
    // Normalising after the composition drops any scale of the outer frame. With outer axes of
    // length 2 and a content scale of 0.5, the content axes have length 0.5, not 1.
    GeoAxesNormalize(content);
    GeoAxesScaleAxes(content, m_scale);
    return content;
}

void GPlane::Draw(GDevice& device) {
    // The symbol is placed by m_frame, which is relative to the outer view frame, so it has to be
    // drawn before the view frame is switched to the content.
    DrawAxesSymbol(device);
    const GeoAxes kept = device.GetViewFrame();
    device.SetViewFrameOnly(ContentFrameIn(kept));
    GList::Draw(device);
    // The outer frame is put back so that whatever is drawn after this plane is not placed inside
    // it.
    device.SetViewFrameOnly(kept);
}

void GPlane::Output(GDevice& device) {
    const GeoAxes kept = device.GetViewFrame();
    // Output places the children by the plane's frame alone and emits no axes symbol.
    device.SetViewFrameOnly(GeoAxesComposeCopy(m_frame, kept));
    GList::Output(device);
    device.SetViewFrameOnly(kept);
}

void GPlane::DrawCached(GDevice& device) {
    DrawAxesSymbol(device);
    const GeoAxes kept = device.GetViewFrame();
    device.SetViewFrameOnly(GeoAxesComposeCopy(m_frame, kept));
    GList::DrawCached(device);
    device.SetViewFrameOnly(kept);
}

void GPlane::SelectInRect(SelectionBox& box) {
    ForEachChild([&](GObject* child) { child->SelectInRect(box); });
}

// ---- Handles --------------------------------------------------------------------------------------

GObject* GPlane::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    // Reset before any early return, so that a pick that misses the handles cannot leave an old
    // one for the next drag.
    m_handleKind = static_cast<int16_t>(GPlaneHandle::None);
    GObject* const before = record.hitObject;
    // Children are stored in the plane's coordinates, so the line is brought into them; the handle
    // test below uses the untransformed line.
    GList::Pick(pickLine.TransformedToLocal(m_frame), tolerance, record);
    GObject* const childHit = record.hitObject != before ? record.hitObject : nullptr;
    if (!IsDisplayed() || !GObjectIsShownAndDrawable(this) || !HasFlag(GOF_ACTIVE_PLANE))
        return childHit;
    const std::span<const GeoVec3, 41> unitPoints = GDeviceAxesSymbolPoints();
    // The default plane offers only its origin: it is never turned.
    const bool originOnly = GetId() == kBasePlaneId;
    int hitIndex = -1;
    // Starting at the tolerance with a strict comparison means that a point exactly at the
    // tolerance is missed, and that of equally near points the lowest index wins.
    double hitDistance = tolerance;
    GeoVec3 handlePoint;
    for (int i = originOnly ? 2 : 0; i < (originOnly ? 3 : 41); ++i) {
        const GeoVec3 p = GeoVec3ToGlobal(unitPoints[static_cast<size_t>(i)] * m_handleSize, m_frame);
        const double distance = pickLine.DistanceTo(p);
        if (distance < hitDistance) {
            hitDistance = distance;
            hitIndex = i;
            handlePoint = p;
        }
    }
    if (hitIndex < 0)
        return childHit;
    // Without a handle request, a hit on the symbol away from the origin yields the point where
    // the pick line meets the plane, not the symbol point.
    GeoVec3 point = hitIndex == 2 ? handlePoint : GeoPlaneIntersectLine(CarrierPlane(), pickLine);
    uint64_t category = 0;
    if ((record.filterMask & kHandleMaskBit) != 0 && !GGroupTransformBlocked(this)) {
        point = handlePoint;
        category = kHandleMaskBit;
        // The kind can still be None here, for a symbol point that is no handle or an arc that is
        // not offered; a drag then does nothing.
        m_handleKind = static_cast<int16_t>(HandleOfPoint(hitIndex, m_handleAxis));
    }
    if ((record.filterMask & (kObjectKindBits | kHandleMaskBit)) != 0)
        HitListInsert(record, this, hitDistance - 0.5 * record.pickUnit, point, category);
    return this;
}

void GPlane::TransformSelected(const TransformRequest& request) {
    if (GGroupTransformBlocked(this))
        return;
    // The mark is set before the drag is worked out, so an arc drag that ends up leaving the frame
    // alone still counts as a change.
    if (static_cast<GPlaneHandle>(m_handleKind) != GPlaneHandle::None)
        MarkChanged();
    const GeoVec3 origin = m_frame.origin;
    switch (static_cast<GPlaneHandle>(m_handleKind)) {
    case GPlaneHandle::Origin:
        m_frame.origin = origin + request.moveVector;
        // Moving the origin forgets the aligned axis, so no rotation arcs are offered until a tip
        // is dragged again.
        m_handleAxis = 0;
        return;
    case GPlaneHandle::XTip:
        GeoAxesAlignXTo(m_frame, request.targetPoint - origin);
        // The aligned axis becomes the fixed axis of a following arc drag, which turns one of the
        // other two.
        m_handleAxis = kPlaneAxisX;
        return;
    case GPlaneHandle::YTip:
        GeoAxesAlignYTo(m_frame, request.targetPoint - origin);
        m_handleAxis = kPlaneAxisY;
        return;
    case GPlaneHandle::ZTip:
        GeoAxesAlignZTo(m_frame, request.targetPoint - origin);
        m_handleAxis = kPlaneAxisZ;
        return;
    case GPlaneHandle::XArc:
    case GPlaneHandle::YArc:
    case GPlaneHandle::ZArc:
        RotateByArcHandle(request);
        return;
    case GPlaneHandle::None:
        return;
    }
}

void GPlane::RotateByArcHandle(const TransformRequest& request) {
    const GeoVec3 origin = m_frame.origin;
    const GeoVec3 x = m_frame.xAxis;
    const GeoVec3 y = m_frame.yAxis;
    const GeoVec3 z = m_frame.zAxis;
    // HandleOfPoint yields arc kinds only for a set axis, so the last case normally means Z.
    const GeoVec3 fixed = m_handleAxis == kPlaneAxisX ? x : m_handleAxis == kPlaneAxisY ? y : z;
    const GeoPlane rotationPlane = GeoPlaneFromPointNormal(origin, fixed);
    const GeoVec3 projected =
        request.projectionMode == 1
            ? request.targetPoint - fixed * GeoVec3Dot(request.targetPoint - origin, fixed)
            : GeoPlaneIntersectLine(rotationPlane, request.pickLine);
    const GeoVec3 d = projected - origin;
    GeoVec3 xDirection;
    GeoVec3 hint;
    // Each case supplies an X direction and a Y hint that keep the fixed axis in place and the
    // frame right-handed. For XArc about Z with d = (0,1,0), the hint is z × d = (-1,0,0), a
    // quarter turn about Z.
    switch (static_cast<GPlaneHandle>(m_handleKind)) {
    case GPlaneHandle::XArc: // X follows d about Y or Z
        xDirection = d;
        hint = m_handleAxis == kPlaneAxisY ? y : GeoVec3Cross(z, d);
        break;
    case GPlaneHandle::YArc: // Y follows d about X or Z
        xDirection = m_handleAxis == kPlaneAxisX ? x : GeoVec3Cross(d, z);
        hint = d;
        break;
    default: // Z follows d about X or Y
        xDirection = m_handleAxis == kPlaneAxisX ? x : GeoVec3Cross(y, d);
        hint = m_handleAxis == kPlaneAxisX ? GeoVec3Cross(d, x) : y;
        break;
    }
    // A target on the fixed axis (or an undefined one) gives no direction: the frame stays.
    if (!GeoVec3IsValid(projected) || GeoVec3NearlyEqual(xDirection, gZeroVector) ||
        GeoVec3NearlyEqual(hint, gZeroVector))
        return;
    m_frame = GeoAxesFromXY(origin, xDirection, hint);
}

void GPlane::ActivateEnclosingPlane(GModelContainer& container) {
    // An active plane that is already set is never replaced here.
    if (!container.HasNoActivePlane())
        return;
    if (auto* enclosing = GObjectAs<GPlane>(GObjectContainingPlane(this)))
        container.SetActivePlane(enclosing);
}

void GPlane::DeactivateIfActive() {
    if (!IsEmphasised())
        return;
    if (GModelContainer* container = GObjectKernova(this))
        container->SetActivePlane(nullptr);
}

void GListClearPlaneFlags(GObject& list) {
    if (GPlane* plane = GObjectAsPlane(&list))
        plane->ClearHandleAxis();
    // The walk enters every child, not just planes, because a plane may sit deeper inside an
    // object that is none.
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        GListClearPlaneFlags(*child);
}
