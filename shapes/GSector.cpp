// The sector form: outline, handles, guides and drawing.
#include "shapes/GSector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "kernel/GeoPlane.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"

// Keeps a pie slice as a single arc and derives the rest from it: the closed outline, the handle
// points and the drawn marks. SetPoints and TrackHandle change the arc first and then run
// BuildShape, which closes it with two lines to the centre. The order of the points from
// GetCharacteristicPoints is the handle numbering that TrackHandle, BuildGuides and
// DrawHandleFeedback rely on, so these must change together. A drag copies the old arc's points
// into locals, alters those and makes a new arc from them.
GSector::GSector(std::string_view name) : GObjectClass(name) {}

GSector::GSector(const GeoVec3& centre, const GeoVec3& start, const GeoVec3& end, const GeoVec3& normal,
                 std::string_view name)
    : GObjectClass(name) {
    arc = GeoSegMakeArcCenterStartEnd(centre, start, end, normal);
    BuildShape();
}

GSector::GSector(const GSector& other) : GObjectClass(other) {
    BuildShape();
}

GSector::Points GSector::GetPoints() const {
    return {arc.Center(), arc.StartPoint(), arc.EndPoint(), arc.CarrierPlane().normal};
}

void GSector::SetPoints(const Points& points) {
    if (GeoPointsCollinear(points.centre, points.start, points.end))
        arc = GeoSegMakeLine(points.centre, points.start);
    else
        arc = GeoSegMakeArcCenterStartEnd(points.centre, points.start, points.end, points.normal);
    BuildShape();
}

void GSector::BuildShape() {
    const GeoVec3 centre = arc.Center();
    if (!arc.IsCircle() || !GeoVec3IsValid(centre))
        return;
    if (arc.Length() < GeoFineTolerance())
        return;
    // Placed after both guards, so a rejected arc does not mark the form as changed.
    MarkChanged();
    // Both lines take their ends from this arc and not from the stored one, so the three pieces
    // join end to end whichever way the stored arc turns.
    const GeoSeg ccw = CounterClockwiseArc();
    const std::array<GeoSeg, 3> chain{GeoSegMakeLine(centre, ccw.StartPoint()), ccw,
                                      GeoSegMakeLine(ccw.EndPoint(), centre)};
    SetRegionFromOutline(GeoSegMakeCompound(chain));
}

int GSector::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    const double middle = 0.5 * (arc.t0 + arc.t1);
    std::array<GeoVec3, kHandleCount> points;
    size_t count = 0;
    if (arc.IsCircle()) {
        const GeoVec3 centre = arc.Center();
        points = {centre,
                  arc.StartPoint(),
                  arc.EndPoint(),
                  arc.PointAt(middle),
                  GeoVec3Midpoint(centre, arc.StartPoint()),
                  GeoVec3Midpoint(centre, arc.EndPoint())};
        count = kHandleCount;
    } else {
        // For the straight segment from SetPoints, slots 0 and 1 are still the centre and the
        // start. The two origins just fill the array; the count of 4 keeps them from being
        // reported.
        points = {arc.StartPoint(), arc.EndPoint(), arc.EndPoint(), arc.PointAt(middle), gOrigin, gOrigin};
        count = 4;
    }
    count = std::min(count, out.size());
    std::copy_n(points.begin(), count, out.begin());
    return static_cast<int>(count);
}

void GSector::TrackHandle(const GHandleDrag& drag) {
    if (activeHandle < kFormHandleDrag)
        return;
    const GeoVec3 m = drag.inputPoint;
    GeoVec3 centre = arc.Center();
    if (!GeoVec3IsValid(centre))
        return;
    GeoVec3 start = arc.StartPoint();
    GeoVec3 end = arc.EndPoint();
    const GeoVec3 middle = arc.PointAt(0.5 * (arc.t0 + arc.t1));
    GeoVec3 normal = arc.CarrierPlane().normal;
    double radius = arc.IsCircle() ? arc.Radius() : GeoVec3Distance(centre, start);
    // Keeps the division below away from zero when the arc has shrunk to a point.
    if (radius < GeoFineTolerance())
        radius = 2.0 * gTolerance;
    // Length over radius is the swept angle before the drag: radius 10 and length 12 give 1.2,
    // below a quarter turn (1.571), so narrow; length 20 gives 2, so wide.
    const bool narrow = arc.Length() / radius < 0.5 * std::numbers::pi;
    const auto onRay = [&](const GeoVec3& point, double length) {
        return centre + GeoVec3Normalized(point - centre) * length;
    };
    switch (activeHandle - kFormHandleDrag) {
    case 0: {
        // The locals were read before the move, so they need the shift too; the new arc is made
        // from them.
        const GeoVec3 shift = m - centre;
        MoveUnlessFrozen(shift);
        centre += shift;
        start += shift;
        end += shift;
        break;
    }
    case 1:
        start = m;
        break;
    case 2:
        end = m;
        // The start moves out to the dragged end's distance so that both lie on one circle: about
        // (0, 0), a start at (5, 0) and an end dragged to (0, 8) put the start at (8, 0).
        radius = GeoVec3Distance(centre, m);
        start = onRay(start, radius);
        break;
    case 3: {
        radius = GeoVec3Distance(centre, m);
        start = onRay(start, radius);
        end = onRay(end, radius);
        // Both ends turn by the angle the pointer has moved from the old middle, which keeps the
        // sweep: a middle at 45 degrees dragged to 60 turns both by 15.
        const double turn = GeoVec3AngleXY(m - centre) - GeoVec3AngleXY(middle - centre);
        const GeoGrd axis(centre, gUnitZ);
        GeoVec3RotateAboutAxis(start, turn, axis);
        GeoVec3RotateAboutAxis(end, turn, axis);
        break;
    }
    case 4:
        // On the centre the pointer gives no direction, so the start stays. Elsewhere just the
        // angle follows the pointer and the radius is kept.
        if (!GeoVec3Equal(m, centre))
            start = onRay(m, radius);
        break;
    case 5:
        if (!GeoVec3Equal(m, centre))
            end = onRay(m, radius);
        break;
    default:
        break;
    }
    // A narrow arc takes its turning sense from the points; a wide one keeps its own.
    const GeoVec3 across = GeoVec3Normalized(GeoVec3Cross(start - centre, end - centre));
    // The cross product points to the side of the shorter turn. With the end at 30 degrees and the
    // start dragged from 0 to 50, the sense flips and the slice spans 20 degrees, not 340. The
    // length test rejects a vanishing product, which has no direction.
    if (narrow && GeoVec3Length(across) > 0.5)
        normal = across;
    // Coinciding directions leave the sweep undecided, so the previous arc stays and is built
    // again.
    if (!GeoVec3NearlyEqual(GeoVec3Normalized(start - centre), GeoVec3Normalized(end - centre)))
        arc = GeoSegMakeArcCenterStartEndSnap(centre, start, end, normal);
    BuildShape();
}

void GSector::BuildGuides(GEditGuideContext& context) {
    if (!context.container)
        return;
    GModelContainer& container = *context.container;
    auto* modeler = dynamic_cast<GKernova*>(&container);
    const int code = activeHandle - kFormHandleDrag;
    // The code is negative when no handle is being dragged. The guides along the two radii need a
    // GKernova container; other containers get just the guides at the input point below.
    if (code >= 0 && modeler && arc.IsCircle()) {
        const GeoVec3 centre = arc.Center();
        modeler->AddGuideThroughPoints(centre, arc.StartPoint(), gTextSnapAlign.Text());
        modeler->AddGuideThroughPoints(centre, arc.EndPoint(), gTextSnapAlign.Text());
        if (code == 1 || code == 2)
            modeler->AddGuideCircle(arc.Radius(), centre, gTextSnapCirc.Text());
        else if (code == 4 || code == 5)
            modeler->AddGuideCircle(0.5 * arc.Radius(), centre, gTextSnapCirc.Text());
    }
    container.AddGuidesAtInput(context);
    ClearGuideToolValues(container);
}

void GSector::Draw(GDevice& device) {
    GArea::Draw(device);
    if (!PointsShown(device))
        return;
    DrawPoints(device);
    DrawHandleFeedback(device);
}

void GSector::DrawHandleFeedback(GDevice& device) {
    // Only an arc on a circle has the centre and ray handles the marks refer to.
    if (!arc.IsCircle())
        return;
    // Slot 0 of the points is the centre, so dragging the centre itself shows its symbol and no
    // further marks.
    const DraggedHandle handle = GetDraggedHandle();
    const GeoVec3& centre = handle.points[0];
    const GeoVec3& at = handle.point;
    DrawHandlePointSymbol(device, centre);
    if (handle.index == 1 || handle.index == 2)
        DrawHandleMarks(device, at, at - centre, HandleMarks::Symbol);
    else if (handle.index == 3)
        DrawHandleMarks(device, at, centre - at, HandleMarks::ArrowAndSymbol);
    else if (handle.index >= 4)
        DrawHandleMarks(device, at, centre - at, HandleMarks::Arrow);
}
