// The spline, Bézier and tangential-connection tools.
#include "tools/SplineTools.h"

#include <memory>
#include <span>
#include <string>

#include "kernel/GeoSegBezierFactory.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSpline.h"
#include "model/DrawStyle.h"
#include "model/GBezier.h"
#include "model/GDevice.h"
#include "model/GSpline.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"
#include "model/ToolTexts.h"
#include "tools/CreationToolStart.h"
#include "tools/ShapeToolSupport.h"

namespace {

// The control polygon in the guide pen.
void DrawControlPolygon(GDevice& device, const std::vector<GeoVec3>& points) {
    // The device's pen is put back after the loop, so the guide style ends with these lines. The
    // loop tests i + 1 < size because size - 1 would wrap round in size_t for an empty list; with
    // no point or a single one nothing is drawn.
    const GPen saved = device.GetPen();
    GDeviceSetPreviewPen(device, static_cast<int>(DrawStyleKind::Guide));
    for (size_t i = 0; i + 1 < points.size(); ++i)
        device.DrawLine(points[i], points[i + 1]);
    device.SwapPen(saved);
}

// A clicked point: a numbered control guide and the automatic guides of the snapped point.
void MarkPoint(GKernova& modeler, const GeoVec3& point, size_t number) {
    // Callers count from 1, so the number in the label follows the order of the clicks.
    modeler.AddGuidePoint(point,
                          std::string(gTextNameControl.Text()) + FormatInt(static_cast<int32_t>(number)));
    GEditGuideContext context{&modeler, nullptr, point};
    modeler.AddGuidesAtInput(context);
}

// 1 selects the quadratic spline and any other value the cubic one, which matches the default 2 of
// SplineRun.
GeoSeg SplineCurve(uint8_t type, std::span<const GeoVec3> points) {
    return type == 1 ? GeoSegMakeQuadraticSpline(points) : GeoSegMakeCubicSpline(points);
}

// ---- Splines ------------------------------------------------------------------------------------

void FinishSpline(SplineRun& run, GKernova& modeler) {
    // A double click on the very first point ends up here: its repeated point is pushed, found
    // equal and popped again, which leaves one entry.
    if (run.points.size() < 2) {
        modeler.View().EndTool(); // a single point makes no curve
        return;
    }
    modeler.FinishWithObject(GSpline(run.points, run.type, {}).CloneWithNewId(false));
}

// The click number decides just the start: click 1 replaces whatever points the run holds, while a
// later click appends, whatever its number.
void SplineEvent(SplineRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click <= 0 || !GeoVec3IsValid(input.position))
        return;
    if (click == 1 || run.points.empty()) {
        run.points.assign(1, input.position);
        MarkPoint(modeler, input.position, 1);
        modeler.View().ShowPrompt(std::string(gTextCommandPointNext.Text()));
        return;
    }
    run.points.push_back(input.position);
    MarkPoint(modeler, input.position, run.points.size());
    const size_t n = run.points.size();
    // Tested after the push, so the last two entries are the new point and its predecessor. The
    // duplicate goes before finishing, or the curve would carry its end point twice: A, B, B
    // becomes A, B.
    if (GeoVec3Equal(run.points[n - 1], run.points[n - 2])) {
        run.points.pop_back(); // the second release of a double click
        FinishSpline(run, modeler);
    } else if (static_cast<int>(n) >= kSplineToolMaxPoints ||
               GeoVec3Equal(run.points.back(), run.points.front())) {
        // The closing point stays in the list: A, B, A is a spline of three points with equal
        // ends. With two points, equal ends have already been caught by the branch above.
        FinishSpline(run, modeler); // full, or closed on the first point
    }
}

// Common start of both splines. The starter is the public function that called, passed on to
// StartTool; the type is set before the callbacks are installed, since preview and finished object
// both depend on it.
void StartSplineToolFor(GKernova& modeler, ToolMode mode, uint8_t type, CreationToolStarter starter) {
    GKernovaActivation active(modeler);
    modeler.View().StartTool(mode, starter);
    const std::shared_ptr<SplineRun> run = modeler.View().MakeToolState<SplineRun>();
    run->type = type;
    InstallToolRun(modeler, run, SplineEvent, SplinePreview);
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandPoint1.Text()));
}

// ---- Bézier ---------------------------------------------------------------------------------------

GeoSeg BezierCurve(const std::vector<GeoVec3>& p) {
    // The degree grows with the number of points, so there is a curve to show from the second
    // point on: line, quadratic, cubic. Any other count gives a default GeoSeg.
    if (p.size() == 2)
        return GeoSegMakeLine(p[0], p[1]);
    if (p.size() == 3)
        return GeoSegMakeQuadBezier(p[0], p[1], p[2]);
    if (p.size() == 4)
        return GeoSegMakeCubicBezier(p[0], p[1], p[2], p[3]);
    return GeoSeg();
}

void BezierEvent(BezierRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click < 1 || click > 4 || !GeoVec3IsValid(input.position))
        return;
    // Cutting back to click - 1 entries puts the new point at index click - 1: click 3 keeps
    // entries 0 and 1 and fills 2, and a repeated click 2 drops everything after the first point.
    run.points.resize(static_cast<size_t>(click - 1));
    run.points.push_back(input.position);
    if (click == 1) {
        GEditGuideContext context{&modeler, nullptr, input.position};
        modeler.AddGuidesAtInput(context);
        modeler.View().ShowPrompt(std::string(gTextCommandPointNext.Text()));
    } else if (click == 3) {
        modeler.View().ShowPrompt(std::string(gTextCommandEndpoint.Text()));
    } else if (click == 4) {
        // Coinciding points still give a curve.
        const auto& p = run.points;
        modeler.FinishWithObject(GBezier(p[0], p[1], p[2], p[3], {}).CloneWithNewId(false));
    }
}

// ---- Tangential connection ------------------------------------------------------------------------

void ConnectionEvent(ConnectionRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (!GeoVec3IsValid(input.position) || run.done)
        return;
    if (click == 1) {
        run.p[0] = input.position;
        run.first = input.segment;
        run.started = true;
        modeler.View().ShowPrompt(std::string(gTextCommandContour2.Text()));
    } else if (click == 2) {
        // Equal ends have a chord of length 0, which would collapse all four control points into
        // one. The tool is not ended here; done makes later clicks and previews return at once.
        if (GeoVec3Equal(input.position, run.p[0])) {
            run.done = true; // nothing to connect
            return;
        }
        // Worked out again from the click, because the last preview may have used another cursor
        // position. The first entry comes back unchanged, as the function returns p1 there.
        run.p = TangentialConnection(run.first, run.p[0], input.segment, input.position);
        modeler.FinishWithObject(GBezier(run.p[0], run.p[1], run.p[2], run.p[3], {}).CloneWithNewId(false));
    }
}

// The unit tangent of the contour at the point, turned to run away from the point into the
// connection: at the contour's start backwards, at its end forwards, elsewhere towards `towards`.
GeoVec3 Leaving(const GeoSeg& contour, const GeoVec3& point, const GeoVec3& towards) {
    // Example, a line from (0,0) to (10,0) with tangent (1,0): at (0,0) the result is (-1,0), at
    // (10,0) it is (1,0). At (4,0) with towards (0,5) the dot product is -4, so it turns to
    // (-1,0). At the ends `towards` has no say, and where start and end coincide the start rule
    // wins.
    GeoVec3 t = GeoVec3Normalized(contour.TangentNearPoint(point));
    if (GeoVec3Equal(point, contour.StartPoint()))
        return t * -1.0;
    if (!GeoVec3Equal(point, contour.EndPoint()) && GeoVec3Dot(towards - point, t) < 0.0)
        return t * -1.0;
    return t;
}

} // namespace

std::array<GeoVec3, 4> TangentialConnection(const GeoSeg& first, const GeoVec3& p1, const GeoSeg& second,
                                            const GeoVec3& p4) {
    const double chord = GeoVec3Distance(p1, p4);
    std::array<GeoVec3, 4> p{p1, gUndefinedPoint, gUndefinedPoint, p4};
    // With a chord of 10 the inner point lies 4 from p1. p[1] has to be set before p[2], which
    // uses it as the point to turn towards.
    p[1] = first.IsValid() ? p1 + Leaving(first, p1, p4) * (0.4 * chord) : p1 + (p4 - p1) * 0.4;
    p[2] = second.IsValid() ? p4 + Leaving(second, p4, p[1]) * (0.4 * chord) : p[1] + (p4 - p[1]) * 0.2;
    return p;
}

void StartInterpolatingSplineTool(GKernova& modeler, ToolMode mode) {
    return StartSplineToolFor(modeler, mode, 2, StartInterpolatingSplineTool);
}

void StartApproximatingSplineTool(GKernova& modeler, ToolMode mode) {
    return StartSplineToolFor(modeler, mode, 1, StartApproximatingSplineTool);
}

void StartBezierTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    modeler.View().StartTool(mode, StartBezierTool);
    InstallToolRun(modeler, modeler.View().MakeToolState<BezierRun>(), BezierEvent, BezierPreview);
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandPoint1.Text()));
}

void StartTangentialConnectionTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    modeler.View().StartTool(mode, StartTangentialConnectionTool);
    InstallToolRun(modeler, modeler.View().MakeToolState<ConnectionRun>(), ConnectionEvent,
                   ConnectionPreview);
    modeler.SetPickFilter(3135, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandContour1.Text()));
}

void SplinePreview(SplineRun& run, GKernova&, const InputPoint& input, GDevice* device) {
    if (run.points.empty() || !GeoVec3IsValid(input.position))
        return;
    // The cursor is added to a copy, so previews never lengthen the run's own list; that is left
    // to the click.
    std::vector<GeoVec3> points = run.points;
    points.push_back(input.position);
    run.curve = SplineCurve(run.type, points);
    if (!device)
        return;
    // The approximating curve generally misses its inner points, so the polygon shows what shapes
    // it.
    if (run.type == 1)
        DrawControlPolygon(*device, points);
    DrawPreview(*device, {run.curve}, run.points);
}

void BezierPreview(BezierRun& run, GKernova&, const InputPoint& input, GDevice* device) {
    // With four points placed the curve is complete and the cursor no longer takes part.
    if (run.points.empty() || run.points.size() > 3 || !GeoVec3IsValid(input.position))
        return;
    std::vector<GeoVec3> points = run.points;
    points.push_back(input.position);
    run.curve = BezierCurve(points);
    if (!device)
        return;
    // With two points the polygon would lie exactly on the previewed line.
    if (points.size() > 2)
        DrawControlPolygon(*device, points);
    DrawPreview(*device, {run.curve}, run.points);
}

void ConnectionPreview(ConnectionRun& run, GKernova&, const InputPoint& input, GDevice* device) {
    if (!run.started || run.done || !GeoVec3IsValid(input.position))
        return;
    // The inner points and p[3] are overwritten at each move; p[0], set by the first click, is the
    // one entry later calls rely on.
    run.p = TangentialConnection(run.first, run.p[0], input.segment, input.position);
    run.curve = GeoSegMakeCubicBezier(run.p[0], run.p[1], run.p[2], run.p[3]);
    if (!device)
        return;
    DrawControlPolygon(*device, {run.p.begin(), run.p.end()});
    DrawPreview(*device, {run.curve}, {run.p.begin(), run.p.end()});
}
