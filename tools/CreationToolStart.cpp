// The start shared by the creation tools.
#include "tools/CreationToolStart.h"

void BeginCreationTool(GKernova& modeler, int mode, CreationToolStarter starter, CreationToolEvent event) {
    if (modeler.HasNoActivePlane() && modeler.BasePlane())
        modeler.SetActivePlane(modeler.BasePlane());
    modeler.StartToolWithAction(mode,
                                [starter](GKernova& again, int repeatMode) { starter(again, repeatMode); });
    modeler.SetToolEventCallback(event);
}

void InstallPreview(GKernova& modeler, CreationToolPreview preview) {
    modeler.ExchangeOverlayHook(
        [](GKernova& again, const InputPoint&, GDevice* device) { again.DispatchOverlay(device); });
    modeler.SetToolPreviewCallback(preview);
}
