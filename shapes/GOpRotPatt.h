// The rotary pattern: the union of its outline operands repeated about a centre point operand.
#pragma once

#include <string_view>

#include "shapes/GOperator.h"

inline constexpr AppString kOpRotPattTypeName{13667, "Rot-Muster", "rot-pattern"};
inline constexpr GObjectKind kOpRotPattKind{"#ROT_PATT", &kOpRotPattTypeName};

// Operands: outlines and one point, the centre (the last point wins; (0, 0, 0) without one).
// The result holds the base outline and `num` copies at 1 to `num` times `angle` about the
// vertical axis through the centre; a copy that falls on the base merges with it. A count
// above kMaxCreatedCount (FormLimits.h) gives no result.
class GOpRotPatt : public GOperatorClass<GOpRotPatt, GOperator, kOpRotPattKind> {
public:
    // No copies, angle 0, no operands.
    explicit GOpRotPatt(std::string_view name) : GOperatorClass(name) {}
    // The object as first operand (TakeOutlineOperand), the centre after it; switched on.
    GOpRotPatt(GObject* object, GObject* centre, double stepAngle, uint32_t count, std::string_view name);

    uint32_t Count() const { return num; }
    void SetCount(uint32_t count);
    double Angle() const { return angle; }
    void SetAngle(double stepAngle);
    int ElementCount() const override { return static_cast<int>(num); }

protected:
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GOpRotPatt(const GOpRotPatt& other) = default;
    GOpResult Combine(GModelContainer* container) override;

private:
    friend class GOperator;
    double angle = 0.0;
    uint32_t num = 0;
};
