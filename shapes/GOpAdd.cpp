// The union operator: every operand outline united.
#include "shapes/GOpAdd.h"

#include "model/LocalizedText.h"

namespace {

constexpr LocalizedText kTypeName{"Add", "add", "{{name.add}}"};
int64_t gAddNameCounter = 1;

} // namespace

std::string GOpAdd::MakeDefaultName() {
    return BuildDefaultName(kTypeName, gAddNameCounter);
}

void GOpAdd::SetDefaultName() {
    AssignDefaultName(kTypeName, gAddNameCounter);
}

GeoBer GOpAdd::Combine(GModelContainer* container) {
    GeoBer result(gUnitZ);
    ForEachOperand([&](GObject& operand) {
        const GeoBer region = OperandRegion(operand, container);
        if (GOpRegionIsUsable(region))
            result.Unite(region);
    });
    return result;
}
