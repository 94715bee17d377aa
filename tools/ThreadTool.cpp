// The thread creation tool.
#include "tools/ThreadTool.h"

#include <string>

#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/ToolTexts.h"
#include "shapes/GThread.h"
#include "tools/CreationToolStart.h"

namespace {

// Places a thread at a click, with diameter and pitch held in two globals that outlast the run.
// The start shows them as tool values, and each event first copies the fixed ones back, so an edit
// is kept even if no thread follows.
constexpr int kDiameterField = 1;
constexpr int kPitchField = 2;

void TakeFixedThreadValues(const GKernova& modeler) {
    const ToolValues& values = modeler.View().CurrentToolValues();
    if (!values.IsFree(kDiameterField))
        gThreadToolDiameter = values.value[kDiameterField - 1];
    // The pitch global is a float, so a typed value loses precision here: 0.1 returns to the field
    // as about 0.100000001.
    if (!values.IsFree(kPitchField))
        gThreadToolPitch = static_cast<float>(values.value[kPitchField - 1]);
}

} // namespace

void StartThreadTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartThreadTool);
    modeler.View().SetToolEventCallback(ThreadToolEvent);
    modeler.View().SetToolValues(ToolValues::Make({
        {0, std::string(gTextNumericDiameter.Text()), 1, gThreadToolDiameter},
        {0, std::string(gTextNumericPitch.Text()), 1, static_cast<double>(gThreadToolPitch)},
    }));
    modeler.View().SetToolPreviewCallback(ThreadToolPreview);
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandPosition.Text()));
}

void ThreadToolEvent(GKernova& modeler, const InputPoint& input, int, ToolClick replay) {
    TakeFixedThreadValues(modeler);
    // Must stay below the copying above: a value edit stores its numbers and ends here, without
    // placing a thread.
    if (replay == ToolClick::Replay)
        return;
    GThread thread(input.position, {});
    modeler.FinishWithObject(thread.CloneWithNewId(false));
}

void ThreadToolPreview(GKernova&, const InputPoint& input, GDevice* device) {
    if (!device || !GeoVec3IsValid(input.position))
        return;
    GDeviceSetPreviewPen(*device, static_cast<int>(DrawStyleKind::TrueTypeText));
    // Built in the same way as the thread a click places.
    GThread preview(input.position, {});
    preview.Draw(*device);
}
