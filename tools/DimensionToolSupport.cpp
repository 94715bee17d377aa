// What the dimension and leader tools share.
#include "tools/DimensionToolSupport.h"

#include <string>

#include "model/DrawStyle.h"
#include "model/GRasterDevice.h"
#include "tools/CreationToolStart.h"
#include "tools/ShapeToolSupport.h"

constinit const AppString gTextDimPromptSegment1{13759, "1. Punkt, Linie oder Kreis(bogen)",
                                                 "1st line, circle or arc"};
constinit const AppString gTextDimPromptSegment2{13760, "2. Punkt, Linie oder Kreis(bogen)",
                                                 "2nd line, circle or arc"};
constinit const AppString gTextDimPromptSegment{13761, "Linie oder Kreis(bogen)", "line, circle or arc"};
constinit const AppString gTextDimPromptCircle{13762, "Kreis(bogen)", "circle or arc"};
constinit const AppString gTextDimPromptLine1{13763, "1. Linie oder Kreisbogen", "1st line or arc"};
constinit const AppString gTextDimPromptLine2{13764, "2. Linie ", "2nd line"};
constinit const AppString gTextDimPromptPosition{13765, "Maßtext-Position", "text position"};
constinit const AppString gTextDimPromptDirection{13766, "Maß-Richtung", "direction"};

void DimToolPrompt(GKernova& modeler, const AppString& text) {
    modeler.ShowPrompt(std::string(text.Text()));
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
