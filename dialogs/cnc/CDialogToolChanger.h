// The tool changer dialog: which tool of the tool table each pocket of an automatic tool changer
// holds, ten pockets at a time. It edits copies: the opener decides which changer the result
// goes to.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "app/DialogTable.h"
#include "cncconfig/CNCToolTable.h"
#include "platform/ControlDialog.h"

class CNCConfig;
class DialogRunner;
class ScrolledRows;

namespace ToolChangerControl {
inline constexpr int kFirstCaption = 2213; // 2213..2222
inline constexpr int kFirstList = 1873;    // 1873..1882
inline constexpr int kScrollBar = 1550;
inline constexpr int kToolStorage = 1901;
inline constexpr int kRows = 10;
} // namespace ToolChangerControl

// The pocket a row's list shows, as the entry of the list: 0 for "-" (no tool), the table's tool
// of index i as i + 1; a value beyond the list selects nothing.
struct ChangerPocket {
    int tool = 0;
};

// A list entry of a tool: "?" for a tool without a name, else "T%02d: " with the number, the
// first three characters of the type name and the tool's name ("T03: EM  Mill").
std::string ChangerToolEntry(const CNCTool& tool);

class CDialogToolChanger : public ControlDialog {
public:
    // `table` is a copy of the tool table to list, `changer` the pockets to edit. With the
    // configuration's changer in use and a size above 0 the pockets take that size (kept up to
    // it, new ones empty). `openStorage`, when given, is shown as the "Tool Storage..." button
    // and edits the dialog's copy of the table (the lists are not refilled).
    CDialogToolChanger(const CNCToolTable& table, const CNCToolChanger& changer, const CNCConfig& config,
                       std::function<void(CNCToolTable&)> openStorage, QWidget* parent = nullptr);
    ~CDialogToolChanger() override;

    // The pockets as edited; read from the rows by OK and by scrolling.
    const CNCToolChanger& Pockets() const { return changer_; }
    // The dialog's copy of the tool table (changed only by the nested tool storage).
    const CNCToolTable& Table() const { return table_; }
    const ScrolledRows& Rows() const { return *rows_; }

    void ShowSlots();
    void ReadSlots();
    void accept() override;

private:
    void FillToolLists();

    CNCToolTable table_;
    CNCToolChanger changer_;
    std::function<void(CNCToolTable&)> openStorage_;
    ScrolledRows* rows_ = nullptr; // a child object of the dialog
    // Each row's list bound to the pocket it shows: a list left as shown keeps its pocket's entry,
    // also one that refers to no tool of the table.
    std::array<std::optional<DialogBinder<ChangerPocket>>, ToolChangerControl::kRows> pockets_{};
};

// What the changer dialog hands back after OK: the pockets and the tool table it listed.
struct ToolChangerResult {
    CNCToolTable table;
    CNCToolChanger pockets;
};

// Runs the changer dialog over copies of the table and the pockets, sized by the opener's
// configuration (its own copy while it is open, not the active one); nothing after Cancel.
std::optional<ToolChangerResult> RunToolChanger(DialogRunner& runner, const CNCToolTable& table,
                                                const CNCToolChanger& changer, const CNCConfig& config,
                                                std::function<void(CNCToolTable&)> openStorage,
                                                QWidget* parent = nullptr);
