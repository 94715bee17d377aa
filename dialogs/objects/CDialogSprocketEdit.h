// The "Sprocket Properties" dialog: tooth count, chain pitch, roller (bolt) diameter and play,
// tooth height and tip fillet of a roller-chain sprocket.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"

class GSprocket;

enum SprocketControl : int {
    kSprocketTeeth = 1893,
    kSprocketPitch = 1385,
    kSprocketRollerDiameter = 1869,
    kSprocketPlay = 2098,
    kSprocketToothHeight = 1588,
    kSprocketTipFillet = 1341,
};

class CDialogSprocketEdit : public CDialogFormEdit {
public:
    CDialogSprocketEdit(GCNCKernova& model, std::unique_ptr<GSprocket> sprocket);
    ~CDialogSprocketEdit() override;

    void InitDialog() override;

protected:
    // The count as its truncated absolute value, the roller radius as half the diameter; the
    // lengths compared within a hundredth of the tolerance.
    void OnOk() override;

private:
    GSprocket& Sprocket() const;
};

std::unique_ptr<ObjectEditDialog> MakeSprocketDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
