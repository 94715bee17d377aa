// The thickening operator.
#include "shapes/GOpThick.h"

#include "kernel/GeoBerOffset.h"
#include "model/LocalizedText.h"

// Grows each usable operand region by t and unites the grown regions into one result. The setters
// only store a value and mark the operator modified; GOperator::Regenerate calls Combine later.
GOpThick::GOpThick(GObject* object, double thickness, bool sharpCorners, std::string_view name)
    : GOperatorClass(name), t(thickness), sharp(sharpCorners ? 1 : 0) {
    TakeOutlineOperand(object);
    SwitchOn(true);
}

void GOpThick::SetThickness(double thickness) {
    t = thickness;
    SetModified(true);
}

void GOpThick::SetSharp(bool sharpCorners) {
    sharp = sharpCorners ? 1 : 0;
    SetModified(true);
}

void GOpThick::Scale(const GeoVec3& centre, double factor) {
    // GOperator::Scale makes the same check but does not report it; without this one, t would
    // change while the outlines stayed as they were.
    if (GGroupTransformBlocked(this))
        return;
    GOperator::Scale(centre, factor);
    // With t = 2 and factor 3 the thickness becomes 6.
    t *= factor;
}

GOpResult GOpThick::Combine(GModelContainer* container) {
    GeoBer result(gUnitZ);
    ForEachOperand([&](GObject& operand) {
        GeoBer buffer;
        const GeoBer& region = OperandRegion(operand, container, buffer);
        if (!GOpRegionIsUsable(region))
            return;
        // A negative distance moves every loop to its right: the material grows by t.
        const GeoOffsetEngineResult grown = GeoBerOffsetRegion(region, -t, static_cast<int>(sharp));
        if (GOpRegionIsUsable(grown.region))
            result.Unite(grown.region);
    });
    return result;
}
