// The postprocessor dialog: how programs are written for the machine (extension, header and
// footer, line numbers, initialisation words, coordinate decimals and axis directions, comments,
// line ends, arc format and helix approximation), with the spindle and the beam pages in its tabs.
// It edits a working copy; only its OK button (1586) stores the controls and closes with OK, the
// Enter key does nothing.
#pragma once

#include <optional>

#include <QString>

#include "cncconfig/CNCConfig.h"
#include "dialogs/cnc/CPageSpindle.h"
#include "platform/ControlDialog.h"

class MessageService;
class QTabWidget;

enum GCodeControl : int {
    kGCodeExtension = 1469,
    kGCodeHeader = 1821,
    kGCodeNumbering = 1468,
    kGCodeNumberDigits = 1460,
    kGCodeNumberStep = 1461,
    kGCodeG90 = 2367,
    kGCodeG21 = 2368,
    kGCodeDigits = 1463,
    kGCodeXRight = 2106,
    kGCodeXLeft = 2107,
    kGCodeYRear = 2108,
    kGCodeYFront = 2109,
    kGCodeZTop = 2110,
    kGCodeZBottom = 2111,
    kGCodeCommentBegin = 1462,
    kGCodeCommentEnd = 1473,
    kGCodeAvoidComments = 1472,
    kGCodeSpecialEnd = 1465,
    kGCodeLineEnd = 1464,
    kGCodeCR = 1466,
    kGCodeLF = 1467,
    kGCodeFooter = 1822,
    kGCodeArcRadius = 1471,
    kGCodeArcRelative = 1963,
    kGCodeArcAbsolute = 1474,
    kGCodeArcLines = 2251,
    kGCodeHelixLines = 1386,
    kGCodeAccuracyLabel = 1644,
    kGCodeAccuracy = 1384,
    kGCodeAccuracyUnit = 1645,
    kGCodeTabs = 2131,
    kGCodeOk = 1586,
};

class CDialogGCode : public ControlDialog {
public:
    // A working copy of `config`; refused texts are told through `messages`.
    CDialogGCode(const CNCConfig& config, MessageService& messages, QWidget* parent = nullptr);
    ~CDialogGCode() override;

    // The working copy: as given until OK stored the controls.
    const CNCConfig& WorkingCopy() const { return config_; }

    CPageSpindle& SpindlePage() { return spindle_; }
    // Null at the Lite level.
    CPageBeam* BeamPage() { return beam_ ? &*beam_ : nullptr; }

    // Enter and any other way to IDOK: nothing.
    void accept() override {}

private:
    void ShowValues();
    void UpdateEnabling();
    void UpdateArcControls();
    void OnOk();

    CNCConfig config_;
    MessageService& messages_;
    QTabWidget* tabs_ = nullptr;
    CPageSpindle spindle_;
    std::optional<CPageBeam> beam_;
    QString shownAccuracy_; // the accuracy field's text as last written
};
