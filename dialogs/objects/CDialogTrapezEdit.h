// The "Trapeze Properties" dialog: placement, base, height and top length and the corner shape
// of a trapezoid form.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"

class GTrapez;

enum TrapezControl : int {
    kTrapezBase = 2083,
    kTrapezHeight = 1587,
    kTrapezTop = 1588,
};

class CDialogTrapezEdit : public CDialogFormEdit {
public:
    CDialogTrapezEdit(GCNCKernova& model, std::unique_ptr<GTrapez> trapez);
    ~CDialogTrapezEdit() override;

    void InitDialog() override;

protected:
    // Writes the attributes, the fill, the placement and the parameters when anything changed;
    // a mirrored placement stays mirrored.
    void OnOk() override;

private:
    GTrapez& Trapez() const;
};

// The trapezoid dialog over the object; null when the object is no trapezoid.
std::unique_ptr<ObjectEditDialog> MakeTrapezDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
