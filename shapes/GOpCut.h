// The operators that cut the first operand outline with a region by the later ones: the
// difference (the later outlines cut away) and the intersection (the common part).
#pragma once

#include <string_view>

#include "kernel/GeoBerBoolean.h"
#include "model/LocalizedText.h"
#include "shapes/GOpBoole.h"

inline constexpr AppString kOpSubTypeName{13661, "Sub", "sub"};
inline constexpr AppString kOpIntTypeName{13662, "Inter", "inter"};
inline constexpr GObjectKind kOpSubKind{"#SUB", &kOpSubTypeName};
inline constexpr GObjectKind kOpIntKind{"#INTER", &kOpIntTypeName};

// The later operand regions are applied, one after the other, to the first operand with a
// region by the boolean mode; without any operand region nothing is stored.
template <BoolMode Mode, const GObjectKind& Kind>
class GOpCut : public GOperatorClass<GOpCut<Mode, Kind>, GOpBoole, Kind> {
    using Base = GOperatorClass<GOpCut<Mode, Kind>, GOpBoole, Kind>;

public:
    explicit GOpCut(std::string_view name) : Base(name) {}
    GOpCut(GObject* first, GObject* second, std::string_view name) : Base(first, second, name) {}
    GOpCut(GSelectListBase& selection, std::string_view name) : Base(selection, name) {}

protected:
    GOpCut(const GOpCut& other) = default;
    GOpResult Combine(GModelContainer* container) override {
        return this->CombineOnBase(container, [](const GeoBer& base, const GeoBer& region) {
            return GeoBerBoolean(base, region, Mode).region;
        });
    }

private:
    friend class GOperator;
};

using GOpSub = GOpCut<BOOL_DIFFERENCE, kOpSubKind>;
using GOpInt = GOpCut<BOOL_INTERSECTION, kOpIntKind>;
