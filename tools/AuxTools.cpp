// The auxiliary line and parallel tools. A click places its guide by the update the preview runs
// for the click's own position.
#include "tools/AuxTools.h"

#include <cmath>
#include <memory>
#include <string>

#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegParallel.h"
#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GGuide.h"
#include "model/ToolTexts.h"
#include "tools/CreationToolStart.h"
#include "tools/DrawingToolTexts.h"
#include "tools/LineTools.h"
#include "tools/ShapeToolSupport.h"
#include "tools/ToolMemory.h"

namespace {

// Creates construction guides: a line through two points or in a fixed direction, and a parallel
// to a picked contour. Each start function installs a run with an event and a preview handler, and
// both handlers compute the geometry through the same update function, UpdateAuxLine or
// UpdateParallel. The line tool shares its angles through the globals gToolAngle, gToolRelAngle
// and gToolRefAngle, in radians, while the fields show degrees. Where no usable geometry results,
// the tool ends without adding a guide.
constexpr double kGuideReach = 14560.0;

bool AngleFixed(const ToolValues& values) {
    return FieldFixed(values, kAuxAngleField) || FieldFixed(values, kAuxRelAngleField);
}

// The direction of a fixed angle: the absolute one, or the reference turned by the relative one
// when only that is fixed.
double FixedDirection(const ToolValues& values) {
    // An absolute angle wins when both are set. With only the relative one, a reference at 30
    // degrees and a relative angle of 15 give 45.
    if (!FieldSet(values, kAuxAngleField) && FieldSet(values, kAuxRelAngleField))
        return gToolRefAngle + gToolRelAngle;
    return gToolAngle;
}

void DrawGuideLine(GDevice& device, const GeoVec3& point, const GeoVec3& direction) {
    // The caller's pen is kept and swapped back at the end, so later drawing on the device is not
    // affected.
    const GPen saved = device.GetPen();
    GDeviceSetPreviewPen(device, static_cast<int>(DrawStyleKind::Guide));
    device.DrawSegment(GeoSegMakeInfiniteLine(point, direction));
    device.DrawMarker(point);
    device.SwapPen(saved);
}

// The second point for the cursor as the line tool places it, without a length.
void UpdateAuxLine(AuxLineRun& run, GKernova& modeler, const GeoVec3& cursor) {
    const ToolValues& values = modeler.View().CurrentToolValues();
    // Without a fixed angle the second point stays undefined, and the preview then draws nothing
    // until the first click.
    if (!run.firstPlaced) {
        run.first = cursor;
        run.second = AngleFixed(values) ? cursor + DirectionOf(FixedDirection(values)) : gUndefinedPoint;
        return;
    }
    // The angles are passed on as a local copy and stored in the globals only after the line has
    // been placed.
    LineAngles angles = RememberedLineAngles();
    if (run.start == 1) {
        // The tangent's starting point can move along the reference curve as the cursor moves, so
        // both points are taken over, not just the second.
        const LinePoints points = PlaceTangentLine(modeler, run.reference, run.first, cursor, angles);
        run.first = points.first;
        run.second = points.second;
    } else if (run.start == 2) {
        const LinePoints points = PlacePerpendicularLine(modeler, run.reference, run.first, cursor, angles);
        run.first = points.first;
        run.second = points.second;
    } else {
        run.second = PlaceLineEnd(modeler, run.first, cursor, angles);
    }
    // Stored so that the next start of the tool offers these angles in its fields.
    gToolAngle = angles.angle;
    gToolRelAngle = angles.relAngle;
}

ToolValues AuxLineValues() {
    return ToolValues::Make(
        {{0, std::string(gTextNumericAngle.Text()), -1, gToolAngle * kDegreesPerRadian},
         {0, std::string(gTextNumericAngleRel.Text()), -1, gToolRelAngle * kDegreesPerRadian}});
}

void AuxLineEvent(AuxLineRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    const ToolValues& values = input.values;
    // The fixed values go into the globals first, because FixedDirection and the placing of the
    // line read them from there.
    if (FieldFixed(values, kAuxAngleField)) {
        gToolAngle = FieldValue(values, kAuxAngleField) * kRadiansPerDegree;
        modeler.View().SetReferenceDirection(DirectionOf(gToolAngle));
    }
    if (FieldFixed(values, kAuxRelAngleField)) {
        gToolRelAngle = FieldValue(values, kAuxRelAngleField) * kRadiansPerDegree;
        modeler.View().SetReferenceDirection(DirectionOf(gToolRefAngle + gToolRelAngle));
    }
    // A replay that carries a segment makes it the new reference; the relative angle is then
    // measured from its tangent near the input position.
    if (replay == ToolClick::Replay && input.segment.IsValid()) {
        run.reference = input.segment;
        const GeoVec3 tangent = input.segment.TangentNearPoint(input.position);
        gToolRefAngle = GeoAngleOf(tangent.y, tangent.x);
    }
    if (AngleFixed(values))
        modeler.View().SetToolKeyCallback(LineToolKey); // Tab mirrors the angle
    // The checks above have already taken over angles and reference, so an input without a
    // position still updates them but places nothing.
    if (!GeoVec3IsValid(input.position))
        return;
    // Checked before the ordinary first click and for replays too, so fixing an angle after the
    // first click completes the guide immediately.
    if (click == 1 && AngleFixed(values)) {
        // One guide through every click in the fixed direction.
        modeler.BeginChange();
        const GeoVec3 direction = DirectionOf(FixedDirection(values));
        AddToActivePlane(modeler, GStraight(input.position, direction, {}).CloneWithNewId(false));
        modeler.View().SetClickCount(0);
        modeler.View().EndTool();
        return;
    }
    if (click == 1) {
        if (replay == ToolClick::Replay)
            return;
        // Both points start out equal; the preview skips equal points, so no line without a
        // direction is drawn.
        run.first = run.second = input.position;
        run.firstPlaced = true;
        run.reference = input.segment;
        // Snap states other than 1 and 2 count as a free start.
        run.start = input.dragSnapState == 1 || input.dragSnapState == 2 ? input.dragSnapState : 0;
        modeler.View().SetToolTextCallback(ToolTextAngleLength);
        // Guides and reference point are set only for a free start, since in the other two cases
        // the update can still move the first point.
        if (run.start == 0) {
            GEditGuideContext context{&modeler, nullptr, run.first};
            modeler.AddGuidesAtInput(context);
            modeler.View().SetReferencePoint(run.first);
        } else {
            ToolValues& current = modeler.View().CurrentToolValues();
            // The negative lock lasts only until the second click, which sets it back to 0.
            current.lock[kAuxAngleField - 1] = -1; // the preview computes both angles
            current.lock[kAuxRelAngleField - 1] = -1;
        }
        modeler.View().ShowPrompt(std::string(gTextCommandPoint2.Text()));
        return;
    }
    if (click == 2) {
        // Computes the line anew for the click's own position; the last preview may have been for
        // another one.
        UpdateAuxLine(run, modeler, input.position);
        ToolValues& current = modeler.View().CurrentToolValues();
        // Resets only negative locks, so a lock the user has set on a field survives.
        for (int field : {kAuxAngleField, kAuxRelAngleField})
            if (current.lock[static_cast<size_t>(field - 1)] < 0)
                current.lock[static_cast<size_t>(field - 1)] = 0;
        // Two equal points define no direction, so the tool ends without a guide.
        if (GeoVec3IsValid(run.second) && !GeoVec3Equal(run.first, run.second))
            AddGuideAndEndTool(modeler, GStraight::ThroughPoints(run.first, run.second, {}));
        else
            modeler.View().EndTool();
        return;
    }
    if (click != 0)
        modeler.View().EndTool();
}

// ---- Parallel -----------------------------------------------------------------------------------

void UpdateParallel(AuxParallelRun& run, GKernova& modeler, const GeoVec3& cursor) {
    // Cleared first, so that each early return leaves an invalid result, which the callers test
    // for.
    run.result = GeoSeg();
    if (!run.source.IsValid())
        return;
    const bool fixed = FieldSet(modeler.View().CurrentToolValues(), kAuxDistanceField);
    double distance = fixed ? FieldValue(modeler.View().CurrentToolValues(), kAuxDistanceField)
                            : run.source.DistanceTo(cursor);
    ShowOrTake(modeler, kAuxDistanceField, distance);
    if (run.source.CurveType() == CURVE_CIRCLE) {
        const GeoVec3 centre = run.source.Center();
        // The cursor's side decides between growing and shrinking. With radius 10 and the cursor
        // 13 from the centre, the distance is 3 and the result has radius 13; at 7 from the centre
        // it has radius 7.
        const double outward = GeoVec3Distance(cursor, centre) >= run.source.Radius() ? 1.0 : -1.0;
        const double radius = run.source.Radius() + outward * distance;
        // A fixed distance can exceed the radius on the inside: 12 inside a circle of radius 10
        // would give -2, so there is no parallel.
        if (radius > gTolerance)
            run.result = GeoSegMakeCircle(centre, radius);
        return;
    }
    // For a line along +X and the cursor at (4,-3), the foot is (4,0) and the left normal (0,1).
    // The product is -3, so the side is -1 and the parallel runs through (4,-3).
    const GeoVec3 foot = run.source.NearestPoint(cursor);
    const GeoVec3 tangent = run.source.TangentNearPoint(foot);
    const GeoVec3 left = GeoVec3Cross(gUnitZ, tangent);
    const double side = GeoVec3Dot(cursor - foot, left) < 0.0 ? -1.0 : 1.0;
    run.result = GeoSegMakeInfiniteLine(foot + left * (side * distance), tangent);
}

void CreateParallel(AuxParallelRun& run, GKernova& modeler, const InputPoint& input) {
    UpdateParallel(run, modeler, input.position);
    std::unique_ptr<GObject> guide;
    if (run.result.IsValid() && run.result.CurveType() == CURVE_STRAIGHT) {
        // The limits are set on a copy, so the guide gets a finite range while run.result keeps
        // the line as computed.
        GeoSeg line = run.result;
        line.t0 = -kGuideReach;
        line.t1 = kGuideReach;
        guide = GStraight(line, {}).CloneWithNewId(false);
    } else if (run.result.IsValid() && run.result.CurveType() == CURVE_CIRCLE) {
        guide = GCircle(run.result, {}).CloneWithNewId(false);
    }
    // There is no guide when the source is invalid or the circle would have shrunk to nothing.
    if (guide)
        AddGuideAndEndTool(modeler, std::move(guide));
    else
        modeler.View().EndTool();
}

void AuxParallelEvent(AuxParallelRun& run, GKernova& modeler, const InputPoint& input, int click,
                      ToolClick replay) {
    if (click == 1 && replay == ToolClick::New) {
        GObject* object = modeler.FindObjectById(input.objectId);
        GeoSeg piece;
        if (object) {
            // The object is brought up to date before its region is read, so the piece is looked
            // up in current geometry.
            object->UpdateForOutput();
            piece = GeoBerPieceAtPoint(object->GetRegion(), input.position);
            // If the region yields no piece at the click, the object's contour is used instead.
            if (!piece.IsValid())
                piece = object->GetContour();
        }
        // Also catches a click on no object, as the piece is then still invalid. The click count
        // goes back to 0, so the next click counts as the first again.
        if (!piece.IsValid() || !GeoVec3IsValid(input.position)) {
            modeler.View().SetClickCount(0); // nothing usable: the tool waits for a contour
            return;
        }
        // Reduces the picked curve to a line or a circle, the two cases that UpdateParallel tells
        // apart.
        run.source = GeoSegMakeOsculatingCurveAt(piece, input.position);
        if (!run.source.IsValid()) {
            modeler.View().SetClickCount(0);
            return;
        }
        // A line gives the view a reference direction, a circle its centre as second reference
        // point.
        if (run.source.CurveType() == CURVE_STRAIGHT)
            modeler.View().SetReferenceDirection(run.source.TangentNearPoint(run.source.StartPoint()));
        else
            modeler.View().SetSecondReferencePoint(run.source.Center());
        // The start restricted picking for the contour; the second click only needs a position, so
        // any geometry may now be picked.
        modeler.SetPickFilter(kPickAnyGeometry, 0);
        modeler.View().ShowPrompt(std::string(gTextCommandPosition.Text()));
    } else if (click == 1) {
        // A replay of the first click takes over the entered distance; if it is fixed and a
        // contour has been picked, the parallel is created without a second click.
        gLastToolDistance = FieldValue(input.values, kAuxDistanceField);
        if (FieldFixed(input.values, kAuxDistanceField) && run.source.IsValid())
            CreateParallel(run, modeler, input);
    } else if (click == 2) {
        CreateParallel(run, modeler, input);
    } else if (click > 2) {
        modeler.View().EndTool();
    }
}

} // namespace

void StartAuxLineTool(GKernova& modeler, ToolMode mode) {
    // A local object, so the activation covers everything up to the end of the function.
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartAuxLineTool);
    modeler.View().SetReferenceCurveMode(3);
    InstallToolRun(modeler, modeler.View().MakeToolState<AuxLineRun>(), AuxLineEvent, AuxLinePreview);
    modeler.View().SetToolValues(AuxLineValues());
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandPoint1.Text()));
}

void StartAuxParallelTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartAuxParallelTool);
    InstallToolRun(modeler, modeler.View().MakeToolState<AuxParallelRun>(), AuxParallelEvent,
                   AuxParallelPreview);
    // The field starts with the distance last stored by a replay, so repeated parallels can use
    // the same value.
    modeler.View().SetToolValues(
        ToolValues::Make({{0, std::string(gTextNumericDistance.Text()), -1, gLastToolDistance}}));
    modeler.SetPickFilter(0xC1F7F000u, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandContour.Text()));
}

void AuxLinePreview(AuxLineRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    // Runs even without a device, because the angles and points must follow the cursor whether or
    // not the line is drawn.
    UpdateAuxLine(run, modeler, input.position);
    if (device && GeoVec3IsValid(run.second) && !GeoVec3Equal(run.first, run.second))
        DrawGuideLine(*device, run.first, run.second - run.first);
}

void AuxParallelPreview(AuxParallelRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    // Until the first click has supplied a source curve there is nothing to offset, and the
    // distance field is left alone.
    if (!GeoVec3IsValid(input.position) || !run.source.IsValid())
        return;
    UpdateParallel(run, modeler, input.position);
    if (!device || !run.result.IsValid())
        return;
    const GPen saved = device->GetPen();
    GDeviceSetPreviewPen(*device, static_cast<int>(DrawStyleKind::Guide));
    device->DrawSegment(run.result);
    device->SwapPen(saved);
}
