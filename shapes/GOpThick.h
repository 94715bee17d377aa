// The thickening operator: every operand outline grown by a thickness, the grown outlines
// united.
#pragma once

#include <string_view>

#include "shapes/GOperator.h"

class GOpThick : public GOperator {
public:
    // Thickness 0, round corners, no operands.
    explicit GOpThick(std::string_view name) : GOperator(name) {}
    // The object as operand (TakeOutlineOperand), then switched on.
    GOpThick(GObject* object, double thickness, bool sharpCorners, std::string_view name);

    double Thickness() const { return t; }
    void SetThickness(double thickness);
    bool Sharp() const { return sharp != 0; }
    void SetSharp(bool sharpCorners);

    std::unique_ptr<GObject> Clone() const override { return CloneOperator(*this); }
    std::unique_ptr<GObject> CloneWithNewId(bool forceName) override {
        return CloneOperatorWithNewId(*this, forceName);
    }
    std::string MakeDefaultName() override;
    void SetDefaultName() override;
    // The operator's scaling, and the thickness scaled with it.
    void Scale(const GeoVec3& centre, double factor) override;

protected:
    std::string_view RecordKeyword() const override { return "THICK"; }
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GOpThick(const GOpThick& other) = default;
    GOpResult Combine(GModelContainer* container) override;

private:
    friend class GOperator;
    double t = 0.0;
    uint8_t sharp = 0;
};
