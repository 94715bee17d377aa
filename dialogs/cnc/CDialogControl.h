// The control and relays dialog: the process relays P1 and P2 and the common relays 1 to 8 of a
// configuration, each with its use, function name and switching codes. It edits a working copy;
// OK stores every row, hidden ones included.
#pragma once

#include "cncconfig/CNCConfig.h"
#include "platform/ControlDialog.h"

class MessageService;

// The controls of one row: in-use box, function, turn-on and turn-off edits.
struct RelayRowIds {
    int inUse;
    int function;
    int turnOn;
    int turnOff;
};
inline constexpr RelayRowIds kProcessRelayRows[2] = {{2025, 2396, 2398, 2399}, {2026, 2397, 2400, 2401}};
// Relay n (1..8): 2100 + n, 2110 + n, 1501 + 2n, 1502 + 2n.
constexpr RelayRowIds CommonRelayRow(int n) {
    return {2100 + n, 2110 + n, 1501 + 2 * n, 1502 + 2 * n};
}

class CDialogControl : public ControlDialog {
public:
    CDialogControl(const CNCConfig& config, MessageService& messages, QWidget* parent = nullptr);

    const CNCConfig& WorkingCopy() const { return config_; }

    // OK: stores the rows and closes; a refused code text keeps the dialog open.
    void accept() override;

private:
    void ShowRow(const RelayRowIds& row, bool inUse, const std::string& name, const std::string& on,
                 const std::string& off);
    void UpdateRow(const RelayRowIds& row);
    bool StoreRow(const RelayRowIds& row, bool& inUse, std::string& name, std::string& on, std::string& off);

    CNCConfig config_;
    MessageService& messages_;
};
