// The scale operator.
#include "shapes/GOpScale.h"

#include "model/GPoint.h"
#include "model/LocalizedText.h"

// Unites the outline operands and scales the result about a centre that is picked up from the
// point operands in the same pass.
GOpScale::GOpScale(GObject* object, GObject* centre, double factor, std::string_view name)
    : GOperatorClass(name), ratio(factor) {
    TakeOutlineOperand(object);
    TakeOperand(centre);
    SwitchOn(true);
}

void GOpScale::SetRatio(double factor) {
    ratio = factor;
    SetModified(true);
}

GOpResult GOpScale::Combine(GModelContainer* container) {
    GeoVec3 centre = gZeroVector;
    GOpResult united = UniteOutlineOperands(container, [&](GObject& operand) {
        const auto* point = dynamic_cast<const GPoint*>(&operand);
        if (point)
            centre = point->GetPoint();
        // True tells UniteOutlineOperands to skip the operand, so a point never reaches the union.
        return point != nullptr;
    });
    GeoBer base = std::move(united).Take();
    base.ScaleAbout(centre, ratio);
    return base;
}
