// The regular polygon form: outline, handles, guides and drawing.
#include "shapes/GPolygon.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"

// Builds nothing, as the default radius of 0 gives an empty region anyway. The outline first
// appears when SetFields, SetParams or a handle drag runs BuildShape.
GPolygon::GPolygon(std::string_view name) : GObjectClass(name) {}

GPolygon::GPolygon(const GeoAxes& frame, int32_t corners, double circumradius, std::string_view name)
    : GObjectClass(frame, name), num(corners), radius(circumradius) {
    BuildShape();
}

GPolygon::GPolygon(const GPolygon& other)
    : GObjectClass(other), num(other.num), radius(other.radius), param(other.param), corner(other.corner) {
    BuildShape();
}

GPolygon::Params GPolygon::GetParams() const {
    return {num, radius, FormCornerSigned(corner), param};
}

bool GPolygon::SetParams(const Params& params) {
    // Only two corner bits pass here, so -3 arrives as 1. Bit 2 of the code can be set only
    // through SetFields, which keeps three bits.
    return SetFields(params.num, params.radius, params.param, static_cast<uint8_t>(params.corner & 3));
}

// Stores the values unchecked and leaves the judgement to BuildShape. The answer concerns the
// count cap alone: two corners or a radius of 0 give no outline, yet still return true.
bool GPolygon::SetFields(int32_t newNum, double newRadius, double newParam, uint8_t newCorner) {
    num = newNum;
    radius = newRadius;
    param = newParam;
    corner = static_cast<uint8_t>(newCorner & 7);
    BuildShape();
    return !CountRefused();
}

double GPolygon::Inradius() const {
    // The sign follows the radius, and a count of 1 gives -radius because cos(pi) is -1. With 6
    // corners and radius 10 the result is 8.66.
    return num < 1 ? 0.0 : radius * std::cos(std::numbers::pi / num);
}

double GPolygon::LimitedCornerSize() const {
    // A negative radius is the same polygon turned round: its sizes are those of |radius|.
    if ((corner & 7) == static_cast<uint8_t>(FormCorner::ConcaveArc))
        return std::min(param, 0.5 * std::fabs(radius));
    // Only the upper end is limited, so a negative param passes unchanged. For 6 corners, radius
    // 10 and param 9 this gives 8.66, while a concave arc is held to 5.
    return std::min(param, std::fabs(Inradius()));
}

void GPolygon::BuildShape() {
    // Comes before the early returns, so that a change which ends without an outline is marked as
    // well.
    MarkChanged();
    // A negative count is no polygon rather than a count beyond the cap.
    if (!AcceptCount(std::max(num, 0)))
        return;
    // Fewer than three corners enclose nothing, and a radius of 0 would divide the corner
    // sizes by nothing.
    if (num < 3 || GeoAbsBelow(radius, GeoFineTolerance())) {
        SetEmptyRegion();
        return;
    }
    std::vector<GeoVec3> corners;
    corners.reserve(static_cast<size_t>(num));
    // The half step puts the middle of a side on the x axis: six corners lie at 30, 90 ... 330
    // degrees, and the side from 330 to 30 crosses the axis at the inradius.
    const double step = 2.0 * std::numbers::pi / num;
    for (int32_t k = 0; k < num; ++k)
        corners.push_back(GeoVec3FromAngle(0.5 * step + k * step) * radius);
    SetRegionFromOutline(GeoClosedCornerOutline(corners, corner, LimitedCornerSize()));
}

int GPolygon::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    // Guards the division for a count of 0. The side handle then falls on the centre and the
    // corner handle on the x axis at the radius.
    const double half = num < 1 ? 0.0 : std::numbers::pi / num;
    const std::array<GeoVec3, kHandleCount> points{gOrigin, GeoVec3{Inradius(), 0, 0},
                                                   GeoVec3FromAngle(half) * radius};
    // A shorter span receives only the leading handles, and the return value tells how many were
    // written.
    const size_t count = std::min<size_t>(out.size(), kHandleCount);
    std::copy_n(points.begin(), count, out.begin());
    return static_cast<int>(count);
}

void GPolygon::TrackHandle(const GHandleDrag& drag) {
    const GeoVec3 m = drag.inputPoint;
    const GeoVec3 towards = m - placement.origin;
    switch (activeHandle) {
    case kFormHandleDrag:
        // Only the position changes, so this case returns without rebuilding. The origin is then
        // set to the input point itself.
        Move(towards);
        placement.origin = m;
        return;
    case kFormHandleDrag + 1:
        TurnXAxisTo(towards);
        // Inverts Inradius: with six corners a drag to 8.66 from the centre gives radius 10.
        // Taking at least 3 corners keeps the cosine at 0.5 or more, since two corners would
        // divide by nearly 0.
        radius = GeoVec3Length(towards) / std::cos(std::numbers::pi / std::max(num, 3));
        break;
    case kFormHandleDrag + 2: {
        // The corner lies half a side's angle past the x axis: the axis follows the direction
        // turned back by that much.
        GeoVec3 axisDirection = towards;
        if (num != 0)
            axisDirection = TurnedInPlacement(axisDirection, -std::numbers::pi / num);
        // With six corners and a drag towards 90 degrees the axis goes to 60, and the first
        // corner, 30 degrees further on, lands under the input point.
        TurnXAxisTo(axisDirection);
        radius = GeoVec3Length(towards);
        break;
    }
    default:
        return;
    }
    BuildShape();
}

void GPolygon::BuildGuides(GEditGuideContext& context) {
    if (!context.container || IsLocked())
        return;
    GModelContainer& container = *context.container;
    const bool side = activeHandle == kFormHandleDrag + 1;
    if (side || activeHandle == kFormHandleDrag + 2) {
        const GeoVec3 centre = placement.origin;
        const double half = num < 1 ? 0.0 : std::numbers::pi / num;
        AddTurnGuides(container, half);
        if (auto* modeler = dynamic_cast<GKernova*>(&container))
            modeler->AddGuideCircle(side ? Inradius() : radius, centre, gTextSnapCirc.Text());
    } else {
        container.AddGuidesAtInput(context);
    }
    // Runs after either branch, whichever handle is active.
    ClearGuideToolValues(container);
}

std::string_view GPolygon::HandleSuffix(int index) const {
    if (index == 1 || index == 2)
        return gTextSnapDimens.Text();
    return GPosForm::HandleSuffix(index);
}

void GPolygon::Draw(GDevice& device) {
    // The circles belong to the emphasised state only, but the form below is drawn by the base in
    // every case.
    if (IsDisplayed() && HasFlag(GOF_PICKABLE) && IsEmphasised() &&
        !GeoAbsBelow(radius, GeoFineTolerance())) {
        device.SetKindPen(static_cast<int>(DrawStyleKind::Guide));
        device.DrawSegment(PlacedCircle(radius));
        if (!GeoAbsBelow(Inradius(), GeoFineTolerance()))
            device.DrawSegment(PlacedCircle(Inradius()));
    }
    GPosForm::Draw(device);
}

void GPolygon::DrawHandleFeedback(GDevice& device) {
    DrawHandlePointSymbol(device, gOrigin);
    const DraggedHandle handle = GetDraggedHandle();
    // Handle points are local with the centre at the origin, so the negated point is the direction
    // back to the centre.
    if (handle.index == 1 || handle.index == 2)
        DrawHandleMarks(device, handle.point, -handle.point, HandleMarks::ArrowAndSymbol);
}

void GPolygon::Scale(const GeoVec3& centre, double factor) {
    if (IsLocked())
        return;
    // Both are lengths and must grow together: radius 10 with param 2 scaled by 3 becomes 30 with
    // 6. The lock is tested first, so a locked form keeps its sizes.
    radius *= factor;
    param *= factor;
    GPosForm::Scale(centre, factor);
}
