// The two pages of the postprocessor dialog: the milling spindle with the tool change and its
// length compensation, and the laser, plasma and waterjet beam. Both work on the dialog's working
// copy of the configuration and store their fields when the dialog's OK asks them to.
#pragma once

#include "dialogs/cnc/CNCPage.h"

class CNCConfig;
class MessageService;

enum SpindlePageControl : int {
    kSpinOn = 1494,
    kSpinLeft = 1930,
    kSpinLeftCode = 1496,
    kSpinOff = 1495,
    kCodeBeforeSpeed = 2175,
    kSpeedBeforeCode = 2174,
    kSpinWait = 1928,
    kSpinWaitCode = 1497,
    kAxisLetterLabel = 1980,
    kAxisLetter = 2082,
    kToolChange = 1931,
    kToolChangeCode = 1498,
    kCodeBeforeTool = 2172,
    kToolBeforeCode = 2173,
    kToolNumberLabel = 2258,
    kToolFromStorage = 2255,
    kToolFromChanger = 2256,
    kLengthLabel = 2257,
    kG43 = 2188,
    kG43Once = 2197,
    kG43EveryChange = 2198,
    kG43WithZ = 2199,
    kG43H = 2189,
};

enum BeamCodePageControl : int {
    kWaitOn = 2133,
    kWaitOnCode = 2137,
    kBeamOn = 2132,
    kPowerZero = 2135,
    kPowerFull = 2136,
    kWaitOff = 2134,
    kWaitOffCode = 2138,
    kBeamOff = 2139,
};

// The page's working copy is set before its window is built and outlives the page.
class CPageSpindle : public CNCPage {
public:
    explicit CPageSpindle(CNCConfig& config) : config_(config) {}

    void ShowValues() override;
    // Stores nothing; the dialog's OK calls Store.
    void ReadValues() override {}
    // Stores the fields into the working copy; false (and nothing further stored) when a code
    // text is refused.
    bool Store(MessageService& messages);

    // True when the tool change box counts: ticked and the level not Lite.
    bool ToolChangeOn() const;

protected:
    void BuildControls(ControlDialog& window) override;
    void InitWindow() override;

private:
    void UpdateCcw();
    void UpdatePause();
    void UpdateToolChange();
    void UpdateLengthCompensation();

    CNCConfig& config_;
};

class CPageBeam : public CNCPage {
public:
    explicit CPageBeam(CNCConfig& config) : config_(config) {}

    void ShowValues() override;
    void ReadValues() override {}
    bool Store(MessageService& messages);

protected:
    void BuildControls(ControlDialog& window) override;
    void InitWindow() override;

private:
    void UpdatePauses();

    CNCConfig& config_;
};
