// The clone tool.
#include "tools/CloneTool.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "kernel/GeoAxes.h"
#include "kernel/GeoGrd.h"
#include "model/GDevice.h"
#include "model/GRasterDevice.h"
#include "model/GRefPos.h"
#include "model/ToolTexts.h"
#include "shapes/GClone.h"
#include "tools/FormPlacingTools.h"

namespace {

// Closed regions, operators, gears, areas and forms, loops and paths.

// The frame of a clone at the point: unit axes, flipped as the run says, turned by its angle.
GeoAxes CloneFrameAt(const CloneRun& run, const GeoVec3& point) {
    // The flips come before the turn, so they act along the unturned axes; CloneKey relies on this
    // order. The turn axis passes through the point, which therefore stays fixed.
    GeoAxes frame = GeoAxesInitAt(point);
    if (run.flipX)
        GeoAxesFlipX(frame);
    if (run.flipY)
        GeoAxesFlipY(frame);
    GeoAxesRotateAboutAxis(frame, run.angle, GeoGrd(point, frame.zAxis));
    return frame;
}

void ClonePreview(CloneRun& run, GKernova&, const InputPoint& input, GDevice* device) {
    if (run.stage < 2 || !device || !GeoVec3IsValid(input.position))
        return;
    // From stage 2 on, run.region is relative to the reference point, so this frame carries it to
    // the cursor. The work is done on a copy, as the next cursor move needs the region unchanged.
    const GeoAxes frame = CloneFrameAt(run, input.position);
    GeoBer shown = run.region;
    // Mirroring turns the running sense of a loop round; reversing the loops first makes up for
    // that.
    if (frame.mirrored)
        shown.ReverseDirection();
    shown.TransformFromFrame(frame);
    const GPen saved = SetShapePreviewPen(*device, true);
    for (const GeoSeg& loop : shown.segments)
        if (loop.IsValid())
            device->DrawSegment(loop);
    device->SwapPen(saved);
}

// Tab adds a quarter turn, the arrows toggle a flip. After three Tabs the angle is 3π/2, its
// remainder by π is π/2, and so Left toggles flipY instead of flipX. Other keys return without a
// redraw.
void CloneKey(CloneRun& run, GKernova&, int key, const InputPoint&, GDevice* device) {
    // At a quarter or three quarters turn the screen's left-right is the clone's y.
    const bool quarter =
        std::fabs(std::fmod(run.angle, std::numbers::pi) - std::numbers::pi / 2.0) < 0.01 * gTolerance;
    if (key == kKeyTab)
        run.angle = std::fmod(run.angle + std::numbers::pi / 2.0, 2.0 * std::numbers::pi);
    else if (key == kKeyLeft || key == kKeyRight)
        (quarter ? run.flipY : run.flipX) = !(quarter ? run.flipY : run.flipX);
    else if (key == kKeyUp || key == kKeyDown)
        (quarter ? run.flipX : run.flipY) = !(quarter ? run.flipX : run.flipY);
    else
        return;
    if (device)
        device->Redraw(false);
}

// True when the object lies inside the source (a group among its ancestors).
bool Inside(const GObject* object, const GObject* source) {
    // The walk starts at the parent, so the source does not count as inside itself, and a null
    // object gives false.
    for (const GObject* parent = object ? object->Parent() : nullptr; parent; parent = parent->Parent())
        if (parent == source)
            return true;
    return false;
}

void PlaceClone(CloneRun& run, GKernova& modeler, const GeoVec3& position) {
    modeler.BeginChange();
    // The source is looked up by id for each placement, because the tool stays active between
    // clicks and the model can change meanwhile.
    GObject* source = modeler.FindObjectById(run.sourceId);
    if (!source)
        return; // deleted or undone since the pick
    GClone made(position, run.sourceId, "");
    made.SetCloneAngle(run.angle);
    made.SetFlips(run.flipX, run.flipY);
    std::unique_ptr<GObject> clone = made.CloneWithNewId(false);
    // The key is read from the copy that enters the model, not from the local object, and before
    // the copy is moved away.
    const uint64_t anchor = static_cast<GClone&>(*clone).AnchorKey();
    // AddRefPosId is given just the key; the reference point is set in this global beforehand.
    gRefPosQueryPoint = run.reference;
    source->AddRefPosId(anchor);
    // When the current object lies inside the source, the clone goes after the source, so that it
    // does not become part of what it repeats.
    GObject* added = Inside(modeler.CurrentObject(), source)
                         ? modeler.InsertObjectAfter(std::move(clone), source)
                         : modeler.AddObject(std::move(clone));
    if (!added)
        return;
    added->SetModified(true);
    // The clone is regenerated before the model box and the redraw, which need its geometry.
    added->Regenerate(&modeler);
    modeler.ModelBox();
    modeler.Refresh(RefreshKind::Redraw, 0);
}

// Click 1 picks the source, click 2 the reference point, and later clicks each place a clone with
// the current turn and flips. The run is kept, so placing can go on.
void CloneEvent(CloneRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    if (replay == ToolClick::Replay || click < 1)
        return;
    if (click == 1) {
        GObject* hit = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
        GObject* source = hit ? GObjectRigidTop(hit) : nullptr;
        if (!source)
            source = hit;
        if (source) {
            run.region = source->GetRegion();
            run.sourceId = source->GetId();
        }
        if (run.sourceId == 0) {
            modeler.View().EndTool();
            return;
        }
        run.stage = 1;
        modeler.View().ShowPrompt(std::string(gTextCommandRefpos.Text()));
        modeler.SetPickFilter(kPickAnyGeometry, 0);
        return;
    }
    if (click == 2) {
        run.reference = input.position;
        // The region becomes relative to the reference point. With the reference at (10,0,0) a
        // corner at (12,3,0) becomes (2,3,0), and a cursor at (50,0,0) shows it at (52,3,0) when
        // nothing is turned or flipped.
        run.region.TransformToFrame(GeoAxesInitAt(run.reference));
        run.stage = 2;
        modeler.View().ShowPrompt(std::string(gTextCommandPosition.Text()));
        return;
    }
    PlaceClone(run, modeler, input.position);
}

} // namespace

void StartCloneTool(GKernova& modeler, ToolMode mode) {
    StartFormTool<CloneRun>(modeler, mode, StartCloneTool, CloneEvent, ClonePreview, ToolValues::Empty(),
                            gTextCommandContour);
    modeler.View().SetCatchFactor(2.0);
    modeler.SetPickFilter(kPickOutlinesAndPaths, 0);
    // Keys change the same CloneRun that clicks and preview use, so a turn or flip shows at the
    // next redraw and goes into the next clone.
    if (const std::shared_ptr<CloneRun> run = modeler.View().ToolState<CloneRun>())
        modeler.View().SetToolKeyCallback(ToolStateCallback(
            run, [](const std::shared_ptr<CloneRun>& state, GKernova& m, int key, const InputPoint& input,
                    GDevice* device) { CloneKey(*state, m, key, input, device); }));
}
