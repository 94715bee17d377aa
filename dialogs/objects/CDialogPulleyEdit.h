// The "Pulley Properties" dialog: the tooth count and the belt profile (HTD3, HTD5, HTD8) of a
// toothed-belt pulley.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"

class GPulley;

enum PulleyControl : int {
    kPulleyTeeth = 1893,
    kPulleyProfile = 2347,
};

class CDialogPulleyEdit : public CDialogFormEdit {
public:
    CDialogPulleyEdit(GCNCKernova& model, std::unique_ptr<GPulley> pulley);
    ~CDialogPulleyEdit() override;

    void InitDialog() override;

protected:
    // The count as its truncated absolute value, the pitch of the chosen profile.
    void OnOk() override;

private:
    GPulley& Pulley() const;
};

std::unique_ptr<ObjectEditDialog> MakePulleyDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
