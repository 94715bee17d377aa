// The property dialog of a laser, plasma or waterjet cutting operation: its parameter page (path
// type, beam diameter, power, feed, process relays, retraction height, depth, loops, Z step,
// direction) and its relays. OK checks the values and writes them into the operation; a written
// diameter becomes the one new beam operations start with.
#pragma once

#include <memory>
#include <optional>

#include "app/DialogTable.h"
#include "app/document/ObjectDialogIds.h"
#include "cncconfig/CNCConfig.h"
#include "dialogs/cnc/BeamDragValues.h"
#include "dialogs/cnc/CDialogCNCCutEdit.h"

class GCNCBeam;
class QButtonGroup;

enum BeamPageControl : int {
    kBeamPathName = 1411,
    kBeamDiameter = 2142,
    kBeamPower = 2141,
    kBeamFeedXy = 1593,
    kBeamFeedUnit = 1936,
    kBeamProcess1 = 2025,
    kBeamProcess2 = 2026,
    kBeamRetraction = 1385,
    kBeamDepth = 2202,
    kBeamLoops = 2099,
    kBeamStepZ = 1604,
    kBeamReverse = 2403,
};

// What the parameter page shows in another form than the operation keeps it: the loop count as a
// number (the marker for none) and the direction as the reverse box.
struct BeamPageForms {
    double loops = 0.0;
    bool reverse = false;
};

// The parameter page (template 1589) with the values it shows and reads back.
class CPageBeamParams : public CNCPage {
public:
    CPageBeamParams(const BeamValues& values, const CNCConfig& config) : values_(values), config_(config) {}
    static BeamValues ValuesOf(const GCNCBeam& beam) { return BeamValues::From(beam); }

    const BeamValues& Values() const { return values_; }

    void ShowValues() override;
    // Reads every field; an empty or unreadable loops field leaves no loop count, an empty or
    // unreadable power none (0 %).
    void ReadValues() override;

protected:
    void BuildControls(ControlDialog& window) override;
    void InitWindow() override;

private:
    void OnPathType(int type);

    BeamValues values_;
    const CNCConfig& config_;
    QButtonGroup* pathButtons_ = nullptr;
    std::optional<DialogBinder<BeamValues>> binder_;
    // The loops and the direction.
    std::optional<DialogBinder<BeamPageForms>> forms_;
};

class CDialogCNCBeamEdit : public CDialogCNCCutEditOf<GCNCBeam, CPageBeamParams> {
public:
    CDialogCNCBeamEdit(GCNCKernova& model, std::unique_ptr<GCNCBeam> beam,
                       const CNCConfig& config = gCNCConfig);

protected:
    std::vector<CncDialogStringId> Problems() const override;
    // The values, and the diameter as the one new beam sets start with.
    void StoreParameters() override;
};

// The beam editor over the object; null when the object is no beam cutting operation.
std::unique_ptr<ObjectEditDialog> MakeBeamEditor(GCNCKernova& model, std::unique_ptr<GObject> object);
