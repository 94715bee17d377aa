// The "Polylobular Profile Properties" dialog: placement, number of tips, tip radius and the
// head and root circle diameters, which are normalised as a profile takes them whenever the user
// leaves one of them.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"

class GPolylob;

enum PolylobControl : int {
    kPolylobCount = 1872,
    kPolylobTip = 1341,
    kPolylobHead = 2179,
    kPolylobRoot = 2180,
};

class CDialogPolylobEdit : public CDialogFormEdit {
public:
    CDialogPolylobEdit(GCNCKernova& model, std::unique_ptr<GPolylob> profile);
    ~CDialogPolylobEdit() override;

    void InitDialog() override;

protected:
    // Writes the attributes, the fill, an unmirrored placement and the parameters when anything
    // changed.
    void OnOk() override;

private:
    GPolylob& Profile() const;
    // The four entries as a profile takes them, when all four read as numbers.
    void Normalise();
};

std::unique_ptr<ObjectEditDialog> MakePolylobDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
