// The "Airfoil Properties" dialog: the placement (X, Y, angle, "mirrored"), the profile chosen
// from the program's profile list (or a profile file loaded into it), the chord length, the
// thickness scaling in percent and the outline tolerance, with a sketch of the chosen profile.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/document/ObjectDialogIds.h"
#include "dialogs/objects/CDialogFormEdit.h"

class GAirfoil;
class GGDIDevice;
class ShapePreview;

enum AirfoilControl : int {
    kAirfoilMirrored = 2123,
    kAirfoilProfile = 2122,
    kAirfoilLoad = 2006,
    kAirfoilLength = 1331,
    kAirfoilThickness = 1332,
    kAirfoilTolerance = 1896,
    kAirfoilPreview = 1804,
};

class CDialogAirfoilEdit : public CDialogFormEdit {
public:
    CDialogAirfoilEdit(GCNCKernova& model, std::unique_ptr<GAirfoil> airfoil);
    ~CDialogAirfoilEdit() override;

    void InitDialog() override;

    // The profile the sketch shows (its name as the profile box shows it).
    std::string SketchedProfile() const { return sketched_; }
    ShapePreview& Preview() { return *preview_; }
    // The profile file loaded with "Load", which the next start is to load again; nothing before.
    const std::optional<std::string>& LoadedProfileFile() const { return loadedPath_; }
    // After OK: the profile file loaded becomes the program's (gProgramOptions.path_airfoils).
    void CommitProgramData() override;

protected:
    void OnOk() override;

private:
    GAirfoil& Airfoil() const;
    std::string ProfileText() const;
    // Fills the profile box with the names of the profile list, sorted.
    void FillProfiles();
    // Asks for a profile file and loads it in place of the profile list. A cancelled file dialog
    // changes nothing; a file that cannot be read is reported and changes nothing; a loaded file
    // is remembered for OK (LoadedProfileFile), the box shows its profiles and the first is chosen.
    void OnLoadProfiles();
    void DrawSketch(GGDIDevice& device);

    ShapePreview* preview_ = nullptr;
    std::string sketched_;
    std::optional<std::string> loadedPath_;
};

std::unique_ptr<ObjectEditDialog> MakeAirfoilDialog(GCNCKernova& model, std::unique_ptr<GObject> object);
