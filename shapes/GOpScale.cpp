// The scale operator.
#include "shapes/GOpScale.h"

#include "model/GPoint.h"
#include "model/LocalizedText.h"

namespace {

constexpr LocalizedText kTypeName{"Skalierung", "scale", "{{name.scale}}"};
int64_t gScaleNameCounter = 1;

} // namespace

GOpScale::GOpScale(GObject* object, GObject* centre, double factor, std::string_view name)
    : GOperator(name), ratio(factor) {
    TakeOutlineOperand(object);
    TakeOperand(centre);
    SwitchOn(true);
}

void GOpScale::SetRatio(double factor) {
    ratio = factor;
    SetModified(true);
}

std::string GOpScale::MakeDefaultName() {
    return BuildDefaultName(kTypeName, gScaleNameCounter);
}

void GOpScale::SetDefaultName() {
    AssignDefaultName(kTypeName, gScaleNameCounter);
}

GOpResult GOpScale::Combine(GModelContainer* container) {
    GeoVec3 centre = gZeroVector;
    GOpResult united = UniteOutlineOperands(container, [&](GObject& operand) {
        const auto* point = dynamic_cast<const GPoint*>(&operand);
        if (point)
            centre = point->GetPoint();
        return point != nullptr;
    });
    GeoBer base = std::move(united).Take();
    base.ScaleAbout(centre, ratio);
    return base;
}
