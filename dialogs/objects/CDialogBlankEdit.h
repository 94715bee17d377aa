// "Blank Properties" (1596) of the stock blank: the attributes, the fill and the name of the object
// whose outline the blank takes ("--?--" when the model no longer holds it). The reference is
// shown only; it cannot be changed here. The dialog confirms with its default button 1586.
#pragma once

#include <memory>
#include <string>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogLoopEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GCNCBlank;

enum BlankControl : int {
    kBlankReference = 1311,
    kBlankOk = 1586,
};

// What the blank's own row shows: the name of the object whose outline it takes.
struct BlankFields {
    std::string reference;
};

class CDialogBlankEdit : public CDialogLoopEdit {
public:
    CDialogBlankEdit(GCNCKernova& model, std::unique_ptr<GCNCBlank> blank);
    ~CDialogBlankEdit() override;

    void InitDialog() override;

private:
    OwnFields<BlankFields> fields_;
};

std::unique_ptr<ObjectEditDialog> MakeBlankDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
