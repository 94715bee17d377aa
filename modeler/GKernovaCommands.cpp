// The clipboard and view commands of the model container.
#include <cmath>
#include <memory>

#include "model/GGroup.h"
#include "model/GRasterDevice.h"
#include "model/GRoot.h"
#include "model/ProgramOptions.h"
#include "model/ToolTexts.h"
#include "modeler/GClipboard.h"
#include "modeler/GKernova.h"
#include "modeler/GPathCheck.h"

// Carries out the container's clipboard, zoom, path, view, history, grouping and positioned-paste
// commands. Each command first holds a GKernovaActivation for its own scope, then works through
// the selection, the view and the shared gClipboard. Edits of the selection call BeginChange only
// once something is known to be selected, so an empty selection opens no change but still ends the
// tool. The path tools and the paste at a position merely install callbacks and return; the view
// runs these later, so they capture values or shared state and receive the container as an
// argument.
void GKernova::CopySelection() {
    GKernovaActivation active(*this);
    if (!selection_->IsEmpty())
        gClipboard.Copy(*this);
    View().EndTool();
}

void GKernova::CutSelection() {
    GKernovaActivation active(*this);
    if (!selection_->IsEmpty()) {
        // The change is opened before the cut, while the objects are still in the model.
        BeginChange();
        gClipboard.Cut(*this);
        SetModified(true);
        RegenerateAll();
    }
    View().EndTool();
}

void GKernova::PasteClipboard() {
    GKernovaActivation active(*this);
    if (!gClipboard.IsEmpty()) {
        BeginChange();
        gClipboard.Paste(*this);
    }
    View().EndTool();
}

void GKernova::DuplicateSelection() {
    GKernovaActivation active(*this);
    if (!selection_->IsEmpty()) {
        // A clipboard of its own: the user's clipboard keeps what was copied or cut last.
        GClipboard duplicate;
        duplicate.Copy(*this);
        BeginChange();
        duplicate.Paste(*this);
        const double grid = gProgramOptions.grid;
        // Move acts on whatever is selected now, so this step relies on Paste leaving the new
        // objects selected. A grid of 5 shifts them by (5, 5, 0).
        selection_->Move(GeoVec3{grid, grid, 0.0});
        SetModified(true);
    }
    View().EndTool();
}

void GKernova::ZoomToModel() {
    GKernovaActivation active(*this);
    // The planes' symbols do not count: a model of empty planes is an empty model.
    GBox2 box;
    GRoot* root = LiveRoot();
    // Without a root or a device the loop starts at null, so the body can use device_ untested and
    // the box stays empty.
    for (GObject* object = root && view_->device_ ? root->FirstChild() : nullptr; object;
         object = object->Next()) {
        if (!object->HasRole(GObjectRole::Plane)) {
            box.Union(object->GetBoxIn(view_->device_->GetModelFrame()));
            continue;
        }
        // A plane contributes the boxes of its direct children in place of its own.
        for (GObject* child = object->FirstChild(); child; child = child->Next())
            box.Union(child->GetBoxIn(view_->device_->GetModelFrame()));
    }
    if (box.IsEmpty())
        box.SetSymmetric(1000.0);
    const double width = static_cast<double>(box.xmax) - box.xmin;
    const double height = static_cast<double>(box.ymax) - box.ymin;
    box.Grow(0.02 * (width + height));
    // The cast gives null for a missing device or one of another type; then only the redraw
    // happens.
    if (auto* raster = dynamic_cast<GRasterDevice*>(view_->device_))
        raster->FitBox(box);
    View().Redraw();
}

namespace {

// Selects the chain of the clicked object by the modifiers of the view's last mouse message.
void SelectClickedChain(GKernova& modeler, const InputPoint& input) {
    // An id that finds no object leaves the selection as it was.
    GObject* object = modeler.FindObjectById(input.objectId);
    if (!object)
        return;
    const int modifiers = modeler.View().Device() ? modeler.View().Device()->GetModifierKeys() : 0;
    // Bit 2 is tested first and wins when both are set, so modifiers of 3 pass -1. Only a click
    // with neither bit clears the selection first.
    if ((modifiers & 2) != 0) {
        modeler.SelectChain(object, -1);
    } else if ((modifiers & 1) != 0) {
        modeler.SelectChain(object, 1);
    } else {
        modeler.ClearSelection();
        modeler.SelectChain(object, 1);
    }
}

void BeginChainTool(GKernova& modeler) {
    modeler.View().StartToolWithoutRepeat(ToolMode::Repeat);
    modeler.View().SetBasePickFilter(kPickCurves, 0);
}

} // namespace

void GKernova::StartPathSelectTool() {
    GKernovaActivation active(*this);
    BeginChainTool(*this);
    View().SetToolEventCallbackSelecting([](GKernova& modeler, const InputPoint& input, int, ToolClick) {
        SelectClickedChain(modeler, input);
        // The tool ends after one click, whether or not it hit an object, and the selection is
        // kept.
        modeler.View().EndTool();
    });
    View().ShowPrompt(std::string(gTextCommandObject.Text()));
}

void GKernova::StartPathCheckTool() {
    GKernovaActivation active(*this);
    BeginChainTool(*this);
    // The click callback writes the result and the preview callback draws it. Both outlive this
    // function, so they share ownership.
    auto check = std::make_shared<GPathCheck>();
    View().SetToolEventCallbackSelecting([check](GKernova& modeler, const InputPoint& input, int, ToolClick) {
        SelectClickedChain(modeler, input);
        *check = GPathCheck::Of(modeler.SelectionContour());
        // The chain is selected only to build the contour, so it is cleared once the contour has
        // been read.
        modeler.ClearSelection();
        modeler.View().Redraw();
    });
    View().SetToolPreviewCallback([check](GKernova&, const InputPoint&, GDevice* device) {
        if (device)
            check->Draw(*device);
    });
    View().ShowPrompt(std::string(gTextCommandObject.Text()));
}

// ---- Views -----------------------------------------------------------------------------------

namespace {

// Shared by the three fixed views; without a device it changes nothing.
void SetFixedView(GKernova& modeler, const GeoVec3& xAxis, const GeoVec3& yAxis) {
    GDevice* device = modeler.View().Device();
    if (!device)
        return;
    device->SetViewFrame(GeoAxesFromXY(gOrigin, xAxis, yAxis));
    modeler.ModelBox();
    modeler.View().Redraw();
}

} // namespace

void GKernova::ViewTop() {
    GKernovaActivation active(*this);
    SetFixedView(*this, GeoVec3{1, 0, 0}, GeoVec3{0, 1, 0});
}

// These axes span the YZ plane and their cross product is (1, 0, 0), so the view lies along X.
void GKernova::ViewSide() {
    GKernovaActivation active(*this);
    SetFixedView(*this, GeoVec3{0, 0, -1}, GeoVec3{0, 1, 0});
}

// The cross product here is (0, 1, 0), so the view lies along Y.
void GKernova::ViewFront() {
    GKernovaActivation active(*this);
    SetFixedView(*this, GeoVec3{1, 0, 0}, GeoVec3{0, 0, -1});
}

// ---- History, regeneration and grouping ------------------------------------------------------

void GKernova::UndoCommand() {
    GKernovaActivation active(*this);
    View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    Undo();
    View().EndTool();
}

void GKernova::RedoCommand() {
    GKernovaActivation active(*this);
    View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    Redo();
    View().EndTool();
}

void GKernova::RegenerateCommand() {
    GKernovaActivation active(*this);
    View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    InvalidateAll();
    View().EndTool();
}

namespace {

// Folder and rigid group differ only in whether GOF_RIGID is set or cleared.
void GroupAs(GKernova& modeler, bool rigid) {
    modeler.View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    if (!modeler.SelectionNotEmpty()) {
        // The tool has already been started, so the early return must end it too.
        modeler.View().EndTool();
        return;
    }
    modeler.BeginChange();
    // The flag is part of the step the grouping records.
    if (GGroup* group = modeler.GroupSelection())
        group->SetFlags(GOF_RIGID, rigid);
    modeler.View().EndTool();
}

} // namespace

void GKernova::MakeFolder() {
    GKernovaActivation active(*this);
    GroupAs(*this, false);
}

void GKernova::MakeRigidGroup() {
    GKernovaActivation active(*this);
    GroupAs(*this, true);
}

void GKernova::UngroupCommand() {
    GKernovaActivation active(*this);
    View().StartToolWithoutRepeat(ToolMode::ThenSelect);
    if (!selection_->IsEmpty()) {
        BeginChange();
        selection_->Ungroup();
        SetModified(true);
    }
    View().EndTool();
}

// ---- Paste at a position ---------------------------------------------------------------------

namespace {

constexpr int kSegmentKind = 9;
// Start, end, middle, centre and apex, with the bits 0x8 and 0x800 that no snap kind uses.
constexpr uint64_t kPasteSnapFilter = 0xC3E;

// What is added to a cursor position to hang the clipboard there: the negated snap point of
// the clipboard's objects nearest the centre of their box, else the negated centre.
GeoVec3 PasteOffset(GKernova& modeler) {
    const GBox2 box = gClipboard.Box(GeoAxesInitIdentity());
    // An empty clipboard gives a zero offset.
    if (box.IsEmpty())
        return GeoVec3{};
    const GeoVec3 centre{(static_cast<double>(box.xmin) + box.xmax) / 2,
                         (static_cast<double>(box.ymin) + box.ymax) / 2, 0.0};
    // The diagonal serves as catch radius. A box of 30 by 40 gives 50, while its corners lie 25
    // from the centre, so every point of the box is within reach.
    const double diagonal =
        std::hypot(static_cast<double>(box.xmax) - box.xmin, static_cast<double>(box.ymax) - box.ymin);
    PickHit hit;
    hit.container = &modeler;
    hit.filterMask = kPasteSnapFilter;
    hit.catchRadius = diagonal;
    hit.pickBox = box;
    const GeoGrd pickLine(centre, GeoVec3{0, 0, 1});
    hit.pickLine = pickLine;
    // A snap point at (10, 20) gives the offset (-10, -20, 0). A click at (100, 50) then moves the
    // objects by (90, 30), which puts that point under the cursor. Z is dropped, so the offset
    // never shifts them in height.
    if (gClipboard.Pick(pickLine, diagonal, hit) && GeoVec3IsValid(hit.hitPoint))
        return -GeoVec3{hit.hitPoint.x, hit.hitPoint.y, 0.0};
    return -centre;
}

} // namespace

void GKernova::PasteAtPosition() {
    GKernovaActivation active(*this);
    if (HasNoActivePlane() && basePlane_)
        SetActivePlane(basePlane_);
    // The function handed over starts the select tool, not another paste.
    View().StartTool(ToolMode::ThenSelect,
                     [](GKernova& modeler, ToolMode mode) { modeler.StartSelectTool(mode); });
    // Measured once and captured by value in both callbacks, so the preview and the final paste
    // agree.
    const GeoVec3 offset = PasteOffset(*this);
    View().SetToolEventCallback([offset](GKernova& modeler, const InputPoint& input, int click, ToolClick) {
        if (click != 1)
            return;
        modeler.BeginChange();
        modeler.ClearSelection();
        // This moves the clipboard's own objects, so the captured offset no longer fits them
        // afterwards. The tool therefore ends after one paste, and the next start measures again.
        gClipboard.Move(input.position + offset);
        gClipboard.Paste(modeler);
        modeler.View().EndTool();
    });
    View().SetToolPreviewCallback([offset](GKernova&, const InputPoint& input, GDevice* device) {
        if (!device || gClipboard.IsEmpty() || !GeoVec3IsValid(input.position))
            return;
        // The preview moves a clone, since moving the clipboard itself would add up from one
        // drawing to the next.
        std::unique_ptr<GObject> preview = gClipboard.List().Clone();
        preview->Move(input.position + offset);
        const GPen saved = device->GetPen();
        GDeviceSetPreviewPen(*device, kSegmentKind);
        preview->Output(*device);
        // Puts back the pen saved above, so later drawing does not inherit the preview pen.
        device->SwapPen(saved);
    });
    SetPickFilter(kPickAnyGeometry, 0);
    View().ShowPrompt(std::string(gTextCommandPosition.Text()));
    View().Redraw();
}
