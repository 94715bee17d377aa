// The "Hatch Properties" dialog (405): the attributes and the two line families of a hatch (line
// type, angle in degrees, distance and offset); "2nd Hatch" switches the second family.
//
// Angles that differ by at most 0.001 radians and distances and offsets that differ by at most
// 0.01 count as unchanged. Switching "2nd Hatch" on again shows the second family as the hatch had
// it when the dialog opened. An OK that writes always switches the first family on.
#pragma once

#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogObjectEdit.h"
#include "dialogs/objects/ObjectDialogFields.h"
#include "drafting/sheet/GHatch.h"

enum HatchControl : int {
    kHatchStyle1 = 1323,
    kHatchAngle1 = 1743,
    kHatchDistance1 = 1744,
    kHatchOffset1 = 1745,
    kHatchSecondOn = 1749,
    kHatchStyle2 = 1324,
    kHatchAngle2 = 1746,
    kHatchDistance2 = 1747,
    kHatchOffset2 = 1748,
};

// One family as its controls show it (the angle in degrees).
struct HatchFamilyFields {
    bool on = false;
    int style = 0;
    double angleDeg = 0.0;
    double distance = 0.0;
    double offset = 0.0;
};
HatchFamilyFields HatchFamilyShown(const HatchFamily& family);
// `family` with the values the controls show.
HatchFamily HatchFamilyRead(HatchFamily family, const HatchFamilyFields& shown);

class CDialogHatchEdit : public CDialogObjectEdit {
public:
    CDialogHatchEdit(GCNCKernova& model, std::unique_ptr<GHatch> hatch);
    ~CDialogHatchEdit() override;

    // The parameter box holds the hatch's own families. A hatch is an area, and an area answers
    // IsGenerated for the members of its outline, so the opener would disable the box: it stays
    // enabled whatever the opener says of the geometry frame.
    void SetGeometryFrameEnabled(bool) override {}
    void InitDialog() override;
    // A typed number that does not read whole is refused and the dialog stays open.
    void accept() override;

protected:
    void OnOk() override;

private:
    GHatch& Hatch() const;
    // "2nd Hatch" clicked: the second family's controls follow; switched on they show the family
    // as the dialog opened with it.
    void OnSecondFamily();

    HatchFamily opened1_;
    HatchFamily opened2_;
    OwnFields<HatchFamilyFields> family1_;
    OwnFields<HatchFamilyFields> family2_;
};

// The hatch dialog over the object; null when the object is no hatch.
std::unique_ptr<ObjectEditDialog> MakeHatchDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
