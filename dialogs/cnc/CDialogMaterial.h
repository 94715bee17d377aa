// The material list dialog: the workpiece materials with cutting speed, feed per tooth at 1, 3
// and 10 mm, process defaults and milling direction, ten rows at a time. It edits a copy of a
// material list and hands the edited list back; the opener decides where it goes.
#pragma once

#include <optional>

#include "app/DialogTable.h"
#include "cncconfig/CNCMaterial.h"
#include "dialogs/cnc/ListEditButtons.h"
#include "platform/ControlDialog.h"

class CNCConfig;
class DialogRunner;
class ScrolledRows;

namespace MaterialControl {
inline constexpr int kFirstSelector = 1510; // 1510..1519
inline constexpr int kFirstName = 1210;     // 1210..1219
inline constexpr int kScrollBar = 1550;
inline constexpr int kCurrentName = 1864;
inline constexpr int kVc = 1756;
inline constexpr int kFz1 = 1757;
inline constexpr int kFz3 = 1627;
inline constexpr int kFz10 = 1626;
inline constexpr int kProcess1 = 2025;
inline constexpr int kProcess2 = 2026;
inline constexpr int kClimb = 1640;
inline constexpr int kUpCut = 1641;
using namespace ListEditControl; // the list buttons
inline constexpr int kRows = 10;
} // namespace MaterialControl

class CDialogMaterial : public ControlDialog {
public:
    // The process boxes are shown with the configuration's process names when it uses them.
    CDialogMaterial(const CNCMaterialList& materials, const CNCConfig& config, QWidget* parent = nullptr);
    ~CDialogMaterial() override;

    // The list as edited so far (read from the rows by every action).
    const CNCMaterialList& Materials() const { return list_; }
    const ScrolledRows& Rows() const { return *rows_; }

    void ShowRows();
    void ReadRows();
    void accept() override;

private:
    // Reads back, runs the action on the list, shows the rows.
    void Act(void (CNCMaterialList::*action)());
    void SelectRow(int row);

    CNCMaterialList list_;
    ScrolledRows* rows_ = nullptr; // a child object of the dialog
    // The current material's value fields and relays, and what the direction boxes showed.
    std::optional<DialogBinder<CNCMaterial>> current_;
    ShownField climbShown_;
    ShownField upCutShown_;
};

// Runs the dialog on a copy of the list, with the process boxes of the opener's configuration:
// the edited list after OK (current index and materials; the list's template stays the given
// one), nothing after Cancel.
std::optional<CNCMaterialList> RunMaterialDialog(DialogRunner& runner, const CNCMaterialList& materials,
                                                 const CNCConfig& config, QWidget* parent = nullptr);
