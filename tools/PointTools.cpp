// The point, midpoint and points-on-contour tools.
#include "tools/PointTools.h"

#include <cmath>
#include <string>

#include "kernel/GeoSegApproximate.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GGroup.h"
#include "model/GPoint.h"
#include "model/GTextFormat.h"
#include "model/ToolTexts.h"
#include "tools/CreationToolStart.h"
#include "tools/ToolMemory.h"

namespace {

// Turns clicks, typed values and picked contours into new point objects for three tools. Each
// start function installs an event callback that makes the objects, and the point and midpoint
// tools also draw a preview. The point tool keeps its position in the shared gToolPointX and
// gToolPointY, which preview and click both fill through PlacePoint, so a click lands where the
// marker was shown. The other two keep their progress in a run object held by their callbacks. The
// contour tool needs both a contour and a count before it places anything, and these may arrive in
// separate events.
constexpr int kXField = 1;
constexpr int kYField = 2;
constexpr int kCountField = 1;
// Pick filter of the points-on-contour tool: curves, contours, areas, forms, operators and groups
// by their first contour, but no points.
constexpr uint32_t kContourFilter = 0xC1F5F000;

// The GPoint is a temporary; the clone is what lives on, and the caller owns it.
std::unique_ptr<GObject> NewPoint(const GeoVec3& position) {
    return GPoint(position, {}).CloneWithNewId(false);
}

// ---- Point ---------------------------------------------------------------------------------

bool Locked(const GKernova& modeler, int field) {
    // Fields count from 1 and the lock array from 0, so field 1 reads lock[0]. Field 0 would wrap
    // to a huge index.
    return modeler.View().CurrentToolValues().lock[static_cast<size_t>(field - 1)] != 0;
}

// The guides of the fixed coordinates: x = X along Y (named "Y"), y = Y along X (named "X").
void AddFixedCoordinateGuides(GKernova& modeler) {
    // The guides are placed from the shared coordinates, so TakeFixedCoordinates must run first;
    // otherwise a guide would sit at an earlier cursor coordinate.
    if (Locked(modeler, kXField))
        modeler.AddGuideStraight(GeoVec3{gToolPointX, 0.0, 0.0}, gUnitY, "Y");
    if (Locked(modeler, kYField))
        modeler.AddGuideStraight(GeoVec3{0.0, gToolPointY, 0.0}, gUnitX, "X");
}

// Overwrites the shared coordinates of locked fields only; a free one keeps its last value until
// PlacePoint takes it from the cursor.
void TakeFixedCoordinates(GKernova& modeler) {
    const ToolValues& values = modeler.View().CurrentToolValues();
    if (Locked(modeler, kXField))
        gToolPointX = values.value[kXField - 1];
    if (Locked(modeler, kYField))
        gToolPointY = values.value[kYField - 1];
}

void PointEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    TakeFixedCoordinates(modeler);
    AddFixedCoordinateGuides(modeler);
    // Handled ahead of the lock tests, so locked coordinates do not alter a typed point and its z
    // is kept.
    if (input.typed) {
        modeler.FinishWithObject(NewPoint(input.position));
        return;
    }
    // An event without a click makes a point only when both coordinates are fixed, since nothing
    // is then left for the cursor to decide.
    const bool bothFixed = Locked(modeler, kXField) && Locked(modeler, kYField);
    if (click == 0 && !bothFixed)
        return;
    // With both fields locked this is already the final position. It is also what a click without
    // a valid position falls back to.
    GeoVec3 position{gToolPointX, gToolPointY, 0.0};
    if (click != 0 && GeoVec3IsValid(input.position))
        position = PlacePoint(modeler, input.position);
    modeler.FinishWithObject(NewPoint(position));
    if (modeler.View().IsToolRunning())
        AddFixedCoordinateGuides(modeler); // they stay in view for the next point
}

void PointPreview(GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    // Runs before the device test, so the value fields follow the cursor even when nothing can be
    // drawn.
    const GeoVec3 position = PlacePoint(modeler, input.position);
    if (!device)
        return;
    const GPen saved = device->GetPen();
    GDeviceSetPreviewPen(*device, static_cast<int>(DrawStyleKind::Point));
    device->DrawMarker(position);
    device->SwapPen(saved);
}

// ---- Midpoint ------------------------------------------------------------------------------

void MidpointPreview(const MidpointRun& run, const InputPoint& input, GDevice* device) {
    if (!device || !GeoVec3IsValid(input.position) || !GeoVec3IsValid(run.first))
        return;
    const GPen saved = device->GetPen();
    // The kinds' pens in the preview colour at their own widths.
    GDeviceSwapKindPen(*device, static_cast<int>(DrawStyleKind::Guide));
    device->DrawLine(input.position, run.first);
    GDeviceSwapKindPen(*device, static_cast<int>(DrawStyleKind::Point));
    device->DrawMarker(run.first);
    device->DrawMarker(GeoVec3Midpoint(input.position, run.first));
    device->SwapPen(saved);
}

void MidpointEvent(const std::shared_ptr<MidpointRun>& run, GKernova& modeler, const InputPoint& input,
                   int click, ToolClick) {
    if (click == 1) {
        run->first = input.position;
        // Installed at the first click because the rubber line needs that point; the callback
        // shares the run and so sees the stored position.
        modeler.View().SetToolPreviewCallback(ToolStateCallback(
            run, [](const std::shared_ptr<MidpointRun>& state, GKernova&, const InputPoint& cursor,
                    GDevice* device) { MidpointPreview(*state, cursor, device); }));
        modeler.View().ShowPrompt(std::string(gTextCommandPoint2.Text()));
    } else if (click >= 2) {
        modeler.FinishWithObject(NewPoint(GeoVec3Midpoint(input.position, run->first)));
    }
}

// ---- Points on a contour -------------------------------------------------------------------

bool IsFreeForm(const GeoSeg& segment) {
    // Equal parameter steps on these kinds do not in general give equal lengths, so
    // ContourPointPositions swaps them for lines and arcs first.
    switch (segment.CurveType()) {
    case CURVE_ELLIPSE:
    case CURVE_CUBIC:
    case CURVE_BEZIER2:
    case CURVE_BEZIER3:
    case CURVE_COMPOUND:
        return true;
    default:
        return false;
    }
}

void PlaceContourPoints(ContourPointsRun& run, GKernova& modeler) {
    // Events can arrive with only one of the two known, for example a count entered before any
    // contour is picked; they end here without effect.
    if (!run.contour.IsValid() || run.count == 0)
        return;
    // Computed before BeginChange, so a contour that yields no positions does not open a change.
    const std::vector<GeoVec3> positions = ContourPointPositions(run.contour, run.count);
    if (positions.empty())
        return;
    modeler.BeginChange();
    if (run.count == 1) {
        modeler.InsertObjectAfter(NewPoint(positions.front()), nullptr);
        modeler.View().EndTool(); // starts again and asks anew for the next contour
        return;
    }
    // The group has to be open before the points are added, as AddToOpenGroup is not told which
    // group to use.
    GGroup* group = modeler.CreateOpenGroup({});
    group->SetFlags(GOF_RIGID, true);
    for (const GeoVec3& position : positions)
        modeler.AddToOpenGroup(NewPoint(position));
    modeler.SetCurrentObjectAndGroup(group);
    // The count stays but the contour is dropped, so a later event without a new pick cannot put
    // the same points there twice. The click count restarts for the next contour.
    run.contour = GeoSeg();
    modeler.View().SetClickCount(0);
    modeler.EvaluateAndRefresh();
}

void ContourPointsEvent(ContourPointsRun& run, GKernova& modeler, const InputPoint& input, int click,
                        ToolClick replay) {
    if (replay == ToolClick::Replay) {
        int count = 0;
        // A refused number returns with the earlier count and contour untouched.
        if (!TakeToolCount(modeler, gTextNumericNumber.Text(), input.values.value[kCountField - 1], count))
            return;
        run.count = count;
    } else if (click > 0 && input.segment.IsValid()) {
        // Stored before the number is asked for, because the nested Replay call places the points
        // from run.contour.
        run.contour = input.segment;
        if (run.count == 0) {
            // The input is const, so the entry writes into a copy. The copy goes back through this
            // function as a Replay, which makes typed and prompted counts follow one path.
            InputPoint asked = input;
            if (modeler.PromptValues(asked.values))
                ContourPointsEvent(run, modeler, asked, click, ToolClick::Replay);
            return; // cancelled: nothing, the tool waits for a contour
        }
    }
    PlaceContourPoints(run, modeler);
}

} // namespace

// Locked coordinates are taken first, then the free ones from the cursor. With X locked at 5 and
// the cursor at (2, 3) the result is (5, 3, 0).
GeoVec3 PlacePoint(GKernova& modeler, const GeoVec3& cursor) {
    TakeFixedCoordinates(modeler);
    if (!Locked(modeler, kXField))
        gToolPointX = cursor.x;
    if (!Locked(modeler, kYField))
        gToolPointY = cursor.y;
    modeler.View().SyncValue(kXField, gToolPointX);
    modeler.View().SyncValue(kYField, gToolPointY);
    return GeoVec3{gToolPointX, gToolPointY, 0.0};
}

void StartPointTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartPointTool);
    modeler.View().SetToolEventCallback(PointEvent);
    modeler.View().SetToolValues(ToolValues::Make({{0, "X", -1, gToolPointX}, {0, "Y", -1, gToolPointY}}));
    modeler.View().SetToolPreviewCallback(PointPreview);
    modeler.SetPickFilter(kPickAnyGeometry, 0);
}

void StartMidpointTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartMidpointTool);
    const std::shared_ptr<MidpointRun> run = modeler.View().MakeToolState<MidpointRun>();
    modeler.View().SetToolEventCallback(ToolStateCallback(run, MidpointEvent));
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandPoint1.Text()));
}

void StartContourPointsTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    // Picks existing contours only: the active plane stays as it is.
    modeler.View().StartTool(mode, StartContourPointsTool);
    const std::shared_ptr<ContourPointsRun> run = modeler.View().MakeToolState<ContourPointsRun>();
    modeler.View().SetToolEventCallback(ToolStateCallback(
        run, [](const std::shared_ptr<ContourPointsRun>& state, GKernova& m, const InputPoint& input,
                int click, ToolClick replay) { ContourPointsEvent(*state, m, input, click, replay); }));
    // The 3 is only what the field offers at first; run.count is still 0, so the first picked
    // contour opens the entry.
    modeler.View().SetToolValues(ToolValues::Make({{2, std::string(gTextNumericNumber.Text()), 0, 3.0}}));
    modeler.SetPickFilter(kContourFilter, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandContour.Text()));
}

std::vector<GeoVec3> ContourPointPositions(const GeoSeg& contour, int count) {
    std::vector<GeoVec3> positions;
    if (count < 1 || !contour.IsValid() || contour.Length() < gTolerance)
        return positions;
    // One point has no spacing, and on an open contour count - 1 would divide by zero below. The
    // point lies halfway through the contour's own parameter range, without the approximation.
    if (count == 1) {
        positions.push_back(contour.PointAt((contour.t0 + contour.t1) / 2.0));
        return positions;
    }
    const GeoSeg spaced =
        IsFreeForm(contour) ? GeoSegApproximateArcs(contour, 0.1 * gArcFitTolerance) : contour;
    if (!spaced.IsValid())
        return positions;
    const bool closed = spaced.IsClosed();
    // A closed contour ends where it starts, so its end gets no point of its own. For length 12
    // and count 4, a closed contour steps by 3 (0, 3, 6, 9) and an open one by 4 (0, 4, 8, then
    // the end at 12).
    const int steps = closed ? count : count - 1;
    // The parameter of lines and arcs is their arc length from the start.
    const double step = (spaced.t1 - spaced.t0) / steps;
    positions.reserve(static_cast<size_t>(count));
    for (int i = 0; i < steps; ++i)
        positions.push_back(spaced.PointAt(spaced.t0 + i * step));
    // The end is taken directly instead of as t0 + steps * step, so rounding cannot move the last
    // point off it.
    if (!closed)
        positions.push_back(spaced.EndPoint());
    return positions;
}
