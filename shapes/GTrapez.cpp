// The trapezoid form: outline, handles, guides and drawing.
#include "shapes/GTrapez.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/LocalizedText.h"

namespace {

// Keeps a trapezoid as three sizes, a corner code and a corner size in a placement, and derives
// its outline and handles from them. Setters and drags change these fields and then call
// BuildShape, which orders the corners for the current placement and limits the corner size before
// making the region. GetCharacteristicPoints applies the same corner order to the handles and
// stores the handle size. A change to a field that is not followed by a rebuild leaves the old
// outline in place.
constexpr double kConcaveBound = 0.7071067811865476;

} // namespace

GTrapez::GTrapez(std::string_view name) : GObjectClass(name) {}

// Splits c - middle into a part along the base and an offset across it. For a = (0, 0, 0), b =
// (10, 0, 0) and c = (8, 4, 0) the middle is (5, 0, 0), the part along is 3 and the offset (0, 4,
// 0), giving length1 10, length2 6 and width 4.
GTrapez::GTrapez(const GeoVec3& a, const GeoVec3& b, const GeoVec3& c, std::string_view name)
    : GObjectClass(name) {
    const GeoVec3 along = b - a;
    const double baseLength = GeoVec3Length(along);
    // Coinciding base points give no direction, so the x axis stands in and the division by a zero
    // length is avoided.
    const GeoVec3 unit = baseLength > GeoLengthFloor() ? along * (1.0 / baseLength) : gUnitX;
    const GeoVec3 middle = GeoVec3Midpoint(a, b);
    const double alongBase = GeoVec3Dot(c - middle, unit);
    const GeoVec3 offset = c - middle - unit * alongBase;
    // With c on the base line the offset gives no y direction; one square to the base and to Z is
    // used, and the width stays practically 0.
    const GeoVec3 up = GeoVec3Length(offset) > GeoLengthFloor() ? offset : GeoVec3Cross(gUnitZ, unit);
    placement = GeoAxesFromXY(middle, unit, up);
    length1 = baseLength;
    length2 = 2.0 * std::fabs(alongBase);
    width = GeoVec3Length(offset);
    BuildShape();
}

GTrapez::GTrapez(const GTrapez& other)
    : GObjectClass(other), length1(other.length1), length2(other.length2), width(other.width),
      param(other.param), corner(other.corner) {
    // The outline is made anew from the copied fields, so these must be initialised before this
    // call.
    BuildShape();
}

GTrapez::Params GTrapez::GetParams() const {
    return {length1, width, length2, FormCornerSigned(corner), param};
}

// Only two corner bits pass here, so a code of 5 arrives as 1, while SetFields keeps all three.
void GTrapez::SetParams(const Params& params) {
    SetFields(std::fabs(params.length1), std::fabs(params.length2), std::fabs(params.width),
              std::fabs(params.param), static_cast<uint8_t>(params.corner & 3));
}

void GTrapez::SetFields(double newLength1, double newLength2, double newWidth, double newParam,
                        uint8_t newCorner) {
    length1 = newLength1;
    length2 = newLength2;
    width = newWidth;
    param = newParam;
    corner = static_cast<uint8_t>(newCorner & 7);
    BuildShape();
}

// Caps the corner size for the outline without touching param, so a size cut back on a small
// trapezoid returns when it grows. Sizes 100, 60 and 40 give 0.99 * 20 = 19.8, so a param of 25
// yields 19.8; a concave arc is held to about 14.0.
double GTrapez::LimitedCornerSize() const {
    // Absolute values, because SetFields stores lengths with their sign and a negative one would
    // make the bound negative.
    double bound =
        0.99 * std::min({0.5 * std::fabs(length1), 0.5 * std::fabs(length2), 0.5 * std::fabs(width)});
    if ((corner & 7) == static_cast<uint8_t>(FormCorner::ConcaveArc))
        bound *= kConcaveBound;
    return std::min(param, bound);
}

void GTrapez::BuildShape() {
    MarkChanged();
    const double a = 0.5 * length1;
    const double b = 0.5 * length2;
    std::array<GeoVec3, 4> corners{GeoVec3{-a, 0, 0}, GeoVec3{a, 0, 0}, GeoVec3{b, width, 0},
                                   GeoVec3{-b, width, 0}};
    // The second list runs through the same four points the other way round, starting at the
    // opposite base corner.
    if (GeoCornerIsClockwise(corners[0], corners[1], corners[2], placement))
        corners = {GeoVec3{a, 0, 0}, GeoVec3{-a, 0, 0}, GeoVec3{-b, width, 0}, GeoVec3{b, width, 0}};
    SetRegionFromOutline(GeoClosedCornerOutline(corners, corner, LimitedCornerSize()));
}

// Maps the region without reversing it: BuildShape has already chosen the corner order for this
// placement.
GeoBer GTrapez::PlacedRegion(GeoBer region) const {
    return region.TransformedCopy(placement);
}

int GTrapez::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    // Sizes 100 and 60 with width 40 give h = 0.2 * 40 = 8.
    const double h = 0.2 * std::min(width, std::max(length1, length2));
    handleSize = h;
    std::array<GeoVec3, kHandleCount> points{gOrigin,
                                             GeoVec3{h, 0, 0},
                                             GeoVec3{0, h, 0},
                                             GeoVec3{-0.5 * length1, 0, 0},
                                             GeoVec3{0.5 * length1, 0, 0},
                                             GeoVec3{0.5 * length2, width, 0},
                                             GeoVec3{-0.5 * length2, width, 0},
                                             GeoVec3{0, width, 0}};
    // Both pairs are exchanged together, so handles 3 to 6 still follow the outline's corner
    // order.
    if (GeoCornerIsClockwise(points[3], points[4], points[5], placement)) {
        std::swap(points[3], points[4]);
        std::swap(points[5], points[6]);
    }
    const size_t room = out.size();
    // Points are written in whole groups: 8 for room of 8 or more, 7 for 7, the first 3 for 3 to 6
    // and none below that.
    const size_t written = room > 7 ? kHandleCount : room > 6 ? 7 : room > 2 ? 3 : 0;
    std::copy_n(points.begin(), written, out.begin());
    return static_cast<int>(std::min<size_t>(room, kHandleCount));
}

void GTrapez::TrackHandle(const GHandleDrag& drag) {
    const int code = activeHandle - kFormHandleDrag;
    if (code < 0 || code >= kHandleCount)
        return;
    const GeoVec3 m = drag.inputPoint;
    // Taken before the switch, while the placement is still the one the drag point is measured in.
    const GeoVec3 local = ToLocal(m);
    MarkChanged();
    switch (code) {
    case 0:
        placement.origin = m;
        break;
    case 1:
        GeoAxesAlignXTo(placement, m - placement.origin);
        break;
    case 2:
        GeoAxesAlignYTo(placement, m - placement.origin);
        break;
    case 3:
    case 4:
        // The base is centred on the origin, so one corner sets both: a drag to x = -30 gives
        // length 60. The sign is dropped, so it does not matter which of the exchanged corners is
        // held.
        length1 = 2.0 * std::fabs(local.x);
        break;
    case 5:
    case 6:
        length2 = 2.0 * std::fabs(local.x);
        width = local.y;
        break;
    default:
        width = local.y;
        break;
    }
    if (code > 2) {
        // A top dragged below the base turns the trapezoid half a turn about its normal, so it
        // lies on the side of the drag point with a positive width.
        if (width < 0.0) {
            // Reversing both axes keeps the handedness. A top corner dragged to local (20, -15)
            // gives length2 40 and width -15; after the turn the same point reads (-20, 15) and
            // the width becomes 15.
            placement.xAxis = -placement.xAxis;
            placement.yAxis = -placement.yAxis;
        }
        length1 = std::fabs(length1);
        length2 = std::fabs(length2);
        width = std::fabs(width);
    }
    // The origin and direction handles rebuild too, since the corner order depends on the
    // placement.
    BuildShape();
}

void GTrapez::BuildGuides(GEditGuideContext& context) {
    if (!context.container)
        return;
    GModelContainer& container = *context.container;
    if (activeHandle == kFormHandleDrag + 1 || activeHandle == kFormHandleDrag + 2) {
        const GeoVec3 origin = placement.origin;
        container.AddGuideHorizontal(origin);
        container.AddGuideVertical(origin);
        container.AddGuideStraight(origin, placement.xAxis, gTextSnapAlign.Text());
        container.AddGuideStraight(origin, placement.yAxis, gTextSnapAlign.Text());
    } else {
        container.AddGuidesAtInput(context);
    }
    ClearGuideToolValues(container);
}

std::string_view GTrapez::HandleSuffix(int index) const {
    switch (index) {
    case 1:
    case 2:
        return gTextSnapAngle.Text();
    case 3:
    case 4:
        return gTextSnapLength.Text();
    // The top corners set both length2 and width, hence a suffix of their own.
    case 5:
    case 6:
        return gTextSnapDimens.Text();
    case 7:
        return gTextSnapWidth.Text();
    default:
        return GPosForm::HandleSuffix(index);
    }
}

void GTrapez::Draw(GDevice& device) {
    if (IsDisplayed() && HasFlag(GOF_PICKABLE) && IsEmphasised()) {
        device.SetKindPen(static_cast<int>(DrawStyleKind::CentreLine));
        // The axis runs 2 units past the base and the top: for a width of 40 from y = -2 to 42.
        device.DrawLine(HandleToModel({0, -2, 0}), HandleToModel({0, width + 2, 0}));
    }
    GPosForm::Draw(device);
}

void GTrapez::DrawHandleFeedback(GDevice& device) {
    DrawHandlePointSymbol(device, gOrigin);
    // The direction handles lie handleSize along X and Y, where the last point query put them.
    const DraggedHandle handle = GetDraggedHandle();
    // The sign of the point's x, not the index, tells the side of a top corner, because handles 5
    // and 6 may be exchanged.
    const GeoVec3& at = handle.point;
    if (handle.index == 1)
        DrawHandleMarks(device, at, -gUnitX, HandleMarks::Arrow);
    else if (handle.index == 2)
        DrawHandleMarks(device, at, -gUnitY, HandleMarks::Arrow);
    else if (handle.index == 3 || handle.index == 4)
        DrawHandleMarks(device, at, gUnitX, HandleMarks::Symbol);
    else if (handle.index == 5 || handle.index == 6)
        DrawHandleMarks(device, at, {at.x > 0.0 ? 1.0 : -1.0, 1.0, 0.0}, HandleMarks::Symbol);
    else if (handle.index == 7)
        DrawHandleMarks(device, at, gUnitY, HandleMarks::Symbol);
}

void GTrapez::Scale(const GeoVec3& centre, double factor) {
    // Tested before the sizes change, so that a locked trapezoid keeps them along with its
    // placement.
    if (IsLocked())
        return;
    length1 *= factor;
    length2 *= factor;
    width *= factor;
    // Scaled with the lengths, so that the corner keeps its proportion: at factor 2 a param of 25
    // and a bound of 19.8 become 50 and 39.6.
    param *= factor;
    GPosForm::Scale(centre, factor);
}
