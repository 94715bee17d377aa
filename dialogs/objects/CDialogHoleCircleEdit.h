// The "Hole Circle Properties" dialog: the centre of the pitch circle, the direction of the first
// hole, the pitch radius, the count and the hole diameter.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"

class GHoleCircle;

enum HoleCircleControl : int {
    kHoleCirclePitchRadius = 2000,
    kHoleCircleCount = 1872,
    kHoleCircleDiameter = 2060,
};

class CDialogHoleCircleEdit : public CDialogFormEdit {
public:
    CDialogHoleCircleEdit(GCNCKernova& model, std::unique_ptr<GHoleCircle> holes);
    ~CDialogHoleCircleEdit() override;

    void InitDialog() override;
    // Refuses a count below 1 with a message, the field keeping its value; then the checks of
    // every form dialog.
    void accept() override;

protected:
    // An unmirrored placement at the centre turned to the first hole, the radii and the count.
    void OnOk() override;

private:
    GHoleCircle& Holes() const;
};

std::unique_ptr<ObjectEditDialog> MakeHoleCircleDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
