// The circular cap form: outline, handles, guides and drawing.
#include "shapes/GCirCap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "shapes/FormGeometry.h"

// Builds the region between an arc and its chord, and lets the user reshape it by four handles.
// The arc is the one stored shape: point edits and handle drags turn it into start, middle and end
// points, change those, fit a new arc through them and then rebuild the outline. Whoever changes
// the arc has to call BuildShape afterwards, since the region does not follow by itself. Guides
// and drag feedback are worked out from the same three points.
GCirCap::GCirCap(std::string_view name) : GObjectClass(name) {}

GCirCap::GCirCap(const GeoVec3& first, const GeoVec3& middle, const GeoVec3& end, std::string_view name)
    : GObjectClass(name) {
    SetArcThrough(first, middle, end);
    BuildShape();
}

GCirCap::GCirCap(const GCirCap& other) : GObjectClass(other) {
    BuildShape();
}

void GCirCap::SetArcThrough(const GeoVec3& start, GeoVec3 middle, const GeoVec3& end) {
    GeoNudgeCollinearMiddle(start, middle, end);
    arc = GeoSegMakeFlatArc3P(start, middle, end);
}

GCirCap::Points GCirCap::GetPoints() const {
    // The middle is taken halfway in the arc's parameter, so after a drag of the middle handle it
    // need not be the point that was dragged to.
    return {arc.StartPoint(), arc.PointAt(0.5 * (arc.t0 + arc.t1)), arc.EndPoint()};
}

void GCirCap::SetPoints(const Points& points) {
    SetArcThrough(points.start, points.middle, points.end);
    BuildShape();
}

void GCirCap::BuildShape() {
    // Without a circular arc, as after construction by name alone, nothing is rebuilt and the
    // region stays as it was.
    if (!arc.IsCircle())
        return;
    MarkChanged();
    const GeoSeg ccw = CounterClockwiseArc();
    // The chord runs from the arc's end back to its start, which closes the loop in the arc's
    // counter-clockwise sense.
    const std::array<GeoSeg, 2> chain{ccw, GeoSegMakeLine(ccw.EndPoint(), ccw.StartPoint())};
    SetRegionFromOutline(GeoSegMakeCompound(chain));
}

int GCirCap::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    const Points points = GetPoints();
    const std::array<GeoVec3, kHandleCount> all{points.start, points.middle, points.end, arc.Center()};
    const size_t count = std::min<size_t>(out.size(), kHandleCount);
    // A shorter span gets the first handles only. The order must match the cases in TrackHandle.
    std::copy_n(all.begin(), count, out.begin());
    return static_cast<int>(count);
}

void GCirCap::TrackHandle(const GHandleDrag& drag) {
    if (activeHandle < kFormHandleDrag)
        return;
    const GeoVec3 m = drag.inputPoint;
    Points points = GetPoints();
    // A dragged end keeps the cap's height over the middle of the new chord, on the side where
    // the arc was.
    const auto keepHeight = [&](const GeoVec3& newStart, const GeoVec3& newEnd) {
        // The cross product's length over the chord length is the height, its sign the side. With
        // start (0, 0), middle (2, 1) and end (4, 0) the height is 4 / 4 = 1 on the left; dragging
        // the end to (0, 6) puts the middle at (0, 3) + (-1, 0) = (-1, 3).
        const GeoVec3 chord = points.end - points.start;
        const double chordLength = GeoVec3Length(chord);
        const GeoVec3 fromStart = points.middle - points.start;
        const double side = GeoVec3Cross(chord, fromStart).z < 0.0 ? -1.0 : 1.0;
        const double height = chordLength > GeoLengthFloor()
                                  ? GeoVec3Length(GeoVec3Cross(chord, fromStart)) / chordLength
                                  : 0.0;
        const GeoVec3 left = GeoVec3Normalized(GeoVec3Cross(gUnitZ, newEnd - newStart));
        return GeoVec3Midpoint(newStart, newEnd) + left * (side * height);
    };
    switch (activeHandle - kFormHandleDrag) {
    case 0:
        // The middle has to be set before the end point moves: keepHeight reads the old chord from
        // points, and would otherwise measure the height against the new one.
        points.middle = keepHeight(m, points.end);
        points.start = m;
        break;
    case 1:
        points.middle = m;
        break;
    case 2:
        points.middle = keepHeight(points.start, m);
        points.end = m;
        break;
    case 3: {
        const GeoVec3 shift = m - arc.Center();
        if (IsLocked())
            return;
        // The points were read before this move, so adding the shift below applies it once, and
        // the arc fitted after the switch replaces whatever the move left in it.
        MoveUnlessFrozen(shift);
        points.start += shift;
        points.middle += shift;
        points.end += shift;
        break;
    }
    default:
        return;
    }
    SetArcThrough(points.start, points.middle, points.end);
    BuildShape();
}

void GCirCap::BuildGuides(GEditGuideContext& context) {
    if (!context.container)
        return;
    GModelContainer& container = *context.container;
    auto* modeler = dynamic_cast<GKernova*>(&container);
    if (activeHandle >= kFormHandleDrag && modeler) {
        const Points points = GetPoints();
        modeler->AddGuideThroughPoints(points.start, points.end, gTextSnapAlign.Text());
        // Dragging the middle changes the arc, so the present circle is offered as a guide; other
        // handles get the line through the middle parallel to the chord.
        if (activeHandle == kFormHandleDrag + 1 && arc.IsCircle())
            modeler->AddGuideCircle(arc.Radius(), arc.Center(), gTextSnapCirc.Text());
        else
            container.AddGuideStraight(points.middle, points.end - points.start, gTextSnapAlign.Text());
    }
    container.AddGuidesAtInput(context);
    ClearGuideToolValues(container);
}

void GCirCap::Draw(GDevice& device) {
    GArea::Draw(device);
    if (!PointsShown(device))
        return;
    DrawPoints(device);
    DrawHandleFeedback(device);
}

void GCirCap::DrawHandleFeedback(GDevice& device) {
    const Points points = GetPoints();
    switch (GetDraggedHandle().index) {
    case 0:
        DrawHandleMarks(device, points.start, points.end - points.start, HandleMarks::ArrowAndSymbol);
        break;
    case 1:
        // The direction points from the chord to the arc, the way the cap grows higher.
        DrawHandleMarks(device, points.middle, points.middle - GeoVec3Midpoint(points.start, points.end),
                        HandleMarks::Symbol);
        break;
    case 2:
        DrawHandleMarks(device, points.end, points.start - points.end, HandleMarks::ArrowAndSymbol);
        break;
    default:
        break;
    }
}
