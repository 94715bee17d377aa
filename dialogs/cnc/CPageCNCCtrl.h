// The relay page of the CNC operation editors: which of the machine's relays 1 to 8 the
// operation switches on when its cycle starts and off when it ends. The page holds the editor's
// copy of the operation's control block ("#CNC_CONTROL"); only relays that the configuration
// declares in use can be ticked, and they carry the configuration's names.
#pragma once

#include <array>
#include <optional>

#include "app/DialogTable.h"
#include "cncconfig/CNCConfig.h"
#include "cncconfig/CNCMachiningParams.h"
#include "dialogs/cnc/CNCPage.h"

// The check boxes of relay 1 .. 8, for the start and for the end of the cycle.
inline constexpr std::array<int, kCNCRelayCount> kRelayStartBoxIds = {1398, 1401, 1403, 1406,
                                                                      1408, 1410, 1412, 1413};
inline constexpr std::array<int, kCNCRelayCount> kRelayEndBoxIds = {1414, 1415, 1416, 1417,
                                                                    1418, 1419, 1420, 1421};

// The ticks of the sixteen boxes as their rows bind them: relay 1 .. 8 at the start and at the end
// of the cycle.
struct RelayTicks {
    bool start1 = false, start2 = false, start3 = false, start4 = false;
    bool start5 = false, start6 = false, start7 = false, start8 = false;
    bool end1 = false, end2 = false, end3 = false, end4 = false;
    bool end5 = false, end6 = false, end7 = false, end8 = false;
};

class CPageCNCCtrl : public CNCPage {
public:
    // The page reads the relays' use and names from `config`, which outlives it (its editor's
    // configuration). The block starts idle: no relay, voltages 0.
    explicit CPageCNCCtrl(const CNCConfig& config) : config_(config) {}

    // The editor copies the operation's block in before it shows the page and takes it back
    // after reading the page.
    CNCParamBlock& Control() { return control_; }
    const CNCParamBlock& Control() const { return control_; }

    // Ticks each box whose relay is in use and whose flag is set in the block; a flag of a relay
    // not in use shows unticked. Nothing without a window.
    void ShowRelays();
    // Sets the flags of the boxes the user changed since ShowRelays from their ticks (a flag left
    // alone keeps its exact value) and clears the flags of the relays not in use, whose boxes show
    // unticked. Nothing without a window.
    void ReadRelays();

    void ShowValues() override { ShowRelays(); }
    void ReadValues() override { ReadRelays(); }

protected:
    void BuildControls(ControlDialog& window) override;
    // Captions from the configured names (an empty name gives an empty caption), boxes enabled
    // for the relays in use; the ticks come from ShowRelays.
    void InitWindow() override;

private:
    const CNCConfig& config_;
    CNCParamBlock control_;
    // The binding of the boxes, made with each window, and the ticks it showed last.
    std::optional<DialogBinder<RelayTicks>> boxes_;
    RelayTicks shown_;
};
