// The linear pattern: the union of its outline operands repeated along the vector of a line
// operand.
#pragma once

#include <string_view>

#include "shapes/GOperator.h"

inline constexpr AppString kOpLinPattTypeName{13665, "Lin-Muster", "lin-pattern"};
inline constexpr GObjectKind kOpLinPattKind{"#TRANS_PATT", &kOpLinPattTypeName};

// Operands: outlines and one line (GLine; the last one wins), whose start-to-end vector is the
// step, read again at every evaluation. The result holds the base outline and `num` copies at 1
// to `num` steps; overlapping copies merge. A count above kMaxCreatedCount (FormLimits.h) gives
// no result.
class GOpLinPatt : public GOperatorClass<GOpLinPatt, GOperator, kOpLinPattKind> {
public:
    // No copies, a zero step, no operands.
    explicit GOpLinPatt(std::string_view name) : GOperatorClass(name) {}
    // The object as first operand (TakeOutlineOperand), the line after it; the step from the
    // line; switched on.
    GOpLinPatt(GObject* object, GObject* line, int32_t count, std::string_view name);

    int32_t Count() const { return num; }
    void SetCount(int32_t count);
    const GeoVec3& Step() const { return step; }
    // Also redraws every line operand from its start point to its start point plus the step,
    // so that the next evaluation reads the step back.
    void SetStep(const GeoVec3& vector);
    int ElementCount() const override { return num; }

    // The operator's scaling, and the step scaled with it.
    void Scale(const GeoVec3& centre, double factor) override;

protected:
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GOpLinPatt(const GOpLinPatt& other) = default;
    GOpResult Combine(GModelContainer* container) override;

private:
    friend class GOperator;
    GeoVec3 step = gZeroVector;
    int32_t num = 0;
};
