// Single offset curves of segments (GeoSeg::OffsetSegment, GeoSeg::OffsetThroughPoint),
// osculating curves and thick segments.
#include "kernel/GeoSegParallel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/engine/GeoBerOffsetEngine.h"

// ---- Single offset curves ----------------------------------------------------------------------

GeoSeg GeoSeg::OffsetSegment(const GeoVec3& reference, const GeoVec3& normal, GeoCornerMode cornerMode,
                             double distance) const {
    return OffsetSegment(reference, normal, static_cast<int>(cornerMode), distance);
}

GeoSeg GeoSeg::OffsetThroughPoint(const GeoVec3& point, GeoCornerMode cornerMode) const {
    return OffsetThroughPoint(point, static_cast<int>(cornerMode));
}

GeoSeg GeoSeg::OffsetSegment(const GeoVec3& reference, const GeoVec3& normal, int cornerMode,
                             double distance) const {
    GeoBer offset;
    if (IsClosed()) {
        // The closed-loop offset reads the loop's own sense and always takes +Z, so a normal
        // pointing down is expressed by the opposite distance.
        const double signedDistance = normal.z < 0.0 ? -distance : distance;
        offset = GeoSegOffsetClosed(*this, signedDistance, cornerMode).region;
    } else {
        Offset(offset, normal, cornerMode, distance);
    }
    if (offset.segments.empty())
        return GeoSeg();
    size_t nearest = 0;
    double nearestDistance = offset.segments.front().DistanceTo(reference);
    for (size_t i = 1; i < offset.segments.size(); ++i) {
        const double d = offset.segments[i].DistanceTo(reference);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = i;
        }
    }
    return offset.segments[nearest];
}

// The offset direction comes from the point: N = T x u with u the unit vector from the foot F
// toward the point makes N x T = u (T, u and N form a right-handed frame), so the offset at
// the distance |P - F| about N moves F onto P.
GeoSeg GeoSeg::OffsetThroughPoint(const GeoVec3& point, int cornerMode) const {
    const GeoKrv& c = Curve();
    GeoVec3 foot;
    GeoVec3 tangent;
    const bool closedLoop =
        std::fabs(t0 - t1) > GeoFineTolerance() && GeoVec3Equal(c.EvaluateAt(t0), c.EvaluateAt(t1));
    if (closedLoop) {
        const double t = std::clamp(c.ClosestParameterInRange(point, t0, t1, GeoFineTolerance()),
                                    std::min(t0, t1), std::max(t0, t1));
        foot = PointAt(t);
        tangent = TangentAt(t);
    } else {
        const double t = c.ClosestParameter(point);
        foot = c.PointAt(t);
        tangent = c.TangentAt(t);
    }
    const GeoVec3 toPoint = point - foot;
    const double length = GeoVec3Length(toPoint);
    const GeoVec3 side = length > GeoLengthFloor() ? toPoint * (1.0 / length) : toPoint;
    const GeoVec3 normal = GeoVec3Cross(tangent, side);
    return OffsetSegment(point, normal, cornerMode, GeoVec3Distance(foot, point));
}

// ---- Osculating curves -------------------------------------------------------------------------

GeoSeg GeoSegMakeOsculatingCurve(const GeoSeg& segment, double t) {
    const GeoKrv& c = segment.Curve();
    const int type = c.TypeCode();
    if (type == CURVE_CIRCLE)
        return GeoSeg(0.0, c.Period(), c);
    if (type == CURVE_STRAIGHT)
        return GeoSegMakeInfiniteLine(c.PointAt(t), segment.TangentAt(t));
    // Three points 1000 tolerances apart (0.1 mm at the default tolerance): close enough for the
    // circle through them to follow the curvature, far enough apart for it to be well defined.
    const double step = 1000.0 * gTolerance;
    return GeoSegMakeCircle3P(segment.PointAt(t - step), segment.PointAt(t), segment.PointAt(t + step));
}

GeoSeg GeoSegMakeOsculatingCurveAt(const GeoSeg& segment, const GeoVec3& point) {
    const double t =
        segment.Curve().ClosestParameterInRange(point, segment.t0, segment.t1, GeoFineTolerance());
    return GeoSegMakeOsculatingCurve(segment, t);
}

// ---- Thick segments ----------------------------------------------------------------------------

namespace {

// A region whose first loop runs clockwise about +Z is turned round, so both offsets of a
// closed segment enter the difference as filled areas.
void MakeFirstLoopCounterClockwise(GeoBer& region) {
    if (!region.segments.empty() && region.segments.front().Orientation(gUnitZ) < 0)
        region.ReverseDirection();
}

GeoBer ThickClosedSegment(const GeoSeg& segment, double half) {
    GeoBer left;
    GeoBer right;
    segment.Offset(left, gUnitZ, 0, half);
    segment.Offset(right, gUnitZ, 0, -half);
    MakeFirstLoopCounterClockwise(left);
    MakeFirstLoopCounterClockwise(right);
    // Of the two offsets the inner one lies inside the outer one; the band is the outer minus
    // the inner.
    if (left.ContainsStartPoints(right))
        return left.Difference(right).region;
    return right.Difference(left).region;
}

// The slot: the two side parallels joined by arcs that continue each side tangentially into
// the start of the other, so that the caps are half circles for a straight segment.
GeoBer ThickOpenSegment(const GeoSeg& segment, double half) {
    const GeoVec3 startTangent = GeoVec3Normalized(segment.TangentAt(segment.t0));
    const GeoVec3 toRight = GeoVec3Cross(gUnitZ * -half, startTangent);
    const GeoVec3 start = segment.StartPoint();
    const GeoSeg rightSide = segment.ParallelCopy(start + toRight);
    const GeoSeg leftSide = GeoSegReversed(segment.ParallelCopy(start - toRight));
    const GeoSeg endCap = GeoSegMakeTangentArcFrom(rightSide, leftSide.StartPoint());
    const GeoSeg startCap = GeoSegMakeTangentArcFrom(leftSide, rightSide.StartPoint());
    const std::array<GeoSeg, 4> pieces{rightSide, endCap, leftSide, startCap};
    GeoSeg loop = GeoSegMakeCompound(pieces);
    if (loop.Orientation(gUnitZ) < 0)
        loop.Reverse();
    return GeoBer(loop);
}

} // namespace

GeoBer GeoBerMakeThickSegment(const GeoSeg& segment, double width) {
    // The empty segment has no curve to run along; its "parallels" would be built on the empty
    // curve and give a region holding one empty slot.
    if (std::fabs(width) < GeoFineTolerance() || segment.CurveType() == CURVE_VOID)
        return GeoBer();
    const double half = width / 2.0;
    if (segment.IsClosed())
        return ThickClosedSegment(segment, half);
    return ThickOpenSegment(segment, half);
}
