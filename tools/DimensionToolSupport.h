// What the dimension and leader tools share: their prompts, the preview pen, the start of a
// run and the reading of the Shift key.
#pragma once

#include <cstdint>
#include <memory>

#include "drafting/dimensions/GDimen.h"
#include "model/GDevice.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "tools/DimensionTools.h"
#include "tools/ToolsLibraryTexts.h"

// Added to the pick filter for the text position: dimensions, straight and circular guides.
inline constexpr uint32_t kDimPositionPickBits = 0x2060000;

void DimToolPrompt(GKernova& modeler, const AppString& text);
// Shift held at the click (the view sets the keys on the device): the reflex angle.
bool DimToolShiftHeld(const GKernova& modeler);
// The point in the XY plane.
GeoVec3 DimToolFlat(const GeoVec3& point);
bool DimToolIsArcOrCircle(const GeoSeg& segment);

// Puts the preview pen of the drafting pen on the device for the life of the scope.
class DimPreviewPen {
public:
    explicit DimPreviewPen(GDevice& device);
    ~DimPreviewPen();
    DimPreviewPen(const DimPreviewPen&) = delete;
    DimPreviewPen& operator=(const DimPreviewPen&) = delete;

private:
    GDevice& device_;
    GPen saved_;
};

// Draws the temporary dimension in the preview pen (nothing without a device or dimension).
void DimToolDrawPreview(GDevice* device, GDimen* dimension);

using DimToolStarter = void (*)(GKernova&, ToolMode);
using DimToolEventFn = void (*)(DimToolRun&, GKernova&, const InputPoint&, int, ToolClick);
using DimToolPreviewFn = void (*)(DimToolRun&, GKernova&, const InputPoint&, GDevice*);

// Begins the tool with the starter as its repeat action, makes its run, installs its callbacks
// and the preview, sets the pick filter and shows the prompt.
std::shared_ptr<DimToolRun> BeginDimTool(GKernova& modeler, ToolMode mode, DimToolStarter starter,
                                         DimToolEventFn event, DimToolPreviewFn preview, uint32_t pickFilter,
                                         const AppString& prompt);
