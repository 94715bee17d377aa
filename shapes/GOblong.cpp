// The oblong form: outline, handles, guides and drawing.
#include "shapes/GOblong.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "kernel/GeoPlane.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"

// Keeps two centres, two radii and a symmetry flag, and derives a closed slot outline from them.
// BuildShape does the deriving, so code that changes a parameter has to call it afterwards, as
// SetParams and TrackHandle do. Under symmetry the second end reads rad1, while rad2 keeps its
// stored value for when the flag is cleared. The characteristic points, drags, guides, labels and
// drag marks share one handle numbering and must change together.
GOblong::GOblong(std::string_view name) : GObjectClass(name, gOrigin, gOrigin) {}

GOblong::GOblong(const GeoVec3& firstCentre, const GeoVec3& secondCentre, bool symmetric,
                 std::string_view name, double firstRadius, double secondRadius)
    : GObjectClass(name, firstCentre, secondCentre), rad1(firstRadius), rad2(secondRadius), sym(symmetric) {
    BuildShape();
}

GOblong::GOblong(const GOblong& other)
    : GObjectClass(other), rad1(other.rad1), rad2(other.rad2), sym(other.sym) {
    BuildShape();
}

GOblong::Params GOblong::GetParams() const {
    return {first, rad1, second, rad2, sym};
}

void GOblong::SetParams(const Params& params) {
    first = params.first;
    second = params.second;
    rad1 = params.rad1;
    rad2 = params.rad2;
    sym = params.sym;
    BuildShape();
}

GeoVec3 GOblong::Axis() const {
    const GeoVec3 along = second - first;
    const double length = GeoVec3Length(along);
    // Nearly coincident centres would make the division blow up. The tiny vector returned instead
    // puts handles 2 and 3 practically on their centres.
    return length > 1e-4 * gTolerance ? along * (1.0 / length) : along;
}

void GOblong::BuildShape() {
    MarkChanged();
    const double r1 = std::fabs(rad1);
    const double r2 = std::fabs(SecondEndRadius());
    const double fine = GeoFineTolerance();
    if (r1 <= fine && r2 <= fine) {
        SetEmptyRegion();
        return;
    }
    const double distance = GeoVec3Distance(first, second);
    // This test also protects the steps below: past it the distance is above zero and the asin
    // argument stays inside -1 to 1. Radii 5 and 2 with centres 3 apart end here, as the circle of
    // radius 5.
    if (distance <= fine + std::fabs(r2 - r1)) {
        // One circle holds the other: the outline is the larger one.
        SetRegionFromOutline(r2 < r1 ? GeoSegMakeCircle(first, r1) : GeoSegMakeCircle(second, r2));
        return;
    }
    const GeoVec3 u = (second - first) * (1.0 / distance);
    // The normal n is u turned about Z until it is square to the outer tangent; equal radii give
    // exactly 90 degrees. With radii 1 and 2 and centres (0,0) and (2,0), asin(0.5) adds 30
    // degrees, so n is (-0.5, 0.866), a is (-0.5, 0.866) and b is (1, 1.732); b - a is then
    // perpendicular to n.
    const double turn = std::asin((r2 - r1) / distance) + 0.5 * std::numbers::pi;
    const GeoVec3 n{u.x * std::cos(turn) - u.y * std::sin(turn), u.x * std::sin(turn) + u.y * std::cos(turn),
                    u.z};
    const GeoVec3 a = first + n * r1;
    const GeoVec3 b = second + n * r2;
    // A' and B' are A and B reflected at the centre line.
    const auto reflect = [&](const GeoVec3& p) {
        const GeoVec3 foot = first + u * GeoVec3Dot(p - first, u);
        return foot * 2.0 - p;
    };
    GeoVec3 aBack = reflect(a);
    GeoVec3 bEnd = b;
    const GeoVec3 bBack = reflect(b);
    std::vector<GeoSeg> chain;
    chain.push_back(GeoSegMakeLine(b, a));
    // An end with practically no radius gets no cap: a and aBack fall together there, and the two
    // tangents meet in a point.
    if (r1 > fine)
        chain.push_back(GeoSegMakeArcCenterStartEndSnap(first, a, aBack, gUnitZ));
    chain.push_back(GeoSegMakeLine(aBack, bBack));
    if (r2 > fine)
        chain.push_back(GeoSegMakeArcCenterStartEndSnap(second, bBack, bEnd, gUnitZ));
    SetRegionFromOutline(GeoSegMakeCompoundTaking(std::move(chain)));
}

int GOblong::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    if (out.size() <= 4)
        return static_cast<int>(out.size());
    const GeoVec3 u = Axis();
    out[0] = first;
    out[1] = second;
    out[2] = first - u * rad1;
    // SecondEndRadius keeps this handle on the built outline under symmetry. Centres (0,0) and
    // (10,0) with a symmetric rad1 of 2 give handles at (-2,0) and (12,0).
    out[3] = second + u * SecondEndRadius();
    out[4] = GeoVec3Midpoint(first, second);
    return kHandleCount;
}

void GOblong::TrackHandle(const GHandleDrag& drag) {
    const GeoVec3 m = drag.inputPoint;
    switch (activeHandle) {
    case kFormHandleDrag:
        first = m;
        break;
    case kFormHandleDrag + 1:
        second = m;
        break;
    case kFormHandleDrag + 2:
        rad1 = GeoVec3Distance(first, m);
        break;
    // Under symmetry the drag must write rad1, the radius both ends are built with; rad2 would
    // have no effect. With the second centre at (10,0), a drag to (13,4) gives radius 5.
    case kFormHandleDrag + 3:
        (sym ? rad1 : rad2) = GeoVec3Distance(second, m);
        break;
    case kFormHandleDrag + 4:
        MoveMiddleTo(m);
        break;
    default:
        // Codes below the handle range leave the form untouched, without a rebuild.
        if (activeHandle < kFormHandleDrag)
            return;
        break;
    }
    BuildShape();
}

void GOblong::BuildGuides(GEditGuideContext& context) {
    if (!context.container)
        return;
    GModelContainer& container = *context.container;
    auto* modeler = dynamic_cast<GKernova*>(&container);
    const std::string name = GetName();
    const std::string align = name + std::string(gTextSnapDir.Text());
    const auto circle = [&](double radius, const GeoVec3& centre, const AppString& suffix) {
        if (modeler)
            modeler->AddGuideCircle(radius, centre, name + std::string(suffix.Text()));
    };
    // The guides pass through the end that stays put, along the present direction and at the
    // present length, so a drag can keep either one. Circles appear only when the container is a
    // GKernova.
    const auto endGuides = [&](const GeoVec3& fixed, const GeoVec3& dragged) {
        container.AddGuideHorizontal(fixed);
        container.AddGuideVertical(fixed);
        container.AddGuideStraight(fixed, dragged - fixed, align);
        circle(GeoVec3Distance(fixed, dragged), fixed, gTextSnapLength);
    };
    switch (activeHandle) {
    case kFormHandleDrag:
        endGuides(second, first);
        break;
    case kFormHandleDrag + 1:
        endGuides(first, second);
        break;
    case kFormHandleDrag + 2:
    case kFormHandleDrag + 3: {
        // Both radii are offered about the dragged end's centre, so one end can be matched to the
        // other.
        const GeoVec3& centre = activeHandle == kFormHandleDrag + 2 ? first : second;
        circle(rad1, centre, gTextSnapRadius1);
        circle(rad2, centre, gTextSnapRadius2);
        break;
    }
    case kFormHandleDrag + 4:
        container.AddGuideStraight(first, second - first, align);
        container.AddGuideStraight(GeoVec3Midpoint(first, second), GeoVec3Cross(gUnitZ, second - first),
                                   align);
        break;
    default:
        container.AddGuidesAtInput(context);
        break;
    }
    ClearGuideToolValues(container);
}

std::string_view GOblong::HandleSuffix(int index) const {
    // Symmetric ends share one radius, so both handles carry the same unnumbered label.
    if (index == 2)
        return sym ? gTextSnapRadius.Text() : gTextSnapRadius1.Text();
    if (index == 3)
        return sym ? gTextSnapRadius.Text() : gTextSnapRadius2.Text();
    return GTwoPointForm::HandleSuffix(index);
}

void GOblong::Draw(GDevice& device) {
    GArea::Draw(device);
    if (!PointsShown(device))
        return;
    device.SetKindPen(static_cast<int>(DrawStyleKind::CentreLine));
    const GeoVec3 u = Axis();
    const GeoVec3 v = GeoVec3Cross(gUnitZ, u);
    // The centre lines overshoot the circles by 2: a radius of 5 gives a cross line reaching 7 to
    // each side.
    const double reach1 = rad1 + 2.0;
    const double reach2 = SecondEndRadius() + 2.0;
    device.DrawLine(first - u * reach1, second + u * reach2);
    device.DrawLine(first - v * reach1, first + v * reach1);
    device.DrawLine(second - v * reach2, second + v * reach2);
    DrawPoints(device);
    DrawHandleFeedback(device);
}

void GOblong::DrawHandleFeedback(GDevice& device) {
    const DraggedHandle handle = GetDraggedHandle();
    if (handle.index == 0)
        DrawHandleMarks(device, handle.point, second - first, HandleMarks::Arrow);
    else if (handle.index == 1)
        DrawHandleMarks(device, handle.point, first - second, HandleMarks::ArrowAndSymbol);
    else if (handle.index == 2 || handle.index == 3)
        DrawHandleMarks(device, handle.point, second - first, HandleMarks::Symbol);
}

void GOblong::ScaleSizes(double factor) {
    rad1 *= factor;
    rad2 *= factor;
}
