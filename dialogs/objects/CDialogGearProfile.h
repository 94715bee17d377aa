// The "Reference Profile (ISO 21771)" dialog of the gear dialogs: the six values of the basic
// rack (flank angle, backlash, clearance, root and tip radius, tip relief) with a sketch of two
// rack teeth. Leaving a field or pressing Enter limits the values to what the rack allows and
// redraws; OK (1900) ends the dialog with the values as typed, which the gear dialog limits.
#pragma once

#include "app/DimensionField.h"
#include "dialogs/objects/GeometryFields.h"
#include "platform/ControlDialog.h"
#include "shapes/GearProfile.h"

class ShapePreview;

inline constexpr int kGearProfileDialogId = 550;

enum GearProfileControl : int {
    kProfileAngle = 2300,
    kProfileBacklash = 2301,
    kProfileClearance = 2302,
    kProfileRootRadius = 2303,
    kProfileTipRadius = 2304,
    kProfileTipRelief = 2305,
    kProfilePreview = 1804,
    kProfileOk = 1900,
    kProfileApply = 1901, // the default button, out of sight: Enter applies without closing
};

class CDialogGearProfile : public ControlDialog {
public:
    // Edits a copy of `profile`; `sink` shows a refused entry.
    CDialogGearProfile(const GearProfile& profile, FieldMessageSink sink, QWidget* parent = nullptr);
    ~CDialogGearProfile() override;

    // The profile as the dialog ended: after OK the six fields as typed, not limited.
    const GearProfile& Profile() const { return profile_; }
    // The rack the sketch draws, its height and the box it was fitted into.
    double PreviewRackHeight() const;
    ShapePreview& Preview() { return *preview_; }

    // Reads the six fields into the profile, limits it, shows the limited values and redraws;
    // false (nothing changed) when a field's text is refused.
    bool ApplyFields();

private:
    void ShowProfile();
    bool ReadFields();
    void OnConfirm();

    GearProfile profile_;
    FieldMessageSink sink_;
    GeometryFields fields_;
    ShapePreview* preview_ = nullptr;
};
