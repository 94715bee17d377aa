// The thickening operator: every operand outline grown by a thickness, the grown outlines
// united.
#pragma once

#include <string_view>

#include "shapes/GOperator.h"

inline constexpr AppString kOpThickTypeName{13669, "Dick", "thick"};
inline constexpr GObjectKind kOpThickKind{"#THICK", &kOpThickTypeName};

class GOpThick : public GOperatorClass<GOpThick, GOperator, kOpThickKind> {
public:
    // Thickness 0, round corners, no operands.
    explicit GOpThick(std::string_view name) : GOperatorClass(name) {}
    // The object as operand (TakeOutlineOperand), then switched on.
    GOpThick(GObject* object, double thickness, bool sharpCorners, std::string_view name);

    double Thickness() const { return t; }
    void SetThickness(double thickness);
    bool Sharp() const { return sharp != 0; }
    void SetSharp(bool sharpCorners);

    // The operator's scaling, and the thickness scaled with it.
    void Scale(const GeoVec3& centre, double factor) override;

protected:
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GOpThick(const GOpThick& other) = default;
    GOpResult Combine(GModelContainer* container) override;

private:
    friend class GOperator;
    double t = 0.0;
    uint8_t sharp = 0;
};
