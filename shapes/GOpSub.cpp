// The difference operator: the later operand outlines cut from the first one with a region.
#include "shapes/GOpSub.h"

#include "kernel/GeoBerBoolean.h"
#include "model/LocalizedText.h"

namespace {

constexpr LocalizedText kTypeName{"Sub", "sub", "{{name.sub}}"};
int64_t gSubNameCounter = 1;

} // namespace

std::string GOpSub::MakeDefaultName() {
    return BuildDefaultName(kTypeName, gSubNameCounter);
}

void GOpSub::SetDefaultName() {
    AssignDefaultName(kTypeName, gSubNameCounter);
}

GOpResult GOpSub::Combine(GModelContainer* container) {
    return CombineOnBase(container, [](const GeoBer& base, const GeoBer& region) {
        return GeoBerBoolean(base, region, BOOL_DIFFERENCE).region;
    });
}
