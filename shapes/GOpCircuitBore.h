// The circuit bore operator: the drill holes of a circuit layout, the regions to be drilled.
#pragma once

#include <string_view>

#include "shapes/GOpCircuit.h"

inline constexpr AppString kOpCircuitBoreTypeName{13660, "Bohrungen", "bore"};
inline constexpr GObjectKind kOpCircuitBoreKind{"#CIRCUIT_BORE", &kOpCircuitBoreTypeName};

class GOpCircuitBore : public GOperatorClass<GOpCircuitBore, GOpCircuit, kOpCircuitBoreKind> {
public:
    explicit GOpCircuitBore(std::string_view name) : GOperatorClass(name) {}
    // Track width and pad diameter 0; the object as operand; evaluated at once.
    GOpCircuitBore(double drillDiameter, GObject* object, std::string_view name);

protected:
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GOpCircuitBore(const GOpCircuitBore& other) = default;
    GOpResult Combine(GModelContainer*) override { return Holes(); }

private:
    friend class GOperator;
};
