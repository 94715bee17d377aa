// The intersection operator: the common part of the operand outlines, from the first one with
// a region on.
#include "shapes/GOpInt.h"

#include "kernel/GeoBerBoolean.h"
#include "model/LocalizedText.h"

namespace {

constexpr LocalizedText kTypeName{"Inter", "inter", "{{name.inter}}"};
int64_t gIntNameCounter = 1;

} // namespace

std::string GOpInt::MakeDefaultName() {
    return BuildDefaultName(kTypeName, gIntNameCounter);
}

void GOpInt::SetDefaultName() {
    AssignDefaultName(kTypeName, gIntNameCounter);
}

GOpResult GOpInt::Combine(GModelContainer* container) {
    return CombineOnBase(container, [](const GeoBer& base, const GeoBer& region) {
        return GeoBerBoolean(base, region, BOOL_INTERSECTION).region;
    });
}
