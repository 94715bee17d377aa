// The operand list: the switch-off rule of insertions.
#include "shapes/GOpList.h"

// Holds an operator's operands and applies the switch-off rule on insertion. Both placing
// overrides let GList insert the object first, because its outermost operator depends on where it
// now hangs.
GOpList::GOpList() : GList("Op", true) {}

std::unique_ptr<GObject> GOpList::Clone() const {
    auto copy = std::unique_ptr<GOpList>(new GOpList(*this));
    copy->CloneChildrenFrom(*this);
    return copy;
}

void GOpList::SwitchOffUnderShownOperator(GObject* object) {
    GObject* outermost = GObjectOutermostOperator(object);
    // An object that is its own outermost operator keeps its state.
    if (outermost && outermost != object && outermost->IsOn())
        object->SetOn(false);
}

void GOpList::PlaceAfter(GObject* object, GObject* reference) {
    GList::PlaceAfter(object, reference);
    SwitchOffUnderShownOperator(object);
}

void GOpList::PlaceBefore(GObject* object, GObject* reference) {
    GList::PlaceBefore(object, reference);
    SwitchOffUnderShownOperator(object);
}
