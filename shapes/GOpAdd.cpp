// The union operator: every operand outline united.
#include "shapes/GOpAdd.h"

#include "model/LocalizedText.h"

GOpResult GOpAdd::Combine(GModelContainer* container) {
    return UniteOutlineOperands(container, [](GObject&) { return false; });
}
