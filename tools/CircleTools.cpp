// The circle and arc tools. A click runs the same update as the preview for its own input
// position before it makes anything, so a circle never comes from an older paint.
#include "tools/CircleTools.h"

#include <cmath>
#include <memory>
#include <string>

#include "kernel/GeoSegCurveFactory.h"
#include "kernel/GeoSegFactory.h"
#include "model/DrawStyle.h"
#include "model/GArc.h"
#include "model/GDevice.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/LocalizedText.h"
#include "model/ToolTexts.h"
#include "tools/CreationToolStart.h"
#include "tools/DrawingToolTexts.h"
#include "tools/ShapeToolSupport.h"
#include "tools/ToolMemory.h"

namespace {

// The point at the distance from `from` towards `towards` (a cursor on `from` keeps it).
GeoVec3 AtDistance(const GeoVec3& from, const GeoVec3& towards, double distance) {
    // The direction is brought to length 1 and then stretched: from (0, 0) towards (3, 4) at
    // distance 10 gives (6, 8).
    return from + GeoVec3Normalized(towards - from) * distance;
}

// Whole circles come through here as well as arcs; both are stored as a GArc around their segment.
// The local object is a pattern, and the clone with its new id is what is handed over.
void FinishWithArc(GKernova& modeler, const GeoSeg& segment) {
    modeler.FinishWithObject(GArc(segment, {}).CloneWithNewId(false));
}

void FinishCircle(const CircleRun& run, GKernova& modeler) {
    if (run.guide)
        AddGuideAndEndTool(modeler, GCircle(run.circle, {}).CloneWithNewId(false));
    else
        FinishWithArc(modeler, run.circle);
}

// ---- Circle by centre and point, by diameter ------------------------------------------------

void UpdateCircle(CircleRun& run, GKernova& modeler, const GeoVec3& cursor) {
    // Shared by the preview and the clicks. It reads the fields as they stand now, so a size typed
    // between two cursor moves takes effect at the next update.
    const ToolValues& values = modeler.View().CurrentToolValues();
    const bool sizeSet = FieldSet(values, kCircleSizeField);
    const double size = FieldValue(values, kCircleSizeField);
    // Before the first click a circle can be shown for a fixed radius alone. A diameter needs a
    // first end, so that tool shows no circle yet.
    if (!run.firstPlaced) {
        // With a fixed radius the circle hangs at the cursor.
        run.circle = sizeSet && !run.byDiameter ? GeoSegMakeCircleCenterPoint(cursor, cursor + gUnitX * size)
                                                : GeoSeg();
        return;
    }
    run.second = cursor;
    if (run.byDiameter) {
        // The first end slides along its curve with every cursor move. It has to be settled before
        // the fixed size below, which is measured from it.
        if (run.firstTouches && run.firstCurve.IsValid())
            run.first = run.firstCurve.NearestPoint(cursor); // the diameter stands square on the curve
        if (sizeSet)
            run.second = AtDistance(run.first, cursor, size);
        run.circle = GeoSegMakeCircleDiameter(run.first, run.second);
        // Measured from the points actually used, so a fixed size and a free cursor take the same
        // path. The result is kept in gToolDiameter, which StartCircleToolFor offers in the field
        // of the next run.
        double d = GeoVec3Distance(run.first, run.second);
        ShowOrTake(modeler, kCircleSizeField, d);
        gToolDiameter = d;
        return;
    }
    // A fixed radius keeps the direction of the cursor and replaces its distance: centre (0, 0),
    // cursor (30, 40) and radius 20 put the point at (12, 16).
    if (sizeSet)
        run.second = AtDistance(run.first, cursor, size);
    run.circle = GeoSegMakeCircleCenterPoint(run.first, run.second);
    double r = GeoVec3Distance(run.first, run.second);
    ShowOrTake(modeler, kCircleSizeField, r);
    gToolRadius = r;
}

void CircleEvent(CircleRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    if (click == 1 && replay == ToolClick::New) {
        if (!GeoVec3IsValid(input.position))
            return;
        if (!run.byDiameter && FieldSet(input.values, kCircleSizeField)) {
            // A fixed radius: every click places a circle about the click.
            UpdateCircle(run, modeler, input.position);
            // If no valid circle came out, the click is not lost: it goes on below and becomes the
            // centre.
            if (run.circle.IsValid()) {
                gToolRadius = FieldValue(input.values, kCircleSizeField);
                FinishCircle(run, modeler);
                return;
            }
        }
        run.first = run.second = input.position;
        run.firstPlaced = true;
        run.firstCurve = input.segment;
        // Sliding along the curve is meant for the diameter tool; a centre stays where it was
        // clicked even when it was picked on a curve.
        run.firstTouches = run.byDiameter && input.dragSnapState == 1;
        modeler.View().SetSecondReferencePoint(run.first);
        if (!run.byDiameter) {
            GEditGuideContext context{&modeler, nullptr, run.first};
            modeler.AddGuidesAtInput(context);
        }
        modeler.View().SetToolTextCallback(run.byDiameter ? ToolTextDiameter : ToolTextRadius);
        modeler.View().ShowPrompt(
            std::string(run.byDiameter ? gTextCommandPoint2.Text() : gTextCommandPosition.Text()));
        return;
    }
    // For the radius tool a replayed first click also finishes the circle, provided a centre was
    // placed before. The diameter tool waits for its second click.
    if ((click == 2 || (click == 1 && replay == ToolClick::Replay && !run.byDiameter)) && run.firstPlaced) {
        // The update moves run.second, and with a diameter perhaps run.first, so the test for
        // coinciding points has to come after it.
        UpdateCircle(run, modeler, input.position);
        if (run.circle.IsValid() && !GeoVec3Equal(run.first, run.second)) {
            FinishCircle(run, modeler);
        } else if (run.byDiameter) {
            modeler.View().EndTool(); // both ends on one point: nothing, the tool starts again
        } else if (replay == ToolClick::New) {
            modeler.View().SetClickCount(1); // the point on the centre: the tool keeps waiting
        }
        return;
    }
    if (click >= 3)
        modeler.View().EndTool();
}

void StartCircleToolFor(GKernova& modeler, ToolMode mode, bool byDiameter, CreationToolStarter starter,
                        bool guide = false) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, starter);
    const std::shared_ptr<CircleRun> run = modeler.View().MakeToolState<CircleRun>();
    run->byDiameter = byDiameter;
    run->guide = guide;
    // Set for the tool that can stand its diameter on a picked curve; the centre tool leaves the
    // mode as it is.
    if (byDiameter)
        modeler.View().SetReferenceCurveMode(1);
    InstallToolRun(modeler, run, CircleEvent, CirclePreview);
    // The field starts with the last size used. Radius and diameter are remembered apart, so one
    // tool does not change what the other offers.
    modeler.View().SetToolValues(
        byDiameter ? ToolValues::Make({{0, std::string(gTextNumericDiameter.Text()), -1, gToolDiameter}})
                   : ToolValues::Make({{0, std::string(gTextNumericRadius.Text()), -1, gToolRadius}}));
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(
        std::string(byDiameter ? gTextCommandPoint1.Text() : gTextCommandCenter.Text()));
}

// ---- Three objects ----------------------------------------------------------------------------

void UpdateThreeObjects(ThreeObjectRun& run, const GeoVec3& cursor) {
    // Two placed points and the cursor make the three the constructions need. With fewer, the
    // result is left unchanged.
    if (run.placed < 2)
        return;
    run.picks[2] = cursor;
    // The constructions work on this copy, made anew at each update, while picks keeps the points
    // as clicked. Each cursor position thus starts from the original picks and not from the
    // touching points of the one before.
    run.touches = run.picks;
    GeoVec3& a = run.touches[0];
    GeoVec3& b = run.touches[1];
    GeoVec3& c = run.touches[2];
    const bool t0 = run.touching[0];
    const bool t1 = run.touching[1];
    // Four cases by which of the first two picks touch their curve: both, the first, the second or
    // neither. The third point is a plain point in all of them. If only the first pick touches and
    // a circle is wanted, GeoSegMakeCircleTanStart2P is used.
    if (t0 && t1)
        run.result = run.arc ? GeoSegMakeArcTan2P(run.curves[0], a, run.curves[1], b, c)
                             : GeoSegMakeCircleTan2P(run.curves[0], a, run.curves[1], b, c);
    else if (t0)
        run.result = run.arc ? GeoSegMakeArcTanStart2P(run.curves[0], a, b, c)
                             : GeoSegMakeCircleTanStart2P(run.curves[0], a, b, c);
    else if (t1)
        run.result = run.arc ? GeoSegMakeArcTanMid(a, run.curves[1], b, c)
                             : GeoSegMakeCircleTanMid(a, run.curves[1], b, c);
    else
        run.result = run.arc ? GeoSegMakeArc3P(a, b, c) : GeoSegMakeCircle3P(a, b, c);
}

// The band after a touching first point: a unit line along the curve's tangent at the point,
// continued by the arc that leaves it tangentially and ends at the cursor. The circle tool
// turns the tangent the way the cursor lies along the curve and shows the arc's whole circle;
// the arc tool turns it the way the press was dragged and shows the arc. A cursor on the
// tangent gives a straight piece, which has no whole circle.
void UpdateTouchingStartBand(ThreeObjectRun& run, const GeoVec3& cursor) {
    const GeoSeg& curve = run.curves[0];
    const GeoVec3& touch = run.picks[0];
    GeoVec3 tangent = GeoVec3Normalized(curve.TangentNearPoint(touch));
    // The circle compares places along the curve: with the touch at parameter 5 and the cursor
    // nearest parameter 2 the tangent is turned round. The arc compares directions, so a press
    // dragged against the tangent gives a negative dot product and turns it.
    const bool reversed = run.arc ? GeoVec3Dot(tangent, run.dragDirection) < 0.0
                                  : curve.NearestParameter(cursor) < curve.NearestParameter(touch);
    if (reversed)
        tangent = -tangent;
    const GeoSeg arc = GeoSegMakeTangentArcFrom(GeoSegMakeLine(touch, touch + tangent), cursor);
    run.startBand = run.arc ? arc : GeoSegWholeCircle(arc);
}

// The construction really touches the curve at the touching point: the point lies on both and
// the curve runs square to the radius there. A construction without a solution can hand back a
// circle through a point clamped to the curve's end that crosses it instead.
bool TouchesAt(const GeoSeg& circle, const GeoSeg& curve, const GeoVec3& touch) {
    // Looser than the general tolerance by a factor of 1000, as the touching point is the outcome
    // of a calculation and not a point that was entered.
    const double slack = 1e3 * gTolerance;
    const GeoVec3 radial = touch - circle.Center();
    if (std::fabs(GeoVec3Length(radial) - circle.Radius()) > slack || curve.DistanceTo(touch) > slack)
        return false;
    const GeoVec3 tangent = GeoVec3Normalized(curve.TangentNearPoint(touch));
    // Both vectors have length 1, so the product is the cosine of the angle between them and 0
    // means a right angle. The limit of 1e-6 allows about 0.00006 degrees off square.
    return std::fabs(GeoVec3Dot(tangent, GeoVec3Normalized(radial))) < 1e-6;
}

// The third click: nothing for coinciding touching points or a construction without a
// solution; collinear points give nothing for the circle and the line from the first to the
// third point for the arc.
void FinishThreeObjects(ThreeObjectRun& run, GKernova& modeler) {
    const GeoVec3& a = run.touches[0];
    const GeoVec3& b = run.touches[1];
    const GeoVec3& c = run.touches[2];
    // Tested before collinearity, because two equal points and a third always lie on one line and
    // the arc tool would otherwise make a line from them.
    if (GeoVec3Equal(a, b) || GeoVec3Equal(b, c) || !GeoVec3IsValid(a) || !GeoVec3IsValid(c)) {
        modeler.View().EndTool();
        return;
    }
    // Has to come before the check of the result: three points on one line have no circle, yet the
    // arc tool still makes a line of them.
    if (GeoPointsCollinear(a, b, c)) {
        if (run.arc)
            modeler.FinishWithObject(GLine(a, c, {}).CloneWithNewId(false));
        else
            modeler.View().EndTool();
        return;
    }
    // The type is tested too, since a construction may give a valid segment that is not circular.
    // The loop then checks the first two picks, and only where they were meant to touch; it stops
    // at the first that fails.
    bool solved = run.result.IsValid() && run.result.CurveType() == CURVE_CIRCLE;
    for (size_t i = 0; i < 2 && solved; ++i)
        if (run.touching[i])
            solved = TouchesAt(run.result, run.curves[i], run.touches[i]);
    if (!solved) {
        modeler.View().EndTool(); // no circle touches as asked: nothing
        return;
    }
    FinishWithArc(modeler, run.result);
}

void ThreeObjectEvent(ThreeObjectRun& run, GKernova& modeler, const InputPoint& input, int click,
                      ToolClick replay) {
    // Dropped before any state changes, so neither a replayed click nor an invalid position can
    // overwrite a pick already made.
    if (replay == ToolClick::Replay || !GeoVec3IsValid(input.position))
        return;
    if (click == 1 || click == 2) {
        const size_t i = static_cast<size_t>(click - 1);
        run.picks[i] = input.position;
        run.curves[i] = input.segment;
        // A pick counts as touching only with a valid segment under it, since the curve is needed
        // later by the constructions and by TouchesAt.
        run.touching[i] = input.dragSnapState == 1 && input.segment.IsValid();
        if (i == 0)
            run.dragDirection = input.direction;
        // One curve cannot give two touching points.
        if (i == 1 && run.touching[1] && run.touching[0] && run.curves[1].Equals(run.curves[0]))
            run.touching[1] = false;
        // The previews and UpdateThreeObjects go by this number, so it is raised after the pick,
        // its curve and its touching flag have been stored.
        run.placed = click;
        if (click == 1)
            modeler.View().SetReferencePoint(run.picks[0]);
        else
            modeler.View().SetSecondReferencePoint(run.picks[1]);
        const AppString& prompt = click == 1 ? (run.arc ? gTextCommandRadpoint : gTextCommandPoint2)
                                             : (run.arc ? gTextCommandEndpoint : gTextCommandPoint3);
        modeler.View().ShowPrompt(std::string(prompt.Text()));
        return;
    }
    if (click == 3) {
        // Brings touches and result up to the position of this click; FinishThreeObjects judges
        // those two and not the raw picks.
        UpdateThreeObjects(run, input.position);
        FinishThreeObjects(run, modeler);
        return;
    }
    modeler.View().EndTool();
}

void StartThreeObjectToolFor(GKernova& modeler, ToolMode mode, bool arc, CreationToolStarter starter) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, starter);
    const std::shared_ptr<ThreeObjectRun> run = modeler.View().MakeToolState<ThreeObjectRun>();
    run->arc = arc;
    modeler.View().SetReferenceCurveMode(1);
    InstallToolRun(modeler, run, ThreeObjectEvent, ThreeObjectPreview);
    modeler.View().SetToolValues(ToolValues::Empty());
    // The drawing tools' mask without the bits 0x40 and 0x100.
    modeler.SetPickFilter(3775, 0);
    modeler.View().ShowPrompt(std::string(arc ? gTextCommandStartpoint.Text() : gTextCommandPoint1.Text()));
}

// ---- Arc by centre, start and end -------------------------------------------------------------

void AddRadiusGuide(GKernova& modeler, const ArcRun& run) {
    // Takes its size from gToolRadius, so a caller has to set that first.
    modeler.AddGuideCircle(gToolRadius, run.centre, gTextNameCircle.Text());
}

void UpdateArc(ArcRun& run, GKernova& modeler, const GeoVec3& cursor) {
    if (run.placed == 1) {
        // The angle from the centre to the cursor, with y passed before x. No start point exists
        // yet, so there is no arc to build.
        const GeoVec3 d = cursor - run.centre;
        gToolAngle = GeoAngleOf(d.y, d.x);
        return;
    }
    if (run.placed < 2)
        return;
    const ToolValues& values = modeler.View().CurrentToolValues();
    // The start point is moved along its ray from the centre to the fixed radius at every update,
    // so a radius typed after the second click still changes the arc.
    if (FieldFixed(values, kCircleSizeField)) {
        gToolRadius = FieldValue(values, kCircleSizeField);
        run.start = AtDistance(run.centre, run.start, gToolRadius);
    }
    gToolRadius = GeoVec3Distance(run.centre, run.start);
    GeoSeg circle = GeoSegMakeCircleCenterPointNormal(run.centre, run.start, run.normal);
    if (!circle.IsValid()) {
        run.arc = GeoSeg();
        return;
    }
    // The cursor passing over the start point jumps by more than half the circle: the arc
    // turns round.
    const double before = circle.NearestParameter(run.end);
    run.end = cursor;
    const double after = circle.NearestParameter(cursor);
    // On a circle with a period of 100 a step from 98 to 3 differs by 95, more than 50, and is
    // taken as passing the start point. A step from 20 to 30 keeps the direction.
    if (std::fabs(after - before) > 0.5 * circle.Period()) {
        run.normal = run.normal * -1.0;
        // The circle is built again with the turned normal, so that the angle below is measured in
        // the new direction.
        circle = GeoSegMakeCircleCenterPointNormal(run.centre, run.start, run.normal);
    }
    // Dividing the parameter by the radius gives the angle, as the parameter is treated as a
    // length along the circle: 15.7 on a radius of 10 gives 1.57. The test keeps a zero radius out
    // of the division.
    if (gToolRadius > 0.0)
        gToolAngle = circle.NearestParameter(run.end) / gToolRadius;
    run.arc = GeoSegMakeArcCenterStartEndSnap(run.centre, run.start, run.end, run.normal);
    double r = gToolRadius;
    ShowOrTake(modeler, kCircleSizeField, r);
    gToolRadius = r;
}

void ArcEvent(ArcRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    const bool radiusFixed = FieldFixed(input.values, kCircleSizeField);
    // A replayed click places no point. It only renews the guide circle when the radius is fixed.
    if (replay == ToolClick::Replay) {
        if (click >= 1 && radiusFixed) {
            gToolRadius = FieldValue(input.values, kCircleSizeField);
            AddRadiusGuide(modeler, run);
        }
        return;
    }
    if (!GeoVec3IsValid(input.position))
        return;
    if (click == 1) {
        run.centre = input.position;
        run.placed = 1;
        modeler.View().SetReferencePoint(run.centre);
        GEditGuideContext context{&modeler, nullptr, run.centre};
        modeler.AddGuidesAtInput(context);
        // With a fixed radius the circle is known as soon as the centre is, so its guide can help
        // to place the start point.
        if (radiusFixed) {
            gToolRadius = FieldValue(input.values, kCircleSizeField);
            AddRadiusGuide(modeler, run);
        }
        modeler.View().SetToolTextCallback(ToolTextRadiusAngle);
        modeler.View().ShowPrompt(std::string(gTextCommandPoint1.Text()));
    } else if (click == 2) {
        // Start and end begin at the same point, which gives the first UpdateArc a previous end to
        // compare the cursor with. The normal is set afresh, so a turn made in an earlier run has
        // no effect.
        run.start = run.end = input.position;
        run.normal = gUnitZ;
        run.placed = 2;
        gToolRadius =
            radiusFixed ? FieldValue(input.values, kCircleSizeField) : GeoVec3Distance(run.centre, run.start);
        // The click gives the direction only and the field gives the distance; the end moves along
        // so that both still coincide.
        if (radiusFixed)
            run.start = run.end = AtDistance(run.centre, run.start, gToolRadius);
        AddRadiusGuide(modeler, run);
        modeler.View().ShowPrompt(std::string(gTextCommandPoint2.Text()));
    } else if (click == 3) {
        // An arc needs a start away from the centre and an end away from the start. Ending here
        // also keeps UpdateArc from working with a radius of zero.
        if (GeoVec3Equal(run.centre, run.start) || GeoVec3Equal(run.start, input.position)) {
            modeler.View().EndTool();
            return;
        }
        UpdateArc(run, modeler, input.position);
        if (run.arc.IsValid())
            FinishWithArc(modeler, run.arc);
        else
            modeler.View().EndTool();
    } else {
        modeler.View().EndTool();
    }
}

// ---- Arc tangent to an element ----------------------------------------------------------------

void UpdateTangentArc(TangentArcRun& run, const GeoVec3& cursor) {
    // The end is stored even when no arc can be made, as TangentArcEvent compares it with the end
    // of the element before it finishes.
    run.end = cursor;
    run.arc = run.element.IsValid() ? GeoSegMakeTangentArcFrom(run.element, cursor) : GeoSeg();
}

void TangentArcEvent(TangentArcRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click == 1) {
        if (!input.segment.IsValid() || !GeoVec3IsValid(input.position)) {
            modeler.View().SetClickCount(0); // no element: the tool keeps waiting for one
            return;
        }
        run.element = input.segment;
        // The arc leaves from the end point of the element. For a line from (0, 0) to (10, 0)
        // clicked at (0, 0), the line is reversed and the arc starts at (0, 0) heading towards
        // negative x. A click anywhere else keeps the direction and continues from (10, 0).
        if (GeoVec3Equal(input.position, run.element.StartPoint()))
            run.element.Reverse(); // continue from the end clicked
        // The first click was limited to the elements the start function lets through; the end of
        // the arc may be picked on any geometry.
        modeler.SetPickFilter(kPickAnyGeometry, 0);
        modeler.View().ShowPrompt(std::string(gTextCommandEndpoint.Text()));
        return;
    }
    if (click == 2 && GeoVec3IsValid(input.position)) {
        UpdateTangentArc(run, input.position);
        // An end on the point where the arc starts leaves nothing to draw, so the tool ends
        // without an object.
        if (run.arc.IsValid() && !GeoVec3Equal(run.end, run.element.EndPoint()))
            FinishWithArc(modeler, run.arc);
        else
            modeler.View().EndTool();
        return;
    }
    modeler.View().EndTool();
}

} // namespace

void StartCircleTool(GKernova& modeler, ToolMode mode) {
    // Each starter hands itself on, so that BeginCreationTool receives the very tool that was
    // chosen and not the shared function behind it.
    return StartCircleToolFor(modeler, mode, false, StartCircleTool);
}

void StartAuxCircleTool(GKernova& modeler, ToolMode mode) {
    // The same radius tool with the guide flag set: FinishCircle then adds a GCircle as a guide in
    // place of an arc object, and the preview uses the guide pen.
    return StartCircleToolFor(modeler, mode, false, StartAuxCircleTool, true);
}

void StartCircleDiameterTool(GKernova& modeler, ToolMode mode) {
    return StartCircleToolFor(modeler, mode, true, StartCircleDiameterTool);
}

void StartCircleThreeObjectsTool(GKernova& modeler, ToolMode mode) {
    return StartThreeObjectToolFor(modeler, mode, false, StartCircleThreeObjectsTool);
}

void StartArcThreeObjectsTool(GKernova& modeler, ToolMode mode) {
    return StartThreeObjectToolFor(modeler, mode, true, StartArcThreeObjectsTool);
}

void StartArcTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartArcTool);
    // The run needs no flags before its start, so it is made right in the call; the previews and
    // clicks share this one state.
    InstallToolRun(modeler, modeler.View().MakeToolState<ArcRun>(), ArcEvent, ArcPreview);
    modeler.View().SetToolValues(
        ToolValues::Make({{0, std::string(gTextNumericRadius.Text()), -1, gToolRadius}}));
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandCenter.Text()));
}

void StartTangentArcTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartTangentArcTool);
    InstallToolRun(modeler, modeler.View().MakeToolState<TangentArcRun>(), TangentArcEvent,
                   TangentArcPreview);
    modeler.View().SetToolValues(ToolValues::Empty());
    // A narrower filter for the first click, which has to find an element to continue.
    // TangentArcEvent replaces it once the element is chosen.
    modeler.SetPickFilter(6, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandContour.Text()));
}

void CirclePreview(CircleRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    // Runs before the device is tested, so a call without a device still brings the circle and the
    // size field up to date.
    UpdateCircle(run, modeler, input.position);
    if (!device)
        return;
    // Before the first click the run holds no points of its own, so the cursor itself is marked.
    const std::vector<GeoVec3> markers =
        run.firstPlaced ? std::vector<GeoVec3>{run.first, run.second} : std::vector<GeoVec3>{input.position};
    if (!run.guide) {
        DrawPreview(*device, {run.circle}, markers);
        return;
    }
    // A construction circle in the guide pen, its points in the marker pen.
    const GPen saved = device->GetPen();
    GDeviceSetPreviewPen(*device, static_cast<int>(DrawStyleKind::Guide));
    if (run.circle.IsValid())
        device->DrawSegment(run.circle);
    GDeviceSetPreviewPen(*device, static_cast<int>(DrawStyleKind::Marker));
    for (const GeoVec3& marker : markers)
        device->DrawMarker(marker);
    // Gives the device back its former pen, as later drawing on it would otherwise go on in the
    // marker pen.
    device->SwapPen(saved);
}

void ThreeObjectPreview(ThreeObjectRun& run, GKernova&, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position) || run.placed == 0)
        return;
    // Comes before the plain band below: a first pick that touches a curve already fixes a
    // direction, so a tangent arc or circle can be shown with one point placed.
    if (run.placed == 1 && run.touching[0]) {
        UpdateTouchingStartBand(run, input.position);
        if (device)
            DrawPreview(*device, {run.startBand}, {});
        return;
    }
    if (run.placed == 1) {
        if (device)
            DrawPreview(*device, {GeoSegMakeLine(run.picks[0], input.position)},
                        {run.picks[0], input.position});
        return;
    }
    UpdateThreeObjects(run, input.position);
    if (device)
        DrawPreview(*device, {run.result},
                    {run.picks[0], run.picks[1], run.touches[0], run.touches[1], run.touches[2]});
}

void ArcPreview(ArcRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position) || run.placed == 0)
        return;
    // Also needed with just the centre placed, when it updates the angle and leaves the arc alone.
    UpdateArc(run, modeler, input.position);
    if (!device)
        return;
    if (run.placed == 1) {
        const GPen saved = device->GetPen();
        GDeviceSetPreviewPen(*device, static_cast<int>(DrawStyleKind::Guide));
        device->DrawLine(run.centre, input.position);
        device->DrawMarker(run.centre);
        device->DrawMarker(input.position);
        device->SwapPen(saved);
        return;
    }
    // The end marker sits on the arc's own end, which may differ from the cursor because the arc
    // has a set radius. Without a valid arc it falls back to the cursor position stored in
    // run.end.
    DrawPreview(*device, {run.arc},
                {run.centre, run.start, run.arc.IsValid() ? run.arc.EndPoint() : run.end});
}

void TangentArcPreview(TangentArcRun& run, GKernova&, const InputPoint& input, GDevice* device) {
    // No element is stored until the first click has found one, so there is nothing to show before
    // that.
    if (!GeoVec3IsValid(input.position) || !run.element.IsValid())
        return;
    UpdateTangentArc(run, input.position);
    if (device)
        DrawPreview(*device, {run.arc}, {input.position});
}
