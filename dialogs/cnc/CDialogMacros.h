// The G-code macros dialog: the named code blocks of a configuration. It edits a copy of the
// macro list; OK (1586) hands the list to its working copy of the configuration, Cancel leaves
// the macros as they were. Names begin with "@", code lines are stored trimmed and without empty
// lines.
#pragma once

#include <memory>
#include <string>

#include "cncconfig/CNCConfig.h"
#include "platform/ControlDialog.h"

class MessageService;

enum MacrosControl : int {
    kMacroName = 2164,
    kMacroCode = 2165,
    kMacroOrigin = 2260,
    kMacroNew = 3,
    kMacroDelete = 5,
    kMacroOk = 1586,
};

class CDialogMacros : public ControlDialog {
public:
    CDialogMacros(const CNCConfig& config, MessageService& messages, QWidget* parent = nullptr);

    const CNCConfig& WorkingCopy() const { return config_; }
    // The dialog's list and its current macro (null for none).
    const CNCMacro* Macros() const { return macros_.get(); }
    const CNCMacro* Current() const { return current_; }

    // Enter outside the code field: nothing.
    void accept() override {}

private:
    // Takes the fields into the current macro; false when its code is refused.
    bool StoreCurrent();
    void ShowMacros();
    void OnNew();
    void OnDelete();
    void OnSelectionChange();
    void OnOk();

    CNCConfig config_;
    MessageService& messages_;
    std::unique_ptr<CNCMacro> macros_;
    CNCMacro* current_ = nullptr;
    std::string nameTyped_; // the name in the edit part as the user left it
    bool showing_ = false;
};
