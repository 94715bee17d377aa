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

GOpResult GOpAdd::Combine(GModelContainer* container) {
    return UniteOutlineOperands(container, [](GObject&) { return false; });
}
