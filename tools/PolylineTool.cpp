// The polyline tool. Each click places its point by the same computation the preview runs for
// the cursor, from the click's own input.
#include "tools/PolylineTool.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "model/DrawStyle.h"
#include "model/GDevice.h"
#include "model/GGuide.h"
#include "model/GPolyline.h"
#include "model/GTextFormat.h"
#include "model/LocalizedText.h"
#include "model/ToolTexts.h"
#include "tools/CreationToolStart.h"
#include "tools/LineTools.h"
#include "tools/ToolMemory.h"

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;
constexpr double kHalfPi = 1.5707963267948966;

// The direction a relative angle is measured from at the last point: the last piece, before the
// second point the remembered reference angle.
double ReferenceAngle(const PolylineRun& run) {
    const size_t n = run.points.size();
    if (n < 2)
        return gToolRefAngle;
    const GeoVec3 d = run.points[n - 1] - run.points[n - 2];
    return GeoAngleOf(d.y, d.x);
}

GeoVec3 Direction(double angle) {
    return GeoVec3{std::cos(angle), std::sin(angle), 0.0};
}

// The guides at the last point: those of the fixed angle (with the angle free, or fixed along
// an axis, a horizontal and a vertical one) and the circle of a fixed length. A relative angle
// turns both ways from the last piece, as the placement does.
void AddLastPointGuides(PolylineRun& run, GKernova& modeler, GGuideList& list) {
    const GeoVec3& last = run.points.back();
    const ToolValues& values = modeler.View().CurrentToolValues();
    const std::string angleLabel(gTextNumericAngle.Text());
    const double tolerance = 0.01 * gTolerance;
    std::vector<GObject*>& made = run.lastPointGuides;
    const auto keep = [&made](GObject* guide) {
        if (guide)
            made.push_back(guide);
    };
    if (values.lock[kLineRelAngleField - 1] > 0 && values.lock[kLineAngleField - 1] <= 0) {
        const double reference = ReferenceAngle(run);
        const double relative = values.value[kLineRelAngleField - 1] * kRadiansPerDegree;
        keep(list.AddStraight(last, Direction(reference + relative), angleLabel));
        keep(list.AddStraight(last, Direction(reference - relative), angleLabel));
    } else {
        const double angle = values.lock[kLineAngleField - 1] > 0
                                 ? values.value[kLineAngleField - 1] * kRadiansPerDegree
                                 : 0.0;
        if (std::fabs(angle) < tolerance || std::fabs(angle - kHalfPi) <= tolerance) {
            keep(list.AddStraight(last, gUnitX, "X"));
            keep(list.AddStraight(last, gUnitY, "Y"));
        } else {
            keep(list.AddStraight(last, Direction(angle), angleLabel));
            keep(list.AddStraight(last, Direction(-angle), angleLabel));
        }
    }
    if (values.lock[kLineLengthField - 1] > 0)
        keep(list.AddCircle(values.value[kLineLengthField - 1], last, gTextNumericDistance.Text()));
}

// The guides of point i: a point guide ("control" and i) and, from the second point on, the
// guide line along the piece that ends there ("line" and i).
void AddPointGuides(const PolylineRun& run, size_t i, GGuideList& list) {
    const std::string index = FormatInt(static_cast<int32_t>(i));
    list.AddPoint(run.points[i], std::string(gTextNameControl.Text()) + index);
    if (i >= 1)
        list.AddLine(run.points[i - 1], run.points[i], std::string(gTextNameLine.Text()) + index);
}

// The construction guides of the polyline, made anew: those of every point, then those of the
// last point.
void PolylineGuides(PolylineRun& run, GKernova& modeler) {
    modeler.DeleteGuides();
    run.lastPointGuides.clear();
    run.guideList = nullptr;
    GGuideList* list = run.points.empty() ? nullptr : modeler.EnsureGuideList();
    if (!list)
        return;
    run.guideList = list;
    for (size_t i = 0; i < run.points.size(); ++i)
        AddPointGuides(run, i, *list);
    AddLastPointGuides(run, modeler, *list);
    modeler.RefreshGuides();
}

// After a new point: the guides of the point before it stay, the last point's guides move to
// the new point. Made anew when the guide list is no longer the one the run filled.
void ExtendPolylineGuides(PolylineRun& run, GKernova& modeler) {
    GGuideList* list = modeler.GuideList();
    if (!list || list != run.guideList) {
        PolylineGuides(run, modeler);
        return;
    }
    // Only guides still in the list are taken out (compared by address, never reached).
    std::vector<GObject*> stale;
    for (GObject* guide = list->FirstChild(); guide; guide = guide->Next())
        if (std::find(run.lastPointGuides.begin(), run.lastPointGuides.end(), guide) !=
            run.lastPointGuides.end())
            stale.push_back(guide);
    for (GObject* guide : stale)
        list->Unlink(guide);
    run.lastPointGuides.clear();
    AddPointGuides(run, run.points.size() - 1, *list);
    AddLastPointGuides(run, modeler, *list);
    modeler.RefreshGuides();
}

// The polyline of the points as the new object; the tool ends and starts again.
void FinishPolyline(const PolylineRun& run, GKernova& modeler) {
    if (run.points.size() < 2) {
        modeler.View().EndTool();
        return;
    }
    modeler.FinishWithObject(GPolyline(run.points, {}).CloneWithNewId(false));
}

void PolylineEvent(PolylineRun& run, GKernova& modeler, const InputPoint& input, int click,
                   ToolClick replay) {
    if (replay == ToolClick::Replay) {
        PolylineGuides(run, modeler);
        return;
    }
    if (click <= 0 || !GeoVec3IsValid(input.position))
        return;
    if (run.points.empty()) {
        run.points.push_back(input.position);
        run.rubber = input.position;
        run.lastClick = input.position;
        run.firstSegment = input.segment;
        GEditGuideContext context{&modeler, nullptr, input.position};
        modeler.AddGuidesAtInput(context);
        modeler.View().SetReferencePoint(input.position);
        modeler.View().ShowPrompt(std::string(gTextCommandPointNext.Text()));
        return;
    }
    const GeoVec3 placed = PlacePolylinePoint(run, modeler, input.position);
    // The second release of a double-click repeats the click before it.
    const bool repeated =
        GeoVec3Equal(placed, run.points.back()) || GeoVec3Equal(input.position, run.lastClick);
    run.lastClick = input.position;
    if (run.points.size() == 1 && GeoVec3Equal(placed, run.points.front())) {
        // A first piece of no length: the click is not taken, the tool still waits for the
        // second point.
        modeler.View().SetClickCount(click - 1);
        return;
    }
    if (repeated) {
        FinishPolyline(run, modeler);
        return;
    }
    run.points.push_back(placed);
    run.rubber = placed;
    modeler.View().SetReferencePoint(placed);
    if (run.points.size() == 2)
        PolylineGuides(run, modeler); // the automatic guides of the first point go
    else
        ExtendPolylineGuides(run, modeler);
    if (GeoVec3Equal(placed, run.points.front()) ||
        static_cast<int>(run.points.size()) >= kPolylineToolMaxPoints)
        FinishPolyline(run, modeler);
}

void DrawPolylineRubberBand(const PolylineRun& run, GDevice& device) {
    const GPen saved = device.GetPen();
    GDeviceSetPreviewPen(device, static_cast<int>(DrawStyleKind::Segment));
    for (size_t i = 0; i + 1 < run.points.size(); ++i) {
        device.DrawLine(run.points[i], run.points[i + 1]);
        device.DrawMarker(run.points[i]);
    }
    device.DrawLine(run.points.back(), run.rubber);
    device.DrawMarker(run.points.back());
    device.DrawMarker(run.rubber);
    device.SwapPen(saved);
}

} // namespace

GeoVec3 PlacePolylinePoint(const PolylineRun& run, GKernova& modeler, const GeoVec3& cursor) {
    LineAngles angles = RememberedLineAngles();
    angles.refAngle = ReferenceAngle(run);
    const GeoVec3 placed = PlaceLineEnd(modeler, run.points.back(), cursor, angles);
    RememberLineAngles(angles);
    return placed;
}

void PolylineToolPreview(PolylineRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (run.points.empty() || !GeoVec3IsValid(input.position))
        return;
    run.rubber = PlacePolylinePoint(run, modeler, input.position);
    if (device)
        DrawPolylineRubberBand(run, *device);
}

void StartPolylineTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartPolylineTool);
    modeler.View().SetReferenceCurveMode(3);
    const std::shared_ptr<PolylineRun> run = modeler.View().MakeToolState<PolylineRun>();
    modeler.View().SetToolEventCallback(ToolStateCallback(
        run, [](const std::shared_ptr<PolylineRun>& state, GKernova& m, const InputPoint& input, int click,
                ToolClick replay) { PolylineEvent(*state, m, input, click, replay); }));
    modeler.View().SetToolValues(LineToolValues(RememberedLineAngles()));
    modeler.View().SetToolPreviewCallback(ToolStateCallback(
        run, [](const std::shared_ptr<PolylineRun>& state, GKernova& m, const InputPoint& input,
                GDevice* device) { PolylineToolPreview(*state, m, input, device); }));
    modeler.SetPickFilter(kPickAnyGeometry, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandPoint1.Text()));
}
