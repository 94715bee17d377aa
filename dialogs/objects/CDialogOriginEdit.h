// "Workpiece Origin Properties" (1559): the attributes, the origin's position X, Y, Z and its
// optional line of G-code, which reaches the program as typed and so must be one line.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GCNCOrigin;

enum OriginControl : int {
    kOriginX = 1348,
    kOriginY = 1349,
    kOriginZ = 1606,
    kOriginCodeUsed = 1981,
    kOriginCode = 1425,
};

struct OriginFields {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

class CDialogOriginEdit : public CDialogObjectEdit {
public:
    CDialogOriginEdit(GCNCKernova& model, std::unique_ptr<GCNCOrigin> origin);
    ~CDialogOriginEdit() override;

    // The position box is the origin's own, whatever the opener says of the geometry frame.
    void SetGeometryFrameEnabled(bool) override {}
    void InitDialog() override;
    // A typed coordinate that does not read whole, or a code holding a line break, is refused
    // with a message, the field shows the value it keeps again and the dialog stays open.
    void accept() override;

protected:
    // Writes the attributes, the position and the code when any of them changed; coordinates
    // left as shown keep their exact values.
    void OnOk() override;

private:
    GCNCOrigin& Origin() const;
    // The code field takes typing only while box 1981 is ticked; unticked it is emptied, ticked
    // it shows the stored code.
    void OnCodeEntry();
    std::string EditedCode() const;

    OwnFields<OriginFields> fields_;
};

std::unique_ptr<ObjectEditDialog> MakeOriginDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
