// "Linear Pattern Properties": the operator dialog of the linear pattern, with the number of copies
// and the displacement from one copy to the next, entered as distance and angle ("Polar") or as X
// and Y ("Karthesian"); the other pair follows as the user types.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogOperatorEdit.h"
#include "dialogs/objects/GeometryFields.h"
#include "dialogs/objects/LinPattDisplacement.h"

class GOpLinPatt;

enum LinPattControl : int {
    kLinPattCopies = 1872,
    kLinPattPolar = 2077,
    kLinPattCartesian = 2078,
    kLinPattDistance = 1873,
    kLinPattAngle = 1329,
    kLinPattX = 1348,
    kLinPattY = 1349,
};

// The number of copies as typed (CopyCountOfEntry gives the count).
struct PatternCopies {
    double copies = 0.0;
};

class CDialogLinPattEdit : public CDialogOperatorEdit {
public:
    CDialogLinPattEdit(GCNCKernova& model, std::unique_ptr<GOpLinPatt> pattern);
    ~CDialogLinPattEdit() override;

    // The count and the displacement; "Karthesian" chosen, X and Y take typing.
    void InitDialog() override;

protected:
    // The count, distance, angle, X and Y refuse a text that is no number, with a message.
    bool AcceptEntries() override;
    // The count, and the displacement (x, y, 0) compared within the fine tolerance.
    bool OwnValuesDiffer() const override;
    // Writes the count and, when it changed, the displacement: every line operand then runs from
    // its start point by the new displacement, so the pattern reads it back when it regenerates.
    void WriteOwnValues() override;

private:
    GOpLinPatt& Pattern() const;
    // Shows every field, enabled by the chosen pair, except the field `typing`.
    void ShowDisplacement(int typing = 0);

    OwnFields<PatternCopies> copies_;
    LinPattDisplacement displacement_;
    BoundGeometryFields<LinPattDisplacement, DisplacementValue> fields_;
};

// The linear pattern dialog over the object; null when the object is no linear pattern.
std::unique_ptr<ObjectEditDialog> MakeLinPattDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
