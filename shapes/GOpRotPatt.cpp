// The rotary pattern.
#include "shapes/GOpRotPatt.h"

#include "kernel/GeoGrd.h"
#include "model/GPoint.h"
#include "model/LocalizedText.h"
#include "shapes/GOpRepeat.h"

// Repeats the united outline operands by turning them about a vertical axis. The angle is the step
// between neighbouring copies, not the whole sweep, and the centre is read from the point operand
// in Combine.
GOpRotPatt::GOpRotPatt(GObject* object, GObject* centre, double stepAngle, uint32_t count,
                       std::string_view name)
    : GOperatorClass(name), angle(stepAngle), num(count) {
    TakeOutlineOperand(object);
    TakeOperand(centre);
    SwitchOn(true);
}

void GOpRotPatt::SetCount(uint32_t count) {
    num = count;
    SetModified(true);
}

void GOpRotPatt::SetAngle(double stepAngle) {
    angle = stepAngle;
    SetModified(true);
}

GOpResult GOpRotPatt::Combine(GModelContainer* container) {
    GeoVec3 centre = gZeroVector;
    const GOpResult base = UniteOutlineOperands(container, [&](GObject& operand) {
        const auto* point = dynamic_cast<const GPoint*>(&operand);
        if (point)
            centre = point->GetPoint();
        return point != nullptr;
    });
    // Built only after the operands are united, because that pass sets the centre.
    const GeoGrd axis(centre, gUnitZ);
    // Each call turns the same copy further, so `num` 3 gives copies at 1, 2 and 3 times the
    // angle.
    return GOpRepeat(base.Region(), num, [&](GeoBer& copy) { GeoBerRotateAboutAxis(copy, angle, axis); });
}
