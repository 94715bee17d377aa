// The rectangle form: outline, handles, guides, pick texts and drawing.
#include "shapes/GRect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/LocalizedText.h"

namespace {

// The concave corner arc reaches 1/sqrt 2 of its radius further into the sides than a round
// corner of the same size, so its bound is smaller by that factor.
constexpr double kConcaveBound = 0.7071067811865476;

// Origin, x axis along the direction and y axis toward the hint. A zero direction gives the
// world x axis, a hint along the direction the left normal of it about +Z.
GeoAxes FrameFromDirections(const GeoVec3& origin, const GeoVec3& xDirection, const GeoVec3& yHint) {
    const GeoVec3 x = GeoVec3Length(xDirection) > GeoLengthFloor() ? xDirection : gUnitX;
    // The cross product is zero for a zero hint as well as for one along x, so this single test
    // covers both cases.
    const GeoVec3 hint =
        GeoVec3Length(GeoVec3Cross(x, yHint)) > GeoLengthFloor() ? yHint : GeoVec3Cross(gUnitZ, x);
    return GeoAxesFromXY(origin, x, hint);
}

} // namespace

GRect::GRect(std::string_view name) : GObjectClass(name) {}

GRect::GRect(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c, std::string_view name)
    : GObjectClass(name) {
    SetFromThreePoints(a, b, c);
}

GRect::GRect(const GeoVec3& p, const GeoVec3& q, std::string_view name) : GObjectClass(name) {
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    // The origin stays at p and the signs of the differences go into the axes, so both sizes come
    // out non-negative. With p = (5, 5) and q = (2, 9), the x axis points to -X, the y axis to +Y,
    // the length is 3 and the width 4.
    placement = FrameFromDirections(p, gUnitX * (dx < 0.0 ? -1.0 : 1.0), gUnitY * (dy < 0.0 ? -1.0 : 1.0));
    length = std::fabs(dx);
    width = std::fabs(dy);
    BuildShape();
}

GRect::GRect(const GRect& other)
    : GObjectClass(other), length(other.length), width(other.width), param(other.param), corner(other.corner),
      centerh(other.centerh), centerv(other.centerv) {
    // The outline is built from the copied fields, so a clone of a rectangle that was only placed
    // by three points has an outline although its source has none.
    BuildShape();
}

void GRect::SetFromThreePoints(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c) {
    MarkChanged();
    const GeoVec3 along = b - a;
    const double baseLength = GeoVec3Length(along);
    const GeoVec3 unit = baseLength > GeoLengthFloor() ? along * (1.0 / baseLength) : gUnitX;
    // Foot of the perpendicular from c on the line ab. For a = (0, 0), b = (4, 0), c = (1, 3) the
    // foot is (1, 0), the offset (0, 3), the length 4 and the width 3. Only the distance of c from
    // the line counts, so c may lie before a or beyond b. If a and b coincide, the line runs along
    // world X, the same replacement FrameFromDirections makes for the axis.
    const GeoVec3 foot = a + unit * GeoVec3Dot(c - a, unit);
    const GeoVec3 offset = c - foot;
    placement = FrameFromDirections(a, along, offset);
    length = baseLength;
    width = GeoVec3Length(offset);
    // Point a is a corner, and the origin is a corner only without centring; a flag left set would
    // shift the rectangle by half its size.
    centerh = false;
    centerv = false;
}

GRect::Params GRect::GetParams() const {
    return {length, width, FormCornerSigned(corner), param, centerh ? 1 : 0, centerv ? 1 : 0};
}

void GRect::SetParams(const Params& params) {
    // The masks also work on negative codes: corner -3 becomes 1. A centring value of 4 counts as
    // off, because its low two bits are 0.
    SetFields(std::fabs(params.length), std::fabs(params.width), std::fabs(params.param),
              static_cast<uint8_t>(params.corner & 3), (params.centerh & 3) != 0, (params.centerv & 3) != 0);
}

void GRect::SetFields(double newLength, double newWidth, double newParam, uint8_t newCorner, bool newCenterh,
                      bool newCenterv) {
    // Signs are kept here, unlike in SetParams, so the code that reads the sizes has to cope with
    // negative ones.
    length = newLength;
    width = newWidth;
    param = newParam;
    corner = static_cast<uint8_t>(newCorner & 7);
    centerh = newCenterh;
    centerv = newCenterv;
    BuildShape();
}

GRect::Extents GRect::GetExtents() const {
    // A negative size gives reversed extents: length -10 without centring runs from x0 = 0 to x1 =
    // -10. Callers must not rely on x0 < x1 or y0 < y1.
    Extents extents{0.0, length, 0.0, width};
    if (centerh) {
        extents.x0 = -0.5 * length;
        extents.x1 = 0.5 * length;
    }
    if (centerv) {
        extents.y0 = -0.5 * width;
        extents.y1 = 0.5 * width;
    }
    return extents;
}

double GRect::LimitedCornerSize() const {
    // Lengths read from a record may be negative; the bound is a size either way.
    double bound = 0.495 * std::min(std::fabs(length), std::fabs(width));
    if ((corner & 7) == static_cast<uint8_t>(FormCorner::ConcaveArc))
        bound *= kConcaveBound;
    // Two corners share a side, so at 0.495 each they take at most 99 % of it and a straight piece
    // remains. For 40 by 20 the bound is 9.9, or about 7.0 for the concave arc: param 15 is cut to
    // 9.9, while param 2 is used as it is. The stored param is not changed, so the full corner
    // size returns when the rectangle grows.
    return std::min(param, bound);
}

void GRect::BuildShape() {
    MarkChanged();
    const Extents e = GetExtents();
    std::array<GeoVec3, 4> corners{GeoVec3{e.x0, e.y0, 0}, GeoVec3{e.x0, e.y1, 0}, GeoVec3{e.x1, e.y1, 0},
                                   GeoVec3{e.x1, e.y0, 0}};
    // Exchanging the second and fourth corners reverses the loop but keeps its starting corner.
    if (GeoCornerIsClockwise(corners[0], corners[1], corners[2], placement))
        std::swap(corners[1], corners[3]);
    SetRegionFromOutline(GeoClosedCornerOutline(corners, corner, LimitedCornerSize()));
}

GeoBer GRect::PlacedRegion(GeoBer region) const {
    // The corner order already makes the placed outline counter-clockwise.
    return region.TransformedCopy(placement);
}

int GRect::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    const Extents e = GetExtents();
    const double h = 0.2 * std::min(length, width);
    const GeoVec3 p0{e.x0, e.y0, 0};
    const GeoVec3 p1{e.x1, e.y0, 0};
    const GeoVec3 p2{e.x1, e.y1, 0};
    const GeoVec3 p3{e.x0, e.y1, 0};
    const GeoVec3 hx{h, 0, 0};
    const GeoVec3 hy{0, h, 0};
    // The position in this array is the handle index that TrackHandle, HandleSuffix and
    // DrawHandleFeedback switch on, so the order must match theirs.
    const std::array<GeoVec3, kHandleCount> points{p0,
                                                   p1,
                                                   p2,
                                                   p3,
                                                   p0 + hx,
                                                   p0 + hy,
                                                   p1 - hx,
                                                   p1 + hy,
                                                   p2 - hx,
                                                   p2 - hy,
                                                   p3 + hx,
                                                   p3 - hy,
                                                   GeoVec3Midpoint(p0, p1),
                                                   GeoVec3Midpoint(p1, p2),
                                                   GeoVec3Midpoint(p2, p3),
                                                   GeoVec3Midpoint(p3, p0),
                                                   gOrigin,
                                                   hx,
                                                   hy};
    // The groups are written whole: corners, ticks, side middles, then the centre handles.
    const size_t room = out.size();
    // A span of 4 receives just the corners, which is what turnAbout and BuildGuides ask for; a
    // span of 13 receives 12 points.
    const size_t written = room > 16   ? std::min<size_t>(room, kHandleCount)
                           : room > 15 ? 16
                           : room > 11 ? 12
                           : room > 3  ? 4
                                       : 0;
    std::copy_n(points.begin(), written, out.begin());
    return static_cast<int>(std::min<size_t>(room, kHandleCount));
}

void GRect::TrackHandle(const GHandleDrag& drag) {
    const int code = activeHandle - kFormHandleDrag;
    if (code < 0 || code >= kHandleCount)
        return;
    const GeoVec3 m = drag.inputPoint;
    const GeoVec3 local = ToLocal(m);
    const double u = local.x;
    const double w = local.y;
    // The pointer's local coordinates and the extents are taken once, before anything changes. A
    // corner drag can therefore run its x and y steps one after the other, even though the first
    // may already have moved the origin.
    const Extents e = GetExtents();
    const GeoVec3 xAxis = placement.xAxis;
    const GeoVec3 yAxis = placement.yAxis;
    // The sizes from a dragged low or high side; the low sides move the origin with them.
    const auto lowX = [&] {
        // The opposite side stays in place. With length 10, dragging the low side to u = 2 gives
        // length 8 and moves the origin by 2. Dragging it past the far side to u = 12 gives length
        // -2, which NormaliseFrame turns into 2 with the axis reversed. When centred, the origin
        // stays and both sides move: u = -7 gives length 14.
        length = centerh ? -2.0 * u : e.x1 - u;
        if (!centerh)
            placement.origin += xAxis * u;
    };
    const auto highX = [&] { length = centerh ? 2.0 * u : u - e.x0; };
    const auto lowY = [&] {
        width = centerv ? -2.0 * w : e.y1 - w;
        if (!centerv)
            placement.origin += yAxis * w;
    };
    const auto highY = [&] { width = centerv ? 2.0 * w : w - e.y0; };
    // A tick turns one axis about its corner, which keeps its place in the model.
    const auto turnAbout = [&](int pivotIndex, bool xTurns, double sign) {
        std::array<GeoVec3, 4> corners;
        GetCharacteristicPoints(corners);
        const GeoVec3 pivotLocal = corners[static_cast<size_t>(pivotIndex)];
        // The pivot's model position must be taken before the axes turn, since it is computed from
        // the placement.
        const GeoVec3 pivot = HandleToModel(pivotLocal);
        const GeoVec3 direction = (m - pivot) * sign;
        if (xTurns)
            GeoAxesAlignXTo(placement, direction);
        else
            GeoAxesAlignYTo(placement, direction);
        // Solves origin + x * px + y * py = pivot for the origin with the new axes, which puts the
        // corner back where it was.
        placement.origin = pivot - placement.xAxis * pivotLocal.x - placement.yAxis * pivotLocal.y;
    };
    MarkChanged();
    switch (code) {
    case 0:
        lowX();
        lowY();
        break;
    case 1:
        highX();
        lowY();
        break;
    case 2:
        highX();
        highY();
        break;
    case 3:
        lowX();
        highY();
        break;
    case 4:
        turnAbout(0, true, 1.0);
        break;
    case 5:
        turnAbout(0, false, 1.0);
        break;
    case 6:
        // This tick lies on the -x side of its corner, so the direction from corner to pointer is
        // reversed to give the x axis. The other ticks with sign -1 work in the same way.
        turnAbout(1, true, -1.0);
        break;
    case 7:
        turnAbout(1, false, 1.0);
        break;
    case 8:
        turnAbout(2, true, -1.0);
        break;
    case 9:
        turnAbout(2, false, -1.0);
        break;
    case 10:
        turnAbout(3, true, 1.0);
        break;
    case 11:
        turnAbout(3, false, -1.0);
        break;
    case 12:
        lowY();
        break;
    case 13:
        highX();
        break;
    case 14:
        highY();
        break;
    case 15:
        lowX();
        break;
    case 16:
        placement.origin = m;
        break;
    case 17:
        GeoAxesAlignXTo(placement, m - placement.origin);
        break;
    case 18:
        GeoAxesAlignYTo(placement, m - placement.origin);
        break;
    default:
        break;
    }
    // Must come before BuildShape, so that the outline and the corner limit are worked out from
    // non-negative sizes.
    NormaliseFrame();
    BuildShape();
}

void GRect::NormaliseFrame() {
    if (length < 0.0) {
        // Negating both the axis and the length leaves their product unchanged, so the sides stay
        // where they are. Each reversal toggles the mirrored flag; reversing both axes is a half
        // turn and cancels out, leaving the normal as it was.
        placement.xAxis = -placement.xAxis;
        placement.mirrored ^= 1;
        length = -length;
    }
    if (width < 0.0) {
        placement.yAxis = -placement.yAxis;
        placement.mirrored ^= 1;
        width = -width;
    }
    if (placement.mirrored) {
        placement.mirrored = 0;
        placement.zAxis = -placement.zAxis;
    }
}

void GRect::BuildGuides(GEditGuideContext& context) {
    if (!context.container)
        return;
    GModelContainer& container = *context.container;
    const int code = activeHandle - kFormHandleDrag;
    const auto crossAt = [&](const GeoVec3& point) {
        container.AddGuideHorizontal(point);
        container.AddGuideVertical(point);
        container.AddGuideStraight(point, placement.xAxis, gTextSnapAlign.Text());
        container.AddGuideStraight(point, placement.yAxis, gTextSnapAlign.Text());
    };
    if (code >= 4 && code <= 11) {
        std::array<GeoVec3, 4> corners;
        GetCharacteristicPoints(corners);
        // Integer division maps each pair of ticks to its corner: 4 and 5 give 0, 10 and 11 give
        // 3. This is the same pivot that TrackHandle turns about.
        crossAt(HandleToModel(corners[static_cast<size_t>((code - 4) / 2)]));
    } else if (code == 17 || code == 18) {
        crossAt(placement.origin);
    } else {
        container.AddGuidesAtInput(context);
    }
    ClearGuideToolValues(container);
}

std::string_view GRect::HandleSuffix(int index) const {
    if (index >= 0 && index <= 3)
        return gTextSnapDimens.Text();
    if (index >= 4 && index <= 11)
        return gTextSnapAngle.Text();
    if (index == 12 || index == 14)
        return gTextSnapWidth.Text();
    if (index == 13 || index == 15)
        return gTextSnapLength.Text();
    return GPosForm::HandleSuffix(index);
}

void GRect::Draw(GDevice& device) {
    if (IsDisplayed() && HasFlag(GOF_PICKABLE) && IsEmphasised() && (centerh || centerv)) {
        device.SetKindPen(static_cast<int>(DrawStyleKind::CentreLine));
        const Extents e = GetExtents();
        // Centring along x is shown by a line in the y direction at x = 0, reaching 2 beyond each
        // side: from -2 to 22 for a width of 20 that is not centred itself, from -12 to 12 if it
        // is.
        if (centerh)
            device.DrawLine(HandleToModel({0, e.y0 - 2, 0}), HandleToModel({0, e.y1 + 2, 0}));
        if (centerv)
            device.DrawLine(HandleToModel({e.x0 - 2, 0, 0}), HandleToModel({e.x1 + 2, 0, 0}));
    }
    GPosForm::Draw(device);
}

void GRect::DrawHandleFeedback(GDevice& device) {
    const DraggedHandle handle = GetDraggedHandle();
    const int index = handle.index;
    const GeoVec3& at = handle.point;
    const std::vector<GeoVec3>& p = handle.points;
    const bool turnTick = index >= 4 && index <= 11;
    if (!turnTick)
        DrawHandlePointSymbol(device, gOrigin);
    if (index >= 0 && index <= 3) {
        // Adding 2 modulo 4 gives the diagonally opposite corner: 0 pairs with 2, and 3 with 1.
        DrawHandleMarks(device, at, p[static_cast<size_t>((index + 2) % 4)] - at, HandleMarks::Symbol);
    } else if (turnTick) {
        // Two ticks sit at each corner, P4 and P5 at P0 and so on; the corner is the pivot.
        const GeoVec3& pivot = p[static_cast<size_t>((index - 4) / 2)];
        DrawHandleMarks(device, at, pivot - at, HandleMarks::Arrow);
        DrawHandlePointSymbol(device, pivot);
    } else if (index == 12 || index == 14) {
        // The corner difference only supplies the slide direction, here along the width; the
        // length handles below use p[1] - p[0].
        DrawHandleMarks(device, at, p[2] - p[1], HandleMarks::Symbol);
    } else if (index == 13 || index == 15) {
        DrawHandleMarks(device, at, p[1] - p[0], HandleMarks::Symbol);
    } else if (index == 17 || index == 18) {
        DrawHandleMarks(device, at, gOrigin - at, HandleMarks::Arrow);
    }
}

void GRect::Scale(const GeoVec3& centre, double factor) {
    // Returning before the first change keeps sizes and origin together: a locked rectangle scales
    // neither.
    if (IsLocked())
        return;
    length *= factor;
    width *= factor;
    // The corner limit is proportional to the sides, so scaling param as well keeps the shape
    // similar: 40 by 20 with corner 5 becomes 80 by 40 with corner 10 at factor 2.
    param *= factor;
    GPosForm::Scale(centre, factor);
}
