// The scale operator: the union of its outline operands scaled about a centre point operand.
#pragma once

#include <string_view>

#include "shapes/GOperator.h"

inline constexpr AppString kOpScaleTypeName{13668, "Skalierung", "scale"};
inline constexpr GObjectKind kOpScaleKind{"#SCALE", &kOpScaleTypeName};

// Operands: outlines and one point, the centre (the last point wins; (0, 0, 0) without one).
class GOpScale : public GOperatorClass<GOpScale, GOperator, kOpScaleKind> {
public:
    // Ratio 1, no operands.
    explicit GOpScale(std::string_view name) : GOperatorClass(name) {}
    // The object as first operand (TakeOutlineOperand), the centre point after it; switched on.
    GOpScale(GObject* object, GObject* centre, double factor, std::string_view name);

    double Ratio() const { return ratio; }
    void SetRatio(double factor);

protected:
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GOpScale(const GOpScale& other) = default;
    GOpResult Combine(GModelContainer* container) override;

private:
    friend class GOperator;
    double ratio = 1.0;
};
