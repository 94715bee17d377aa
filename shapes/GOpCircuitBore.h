// The circuit bore operator: the drill holes of a circuit layout, the regions to be drilled.
#pragma once

#include <string_view>

#include "shapes/GOpCircuit.h"

class GOpCircuitBore : public GOpCircuit {
public:
    explicit GOpCircuitBore(std::string_view name) : GOpCircuit(name) {}
    // Track width and pad diameter 0; the object as operand; evaluated at once.
    GOpCircuitBore(double drillDiameter, GObject* object, std::string_view name);

    std::unique_ptr<GObject> Clone() const override { return CloneOperator(*this); }
    std::unique_ptr<GObject> CloneWithNewId(bool forceName) override {
        return CloneOperatorWithNewId(*this, forceName);
    }
    std::string MakeDefaultName() override;
    void SetDefaultName() override;

protected:
    std::string_view RecordKeyword() const override { return "CIRCUIT_BORE"; }
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GOpCircuitBore(const GOpCircuitBore& other) = default;
    GOpResult Combine(GModelContainer*) override { return Holes(); }

private:
    friend class GOperator;
};
