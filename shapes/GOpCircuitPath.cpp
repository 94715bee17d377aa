// The circuit path operator.
#include "shapes/GOpCircuitPath.h"

// Stores the copper sizes and a zero drill diameter before taking the operand and evaluating.
GOpCircuitPath::GOpCircuitPath(double trackWidth, double padDiameter, GObject* object, std::string_view name)
    : GOpCircuit(name) {
    w = trackWidth;
    od = padDiameter;
    id = 0.0;
    TakeOperand(object);
    Regenerate(nullptr);
}
