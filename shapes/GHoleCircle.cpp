// The hole circle: holes, handles, guides and construction lines.
#include "shapes/GHoleCircle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "shapes/FormLimits.h"

// Turns two radii and a count into evenly spaced round holes about the placement origin, and lets
// the user drag them. BuildShape works in local coordinates and leaves the mapping into the model
// to the region helpers. Parameter changes from SetParams and from radius drags end in BuildShape,
// so the loops follow the fields. Guides, construction lines and drag feedback are derived from
// the same fields, with HandleToModel applied where model coordinates are needed.
GHoleCircle::GHoleCircle(std::string_view name) : GObjectClass(name) {}

GHoleCircle::GHoleCircle(const GeoAxes& frame, double pitchRadius, double holeRadius, std::string_view name)
    : GObjectClass(frame, name), pitrad(pitchRadius), rad(holeRadius) {
    BuildShape();
}

// The base copy carries no loops, so the copy builds its own from the copied values.
GHoleCircle::GHoleCircle(const GHoleCircle& other)
    : GObjectClass(other), pitrad(other.pitrad), rad(other.rad) {
    BuildShape();
}

GHoleCircle::Params GHoleCircle::GetParams() const {
    return {pitrad, num, rad};
}

// The values are kept even when the count is refused, so GetParams then returns the refused num
// while the form has no loops.
bool GHoleCircle::SetParams(const Params& params) {
    pitrad = params.pitrad;
    num = params.num;
    rad = params.rad;
    BuildShape();
    return !CountRefused();
}

void GHoleCircle::BuildShape() {
    MarkChanged();
    // The cap is tested before anything is reserved or looped over. On refusal AcceptCount has
    // already emptied the region.
    if (!AcceptCount(num))
        return;
    if (num == 0 || std::fabs(rad) < GeoFineTolerance()) {
        SetEmptyRegion();
        return;
    }
    // Separate holes are collected as they are; touching ones are united by the region build.
    std::vector<GeoSeg> holes;
    holes.reserve(num);
    // With num 6 the pitch is 60 degrees; for pitrad 50, hole 1 is centred at about (25, 43.3).
    const double pitch = 2.0 * std::numbers::pi / num;
    for (uint32_t k = 0; k < num; ++k)
        holes.push_back(GeoSegMakeCircleRadius(GeoVec3RotatedXY({pitrad, 0, 0}, k * pitch), rad));
    SetRegionFromOutlines(holes);
}

int GHoleCircle::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    // Equal x and y offsets of rad / sqrt(2) land on the circle: with pitrad 50 and rad 10 the
    // point is about (57.07, 7.07). A shorter span receives just the leading points.
    const double diagonal = rad / std::numbers::sqrt2;
    const std::array<GeoVec3, kHandleCount> points{gOrigin, GeoVec3{pitrad, 0, 0},
                                                   GeoVec3{pitrad + diagonal, diagonal, 0}};
    const size_t count = std::min<size_t>(out.size(), kHandleCount);
    std::copy_n(points.begin(), count, out.begin());
    return static_cast<int>(count);
}

void GHoleCircle::TrackHandle(const GHandleDrag& drag) {
    const GeoVec3 p = drag.inputPoint;
    const GeoVec3 v = p - placement.origin;
    const double oldPitch = pitrad;
    const double oldRadius = rad;
    switch (activeHandle) {
    case kFormHandleDrag:
        // Moving the centre changes neither radius, so this case leaves before the rebuild test.
        Move(v);
        return;
    case kFormHandleDrag + 1:
        // Turning the axis towards the input and taking its distance as pitch radius puts hole 0's
        // centre under the input point.
        TurnXAxisTo(v);
        pitrad = GeoVec3Length(v);
        break;
    case kFormHandleDrag + 2:
        // Measured from hole 0's centre in model coordinates: a centre at (50, 0) and an input at
        // (50, 8) give rad 8.
        rad = GeoVec3Distance(p, placement.origin + placement.xAxis * oldPitch);
        break;
    default:
        return;
    }
    // BuildShape runs only if a radius changed by more than the fine tolerance; a turn at constant
    // distance is left to TurnXAxisTo.
    if (!GeoNearlyEqual(pitrad, oldPitch, GeoFineTolerance()) ||
        !GeoNearlyEqual(rad, oldRadius, GeoFineTolerance()))
        BuildShape();
}

void GHoleCircle::BuildGuides(GEditGuideContext& context) {
    if (!context.container)
        return;
    GModelContainer& container = *context.container;
    // Circle guides exist only on the modeler; in another container the cast gives null and just
    // the straight guides are added.
    auto* modeler = dynamic_cast<GKernova*>(&container);
    const std::string name = GetName();
    const std::string align = name + std::string(gTextSnapDir.Text());
    const GeoVec3 origin = placement.origin;
    switch (activeHandle) {
    case kFormHandleDrag:
    case kFormHandleDrag + 1:
        container.AddGuideStraight(origin, placement.xAxis, align);
        container.AddGuideStraight(origin, placement.yAxis, align);
        if (activeHandle == kFormHandleDrag + 1 && modeler)
            modeler->AddGuideCircle(pitrad, origin, name + std::string(gTextSnapRadius.Text()));
        break;
    case kFormHandleDrag + 2:
        // The hole centre is local and has to be mapped, unlike the placement origin used above.
        if (modeler)
            modeler->AddGuideCircle(rad, HandleToModel({pitrad, 0, 0}),
                                    name + std::string(gTextSnapRadius1.Text()));
        break;
    default:
        container.AddGuidesAtInput(context);
        break;
    }
    ClearGuideToolValues(container);
}

void GHoleCircle::ConstructionLines(GDevice& device) {
    SetConstructionPen(device);
    if (!GeoAbsBelow(pitrad, GeoFineTolerance()))
        device.DrawSegment(PlacedCircle(pitrad));
    // A refused num stays in the field, so the cap is tested again here; otherwise drawing would
    // loop over the full count.
    if (num == 0 || !FormCountWithinCap(num))
        return;
    // Each radial line runs 2 units past the hole on both sides: pitrad 50 and rad 5 give a line
    // from 43 to 57.
    const double reach = std::fabs(rad) + 2.0;
    for (uint32_t k = 0; k < num; ++k) {
        const double angle = k * 2.0 * std::numbers::pi / num;
        device.DrawLine(HandleToModel(GeoVec3RotatedXY({pitrad - reach, 0, 0}, angle)),
                        HandleToModel(GeoVec3RotatedXY({pitrad + reach, 0, 0}, angle)));
    }
}

void GHoleCircle::DrawHandleFeedback(GDevice& device) {
    const DraggedHandle handle = GetDraggedHandle();
    if (handle.index == 0)
        DrawHandlePointSymbol(device, handle.point);
    else if (handle.index == 1)
        DrawHandleMarks(device, handle.point, handle.point, HandleMarks::ArrowAndSymbol);
    else if (handle.index == 2)
        DrawHandleMarks(device, handle.point, handle.point - handle.points[1], HandleMarks::Symbol);
}

void GHoleCircle::Scale(const GeoVec3& centre, double factor) {
    if (IsLocked())
        return;
    // The absolute factor keeps the sign of the radii: a factor of -2 doubles them. The lock test
    // comes first, so a locked form keeps its radii.
    pitrad *= std::fabs(factor);
    rad *= std::fabs(factor);
    GPosForm::Scale(centre, factor);
}
