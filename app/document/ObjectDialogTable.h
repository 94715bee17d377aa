// Which property dialog an object opens: the dispatcher's rows in the order they are tested,
// each a run-time class test and the template id of its dialog. A subclass is tested before its
// base, so each row takes the subclasses that no earlier row took. The operator, form and
// segment rows lead to sub-tables of their own; an object that reaches a sub-table and matches
// none of its rows opens no dialog.
#pragma once

#include <vector>

class GObject;

struct ObjectDialogRow {
    // The template id of the dialog (kArcDialogId, kAreaDialogId, ... of ObjectDialogIds.h); 0
    // when the object's class has no dialog.
    int templateId = 0;
    // One of the machining operation rows (carving, beam, drag knife, drilling, milling): a
    // change there makes every operation of the model recompute.
    bool machiningOperation = false;
    // The group row: a switch of the group's Rigid flag counts as a change.
    bool group = false;
};

// The row the object's class takes.
ObjectDialogRow ObjectDialogRowOf(const GObject& object);
// Every template id the rows name, those of the sub-tables included, in the rows' order (an id
// that several rows name comes as often). The program registers a factory for each.
std::vector<int> ObjectDialogTemplateIds();
