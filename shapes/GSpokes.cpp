// The spokes form: windows, handles, guides and construction lines.
#include "shapes/GSpokes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"

namespace {

// The corner of a spoke edge of the half width at the radius (on the +y side).
GeoVec3 EdgeCorner(double radius, double width) {
    // By Pythagoras the corner lies on the circle with y at half the width: radius 5 and width 6
    // give (4, 3). The lower bound of 0 keeps the root real when half the width exceeds the
    // radius.
    return {std::sqrt(std::max(0.0, radius * radius - 0.25 * width * width)), 0.5 * width, 0.0};
}

// Where the lines through a-b and c-d cross (in the plane); none for parallel lines.
std::optional<GeoVec3> LineCrossing(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c, const GeoVec3& d) {
    const GeoVec3 r = b - a;
    const GeoVec3 s = d - c;
    const double denominator = r.x * s.y - r.y * s.x;
    // The denominator is the cross product of the two directions, so an edge of no length counts
    // as parallel too.
    if (GeoAbsBelow(denominator, GeoFineTolerance() * GeoFineTolerance()))
        return std::nullopt;
    // Solves a + r t = c + s u for t by crossing both sides with s. For a (0, 0), b (2, 0), c (1,
    // 1), d (1, -1) it is -2 / -4 = 0.5, the point (1, 0). As t is not bounded, the crossing may
    // lie beyond either segment.
    const double t = ((c.x - a.x) * s.y - (c.y - a.y) * s.x) / denominator;
    return a + r * t;
}

} // namespace

GSpokes::GSpokes(std::string_view name) : GObjectClass(name) {}

// The radii are sorted by magnitude but the widths are not: r1 = -30 and r2 = 10 give ri = 10 and
// ra = 30, and innerWidth still belongs to ri. The spoke count is not a parameter here, so the
// build uses the member's initial value.
GSpokes::GSpokes(const GeoAxes& frame, double r1, double r2, double innerWidth, double outerWidth,
                 double cornerRadius, std::string_view name)
    : GObjectClass(frame, name), ri(std::min(std::fabs(r1), std::fabs(r2))),
      ra(std::max(std::fabs(r1), std::fabs(r2))), wi(std::fabs(innerWidth)), wa(std::fabs(outerWidth)),
      rad(std::fabs(cornerRadius)) {
    BuildShape();
}

GSpokes::GSpokes(const GSpokes& other)
    : GObjectClass(other), ri(other.ri), ra(other.ra), wi(other.wi), wa(other.wa), rad(other.rad) {
    BuildShape();
}

GSpokes::Params GSpokes::GetParams() const {
    return {num, ri, ra, wi, wa, rad};
}

// The values are stored even when the count is refused. The result is read after BuildShape
// because the count is judged there.
bool GSpokes::SetParams(const Params& params) {
    num = params.num;
    ri = std::min(std::fabs(params.ri), std::fabs(params.ra));
    ra = std::max(std::fabs(params.ri), std::fabs(params.ra));
    wi = std::fabs(params.wi);
    wa = std::fabs(params.wa);
    rad = std::fabs(params.rad);
    BuildShape();
    return !CountRefused();
}

// The limit is the chord of one pitch: 6 spokes at radius 10 allow 2 * 10 * sin(30 degrees) = 10,
// so a width of 14 is cut to 10. The cut value is just returned; wi and wa keep what was entered,
// and the full width comes back when the radius grows or the count falls.
double GSpokes::LimitedWidth(double width, double radius) const {
    // Neighbouring spokes touch at the radius when their half widths take up half a pitch
    // angle each; one or two spokes are bounded by the diameter only.
    const double limit = 2.0 * std::fabs(radius) * std::sin(std::numbers::pi / std::max<uint32_t>(num, 2));
    return std::clamp(std::fabs(width), 0.0, limit);
}

// Builds one window in local coordinates, between the spoke on the +x axis and the next one
// counter-clockwise, rounds its corners and repeats it around the centre. The region therefore
// holds the openings, not the spokes.
void GSpokes::BuildShape() {
    MarkChanged();
    if (!AcceptCount(num))
        return;
    const double fine = GeoFineTolerance();
    // Also keeps the later divisions by num and ra away from zero.
    if (num == 0 || std::fabs(ra) < fine) {
        SetEmptyRegion();
        return;
    }
    if (ri > ra)
        std::swap(ri, ra);
    const double innerWidth = LimitedWidth(wi, ri);
    const double outerWidth = LimitedWidth(wa, ra);
    const double pitch = 2.0 * std::numbers::pi / num;
    const GeoVec3 a = EdgeCorner(ri, innerWidth);
    const GeoVec3 b = EdgeCorner(ra, outerWidth);
    // The lower corners of the first spoke turned by one pitch are the facing edge of the next
    // spoke. With 4 spokes, ra = 5 and a width of 6, b is (4, 3) and e is (4, -3) turned by 90
    // degrees, (3, 4).
    const GeoVec3 e = GeoVec3RotatedXY({b.x, -b.y, 0}, pitch);
    const GeoVec3 f = GeoVec3RotatedXY({a.x, -a.y, 0}, pitch);
    // The window is open at a radius when the next spoke's edge lies further round the circle
    // than this spoke's edge (angles along the circle, counter-clockwise).
    const double outerGap = ra * (pitch - 2.0 * std::asin(std::min(1.0, 0.5 * outerWidth / ra)));
    // A hub radius of practically zero counts as closed, which also avoids dividing by it.
    const double innerGap =
        ri > fine ? ri * (pitch - 2.0 * std::asin(std::min(1.0, 0.5 * innerWidth / ri))) : 0.0;
    const bool outerOpen = outerGap > fine;
    const bool innerOpen = innerGap > fine;
    // The spokes touch at both circles, so no window is left between them.
    if (!outerOpen && !innerOpen) {
        SetEmptyRegion();
        return;
    }
    // Where the edges meet before a circle, the window ends in their crossing.
    const GeoVec3 crossing = LineCrossing(a, b, e, f).value_or(outerOpen ? a : b);
    // LimitedWidth lets a gap close but not overlap, so at a closed circle the two corners meet: 6
    // spokes at ri = 10 with the width cut to 10 take 30 degrees on either side, the whole pitch
    // of 60.
    const GeoVec3 edgeStart = innerOpen ? a : crossing;
    const GeoVec3 edgeEnd = outerOpen ? b : crossing;
    const GeoVec3 nextStart = outerOpen ? e : crossing;
    const GeoVec3 nextEnd = innerOpen ? f : crossing;
    std::vector<GeoSeg> chain;
    // The contour runs out along this spoke, counter-clockwise on the outer circle, in along the
    // next spoke and clockwise on the inner circle. The opposite normals of the two arcs keep it
    // in one sense.
    chain.push_back(GeoSegMakeLine(edgeStart, edgeEnd));
    if (outerOpen) {
        GeoVec3 arcEnd = e;
        chain.push_back(GeoSegMakeArcCenterStartEndSnap(gOrigin, b, arcEnd, gUnitZ));
    }
    chain.push_back(GeoSegMakeLine(nextStart, nextEnd));
    if (innerOpen) {
        GeoVec3 arcEnd = a;
        chain.push_back(GeoSegMakeArcCenterStartEndSnap(gOrigin, f, arcEnd, -gUnitZ));
    }
    GeoSeg window = GeoSegMakeCompoundTaking(std::move(chain));
    if (rad > fine && window.IsValid()) {
        // In by the radius and out again: every convex corner of the window becomes an arc of
        // the radius, and a window narrower than twice the radius vanishes.
        GeoBer inner(gUnitZ);
        window.Offset(inner, gUnitZ, GeoCornerMode::Round, rad);
        GeoBoolResult rounded = GeoBerOffset(inner, -rad, gUnitZ);
        // Just the first contour is kept. With none left, the empty segment fails the validity
        // test below and no windows are added.
        window = rounded.region.Count() > 0 ? rounded.region.SegmentAt(0) : GeoSeg();
    }
    std::vector<GeoSeg> windows;
    if (window.IsValid()) {
        windows.reserve(num);
        for (uint32_t k = 0; k < num; ++k) {
            GeoSeg copy = window;
            // Turning from the first window each time, not from the previous copy, keeps rounding
            // errors from adding up.
            copy.RotateAboutZ(k * pitch);
            windows.push_back(std::move(copy));
        }
    }
    SetRegionFromOutlines(windows);
}

int GSpokes::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    const GeoVec3 middle{0.5 * (ri + ra), 0, 0};
    // The order is the handle numbering used by TrackHandle and BuildGuides. The corners use the
    // limited widths, so the handles sit where the edges are built. The last point lies half a
    // pitch round, between two spokes, and is left out when there are none.
    const std::array<GeoVec3, kHandleCount> points{
        gOrigin, EdgeCorner(ri, LimitedWidth(wi, ri)), EdgeCorner(ra, LimitedWidth(wa, ra)), middle,
        num != 0 ? GeoVec3RotatedXY(middle, std::numbers::pi / num) : middle};
    const size_t count = std::min<size_t>(out.size(), num != 0 ? kHandleCount : kHandleCount - 1);
    std::copy_n(points.begin(), count, out.begin());
    return static_cast<int>(count);
}

void GSpokes::TrackHandle(const GHandleDrag& drag) {
    const GeoVec3 p = drag.inputPoint;
    const GeoVec3 local = ToLocal(p);
    const double distance = GeoVec3Distance(p, placement.origin);
    // Twice the distance from the local x axis is a full width, the inverse of EdgeCorner: a
    // pointer at local (4, 3) gives radius 5 and width 6.
    const double offAxis = 2.0 * std::hypot(local.y, local.z);
    switch (activeHandle) {
    case kFormHandleDrag:
        Move(p - placement.origin);
        return;
    case kFormHandleDrag + 1:
        ri = distance;
        wi = offAxis;
        break;
    case kFormHandleDrag + 2:
        ra = distance;
        wa = offAxis;
        break;
    case kFormHandleDrag + 3:
    case kFormHandleDrag + 4: {
        // Handle 4 lies half a pitch from the x axis, so that angle is taken off. With 8 spokes
        // and the pointer at 30 degrees the form turns by 30 - 22.5 = 7.5. Sizes and count stay,
        // so no rebuild follows.
        const double handleAngle =
            activeHandle == kFormHandleDrag + 4 && num != 0 ? std::numbers::pi / num : 0.0;
        Rotate(GeoGrd(placement.origin, placement.zAxis), std::atan2(local.y, local.x) - handleAngle);
        return;
    }
    default:
        return;
    }
    // A corner dragged past the other circle swaps roles, and its width goes with it: with ra = 30
    // and wa = 6, dragging the inner corner to radius 35 and width 4 ends as ri = 30, wi = 6, ra =
    // 35, wa = 4.
    if (ri > ra) {
        std::swap(ri, ra);
        std::swap(wi, wa);
    }
    BuildShape();
}

void GSpokes::BuildGuides(GEditGuideContext& context) {
    if (!context.container)
        return;
    GModelContainer& container = *context.container;
    auto* modeler = dynamic_cast<GKernova*>(&container);
    const std::string name = GetName();
    const std::string align = name + std::string(gTextSnapDir.Text());
    const std::string radius = name + std::string(gTextSnapRadius.Text());
    const GeoVec3 origin = placement.origin;
    std::array<GeoVec3, kHandleCount> points{};
    const int count = GetCharacteristicPoints(points);
    // The characteristic points are local while guides are in model coordinates, so they are
    // converted before use.
    for (int k = 0; k < count; ++k)
        points[static_cast<size_t>(k)] = HandleToModel(points[static_cast<size_t>(k)]);
    switch (activeHandle) {
    case kFormHandleDrag:
        container.AddGuideStraight(origin, placement.xAxis, align);
        container.AddGuideStraight(origin, placement.yAxis, align);
        break;
    case kFormHandleDrag + 1:
    case kFormHandleDrag + 2:
        if (modeler) {
            modeler->AddGuideThroughPoints(points[1], points[2], align);
            modeler->AddGuideCircle(activeHandle == kFormHandleDrag + 1 ? ri : ra, origin, radius);
        }
        break;
    case kFormHandleDrag + 3:
    case kFormHandleDrag + 4:
        if (modeler) {
            modeler->AddGuideThroughPoints(origin, points[3], align);
            // The point between two spokes exists just when the count is not zero.
            if (count > 4)
                modeler->AddGuideThroughPoints(origin, points[4], align);
            modeler->AddGuideCircle(0.5 * (ri + ra), origin, radius);
        }
        container.AddGuideHorizontal(origin);
        container.AddGuideVertical(origin);
        break;
    default:
        container.AddGuidesAtInput(context);
        break;
    }
    ClearGuideToolValues(container);
}

void GSpokes::ConstructionLines(GDevice& device) {
    SetConstructionPen(device);
    for (const double radius : {ri, ra})
        if (!GeoAbsBelow(radius, GeoFineTolerance()))
            device.DrawSegment(PlacedCircle(radius));
    // The cap is checked before the loop so that an excessive count cannot draw an endless number
    // of lines.
    if (!FormCountWithinCap(num) || num == 0)
        return;
    // One centre line per spoke, reaching 2 units past the outer radius.
    for (uint32_t k = 0; k < num; ++k)
        device.DrawLine(placement.origin,
                        HandleToModel(GeoVec3RotatedXY({ra + 2.0, 0, 0}, k * 2.0 * std::numbers::pi / num)));
}

void GSpokes::DrawHandleFeedback(GDevice& device) {
    const DraggedHandle handle = GetDraggedHandle();
    // The marks point towards the local origin, which is the centre, hence the negated point. A
    // negative index draws nothing.
    if (handle.index == 0)
        DrawHandlePointSymbol(device, handle.point);
    else if (handle.index > 0)
        DrawHandleMarks(device, handle.point, -handle.point,
                        handle.index <= 2 ? HandleMarks::ArrowAndSymbol : HandleMarks::Arrow);
}

void GSpokes::Scale(const GeoVec3& centre, double factor) {
    if (IsLocked())
        return;
    // A negative factor must not make lengths negative: -2 doubles the sizes, while the base class
    // receives the signed factor.
    const double size = std::fabs(factor);
    ri *= size;
    ra *= size;
    wi *= size;
    wa *= size;
    rad *= size;
    GPosForm::Scale(centre, factor);
}

// The circles only add a hit to the record; the returned object is still the base class's result.
// A count of zero leaves before the division by num.
GObject* GSpokes::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    GObject* const result = GPosForm::Pick(pickLine, tolerance, record);
    if (this == record.excludedFirst || this == record.excludedSecond || num == 0 || !FormCountWithinCap(num))
        return result;
    const double unit = record.pickUnit;
    const double pitchAngle = 2.0 * std::numbers::pi / num;
    // The last argument is the arc length of one pitch on that circle.
    const FormCirclePick inner = MeasureCirclePick(pickLine, tolerance, ri, pitchAngle * ri);
    const FormCirclePick outer = MeasureCirclePick(pickLine, tolerance, ra, pitchAngle * ra);
    const bool innerNear = inner.distance < unit;
    // The rim wins when it lies nearer than the hub's pitch point.
    const bool outerNear = outer.distance < unit && outer.distance < (innerNear ? inner.offPitch : unit);
    // At most one circle is entered. With a unit of 5 and the hub's pitch point 3 away, a rim at
    // distance 2 wins, while a rim at 4 leaves the hit to the hub.
    if (outerNear)
        InsertCircleHit(record, outer, tolerance);
    else if (innerNear)
        InsertCircleHit(record, inner, tolerance);
    return result;
}
