// The finishing page of the milling editor: the tool group with the finishing tool, and beside
// it the finishing infeeds with the tool's suggestions and "Back to Start".
#pragma once

#include "dialogs/cnc/CPageCNCMill.h"

// The finishing path's values as the fields bind them.
struct FinishPathValues {
    double stepxy = CNCUndefined;
    double stepz = CNCUndefined;
    bool back = false;
};

class CPageCNCFinish : public CPageCNCMill {
public:
    // A page of the finishing tool (kind 1).
    CPageCNCFinish();

    // Shows the finishing values of the owner's working copy.
    void ShowValues() override;
    // Reads the tool group and the finishing values back into the working copy.
    void ReadValues() override;

protected:
    void BuildControls(ControlDialog& window) override;
    void InitWindow() override;

private:
    // The binding of the path's fields, made with each window, and what it showed last.
    std::optional<DialogBinder<FinishPathValues>> pathFields_;
    FinishPathValues pathShown_;
};
