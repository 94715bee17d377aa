// What the document does for the tools: the mouse handler sets, the default tool text, the ends
// of a tool that add what it made, and the tool values the user interface asks for.

#include "model/GPlane.h"
#include "model/GRoot.h"
#include "model/GTextFormat.h"
#include "model/ProgramOptions.h"
#include "modeler/GKernova.h"

MouseHandlerSet& SelectionModeHandlers() {
    static MouseHandlerSet handlers = MakeSelectionModeHandlers();
    return handlers;
}

MouseHandlerSet& ToolModeHandlers() {
    static MouseHandlerSet handlers = MakeToolModeHandlers();
    return handlers;
}

void ToolTextDefault(GKernova&, const InputPoint& input, std::string& text) {
    if (gProgramOptions.show_coor < 0)
        return;
    const int digits = std::max(0, gProgramOptions.snap_digits);
    text += FormatText("\nX:%.*f\nY:%.*f", digits, input.position.x, digits, input.position.y);
}

// ---- Finishing a tool ------------------------------------------------------------------------

void GKernova::FinishWithObject(std::unique_ptr<GObject> object) {
    GKernovaActivation active(*this);
    if (object) {
        BeginChange();
        AddObject(std::move(object));
    }
    view_->EndTool();
}

bool GKernova::FinishWithDialog(std::unique_ptr<GObject> object) {
    GKernovaActivation active(*this);
    if (!object)
        return false;
    // OK confirms whether or not the user changed anything: 1 changed, 2 confirmed unchanged.
    if ((EditObject(object) & 3) != 0 && object) {
        BeginChange();
        AddObject(std::move(object));
        view_->EndTool();
        return true;
    }
    object.reset();
    view_->toolMode_ = ToolMode::ThenSelect;
    view_->EndTool();
    StartSelectTool(ToolMode::ThenSelect);
    return false;
}

bool GKernova::PromptValues(ToolValues&) {
    return false;
}

// ---- Evaluation ------------------------------------------------------------------------------

void GKernova::EvaluateAndRefresh() {
    GKernovaActivation active(*this);
    if (GRoot* root = LiveRoot())
        root->RegenerateAll();
    Refresh(RefreshKind::Evaluated, 0);
}
