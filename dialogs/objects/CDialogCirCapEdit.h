// The "Circular Cap Properties" dialog: the chord's length and direction and either the radius
// or the height of the arc over the chord, the other following as the user types.
#pragma once

#include <memory>

#include <QString>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"

class GCirCap;

enum CirCapControl : int {
    kCapLength = 1331,
    kCapAngle = 1329,
    kCapByRadius = 1338,
    kCapRadius = 1341,
    kCapByHeight = 2086,
    kCapHeight = 1588,
};

class CDialogCirCapEdit : public CDialogFormEdit {
public:
    CDialogCirCapEdit(GCNCKernova& model, std::unique_ptr<GCirCap> cap);
    ~CDialogCirCapEdit() override;

    void InitDialog() override;
    // Values that give no cap (the following field shows "- ? -") are refused with a message;
    // the fields go back to the last values that gave one.
    void accept() override;

protected:
    // With a chord and a radius: writes the attributes, the fill and the new arc when anything
    // changed; the chord turns and stretches about its middle and the height is laid off from
    // there towards the arc's middle.
    void OnOk() override;

private:
    GCirCap& Cap() const;
    // The radius field takes typing while "Radius" is checked, the height field while "Height" is.
    void EnableByChoice();
    // The value that follows the typed ones: the height from the radius, or the radius from the
    // height; "- ? -" when the values give no cap.
    void Recompute();

    // The texts of length, radius and height that last gave a cap.
    struct Texts {
        QString length, radius, height;
    };
    Texts Shown() const;

    CapOpening opening_;
    Texts good_;
};

std::unique_ptr<ObjectEditDialog> MakeCirCapDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
