// The circuit path operator: the tracks and pads of a circuit layout without the holes, the
// outline to be isolated by milling.
#pragma once

#include <string_view>

#include "shapes/GOpCircuit.h"

class GOpCircuitPath : public GOpCircuit {
public:
    explicit GOpCircuitPath(std::string_view name) : GOpCircuit(name) {}
    // Drill diameter 0; the object as operand; evaluated at once.
    GOpCircuitPath(double trackWidth, double padDiameter, GObject* object, std::string_view name);

    std::unique_ptr<GObject> Clone() const override { return CloneOperator(*this); }
    std::unique_ptr<GObject> CloneWithNewId(bool forceName) override {
        return CloneOperatorWithNewId(*this, forceName);
    }

protected:
    std::string_view RecordKeyword() const override { return "CIRCUIT_PATH"; }
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GOpCircuitPath(const GOpCircuitPath& other) = default;
    GOpResult Combine(GModelContainer*) override { return Copper(); }

private:
    friend class GOperator;
};
