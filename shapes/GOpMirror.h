// The mirror operator: the union of its outline operands mirrored about a centre line operand,
// with or without the unmirrored outline.
#pragma once

#include <string_view>

#include "shapes/GOperator.h"

inline constexpr AppString kOpMirrorTypeName{13666, "Spiegelung", "mirror"};
inline constexpr GObjectKind kOpMirrorKind{"#MIRROR", &kOpMirrorTypeName};

// Operands: outlines and one centre line (GCenter; the last one wins). Without a line of
// length, or with a line that stands upright, there is no mirror plane: the evaluation gives
// no result, so the previous region stays and the operator stays stale.
class GOpMirror : public GOperatorClass<GOpMirror, GOperator, kOpMirrorKind> {
public:
    // With the copy kept, no operands.
    explicit GOpMirror(std::string_view name) : GOperatorClass(name) {}
    // The object as first operand (TakeOutlineOperand), the line after it; switched on.
    GOpMirror(GObject* object, GObject* line, bool keepCopy, std::string_view name);

    bool KeepsCopy() const { return copy != 0; }
    void SetKeepsCopy(bool keepCopy);

    // Nothing happens without the copy, or when an operand (or anything below one) is a link.
    void TransformSelected(const TransformRequest& request) override;

protected:
    void WriteRecordBody(std::FILE* file) const override;
    void ReadRecordBody(std::FILE* file) override;
    GOpMirror(const GOpMirror& other) = default;
    GOpResult Combine(GModelContainer* container) override;

private:
    friend class GOperator;
    uint8_t copy = 1;
};
