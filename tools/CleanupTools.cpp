// Heal, merge doubles and invert.
#include "tools/CleanupTools.h"

#include <string>

#include "model/ToolTexts.h"

namespace {

// The modeler's error code whose message asks for a selection first.
constexpr int kSelectionNeeded = 1;

int InvertClicked(GKernova& modeler, const InputPoint& input, int click, int) {
    if (click == 0)
        return 1; // a replay before the first click
    GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    // The pick can still answer a kind outside the filter (a loop, through the curves it holds);
    // only the kinds of the filter are reversed.
    if (!object || !object->MatchesFilter(kInvertPickFilter))
        return 1;
    modeler.BeginChange();
    object->Reverse();
    modeler.SetModified(true);
    modeler.EndTool(); // starts again, ready for the next curve
    return 1;
}

// The start of a one-shot command on the selection: with an empty selection only the request
// for one (false, the running tool stays); otherwise the command's tool begins without repeat.
bool BeginSelectionCommand(GKernova& modeler) {
    if (modeler.Selection().IsEmpty()) {
        modeler.ReportError(kSelectionNeeded, "");
        return false;
    }
    modeler.StartToolWithoutRepeat(1);
    return true;
}

} // namespace

int StartHealTool(GKernova& modeler, int) {
    GKernovaActivation active(modeler);
    if (!BeginSelectionCommand(modeler))
        return 1;
    modeler.SetToolValues(
        ToolValues::Make({{0, std::string(gTextNumericTolerance.Text()), -1, gHealTolerance}}));
    ToolValues entered = modeler.CurrentToolValues();
    if (!modeler.PromptValues(entered) || !(entered.value[0] > 0.0)) {
        modeler.EndTool();
        return 1;
    }
    gHealTolerance = entered.value[0];
    modeler.HealSelection();
    modeler.EndTool();
    return 1;
}

int StartMergeDoublesTool(GKernova& modeler, int) {
    GKernovaActivation active(modeler);
    if (!BeginSelectionCommand(modeler))
        return 1;
    modeler.BeginChange();
    modeler.MergeSelection();
    modeler.EndTool();
    return 1;
}

int StartInvertTool(GKernova& modeler, int mode) {
    GKernovaActivation active(modeler);
    if (!modeler.Selection().IsEmpty()) {
        modeler.StartToolWithoutRepeat(1);
        modeler.BeginChange();
        modeler.ReverseSelection();
        modeler.RegenerateAll();
        modeler.EndTool();
        return 1;
    }
    modeler.StartToolInPlane(mode, StartInvertTool);
    modeler.SetToolEventCallback(InvertClicked);
    modeler.SetPickFilter(kInvertPickFilter, 0);
    modeler.ShowPrompt(std::string(gTextCommandContour.Text()));
    return 1;
}
