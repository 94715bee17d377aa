// The distance, length, radius and diameter tools.
#include <cmath>
#include <memory>
#include <numbers>

#include "drafting/dimensions/GDimArc.h"
#include "drafting/dimensions/GDimLin.h"
#include "model/ToolTexts.h"
#include "tools/DimensionToolSupport.h"
#include "tools/DimensionTools.h"
#include "tools/DraftToolCommon.h"

namespace {

// Builds distance, length, radius and diameter dimensions from clicks, with a live preview between
// them. Each public starter hands an event handler and a preview function to BeginDimTool, and
// both work on the same DimToolRun. The first clicks fill its store with segments, points and a
// direction; a later click builds the dimension at the text position and adds it to the drawing.
// Distance and length also need DimToolSetup after BeginDimTool, as it sets the direction and
// alignment that their handlers read. A dimension that can't be built ends the tool.
constexpr uint32_t kDistancePickFilter = 0x1e5fa26;
constexpr uint32_t kLengthPickFilter = 0x1f7f000;
constexpr uint32_t kCirclePickFilter = 0x1f42000;
// Marks the direction as still open and is not an angle to measure along. Fixed directions are
// stored in radians, such as 0 or pi/2 (about 1.571), so this value has to stay above
// kDimFreeDirectionLimit and the real angles must not exceed that limit.
constexpr double kFreeAngle = 20.0;

// The open or fixed state lives in directionAngle alone. Writing a real angle there is what
// freezes currentDirection for later LengthFor calls, and both DistanceEvent and LengthEvent rely
// on this when a click fixes the direction of a circle.
bool IsFreeDirection(const DimToolStore& store) {
    return store.directionAngle > kDimFreeDirectionLimit;
}

// The direction fixed by the command: zero (free), X (horizontal) or Y (vertical).
void DimToolSetup(DimToolStore& store, const GeoVec3& direction) {
    // X is tested first, so a direction with both parts set would count as horizontal. Only the
    // zero vector and the two unit vectors are passed in this code.
    if (direction.x != 0.0) {
        store.alignMode = kDimAlignHorizontal;
        store.directionAngle = 0.0;
    } else if (direction.y != 0.0) {
        store.alignMode = kDimAlignVertical;
        store.directionAngle = std::numbers::pi / 2.0;
    } else {
        store.alignMode = kDimAlignFree;
        store.directionAngle = kFreeAngle;
    }
    store.toolDirection = direction;
    store.currentDirection = direction;
    // The handlers test the curve pointer to learn whether an element was picked, so empty
    // segments here mean that nothing is picked yet.
    store.firstSegment = GeoSeg();
    store.secondSegment = GeoSeg();
}

// ---- Length ---------------------------------------------------------------------------------

// The length dimension of the first segment for the text at the point. While the direction is
// free it follows the segment (a circle: at right angles to the line from its centre to the
// text); once fixed it stays.
std::unique_ptr<GDimLen> LengthFor(DimToolRun& run, const GeoVec3& textPosition) {
    // Besides building the dimension, this updates currentDirection in the store while the
    // direction is free. Each call then starts again from toolDirection, so the result follows the
    // present text position and not the direction left by an earlier preview.
    DimToolStore& store = run.store;
    GeoVec3 direction = IsFreeDirection(store) ? store.toolDirection : store.currentDirection;
    GeoVec3 p1;
    GeoVec3 p2;
    // The call takes the direction as a starting value and hands back the one it measured along,
    // together with the measured points.
    const int found = GDimLenMeasuredPoints(store.firstSegment, textPosition, direction, p1, p2);
    const bool fullCircle = DimToolIsArcOrCircle(store.firstSegment) && store.firstSegment.IsClosed();
    // For a full circle the direction comes from the text position, so it is kept only if measured
    // points were found; otherwise the previous currentDirection stays. Other segments take it
    // over in any case.
    if ((!fullCircle || found > 0) && IsFreeDirection(store))
        store.currentDirection = direction;
    std::unique_ptr<GDimLen> length =
        GDimLen::FromSegment(store.firstSegment, textPosition, store.currentDirection, p2);
    if (length)
        length->SetAlign(store.alignMode);
    return length;
}

// Uses the same LengthFor as the final click, so the drawn preview and the added object come from
// the same calculation. DistancePreview calls it too, once the tool has switched to the length of
// the first segment.
void LengthPreview(DimToolRun& run, GKernova&, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position))
        return;
    const std::unique_ptr<GDimLen> length = LengthFor(run, DimToolFlat(input.position));
    DimToolDrawPreview(device, length.get());
}

void AddLength(DimToolRun& run, GKernova& modeler, const GeoVec3& textPosition) {
    const std::unique_ptr<GDimLen> length = LengthFor(run, textPosition);
    if (length)
        AddDraftObject(modeler, *length);
    else
        modeler.View().EndTool();
}

// After the segment: the guides of a circle's centre (and of an arc's end), the text next.
void AfterLengthSegment(GKernova& modeler, const GeoSeg& segment) {
    if (!DimToolIsArcOrCircle(segment))
        return;
    modeler.AddGuideCross(segment.Center());
    if (!segment.IsClosed())
        modeler.AddGuideThroughPoints(segment.Center(), segment.EndPoint(), "");
}

// ---- Distance -------------------------------------------------------------------------------

// The distance from the first click (its segment) to the second (its segment), text at T.
std::unique_ptr<GDimDist> DistanceFor(DimToolStore& store, const GeoVec3& textPosition) {
    const bool first = store.firstSegment.curve != nullptr;
    const bool second = store.secondSegment.curve != nullptr;
    const GeoVec3 direction = store.currentDirection;
    std::unique_ptr<GDimDist> distance;
    if (first && second) {
        distance = GDimDist::FromTwoSegments(store.firstSegment, store.point1, store.secondSegment,
                                             store.point2, textPosition, direction);
    } else if (first) {
        distance = GDimDist::FromSegmentAndPoint(store.firstSegment, store.point1, store.point2, textPosition,
                                                 direction);
    } else if (second) {
        distance = GDimDist::FromSegmentAndPoint(store.secondSegment, store.point2, store.point1,
                                                 textPosition, direction);
    } else {
        distance = GDimDist::FromTwoPoints(store.point2, store.point1, textPosition, direction);
    }
    if (distance)
        distance->SetAlign(store.alignMode);
    return distance;
}

void DistancePreview(DimToolRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (!GeoVec3IsValid(input.position) || modeler.View().ClickCount() < 1)
        return;
    DimToolStore& store = run.store;
    const GeoVec3 cursor = DimToolFlat(input.position);
    // Both clicks fell on the same element, so the length of that element is shown and the two
    // points no longer matter.
    if (run.lengthOfFirst) {
        LengthPreview(run, modeler, input, device);
        return;
    }
    // With both ends fixed, the cursor only moves the text. The points are set again on every call
    // because the branch for a single click leaves the cursor position in point2.
    if (modeler.View().ClickCount() >= 2) {
        store.point1 = store.firstClick;
        store.point2 = store.secondClick;
        const std::unique_ptr<GDimDist> distance = DistanceFor(store, cursor);
        DimToolDrawPreview(device, distance.get());
        return;
    }
    // After the first click: to the cursor, or to the curve under it.
    store.point1 = store.firstClick;
    store.point2 = cursor;
    // No text position exists yet, so the text is shown halfway: a first click at (0,0) and a
    // cursor at (10,4) put it at (5,2).
    const GeoVec3 middle = (store.point1 + store.point2) * 0.5;
    const GeoSeg under = SegmentUnderInput(modeler, input);
    std::unique_ptr<GDimDist> distance;
    // Hovering over the first segment itself is left out here, as there is no distance from an
    // element to itself; the preview then measures to the cursor.
    if (under.curve && PickIsOnCurve(under, input) && !under.Equals(store.firstSegment)) {
        GeoVec3 second = store.point2;
        distance = GDimDist::FromTwoSegments(store.firstSegment, store.point1, under, second, middle,
                                             store.currentDirection);
        // Shows the alignment that a second click on this line would choose, but sets it on the
        // preview only. The store must stay free, since the cursor may still move to another
        // element.
        if (distance && under.IsLine() && store.alignMode == kDimAlignFree)
            distance->SetAlign(kDimAlignNormalToSecond);
        else if (distance)
            distance->SetAlign(store.alignMode);
    } else {
        GeoVec3 first = store.point1;
        distance = store.firstSegment.curve
                       ? GDimDist::FromSegmentAndPoint(store.firstSegment, first, store.point2, middle,
                                                       store.currentDirection)
                       : GDimDist::FromTwoPoints(store.point1, store.point2, middle, store.currentDirection);
        if (distance)
            distance->SetAlign(store.alignMode);
    }
    DimToolDrawPreview(device, distance.get());
}

// The click number drives the steps: 1 takes the first end, 2 the second end or the switch to a
// length, and later clicks fix a direction or place the text. Clicks without a valid position
// change nothing.
void DistanceEvent(DimToolRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click <= 0 || !GeoVec3IsValid(input.position))
        return;
    DimToolStore& store = run.store;
    const GeoVec3 position = DimToolFlat(input.position);
    if (click == 1) {
        store.firstClick = position;
        const GeoSeg picked = SegmentUnderInput(modeler, input);
        // A click beside the curve leaves the segment empty, and the distance is then measured
        // from the clicked point.
        store.firstSegment = PickIsOnCurve(picked, input) ? picked : GeoSeg();
        // Only a free alignment is replaced, so the horizontal and vertical commands keep theirs.
        // As this also ends the free state, a line picked first takes precedence over a line
        // picked second.
        if (store.firstSegment.curve && store.firstSegment.IsLine() && store.alignMode == kDimAlignFree)
            store.alignMode = kDimAlignNormalToFirst;
        DimToolPrompt(modeler, gTextCommandDimseg2);
        return;
    }
    if (click == 2) {
        store.secondClick = position;
        const GeoSeg picked = SegmentUnderInput(modeler, input);
        const bool onCurve = picked.curve && PickIsOnCurve(picked, input);
        modeler.AddPickFilterBits(kDimPositionPickBits);
        // Picking the same element twice asks for its length. The flag is added to the alignment
        // with an OR, which keeps the bits already set by the command or the first click.
        if (onCurve && store.firstSegment.curve && picked.Equals(store.firstSegment)) {
            run.lengthOfFirst = true;
            store.alignMode |= kDimAlignSegmentLength;
            if (DimToolIsArcOrCircle(store.firstSegment)) {
                modeler.AddGuideCross(store.firstSegment.Center());
                DimToolPrompt(modeler, gTextCommandDimdir);
            } else {
                DimToolPrompt(modeler, gTextCommandDimpos);
            }
            return;
        }
        store.secondSegment = onCurve ? picked : GeoSeg();
        if (store.secondSegment.curve && store.secondSegment.IsLine() && store.alignMode == kDimAlignFree)
            store.alignMode = kDimAlignNormalToSecond;
        DimToolPrompt(modeler, gTextCommandDimpos);
        return;
    }
    if (run.lengthOfFirst) {
        // An arc or circle with a free direction needs four clicks: two on the element, one for
        // the direction and one for the text. Under the horizontal or vertical command the
        // direction is already fixed, and the third click places the text.
        if (click == 3 && DimToolIsArcOrCircle(store.firstSegment) && IsFreeDirection(store)) {
            // The direction of the circle's length is fixed first, the text placed next.
            LengthFor(run, position);
            store.directionAngle = GeoVec3AngleXY(store.currentDirection);
            DimToolPrompt(modeler, gTextCommandDimpos);
            return;
        }
        AddLength(run, modeler, position);
        return;
    }
    // The preview after the first click stores the cursor in point2, so both points are restored
    // from the real clicks before the final build.
    store.point1 = store.firstClick;
    store.point2 = store.secondClick;
    const std::unique_ptr<GDimDist> distance = DistanceFor(store, position);
    if (distance)
        AddDraftObject(modeler, *distance);
    else
        modeler.View().EndTool();
}

// Shared by the three distance commands, which differ only in the direction and in passing
// themselves as the starter. DimToolSetup comes last because the store belongs to the run that
// BeginDimTool returns.
void StartDistance(GKernova& modeler, ToolMode mode, DimToolStarter starter, const GeoVec3& direction) {
    GKernovaActivation active(modeler);
    const std::shared_ptr<DimToolRun> run = BeginDimTool(
        modeler, mode, starter, DistanceEvent, DistancePreview, kDistancePickFilter, gTextCommandDimseg1);
    DimToolSetup(run->store, direction);
}

// ---- Length tools ---------------------------------------------------------------------------

void LengthToolPreview(DimToolRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (modeler.View().ClickCount() >= 1 && run.store.firstSegment.curve)
        LengthPreview(run, modeler, input, device);
}

void LengthEvent(DimToolRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click <= 0 || !GeoVec3IsValid(input.position))
        return;
    DimToolStore& store = run.store;
    const GeoVec3 position = DimToolFlat(input.position);
    if (click == 1) {
        const GeoSeg picked = SegmentUnderInput(modeler, input);
        // A length needs an element, so a miss ends the tool, whereas the distance tool falls back
        // to the clicked point.
        if (!picked.IsValid()) {
            modeler.View().EndTool();
            return;
        }
        store.firstSegment = picked;
        store.currentDirection = store.toolDirection;
        modeler.AddPickFilterBits(kDimPositionPickBits);
        AfterLengthSegment(modeler, picked);
        DimToolPrompt(modeler, gTextCommandDimpos);
        return;
    }
    // For a full circle with a free direction this click only fixes the direction, and the next
    // one places the text. An open arc skips this step, and so does a circle for which no measured
    // points are found: the dimension is added at once.
    if (click == 2 && DimToolIsArcOrCircle(store.firstSegment) && store.firstSegment.IsClosed() &&
        IsFreeDirection(store)) {
        GeoVec3 direction = store.toolDirection;
        GeoVec3 p1;
        GeoVec3 p2;
        if (GDimLenMeasuredPoints(store.firstSegment, position, direction, p1, p2) > 0) {
            store.currentDirection = direction;
            store.directionAngle = GeoVec3AngleXY(direction);
            return;
        }
    }
    // Must be set before AddLength, as LengthFor copies alignMode into the new dimension.
    store.alignMode |= kDimAlignSegmentLength;
    AddLength(run, modeler, position);
}

void StartLength(GKernova& modeler, ToolMode mode, DimToolStarter starter, const GeoVec3& direction) {
    GKernovaActivation active(modeler);
    const std::shared_ptr<DimToolRun> run = BeginDimTool(
        modeler, mode, starter, LengthEvent, LengthToolPreview, kLengthPickFilter, gTextCommandDimseg);
    DimToolSetup(run->store, direction);
}

// ---- Radius and diameter --------------------------------------------------------------------

std::unique_ptr<GDimArc> ArcDimensionFor(bool diameter, const GeoSeg& circle, const GeoVec3& textPosition) {
    if (diameter)
        return GDimDia::FromCircle(circle, textPosition);
    return GDimRad::FromCircle(circle, textPosition);
}

// The kind is a template argument because the callbacks passed to BeginDimTool have a fixed
// parameter list with no place for it.
template <bool Diameter>
void ArcPreview(DimToolRun& run, GKernova& modeler, const InputPoint& input, GDevice* device) {
    if (modeler.View().ClickCount() < 1 || !run.store.firstSegment.curve || !GeoVec3IsValid(input.position))
        return;
    const std::unique_ptr<GDimArc> dimension =
        ArcDimensionFor(Diameter, run.store.firstSegment, DimToolFlat(input.position));
    DimToolDrawPreview(device, dimension.get());
}

template <bool Diameter>
void ArcEvent(DimToolRun& run, GKernova& modeler, const InputPoint& input, int click, ToolClick) {
    if (click <= 0 || !GeoVec3IsValid(input.position))
        return;
    DimToolStore& store = run.store;
    if (click == 1) {
        const GeoSeg picked = SegmentUnderInput(modeler, input);
        // Only an arc or circle has a radius, so any other pick ends the tool here and later
        // clicks can rely on firstSegment being round.
        if (!DimToolIsArcOrCircle(picked)) {
            modeler.View().EndTool();
            return;
        }
        store.firstSegment = picked;
        store.point1 = picked.Center();
        modeler.AddPickFilterBits(kDimPositionPickBits);
        DimToolPrompt(modeler, gTextCommandDimpos);
        return;
    }
    const std::unique_ptr<GDimArc> dimension =
        ArcDimensionFor(Diameter, store.firstSegment, DimToolFlat(input.position));
    if (dimension)
        AddDraftObject(modeler, *dimension);
    else
        modeler.View().EndTool();
}

} // namespace

// The zero vector leaves the direction free, so a picked line may set the alignment.
void StartDimDistTool(GKernova& modeler, ToolMode mode) {
    return StartDistance(modeler, mode, StartDimDistTool, GeoVec3{});
}

void StartDimDistHorizontalTool(GKernova& modeler, ToolMode mode) {
    return StartDistance(modeler, mode, StartDimDistHorizontalTool, gUnitX);
}

void StartDimDistVerticalTool(GKernova& modeler, ToolMode mode) {
    return StartDistance(modeler, mode, StartDimDistVerticalTool, gUnitY);
}

void StartDimLenTool(GKernova& modeler, ToolMode mode) {
    return StartLength(modeler, mode, StartDimLenTool, GeoVec3{});
}

// With the direction fixed along X from the start, a full circle takes two clicks instead of the
// three of the free command.
void StartDimLenHorizontalTool(GKernova& modeler, ToolMode mode) {
    return StartLength(modeler, mode, StartDimLenHorizontalTool, gUnitX);
}

void StartDimLenVerticalTool(GKernova& modeler, ToolMode mode) {
    return StartLength(modeler, mode, StartDimLenVerticalTool, gUnitY);
}

void StartDimRadTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    const std::shared_ptr<DimToolRun> run =
        BeginDimTool(modeler, mode, StartDimRadTool, ArcEvent<false>, ArcPreview<false>, kCirclePickFilter,
                     gTextCommandDimrad);
    // DimToolSetup isn't needed, since the arc handlers read neither direction nor alignment.
    // Clearing the segment keeps ArcPreview from drawing until a circle is picked.
    run->store.firstSegment = GeoSeg();
}

void StartDimDiaTool(GKernova& modeler, ToolMode mode) {
    GKernovaActivation active(modeler);
    const std::shared_ptr<DimToolRun> run =
        BeginDimTool(modeler, mode, StartDimDiaTool, ArcEvent<true>, ArcPreview<true>, kCirclePickFilter,
                     gTextCommandDimrad);
    run->store.firstSegment = GeoSeg();
}
