// Heal, merge doubles and invert.
#include "tools/CleanupTools.h"

#include <string>

#include "model/ToolTexts.h"
#include "tools/ToolsLibraryTexts.h"

// A heal that did not get through: the gaps it had not come to stay open.
constinit const AppString gTextHealUnfinished{
    13780, "Das Schließen der Lücken wurde vorzeitig beendet; einige Lücken können offen sein",
    "Closing the gaps stopped early; some gaps may be left open"};
constinit const AppString gTextHealStopped{
    13781, "Das Schließen der Lücken wurde durch Escape abgebrochen; einige Lücken können offen sein",
    "Closing the gaps was stopped by Escape; some gaps may be left open"};

namespace {

// The modeler's error code whose message asks for a selection first.
constexpr int kSelectionNeeded = 1;

void InvertClicked(GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click == 0)
        return; // a replay before the first click
    GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    // The pick can still answer a kind outside the filter (a loop, through the curves it holds);
    // only the kinds of the filter are reversed.
    if (!object || !object->MatchesFilter(kPickCurvesAndPaths))
        return;
    modeler.BeginChange();
    object->Reverse();
    modeler.SetModified(true);
    modeler.View().EndTool(); // starts again, ready for the next curve
}

// The start of a one-shot command on the selection: with an empty selection only the request
// for one (false, the running tool stays); otherwise the command's tool begins without repeat.
bool BeginSelectionCommand(GKernova& modeler) {
    if (modeler.Selection().IsEmpty()) {
        modeler.ReportError(kSelectionNeeded, "");
        return false;
    }
    modeler.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    return true;
}

} // namespace

void StartHealTool(GKernova& modeler, ToolMode) {
    GKernovaActivation active(modeler);
    if (!BeginSelectionCommand(modeler))
        return;
    modeler.View().SetToolValues(
        ToolValues::Make({{0, std::string(gTextNumericTolerance.Text()), -1, gHealTolerance}}));
    ToolValues entered = modeler.View().CurrentToolValues();
    if (!modeler.PromptValues(entered) || !(entered.value[0] > 0.0)) {
        modeler.View().EndTool();
        return;
    }
    gHealTolerance = entered.value[0];
    // A run that stops, at Escape or when it has moved as many ends as its curves allow, keeps
    // what it healed; the user learns that gaps may be left.
    const GHealReport report = modeler.HealSelection();
    if (report.aborted)
        modeler.ReportError(0, std::string(gTextHealStopped.Text()));
    else if (report.unfinished)
        modeler.ReportError(0, std::string(gTextHealUnfinished.Text()));
    modeler.View().EndTool();
}

void StartMergeDoublesTool(GKernova& modeler, ToolMode) {
    GKernovaActivation active(modeler);
    if (!BeginSelectionCommand(modeler))
        return;
    modeler.BeginChange();
    modeler.MergeSelection();
    modeler.View().EndTool();
}

void StartInvertTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    if (!modeler.Selection().IsEmpty()) {
        modeler.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
        modeler.BeginChange();
        modeler.ReverseSelection();
        modeler.RegenerateAll();
        modeler.View().EndTool();
        return;
    }
    modeler.View().StartToolInPlane(mode, StartInvertTool);
    modeler.View().SetToolEventCallback(InvertClicked);
    modeler.SetPickFilter(kPickCurvesAndPaths, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandContour.Text()));
}
