// Fillet, chamfer and relief corner. A click applies what the preview computes for the click's
// own input point; the objects are looked up again by id when it applies.
#include "tools/CornerTools.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "kernel/GeoBer.h"
#include "kernel/GeoSegChainTrim.h"
#include "kernel/GeoSegCorner.h"
#include "kernel/GeoSegCornerPick.h"
#include "model/GArc.h"
#include "model/GArea.h"
#include "model/GCountedName.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GPath.h"
#include "model/GRasterDevice.h"
#include "model/LocalizedText.h"
#include "model/ToolTexts.h"
#include "shapes/GFormObj.h"
#include "tools/CreationToolStart.h"
#include "tools/DrawingToolTexts.h"
#include "tools/ShapeToolSupport.h"
#include "tools/ToolsLibraryTexts.h"

// Puts a fillet, chamfer or relief arc between two picked elements or at a vertex of one contour.
// The first accepted click decides which: CornerPickKind either switches the CornerRun to corner
// mode or lets it collect two elements. The sizes are shared globals that must be filled, from
// typed fields or from the cursor, before BuildBetween or BuildAtCorner runs. CornerPreview and
// CornerEvent use these same builders, so picture and result agree. The Apply functions then check
// the result, find the objects by id, change the model and end the tool.
constinit const AppString gTextCornerImpossible{
    13757,
    "Zwischen diesen Elementen lässt sich kein Eckelement bilden (parallel, gleich oder Maß zu klein); "
    "es wurde nichts geändert.",
    "No corner element can be built between these elements (parallel, the same, or the size too small); "
    "nothing was changed."};
constinit const AppString gTextCornerTooLarge{
    13758, "Das Eckelement ist zu groß für die Elemente; es wurde nichts geändert.",
    "The corner element is too large for the elements; nothing was changed."};

namespace {

constexpr double kReach = 14560.0;
// The share of the click's distance from the corner that becomes the radius in corner mode.
constexpr double kCornerClickShare = 0.707;

// -1 a loop or area clicked away from a corner, 1 at a corner of a path, loop or area, else 0.
int CornerPickKind(GObject& object, const GeoVec3& p) {
    if (dynamic_cast<GArea*>(&object)) {
        object.UpdateForOutput();
        const GeoSeg contour = GeoBerNearestSegment(object.GetRegion(), p).segment;
        return contour.IsValid() && contour.IsAtVertex(p) ? 1 : -1;
    }
    if (dynamic_cast<GLoop*>(&object))
        return object.GetContour().IsAtVertex(p) ? 1 : -1;
    // A path clicked away from its vertices gives 0, so its segment can still serve as one of two
    // elements. For loops and areas -1 ends the fillet tool, while chamfer and relief go on at the
    // nearest vertex.
    if (dynamic_cast<GPath*>(&object))
        return object.GetContour().IsAtVertex(p) ? 1 : 0;
    return 0;
}

// The contour a corner pick works on: an area's loop nearest the pick, else the object's own.
GeoSeg CornerContour(GObject& object, const GeoVec3& p) {
    // Has to choose the same loop as CornerPickKind, or the vertex test and the construction would
    // work on different contours.
    if (dynamic_cast<GArea*>(&object)) {
        object.UpdateForOutput();
        return GeoBerNearestSegment(object.GetRegion(), p).segment;
    }
    return object.GetContour();
}

bool ValueFixed(const CornerRun& run, const ToolValues& values) {
    if (run.kind != CornerKind::Chamfer)
        return FieldFixed(values, kCornerSizeField);
    // A chamfer needs two numbers: the first length together with either the angle or the second
    // length. The first length alone still leaves the other side to the cursor.
    return FieldFixed(values, kCornerSizeField) &&
           (FieldFixed(values, kChamferAngleField) || FieldFixed(values, kChamferSecondField));
}

// Typed values to the remembered ones: a fixed angle makes the second chamfer length.
void TakeTypedValues(const CornerRun& run, const ToolValues& values) {
    switch (run.kind) {
    case CornerKind::Fillet:
        if (FieldSet(values, kCornerSizeField))
            gFilletRadius = FieldValue(values, kCornerSizeField);
        break;
    case CornerKind::Relief:
        if (FieldSet(values, kCornerSizeField))
            gCornerArcRadius = FieldValue(values, kCornerSizeField);
        break;
    case CornerKind::Chamfer:
        // The length is taken before the angle, because the angle is turned into a second length
        // with it: length 10 at 30 degrees gives tan(30) * 10, about 5.77. When second length and
        // angle are both fixed, the angle is applied later and wins. The sign of the angle is
        // ignored.
        if (FieldFixed(values, kCornerSizeField))
            gChamferLength = FieldValue(values, kCornerSizeField);
        if (FieldFixed(values, kChamferSecondField))
            gChamferSecondLength = FieldValue(values, kChamferSecondField);
        if (FieldFixed(values, kChamferAngleField))
            gChamferSecondLength =
                std::tan(std::fabs(FieldValue(values, kChamferAngleField)) * kRadiansPerDegree) *
                gChamferLength;
        break;
    }
}

// Lengthens a copy, so the distance is measured to the element's course beyond its ends and the
// picked element stays as it is.
GeoSeg Prolonged(const GeoSeg& segment) {
    GeoSeg copy = segment;
    copy.ExtendBothEnds(kReach);
    return copy;
}

// The sizes for the cursor in two-element mode, unless typed.
void SizesFromCursor(CornerRun& run, GKernova& modeler, const GeoVec3& q) {
    const ToolValues& values = modeler.View().CurrentToolValues();
    switch (run.kind) {
    case CornerKind::Fillet: {
        // The mean of the distances to both curves: a cursor 4 from one and 6 from the other gives
        // radius 5.
        double radius = 0.5 * (run.first.Curve().DistanceTo(q) + run.second.Curve().DistanceTo(q));
        ShowOrTake(modeler, kCornerSizeField, radius);
        gFilletRadius = radius;
        break;
    }
    case CornerKind::Relief: {
        double radius = 0.5 * (Prolonged(run.first).DistanceTo(q) + Prolonged(run.second).DistanceTo(q));
        ShowOrTake(modeler, kCornerSizeField, radius);
        gCornerArcRadius = radius;
        break;
    }
    case CornerKind::Chamfer: {
        // The lengths are measured crosswise, since the distance from the second element is the
        // run along the first. With the first element on the x axis, the second on the y axis and
        // the cursor at (3,2), length1 is 3 and length2 is 2.
        double length1 = Prolonged(run.second).DistanceTo(q);
        double length2 = Prolonged(run.first).DistanceTo(q);
        ShowOrTake(modeler, kCornerSizeField, length1);
        ShowOrTake(modeler, kChamferSecondField, length2);
        // A fixed angle overrides the second length measured from the cursor, and it uses length1
        // as ShowOrTake left it.
        if (FieldFixed(values, kChamferAngleField))
            length2 =
                std::tan(std::fabs(FieldValue(values, kChamferAngleField)) * kRadiansPerDegree) * length1;
        gChamferLength = length1;
        gChamferSecondLength = length2;
        break;
    }
    }
}

// The two-element construction with the remembered sizes, from fresh copies.
void BuildBetween(CornerRun& run) {
    // The trimming below changes the segments it gets, so each call starts again from the picked
    // originals; otherwise the cuts of successive cursor positions would add up.
    run.firstTrimmed = run.first;
    run.secondTrimmed = run.second;
    GeoVec3 pickA = run.firstPick;
    GeoVec3 pickB = run.secondPick;
    // Cleared first, so that an early return leaves an invalid element, which ApplyBetween reports
    // as impossible, and not the one from the previous cursor position.
    run.element = GeoSeg();
    switch (run.kind) {
    case CornerKind::Fillet: {
        // Written as a negated comparison so that a radius that is not a number is rejected as
        // well.
        if (!(gFilletRadius >= 0.01 * gTolerance))
            return;
        GeoSeg arc = GeoSegMakeFilletRadius(run.firstTrimmed, pickA, run.secondTrimmed, pickB, gFilletRadius);
        // The arc must touch both elements' curves, else it is no fillet of them.
        if (arc.IsValid() && run.first.Curve().ContainsPoint(arc.StartPoint()) &&
            run.second.Curve().ContainsPoint(arc.EndPoint()))
            run.element = std::move(arc);
        return;
    }
    case CornerKind::Chamfer:
        // The elements are brought to their common corner first, then the chamfer is cut from
        // there. The lengths are not arguments, so the remembered ones must be up to date before
        // this call.
        GeoSegTrimToCorner(run.firstTrimmed, pickA, run.secondTrimmed, pickB);
        run.element = GeoSegMakeChamferBetween(run.firstTrimmed, pickA, run.secondTrimmed, pickB);
        return;
    case CornerKind::Relief:
        GeoSegTrimToCorner(run.firstTrimmed, pickA, run.secondTrimmed, pickB);
        run.element = GeoSegMakeCornerArcBetween(run.firstTrimmed, pickA, run.secondTrimmed, pickB);
        return;
    }
}

// The trimmed element still runs from where the corner element touches it towards the far end
// of the original: a corner element too large for it would cut past that end and turn it round.
bool KeepsItsFarEnd(const GeoSeg& original, const GeoSeg& trimmed, const GeoVec3& touch) {
    // An element that the corner piece uses up completely counts as too short to keep.
    if (!trimmed.IsValid() || trimmed.Length() <= gTolerance)
        return false;
    const GeoVec3 a = original.StartPoint();
    const GeoVec3 b = original.EndPoint();
    // The end of the trimmed element farther from the touching point is the one that should have
    // stayed in place; `near` below is the original's opposite end, at the corner.
    const GeoVec3 far =
        GeoVec3Distance(trimmed.StartPoint(), touch) < GeoVec3Distance(trimmed.EndPoint(), touch)
            ? trimmed.EndPoint()
            : trimmed.StartPoint();
    const GeoVec3 near = GeoVec3Distance(far, a) < GeoVec3Distance(far, b) ? b : a;
    if (GeoVec3Distance(far, a) > gTolerance && GeoVec3Distance(far, b) > gTolerance)
        return false; // the far end moved: the element was cut beyond it
    // The rest must run the same way as the original. For an element from 0 to 10 with its corner
    // at 0, a touch at 3 gives (10 - 3) * (10 - 0) = 70 and passes. A touch at 12 leaves a piece
    // from 12 back to 10, gives (10 - 12) * (10 - 0) = -20 and fails.
    return GeoVec3Dot(far - touch, far - near) > 0.0;
}

// Expects a valid element, which ApplyBetween has checked. The relief is an arc like the fillet
// but is named from its own text.
std::unique_ptr<GObject> NamedElement(const CornerRun& run) {
    std::unique_ptr<GObject> made;
    switch (run.kind) {
    case CornerKind::Fillet:
        made = std::make_unique<GArc>(run.element, MakeCountedName(gTextNameRadius.Text()));
        break;
    case CornerKind::Chamfer:
        made = std::make_unique<GLine>(run.element, MakeCountedName(gTextNameChamfer.Text()));
        break;
    case CornerKind::Relief:
        made = std::make_unique<GArc>(run.element, MakeCountedName(gTextNameCutout.Text()));
        break;
    }
    return made->CloneWithNewId(false);
}

// The new element beside the elements: at the end of their group when both share one.
void PlaceElement(GKernova& modeler, GObject& first, GObject& second, std::unique_ptr<GObject> element) {
    auto* group = dynamic_cast<GGroup*>(first.Parent());
    // A path also passes as a group here, but the new element must not land among its pieces; in
    // that case it is added like any other object.
    if (group && first.Parent() == second.Parent() && !dynamic_cast<GPath*>(group)) {
        // SetOpenGroup returns the group that was open before. If it was this one, AddObject is
        // enough; otherwise the group is opened just for the insertion and the previous one
        // restored, so the user's open group does not change.
        GList* previous = modeler.SetOpenGroup(group);
        if (previous != group) {
            modeler.InsertObjectAfter(std::move(element), nullptr);
            modeler.SetOpenGroup(previous);
        } else {
            modeler.AddObject(std::move(element));
        }
        return;
    }
    modeler.AddObject(std::move(element));
}

void ApplyBetween(CornerRun& run, GKernova& modeler) {
    if (!run.element.IsValid()) {
        modeler.ReportError(0, std::string(gTextCornerImpossible.Text()));
        modeler.View().EndTool();
        return;
    }
    // The element's start belongs to the first pick and its end to the second, the order in which
    // BuildBetween passes them. Both tests run before BeginChange, so a refusal leaves the model
    // as it was.
    if (!KeepsItsFarEnd(run.first, run.firstTrimmed, run.element.StartPoint()) ||
        !KeepsItsFarEnd(run.second, run.secondTrimmed, run.element.EndPoint())) {
        modeler.ReportError(0, std::string(gTextCornerTooLarge.Text()));
        modeler.View().EndTool();
        return;
    }
    // Both elements are looked up again: with one of them gone (undo, deletion) the corner has
    // lost a side, and neither is changed.
    GObject* first = modeler.FindObjectById(run.firstId);
    GObject* second = modeler.FindObjectById(run.secondId);
    if (!first || !second || !first->HasContour() || !second->HasContour()) {
        modeler.View().EndTool();
        return;
    }
    modeler.BeginChange();
    first->SetContour(run.firstTrimmed);
    modeler.SetModified(true);
    // The same object picked twice takes the second contour last.
    second->SetContour(run.secondTrimmed);
    modeler.SetModified(true);
    PlaceElement(modeler, *first, *second, NamedElement(run));
    modeler.View().EndTool();
}

// The corner construction on a copy of the contour with the remembered sizes.
GeoSeg BuildAtCorner(const CornerRun& run) {
    // The run's contour stays unchanged: the next preview starts from it, and ApplyAtCorner
    // compares the result with it.
    GeoSeg contour = run.contour;
    switch (run.kind) {
    case CornerKind::Fillet:
        GeoSegFilletAtVertex(contour, gFilletRadius, run.corner);
        break;
    case CornerKind::Chamfer:
        GeoSegChamferAtVertex(contour, run.corner);
        break;
    case CornerKind::Relief:
        GeoSegCornerArcAtVertex(contour, gCornerArcRadius, run.corner);
        break;
    }
    return contour;
}

// The sizes for the cursor in corner mode, unless typed.
void CornerSizesFromCursor(CornerRun& run, GKernova& modeler, const GeoVec3& q) {
    if (run.kind != CornerKind::Chamfer) {
        // A click 10 away from the corner gives a radius of about 7.07.
        double radius = kCornerClickShare * GeoVec3Distance(run.corner, q);
        ShowOrTake(modeler, kCornerSizeField, radius);
        (run.kind == CornerKind::Fillet ? gFilletRadius : gCornerArcRadius) = radius;
        return;
    }
    // The cursor's signed distances from the corner along the piece before it (backwards) and
    // the piece after it.
    const double t = run.contour.NearestParameter(run.corner);
    // Multiplying by -1 turns the tangent of the incoming piece away from the corner. With the
    // corner at (0,0), the contour arriving along the x axis from (-10,0) and leaving towards
    // (0,10), a cursor at (-3,2) gives length1 = 3 and length2 = 2.
    double length1 = GeoVec3Dot(q - run.corner, run.contour.TangentAt(t - gTolerance) * -1.0);
    double length2 = GeoVec3Dot(q - run.corner, run.contour.TangentAt(t + gTolerance));
    ShowOrTake(modeler, kCornerSizeField, length1);
    ShowOrTake(modeler, kChamferSecondField, length2);
    const ToolValues& values = modeler.View().CurrentToolValues();
    if (FieldSet(values, kChamferAngleField))
        length2 = std::tan(std::fabs(FieldValue(values, kChamferAngleField)) * kRadiansPerDegree) * length1;
    gChamferLength = length1;
    gChamferSecondLength = length2;
}

void ApplyAtCorner(CornerRun& run, GKernova& modeler) {
    const GeoSeg result = BuildAtCorner(run);
    GObject* object = modeler.FindObjectById(run.firstId);
    if (!object) {
        modeler.View().EndTool(); // gone meanwhile
        return;
    }
    // A contour that comes back unchanged counts as a failed construction, just like an invalid
    // one. The test precedes BeginChange, so no empty change is opened.
    if (!result.IsValid() || result.Equals(run.contour)) {
        modeler.ReportError(0, std::string(gTextCornerImpossible.Text()));
        modeler.View().EndTool();
        return;
    }
    modeler.BeginChange();
    // The form test must come first: corner mode is reached only by areas, loops and paths, so a
    // form that gets here also matches one of the later types and would otherwise be edited in
    // place.
    if (auto* form = dynamic_cast<GFormObj*>(object)) {
        // The corner gives up the parametric form: a loop of the form's name takes its place.
        modeler.ReplaceObject(form, GLoop(result, form->GetName()).CloneWithNewId(false));
    } else if (auto* area = dynamic_cast<GArea*>(object)) {
        // The corner tells the area which of its loops the result replaces.
        area->ReplaceContourAt(run.corner, result);
    } else if (dynamic_cast<GPath*>(object)) {
        object->SetContour(result);
    }
    modeler.SetModified(true);
    modeler.View().EndTool();
}

void InstallTrackingText(const CornerRun& run, GKernova& modeler) {
    if (run.kind == CornerKind::Fillet)
        modeler.View().SetToolTextCallback(ToolTextFilletRadius);
    else if (run.kind == CornerKind::Chamfer)
        modeler.View().SetToolTextCallback(ToolTextChamfer);
    else
        modeler.View().SetToolTextCallback(ToolTextCornerArcRadius);
}

// Follows the state of the run: corner mode, one pick, two picks, nothing picked. Sizes and the
// element are updated even without a device; only the drawing depends on one.
void CornerPreview(CornerRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    const bool fixed = ValueFixed(run, modeler.View().CurrentToolValues());
    if (run.cornerMode) {
        if (!fixed)
            CornerSizesFromCursor(run, modeler, input.position);
        if (device)
            DrawPreview(*device, {BuildAtCorner(run)}, {run.corner});
        return;
    }
    if (run.picked == 1) {
        if (device)
            DrawPreview(*device, {run.first}, {run.firstPick});
        return;
    }
    if (run.picked == 2) {
        // Fixed values were already stored by TakeTypedValues, so the cursor must not overwrite
        // them.
        if (!fixed)
            SizesFromCursor(run, modeler, input.position);
        BuildBetween(run);
        if (device)
            DrawPreview(*device, {run.element, run.firstTrimmed, run.secondTrimmed},
                        {run.firstTrimmed.StartPoint(), run.firstTrimmed.EndPoint(),
                         run.secondTrimmed.StartPoint(), run.secondTrimmed.EndPoint(),
                         run.kind == CornerKind::Fillet && run.element.IsValid() ? run.element.Center()
                                                                                 : gUndefinedPoint});
        return;
    }
    // Nothing picked yet: with the size fixed, the finished corner at the hovered corner.
    GObject* hovered = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    if (!fixed || !hovered || CornerPickKind(*hovered, input.position) == 0)
        return;
    // A copy of the run, so that hovering shows the corner without switching the tool to corner
    // mode or storing a contour.
    CornerRun look = run;
    look.contour = CornerContour(*hovered, input.position);
    look.corner = input.position;
    if (device)
        DrawPreview(*device, {BuildAtCorner(look)}, {});
}

// A picked element of two-element mode: its pick point, the element and its object's id.
void TakeElement(const InputPoint& input, GeoVec3& pick, GeoSeg& element, uint64_t& id) {
    // The pick is moved off the element's ends before it is stored, while the segment is kept
    // uncut for BuildBetween.
    pick = CornerPickPoint(input.position, input.segment);
    element = input.segment;
    id = input.objectId;
}

// Tab with both chamfer lengths fixed: the lengths change sides.
void ChamferToolKey(GKernova& modeler, int key, const InputPoint&, GDevice*) {
    if (key != kKeyTab)
        return;
    // The globals and the fields are swapped together; with only one pair swapped, the displayed
    // lengths and the built chamfer would disagree. Field numbers start at 1 and the value array
    // at 0, hence the - 1.
    std::swap(gChamferLength, gChamferSecondLength);
    ToolValues& values = modeler.View().CurrentToolValues();
    std::swap(values.value[kCornerSizeField - 1], values.value[kChamferSecondField - 1]);
    modeler.View().ClearOverlayDrawn();
}

// Typed values arrive as a replay, clicks with a count above zero. Either can complete the corner:
// a replay once the sizes are fixed and the picks are made, a click by supplying the missing pick
// or the size.
void CornerEvent(CornerRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick replay) {
    if (replay == ToolClick::Replay) {
        TakeTypedValues(run, input.values);
        // Tab can swap the lengths only when both were typed; otherwise the cursor sets at least
        // one of them.
        if (run.kind == CornerKind::Chamfer && FieldFixed(input.values, kCornerSizeField) &&
            FieldFixed(input.values, kChamferSecondField))
            modeler.View().SetToolKeyCallback(ChamferToolKey);
        // Without all the needed sizes the typed ones are merely remembered, and the cursor
        // supplies the rest. Sizes typed before the picks are complete are used as soon as the
        // last pick is made.
        if (!ValueFixed(run, input.values))
            return;
        if (run.cornerMode) {
            ApplyAtCorner(run, modeler);
        } else if (run.picked == 2) {
            BuildBetween(run);
            ApplyBetween(run, modeler);
        }
        return;
    }
    if (click == 0)
        return;
    if (run.cornerMode) { // the click that sizes the corner
        // Recomputed for the click's own position, as the last preview may belong to another one;
        // ShowOrTake keeps typed sizes.
        CornerSizesFromCursor(run, modeler, input.position);
        ApplyAtCorner(run, modeler);
        return;
    }
    if (run.picked == 2) { // the click that sizes the corner element
        if (!ValueFixed(run, modeler.View().CurrentToolValues()))
            SizesFromCursor(run, modeler, input.position);
        // Rebuilt here because ApplyBetween uses the element and trimmed segments stored in the
        // run, which may still be those of an earlier cursor position.
        BuildBetween(run);
        ApplyBetween(run, modeler);
        return;
    }
    GObject* object = input.objectId != 0 ? modeler.FindObjectById(input.objectId) : nullptr;
    if (!object || !input.segment.IsValid()) {
        modeler.View().SetClickCount(click - 1); // a click on nothing is not counted
        return;
    }
    const bool fixed = ValueFixed(run, modeler.View().CurrentToolValues());
    if (run.picked == 0) {
        const int kind = CornerPickKind(*object, input.position);
        if (kind == -1 && run.kind == CornerKind::Fillet) {
            modeler.View().EndTool(); // a loop clicked away from its corners has nothing to round
            return;
        }
        // Reached with 1 for any kind of corner and with -1 for chamfer and relief.
        if (kind != 0) {
            run.cornerMode = true;
            run.firstId = input.objectId;
            run.contour = CornerContour(*object, input.position);
            // Snaps to a real vertex, so a loop clicked in the middle of an edge is worked on at
            // the corner nearest to the click.
            run.corner = run.contour.NearestVertex(input.position);
            // With the size already fixed, this first click completes the corner.
            if (fixed) {
                ApplyAtCorner(run, modeler);
                return;
            }
            if (run.kind != CornerKind::Relief)
                InstallTrackingText(run, modeler);
            return;
        }
        TakeElement(input, run.firstPick, run.first, run.firstId);
        run.picked = 1;
        modeler.View().SetFirstReference(object);
        modeler.View().ShowPrompt(std::string(gTextCommandContour2.Text()));
        return;
    }
    TakeElement(input, run.secondPick, run.second, run.secondId);
    run.picked = 2;
    modeler.View().SetSecondReference(object);
    modeler.View().SetHoverDrawMode(2);
    // Both elements are known; from here on a click only supplies a position, so nothing needs to
    // be picked any more.
    modeler.SetPickFilter(0, 0);
    InstallTrackingText(run, modeler);
    modeler.View().ShowPrompt(std::string(gTextCommandPosition.Text()));
    // No third click is needed when the sizes are fixed. BuildBetween must run first, as
    // ApplyBetween only reads what it stored.
    if (fixed) {
        BuildBetween(run);
        ApplyBetween(run, modeler);
    }
}

void StartCornerTool(GKernova& modeler, ToolMode mode, CreationToolStarter starter, CornerKind kind) {
    BeginCreationTool(modeler, mode, starter);
    const std::shared_ptr<CornerRun> run = modeler.View().MakeToolState<CornerRun>();
    // Set before the run is installed, because both callbacks branch on the kind from their first
    // call.
    run->kind = kind;
    InstallToolRun(modeler, run, CornerEvent, CornerPreview);
    modeler.SetPickFilter(kCornerPickMask, 0);
    modeler.View().ShowPrompt(std::string(gTextCommandContour1.Text()));
}

} // namespace

// A pick exactly on an end does not show which side of a corner is meant, so it moves a tenth of
// the parameter range inwards. For t0 = 0 and t1 = 10, a pick on the start moves to 1 and one on
// the end to 9; other picks stay as they are.
GeoVec3 CornerPickPoint(const GeoVec3& pick, const GeoSeg& element) {
    const double length = element.t1 - element.t0;
    if (GeoVec3Equal(pick, element.StartPoint()))
        return element.PointAt(element.t0 + 0.1 * length);
    if (GeoVec3Equal(pick, element.EndPoint()))
        return element.PointAt(element.t0 + 0.9 * length);
    return pick;
}

void StartFilletTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartCornerTool(modeler, mode, StartFilletTool, CornerKind::Fillet);
    // The field opens with the remembered radius, so the last fillet's size is offered again.
    modeler.View().SetToolValues(
        ToolValues::Make({{0, std::string(gTextNumericRadius.Text()), -1, gFilletRadius}}));
}

void StartChamferTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartCornerTool(modeler, mode, StartChamferTool, CornerKind::Chamfer);
    // The entries are read back by field number, so their order has to match the field constants:
    // first length, angle, second length. The angle starts at 45 each time, while the lengths are
    // the remembered ones.
    modeler.View().SetToolValues(
        ToolValues::Make({{0, std::string(gTextNumericCham1.Text()), 1, gChamferLength},
                          {0, std::string(gTextNumericAngle.Text()), 1, 45.0},
                          {0, std::string(gTextNumericCham2.Text()), 1, gChamferSecondLength}}));
}

void StartReliefCornerTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    StartCornerTool(modeler, mode, StartReliefCornerTool, CornerKind::Relief);
    modeler.View().SetToolValues(
        ToolValues::Make({{0, std::string(gTextNumericRadius.Text()), -1, gCornerArcRadius}}));
}
