// "Lead Properties" (1591) of a milling lead: the lead-in's length and distance, the Z ramp, and
// the lead-out (length, distance, overlap) switched by "Lead Out".
//
// The lead-out's length and distance are kept by the dialog while "Lead Out" is unticked (a typed
// value survives unticking and ticking again), and an unticked "Lead Out" keeps the stored
// lead-out values: only the switch is written. The Overlap box opens ticked when the lead has a
// lead-out and an overlap above 0; an overlap that is not in use stays as stored until the box is
// ticked, and unticking an overlap in use stores 0.
#pragma once

#include <memory>
#include <string>

#include "app/DialogBinder.h"
#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"

class GCNCLead;

enum LeadControl : int {
    kLeadInLength = 1657,
    kLeadInDistance = 1658,
    kLeadRamp = 1654,
    kLeadOut = 1659,
    kLeadOutLengthLabel = 1666,
    kLeadOutLength = 1655,
    kLeadOutLengthUnit = 1662,
    kLeadOutDistanceLabel = 1665,
    kLeadOutDistance = 1656,
    kLeadOutDistanceUnit = 1663,
    kLeadOverlapUsed = 1667,
    kLeadOverlap = 1588,
    kLeadOverlapUnit = 1661,
};

// The lead-in controls' record.
struct LeadInFields {
    double length = 0.0;
    double distance = 0.0;
    bool ramp = false;
};

// The values OK writes into the lead.
struct LeadEditValues {
    double lenIn = 0.0;
    double offIn = 0.0;
    bool ramp = false;
    bool exitOn = false;
    double overlap = 0.0;
    double lenOut = 0.0;
    double offOut = 0.0;
};

LeadEditValues LeadEditValuesOf(const GCNCLead& lead);
// Whether writing `values` changes the lead: the lead-in values, the ramp and the switch exactly;
// the lead-out values only while the lead-out is on.
bool LeadEditValuesDiffer(const GCNCLead& lead, const LeadEditValues& values);

class CDialogLeadEdit : public CDialogObjectEdit {
public:
    CDialogLeadEdit(GCNCKernova& model, std::unique_ptr<GCNCLead> lead);
    ~CDialogLeadEdit() override;

    void InitDialog() override;
    // A typed number that does not read whole is refused and the dialog stays open.
    void accept() override;

protected:
    // Writes the attributes and the values when anything changed, then rebuilds the lead.
    void OnOk() override;

private:
    GCNCLead& Lead() const;
    // The lead-out controls for the switch `exitOn` and the Overlap box `overlapOn`.
    void ShowLeadOut(bool exitOn, bool overlapOn);
    // "Lead Out" or "Overlap" clicked: keeps typed lead-out values, then shows the lead-out again.
    void OnLeadOutOption();
    // Whether a lead-out field was typed into since it was last shown.
    bool Typed(int id) const;
    // The magnitude of the field's value when it was typed into and reads as a value, else
    // `kept` (also an unset value typed: `unset`).
    double TypedOr(int id, double kept, double unset) const;

    OwnFields<LeadInFields> fields_;
    double cachedLenOut_ = 0.0;
    double cachedOffOut_ = 0.0;
    ShownField shownLenOut_;
    ShownField shownOffOut_;
    ShownField shownOverlap_;
};

std::unique_ptr<ObjectEditDialog> MakeLeadDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
