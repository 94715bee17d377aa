// Segment operations beyond evaluating one curve: crossings with another segment, common
// tangents, the sense of rotation of a closed segment and the nearest corner of a compound.
#include "kernel/GeoSeg.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegSplit.h"
#include "kernel/GeoSegWinding.h"
#include "kernel/GeoVrb.h"

namespace {

// The largest flattening the orientation of a compound loop grows to.
constexpr int kMaxOrientationSamples = 1 << 22;

bool IsListed(const GeoVec3* points, int count, const GeoVec3& point) {
    for (int i = 0; i < count; ++i) {
        if (GeoVec3Equal(points[i], point))
            return true;
    }
    return false;
}

// Twice the signed area in XY of the closed polygon through the points (the shoelace sum;
// the last point connects back to the first).
double DoubledSignedAreaXY(const GeoVec3* points, int count) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        const GeoVec3& p = points[i];
        const GeoVec3& q = points[(i + 1) % count];
        sum += p.x * q.y - p.y * q.x;
    }
    return sum;
}

// A distance no point of the piece comes below: to a line's carrier, to an arc's whole circle
// (0 for another curve).
double CarrierDistance(const GeoKrv& piece, const GeoVec3& point) {
    const int type = piece.TypeCode();
    if (GeoIsStraightType(type)) {
        const auto* line = dynamic_cast<const GeoGrd*>(&piece);
        const double length = line ? GeoVec3Length(line->direction) : 0.0;
        if (length > 0.0)
            return GeoVec3Length(GeoVec3Cross(point - line->origin, line->direction)) / length;
    } else if (type == CURVE_CIRCLE) {
        const auto& circle = static_cast<const GeoKrs&>(piece);
        return std::fabs(GeoVec3Distance(point, circle.center) - std::fabs(circle.radius));
    }
    return 0.0;
}

// Whether the segment passes nearer to the point than `reach`, as DistanceTo(point) < reach
// tells it. On a compound each member is searched over the range the compound's own search
// gives it, but a member whose carrier stays clearly beyond the reach cannot come nearer and is
// not searched at all.
bool PassesNearerThan(const GeoSeg& segment, const GeoVec3& point, double reach) {
    const GeoVrb* compound = GeoSegCompoundCurve(segment);
    if (!compound || compound->IsEmpty() || compound->pieceCount == 1 || segment.t1 < segment.t0)
        return segment.DistanceTo(point) < reach;
    const double fine = GeoFineTolerance();
    const double u0 = segment.t0 + compound->parameterShift;
    const double u1 = segment.t1 + compound->parameterShift;
    const int first = compound->PieceIndexAt(u0);
    const int last = compound->PieceIndexAt(u1);
    if (first == last)
        return segment.DistanceTo(point) < reach;
    for (int j = first; j <= last; ++j) {
        const GeoKrv& piece = *compound->pieces[static_cast<size_t>(j)];
        if (CarrierDistance(piece, point) > reach + fine)
            continue;
        const double start = compound->PieceStart(j);
        const double a = (j == first) ? u0 - start : 0.0;
        const double b = (j == last) ? u1 - start : compound->PieceEnd(j) - start;
        const double local = piece.ClosestParameterInRange(point, a, b, fine);
        if (GeoVec3Distance(point, piece.PointAt(local)) < reach)
            return true;
    }
    return false;
}

} // namespace

// A full array may mean crossings were left out: search again with twice the room until it fits.
std::vector<GeoSeg::Crossing> GeoSeg::IntersectionList(const GeoSeg& other) const {
    return GeoCollectCrossings([&](int capacity, GeoVec3* points, double* thisParams, double* otherParams) {
        return Intersections(other, capacity, points, thisParams, otherParams);
    });
}

// The curve search finds proper crossings; end points that merely touch (two segments of a
// chain meeting end to end) are added afterwards, each once, as this segment's end point.
int GeoSeg::Intersections(const GeoSeg& other, int capacity, GeoVec3* points, double* thisParams,
                          double* otherParams) const {
    if (capacity <= 0)
        return 0;
    // Without a caller array the crossings still need a place, so that the count does not
    // depend on whether the caller asked for the points.
    std::vector<GeoVec3> ownPoints;
    if (!points) {
        ownPoints.resize(static_cast<size_t>(capacity));
        points = ownPoints.data();
    }
    const GeoKrv& otherCurve = other.Curve();
    int count = Curve().IntersectCurve(t0, t1, otherCurve, other.t0, other.t1, capacity, points, thisParams,
                                       otherParams);
    count = std::clamp(count, 0, capacity);

    struct EndPair {
        double thisParam;
        double otherParam;
    };
    const EndPair pairs[4] = {{t0, other.t0}, {t0, other.t1}, {t1, other.t1}, {t1, other.t0}};
    for (const EndPair& pair : pairs) {
        if (count >= capacity)
            break;
        const GeoVec3 mine = Curve().EvaluateAt(pair.thisParam);
        const GeoVec3 theirs = otherCurve.EvaluateAt(pair.otherParam);
        if (!GeoVec3Equal(mine, theirs) || IsListed(points, count, mine))
            continue;
        points[count] = mine;
        if (thisParams)
            thisParams[count] = pair.thisParam;
        if (otherParams)
            otherParams[count] = pair.otherParam;
        ++count;
    }

    if (count > 1 && thisParams && otherParams)
        GeoSortIntersections(count, points, thisParams, otherParams);
    return count;
}

// A crossing found just beyond an interval is replaced by the end point when that end point
// touches the other segment: two lines that should meet at a shared corner but miss it by
// rounding still report the corner.
GeoVec3 GeoSeg::IntersectionPoint(const GeoSeg& other, GeoVec3& guess) const {
    const GeoKrv& thisCurve = Curve();
    const GeoKrv& otherCurve = other.Curve();
    const GeoVec3 start = thisCurve.EvaluateAt(t0);
    const GeoVec3 end = thisCurve.EvaluateAt(t1);
    const GeoVec3 otherStart = otherCurve.EvaluateAt(other.t0);
    const GeoVec3 otherEnd = otherCurve.EvaluateAt(other.t1);

    // The curve searches accept crossings only within their intervals, so the search runs on
    // intervals widened by the tolerance: otherwise a crossing just beyond an end, which the
    // end-point preference below exists for, would never be seen.
    auto widened = [](double& a, double& b) {
        const double sense = a <= b ? 1.0 : -1.0;
        a -= sense * gTolerance;
        b += sense * gTolerance;
    };
    double searchT0 = t0, searchT1 = t1, searchU0 = other.t0, searchU1 = other.t1;
    widened(searchT0, searchT1);
    widened(searchU0, searchU1);
    double u = t0;
    double v = other.t0;
    const GeoVec3 found =
        thisCurve.IntersectCurveNear(searchT0, searchT1, otherCurve, searchU0, searchU1, guess, u, v);
    if (!GeoVec3IsValid(found))
        return gUndefinedPoint;

    GeoVec3 result = gUndefinedPoint;
    if (u < t0 && other.DistanceTo(start) <= gTolerance)
        result = start;
    else if (u > t1 && other.DistanceTo(end) <= gTolerance)
        result = end;
    else if (v < other.t0 && DistanceTo(otherStart) <= gTolerance)
        result = otherStart;
    else if (v > other.t1 && DistanceTo(otherEnd) <= gTolerance)
        result = otherEnd;
    else {
        const double fine = GeoFineTolerance();
        const bool onThis = std::min(t0, t1) - fine <= u && u <= std::max(t0, t1) + fine;
        const bool onOther =
            std::min(other.t0, other.t1) - fine <= v && v <= std::max(other.t0, other.t1) + fine;
        if (!onThis || !onOther)
            return gUndefinedPoint;
        result = found;
    }
    guess = result;
    return result;
}

GeoVec3 GeoSeg::IntersectionPointNear(const GeoSeg& other, GeoVec3 guess) const {
    return IntersectionPoint(other, guess);
}

// The common tangent is searched on the whole carriers; it counts only when its touching
// point on this segment lies on the segment itself, not on the carrier beyond its ends.
GeoVec3 GeoSeg::CommonTangentPoints(GeoVec3& onThis, const GeoSeg& other, GeoVec3& onOther) const {
    ProjectPoint(onThis);
    other.ProjectPoint(onOther);
    const GeoKrv& thisCurve = Curve();
    thisCurve.CommonTangent(onThis, other.Curve(), onOther);
    // The range search clamps into [t0, t1], so a touching point beyond an end shows as a
    // foot point that does not coincide with it.
    const double t = thisCurve.ClosestParameterInRange(onThis, t0, t1, GeoFineTolerance());
    if (GeoVec3IsValid(onThis) && t0 <= t && t <= t1 && GeoVec3Equal(thisCurve.PointAt(t), onThis))
        return onThis;
    onThis = gUndefinedPoint;
    onOther = gUndefinedPoint;
    return gUndefinedPoint;
}

// Circles and ellipses know their sense from their normal. Any other closed curve is probed:
// a point 10 tolerances to the left of the curve lies inside exactly when the loop runs
// counter-clockwise about the normal. Probes near a place where the curve passes close to
// itself are useless and skipped; when every probe is, the polygon winding decides.
int GeoSeg::Orientation(const GeoVec3& normal) const {
    const GeoKrv& c = Curve();
    const double span = std::fabs(t1 - t0);
    if (span <= GeoFineTolerance() || !GeoVec3Equal(c.PointAt(t1), c.PointAt(t0)))
        return 0;
    const int type = c.TypeCode();
    if (type == CURVE_CIRCLE || type == CURVE_ELLIPSE)
        return c.OrientationAbout(normal);

    const double lo = std::min(t0, t1);
    const double hi = std::max(t0, t1);
    const double step = span / 7.34;
    const double probeOffset = 10.0 * gTolerance;
    // The probe lies at the offset from the curve by construction; allow for rounding in the
    // distance search so that a probe beside a straight piece is not thrown away.
    const double clearance = probeOffset - GeoFineTolerance();
    for (double m = lo + step; m < hi; m += step) {
        const GeoVec3 direction = GeoVec3Normalized(PointAt(m + gTolerance) - PointAt(m - gTolerance));
        const GeoVec3 probe = PointAt(m) + GeoVec3Cross(normal, direction) * probeOffset;
        if (PassesNearerThan(*this, probe, clearance))
            continue;
        return GeoVec3InsideSegment(probe, *this) ? 1 : -1;
    }
    return GeoSegWinding(*this, normal);
}

// The sense about +Z comes from the signed area in XY. A compound is flattened finely: its
// corner points alone would not do, since a loop with only two joints (an arc and its chord,
// a circle made of two arcs) has a corner polygon of zero area.
GeoSeg& GeoSeg::MakeCounterClockwise() {
    if (!IsClosed())
        return *this;
    const GeoKrv& c = Curve();
    const int type = c.TypeCode();
    bool clockwise = false;
    if (type == CURVE_CIRCLE || type == CURVE_ELLIPSE) {
        clockwise = c.OrientationAbout(gUnitZ) < 0;
    } else if (type == CURVE_COMPOUND) {
        // At least four start points per piece, so that even an arc whose sagitta is below
        // the chord tolerance (a small circle of two arcs) keeps some area. The buffer grows
        // until the flattening no longer fills it, so that no part of the loop is cut off.
        const auto* compound = dynamic_cast<const GeoVrb*>(curve.get());
        const int pieceCount = compound ? std::max(compound->pieceCount, 1) : 1;
        const int startPoints = static_cast<int>(std::min(4LL * (pieceCount + 1), 1LL << 20));
        std::vector<GeoVec3> samples(static_cast<size_t>(std::max(1024, 2 * startPoints)));
        int count = 0;
        for (;;) {
            const int capacity = static_cast<int>(samples.size());
            count = Polygonize(startPoints, capacity, samples.data(), gChordTolerance);
            if (count < capacity || capacity >= kMaxOrientationSamples)
                break;
            samples.resize(samples.size() * 2);
        }
        clockwise = count > 2 && DoubledSignedAreaXY(samples.data(), count) < 0.0;
    } else {
        GeoVec3 samples[10];
        const double step = std::fabs(t1 - t0) / 10.0;
        for (int j = 0; j < 10; ++j)
            samples[j] = PointAt(t0 + j * step);
        clockwise = DoubledSignedAreaXY(samples, 10) < 0.0;
    }
    if (clockwise)
        Reverse();
    return *this;
}

// Every joint of the whole compound counts, also the one from the last piece back to the
// first, whatever the segment's interval.
GeoVec3 GeoSeg::NearestCorner(GeoVec3& point) const {
    const auto* compound = dynamic_cast<const GeoVrb*>(curve.get());
    if (!compound || compound->pieceCount <= 0 || compound->pieces.empty())
        return gUndefinedPoint;
    const int count = std::min(compound->pieceCount, static_cast<int>(compound->pieces.size()));
    GeoVec3 best = gUndefinedPoint;
    double bestDistance = gInfinite;
    for (int i = 0; i < count; ++i) {
        const GeoKrv* piece = compound->pieces[i].get();
        const GeoKrv* next = compound->pieces[(i + 1) % count].get();
        if (!piece || !next)
            continue;
        const double pieceStart = i > 0 ? compound->cumulativeLength[i - 1] : 0.0;
        const double pieceLength = compound->cumulativeLength[i] - pieceStart;
        if (GeoVec3NearlyEqual(piece->TangentAt(pieceLength), next->TangentAt(0.0)))
            continue;
        const GeoVec3 corner = piece->EvaluateAt(pieceLength);
        const double distance = GeoVec3Distance(corner, point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = corner;
        }
    }
    point = best;
    return best;
}
