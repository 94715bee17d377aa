// Manual contour, outline around a point and extract geometry.
#include "tools/ContourTools.h"

#include <string>
#include <utility>

#include "kernel/GeoAbort.h"
#include "kernel/GeoSegChainTrim.h"
#include "model/GArea.h"
#include "model/GContourTrace.h"
#include "model/GInteraction.h"
#include "model/GPath.h"
#include "model/GPlane.h"
#include "model/LocalizedText.h"
#include "model/ToolTexts.h"
#include "modeler/GLongOperation.h"
#include "tools/CreationToolStart.h"
#include "tools/ShapeToolSupport.h"
#include "tools/ToolsLibraryTexts.h"

// Builds new loops, paths and areas from geometry that is already drawn. The assembled contour
// grows in a ManualContourRun: each click cuts a section out of the picked element and joins it to
// the last one, until a repeated pick, a click on an earlier section or a full chain hands the run
// to FinishManualContour. Outline and extract keep no run; one accepted click does their whole
// work. Chains from the first two tools end in AddChain, which opens the change and adds a loop or
// a path.
constinit const AppString gTextTraceCut{
    13755, "Die Umrisssuche wurde abgebrochen; es wurde keine Kontur erzeugt.",
    "The outline search was stopped before it finished; no contour was created."};

namespace {

constexpr double kTraceSearchLength = 14560.0;

bool ChainIsContinuous(const std::vector<GeoSeg>& chain) {
    for (size_t k = 1; k < chain.size(); ++k)
        if (!GeoVec3Equal(chain[k - 1].EndPoint(), chain[k].StartPoint()))
            return false;
    return !chain.empty();
}

// The continuity test has to come first: it is false for an empty chain, and back() and front()
// need at least one section. A single section passes only when its own two ends meet.
bool ChainIsClosedContour(const std::vector<GeoSeg>& chain) {
    return ChainIsContinuous(chain) && GeoVec3Equal(chain.back().EndPoint(), chain.front().StartPoint());
}

// The section of the element under the point between its neighbouring crossings with the other
// objects of its plane (the whole element where nothing crosses it).
GeoSeg SectionAt(GKernova& modeler, const InputPoint& input) {
    GeoSeg section = input.segment;
    GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    // Picks without a model object and closed curves are used whole. An invalid segment is passed
    // on as it is, so callers test the result with IsValid.
    if (!object || !section.IsValid() || section.IsClosed())
        return section;
    const GTrimPoints trim = object->GetTrimPoints(input.position);
    // A side without a crossing falls back to the element's own end: a line of length 10 crossed
    // only at 4 and clicked at 7 gives the section from 4 to 10.
    const GeoVec3 from = GeoVec3IsValid(trim.before) ? trim.before : section.StartPoint();
    const GeoVec3 to = GeoVec3IsValid(trim.after) ? trim.after : section.EndPoint();
    // Both arguments are evaluated before SetEndPoints runs, so both points are projected onto the
    // uncut section.
    section.SetEndPoints(section.NearestPoint(from), section.NearestPoint(to));
    return section;
}

// Adds the chain as a loop when it closes, else as a path; nothing for an empty chain.
void AddChain(GKernova& modeler, const std::vector<GeoSeg>& chain, bool closed) {
    if (chain.empty())
        return;
    std::unique_ptr<GObject> object;
    if (closed)
        object = GLoop(std::span<const GeoSeg>(chain), {}).CloneWithNewId(false);
    else
        object = GPath(std::span<const GeoSeg>(chain), {}).CloneWithNewId(false);
    // The change is opened only once there is something to add; an empty chain has already
    // returned.
    modeler.BeginChange();
    modeler.AddObject(std::move(object));
}

// ---- Manual contour -----------------------------------------------------------------------------

// The last section and the candidate adjusted so that they join: turned, or else both trimmed or
// extended to their common corner. False when they still do not join.
bool JoinCandidate(const ManualContourRun& run, GeoSeg& last, GeoSeg& candidate, const GeoVec3& cursor) {
    // Works on a copy, so the preview can call this for every cursor position without touching the
    // run. ManualContourEvent stores the copy back after a successful join.
    last = run.sections.back();
    if (!candidate.IsValid())
        return false;
    // Only a lone first section may turn. Once a second one is attached, the last section's start
    // is tied to its predecessor, and reversing it would break the chain.
    if (OrientForJoin(last, candidate, run.sections.size() == 1))
        return true;
    GeoVec3 lastPick = run.picks.back();
    GeoVec3 pick = cursor;
    if (!GeoSegTrimToCorner(last, lastPick, candidate, pick))
        return false;
    return OrientForJoin(last, candidate, run.sections.size() == 1);
}

// The earlier section the click lies on, the contour closing there: the section before the last
// and that one are trimmed to their corner. -1 when the click is on none of them.
int CloseAt(ManualContourRun& run, const GeoVec3& click) {
    const int n = static_cast<int>(run.sections.size());
    if (n < 3)
        return -1;
    // The last section and its neighbour are skipped, as they cannot close a loop with each other.
    // With four sections the click is tested against index 1, then 0, so the latest match wins and
    // gives the shortest loop.
    for (int i = n - 3; i >= 0; --i) {
        if (run.sections[static_cast<size_t>(i)].DistanceTo(click) > gTolerance)
            continue;
        GeoVec3 beforePick = run.picks[static_cast<size_t>(n - 2)];
        GeoVec3 atPick = click;
        // This changes two stored sections, and its result is not tested here; FinishManualContour
        // checks that the loop really closes before using the index.
        GeoSegTrimToCorner(run.sections[static_cast<size_t>(n - 2)], beforePick,
                           run.sections[static_cast<size_t>(i)], atPick);
        return i;
    }
    return -1;
}

void ManualContourPreview(ManualContourRun& run, GKernova& modeler, const InputPoint& input,
                          GDevice* device) {
    if (!device || !GeoVec3IsValid(input.position))
        return;
    GeoSeg candidate = SectionAt(modeler, input);
    if (run.sections.empty()) {
        DrawPreview(*device, {candidate},
                    {candidate.IsValid() ? candidate.StartPoint() : gUndefinedPoint,
                     candidate.IsValid() ? candidate.EndPoint() : gUndefinedPoint});
        return;
    }
    GeoSeg last;
    const bool joins = JoinCandidate(run, last, candidate, input.position);
    // The stored last section is left out because its adjusted copy is drawn instead. The end() -
    // 1 relies on the chain not being empty, which the branch above ensures.
    std::vector<GeoSeg> shown(run.sections.begin(), run.sections.end() - 1);
    shown.push_back(last);
    std::vector<GeoVec3> marks{last.StartPoint(), last.EndPoint()};
    // The candidate appears only when it joins, so the picture shows whether a click here would
    // extend the chain.
    if (joins) {
        shown.push_back(candidate);
        marks.push_back(candidate.EndPoint());
    }
    DrawPreview(*device, shown, marks);
}

void FinishManualContour(ManualContourRun& run, GKernova& modeler, int closure) {
    if (closure >= 0) {
        // The last section only marks where the contour closes and is dropped, as are sections
        // before the closing one. With five sections and closure 1, the loop consists of sections
        // 1, 2 and 3.
        std::vector<GeoSeg> loop(run.sections.begin() + closure, run.sections.end() - 1);
        if (ChainIsClosedContour(loop)) {
            AddChain(modeler, loop, true);
            modeler.View().EndTool();
            return;
        }
    }
    // Continuity is tested again because CloseAt may have moved ends inside the chain. The tool
    // ends whether or not a path is added.
    if (ChainIsContinuous(run.sections))
        AddChain(modeler, run.sections, false);
    modeler.View().EndTool();
}

void ManualContourEvent(ManualContourRun& run, GKernova& modeler, const InputPoint& input, int click,
                        ToolClick replay) {
    if (replay == ToolClick::Replay || click == 0)
        return;
    if (run.sections.empty()) {
        GeoSeg first = SectionAt(modeler, input);
        if (!first.IsValid()) {
            modeler.View().SetClickCount(0);
            return;
        }
        run.sections.push_back(std::move(first));
        run.picks.push_back(input.position);
        run.lastId = input.objectId;
        modeler.View().ShowPrompt(std::string(gTextCommandContour2.Text()));
        return;
    }
    // Clicking the same spot or the same object again finishes the contour. Id 0 is excluded, or
    // two picks without an object would count as the same one.
    const bool finished = GeoVec3Equal(input.position, run.picks.back()) ||
                          (input.objectId != 0 && input.objectId == run.lastId);
    if (!finished) {
        GeoSeg candidate = SectionAt(modeler, input);
        GeoSeg last;
        if (JoinCandidate(run, last, candidate, input.position)) {
            run.sections.back() = std::move(last);
            run.sections.push_back(std::move(candidate));
            run.picks.push_back(input.position);
            run.lastId = input.objectId;
        }
    }
    const int closure = CloseAt(run, input.position);
    // The limit is tested after the new section was stored: with 1022 sections the tool still
    // waits, and the click that brings the chain to 1023 finishes it.
    if (closure < 0 && !finished && run.sections.size() < kManualContourMaxSections)
        return;
    FinishManualContour(run, modeler, closure);
}

// ---- Outline around a point ---------------------------------------------------------------------

void OutlineEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click == 0 || !GeoVec3IsValid(input.position))
        return;
    GPlane* plane = modeler.ActivePlane();
    if (!plane)
        return;
    GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    // Declared before the trace and alive until the function returns, so it spans the whole
    // search.
    const GLongOperation operation;
    const GContourTrace trace = object ? GListTraceContourFrom(*plane, object, input.position)
                                       : GListTraceContourAt(*plane, input.position, kTraceSearchLength);
    if (trace.aborted) {
        // A part of an outline is no outline: the cut-short chain is reported, not added.
        modeler.ReportError(0, std::string(gTextTraceCut.Text()));
        modeler.View().EndTool();
        return;
    }
    // Nothing was found around the point: the click count goes back to zero and the tool stays
    // active for another try.
    if (trace.pieces.empty()) {
        modeler.View().SetClickCount(0);
        return;
    }
    // The trace's own closed flag is not enough; the end points must also meet, else the pieces
    // are added as an open path.
    AddChain(modeler, trace.pieces, trace.closed && ChainIsClosedContour(trace.pieces));
    modeler.View().EndTool();
}

// ---- Extract geometry ---------------------------------------------------------------------------

void ExtractEvent(GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click != 1)
        return;
    GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    if (!object) {
        modeler.View().SetClickCount(0);
        return;
    }
    object->UpdateForOutput();
    const GeoBer region = object->GetRegion();
    // Takes back the wide catch of 3.0 that StartOneClickTool set.
    modeler.View().SetCatchFactor(1.0);
    modeler.BeginChange();
    modeler.AddObject(GArea(region, {}).CloneWithNewId(false));
    modeler.View().EndTool();
}

// The start of the tools that act on one click, with a wide catch around the cursor.
void StartOneClickTool(GKernova& modeler, ToolMode mode, CreationToolStarter starter,
                       void (*event)(GKernova&, const InputPoint&, int, ToolClick), uint32_t mask,
                       const AppString& prompt) {
    BeginCreationTool(modeler, mode, starter);
    modeler.View().SetToolEventCallback(event);
    modeler.SetPickFilter(mask, 0);
    modeler.View().SetCatchFactor(3.0);
    modeler.View().ShowPrompt(std::string(prompt.Text()));
}

} // namespace

// A section is reversed only in the branch whose ends already match, so a failed call leaves both
// untouched. Example: previous from (0,0) to (5,0) and next from (9,0) to (5,0) reverses next. If
// previous runs from (5,0) to (0,0) and next from (5,0) to (9,0), previous must turn, which
// previousMayTurn has to permit.
bool OrientForJoin(GeoSeg& previous, GeoSeg& next, bool previousMayTurn) {
    if (GeoVec3Equal(previous.EndPoint(), next.StartPoint()))
        return true;
    if (GeoVec3Equal(previous.EndPoint(), next.EndPoint())) {
        next.Reverse();
        return true;
    }
    if (!previousMayTurn)
        return false;
    if (GeoVec3Equal(previous.StartPoint(), next.StartPoint())) {
        previous.Reverse();
        return true;
    }
    if (GeoVec3Equal(previous.StartPoint(), next.EndPoint())) {
        previous.Reverse();
        next.Reverse();
        return true;
    }
    return false;
}

void StartManualContourTool(GKernova& modeler, ToolMode mode) {
    // Must stay a named local: a temporary would be destroyed before the tool is set up.
    GKernovaActivation active(modeler);
    BeginCreationTool(modeler, mode, StartManualContourTool);
    InstallToolRun(modeler, modeler.View().MakeToolState<ManualContourRun>(), ManualContourEvent,
                   ManualContourPreview);
    modeler.SetPickFilter(kPickCurvesAndPaths, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandContour1.Text()));
}

void StartOutlineAroundPointTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartOneClickTool(modeler, mode, StartOutlineAroundPointTool, OutlineEvent, kPickCurves,
                      gTextCommandLooppos);
}

void StartExtractGeometryTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartOneClickTool(modeler, mode, StartExtractGeometryTool, ExtractEvent, kPickOutlines,
                      gTextCommandArealoop1);
    modeler.View().SetHoverDrawMode(3);
}
