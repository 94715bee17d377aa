// Editing leads in the drawing: picking one of the four handles, dragging it (with the angle and
// tangent constructions that turn a dragged point of a beam lead into its angle, length and
// radius), ending a drag with the check for a second lead on the same contour piece, and the
// symbols the leads draw.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "cnc/GCNCKernova.h"
#include "cnc/GCNCLead.h"
#include "cnc/GCNCLeadGeometry.h"
#include "cnc/GCNCMill.h"
#include "cncconfig/CNCUndefined.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GPickHits.h"
#include "model/ProgramOptions.h"

namespace {

// Turns picks and drags into lead parameters and draws the result. Pick leaves the hit handle's
// number in activeHandle, which BuildGuides, TrackHandle, TrackKindHandle and ApplyHandle then
// read. A drag step finds the contour piece, lets the kind of lead convert the dragged point into
// its own lengths, offsets or angles, and rebuilds. The first step also keeps the old position,
// which ApplyHandle needs if it refuses the drop. Beam leads go through LeadArcCircle,
// LeadArcTangentPoint and LeadAngle, which depend on one shared convention for where the circle
// starts.
double Fine() {
    return 0.01 * gTolerance;
}

// The length along the path from its start to its point nearest q.
double LengthToNearest(const GeoSeg& path, const GeoVec3& q) {
    // When q is nearest the path's start, the part has no extent; an invalid part counts as length
    // 0.
    GeoSeg part;
    path.SubSegment(path.t0, path.NearestParameter(q), part);
    return part.IsValid() ? part.Length() : 0.0;
}

// The coordinates of q in the frame at `origin` with X along the tangent and Y along
// normal x tangent.
GeoVec3 LocalXY(const GeoVec3& q, const GeoVec3& origin, const GeoVec3& tangent, const GeoVec3& normal) {
    // The tangent must not be parallel to the normal, or the cross product gives no Y direction.
    // Height above the plane is dropped.
    const GeoVec3 x = GeoVec3Normalized(tangent);
    const GeoVec3 y = GeoVec3Normalized(GeoVec3Cross(normal, x));
    return {GeoVec3Dot(q - origin, x), GeoVec3Dot(q - origin, y), 0.0};
}

// The contour piece a drag works on: the set's nearest piece to the point, or a line along +X
// through it without a set.
GeoSeg DragPiece(const GCNCSet* set, const GeoVec3& near) {
    return GCNCSetNearestSegmentOrLine(set, near);
}

} // namespace

// ---- Constructions ---------------------------------------------------------------------------

double LeadAngle(const GeoVec3& v, const GeoVec3& t, const GeoVec3& normal) {
    const GeoVec3 vn = GeoVec3Normalized(v);
    const GeoVec3 tn = GeoVec3Normalized(t);
    // Rounding can push a product of unit vectors just past 1, where asin and acos give NaN, hence
    // the clamps.
    const double s = std::asin(std::clamp(GeoVec3Dot(normal, GeoVec3Cross(vn, tn)), -1.0, 1.0));
    const double c = std::acos(std::clamp(GeoVec3Dot(vn, tn), -1.0, 1.0));
    // The arcsine carries the sign of the turn but folds beyond 90 degrees; the arccosine reaches
    // 180 but has no sign. Comparing them tells the cases apart: at -30 degrees they are -30 and
    // 30, sum 0, so the result is 0; at 30 both are 30, so s is returned; at 120 they are 60 and
    // 120, neither test matches and the result is pi/2.
    if (std::fabs(c + s) < Fine())
        return 0.0;
    if (std::fabs(c - s) > Fine())
        return 0.5 * std::numbers::pi;
    return s;
}

GeoKrs LeadArcCircle(bool leadIn, const GeoVec3& normal, double radius, const GeoSeg& toolPath, double at) {
    const GeoVec3 p = LeadPathPointAt(toolPath, at);
    const GeoVec3 t = LeadPathTangentAt(toolPath, at);
    const GeoVec3 n = GeoVec3Normalized(GeoVec3Cross(normal, t));
    // With the tangent along +X and the normal along +Z, a lead-in circle starts at 45 degrees and
    // p lies at 270, which is 225 degrees or 1.25 pi r further on. A lead-out starts at 135
    // degrees, so p comes after 0.75 pi r.
    const GeoVec3 start = GeoVec3Normalized(leadIn ? n + t : n - t) * radius;
    return GeoKrs(p + n * radius, normal, start);
}

GeoVec3 LeadArcTangentPoint(bool leadIn, const GeoKrs& circle, const GeoVec3& q) {
    // The bounds of the clamp below are multiples of r, and a negative r would put the lower one
    // above the upper.
    const double r = std::fabs(circle.radius);
    const GeoVec3 onPlane = q - circle.normal * GeoVec3Dot(q - circle.center, circle.normal);
    GeoVec3 touch = q;
    if (GeoVec3Distance(q, circle.center) > r + Fine()) {
        // A point off the plane can be farther than r from the centre while its projection lies
        // inside the circle, where no tangent exists.
        touch = GeoVec3Distance(onPlane, circle.center) < r - Fine()
                    ? gUndefinedPoint
                    : circle.TangentPointFromPoint(onPlane, !leadIn);
        // No tangent: the point of the quarter arc nearest the dragged point instead.
        if (!GeoVec3IsValid(touch))
            touch = onPlane;
    }
    // The quarter arc is centred on pi r, diametrically opposite the circle's start. The jump of
    // the parameter is therefore farthest from the arc, and clamping picks the nearer end. For r =
    // 10 the range is about 23.56 to 39.27.
    const double u =
        std::clamp(circle.ClosestParameter(touch), 0.75 * std::numbers::pi * r, 1.25 * std::numbers::pi * r);
    return circle.PointAt(u);
}

// ---- Picking ---------------------------------------------------------------------------------

GObject* GCNCLead::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (!IsDisplayed() || !GObjectIsShownAndDrawable(this) || !MatchesFilter(record.filterMask))
        return nullptr;
    activeHandle = 0;
    const double toPosition = pickLine.DistanceTo(position);
    GeoVec3 onPath = position;
    const double toPath = path.IsValid() ? path.DistanceToCurve(pickLine, onPath) : gInfinite;
    const double d = std::min(toPosition, toPath);
    // Only the position and the path decide whether the lead is hit; the other handles merely
    // refine a hit.
    if (!(tolerance > d))
        return nullptr;
    const double w = record.pickUnit;
    // A handle wins if it is less than one pick unit farther away than the path. With a unit of 2
    // and the path at 1, an entry point at 2.5 is still taken, since 2.5 < 3. The first match in
    // the chain below wins, not the nearest one.
    const double e = w + toPath;
    GeoVec3 snap = onPath;
    // A hit on the path away from every handle keeps handle 1, so dragging there moves the
    // position, while the snap point stays on the path.
    activeHandle = 1;
    if (e > toPosition) {
        snap = position;
    } else if (e > pickLine.DistanceTo(inPoint)) {
        snap = inPoint;
        activeHandle = 2;
    } else if (CNCIsDefined(overlap) && e > pickLine.DistanceTo(exitPoint)) {
        snap = exitPoint;
        activeHandle = 3;
    } else if (exitOn && e > pickLine.DistanceTo(outPoint)) {
        snap = outPoint;
        activeHandle = 4;
    }
    HitListInsert(record, this, d - 0.5 * w, snap);
    return this;
}

GObject* GCNCBegin::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    if (!IsDisplayed() || !GObjectIsShownAndDrawable(this) || !MatchesFilter(record.filterMask))
        return nullptr;
    activeHandle = 0;
    // The entry point also counts as a hit, but the handle and the snap point are those of the
    // position in either case.
    const double d = std::min(pickLine.DistanceTo(position), pickLine.DistanceTo(inPoint));
    if (!(tolerance > d))
        return nullptr;
    activeHandle = 1;
    HitListInsert(record, this, d - 0.5 * record.pickUnit, position);
    return this;
}

void GCNCLead::BuildGuides(GEditGuideContext& context) {
    auto* modeler = dynamic_cast<GKernova*>(context.container);
    if (!modeler)
        return;
    // Handles 1 and 3 slide along the contour, so they pick on outlines; 2 and 4 are placed
    // freely.
    if (activeHandle == 1 || activeHandle == 3)
        modeler->SetPickFilter(kPickOutlines, 0);
    else if (activeHandle == 2 || activeHandle == 4)
        modeler->SetPickFilter(0, 0);
}

// ---- Dragging --------------------------------------------------------------------------------

void GCNCLead::TrackHandle(const GHandleDrag& drag) {
    const GeoVec3 q = drag.inputPoint;
    if (!GeoVec3IsValid(q))
        return;
    // Later steps overwrite position, so only the first one may record the origin. ApplyHandle
    // clears the flag for the next drag.
    if (!dragging_) {
        dragging_ = true;
        dragOrigin_ = position;
    }
    const GCNCSet* set = GCNCSetOwning(this);
    // The position may move over to another contour piece during the drag. The other handles must
    // stay on the piece the lead already belongs to, however far the pointer strays.
    const bool searchNearDrag = activeHandle == 1 || GObjectAs<GCNCBegin>(this);
    const GeoSeg piece = DragPiece(set, searchNearDrag ? q : position);
    GeoVec3 normal = gUnitZ;
    const GeoSeg toolPath = ToolPathPiece(set, piece, normal);
    if (activeHandle == 1)
        position = piece.IsValid() ? piece.NearestPoint(q) : q;
    else
        TrackKindHandle(q, toolPath, normal);
    Rebuild();
}

void GCNCMillLead::TrackKindHandle(const GeoVec3& q, const GeoSeg& toolPath, const GeoVec3& normal) {
    switch (activeHandle) {
    case 2: {
        inPoint = q;
        // X runs along the cut, so a lead-in lies at negative X. A point at (-5, 3) gives length 5
        // and offset 3; one at (2, -1) lies ahead and on the other side, and gives 0 for both.
        const GeoVec3 local = LocalXY(q, startPoint, toolPath.StartTangent(), normal);
        lenIn = local.x < 0.0 ? -local.x : 0.0;
        offIn = local.y > 0.0 ? local.y : 0.0;
        break;
    }
    case 3:
        overlap = LengthToNearest(toolPath, q);
        break;
    case 4: {
        outPoint = q;
        // The tool leaves the contour at the end of the overlap, so the direction is taken there;
        // an overlap not above the tolerance uses the start.
        const GeoVec3 tangent = LeadPathTangentAt(toolPath, overlap > gTolerance ? overlap : 0.0);
        const GeoVec3 local = LocalXY(q, exitPoint, tangent, normal);
        lenOut = std::max(local.x, 0.0);
        offOut = std::max(local.y, 0.0);
        break;
    }
    default:
        break;
    }
}

void GCNCBeamLead::TrackKindHandle(const GeoVec3& q, const GeoSeg& toolPath, const GeoVec3& normal) {
    // The tests against Fine() below would take a negative radius for a lead without an arc.
    radIn = std::fabs(radIn);
    radOut = std::fabs(radOut);
    switch (activeHandle) {
    case 2: {
        inPoint = q;
        const GeoVec3 tangent = toolPath.TangentNearPoint(startPoint);
        if (radIn < Fine()) {
            angIn = LeadAngle(startPoint - q, tangent, normal);
            lenIn = GeoVec3Distance(q, startPoint);
        } else {
            const GeoVec3 m = LeadArcTangentPoint(true, LeadArcCircle(true, normal, radIn, toolPath, 0.0), q);
            angIn = LeadAngle(m - q, tangent, normal);
            // The length covers the straight part and the arc. With a radius of 10, a quarter turn
            // and a straight part of 20 it is 20 + 15.71 = 35.71.
            lenIn = GeoVec3Distance(m, q) + std::fabs(angIn * radIn);
        }
        if (symmetry) {
            angOut = angIn;
            lenOut = lenIn;
            radOut = radIn;
        }
        break;
    }
    case 3: {
        const double length = toolPath.Length();
        // On a path of length 100, a point at 80 becomes an overlap of -20, while one at exactly
        // 50 stays 50.
        overlap = LengthToNearest(toolPath, q);
        // A point on the second half of a loop means an overlap that runs backwards.
        if (overlap > 0.5 * length)
            overlap -= length;
        break;
    }
    case 4: {
        outPoint = q;
        const GeoVec3 tangent = toolPath.TangentNearPoint(exitPoint);
        if (radOut < Fine()) {
            // The arguments are swapped against the lead-in, because here the tangent comes first
            // in the direction of travel.
            angOut = LeadAngle(tangent, q - exitPoint, normal);
            lenOut = GeoVec3Distance(q, exitPoint);
        } else {
            const GeoVec3 m =
                LeadArcTangentPoint(false, LeadArcCircle(false, normal, radOut, toolPath, overlap), q);
            angOut = LeadAngle(tangent, q - m, normal);
            lenOut = GeoVec3Distance(q, m) + std::fabs(angOut * radOut);
        }
        // Symmetry works both ways: whichever end is dragged overwrites the other.
        if (symmetry) {
            angIn = angOut;
            lenIn = lenOut;
            radIn = radOut;
        }
        break;
    }
    default:
        break;
    }
}

void GCNCBegin::TrackKindHandle(const GeoVec3&, const GeoSeg&, const GeoVec3&) {
    // The start point has only its position handle.
}

void GCNCLead::ApplyHandle(const GHandleDrag& drag) {
    // Must be read before the flag is cleared. Without a tracked step the position has not moved
    // yet and is itself the place to return to.
    const GeoVec3 before = dragging_ ? dragOrigin_ : position;
    dragging_ = false;
    GCNCKernova* model = GKernovaAsCNC(GObjectKernova(this));
    if (!model)
        return;
    model->StopSimulation();
    // Handles 2 to 4 are finished here, as TrackHandle has already stored their values and rebuilt
    // the lead.
    if (activeHandle != 1 || !GeoVec3IsValid(drag.inputPoint))
        return;
    GCNCSet* set = GCNCSetOwning(this);
    const GeoSeg piece = DragPiece(set, drag.inputPoint);
    if (!piece.IsValid())
        return;
    position = piece.NearestPoint(drag.inputPoint);
    if (set && OtherLeadOnPiece(*set, piece)) {
        // One lead per contour piece: the drag is refused and the lead goes back.
        model->ReportError(kErrorLeadOnPiece, std::string());
        position = before;
    }
    // Needed after a refusal too: the tracked steps rebuilt the lead at the dragged place, and its
    // points must follow the position back.
    Rebuild();
    SetModified(true);
}

// ---- Symbols ---------------------------------------------------------------------------------

void GCNCLead::DrawStartSymbol(GDevice& device, const GeoVec3& centre, double radius, bool millingMarks) {
    const GeoSeg circle = GeoSegMakeCircle(centre, radius);
    if (circle.IsValid())
        device.DrawSegment(circle);
    if (!millingMarks || radius < Fine())
        return;
    // Two arcs meeting at the centre, each the other turned by half a circle. For a radius of 10
    // the first runs from (6, 7) through (5, 3) to the centre.
    for (double sign : {1.0, -1.0}) {
        const GeoSeg arc = GeoSegMakeArc3P(centre + GeoVec3{0.6 * radius, 0.7 * radius, 0} * sign,
                                           centre + GeoVec3{0.5 * radius, 0.3 * radius, 0} * sign, centre);
        device.DrawSegment(arc);
    }
}

namespace {

// Two strokes from the tip, the segment tip-back turned by +angle and -angle about the vertical.
void DrawArrowHead(GDevice& device, const GeoVec3& tip, const GeoVec3& back, double angle) {
    for (double sign : {1.0, -1.0})
        device.DrawLine(tip, tip + GeoVec3RotatedXY(back - tip, sign * angle));
}

bool DrawsMarkers(const GObject& object) {
    return object.DrawMode() == GDrawMode::DRAW_BOLD || object.HasDisplay(GDF_EMPHASISED);
}

} // namespace

void GCNCLead::Draw(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    // The lower bound in mark units keeps the symbols of a tiny or zero tool radius visible.
    const double r = std::max(toolRadius, 0.7 * device.GetMarkUnit());
    // Huge parameters mean a practically unbounded path, and a tiny span one without extent; the
    // symbol then stands at the start point.
    const bool pathDrawn =
        path.IsValid() && path.t0 > -1e8 && path.t1 < 1e8 && std::fabs(path.t1 - path.t0) > gTolerance;
    device.DrawSegment(path);
    DrawStartSymbol(device, pathDrawn ? inPoint : startPoint, r, GObjectAs<GCNCMillLead>(this) != nullptr);
    const GeoVec3 end = path.EndPoint();
    if (!GeoVec3Equal(startPoint, end)) {
        for (const GeoVec3& p : {startPoint, exitPoint}) {
            const GeoVec3 h = GeoVec3Cross(gUnitZ, path.TangentNearPoint(p)) * (0.5 * r);
            device.DrawLine(p - h, p + h);
        }
    }
    // When the exit point is the path's end there is no lead-out to carry an arrow.
    if (!GeoVec3Equal(exitPoint, end) && path.IsValid()) {
        const double span = path.NearestParameter(outPoint) - path.NearestParameter(exitPoint);
        // The head takes at most half the lead-out's parameter span, so its back point never falls
        // before the exit. With r = 5, a span of 6 gives 3 and a span of 40 gives 10.
        const double b = std::min(0.5 * span, 2.0 * r);
        DrawArrowHead(device, end, path.PointAt(path.t1 - b), 10.0 * std::numbers::pi / 180.0);
    }
    if (DrawsMarkers(*this)) {
        for (const GeoVec3& p : {position, inPoint, exitPoint, outPoint})
            device.DrawMarker(p);
    }
}

void GCNCLead::Output(GDevice& device) {
    if (gProgramOptions.print_CAM)
        Draw(device);
}

void GCNCBegin::Draw(GDevice& device) {
    device.SwapPen(GetEffectivePen());
    const double r = std::max(toolRadius, 0.7 * device.GetMarkUnit());
    DrawStartSymbol(device, startPoint, toolRadius, GObjectAs<GCNCMill>(GCNCSetOwning(this)) != nullptr);
    const GeoVec3 tip = startPoint + direction * (3.0 * r);
    device.DrawLine(startPoint, tip);
    // The circle shows the true tool radius. When that is below the minimum symbol size, a
    // crossbar marks the start instead of relying on the circle.
    if (r > toolRadius) {
        const GeoVec3 bar = GeoVec3Cross(gUnitZ, direction) * r;
        device.DrawLine(startPoint - bar, startPoint + bar);
    }
    DrawArrowHead(device, tip, tip - direction * (1.5 * r), 15.0 * std::numbers::pi / 180.0);
    if (DrawsMarkers(*this))
        device.DrawMarker(position);
}
