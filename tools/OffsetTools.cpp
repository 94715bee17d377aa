// The groove and offset-curve tools. A click builds its result with the update the preview
// runs, for the click's own position; the update reuses the last result when nothing that
// decides it has changed.
#include "tools/OffsetTools.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBerOffset.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegBand.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/GeoSegWinding.h"
#include "model/DrawStyle.h"
#include "model/GArc.h"
#include "model/GBezier.h"
#include "model/GDevice.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GGuide.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/GPolyline.h"
#include "model/GRasterDevice.h"
#include "model/GSegment.h"
#include "model/GSpline.h"
#include "model/LocalizedText.h"
#include "model/ToolTexts.h"
#include "modeler/GLongOperation.h"
#include "tools/CreationToolStart.h"
#include "tools/DrawingToolTexts.h"
#include "tools/ShapeToolSupport.h"
#include "tools/ToolMemory.h"
#include "tools/ToolsLibraryTexts.h"

// Both tools keep their state in a run object that a start function installs with one event
// handler and one preview. A first click stores the picked contour in the run, and a later click,
// or the first event that finds the value fixed, goes on to a create step. Preview and create step
// both pass through UpdateGroove or UpdateOffset, which compare a key with the last one, rebuild
// if it differs and leave the curves in the run. The create step then turns those curves into
// model objects, or reports an incomplete result and ends the tool. Whatever replaces the source
// must also reset the key, because the key does not contain the source.
constinit const AppString gTextIncompleteOffset{
    13771, "Der Versatz der Kontur ist unvollständig; es wurde nichts erzeugt.",
    "The offset of the contour is incomplete; nothing was created."};
constinit const AppString gTextStoppedOffset{
    13790, "Der Versatz der Kontur wurde durch Escape abgebrochen; es wurde nichts erzeugt.",
    "The offset of the contour was stopped by Escape; nothing was created."};

namespace {

constexpr uint32_t kGroovePickMask = 0xC1F1F000u;
constexpr uint32_t kOffsetPickMask = 0xC1F7F000u;
// Half the parameter length of an offset straight guide: AddOffsetObject sets its ends to -14560
// and +14560.
constexpr double kGuideReach = 14560.0;

// Why nothing was made of an incomplete offset: the Escape that stopped it, or the geometry.
void ReportIncomplete(GKernova& modeler, bool stopped) {
    modeler.ReportError(0, std::string((stopped ? gTextStoppedOffset : gTextIncompleteOffset).Text()));
}

// The contour a pick means: the whole outline of an object that is one closed curve, else the
// curve under the click; the empty segment without either.
GeoSeg PickedContour(GKernova& modeler, const InputPoint& input) {
    GObject* object = modeler.FindObjectById(input.objectId);
    if (!object)
        return input.segment;
    object->UpdateForOutput();
    const GeoBer& region = object->GetRegion();
    // A region of several curves, or an open one, does not stand for one contour, so the curve
    // under the click is used there instead.
    if (GeoBerIsSingleClosedCurve(region))
        return GeoBerNearestSegment(region, input.position).segment;
    return input.segment;
}

// ---- Groove -------------------------------------------------------------------------------------

void BuildBand(GrooveRun& run, double radius) {
    // Clearing first means an invalid source leaves no loops but still counts as complete.
    // CreateGroove then ends quietly instead of reporting an error.
    run.loops.clear();
    run.complete = true;
    run.stopped = false;
    if (!run.source.IsValid())
        return;
    // Only an Escape pressed while the band is built stops it: one left from before is past.
    const GLongOperation operation;
    const GrooveBand band = GrooveBandOf(run.source, radius);
    run.complete = band.complete;
    run.stopped = GeoAbortRequested();
    // Each loop is stored as its single pieces, because PieceCount counts them and PieceObject
    // makes one object from each.
    for (const GeoSeg& loop : band.loops)
        run.loops.push_back(loop.Explode());
    ++run.rebuilds;
}

size_t PieceCount(const GrooveRun& run) {
    size_t count = 0;
    for (const auto& loop : run.loops)
        count += loop.size();
    return count;
}

// The groove for the cursor: the radius is fixed or the cursor's distance from the element.
void UpdateGroove(GrooveRun& run, GKernova& modeler, const InputPoint& input) {
    const bool fixed = FieldFixed(modeler.View().CurrentToolValues(), kGrooveRadiusField);
    // Until a contour is picked, only a fixed radius can show a groove: the source then follows
    // whatever lies under the cursor and becomes invalid over empty space. With a free radius
    // there is nothing yet to measure a distance from.
    if (!run.picked) {
        if (!fixed)
            return;
        const GeoSeg under =
            input.segment.IsValid() ? GeoSegApproximateArcs(input.segment, gArcFitTolerance) : GeoSeg();
        // The key holds no trace of the source, so a new element under the cursor must reset it,
        // or the band of the previous element would stay. Validity is compared as well, so that
        // moving on or off an element also counts as a change.
        if (!under.Equals(run.source) || under.IsValid() != run.source.IsValid())
            run.key = PreviewKey{};
        run.source = under;
    }
    double radius = fixed ? FieldValue(modeler.View().CurrentToolValues(), kGrooveRadiusField)
                          : (run.source.IsValid() ? run.source.DistanceTo(input.position) : 0.0);
    ShowOrTake(modeler, kGrooveRadiusField, radius);
    gToolRadius = radius;
    // With a fixed radius the cursor is left out of the key, since the band around a source does
    // not depend on it: at radius 5, moving along the same element gives the same key and no
    // rebuild.
    const PreviewKey key{fixed ? GeoVec3{} : input.position, radius, 0};
    // Without a source the circle below has to follow the cursor, and a fixed radius keeps the
    // cursor out of the key, so reuse is refused in that case.
    if (key == run.key && (run.picked || run.source.IsValid()))
        return;
    run.key = key;
    BuildBand(run, radius);
    // BuildBand has just emptied the loops for the invalid source, so this circle is the only one.
    // It serves the preview alone: CreateGroove creates nothing without a valid source.
    if (!run.picked && !run.source.IsValid())
        run.loops.assign(1, std::vector<GeoSeg>{GeoSegMakeCircle(input.position, radius)}); // no element
}

void CreateGroove(GrooveRun& run, GKernova& modeler, const InputPoint& input) {
    UpdateGroove(run, modeler, input);
    if (!run.complete) {
        ReportIncomplete(modeler, run.stopped);
        modeler.View().EndTool();
        return;
    }
    // The fewest pieces accepted as a groove. A closed source needs 2, such as the two circles on
    // either side of a picked circle, so one circle alone is turned down; an open source needs 4.
    const size_t needed = run.source.IsClosed() ? 2 : 4;
    if (!run.source.IsValid() || PieceCount(run) < needed) {
        modeler.View().EndTool(); // no band (a radius of 0): nothing
        return;
    }
    std::vector<std::vector<std::unique_ptr<GObject>>> loops;
    // The pieces stay sorted by loop, so each loop reaches FinishWithPlainGroups as its own list.
    // A piece for which PieceObject returns null is left out.
    for (const auto& loop : run.loops) {
        std::vector<std::unique_ptr<GObject>> objects;
        for (const GeoSeg& piece : loop)
            if (std::unique_ptr<GObject> object = PieceObject(piece))
                objects.push_back(std::move(object));
        loops.push_back(std::move(objects));
    }
    FinishWithPlainGroups(modeler, std::move(loops));
}

// Click 0 with a fixed radius only changes the prompt. A new first click picks the source, while a
// replayed one keeps the source already in the run; both create the groove at once if the radius
// is fixed. With a free radius the second click creates it, using its distance from the source.
void GrooveEvent(GrooveRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    const bool fixed = FieldFixed(input.values, kGrooveRadiusField);
    if (fixed) {
        gToolRadius = FieldValue(input.values, kGrooveRadiusField);
        if (click == 0) {
            modeler.View().ShowPrompt(std::string(gTextCommandPosition.Text()));
            return;
        }
    }
    if (click == 1) {
        if (replay == ToolClick::New) {
            const GeoSeg picked = PickedContour(modeler, input);
            if (!picked.IsValid()) {
                // Setting the count back makes the next click a first click again, so a miss does
                // not use up the pick.
                modeler.View().SetClickCount(0);
                return;
            }
            run.source = GeoSegApproximateArcs(picked, gArcFitTolerance);
            run.picked = true;
            run.key = PreviewKey{};
            modeler.SetPickFilter(kPickAnyGeometry, 0);
            modeler.View().ShowPrompt(std::string(gTextCommandPosition.Text()));
        }
        if (fixed)
            CreateGroove(run, modeler, input);
    } else if (click == 2) {
        CreateGroove(run, modeler, input);
    } else if (click > 2) {
        modeler.View().EndTool();
    }
}

// ---- Offset curve -------------------------------------------------------------------------------

bool IsFreeFormCurve(const GObject& object) {
    // These kinds get special treatment twice: PickOffsetSource fits arcs to them for the side
    // test, and AddOffsetObject stores their offset as a group of pieces.
    return dynamic_cast<const GEllipse*>(&object) || dynamic_cast<const GSpline*>(&object) ||
           dynamic_cast<const GBezier*>(&object);
}

// The signed distance of the cursor's side: positive left of the source's direction.
double CursorSide(const OffsetRun& run, const GeoVec3& cursor) {
    // The nearest point over all pieces decides, and on a tie the earlier piece wins. For a line
    // running along +x and a cursor 2 above it, the cross product of (1,0,0) and (0,2,0) has z =
    // 2, giving 1; a cursor 2 below gives -2 and so -1.
    double best = gInfinite;
    GeoVec3 nearest = cursor;
    GeoVec3 tangent = gUnitX;
    for (const GeoSeg& piece : run.sourceRegion.segments) {
        if (!piece.IsValid())
            continue;
        const GeoVec3 foot = piece.NearestPoint(cursor);
        const double d = GeoVec3Distance(foot, cursor);
        if (d < best) {
            best = d;
            nearest = foot;
            tangent = piece.TangentNearPoint(foot);
        }
    }
    // A cursor on the curve has no side, so the positive one is taken. The same holds for a cross
    // product of zero, as when the cursor lies straight ahead of a line's end.
    if (GeoVec3Equal(nearest, cursor))
        return 1.0;
    return GeoVec3Cross(tangent, cursor - nearest).z < 0.0 ? -1.0 : 1.0;
}

void UpdateOffset(OffsetRun& run, GKernova& modeler, const GeoVec3& cursor, bool sharp) {
    const ToolValues& values = modeler.View().CurrentToolValues();
    const double side = CursorSide(run, cursor);
    double distance = FieldSet(values, kOffsetDistanceField) ? FieldValue(values, kOffsetDistanceField)
                                                             : run.source.DistanceTo(cursor);
    ShowOrTake(modeler, kOffsetDistanceField, distance);
    gToolLength = distance;
    const double signedDistance = side * distance;
    const int cornerMode = sharp ? 1 : 0;
    // The cursor belongs in the key even when the distance is fixed, because it also decides the
    // side and which of several loops is kept. A distance of 3 to the right of the source's
    // direction enters as -3.
    const PreviewKey key{cursor, signedDistance, cornerMode};
    if (key == run.key)
        return; // a repaint: the last region stands
    run.key = key;
    ++run.rebuilds;
    const GLongOperation operation;
    GeoBer region;
    GeoBoolReport report;
    // Only a closed contour of several pieces goes to the offset engine. Open curves and closed
    // curves of a single piece, such as a circle, use the segment's own Offset. Both branches fill
    // the same region and report.
    if (run.source.IsClosed() && run.source.CountSimplePieces() > 1) {
        GeoOffsetEngineResult offset = GeoSegOffsetClosed(run.source, signedDistance, cornerMode);
        region = std::move(offset.region);
        report = offset.report;
    } else {
        run.source.Offset(region, gUnitZ, cornerMode, signedDistance, report);
    }
    run.complete = report.IsComplete();
    run.stopped = GeoAbortRequested();
    // Reset before the search, so that a region without a valid loop leaves an invalid result and
    // CreateOffset adds nothing, rather than the curve of an earlier cursor position.
    run.result = GeoSeg();
    double best = gInfinite;
    for (const GeoSeg& loop : region.segments) {
        if (!loop.IsValid())
            continue;
        // An offset can fall apart into several loops, and the one nearest the cursor is kept. A
        // single loop needs no measuring: its distance of 0 is below gInfinite, so it is taken.
        const double d = region.segments.size() > 1 ? loop.DistanceTo(cursor) : 0.0;
        if (d < best) {
            best = d;
            run.result = loop;
        }
    }
}

// Without a device no key state can be read, and the offset is then built with corner mode 0.
bool ShiftHeld(const GKernova& modeler) {
    const GDevice* device = modeler.View().Device();
    return device && (device->GetModifierKeys() & kModifierShift) != 0;
}

// The offset as an object of the source's kind (the first matching row decides).
void AddOffsetObject(GKernova& modeler, const GObject* source, const GeoSeg& curve) {
    // If no object can be made from the curve, control runs on to the later rows and can reach the
    // general case at the end. A null source fails every cast and also ends there.
    if (dynamic_cast<const GLine*>(source) || dynamic_cast<const GArc*>(source)) {
        if (std::unique_ptr<GObject> piece = PieceObject(curve)) {
            modeler.AddObject(std::move(piece));
            return;
        }
    }
    if (dynamic_cast<const GLoop*>(source)) {
        modeler.AddObject(GLoop(curve, {}).CloneWithNewId(false));
        return;
    }
    if (dynamic_cast<const GGroup*>(source) || dynamic_cast<const GPolyline*>(source) ||
        (source && IsFreeFormCurve(*source))) {
        const GeoSeg fitted = GeoSegApproximateArcs(curve, gArcFitTolerance);
        std::vector<std::unique_ptr<GObject>> pieces;
        for (const GeoSeg& piece : fitted.Explode())
            if (std::unique_ptr<GObject> object = PieceObject(piece))
                pieces.push_back(std::move(object));
        // The pieces are made before the group is opened. If no group comes back, they are freed
        // with the vector and none is added to the model.
        GGroup* group = modeler.CreateOpenGroup({});
        if (!group)
            return;
        for (std::unique_ptr<GObject>& piece : pieces)
            modeler.InsertObjectAfter(std::move(piece), nullptr);
        modeler.SetCurrentObjectAndGroup(group);
        SetShapeGroupFlags(*group);
        // The source cannot be null here: a dynamic_cast of a null pointer gives null, and the
        // free-form test checks the pointer first.
        group->SetFlags(GOF_RIGID, (source->Flags() & GOF_RIGID) != 0); // rigid as its source
        return;
    }
    if (dynamic_cast<const GStraight*>(source)) {
        GeoSeg line = curve;
        line.t0 = -kGuideReach;
        line.t1 = kGuideReach;
        AddToActivePlane(modeler, GStraight(line, {}).CloneWithNewId(false));
        return;
    }
    if (dynamic_cast<const GCircle*>(source)) {
        AddToActivePlane(modeler, GCircle(curve, {}).CloneWithNewId(false));
        return;
    }
    if (dynamic_cast<const GCenter*>(source)) {
        AddToActivePlane(modeler, GCenter(curve, {}).CloneWithNewId(false));
        return;
    }
    if (std::unique_ptr<GObject> piece = PieceObject(curve))
        modeler.AddObject(std::move(piece));
    else
        modeler.AddObject(GSegment(curve, {}).CloneWithNewId(false));
}

void CreateOffset(OffsetRun& run, GKernova& modeler, const InputPoint& input) {
    UpdateOffset(run, modeler, input.position, ShiftHeld(modeler));
    if (!run.complete) {
        ReportIncomplete(modeler, run.stopped);
        modeler.View().EndTool();
        return;
    }
    const GObject* source = modeler.FindObjectById(run.sourceId);
    // An offset equal to its source, as with a distance of 0, would only lay a copy over it. The
    // test comes before BeginChange, so no change is begun when nothing is added.
    if (run.result.IsValid() && !run.result.Equals(run.source)) {
        modeler.BeginChange();
        AddOffsetObject(modeler, source, run.result);
        modeler.ModelBox();
    }
    modeler.View().EndTool();
}

bool PickOffsetSource(OffsetRun& run, GKernova& modeler, const InputPoint& input) {
    run.sourceId = input.objectId;
    GObject* object = modeler.FindObjectById(input.objectId);
    // Unlike the groove, an offset needs a model object and not just a curve under the click,
    // because the object's kind decides what is created.
    if (!object)
        return false;
    run.source = PickedContour(modeler, input);
    if (!run.source.IsValid())
        return false;
    // This copy serves CursorSide only, which needs nearest points and tangents; arcs stand in for
    // free-form curves there. The offset itself is computed from the unfitted run.source.
    run.sourceRegion =
        GeoBer(IsFreeFormCurve(*object) ? GeoSegApproximateArcs(run.source, gArcFitTolerance) : run.source);
    run.guideSource = dynamic_cast<const GStraight*>(object) ? OffsetRun::GuideSource::Straight
                      : dynamic_cast<const GCircle*>(object) ? OffsetRun::GuideSource::Circle
                                                             : OffsetRun::GuideSource::None;
    if (dynamic_cast<const GLine*>(object))
        modeler.View().SetReferenceDirection(run.source.TangentNearPoint(run.source.StartPoint()));
    else if (dynamic_cast<const GArc*>(object))
        modeler.View().SetSecondReferencePoint(run.source.Center());
    run.key = PreviewKey{};
    return true;
}

// A new first click only picks, even with a fixed distance, since the side is still to be shown by
// the cursor. When click 1 is replayed with the distance fixed, the offset is created on the side
// of the replayed position; otherwise the second click creates it.
void OffsetEvent(OffsetRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    if (click == 1 && replay == ToolClick::New) {
        if (!PickOffsetSource(run, modeler, input)) {
            modeler.View().SetClickCount(0); // nothing usable: the tool keeps waiting for a pick
            return;
        }
        modeler.View().SetToolTextCallback(ToolTextDistance);
        modeler.SetPickFilter(kPickAnyGeometry, 0);
        modeler.View().ShowPrompt(std::string(gTextCommandPosition.Text()));
    } else if (click == 1) {
        // Kept as the value the distance field shows when StartOffsetCurveTool runs next.
        gLastToolDistance = FieldValue(input.values, kOffsetDistanceField);
        if (FieldFixed(input.values, kOffsetDistanceField) && run.source.IsValid())
            CreateOffset(run, modeler, input);
    } else if (click == 2) {
        CreateOffset(run, modeler, input);
    } else if (click > 2) {
        modeler.View().EndTool();
    }
}

} // namespace

GrooveBand GrooveBandOf(const GeoSeg& element, double radius) {
    GrooveBand band;
    const int winding = element.IsClosed() ? GeoSegWinding(element, gUnitZ) : 0;
    // Open elements, contours with winding 0 and radii not above gTolerance take the band
    // function. It receives no width as an argument, so gBandHalfWidth must be set before the
    // call. Written as a negated comparison, the test also sends a NaN radius this way.
    if (winding == 0 || !(radius > gTolerance)) {
        gBandHalfWidth = radius;
        const GeoBoolResult kernelBand = GeoSegBandRegionSymmetric(element);
        band.complete = kernelBand.report.IsComplete();
        for (const GeoSeg& loop : kernelBand.region.segments)
            if (loop.IsValid())
                band.loops.push_back(loop);
        return band;
    }
    // A positive distance lies left of the travel: inside a counter-clockwise contour.
    const GeoOffsetEngineResult outward = GeoSegOffsetClosed(element, -winding * radius, 0);
    // Multiplying by the winding makes the names hold for both directions. At radius 5, a
    // counter-clockwise contour (1) gets -5 outward and 5 inward; a clockwise one (-1) gets 5
    // outward and -5 inward, as its left side is the outside.
    const GeoOffsetEngineResult inward = GeoSegOffsetClosed(element, winding * radius, 0);
    band.complete = outward.IsComplete() && inward.IsComplete();
    for (const GeoBer* region : {&outward.region, &inward.region})
        for (const GeoSeg& loop : region->segments)
            if (loop.IsValid())
                band.loops.push_back(loop);
    return band;
}

// The function hands itself to BeginCreationTool as the tool's start function. The radius field
// opens with gToolRadius, which UpdateGroove keeps at the last radius used.
void StartGrooveTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartGrooveTool);
    InstallToolRun(modeler, modeler.View().MakeToolState<GrooveRun>(), GrooveEvent, GroovePreview);
    modeler.View().SetToolValues(
        ToolValues::Make({{0, std::string(gTextNumericRadius.Text()), -1, gToolRadius}}));
    modeler.SetPickFilter(kGroovePickMask, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandContour.Text()));
}

void StartOffsetCurveTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartOffsetCurveTool);
    InstallToolRun(modeler, modeler.View().MakeToolState<OffsetRun>(), OffsetEvent, OffsetCurvePreview);
    modeler.View().SetToolValues(
        ToolValues::Make({{0, std::string(gTextNumericDistance.Text()), -1, gLastToolDistance}}));
    modeler.SetPickFilter(kOffsetPickMask, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandContour.Text()));
}

void GroovePreview(GrooveRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    // The update runs even without a device, so the run and the shown radius stay current when
    // there is nothing to draw on.
    UpdateGroove(run, modeler, input);
    if (!device)
        return;
    std::vector<GeoSeg> pieces;
    for (const auto& loop : run.loops)
        pieces.insert(pieces.end(), loop.begin(), loop.end());
    DrawPreview(*device, pieces, {});
}

void OffsetCurvePreview(OffsetRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position) || !run.source.IsValid())
        return;
    UpdateOffset(run, modeler, input.position, ShiftHeld(modeler));
    if (!device)
        return;
    if (run.guideSource == OffsetRun::GuideSource::None) {
        DrawPreview(*device, {run.result}, {});
        return;
    }
    // The guide pen is set on the caller's device, so the pen found there is put back after
    // drawing, also when the result is invalid and nothing was drawn.
    const GPen saved = device->GetPen();
    GDeviceSetPreviewPen(*device, static_cast<int>(DrawStyleKind::Guide));
    if (run.result.IsValid()) {
        // A straight guide is drawn without ends from one point and its direction, as the computed
        // offset has not yet been stretched to the guide's length.
        if (run.guideSource == OffsetRun::GuideSource::Straight)
            device->DrawInfiniteLine(GeoGrd(run.result.StartPoint(), run.result.StartTangent()));
        else
            device->DrawSegment(run.result);
    }
    device->SwapPen(saved);
}
