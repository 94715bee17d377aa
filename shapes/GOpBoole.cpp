// The boolean operators' shared constructor.
#include "shapes/GOpBoole.h"

GOpBoole::GOpBoole(GObject* first, GObject* second, std::string_view name) : GOperator(name) {
    TakeOutlineOperand(first);
    TakeOutlineOperand(second);
    if (first)
        TakePenOf(*first);
    SwitchOn(true);
}
