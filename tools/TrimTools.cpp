// Trim, corner trim, delete section and split. A click applies what the preview computes for
// the click's own input point, so nothing depends on a paint having run before it.
#include "tools/TrimTools.h"

#include <cmath>
#include <string>
#include <utility>

#include "kernel/GeoSegChainTrim.h"
#include "model/GArc.h"
#include "model/GBezier.h"
#include "model/GDevice.h"
#include "model/GEllipse.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GPolyline.h"
#include "model/GSegment.h"
#include "model/GSpline.h"
#include "model/ToolTexts.h"
#include "tools/CreationToolStart.h"
#include "tools/ShapeToolSupport.h"

namespace {

// How far a cutting element and the trimmed one are prolonged to find where they would meet.
constexpr double kReach = 14560.0;
// A found point farther out than this is no point (the kernel's "not found").
constexpr double kFarOut = 9e7;

bool IsFoundPoint(const GeoVec3& p) {
    return GeoVec3IsValid(p) && std::fabs(p.x) < kFarOut && std::fabs(p.y) < kFarOut &&
           std::fabs(p.z) < kFarOut;
}

// The object that holds a contour, looked up again by id: null when it is gone or holds none.
GObject* ContourObject(GKernova& modeler, uint64_t id) {
    GObject* object = id != 0 ? modeler.FindObjectById(id) : nullptr;
    return object && object->HasContour() ? object : nullptr;
}

// The first click of the trim and the split: the element and its object are kept, the object
// is the first reference, and the next click picks from the mask.
void PickElement(CutRun& run, GKernova& modeler, const InputPoint& input, uint32_t nextMask,
                 const AppString& prompt) {
    run.pick = input.position;
    run.source = input.segment;
    run.objectId = input.objectId;
    run.picked = true;
    modeler.View().SetFirstReference(modeler.FindObjectById(run.objectId));
    modeler.SetPickFilter(nextMask, 0);
    modeler.View().ShowPrompt(std::string(prompt.Text()));
}

// ---- Trim ---------------------------------------------------------------------------------------

// The kept piece for the cursor: the cut is the cursor, or where the hovered element (both
// prolonged) meets the picked one; the side of the first click stays, and a cut beyond an end
// prolongs the element to it.
void UpdateTrim(CutRun& run, const InputPoint& input) {
    GeoVec3 cut = input.position;
    const GeoSeg& hovered = input.segment;
    if (hovered.IsValid() && !hovered.Equals(run.source)) {
        GeoSeg element = run.source;
        GeoSeg cutter = hovered;
        element.ExtendBothEnds(kReach);
        cutter.ExtendBothEnds(kReach);
        GeoVec3 guess = input.position;
        const GeoVec3 crossing = element.IntersectionPoint(cutter, guess);
        if (IsFoundPoint(crossing))
            cut = crossing;
    }
    const GeoVec3 start = run.source.StartPoint();
    const GeoVec3 end = run.source.EndPoint();
    const GeoVec3 foot = run.source.NearestPoint(cut);
    bool keepEnd;
    if (GeoVec3Equal(foot, start))
        keepEnd = true;
    else if (GeoVec3Equal(foot, end))
        keepEnd = false;
    else
        keepEnd = run.source.NearestParameter(run.pick) > run.source.NearestParameter(cut);
    run.kept = run.source;
    if (keepEnd)
        run.kept.SetEndPoints(cut, end);
    else
        run.kept.SetEndPoints(start, cut);
}

void TrimPreview(CutRun& run, GKernova&, const InputPoint& input, GDevice* device) {
    if (!run.picked || !GeoVec3IsValid(input.position))
        return;
    UpdateTrim(run, input);
    if (device)
        DrawPreview(*device, {run.kept}, {run.kept.StartPoint(), run.kept.EndPoint()});
}

void TrimEvent(CutRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    if (replay == ToolClick::Replay || click == 0)
        return;
    if (click == 1) {
        if (!IsBoundedElement(input.segment) || !ContourObject(modeler, input.objectId)) {
            modeler.View().SetClickCount(0); // nothing usable under the click: keep waiting
            return;
        }
        PickElement(run, modeler, input, kTrimCutterPickMask, gTextCommandPosition);
        return;
    }
    modeler.View().SetFirstReference(nullptr);
    UpdateTrim(run, input);
    if (GObject* object = ContourObject(modeler, run.objectId); object && run.kept.IsValid()) {
        modeler.BeginChange();
        object->SetContour(run.kept);
        modeler.SetModified(true);
    }
    modeler.View().EndTool();
}

// ---- Corner trim --------------------------------------------------------------------------------

// Both elements trimmed or extended to their common corner, each keeping its picked side; where
// the kernel finds no corner both stay as they were.
void UpdateCornerTrim(CornerTrimRun& run, const InputPoint& input) {
    run.firstTrimmed = run.first;
    run.secondTrimmed = input.segment;
    GeoVec3 firstPick = run.firstPick;
    GeoVec3 secondPick = input.position;
    if (run.secondTrimmed.IsValid())
        GeoSegTrimToCorner(run.firstTrimmed, firstPick, run.secondTrimmed, secondPick);
}

void CornerTrimPreview(CornerTrimRun& run, GKernova&, const InputPoint& input, GDevice* device) {
    if (!run.picked || !GeoVec3IsValid(input.position))
        return;
    UpdateCornerTrim(run, input);
    if (device)
        DrawPreview(*device, {run.firstTrimmed, run.secondTrimmed},
                    {run.firstTrimmed.StartPoint(), run.firstTrimmed.EndPoint(),
                     run.secondTrimmed.IsValid() ? run.secondTrimmed.StartPoint() : gUndefinedPoint,
                     run.secondTrimmed.IsValid() ? run.secondTrimmed.EndPoint() : gUndefinedPoint});
}

void CornerTrimEvent(CornerTrimRun& run, GKernova& modeler, const InputPoint& input, int click,
                     ToolClick replay) {
    if (replay == ToolClick::Replay || click == 0)
        return;
    if (!input.segment.IsValid() || !ContourObject(modeler, input.objectId)) {
        modeler.View().SetClickCount(click - 1); // a click on nothing is not counted
        return;
    }
    if (click == 1) {
        run.firstPick = input.position;
        run.first = input.segment;
        run.firstId = input.objectId;
        run.picked = true;
        modeler.View().SetFirstReference(modeler.FindObjectById(run.firstId));
        modeler.View().SetHoverDrawMode(0);
        modeler.View().ShowPrompt(std::string(gTextCommandContour2.Text()));
        return;
    }
    modeler.View().SetSecondReference(modeler.FindObjectById(input.objectId));
    modeler.View().SetHoverDrawMode(2);
    modeler.SetPickFilter(0, 0);
    UpdateCornerTrim(run, input);
    GObject* first = ContourObject(modeler, run.firstId);
    GObject* second = ContourObject(modeler, input.objectId);
    if (first || second)
        modeler.BeginChange();
    // The same object picked twice takes the second piece last.
    if (first && run.firstTrimmed.IsValid()) {
        first->SetContour(run.firstTrimmed);
        modeler.SetModified(true);
    }
    if (second && run.secondTrimmed.IsValid()) {
        second->SetContour(run.secondTrimmed);
        modeler.SetModified(true);
    }
    modeler.View().EndTool();
}

// ---- Delete section -----------------------------------------------------------------------------

// The ends of the section of the contour around the point: the nearest crossings with the other
// objects of its plane before and after it, the contour's own ends where there are none.
void FindSection(SectionRun& run, GObject& object, const GeoSeg& contour, const GeoVec3& point) {
    const GTrimPoints trim = object.GetTrimPoints(point);
    run.sectionStart = GeoVec3IsValid(trim.before) ? trim.before : contour.StartPoint();
    run.sectionEnd = GeoVec3IsValid(trim.after) ? trim.after : contour.EndPoint();
}

GeoSeg PieceBetween(const GeoSeg& contour, const GeoVec3& from, const GeoVec3& to) {
    GeoSeg piece = contour;
    piece.SetEndPoints(from, to);
    return piece;
}

void DeleteSectionPreview(SectionRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    GObject* object = ContourObject(modeler, input.objectId);
    if (!object || !GeoVec3IsValid(input.position))
        return;
    const GeoSeg contour = object->GetContour();
    FindSection(run, *object, contour, input.position);
    if (!device)
        return;
    const GeoVec3 cs = contour.StartPoint();
    const GeoVec3 ce = contour.EndPoint();
    if (contour.IsClosed())
        DrawPreview(*device, {PieceBetween(contour, run.sectionEnd, run.sectionStart)},
                    {run.sectionStart, run.sectionEnd});
    else if (GeoVec3Equal(run.sectionStart, cs))
        DrawPreview(*device, {PieceBetween(contour, run.sectionEnd, ce)}, {run.sectionEnd});
    else if (GeoVec3Equal(run.sectionEnd, ce))
        DrawPreview(*device, {PieceBetween(contour, cs, run.sectionStart)}, {run.sectionStart});
    else
        DrawPreview(*device,
                    {PieceBetween(contour, cs, run.sectionStart), PieceBetween(contour, run.sectionEnd, ce)},
                    {run.sectionStart, run.sectionEnd});
}

void DeleteSectionEvent(SectionRun& run, GKernova& modeler, const InputPoint& input, int, ToolClick replay) {
    if (replay == ToolClick::Replay)
        return;
    GObject* object = ContourObject(modeler, input.objectId);
    if (!input.segment.IsValid() || !object) {
        modeler.View().SetClickCount(0);
        return;
    }
    const GeoSeg contour = object->GetContour();
    FindSection(run, *object, contour, input.position);
    const GeoVec3 cs = contour.StartPoint();
    const GeoVec3 ce = contour.EndPoint();
    modeler.BeginChange();
    if (contour.IsClosed()) {
        if (GeoVec3Equal(run.sectionStart, run.sectionEnd))
            modeler.RemoveObject(object); // nothing crosses the loop: all of it is the section
        else
            SetContourKeepingKind(modeler, *object, PieceBetween(contour, run.sectionEnd, run.sectionStart));
    } else {
        const bool fromStart = GeoVec3Equal(run.sectionStart, cs);
        const bool toEnd = GeoVec3Equal(run.sectionEnd, ce);
        if (fromStart && toEnd) {
            modeler.RemoveObject(object);
        } else if (fromStart) {
            object->SetContour(PieceBetween(contour, run.sectionEnd, ce));
        } else if (toEnd) {
            object->SetContour(PieceBetween(contour, cs, run.sectionStart));
        } else {
            const GeoSeg second = PieceBetween(contour, run.sectionEnd, ce);
            object->SetContour(PieceBetween(contour, cs, run.sectionStart));
            std::unique_ptr<GObject> rest = PieceLikeSource(*object, second);
            const bool rigid = (object->Flags() & GOF_RIGID) != 0;
            if (GObject* added = modeler.InsertObjectAfter(std::move(rest), object))
                added->SetFlags(GOF_RIGID, rigid);
        }
    }
    modeler.SetModified(true);
    modeler.View().EndTool();
}

// ---- Split --------------------------------------------------------------------------------------

// The two pieces for the cursor: cut by the hovered element where one is hovered, else at the
// cursor's foot on the element.
void UpdateSplit(CutRun& run, const InputPoint& input) {
    run.kept = run.source;
    run.cutOff = GeoSeg();
    const GeoSeg& hovered = input.segment;
    if (hovered.IsValid() && !hovered.Equals(run.source)) {
        run.kept.CutBy(hovered, run.cutOff);
        return;
    }
    const double t = run.kept.NearestParameter(input.position);
    if (t - run.kept.t0 > gTolerance && run.kept.t1 - t > gTolerance)
        run.kept.SplitAtPoint(input.position, run.cutOff);
}

void SplitPreview(CutRun& run, GKernova&, const InputPoint& input, GDevice* device) {
    if (!run.picked || !GeoVec3IsValid(input.position))
        return;
    UpdateSplit(run, input);
    if (!device)
        return;
    DrawPreview(*device, {run.kept}, {});
    if (!run.cutOff.IsValid())
        return;
    const GColour previous = device->SetColour(GColour{255, 0, 255, 255}); // the piece cut off
    device->DrawSegment(run.cutOff);
    device->SetColour(previous);
}

void SplitEvent(CutRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    if (replay == ToolClick::Replay || click == 0)
        return;
    if (click == 1) {
        if (!input.segment.IsValid() || !ContourObject(modeler, input.objectId)) {
            modeler.View().SetClickCount(0);
            return;
        }
        PickElement(run, modeler, input, kSplitterPickMask, gTextCommandSplitpos);
        return;
    }
    UpdateSplit(run, input);
    GObject* object = ContourObject(modeler, run.objectId);
    if (object && run.kept.IsValid() && run.cutOff.IsValid()) {
        modeler.View().SetFirstReference(nullptr);
        modeler.BeginChange();
        std::unique_ptr<GObject> second = PieceLikeSource(*object, run.cutOff);
        GObject* holder = SetContourKeepingKind(modeler, *object, run.kept);
        modeler.InsertObjectAfter(std::move(second), holder);
        modeler.SetModified(true);
    }
    modeler.View().EndTool();
}

// The cutting tools' shared start: a repeating tool in the active plane picking contours.
template <class Run>
void StartCutTool(GKernova& modeler, ToolMode mode, CreationToolStarter starter,
                  void (*event)(Run&, GKernova&, const InputPoint&, int, ToolClick),
                  void (*preview)(Run&, GKernova&, const InputPoint&, GDevice*), const AppString& prompt) {
    BeginCreationTool(modeler, mode, starter);
    InstallToolRun(modeler, modeler.View().MakeToolState<Run>(), event, preview);
    modeler.SetPickFilter(kTrimPickMask, 0);
    modeler.View().ShowPrompt(std::string(prompt.Text()));
}

} // namespace

bool IsBoundedElement(const GeoSeg& segment) {
    return segment.IsValid() && segment.t0 > -1e8 && segment.t1 < 1e8 &&
           std::fabs(segment.t1 - segment.t0) > gTolerance;
}

std::unique_ptr<GObject> PieceLikeSource(const GObject& source, const GeoSeg& piece) {
    std::unique_ptr<GObject> made;
    if (dynamic_cast<const GLine*>(&source))
        made = std::make_unique<GLine>(piece, std::string_view{});
    else if (dynamic_cast<const GArc*>(&source))
        made = std::make_unique<GArc>(piece, std::string_view{});
    else if (dynamic_cast<const GEllipse*>(&source))
        made = std::make_unique<GEllipse>(piece, std::string_view{});
    else if (dynamic_cast<const GBezier*>(&source))
        made = std::make_unique<GBezier>(piece, std::string_view{});
    else if (const auto* spline = dynamic_cast<const GSpline*>(&source))
        made = std::make_unique<GSpline>(*spline, piece);
    else if (dynamic_cast<const GPolyline*>(&source))
        made = std::make_unique<GPolyline>(piece, std::string_view{});
    else if (dynamic_cast<const GLoop*>(&source) && piece.IsClosed())
        made = std::make_unique<GLoop>(piece, std::string_view{});
    else if (dynamic_cast<const GPath*>(&source))
        made = std::make_unique<GPath>(piece, std::string_view{});
    else if (dynamic_cast<const GGroup*>(&source) && (source.Flags() & GOF_UNIT) != 0)
        made = std::make_unique<GGroup>(piece, std::string_view{});
    else
        made = std::make_unique<GSegment>(piece, std::string_view{});
    std::unique_ptr<GObject> object = made->CloneWithNewId(false);
    object->SetPen(source.Pen());
    return object;
}

GObject* SetContourKeepingKind(GKernova& modeler, GObject& object, const GeoSeg& contour) {
    if (dynamic_cast<const GLoop*>(&object) && !contour.IsClosed()) {
        // A loop holds a closed contour only: its open rest becomes a path in its place.
        std::unique_ptr<GObject> path = GPath(contour, {}).CloneWithNewId(false);
        path->SetPen(object.Pen());
        GObject* reference = &object;
        GObject* added = modeler.InsertObjectAfter(std::move(path), reference);
        modeler.RemoveObject(reference);
        return added;
    }
    object.SetContour(contour);
    return &object;
}

void StartTrimTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartCutTool<CutRun>(modeler, mode, StartTrimTool, TrimEvent, TrimPreview, gTextCommandContour);
}

void StartTrimCornerTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartCutTool<CornerTrimRun>(modeler, mode, StartTrimCornerTool, CornerTrimEvent, CornerTrimPreview,
                                gTextCommandContour1);
}

void StartDeleteSectionTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartCutTool<SectionRun>(modeler, mode, StartDeleteSectionTool, DeleteSectionEvent, DeleteSectionPreview,
                             gTextCommandContour);
    modeler.View().SetHoverDrawMode(0); // the hovered contour shows only as the preview's rest
}

void StartSplitTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartCutTool<CutRun>(modeler, mode, StartSplitTool, SplitEvent, SplitPreview, gTextCommandSplitcnt);
}
