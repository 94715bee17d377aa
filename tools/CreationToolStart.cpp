// The start shared by the creation tools.
#include "tools/CreationToolStart.h"

#include <utility>

void BeginCreationTool(GKernova& modeler, int mode, CreationToolStarter starter) {
    if (modeler.HasNoActivePlane() && modeler.BasePlane())
        modeler.SetActivePlane(modeler.BasePlane());
    modeler.StartToolWithAction(mode,
                                [starter](GKernova& again, int repeatMode) { starter(again, repeatMode); });
}

void InstallPreview(GKernova& modeler, ToolPreviewFn preview) {
    modeler.ExchangeOverlayHook(
        [](GKernova& again, const InputPoint&, GDevice* device) { again.DispatchOverlay(device); });
    modeler.SetToolPreviewCallback(std::move(preview));
}
