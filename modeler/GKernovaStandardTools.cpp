// The standard tools every document offers: the select tool (the resting state), the move and
// plane tools, the view pivot, plane creation, the view along the working plane's normal and
// the 3D mode.
#include <memory>

#include "model/GPlane.h"
#include "model/GRasterDevice.h"
#include "model/GRoot.h"
#include "model/LocalizedText.h"
#include "model/ToolTexts.h"
#include "modeler/GKernova.h"

namespace {

constexpr uint32_t kSelectPickFilter = 0x1FFFFE3E;
// The high word of the plane tool's filter: planes and their handles.
constexpr uint32_t kPlaneHandleFilter = 1;
constexpr int kPlaneKind = 4;

// The select tool's state in the given mode with the base filter: move sub-mode, no base
// point.
void BeginSelecting(GKernova& modeler, ToolMode mode, uint32_t baseFilter) {
    modeler.View().StartToolWithoutRepeat(mode);
    modeler.View().SetBasePickFilter(baseFilter, 0);
    modeler.View().ResetDragPickFilter();
    modeler.View().SetDragSubMode(GDragMode::Move);
    modeler.View().SetDragBasePoint(gUndefinedPoint);
}

} // namespace

void GKernova::StartSelectTool(ToolMode mode) {
    GKernovaActivation active(*this);
    BeginSelecting(*this, mode, kSelectPickFilter);
}

void GKernova::StartMoveTool() {
    GKernovaActivation active(*this);
    BeginSelecting(*this, ToolMode::ThenSelect, kPickMovable);
    SetPickFilter(kPickAnyGeometry, 0);
}

void GKernova::StartPlaneTool() {
    GKernovaActivation active(*this);
    View().StartToolWithoutRepeat(ToolMode::ThenPlane);
    SetActivePlane(nullptr);
    View().SetBasePickFilter(0, kPlaneHandleFilter);
    view_->ResetDragPickFilter();
}

void GKernova::SetViewPivot(const InputPoint& input) {
    if (!view_->device_ || !GeoVec3IsValid(input.position))
        return;
    // The pivot is kept in view coordinates, into which the model frame maps model points.
    const GeoVec3 global = GeoVec3ToGlobal(input.position, workingFrame_);
    view_->device_->SetCursorPoint(GeoVec3ToGlobal(global, view_->device_->GetModelFrame()));
}

void GKernova::StartPivotTool() {
    GKernovaActivation active(*this);
    View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    View().SetToolEventCallback([](GKernova& modeler, const InputPoint& input, int, ToolClick) {
        modeler.SetViewPivot(input);
        modeler.View().EndTool();
    });
    View().SetToolPreviewCallback([](GKernova&, const InputPoint& input, GDevice* device) {
        if (device && GeoVec3IsValid(input.position))
            device->DrawPointSymbol(input.position);
    });
    SetPickFilter(kPickAnyGeometry, 0);
}

void GKernova::StartPlaneCreateTool() {
    GKernovaActivation active(*this);
    View().StartToolWithoutRepeat(ToolMode::ThenPlane);
    View().SetToolEventCallback([](GKernova& modeler, const InputPoint& input, int, ToolClick) {
        if (!GeoVec3IsValid(input.position))
            return;
        modeler.BeginChange();
        GeoAxes frame;
        frame.origin = input.position;
        auto plane = std::make_unique<GPlane>(frame, std::string_view{});
        plane->NewId(false);
        modeler.InsertObjectAfter(std::move(plane), nullptr);
        modeler.ModelBox();
        modeler.Refresh(RefreshKind::Plane, 0);
        modeler.StartPlaneTool();
    });
    View().SetToolPreviewCallback([](GKernova&, const InputPoint& input, GDevice* device) {
        if (!device || !GeoVec3IsValid(input.position))
            return;
        const GPen saved = device->GetPen();
        GDeviceSetPreviewPen(*device, kPlaneKind);
        GeoAxes frame;
        frame.origin = input.position;
        device->DrawSymbolMark(frame, 1);
        device->SwapPen(saved);
    });
    SetPickFilter(kPickAnyGeometry, 0);
}

void GKernova::ViewAlongPlaneNormal() {
    GKernovaActivation active(*this);
    if (!view_->device_)
        return;
    // The model frame maps model coordinates into view coordinates: the identity expressed in
    // the working plane's frame makes the view coordinates the plane's own.
    view_->device_->SetViewFrame(GeoAxesToLocalCopy(GeoAxesInitIdentity(), view_->device_->GetAuxFrame()));
    ModelBox();
    View().Redraw();
}

void GKernova::Enter3DMode() {
    GKernovaActivation active(*this);
    View().StartToolWithoutRepeat(view_->toolMode_);
    SetActivePlane(nullptr);
    Refresh(RefreshKind::Select, 0);
}
