// The "DXF Import" dialog: the drawing unit (checked from the file's header), the 3D
// coordinates, "Remove Overlappings" and "Close Small Gaps" with its tolerance.
#pragma once

#include <memory>
#include <optional>

#include "app/DimensionField.h"
#include "app/WidgetFields.h"
#include "app/document/DxfImportChoice.h"
#include "platform/ControlDialog.h"

class DialogRunner;
class MessageService;

inline constexpr int kDxf3dCheckId = 2414;
inline constexpr int kDxfRemoveOverlapsId = 2409;
inline constexpr int kDxfCloseGapsId = 2408;
inline constexpr int kDxfToleranceEditId = 1896;
inline constexpr int kDxfCancelId = 2;

class CDialogDXF : public ControlDialog {
public:
    // `unitScale`: millimetres per drawing unit that the file's header gives.
    CDialogDXF(double unitScale, MessageService& messages, QWidget* parent = nullptr);
    ~CDialogDXF() override;

    // After OK: the unit, the three checks and the tolerance.
    const DxfImportChoice& Choice() const { return choice_; }

    // OK: with "Close Small Gaps" the tolerance must read whole as a positive number (a gap
    // tolerance of -9999 would heal nothing while the user asked for it); the choice holds it.
    void accept() override;

private:
    DxfImportChoice choice_;
    std::unique_ptr<LineEditField> toleranceView_;
    std::unique_ptr<DimensionField> tolerance_;
};

// The clean-up checks that the DXF and SVG dialogs share ("Remove Overlappings" 2409, "Close
// Small Gaps" 2408 with its tolerance): false when gaps are to be closed and the tolerance does
// not read as a positive number. Nothing outside the dialog changes.
bool ReadCleanUpChecks(ControlDialog& dialog, DimensionField& tolerance, LineEditField& toleranceView,
                       bool& removeOverlaps, bool& closeGaps, double& toleranceValue);

// Runs the dialog: the choice on OK, nothing on Cancel. The dialog keeps nothing for the next
// import: its opener does (RememberDxfImportChoice).
std::optional<DxfImportChoice> RunDxfImportDialog(DialogRunner& runner, MessageService& messages,
                                                  double unitScale, QWidget* parent = nullptr);
