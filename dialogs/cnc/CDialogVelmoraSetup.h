// The vendor initial setup dialog (template 675): the machine model, the control
// and optionally a tool set; its default button (1586) runs the setup (VendorSetup.h).
#pragma once

#include "dialogs/cnc/VendorSetup.h"
#include "platform/ControlDialog.h"

class DialogRunner;
class MessageService;

enum VelmoraSetupControl : int {
    kVendorMachines = 2264,
    kVendorControls = 2265,
    kVendorToolSetCheck = 2267,
    kVendorToolSets = 2266,
    kVendorInitialize = 1586,
};

class CDialogVelmoraSetup : public ControlDialog {
public:
    CDialogVelmoraSetup(VendorSetupFolders folders, MessageService& messages, QWidget* parent = nullptr);

    // 2266 is enabled exactly while 2267 is ticked.
    void OnToolSetCheck();
    // Without a machine or a control chosen it asks for it; otherwise it runs the setup and
    // closes with OK once the machine was added. A file that could not be read is named in a
    // message (nothing then changed but the backups), as is a file that could not be written;
    // the dialog then stays.
    void OnInitialize();
    void accept() override { OnInitialize(); }

private:
    VendorSetupFolders folders_;
    MessageService& messages_;
};

void RunVendorSetupDialog(DialogRunner& runner, MessageService& messages, const VendorSetupFolders& folders,
                          QWidget* parent = nullptr);
