// The plunge strategy dialog ("Immersion Strategy") of the milling editor: one of four ways into
// the material (vertical, helix, ramp, swinging) with its values, each held to a range that
// depends on the tool diameter when the dialog reads it.
#pragma once

#include <cstdint>
#include <optional>

#include "dialogs/cnc/CNCPlungeValues.h"
#include "platform/ControlDialog.h"

class DialogRunner;

class CDialogCNCPlunge : public ControlDialog {
public:
    // A copy of the block, the tool diameter D (mm) and the strategies the path type allows (only
    // the low four bits of the mask count). Shows the block's strategy.
    CDialogCNCPlunge(double toolDiameter, const PlungeBlock& block, int32_t allowedModes,
                     QWidget* parent = nullptr);

    // The block as edited so far: as given until a strategy click or OK read the fields.
    const PlungeBlock& Block() const { return block_; }

    // Shows `mode`: radios enabled by the mask, the one of `mode` checked (none for a value that
    // is no single mode), its fields enabled and filled (defaults for values not set), every
    // other field disabled and "- ? -", and the pictures of the chosen and the other strategies.
    void ShowStrategy(int32_t mode);
    // Takes the enabled fields with a defined value into the block, each held to its range, and
    // the checked strategy.
    void ReadValues();

    // OK reads the fields first.
    void accept() override;

private:
    void PlacePictures();

    double toolDiameter_;
    int32_t allowedModes_;
    PlungeBlock block_;
};

// Runs the dialog: the edited block after OK, nothing after Cancel.
std::optional<PlungeBlock> RunPlungeDialog(DialogRunner& runner, double toolDiameter,
                                           const PlungeBlock& block, int32_t allowedModes,
                                           QWidget* parent = nullptr);
