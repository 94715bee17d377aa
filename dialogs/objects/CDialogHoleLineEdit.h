// The "Hole Line Properties" dialog: direction, hole spacing and overall length of a row of holes
// (spacing, length and count following one another while the user types), "centered", the count
// and the hole diameter.
#pragma once

#include <memory>
#include <optional>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"

class GHoleLine;

enum HoleLineControl : int {
    kHoleLineAngle = 1329,
    kHoleLineSpacing = 1873,
    kHoleLineLength = 1331,
    kHoleLineCentred = 2311,
    kHoleLineCount = 1872,
    kHoleLineDiameter = 2060,
};

class CDialogHoleLineEdit : public CDialogFormEdit {
public:
    CDialogHoleLineEdit(GCNCKernova& model, std::unique_ptr<GHoleLine> holes);
    ~CDialogHoleLineEdit() override;

    void InitDialog() override;
    // Refuses a count below 1 with a message, the field keeping its value; then the checks of
    // every form dialog.
    void accept() override;

protected:
    // The new length is (count - 1) x spacing along the typed direction, from the first hole or
    // about the middle when "centered" is ticked.
    void OnOk() override;

private:
    GHoleLine& Holes() const;
    // The typed count when it is a whole number of at least 1.
    std::optional<int32_t> TypedCount() const;
    void OnSpacingChange();
    void OnLengthChange();
    void OnCountChange();
};

std::unique_ptr<ObjectEditDialog> MakeHoleLineDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
