// The property dialogs of the three gears: spur gear ("Gear Properties"), ring gear and rack.
// Each edits the module (in millimetres or as a diametral pitch), the tooth count and the values
// of its kind, and opens the reference profile dialog on its working profile; OK writes the
// working profile whole with the count and the kind's own value.
#pragma once

#include <cstdint>
#include <memory>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"
#include "shapes/GearProfile.h"

class GGear;

enum GearControl : int {
    kGearModule = 1892,
    kGearModuleMm = 1891,
    kGearModuleDp = 1890,
    kGearTeeth = 1893,
    kGearShift = 1894,
    kGearPrecision = 1896,
    kGearOuterDiameter = 1869,
    kGearHeight = 1588,
    kGearReferenceProfile = 1895,
};

enum class GearDialogKind { Spur, Ring, Rack };

class CDialogGearEdit : public CDialogFormEdit {
public:
    CDialogGearEdit(GCNCKernova& model, std::unique_ptr<GObject> gear, GearDialogKind kind);
    ~CDialogGearEdit() override;

    void InitDialog() override;
    // Refuses a module field that gives no module (0 or less, a diametral pitch of 0) with a
    // message, the field keeping its value; then the checks of every form dialog.
    void accept() override;

    // The profile OK writes, with what the reference profile dialog made of it.
    const GearProfile& WorkingProfile() const { return profile_; }

protected:
    void OnOk() override;

private:
    GGear& Gear() const;
    bool DpSelected() const;
    // The reference profile dialog on the working profile; its OK replaces the working profile,
    // limited.
    void OnReferenceProfile();

    GearDialogKind kind_;
    GearProfile profile_;
    bool shownDp_ = false;
};

class CDialogSpurEdit : public CDialogGearEdit {
public:
    CDialogSpurEdit(GCNCKernova& model, std::unique_ptr<GObject> gear)
        : CDialogGearEdit(model, std::move(gear), GearDialogKind::Spur) {}
};
class CDialogRingEdit : public CDialogGearEdit {
public:
    CDialogRingEdit(GCNCKernova& model, std::unique_ptr<GObject> gear)
        : CDialogGearEdit(model, std::move(gear), GearDialogKind::Ring) {}
};
class CDialogRackEdit : public CDialogGearEdit {
public:
    CDialogRackEdit(GCNCKernova& model, std::unique_ptr<GObject> gear)
        : CDialogGearEdit(model, std::move(gear), GearDialogKind::Rack) {}
};

std::unique_ptr<ObjectEditDialog> MakeSpurDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
std::unique_ptr<ObjectEditDialog> MakeRingDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
std::unique_ptr<ObjectEditDialog> MakeRackDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
