// The angle tool and the leader tools.
#include "tools/DimensionTools.h"

#include <memory>
#include <span>
#include <string>
#include <utility>

#include "drafting/dimensions/GDimAng.h"
#include "drafting/dimensions/GDimNote.h"
#include "kernel/GeoSegFactory.h"
#include "model/ToolTexts.h"
#include "tools/DimensionToolSupport.h"
#include "tools/DraftToolCommon.h"

namespace {

// Turns clicks and cursor moves into angle dimensions, reference arrows and reference lines. Each
// tool is a starter with an event function for clicks and a preview function for the cursor; both
// work on the same DimToolRun, whose store carries the picks from one click to the next. The
// previews build a temporary object from the store and the cursor, while the last click builds the
// object again from its own position and hands it to AddDraftObject, which also ends the tool.
constexpr uint32_t kAnglePickFilter = 0x1f23020;
// These bits are all contained in 0x1f23020, so setting this filter after the first line narrows
// the picks. kDimPositionPickBits is added to it once the second line is known.
constexpr uint32_t kSecondLinePickFilter = 0x21020;
// Half the length of the reference arrow's baseline.
constexpr double kBaselineHalf = 20.0;

// ---- Angle ----------------------------------------------------------------------------------

void AnglePreview(DimToolRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    // The curve test comes on top of the click count because everything below measures from the
    // first segment, which StartDimAngTool leaves empty.
    if (!GeoVec3IsValid(input.position) || modeler.View().ClickCount() < 1 || !run.store.firstSegment.curve)
        return;
    const DimToolStore& store = run.store;
    const GeoVec3 cursor = DimToolFlat(input.position);
    const bool reflex = DimToolShiftHeld(modeler);
    std::unique_ptr<GDimAng> angle;
    // An arc needs no second pick, so its angle follows the cursor right after the first click.
    // Two lines get their real angle only from the second click on.
    if (run.arcAngle) {
        angle = std::make_unique<GDimAng>(store.firstSegment, cursor, reflex);
    } else if (modeler.View().ClickCount() >= 2) {
        angle = std::make_unique<GDimAng>(store.firstSegment, store.point1, store.secondSegment, store.point2,
                                          cursor, reflex);
    } else {
        // The second leg towards the cursor, from the cursor's foot on the first line.
        const GeoVec3 foot = DimToolFlat(store.firstSegment.Curve().ClosestPoint(cursor));
        // A cursor on the first line is its own foot and would give a second leg without length or
        // direction. Otherwise the leg is perpendicular: with the first line along the x axis and
        // the cursor at (30, 20), the foot is (30, 0) and the preview shows a right angle.
        if (GeoVec3Equal(foot, cursor))
            return;
        angle = std::make_unique<GDimAng>(store.firstSegment, store.point1, GeoSegMakeLine(foot, cursor),
                                          cursor, cursor, reflex);
    }
    angle->SetName("ang");
    DimToolDrawPreview(device, angle.get());
}

void AngleEvent(DimToolRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click <= 0 || !GeoVec3IsValid(input.position))
        return;
    DimToolStore& store = run.store;
    const GeoVec3 position = DimToolFlat(input.position);
    // Must come before the tests of the click number: after an arc the second click already places
    // the text, and the branch for click 2 would look for a line there and end the tool.
    if (run.arcAngle) {
        GDimAng angle(store.firstSegment, position, DimToolShiftHeld(modeler));
        AddDraftObject(modeler, angle);
        return;
    }
    if (click == 1) {
        // SegmentUnderInput gives an empty segment for a click on a line's end or middle point, so
        // such a click ends the tool like a click on nothing.
        const GeoSeg picked = SegmentUnderInput(modeler, input);
        if (picked.curve && picked.IsLine()) {
            // The click point is kept with the line and both go to GDimAng, since two crossing
            // lines alone leave open which of their angles is meant.
            store.point1 = position;
            store.firstSegment = picked;
            modeler.SetPickFilter(kSecondLinePickFilter, 0);
            DimToolPrompt(modeler, gTextCommandDimlin2);
        } else if (DimToolIsArcOrCircle(picked) && !picked.IsClosed()) {
            const GeoVec3 centre = DimToolFlat(picked.Center());
            store.point1 = DimToolFlat(picked.StartPoint());
            store.point2 = DimToolFlat(picked.EndPoint());
            store.firstClick = centre;
            // Both directions run from the centre and keep the radius as their length: an arc
            // around (0, 0) from (10, 0) to (0, 10) stores (10, 0) and (0, 10).
            store.toolDirection = store.point1 - centre;
            store.currentDirection = store.point2 - centre;
            store.firstSegment = picked;
            run.arcAngle = true;
            modeler.AddPickFilterBits(kDimPositionPickBits);
            DimToolPrompt(modeler, gTextCommandDimpos);
        } else {
            modeler.View().EndTool(); // a full circle or no line
        }
        return;
    }
    if (click == 2) {
        const GeoSeg picked = SegmentUnderInput(modeler, input);
        // Only a line can be the second leg. Anything else ends the tool, and the first pick is
        // lost with it.
        if (!picked.curve || !picked.IsLine()) {
            modeler.View().EndTool();
            return;
        }
        store.point2 = position;
        store.secondSegment = picked;
        modeler.AddPickFilterBits(kDimPositionPickBits);
        DimToolPrompt(modeler, gTextCommandDimpos);
        return;
    }
    // Reached from the third click on, when both lines and their click points are stored. Shift is
    // read at this click, not at the earlier picks.
    GDimAng angle(store.firstSegment, store.point1, store.secondSegment, store.point2, position,
                  DimToolShiftHeld(modeler));
    AddDraftObject(modeler, angle);
}

// ---- Leaders --------------------------------------------------------------------------------

std::span<const GeoVec3> LeaderPoints(const DimToolStore& store, int count) {
    // The span refers to the store's own points and checks nothing: count must lie between 0 and
    // the size of leaderPoints, and the store must outlive the span.
    return std::span<const GeoVec3>(store.leaderPoints.data(), static_cast<size_t>(count));
}

// Draws just the leader with its two end marks, taken from the note's end styles, so LeaderFinish
// has to run on the note first.
void DrawNotePreview(GDevice* device, GDimNote& note) {
    if (!device)
        return;
    DimPreviewPen pen(*device);
    GDimNoteDrawLeader(*device, note.Points(), note.FirstEnd().marker, note.FirstEnd().size,
                       note.LastEnd().marker, note.LastEnd().size);
}

// The reference arrow: P0 and P1 the baseline, P2 the tip; the baseline end nearer to the tip
// becomes P1, which the leader leaves from.
void PlaceArrowTip(DimToolStore& store, const GeoVec3& tip) {
    store.leaderPoints[2] = tip;
    // With the baseline from (-20, 0) to (20, 0) and the tip at (-50, 30), the distances are about
    // 42 and 76, so the ends swap and the leader leaves from (-20, 0). The preview calls this at
    // every move, so the ends can swap back; equal distances leave them as they are.
    if (GeoVec3Distance(tip, store.leaderPoints[0]) < GeoVec3Distance(tip, store.leaderPoints[1]))
        std::swap(store.leaderPoints[0], store.leaderPoints[1]);
}

// The baseline end has neither a curve nor a free mark and stays bare. The tip gets a dot in free
// space, and an arrowhead or triangle when the target is a usable curve.
GDimNote ArrowNote(const DimToolStore& store, const GeoSeg& target) {
    GDimNote note(LeaderPoints(store, 3), {});
    LeaderFinish(note, false, target, true, GeoSeg());
    return note;
}

void RefArrowPreview(DimToolRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    DimToolStore& store = run.store;
    const GeoVec3 cursor = DimToolFlat(input.position);
    // Until the first click the bare baseline follows the cursor, 20 to each side: a cursor at
    // (100, 50) gives (80, 50) and (120, 50).
    if (modeler.View().ClickCount() < 1) {
        store.leaderPoints[0] = cursor - GeoVec3{kBaselineHalf, 0.0, 0.0};
        store.leaderPoints[1] = cursor + GeoVec3{kBaselineHalf, 0.0, 0.0};
        if (device) {
            DimPreviewPen pen(*device);
            GDimNoteDrawLeader(*device, LeaderPoints(store, 2), 0, 0.0, 0, 0.0);
        }
        return;
    }
    PlaceArrowTip(store, cursor);
    run.target = SegmentAtInput(modeler, input);
    GDimNote note = ArrowNote(store, run.target);
    DrawNotePreview(device, note);
}

void RefArrowEvent(DimToolRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click <= 0 || !GeoVec3IsValid(input.position))
        return;
    DimToolStore& store = run.store;
    const GeoVec3 position = DimToolFlat(input.position);
    if (click == 1) {
        store.leaderPoints[0] = position - GeoVec3{kBaselineHalf, 0.0, 0.0};
        store.leaderPoints[1] = position + GeoVec3{kBaselineHalf, 0.0, 0.0};
        for (int i = 0; i < 2; ++i) {
            modeler.AddGuideHorizontal(store.leaderPoints[static_cast<size_t>(i)]);
            modeler.AddGuideVertical(store.leaderPoints[static_cast<size_t>(i)]);
        }
        DimToolPrompt(modeler, gTextCommandPoint2);
        return;
    }
    // Tip and target are determined again from the click itself, so the result does not depend on
    // where the last preview was drawn.
    PlaceArrowTip(store, position);
    run.target = SegmentAtInput(modeler, input);
    const GeoVec3& p0 = store.leaderPoints[0];
    if (GeoVec3Equal(p0, store.leaderPoints[1]) || GeoVec3Equal(p0, store.leaderPoints[2])) {
        modeler.View().EndTool();
        return;
    }
    GDimNote note = ArrowNote(store, run.target);
    AddDraftObject(modeler, note);
}

// A leader that starts on a note or tolerance frame gets no free mark at its first end; one that
// starts in empty space gets a dot.
GDimNote LineNote(const DimToolStore& store, int count, const GeoSeg& target, bool lastMarked,
                  const GeoSeg& firstSegment) {
    GDimNote note(LeaderPoints(store, count), {});
    LeaderFinish(note, !store.leaderStartsOnSymbol, target, lastMarked, firstSegment);
    return note;
}

void RefLinePreview(DimToolRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    DimToolStore& store = run.store;
    // The cursor takes the slot after the last clicked point, so at least one point must exist and
    // a slot must be left below kLeaderMaxPoints.
    if (!GeoVec3IsValid(input.position) || store.leaderCount < 1 || store.leaderCount >= kLeaderMaxPoints)
        return;
    run.target = SegmentAtInput(modeler, input);
    // leaderCount stays unchanged, so this point is provisional: the next move or click overwrites
    // it.
    store.leaderPoints[static_cast<size_t>(store.leaderCount)] = DimToolFlat(input.position);
    // The preview passes no first segment, so the first end shows a dot or nothing. The finished
    // note is given store.firstSegment and can carry an arrowhead or triangle there.
    GDimNote note =
        LineNote(store, store.leaderCount + 1, run.target, !PickedToleranceOrNote(modeler, input), GeoSeg());
    DrawNotePreview(device, note);
}

void AddGuidesAt(GKernova& modeler, const GeoVec3& point) {
    modeler.AddGuideHorizontal(point);
    modeler.AddGuideVertical(point);
}

void RefLineEvent(DimToolRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click <= 0 || !GeoVec3IsValid(input.position))
        return;
    DimToolStore& store = run.store;
    const GeoVec3 position = DimToolFlat(input.position);
    // The stored count, not the click number, decides that this is the first point. What lies
    // under it is saved now because the first end's mark is worked out only when the leader is
    // finished.
    if (store.leaderCount < 1) {
        store.leaderPoints[0] = position;
        store.firstSegment = SegmentAtInput(modeler, input);
        store.leaderCount = 1;
        store.leaderStartsOnSymbol = PickedToleranceOrNote(modeler, input);
        AddGuidesAt(modeler, position);
        DimToolPrompt(modeler, gTextCommandPointNext);
        return;
    }
    const int count = store.leaderCount;
    const GeoVec3 previous = store.leaderPoints[static_cast<size_t>(count - 1)];
    const bool onSymbol = PickedToleranceOrNote(modeler, input);
    run.target = SegmentAtInput(modeler, input);
    bool ends = false;
    if (GeoVec3Equal(position, previous)) {
        ends = true; // the second click of a double click adds no point
    } else {
        store.leaderPoints[static_cast<size_t>(count)] = position;
        store.leaderCount = count + 1;
        // Guide points are numbered by their place in the leader: with one point stored, this
        // click is number 2.
        modeler.AddGuidePoint(position, std::string(gTextNameControl.Text()) + std::to_string(count + 1));
        AddGuidesAt(modeler, position);
        // Tested after the point is stored, so the ending click belongs to the leader: with 29
        // points stored, the next one makes 30 and finishes it.
        ends = onSymbol || store.leaderCount >= kRefLineMaxPoints ||
               GeoVec3Equal(position, store.leaderPoints[0]) || run.target.IsValid();
    }
    if (!ends)
        return;
    // A last point on a note or tolerance frame gets no free mark. A leader ended in empty space
    // by a double click gets a dot.
    GDimNote note = LineNote(store, store.leaderCount, run.target, !onSymbol, store.firstSegment);
    AddDraftObject(modeler, note);
}

} // namespace

void StartDimAngTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    const std::shared_ptr<DimToolRun> run = BeginDimTool(modeler, mode, StartDimAngTool, AngleEvent,
                                                         AnglePreview, kAnglePickFilter, gTextCommandDimlin1);
    // The run exists only once BeginDimTool returns, so the segments are cleared here.
    // AnglePreview relies on an empty first segment to draw nothing.
    run->store.firstSegment = GeoSeg();
    run->store.secondSegment = GeoSeg();
}

void StartRefArrowTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    BeginDimTool(modeler, mode, StartRefArrowTool, RefArrowEvent, RefArrowPreview,
                 kPickGeometryAndAnnotations, gTextCommandPoint1);
}

void StartRefLineTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    const std::shared_ptr<DimToolRun> run =
        BeginDimTool(modeler, mode, StartRefLineTool, RefLineEvent, RefLinePreview,
                     kPickGeometryAndAnnotations, gTextCommandPoint1);
    // A count of zero makes the next click the first point and keeps RefLinePreview from drawing
    // until then.
    run->store.leaderCount = 0;
}
