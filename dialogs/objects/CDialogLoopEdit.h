// The object dialog base with a fill colour (the fill button 1255 and the hidden fill mode 1254):
// the "Area Properties" dialog of closed contours and areas, and the base of the operator
// dialogs.
#pragma once

#include <memory>
#include <optional>

#include <QColor>
#include <QPoint>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"

enum LoopControl : int {
    kLoopFillMode = 1254,
    kLoopFillLabel = 1860, // shown and hidden with the fill button where a dialog needs it
    kLoopFill = 1255,
};

// What the fill controls show.
struct FillValues {
    std::optional<QColor> fill; // none: automatic (no own fill)
    int fillMode = 0;
};

// The "Area Properties" dialog's layout.
const ObjectDialogLayout& AreaDialogLayout();

class CDialogLoopEdit : public CDialogObjectEdit {
public:
    // `fillAt`: the top-left corner of the fill row (label and button), in dialog units.
    CDialogLoopEdit(GCNCKernova& model, std::unique_ptr<GObject> object, const ObjectDialogLayout& layout,
                    QPoint fillAt);
    ~CDialogLoopEdit() override;

    void InitDialog() override;

protected:
    // Writes the attributes and the fill when either changed. An untouched fill button leaves the
    // object's own fill word as it is (an inherited fill stays inherited).
    void OnOk() override;
    // The fill word OK writes: the button's colour (0 for automatic) when the user changed it,
    // else the object's own fill word as it is.
    GColour EditedFill() const;

private:
    FillValues shownFill_;
    std::unique_ptr<DialogBinder<FillValues>> fill_;
};

// The "Area Properties" dialog over the object.
std::unique_ptr<ObjectEditDialog> MakeAreaDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
