// "Copy/Extract Properties": the attributes and fill of a copy/extract, the object it copies, where
// the copy sits (as the reference, or at its own X, Y and angle) and whether it copies only the
// picked loop or the whole figure. It has no display choice.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogLoopEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GOpExtract;

enum ExtractControl : int {
    kExtractReference = 1311, // read-only: the name of the copied object, "--?--" when it is gone
    kExtractAsReference = 2090,
    kExtractIndividual = 1310,
    kExtractX = 1348,
    kExtractY = 1349,
    kExtractAngle = 1329,
    kExtractLoopOnly = 2089,
    kExtractCompleteFigure = 1309,
};

// What the controls show: the position choice (0 as the reference, 1 individual), the own
// placement's origin and X axis angle in degrees, and the geometry choice (0 loop only, 1 the
// complete figure).
struct ExtractFields {
    int position = 0;
    double x = 0.0;
    double y = 0.0;
    double angleDeg = 0.0;
    int geometry = 1;
};

class CDialogExtractEdit : public CDialogLoopEdit {
public:
    CDialogExtractEdit(GCNCKernova& model, std::unique_ptr<GOpExtract> extract);
    ~CDialogExtractEdit() override;

    // The position fields take typing exactly while "Individual" is chosen.
    void InitDialog() override;
    // A typed number that does not read whole is refused and the dialog stays open.
    void accept() override;

protected:
    // Writes the attributes, the fill, the placement (only while "Individual" is chosen) and the
    // two choices when any of them changed. Fields left as shown keep the exact placement.
    void OnOk() override;

private:
    GOpExtract& Extract() const;
    void EnablePosition();

    OwnFields<ExtractFields> fields_;
};

// The copy/extract dialog over the object; null when the object is no copy/extract.
std::unique_ptr<ObjectEditDialog> MakeExtractDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
