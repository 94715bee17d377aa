// The "Clone Properties" dialog: the name of the object the clone copies (read only), the clone's
// position, angle, mirror flags and scaling in percent. Its OK button is 1586.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"

class GClone;

enum CloneControl : int {
    kCloneReference = 1311,
    kCloneFlipX = 2372,
    kCloneFlipY = 2373,
    kCloneScaling = 1330,
    kCloneOk = 1586,
};

class CDialogCloneEdit : public CDialogFormEdit {
public:
    CDialogCloneEdit(GCNCKernova& model, std::unique_ptr<GClone> clone);
    ~CDialogCloneEdit() override;

    void InitDialog() override;

protected:
    // Position, angle, flips and the scale (|scaling| / 100 within 0.001 ... 1000); the clone is
    // rebuilt by the regeneration that follows the change.
    void OnOk() override;

private:
    GClone& Clone() const;
};

std::unique_ptr<ObjectEditDialog> MakeCloneDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
