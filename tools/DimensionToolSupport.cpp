// What the dimension and leader tools share.
#include "tools/DimensionToolSupport.h"

#include <string>

#include "model/DrawStyle.h"
#include "model/GRasterDevice.h"
#include "tools/CreationToolStart.h"
#include "tools/ShapeToolSupport.h"

// Holds the common steps of the dimension and leader tools: starting a run, reading Shift,
// flattening points and drawing previews. BeginDimTool starts the creation tool, then makes the
// run, installs the callbacks with it and sets pick filter and prompt; it returns the run so that
// a starter can reset its fields. Previews change the device's pen only while they draw.
void DimToolPrompt(GKernova& modeler, const AppString& text) {
    modeler.View().ShowPrompt(std::string(text.Text()));
}

bool DimToolShiftHeld(const GKernova& modeler) {
    const GDevice* device = modeler.View().Device();
    return device && (device->GetModifierKeys() & kModifierShift) != 0;
}

GeoVec3 DimToolFlat(const GeoVec3& point) {
    return GeoVec3{point.x, point.y, 0.0};
}

bool DimToolIsArcOrCircle(const GeoSeg& segment) {
    return segment.curve && segment.IsCircle();
}

// The initializer list saves the current pen before the body replaces it. The destructor puts it
// back through the stored reference, so the device must outlive this object.
DimPreviewPen::DimPreviewPen(GDevice& device) : device_(device), saved_(device.GetPen()) {
    GDeviceSetPreviewPen(device, static_cast<int>(DrawStyleKind::Dimension));
}

DimPreviewPen::~DimPreviewPen() {
    device_.SwapPen(saved_);
}

void DimToolDrawPreview(GDevice* device, GDimen* dimension) {
    if (!device || !dimension)
        return;
    DimPreviewPen pen(*device);
    dimension->DrawDimension(*device);
}

std::shared_ptr<DimToolRun> BeginDimTool(GKernova& modeler, ToolMode mode, DimToolStarter starter,
                                         DimToolEventFn event, DimToolPreviewFn preview, uint32_t pickFilter,
                                         const AppString& prompt) {
    BeginCreationTool(modeler, mode, starter);
    const std::shared_ptr<DimToolRun> run = modeler.View().MakeToolState<DimToolRun>();
    InstallToolRun(modeler, run, event, preview);
    modeler.SetPickFilter(pickFilter, 0);
    DimToolPrompt(modeler, prompt);
    return run;
}
