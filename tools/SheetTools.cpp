// The creation tools of sheet objects: hatch, drawing frame, title block and placed model file.
#include "tools/SheetTools.h"

#include <cstdio>
#include <vector>

#include "drafting/sheet/GHatch.h"
#include "kernel/GeoSegCompound.h"
#include "model/DrawStyle.h"
#include "model/GContourTrace.h"
#include "model/GDevice.h"
#include "model/GDocument.h"
#include "model/GPlane.h"
#include "model/LocalizedText.h"
#include "model/ProgramOptions.h"
#include "model/ToolTexts.h"
#include "modeler/GLongOperation.h"
#include "tools/CreationToolStart.h"
#include "tools/DraftToolCommon.h"

namespace {

constexpr uint32_t kHatchPickFilter = 0x81e1f000u;
constexpr double kHatchPickRadiusFactor = 3.0;
constexpr double kTraceSearchLength = 14560.0;

struct FrameToolRun : ToolRunState {
    GFrame preview{GeoVec3{0.0, 0.0, 0.0}, "rahmen"};
};

// The runs of the title block and the placed model file: the template read at the start of the
// run, which its previews draw and its click copies. It lives as long as its run, so the tool of
// one drawing never places what another drawing's tool read.
struct TitleBlockRun : ToolRunState {
    GTitle tmpl{{}, true};
};

struct PlaceFileRun : ToolRunState {
    GGroup tmpl{{}, true};
};

using FilePointer = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Reads the model file into the template, emptied first, so that every start gives the file's
// objects once (a file without a model block leaves it empty, and is reported). A file that does
// not open leaves the template as it was (empty: each run has its own).
void FillTemplate(GKernova& modeler, GList& target, const std::string& path) {
    if (path.empty())
        return;
    FilePointer file(std::fopen(path.c_str(), "r"), std::fclose);
    if (!file)
        return;
    target.SetFlags(GOF_RIGID, true);
    target.DeleteAll();
    // A file that is no drawing gives no template, and the user learns why.
    if (const GDocumentRead read = modeler.ImportStream(file.get(), target, path); !read.read)
        modeler.ReportError(0, read.Message());
}

// Draws the template with the device's view frame at the cursor; at paper scale (axes
// normalised) for a title block.
void DrawTemplateAt(GGroup& tmpl, const InputPoint& input, GDevice* device, bool paperScale) {
    if (!device || !GeoVec3IsValid(input.position))
        return;
    const GPen savedPen = device->GetPen();
    GDeviceSetPreviewPen(*device, static_cast<int>(DrawStyleKind::Segment));
    const GeoAxes saved = device->GetViewFrame();
    GeoAxes atCursor = device->GetModelFrame();
    atCursor.origin = GeoVec3ToGlobal(input.position, device->GetModelFrame());
    if (paperScale)
        GeoAxesNormalize(atCursor);
    device->SetViewFrameOnly(atCursor);
    tmpl.GGroup::Draw(*device);
    device->SetViewFrameOnly(saved);
    device->SwapPen(savedPen);
}

// A copy of the template with a new id, moved to the input position, not expanded; the template
// itself stays where it is.
std::unique_ptr<GObject> PlacedCopy(const GList& tmpl, const GeoVec3& position) {
    std::unique_ptr<GObject> copy = tmpl.Clone();
    copy->NewId(false);
    copy->Move(position);
    copy->SetState(GSF_EXPANDED, false);
    return copy;
}

// ---- Hatch --------------------------------------------------------------------------------

GeoBer RegionOfChain(const GContourTrace& trace) {
    if (trace.aborted || !trace.closed || trace.pieces.empty() ||
        !GeoVec3Equal(trace.pieces.front().StartPoint(), trace.pieces.back().EndPoint()))
        return GeoBer();
    return GeoBer(GeoSegMakeCompound(trace.pieces));
}

// The region a hatch click means: the picked object's region, else that of the group it is
// edited with, else the outline traced from it (or, with nothing picked, around the point).
GeoBer HatchRegionAtInput(GKernova& modeler, GPlane& plane, const InputPoint& input) {
    const GLongOperation operation;
    const GeoVec3 at = GeoVec3IsValid(input.planePoint) ? input.planePoint : input.position;
    GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    if (!object)
        return RegionOfChain(GListTraceContourAt(plane, at, kTraceSearchLength));
    object->UpdateForOutput();
    GeoBer region = object->GetRegion();
    if (GeoBerIsSingleClosedCurve(region))
        return region;
    GObject* top = GObjectRigidTop(object);
    if (top != object && dynamic_cast<GGroup*>(top)) {
        top->UpdateForOutput();
        region = top->GetRegion();
        if (GeoBerIsSingleClosedCurve(region))
            return region;
    }
    return RegionOfChain(GListTraceContourFrom(plane, object, at));
}

void HatchEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click != 1)
        return;
    if (GPlane* plane = modeler.ActivePlane()) {
        const GeoBer region = HatchRegionAtInput(modeler, *plane, input);
        if (region.Count() >= 1 && GeoBerIsSingleClosedCurve(region)) {
            GHatch hatch(region, {});
            AddDraftObject(modeler, hatch);
            return;
        }
    }
    modeler.View().EndTool();
}

// ---- Frame --------------------------------------------------------------------------------

void FramePreview(FrameToolRun& run, const InputPoint& input, GDevice* device) {
    if (!device || !GeoVec3IsValid(input.position))
        return;
    const GPen saved = device->GetPen();
    GDeviceSetPreviewPen(*device, static_cast<int>(DrawStyleKind::Segment));
    run.preview.SetPosition(input.position);
    run.preview.DrawContent(*device);
    device->SwapPen(saved);
}

void FrameEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click != 1 || !GeoVec3IsValid(input.position))
        return;
    // One undo step: the dialog step takes the snapshot.
    GFrame frame(input.position, {});
    FinishWithDialog(modeler, frame);
}

// ---- Title block and model file -----------------------------------------------------------

void TitleBlockEvent(TitleBlockRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click != 1 || !GeoVec3IsValid(input.position))
        return;
    modeler.BeginChange();
    std::unique_ptr<GObject> copy = PlacedCopy(run.tmpl, input.position);
    int& number = modeler.DocumentToolMemory<TitleBlockNumbering>().next;
    copy->SetName(std::string(gTextNameTitle.Text()) + std::to_string(number++));
    // Into the drafting group whatever the option says: a title block belongs to the drawing.
    modeler.AddObjectToList(modeler.DraftGroupOfActivePlane(), std::move(copy));
    modeler.View().EndTool();
}

void PlaceFileEvent(PlaceFileRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click != 1 || !GeoVec3IsValid(input.position))
        return;
    modeler.BeginChange();
    modeler.AddObject(PlacedCopy(run.tmpl, input.position));
    modeler.View().EndTool();
}

void TitleBlockPreview(TitleBlockRun& run, GKernova&, const InputPoint& input, GDevice* device) {
    DrawTemplateAt(run.tmpl, input, device, true);
}

void PlaceFilePreview(PlaceFileRun& run, GKernova&, const InputPoint& input, GDevice* device) {
    DrawTemplateAt(run.tmpl, input, device, false);
}

void FinishStart(GKernova& modeler, ToolEventFn event, uint32_t pickFilter, const AppString& prompt) {
    modeler.View().SetToolEventCallback(std::move(event));
    modeler.SetPickFilter(pickFilter, 0);
    modeler.View().ShowPrompt(std::string(prompt.Text()));
}

// Installs the preview and the click of a template run (both holding the run weakly) and the
// rest of the start.
template <class Run>
void StartTemplateRun(GKernova& modeler, const std::shared_ptr<Run>& run,
                      void (*event)(Run&, GKernova&, const InputPoint&, int, ToolClick),
                      void (*preview)(Run&, GKernova&, const InputPoint&, GDevice*)) {
    modeler.View().SetToolPreviewCallback(ToolStateCallback(
        run, [preview](const std::shared_ptr<Run>& state, GKernova& m, const InputPoint& input,
                       GDevice* device) { preview(*state, m, input, device); }));
    FinishStart(modeler,
                ToolStateCallback(run, [event](const std::shared_ptr<Run>& state, GKernova& m,
                                               const InputPoint& input, int click,
                                               ToolClick replay) { event(*state, m, input, click, replay); }),
                kPickAnyGeometry, gTextCommandPoint1);
}

} // namespace

void StartHatchTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartHatchTool);
    FinishStart(modeler, HatchEvent, kHatchPickFilter, gTextCommandContour);
    modeler.View().SetCatchFactor(kHatchPickRadiusFactor);
}

void StartFrameTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartFrameTool);
    const std::shared_ptr<FrameToolRun> run = modeler.View().MakeToolState<FrameToolRun>();
    modeler.View().SetToolPreviewCallback(ToolStateCallback(
        run, [](const std::shared_ptr<FrameToolRun>& state, GKernova&, const InputPoint& input,
                GDevice* device) { FramePreview(*state, input, device); }));
    FinishStart(modeler, FrameEvent, kPickAnyGeometry, gTextCommandPoint1);
}

void StartTitleBlockTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartTitleBlockTool);
    const std::shared_ptr<TitleBlockRun> run = modeler.View().MakeToolState<TitleBlockRun>();
    StartTemplateRun(modeler, run, TitleBlockEvent, TitleBlockPreview);
    FillTemplate(modeler, run->tmpl, gProgramOptions.path_titleblock);
}

void StartPlaceFileCommand(GKernova& modeler, ToolMode) {
    modeler.StartSelectTool(ToolMode::ThenSelect);
    const std::string path = modeler.AskOpenModelFile();
    if (path.empty())
        return;
    StartPlaceFileTool(modeler, path);
}

void StartPlaceFileTool(GKernova& modeler, const std::string& path) {
    GKernovaActivation active(modeler);
    if (modeler.HasNoActivePlane() && modeler.BasePlane())
        modeler.SetActivePlane(modeler.BasePlane());
    modeler.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    const std::shared_ptr<PlaceFileRun> run = modeler.View().MakeToolState<PlaceFileRun>();
    StartTemplateRun(modeler, run, PlaceFileEvent, PlaceFilePreview);
    FillTemplate(modeler, run->tmpl, path);
}
