// The "Beam Lead Properties" dialog: the lead-in's angle, length, radius and overlap and the
// lead-out's angle, length and radius, or the lead-out the same as the lead-in. Angles are shown
// in degrees and stored in radians as magnitudes up to a right angle.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/cnc/BeamDragValues.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GCNCBeamLead;

enum BeamLeadControl : int {
    kLeadAngleIn = 1660,
    kLeadLengthIn = 2147,
    kLeadRadiusIn = 2146,
    kLeadOverlap = 2150,
    kLeadOverlapUnit = 1661,
    kLeadSameAsIn = 2153,
    kLeadAngleOutLabel = 1909,
    kLeadAngleOut = 1664,
    kLeadAngleOutUnit = 1649,
    kLeadLengthOutLabel = 1666,
    kLeadLengthOut = 2148,
    kLeadLengthOutUnit = 1662,
    kLeadRadiusOutLabel = 1924,
    kLeadRadiusOut = 2149,
    kLeadRadiusOutUnit = 1952,
};

class CDialogBeamLeadEdit : public CDialogObjectEdit {
public:
    CDialogBeamLeadEdit(GCNCKernova& model, std::unique_ptr<GCNCBeamLead> lead);

    void InitDialog() override;
    // OK; a changed field whose text reads as no number is refused with a message.
    void accept() override;

protected:
    // Writes the attributes and the eight values when any of them differs from the lead's. The
    // opener regenerates the model, which rebuilds the lead on its contour.
    void OnOk() override;

private:
    GCNCBeamLead& Lead() const;
    // Ticks "same as Lead In", enables the lead-out controls only without it and shows the stored
    // lead-out (with it: the lead-in's values, which the disabled fields show as "- ? -").
    void ShowLeadOut(bool same);

    BeamLeadValues stored_;
    // The lead-in with the overlap, and "same as Lead In" with the lead-out, shown again on its own.
    OwnFields<BeamLeadValues> leadIn_;
    OwnFields<BeamLeadValues> leadOut_;
};

// The beam lead dialog over the object; null when the object is no beam lead.
std::unique_ptr<ObjectEditDialog> MakeBeamLeadDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
