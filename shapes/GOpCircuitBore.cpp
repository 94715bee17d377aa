// The circuit bore operator.
#include "shapes/GOpCircuitBore.h"

#include "model/LocalizedText.h"

// Stores the drill diameter and zero copper sizes first, then takes the operand and evaluates.
GOpCircuitBore::GOpCircuitBore(double drillDiameter, GObject* object, std::string_view name)
    : GOperatorClass(name) {
    w = 0.0;
    od = 0.0;
    id = drillDiameter;
    TakeOperand(object);
    Regenerate(nullptr);
}
