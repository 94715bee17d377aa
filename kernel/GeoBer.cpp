// The region GeoBer: construction, access, point classification, distances and nearest
// elements, corner points, transforms, the shared tool region and the box helpers.
#include "kernel/GeoBer.h"

#include <algorithm>
#include <cmath>

#include "kernel/GeoGrd.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoVrb.h"

GeoBer gToolRegion;

namespace {

bool EndsMeet(const GeoVec3& p, const GeoVec3& q) {
    return GeoVec3Equal(p, q);
}

// An empty slot holds the empty curve, which evaluates to the origin wherever it is asked.
// Measured like a loop it would act as a boundary point at the origin: points near the origin
// would count as on the contour, and points nearer to it than to any real loop would take
// their side from it (always outside, its chord being zero). The point and distance queries
// leave such slots out.
bool IsEmptySlot(const GeoSeg& loop) {
    return loop.CurveType() == CURVE_VOID;
}

// A segment whose curve has a temporary construction line anywhere in it.
bool HoldsTemporaryLine(const GeoKrv& curve) {
    if (curve.TypeCode() == CURVE_TEMP_STRAIGHT)
        return true;
    if (curve.TypeCode() != CURVE_COMPOUND)
        return false;
    const auto& compound = static_cast<const GeoVrb&>(curve);
    for (int i = 0; i < compound.pieceCount && i < static_cast<int>(compound.pieces.size()); ++i)
        if (compound.pieces[i] && HoldsTemporaryLine(*compound.pieces[i]))
            return true;
    return false;
}

// Closed in the sense of the region tests: a span above the fine tolerance and end points
// (through GeoSeg::PointAt) within gTolerance.
bool LoopIsClosed(const GeoSeg& loop) {
    return std::fabs(loop.t1 - loop.t0) > GeoFineTolerance() &&
           EndsMeet(loop.PointAt(loop.t0), loop.PointAt(loop.t1));
}

// Distance of the point to one loop as the distance queries measure it: the foot within the
// interval, otherwise the nearer end. `inPlane` measures in x and y only.
double LoopDistance(const GeoSeg& loop, const GeoVec3& point, bool inPlane) {
    const GeoKrv& curve = loop.Curve();
    const double u = curve.ClosestParameterInRange(point, loop.t0, loop.t1, GeoFineTolerance());
    auto measure = [&](const GeoVec3& onCurve) {
        return inPlane ? std::hypot(point.x - onCurve.x, point.y - onCurve.y)
                       : GeoVec3Distance(point, onCurve);
    };
    if (loop.t0 <= u && u <= loop.t1)
        return measure(curve.PointAt(u));
    return std::min(measure(curve.PointAt(loop.t0)), measure(curve.PointAt(loop.t1)));
}

double ClampedFoot(const GeoSeg& loop, const GeoVec3& point) {
    const double t = loop.Curve().ClosestParameterInRange(point, loop.t0, loop.t1, GeoFineTolerance());
    return std::clamp(t, std::min(loop.t0, loop.t1), std::max(loop.t0, loop.t1));
}

// The nearest point over all loops, searched from a squared distance of 1e8, so that nothing
// 10000 or more away is found. Returns the loop index or -1 and its parameter.
int NearestFoot(const GeoBer& region, const GeoVec3& point, double& parameter, GeoVec3& foot) {
    double best = gInfinite;
    int bestIndex = -1;
    for (unsigned i = 0; i < region.Count(); ++i) {
        const GeoSeg& loop = region.segments[i];
        if (IsEmptySlot(loop))
            continue;
        const double t = ClampedFoot(loop, point);
        const GeoVec3 candidate = loop.PointAt(t);
        const double squared = GeoVec3DistanceSquared(point, candidate);
        if (squared < best) {
            best = squared;
            bestIndex = static_cast<int>(i);
            parameter = t;
            foot = candidate;
        }
    }
    return bestIndex;
}

} // namespace

// ---- Construction ----------------------------------------------------------------------------

GeoBer::GeoBer(const GeoVec3& regionNormal) : normal(regionNormal) {}

GeoBer::GeoBer(unsigned count) : segments(count) {}

GeoBer::GeoBer(const GeoSeg& segment) {
    segments.push_back(segment);
}

GeoBer::GeoBer(const GeoSeg& segment, const GeoVec3& regionNormal) : normal(regionNormal) {
    segments.push_back(segment);
}

GeoBer::GeoBer(std::span<const GeoSeg> loops, const GeoVec3& regionNormal, bool build)
    : normal(regionNormal) {
    if (build) {
        BuildFromSegments(loops, regionNormal);
        return;
    }
    segments.reserve(loops.size());
    for (const GeoSeg& loop : loops)
        segments.push_back(AcceptsSegment(loop) ? loop : GeoSeg());
}

GeoBer& GeoBer::operator=(const GeoBer& other) {
    if (this != &other) {
        normal = other.normal;
        segments = other.segments;
    }
    return *this;
}

GeoBer::~GeoBer() = default;

bool GeoLoopIsSliver(double doubledArea, double length) {
    // area < tolerance * length / 2, with the area given doubled.
    return std::fabs(doubledArea) < gTolerance * length;
}

bool GeoBer::AcceptsSegment(const GeoSeg& segment) {
    return !HoldsTemporaryLine(segment.Curve());
}

// ---- Access and state ------------------------------------------------------------------------

namespace {
GeoSeg& SharedEmptySegment() {
    static GeoSeg empty;
    empty = GeoSeg();
    return empty;
}
} // namespace

GeoSeg& GeoBer::SegmentAt(unsigned i) {
    return i < Count() ? segments[i] : SharedEmptySegment();
}

const GeoSeg& GeoBer::SegmentAt(unsigned i) const {
    return i < Count() ? segments[i] : SharedEmptySegment();
}

GeoBox3 GeoBer::BoundingBox3() const {
    // Empty slots hold a curve fixed at the origin; they are left out so that they do not
    // drag the box there.
    bool any = false;
    GeoBox3 box = GeoBox3FromPoint(gUndefinedPoint);
    for (const GeoSeg& loop : segments) {
        if (loop.CurveType() == CURVE_VOID)
            continue;
        const GeoBox3 loopBox = loop.BoundingBox();
        box = any ? GeoBox3Union(box, loopBox) : loopBox;
        any = true;
    }
    return box;
}

bool GeoBer::IsSingleClosedCurve() const {
    if (segments.empty())
        return false;
    const GeoSeg& first = segments.front();
    const GeoKrv& curve = first.Curve();
    if (!curve.IsValid() || first.t0 <= -gInfinite || first.t1 >= gInfinite)
        return false;
    if (std::fabs(first.t1 - first.t0) <= gTolerance)
        return false;
    return EndsMeet(curve.EvaluateAt(first.t0), curve.EvaluateAt(first.t1));
}

bool GeoBerIsSingleClosedCurve(const GeoBer& region) {
    return region.IsSingleClosedCurve();
}

bool GeoBerAllSegmentsClosed(const GeoBer& region) {
    if (region.segments.empty())
        return false;
    // A loop whose ends meet is still open where its pieces, read one by one as every offset
    // and toolpath reads them, leave a gap between them.
    return std::all_of(region.segments.begin(), region.segments.end(),
                       [](const GeoSeg& loop) { return LoopIsClosed(loop) && GeoSegLoopChains(loop); });
}

int GeoBer::SimplePieceCount() const {
    int total = 0;
    for (const GeoSeg& loop : segments) {
        if (loop.CurveType() != CURVE_COMPOUND) {
            ++total;
            continue;
        }
        const auto& compound = static_cast<const GeoVrb&>(loop.Curve());
        if (compound.IsEmpty())
            continue;
        const double shift = compound.parameterShift;
        const int first = compound.PieceIndexAt(loop.t0 + shift);
        const int last = compound.PieceIndexAt(loop.t1 + shift);
        for (int i = first; i <= last; ++i) {
            const double length = compound.PieceEnd(i) - compound.PieceStart(i);
            total += GeoSeg(0.0, length, *compound.pieces[i]).CountSimplePieces();
        }
    }
    return total;
}

// ---- Point classification --------------------------------------------------------------------

GeoLoopSide GeoBerLoopSide(const GeoSeg& loop, const GeoVec3& point, const GeoVec3& normal) {
    return GeoBerLoopSideAtFoot(loop, ClampedFoot(loop, point), point, normal);
}

GeoLoopSide GeoBerLoopSideAtFoot(const GeoSeg& loop, double t, const GeoVec3& point, const GeoVec3& normal) {
    const GeoVec3 foot = loop.PointAt(t);
    const GeoVec3 offset = point - foot;
    double distance = GeoVec3Distance(point, foot);
    if (distance <= GeoLengthFloor())
        distance = 0.0;
    // A chord of 2 gTolerance through the foot rather than the tangent: on a joint of a
    // compound it bridges both pieces, so a point just outside a convex corner is judged by
    // the corner's mean direction and not by the piece the projection happened to land on.
    const GeoVec3 chord = GeoVec3Normalized(loop.PointAt(t + gTolerance) - loop.PointAt(t - gTolerance));
    const double side = GeoVec3Dot(GeoVec3Cross(chord, offset), normal);
    return {distance, side > 0.0 ? 1 : -1};
}

int GeoBer::PointSide(const GeoVec3& point) const {
    double best = gInfinite;
    int answer = -1;
    for (const GeoSeg& loop : segments) {
        if (IsEmptySlot(loop))
            continue;
        const GeoLoopSide probe = GeoBerLoopSide(loop, point, normal);
        if (probe.distance < gTolerance)
            return 0;
        if (probe.distance < best) {
            best = probe.distance;
            answer = probe.side;
        }
    }
    return answer;
}

bool GeoBer::ContainsPoint(const GeoVec3& point) const {
    return PointSide(point) >= 0;
}

bool GeoBer::ContainsSegment(const GeoSeg& segment) const {
    const GeoKrv& curve = segment.Curve();
    return PointSide(curve.EvaluateAt(segment.t0)) != -1 &&
           PointSide(curve.EvaluateAt((segment.t0 + segment.t1) * 0.5)) != -1 &&
           PointSide(curve.EvaluateAt(segment.t1)) != -1;
}

bool GeoBer::ContainsStartPoints(const GeoBer& other) const {
    return std::all_of(other.segments.begin(), other.segments.end(), [&](const GeoSeg& loop) {
        return IsEmptySlot(loop) || PointSide(loop.Curve().EvaluateAt(loop.t0)) != -1;
    });
}

// ---- Distances and nearest elements ----------------------------------------------------------

double GeoBer::SignedDistanceXY(const GeoVec3& point) const {
    double best = gInfinite;
    for (const GeoSeg& loop : segments) {
        if (IsEmptySlot(loop))
            continue;
        const double t = ClampedFoot(loop, point);
        const GeoVec3 foot = loop.PointAt(t);
        double distance = std::hypot(point.x - foot.x, point.y - foot.y);
        if (distance <= GeoLengthFloor())
            distance = 0.0;
        if (distance < std::fabs(best)) {
            const GeoVec3 chord =
                GeoVec3Normalized(loop.PointAt(t + gTolerance) - loop.PointAt(t - gTolerance));
            const double side = GeoVec3Dot(GeoVec3Cross(chord, point - foot), normal);
            best = side < 0.0 ? -distance : distance;
        }
    }
    return best;
}

double GeoBerDistanceTo(const GeoBer& region, const GeoVec3& point) {
    double best = gInfinite;
    for (const GeoSeg& loop : region.segments)
        if (!IsEmptySlot(loop))
            best = std::min(best, LoopDistance(loop, point, false));
    return best;
}

double GeoBerDistanceXY(const GeoBer& region, const GeoVec3& point) {
    double best = gInfinite;
    for (const GeoSeg& loop : region.segments)
        if (!IsEmptySlot(loop))
            best = std::min(best, LoopDistance(loop, point, true));
    return best;
}

double GeoBerDistanceToCurve(const GeoBer& region, const GeoKrv& curve, GeoVec3& point) {
    double best = gInfinite;
    const GeoVec3 guess = point;
    for (const GeoSeg& loop : region.segments) {
        if (IsEmptySlot(loop))
            continue;
        GeoVec3 onLoop = guess;
        GeoVec3 onCurve = guess;
        loop.Curve().ClosestPointsToCurve(loop.t0, loop.t1, curve, -gInfinite, gInfinite, onLoop, onCurve);
        const double distance = GeoVec3Distance(onLoop, onCurve);
        if (distance < best) {
            best = distance;
            point = onLoop;
        }
    }
    return best;
}

GeoBerNearest GeoBerNearestSegmentIndex(const GeoBer& region, const GeoVec3& point) {
    GeoBerNearest nearest;
    unsigned first = 0;
    while (first < region.Count() && IsEmptySlot(region.segments[first]))
        ++first;
    if (first == region.Count())
        return nearest;
    nearest.index = static_cast<int>(first);
    nearest.distance = region.segments[first].DistanceTo(point);
    for (unsigned i = first + 1; i < region.Count(); ++i) {
        if (IsEmptySlot(region.segments[i]))
            continue;
        const double distance = LoopDistance(region.segments[i], point, false);
        if (distance < nearest.distance) {
            nearest.distance = distance;
            nearest.index = static_cast<int>(i);
        }
    }
    return nearest;
}

GeoVec3 GeoBer::ClosestPoint(const GeoVec3& point) const {
    double parameter = 0.0;
    GeoVec3 foot = gUndefinedPoint;
    NearestFoot(*this, point, parameter, foot);
    return foot;
}

GeoVec3 GeoBerNearestCorner(const GeoBer& region, GeoVec3& point) {
    const GeoBerNearest nearest = GeoBerNearestSegmentIndex(region, point);
    if (nearest.index < 0)
        return gUndefinedPoint;
    return region.segments[nearest.index].NearestCorner(point);
}

GeoBerSegmentHit GeoBerSegmentAtPoint(const GeoBer& region, const GeoVec3& point) {
    GeoBerSegmentHit hit;
    const GeoBerNearest nearest = GeoBerNearestSegmentIndex(region, point);
    if (nearest.index < 0)
        return hit;
    hit.segment = region.segments[nearest.index];
    hit.index = nearest.index;
    hit.distance = nearest.distance;
    return hit;
}

GeoBerSegmentHit GeoBerNearestSegment(const GeoBer& region, const GeoVec3& point) {
    return GeoBerSegmentAtPoint(region, point);
}

GeoSeg GeoBerPieceAtPoint(const GeoBer& region, const GeoVec3& point) {
    const GeoBerNearest nearest = GeoBerNearestSegmentIndex(region, point);
    if (nearest.index < 0)
        return GeoSeg();
    return region.segments[nearest.index].PieceNearPoint(point);
}

GeoVec3 GeoToolRegionNearestPoint(const GeoVec3& point, GeoVec3& tangent) {
    double parameter = 0.0;
    GeoVec3 foot = gUndefinedPoint;
    const int index = NearestFoot(gToolRegion, point, parameter, foot);
    if (index >= 0)
        tangent = gToolRegion.segments[index].TangentAt(parameter);
    return foot;
}

// ---- Corner points ---------------------------------------------------------------------------

std::vector<GeoVec3> GeoBer::CornerPoints(int maximum) const {
    std::vector<GeoVec3> corners;
    auto unitOf = [](const GeoVec3& v) { return GeoVec3Normalized(v); };
    for (const GeoSeg& loop : segments) {
        if (loop.CurveType() != CURVE_COMPOUND)
            continue;
        const auto& compound = static_cast<const GeoVrb&>(loop.Curve());
        if (compound.IsEmpty())
            continue;
        const int count = compound.pieceCount;
        const double shift = compound.parameterShift;
        const int first = compound.PieceIndexAt(loop.t0 + shift);
        const int last = compound.PieceIndexAt(loop.t1 + shift);
        for (int i = first; i < last && static_cast<int>(corners.size()) < maximum; ++i) {
            const GeoKrv& piece = *compound.pieces[i];
            const GeoKrv& next = *compound.pieces[(i + 1) % count];
            const GeoVec3 endTangent = unitOf(piece.TangentAt(compound.PieceEnd(i) - compound.PieceStart(i)));
            const GeoVec3 startTangent = unitOf(next.TangentAt(0.0));
            // |A x B| ignores the sense, so a joint where the chain turns back (a cusp) is
            // not a corner.
            double turn = GeoVec3Length(GeoVec3Cross(endTangent, startTangent));
            if (turn > gTolerance)
                corners.push_back(next.EvaluateAt(0.0));
        }
        // The closing joint of a closed loop; it counts against the maximum like the others.
        if (static_cast<int>(corners.size()) < maximum && LoopIsClosed(loop) &&
            !GeoVec3IsParallel(loop.TangentAt(loop.t1), loop.TangentAt(loop.t0)))
            corners.push_back(compound.EvaluateAt(loop.t0));
    }
    return corners;
}

// ---- Transforms ------------------------------------------------------------------------------

void GeoBer::Translate(const GeoVec3& v) {
    for (GeoSeg& loop : segments)
        loop.Translate(v);
}

void GeoBer::TranslateBack(const GeoVec3& v) {
    for (GeoSeg& loop : segments)
        loop.TranslateBack(v);
}

void GeoBer::TransformFromFrame(const GeoAxes& frame) {
    for (GeoSeg& loop : segments)
        loop.TransformFromFrame(frame);
}

void GeoBer::TransformToFrame(const GeoAxes& frame) {
    for (GeoSeg& loop : segments)
        loop.TransformToFrame(frame);
}

GeoBer GeoBer::TransformedCopy(const GeoAxes& frame) const {
    GeoBer copy(*this);
    copy.TransformFromFrame(frame);
    return copy;
}

GeoBer GeoBer::TranslatedCopy(const GeoVec3& v) const {
    GeoBer copy(*this);
    copy.Translate(v);
    return copy;
}

void GeoBerRotateAboutAxis(GeoBer& region, double angle, const GeoGrd& axis) {
    for (GeoSeg& loop : region.segments)
        loop.Rotate(axis, angle);
    GeoVec3RotateDirAboutAxis(region.normal, angle, axis);
}

void GeoBer::MirrorInPlane(const GeoPlane& plane) {
    // A reflection turns every loop's sense about the reflected normal; reversing each loop
    // turns it back, so outer loops stay counter-clockwise about the new normal.
    for (GeoSeg& loop : segments) {
        loop.MirrorInPlane(plane);
        loop.Reverse();
    }
    normal = normal - 2.0 * GeoVec3Dot(normal, plane.normal) * plane.normal;
}

void GeoBer::ScaleAbout(const GeoVec3& centre, double factor) {
    for (GeoSeg& loop : segments)
        loop.Scale(centre, factor);
}

void GeoBer::ReverseDirection() {
    for (GeoSeg& loop : segments)
        loop.Reverse();
}

GeoBer GeoBer::ReversedCopy() const {
    GeoBer copy(*this);
    copy.ReverseDirection();
    return copy;
}

// ---- Boxes -----------------------------------------------------------------------------------

GeoBer GeoBox3Outline(const GeoBox3& box) {
    const GeoVec3 corners[] = {{box.xmin, box.ymin, 0.0},
                               {box.xmax, box.ymin, 0.0},
                               {box.xmax, box.ymax, 0.0},
                               {box.xmin, box.ymax, 0.0},
                               {box.xmin, box.ymin, 0.0}};
    return GeoBer(GeoSegMakePolylineChain(corners), gUnitZ);
}
