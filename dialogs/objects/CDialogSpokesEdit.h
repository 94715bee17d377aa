// The "Spokes Properties" dialog: the spoke count, hub and rim radius, the spoke widths at hub and
// rim and the fillet of the windows between the spokes.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"

class GSpokes;

enum SpokesControl : int {
    kSpokesCount = 2099,
    kSpokesHub = 2100,
    kSpokesRim = 2101,
    kSpokesInnerWidth = 2102,
    kSpokesOuterWidth = 2103,
    kSpokesFillet = 1341,
};

class CDialogSpokesEdit : public CDialogFormEdit {
public:
    CDialogSpokesEdit(GCNCKernova& model, std::unique_ptr<GSpokes> spokes);
    ~CDialogSpokesEdit() override;

    void InitDialog() override;

protected:
    // The count as its truncated absolute value; the shape sorts the radii and takes the sizes'
    // absolute values.
    void OnOk() override;

private:
    GSpokes& Spokes() const;
};

std::unique_ptr<ObjectEditDialog> MakeSpokesDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
