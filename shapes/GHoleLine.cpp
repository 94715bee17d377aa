// The hole line: holes, handles, guides and construction lines.
#include "shapes/GHoleLine.h"

#include <cmath>
#include <string>
#include <vector>

#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "shapes/FormLimits.h"

// Spaces equal round holes evenly between two end centres and offers the ends, two radius points
// and optionally the middle as handles. The ends are used directly as model points, so nothing
// here passes through a placement. The cent flag changes how an end drag behaves: the opposite end
// mirrors it about the middle instead of staying put. SetParams and the handle drags change the
// fields and then call BuildShape, which makes the loops anew. Draw adds construction lines,
// markers and drag feedback while the handles are shown.
GHoleLine::GHoleLine(std::string_view name) : GObjectClass(name, gOrigin, gOrigin) {}

GHoleLine::GHoleLine(const GeoVec3& firstCentre, const GeoVec3& lastCentre, double holeRadius,
                     std::string_view name)
    : GObjectClass(name, firstCentre, lastCentre), rad(holeRadius), num(FormStartCount()) {
    BuildShape();
}

// The loops are not part of the base copy, so they are built again from the copied fields.
GHoleLine::GHoleLine(const GHoleLine& other)
    : GObjectClass(other), cent(other.cent), rad(other.rad), num(other.num) {
    BuildShape();
}

GHoleLine::Params GHoleLine::GetParams() const {
    return {first, second, num, rad, cent};
}

// A refused count is stored along with the other values; the false result tells the caller that
// there are no loops.
bool GHoleLine::SetParams(const Params& params) {
    first = params.p1;
    second = params.p2;
    num = params.num;
    rad = params.rad;
    cent = params.cent;
    BuildShape();
    return !CountRefused();
}

// Ends closer than the fine tolerance have no usable direction, so the x axis stands in. This
// keeps the radius handles and the construction lines defined for a line of zero length.
GeoVec3 GHoleLine::Direction() const {
    const GeoVec3 along = second - first;
    const double length = GeoVec3Length(along);
    return length > GeoFineTolerance() ? along * (1.0 / length) : gUnitX;
}

void GHoleLine::BuildShape() {
    MarkChanged();
    if (!AcceptCount(num))
        return;
    // Returning on num 0 also keeps the unsigned num - 1 below from wrapping round.
    if (num == 0 || std::fabs(rad) < GeoFineTolerance()) {
        SetEmptyRegion();
        return;
    }
    // There are num - 1 gaps between num holes: ends 100 apart with 5 holes give a step of 25. A
    // single hole has no gap, so the step is zero, the division is avoided and the hole sits at
    // the first end. Coincident ends also give a zero step, and one circle is then built while num
    // keeps its value.
    const GeoVec3 step = num > 1 ? (second - first) * (1.0 / (num - 1)) : GeoVec3{};
    // Coincident holes are one hole.
    const uint32_t holes = GeoVec3Length(step) < GeoFineTolerance() ? 1 : num;
    std::vector<GeoSeg> circles;
    circles.reserve(holes);
    for (uint32_t k = 0; k < holes; ++k)
        circles.push_back(GeoSegMakeCircleRadius(first + step * static_cast<double>(k), rad));
    SetRegionFromOutlines(circles);
}

int GHoleLine::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    // The middle comes last so that indices 0 to 3 mean the same with and without cent. Nothing is
    // written to a span that is too short for the full set, so callers get all the points or 0.
    const size_t total = cent ? 5 : 4;
    if (out.size() < total)
        return 0;
    const GeoVec3 d = Direction();
    // Adding the left normal to the direction gives a 45 degree diagonal, scaled to the hole
    // radius. For a line along x with rad 10, w is about (7.07, 7.07). Subtracting it at the first
    // end and adding it at the second puts both radius handles on the outward halves of their
    // circles.
    const GeoVec3 w = GeoVec3Normalized(d + GeoVec3Cross(gUnitZ, d)) * rad;
    out[0] = first;
    out[1] = second;
    out[2] = first - w;
    out[3] = second + w;
    if (cent)
        out[4] = GeoVec3Midpoint(first, second);
    return static_cast<int>(total);
}

void GHoleLine::TrackHandle(const GHandleDrag& drag) {
    const GeoVec3 p = drag.inputPoint;
    // Taken before the switch, because moving an end would shift the middle that the other end is
    // mirrored about. With ends at 0 and 10 and cent set, dragging the first to 2 puts the second
    // at 5 * 2 - 2 = 8.
    const GeoVec3 middle = GeoVec3Midpoint(first, second);
    switch (activeHandle) {
    case kFormHandleDrag:
        first = p;
        if (cent)
            second = middle * 2.0 - first;
        break;
    case kFormHandleDrag + 1:
        second = p;
        if (cent)
            first = middle * 2.0 - second;
        break;
    case kFormHandleDrag + 2:
        // Both radius handles set the one shared rad; they differ only in the hole centre they
        // measure from.
        rad = GeoVec3Distance(p, first);
        break;
    case kFormHandleDrag + 3:
        rad = GeoVec3Distance(p, second);
        break;
    case kFormHandleDrag + 4:
        MoveMiddleTo(p);
        break;
    default:
        return;
    }
    BuildShape();
}

void GHoleLine::BuildGuides(GEditGuideContext& context) {
    if (!context.container)
        return;
    GModelContainer& container = *context.container;
    auto* modeler = dynamic_cast<GKernova*>(&container);
    const std::string name = GetName();
    const std::string align = name + std::string(gTextSnapDir.Text());
    // Perpendicular to the line in the xy plane. The y axis used for coincident ends matches the x
    // axis that Direction falls back to.
    GeoVec3 across = GeoVec3Cross(gUnitZ, second - first);
    if (GeoVec3Length(across) < GeoFineTolerance())
        across = gUnitY;
    const GeoVec3 middle = GeoVec3Midpoint(first, second);
    // Shared by both end handles, with the dragged end first. The circle runs through the dragged
    // end about the point that stays fixed, so snapping to it preserves the length. With ends 10
    // apart its radius is 10 about the other end, or 5 about the middle when cent is set.
    const auto endGuides = [&](const GeoVec3& dragged, const GeoVec3& other) {
        if (modeler)
            modeler->AddGuideThroughPoints(first, second, align);
        container.AddGuideStraight(dragged, across, gTextSnapPerp.Text());
        const GeoVec3 centre = cent ? middle : other;
        if (modeler)
            modeler->AddGuideCircle(GeoVec3Distance(centre, dragged), centre,
                                    name + std::string(gTextSnapLength.Text()));
        container.AddGuideHorizontal(centre);
        container.AddGuideVertical(centre);
    };
    switch (activeHandle) {
    case kFormHandleDrag:
        endGuides(first, second);
        break;
    case kFormHandleDrag + 1:
        endGuides(second, first);
        break;
    case kFormHandleDrag + 2:
    case kFormHandleDrag + 3:
        if (modeler)
            modeler->AddGuideCircle(rad, activeHandle == kFormHandleDrag + 2 ? first : second,
                                    name + std::string(gTextSnapRadius1.Text()));
        break;
    // Just the middle moves here, so the guides pass through its present position: horizontal,
    // vertical, along the line and across it.
    case kFormHandleDrag + 4:
        container.AddGuideHorizontal(middle);
        container.AddGuideVertical(middle);
        if (modeler)
            modeler->AddGuideThroughPoints(first, second, align);
        container.AddGuideStraight(middle, across, gTextSnapPerp.Text());
        break;
    default:
        container.AddGuidesAtInput(context);
        break;
    }
    ClearGuideToolValues(container);
}

// Indices 2 and 3 change the radius, so their pick text names that; the ends and the middle keep
// the base text.
std::string_view GHoleLine::HandleSuffix(int index) const {
    if (index == 2 || index == 3)
        return gTextSnapRadius.Text();
    return GTwoPointForm::HandleSuffix(index);
}

void GHoleLine::ConstructionLines(GDevice& device) {
    SetConstructionPen(device);
    const double reach = std::fabs(rad) + 2.0;
    const GeoVec3 d = Direction();
    const GeoVec3 n = GeoVec3Cross(gUnitZ, d);
    // The axis runs 2 units past the outer edge of both end holes. It comes before the count test,
    // so it is drawn for num 0 and for a refused count as well.
    device.DrawLine(first - d * reach, second + d * reach);
    if (num == 0 || !FormCountWithinCap(num))
        return;
    // Centres are interpolated as k / (num - 1), for example 0, 0.25, 0.5, 0.75 and 1 for 5 holes.
    // A single hole takes the first end, which avoids dividing by zero, as in BuildShape.
    for (uint32_t k = 0; k < num; ++k) {
        const GeoVec3 centre =
            num > 1 ? first + (second - first) * (static_cast<double>(k) / (num - 1)) : first;
        device.DrawLine(centre - n * reach, centre + n * reach);
    }
}

// The area is drawn whether or not the handles are shown. The feedback follows the markers, so its
// arrows are drawn over them.
void GHoleLine::Draw(GDevice& device) {
    GArea::Draw(device);
    if (!PointsShown(device))
        return;
    ConstructionLines(device);
    DrawPoints(device);
    DrawHandleFeedback(device);
}

void GHoleLine::DrawHandleFeedback(GDevice& device) {
    const DraggedHandle handle = GetDraggedHandle();
    const GeoVec3& at = handle.point;
    // An end's marks point away from the opposite end, a radius handle's away from its own hole
    // centre. The middle handle and index -1 match neither branch and draw nothing.
    if (handle.index == 0 || handle.index == 1)
        DrawHandleMarks(device, at, at - (handle.index == 0 ? second : first), HandleMarks::ArrowAndSymbol);
    else if (handle.index == 2 || handle.index == 3)
        DrawHandleMarks(device, at, at - (handle.index == 2 ? first : second), HandleMarks::Symbol);
}

// The radius is the only size apart from the two ends, which are not touched here. The absolute
// factor keeps its sign: rad 3 with factor -2 becomes 6.
void GHoleLine::ScaleSizes(double factor) {
    rad *= std::fabs(factor);
}
