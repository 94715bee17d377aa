// Merge doubles and invert.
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
    // The pick answers a closed path as a whole even where its kind is outside the filter; a
    // loop has no direction of its own to turn here, so only the filter's kinds are reversed.
    if (!object || !object->MatchesFilter(kInvertPickFilter))
        return 1;
    modeler.BeginChange();
    object->Reverse();
    modeler.SetModified(true);
    modeler.EndTool(); // starts again, ready for the next curve
    return 1;
}

} // namespace

int StartMergeDoublesTool(GKernova& modeler, int) {
    GKernovaActivation active(modeler);
    if (modeler.Selection().IsEmpty()) {
        modeler.ReportError(kSelectionNeeded, "");
        return 1;
    }
    modeler.StartToolWithoutRepeat(1);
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
