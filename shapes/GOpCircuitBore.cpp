// The circuit bore operator.
#include "shapes/GOpCircuitBore.h"

#include "model/LocalizedText.h"

namespace {

constexpr LocalizedText kTypeName{"Bohrungen", "bore", "{{name.circuitbore}}"};
int64_t gCircuitBoreNameCounter = 1;

} // namespace

GOpCircuitBore::GOpCircuitBore(double drillDiameter, GObject* object, std::string_view name)
    : GOpCircuit(name) {
    w = 0.0;
    od = 0.0;
    id = drillDiameter;
    TakeOperand(object);
    Regenerate(nullptr);
}

std::string GOpCircuitBore::MakeDefaultName() {
    return BuildDefaultName(kTypeName, gCircuitBoreNameCounter);
}

void GOpCircuitBore::SetDefaultName() {
    AssignDefaultName(kTypeName, gCircuitBoreNameCounter);
}
