// The union operator.
#pragma once

#include <string_view>

#include "shapes/GOpBoole.h"

inline constexpr AppString kOpAddTypeName{13658, "Add", "add"};
inline constexpr GObjectKind kOpAddKind{"#ADD", &kOpAddTypeName};

class GOpAdd : public GOperatorClass<GOpAdd, GOpBoole, kOpAddKind> {
public:
    explicit GOpAdd(std::string_view name) : GOperatorClass(name) {}
    GOpAdd(GObject* first, GObject* second, std::string_view name) : GOperatorClass(first, second, name) {}
    // Evaluated at once (the mirror and pattern tools build on the union).
    GOpAdd(GSelectListBase& selection, std::string_view name) : GOperatorClass(selection, name) {
        Regenerate(nullptr);
    }

protected:
    GOpAdd(const GOpAdd& other) = default;
    GOpResult Combine(GModelContainer* container) override;

private:
    friend class GOperator;
};
