// The curve object: boxes, drawing with its render cache, transforms, picking, window selection
// and the arc parameter record.
#include "model/GSegment.h"

#include <array>
#include <cmath>

#include "kernel/GeoBox3.h"
#include "kernel/GeoEll.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKVoid.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GSelection.h"
#include "model/GStoreDevice.h"
#include "model/LocalizedText.h"

namespace {

// Counter of the default names "Kurve1", "Kurve2", ...; each document counts its own.
constexpr GNameCounter gSegmentNameCounter{1};

// The sampled box of a segment: at most 50 points at a chord of 2 % of the parameter length,
// grown by the same amount. The empty box for an invalid segment.
GBox2 SampledBox(const GeoSeg& segment) {
    GBox2 box;
    if (!segment.IsValid())
        return box;
    // For a parameter interval from 0 to 100 the step is 2, and the box of the sampled points is
    // grown by 2 as well. The margin makes up for the curve bulging past the samples between two
    // points.
    const double step = 0.02 * (segment.t1 - segment.t0);
    std::array<GeoVec3, 51> points;
    const int count = segment.Polygonize(5, 50, points.data(), step);
    if (count < 1)
        return box;
    box = GBox2FromPoint(points[0]);
    for (int i = 1; i < count; ++i)
        GBox2ExtendByPoint(box, points[i]);
    box.Grow(step);
    return box;
}

} // namespace

GColour GSegmentMarkerFill() {
    return CurrentDrawStyle().background;
}

// ---- Construction ------------------------------------------------------------------------

GSegment::GSegment(const GeoSeg& source, std::string_view name) : GObject(name) {
    AssignSegment(source);
}

// The member is made from the source directly: a default segment would first make a curve of
// its own only to drop it.
GSegment::GSegment(GeoSeg&& source, std::string_view name)
    : GObject(name),
      segment(source.curve ? std::move(source) : GeoSeg(0.0, 0.0, std::make_unique<GeoKVoid>())) {
    // This constructor does not pass through AssignSegment, so it has to mark the change itself.
    // The check for a missing curve is repeated in the initialiser for the same reason.
    MarkChanged();
}

// The render cache is not copied. The new object starts without one and builds its own at the
// first DrawCached.
GSegment::GSegment(const GSegment& other) : GObject(other), pickMark(other.pickMark) {
    AssignSegment(other.segment);
}

GSegment::~GSegment() = default;

void GSegment::AssignSegment(const GeoSeg& source) {
    // Assigning the segment to itself returns before MarkChanged, so it does not count as a
    // change.
    if (&source == &segment)
        return;
    MarkChanged();
    if (source.curve) {
        segment = source;
    } else {
        // A source without a curve is replaced by an empty segment on a GeoKVoid, because Move,
        // Rotate and other methods use segment.curve without testing it for null.
        segment = GeoSeg(0.0, 0.0, std::make_unique<GeoKVoid>());
    }
}

std::unique_ptr<GObject> GSegment::Clone() const {
    return std::unique_ptr<GObject>(new GSegment(*this));
}

bool GSegment::IsDeletable() const {
    // A member of a path cannot be deleted by itself. An object without a parent can.
    return !(Parent() != nullptr && Parent()->HasRole(GObjectRole::Path));
}

std::string GSegment::MakeDefaultName() {
    return BuildDefaultName(gTextNameSegment, gSegmentNameCounter);
}

void GSegment::SetDefaultName() {
    AssignDefaultName(gTextNameSegment, gSegmentNameCounter);
}

void GSegment::SetModified(bool) {
    GObject::SetModified(true);
    ReleaseRenderCache();
}

const GPen& GSegment::GetDefaultPen() const {
    // Only a closed curve in DRAW_BOLD2 mode takes the path pen. An open curve in that mode, and a
    // closed one in any other mode, keep the segment pen.
    const bool boldClosed = DrawMode() == GDrawMode::DRAW_BOLD2 && segment.IsClosed();
    return CurrentDrawStyle().Pen(boldClosed ? DrawStyleKind::Path : DrawStyleKind::Segment);
}

// ---- Boxes -------------------------------------------------------------------------------

GBox2 GSegment::SampledBoxIn(const GeoAxes& frame) {
    const GBox2 box = SampledBox(segment.TransformedCopy(frame));
    // SelectInRect tests the cached box instead of computing one, so the box set here decides
    // later window selections.
    SetCachedBox(box);
    StoreBox(box);
    return box;
}

GBox2 GSegment::ExactBoxIn(const GeoAxes& frame) {
    GBox2 box;
    if (segment.IsValid()) {
        const GeoBox3 exact = segment.TransformedCopy(frame).BoundingBox();
        // The z extent is dropped: both corners are put at z = 0.
        box = GBox2FromCorners({exact.xmin, exact.ymin, 0.0}, {exact.xmax, exact.ymax, 0.0});
        // The box is held in floats: rounded to the nearest one, an extreme point of a large
        // curve may fall outside it, and a pick or window at the curve's edge would miss it.
        // One step outward keeps every point of the curve inside.
        box.xmin = std::nextafter(box.xmin, -HUGE_VALF);
        // The size of this step grows with the coordinate. At 100000 the next float is
        // 100000.0078125, so the box gains less than a hundredth there and far less near the
        // origin.
        box.ymin = std::nextafter(box.ymin, -HUGE_VALF);
        box.xmax = std::nextafter(box.xmax, HUGE_VALF);
        box.ymax = std::nextafter(box.ymax, HUGE_VALF);
    }
    SetCachedBox(box);
    StoreBox(box);
    return box;
}

GBox2 GSegment::EndPointsBoxIn(const GeoAxes& frame) {
    const GeoSeg mapped = segment.TransformedCopy(frame);
    GBox2 box = GBox2FromPoint(mapped.StartPoint());
    GBox2ExtendByPoint(box, mapped.EndPoint());
    // Without the margin a horizontal or vertical line would have a box of no height or width. The
    // curve between its ends is not looked at, so the box fits only objects that stay between
    // them, as a line does.
    box.Grow(100.0 * gTolerance);
    SetCachedBox(box);
    return box;
}

GBox2 GSegment::GetBoxIn(const GeoAxes& frame) {
    // A hidden object answers with the empty box and leaves its cached box as it was.
    if (!IsDisplayed())
        return GBox2{};
    return SampledBoxIn(frame);
}

GBox2 GSegment::GetBox2D() {
    // Computed in the segment's own coordinates, without a frame, without regard to the display
    // state and without touching the cached box.
    return SampledBox(segment);
}

bool GSegment::MatchesFilter(uint64_t filter) const {
    // The low bits are tested first, so a filter of 0x200001 accepts an open curve, while 0x200000
    // alone accepts only a closed one.
    if ((filter & 0x1FFFFu) != 0)
        return true;
    return (filter & 0x200000u) != 0 && segment.IsClosed();
}

bool GSegment::IsFlatIn(const GeoPlane& plane) const {
    return segment.TransformedCopy(GetChildFrame()).LiesInPlane(plane);
}

// ---- Drawing -----------------------------------------------------------------------------

void GSegment::OutputCurve(GDevice& device) {
    const GPen pen = GetEffectivePen();
    device.SwapPen(pen);
    if (pen.fill.flag != 0 && segment.IsClosed())
        device.FillClosedSegment(segment);
    else
        device.DrawSegment(segment);
}

void GSegment::DrawEndMarks(GDevice& device) {
    // A closed curve gets no marks, since its start and end coincide.
    if (!GObjectIsShownAndDrawable(this) || !IsEmphasised() || segment.IsClosed())
        return;
    DrawPoints(device);
}

void GSegment::Draw(GDevice& device) {
    // The curve is output without a display test, so whoever calls Draw decides whether the object
    // is visible. The marks come second so that they lie on top of the curve.
    OutputCurve(device);
    DrawEndMarks(device);
}

void GSegment::DrawPoints(GDevice& device) {
    device.SetFillColour(GSegmentMarkerFill());
    device.DrawMarker(StartPoint());
    device.DrawMarker(EndPoint());
}

void GSegment::DrawCached(GDevice& device) {
    // The template records the curve only. The end marks depend on the emphasis and are drawn
    // afresh after each replay, so they need no new template when it changes.
    GRenderTemplate& drawing =
        GStoreDeviceCachedDrawing(renderCache, device, [this](GDevice& store) { OutputCurve(store); });
    device.SwapPen(GetEffectivePen());
    drawing.Replay(device);
    DrawEndMarks(device);
}

void GSegment::ReleaseRenderCache() {
    renderCache.reset();
}

// ---- Transforms --------------------------------------------------------------------------

void GSegment::Move(const GeoVec3& vector) {
    // The frozen test stands before the base call in the transforms below as well, so a frozen
    // object keeps both its base data and its curve.
    if (GObjectIsFrozen(this))
        return;
    GObject::Move(vector);
    segment.curve->Translate(vector);
    // Marking comes after the curve has changed and drops the render cache. Without it DrawCached
    // would go on replaying the old shape.
    SetModified(true);
}

void GSegment::TransformSelected(const TransformRequest& request) {
    if (GObjectIsFrozen(this))
        return;
    // With no handle dragged the curve stays as it is, but the object is still marked modified and
    // its cache dropped.
    if (DraggedHandles() == 0) {
        SetModified(true);
        return;
    }
    // Any dragged handle moves the whole curve here, whichever bit is set. Moving a single end is
    // the work of DragEndHandles.
    switch (request.kind) {
    case GDragMode::Move:
        segment.curve->Translate(request.moveVector);
        break;
    case GDragMode::Rotate:
        segment.curve->RotateAboutAxis(request.rotationAxis, request.rotationAngle);
        break;
    case GDragMode::Scale:
        segment.Scale(request.scaleCentre, request.scaleFactor);
        break;
    }
    SetModified(true);
}

uint32_t GSegment::DraggedHandles() const {
    // The pick mark is read as handle bits: kPickCurve is 3, which is start and end together, so a
    // curve picked between its ends drags both. A pick mark of 1 with a selected bit of 2 also
    // gives 3, as far as the selectable mask allows.
    return SelectableMask() & (static_cast<uint32_t>(pickMark) | SelectedBits());
}

GeoVec3 GSegment::DraggedPoint(const TransformRequest& request, GeoVec3 point) {
    switch (request.kind) {
    case GDragMode::Move:
        return point + request.moveVector;
    case GDragMode::Rotate:
        return GeoVec3RotateAboutAxis(point, request.rotationAngle, request.rotationAxis);
    case GDragMode::Scale:
        return GeoVec3ScaleAbout(point, request.scaleFactor, request.scaleCentre);
    }
    return point;
}

GeoSeg GSegment::WholeObjectDragged(const TransformRequest& request) {
    // The transform is applied to a copy because SetContour compares the result with the old
    // segment. Changed in place, the two would be equal and neither the modified mark nor the
    // group's notice would follow.
    GeoSeg moved(segment);
    switch (request.kind) {
    case GDragMode::Move:
        // The qualified call reaches the base version alone. The override of this class would move
        // the segment too.
        GObject::Move(request.moveVector);
        moved.curve->Translate(request.moveVector);
        break;
    case GDragMode::Rotate:
        GObject::Rotate(request.rotationAxis, request.rotationAngle);
        moved.Rotate(request.rotationAxis, request.rotationAngle);
        break;
    case GDragMode::Scale:
        GObject::Scale(request.scaleCentre, request.scaleFactor);
        moved.Scale(request.scaleCentre, request.scaleFactor);
        break;
    }
    return moved;
}

void GSegment::Mirror(const GeoGrd& line) {
    if (GObjectIsFrozen(this))
        return;
    GObject::Mirror(line);
    // The mirror plane stands upright on the line.
    const GeoPlane plane = GeoPlaneFromPointNormal(line.origin, GeoVec3Cross(line.direction, gUnitZ));
    // A line through the origin along X gives a normal along Y, so the point (2, 3, 0) goes to (2,
    // -3, 0). The line must not run parallel to Z, where the cross product is zero.
    segment.curve->MirrorInPlane(plane);
    SetModified(true);
}

void GSegment::Rotate(const GeoGrd& axis, double angle) {
    if (GObjectIsFrozen(this))
        return;
    GObject::Rotate(axis, angle);
    segment.curve->RotateAboutAxis(axis, angle);
    SetModified(true);
}

void GSegment::Scale(const GeoVec3& centre, double factor) {
    if (GObjectIsFrozen(this))
        return;
    GObject::Scale(centre, factor);
    // Scaling goes through the segment and not the curve alone, because the interval has to follow
    // the size. A half circle of radius 5 runs over 5 pi; at factor 2 it needs 10 pi.
    segment.Scale(centre, factor);
    SetModified(true);
}

void GSegment::TransformByFrame(const GeoAxes& frame) {
    if (GObjectIsFrozen(this))
        return;
    GObject::TransformByFrame(frame);
    segment.curve->TransformFromFrame(frame);
    SetModified(true);
}

void GSegment::Reverse() {
    // The curve is re-based at t0 + t1 and turned round, so the same interval runs from the old
    // end to the old start, also for a trimmed segment that does not start at 0.
    segment.Reverse();
    SetModified(true);
}

// ---- Picking and selection ---------------------------------------------------------------

GObject* GSegment::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    // A rejected candidate returns before PickSnap, so its pick mark keeps the value of an earlier
    // pick.
    if (!IsPickCandidate(record))
        return nullptr;
    return PickSnap(pickLine, tolerance, record);
}

GObject* GSegment::PickSnap(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    pickMark = kPickNone;
    SnapQuery query;
    query.pickLine = pickLine;
    query.tolerance = tolerance;
    query.context = &record;
    query.startValue = 0.0;
    query.markOnly = true;
    const SnapResult result = FindSnapPoint(query);
    pickMark = static_cast<int32_t>(result.pickMark);
    return result.found ? result.object : nullptr;
}

bool GSegment::PrepareWindowSelection() {
    // Cleared even when the object is then refused. DraggedHandles joins the pick mark with the
    // selected bits, so a mark left from an earlier pick would add a handle to the next drag.
    pickMark = kPickNone;
    return GObjectIsShownAndDrawable(this) && IsDisplayed() && !HasFlag(GOF_FOREIGN_PLANE);
}

GSegment::EndsInWindow GSegment::EndPointsIn(const SelectionBox& box) const {
    // Only the ends are tested: mapping them alone spares a copy of the curve per object.
    const GeoAxes& frame = box.FrameOf(*this);
    return {box.ContainsPoint(GeoVec3ToGlobal(segment.StartPoint(), frame)),
            box.ContainsPoint(GeoVec3ToGlobal(segment.EndPoint(), frame))};
}

void GSegment::SelectInRect(SelectionBox& box) {
    if (!PrepareWindowSelection())
        return;
    // The cached box must lie in the window, so one of the box methods has to have run since the
    // last change. All bits are passed on, and DraggedHandles later cuts the selection down to the
    // selectable ones.
    if (box.Contains(GetCachedBox()))
        box.Apply(this, 0xFFFFFFFFu, box.mode);
}

void GSegment::DragEndHandles(const TransformRequest& request) {
    if (GObjectIsFrozen(this))
        return;
    GeoSeg moved;
    // Dragging end 2 of a line from (0, 0) to (10, 0) by (0, 5) builds a new line from (0, 0) to
    // (10, 5). Cases 1 and 2 always produce a straight line, so this method suits only objects
    // that are one.
    switch (DraggedHandles()) {
    case 1:
        moved = GeoSegMakeLine(DraggedPoint(request, StartPoint()), EndPoint());
        break;
    case 2:
        moved = GeoSegMakeLine(StartPoint(), DraggedPoint(request, EndPoint()));
        break;
    case 3:
        moved = WholeObjectDragged(request);
        break;
    default:
        return;
    }
    // An invalid result is not taken over and the old segment stays.
    if (moved.IsValid())
        SetContour(moved);
}

void GSegment::SelectEndsInRect(SelectionBox& box) {
    if (!PrepareWindowSelection())
        return;
    const EndsInWindow inside = EndPointsIn(box);
    // The bits match the handle codes: only the end inside gives 2, both inside give 3, which
    // DragEndHandles takes as a move of the whole object.
    if (inside.start || inside.end)
        box.Apply(this, (inside.start ? 1u : 0u) | (inside.end ? 2u : 0u), box.mode);
}

void GSegment::SetContour(const GeoSeg& contour) {
    if (&contour == &segment)
        return;
    // The comparison needs the old segment and so precedes the assignment. An equal contour is
    // still assigned, but without the modified mark and without telling the group.
    if (!segment.Equals(contour)) {
        SetModified(true);
        if (GObject* group = GObjectParentGroup(this))
            group->ChildChanged(this);
    }
    AssignSegment(contour);
}

// ---- Arc parameters ----------------------------------------------------------------------

int GSegment::GetCircleParams(ArcParams& params) const {
    const int type = segment.CurveType();
    if (type == CURVE_CIRCLE) {
        const double r = segment.Radius();
        const GeoVec3 centre = segment.Center();
        // The parameters of a circle are arc lengths, so dividing by the radius gives angles: with
        // r = 5 a parameter of 10 becomes 2 radians. Both semi-axes are set to the radius.
        params = ArcParams{centre.x, centre.y, 0.0, r, r, 0.0, segment.t0 / r, segment.t1 / r};
        return 8;
    }
    if (type == CURVE_ELLIPSE) {
        const auto& ellipse = static_cast<const GeoEll&>(segment.Curve());
        // The mean radius, offset included, turns parameters into angles. Semi-axes 6 and 4 with
        // offset 1 give m = 6, so a parameter of 12 with phase 0 becomes 2 radians.
        const double m = 0.5 * (ellipse.semiAxisA + ellipse.semiAxisB) + ellipse.offset;
        // The direction angle of the major axis: 0, pi/2 or 3pi/2 for an axis along Y (or a
        // zero one), otherwise atan2.
        const GeoVec3& u = ellipse.frame.xAxis;
        const double rotation = GeoAngleOf(u.y, u.x);
        params = ArcParams{ellipse.frame.origin.x,
                           ellipse.frame.origin.y,
                           rotation,
                           ellipse.semiAxisA,
                           ellipse.semiAxisB,
                           ellipse.offset,
                           (segment.t0 + ellipse.phase) / m,
                           (segment.t1 + ellipse.phase) / m};
        return 8;
    }
    return 0;
}

void GSegment::SetEllipseParams(const ArcParams& params) {
    // This has to be the same mean radius as in GetCircleParams, or angles read there would give
    // another arc. With m = 6 an end angle of 2 becomes the parameter 12. For a circle's record,
    // with equal axes and no offset, m is the radius.
    const double m = 0.5 * (params.semiAxisA + params.semiAxisB) + params.offset;
    AssignSegment(GeoSegMakeEllipseArcXY(params.centreX, params.centreY, params.rotation, params.semiAxisA,
                                         params.semiAxisB, params.offset, params.startAngle * m,
                                         params.endAngle * m));
}
