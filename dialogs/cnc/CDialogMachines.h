// The machines dialog: the user's machines seven rows at a time, each with its name and active
// box; the selected machine's configuration through the configuration dialogs, a single
// configuration file and the machine's technology file; OK switches to the active machine. It
// edits a copy of the machine list; only OK changes the machine in use.
#pragma once

#include <functional>
#include <string>

#include "cncconfig/CNCMachine.h"
#include "dialogs/cnc/ListEditButtons.h"
#include "platform/ControlDialog.h"

class DialogRunner;
class FileDialogService;
class FrameDialogRegistry;
class MessageService;
class ScrolledRows;

namespace MachinesControl {
inline constexpr int kFirstSelector = 1510; // 1510..1516
inline constexpr int kFirstName = 1210;     // 1210..1216
inline constexpr int kFirstActive = 2356;   // 2356..2362
inline constexpr int kScrollBar = 1550;
inline constexpr int kConfiguration = 1864;
inline constexpr int kMechanic = 2313;
inline constexpr int kSwitches = 2364;
inline constexpr int kToolChanger = 1883;
inline constexpr int kPostprocessor = 2366;
inline constexpr int kMacros = 2244;
inline constexpr int kOpen = 1884;
inline constexpr int kSave = 1885;
inline constexpr int kTechnology = 2355;
inline constexpr int kBrowse = 2363;
using namespace ListEditControl; // the list buttons
inline constexpr int kRows = 7;
} // namespace MachinesControl

// What the dialog uses besides the machine list. The services must outlive the dialog.
struct MachinesDialogServices {
    DialogRunner& runner;           // the configuration dialogs opened from here
    MessageService& messages;       // failures of files and of the switch
    FileDialogService& files;       // Open, Save and the technology file
    std::string userDataFolder;     // for machines without a technology path, and the backup file
    std::function<void()> switched; // after OK switched the machine (the palette's machine box)
};

class CDialogMachines : public ControlDialog {
public:
    CDialogMachines(const CNCMachineList& machines, MachinesDialogServices services,
                    QWidget* parent = nullptr);
    ~CDialogMachines() override;

    // The list as edited so far (read from the rows by every action).
    const CNCMachineList& Machines() const { return list_; }
    // The selected machine as its configuration dialogs, Open and Save left it.
    const CNCMachine& EditCopy() const { return edit_; }
    const ScrolledRows& Rows() const { return *rows_; }

    // The rows from the list; an empty list first receives a new default machine.
    void FillRows();
    // The rows into the list: names, active boxes, and the edit copy into the selected machine.
    void StoreRows();
    // OK: stores the rows and switches (SwitchMachine); the dialog stays open when a file could
    // not be written or read.
    void accept() override;

private:
    void FillRow(int row, int32_t index);
    void StoreRow(int row, int32_t index);
    void SelectRow(int row);
    void ActivateRow(int row);
    void Rename(int row);
    // Stores the rows, runs the operation on the list, fills the rows.
    void Act(const std::function<void(CNCMachineList&)>& operation);
    template <class Dialog> void EditConfiguration();
    void EditToolChanger();
    void OpenConfigFile();
    void SaveConfigFile();
    void BrowseTechnology();

    CNCMachineList list_;
    CNCMachine edit_;
    MachinesDialogServices services_;
    ScrolledRows* rows_ = nullptr; // a child object of the dialog
};

// Registers the opener of "Machines...": the dialog on the program's machine list after the
// configuration and changer in use were stored into the active machine.
void RegisterMachinesDialog(FrameDialogRegistry& registry);
