// The boolean operators' shared constructor.
#include "shapes/GOpBoole.h"

#include <vector>

#include "model/GSelection.h"

// Gathers operands for the boolean operators, either from two given objects or from the selection,
// and takes over the first one's pen.
GOpBoole::GOpBoole(GObject* first, GObject* second, std::string_view name) : GOperator(name) {
    TakeOutlineOperand(first);
    TakeOutlineOperand(second);
    if (first)
        TakePenOf(*first);
    SwitchOn(true);
}

GOpBoole::GOpBoole(GSelectListBase& selection, std::string_view name) : GOperator(name) {
    std::vector<GObject*> selected;
    for (GObject* entry = selection.FirstChild(); entry; entry = entry->Next())
        if (auto* chosen = dynamic_cast<GSelection*>(entry); chosen && chosen->Target())
            selected.push_back(chosen->Target());
    // The targets were collected beforehand because this loop ends their selection entries, which
    // the walk above depends on.
    for (GObject* object : selected) {
        if (!GOpRegionIsUsable(object->GetRegion()))
            continue;
        GSelection::Drop(object->SelectionEntry());
        object->SetSelectionMark(0);
        if (!TakeOperand(object))
            continue;
        // Only the object heading the operand list passes on its pen.
        if (operands.FirstChild() == object)
            TakePenOf(*object);
    }
}
