// The scale operator: the union of its outline operands scaled about a centre point operand.
#pragma once

#include <string_view>

#include "shapes/GOperator.h"

// Operands: outlines and one point, the centre (the last point wins; (0, 0, 0) without one).
class GOpScale : public GOperator {
public:
    // Ratio 1, no operands.
    explicit GOpScale(std::string_view name) : GOperator(name) {}
    // The object as first operand (TakeOutlineOperand), the centre point after it; switched on.
    GOpScale(GObject* object, GObject* centre, double factor, std::string_view name);

    double Ratio() const { return ratio; }
    void SetRatio(double factor);

    std::unique_ptr<GObject> Clone() const override { return CloneOperator(*this); }
    std::unique_ptr<GObject> CloneWithNewId(bool forceName) override {
        return CloneOperatorWithNewId(*this, forceName);
    }
    std::string MakeDefaultName() override;
    void SetDefaultName() override;

protected:
    std::string_view RecordKeyword() const override { return "SCALE"; }
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GOpScale(const GOpScale& other) = default;
    GOpResult Combine(GModelContainer* container) override;

private:
    friend class GOperator;
    double ratio = 1.0;
};
