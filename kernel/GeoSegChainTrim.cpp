// Making two chain pieces meet: uniting pieces of one curve, cutting consecutive pieces at
// their crossing or overlap, trimming picked segments to their corner, stretching an end.
#include "kernel/GeoSegChainTrim.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "kernel/GeoSegFactory.h"

namespace {

// The first count crossings of a with b, sorted along a, with their parameters on both.
struct Crossings {
    std::vector<GeoVec3> points;
    std::vector<double> onA;
    std::vector<double> onB;
    int count = 0;
};

// All crossings of the two segments: the search is repeated with more room while it fills the
// room it has, so that the first and the last crossing along a are really the first and last.
Crossings AllCrossings(const GeoSeg& a, const GeoSeg& b) {
    Crossings found;
    for (int capacity = 20;; capacity *= 4) {
        found.points.resize(static_cast<size_t>(capacity));
        found.onA.resize(static_cast<size_t>(capacity));
        found.onB.resize(static_cast<size_t>(capacity));
        found.count = a.Intersections(b, capacity, found.points.data(), found.onA.data(), found.onB.data());
        if (found.count < capacity || capacity >= (1 << 20))
            return found;
    }
}

// The search range of a curve for the corner search: one period of a closed curve, the
// practical range of an open one.
void CornerSearchRange(const GeoKrv& curve, double& lo, double& hi) {
    if (curve.IsClosed()) {
        lo = 0.0;
        hi = curve.Period();
    } else {
        lo = -gSearchRange;
        hi = gSearchRange;
    }
}

// The corner lies beyond the end of an arc of a closed curve, and the arc's start is nearer to
// it than its end: the corner is then reached by extending the start backwards across the
// seam. The curve is re-based at the corner, which gets parameter 0.
void MoveOriginToCornerIfBehind(GeoSeg& segment, const GeoVec3& corner, double& cornerParam) {
    if (!segment.Curve().IsClosed() || !(cornerParam > segment.t1))
        return;
    if (GeoVec3Distance(segment.EndPoint(), corner) > GeoVec3Distance(segment.StartPoint(), corner)) {
        segment.ShiftCurveOrigin(cornerParam);
        cornerParam = 0.0;
    }
}

// The picked side is kept: a pick before the corner keeps the start, a pick after it the end.
void KeepPickedSide(GeoSeg& segment, double cornerParam, double pickParam) {
    if (cornerParam > pickParam)
        segment.SetInterval(segment.t0, cornerParam);
    else
        segment.SetInterval(cornerParam, segment.t1);
}

} // namespace

// ---- Uniting two pieces of one curve ---------------------------------------------------------

bool GeoSeg::UniteOnSameCurve(const GeoSeg& other) {
    if (!IsValid() || !other.IsValid() || !Curve().IsSameCurve(other.Curve()))
        return false;
    const GeoKrv& c = Curve();
    const double atStart = c.ClosestParameter(other.StartPoint());
    const double atEnd = c.ClosestParameter(other.EndPoint());
    // The other piece's stretch of this curve, in this curve's running direction.
    double lo = atEnd;
    double hi = atStart;
    if (GeoVec3NearlyEqual(c.TangentAt(atStart), other.StartTangent())) {
        lo = atStart;
        hi = atEnd;
    }
    const bool closed = c.IsClosed();
    const double period = c.Period();
    // A stretch that ends before it starts runs across the seam of a closed curve.
    if (closed && lo >= hi - GeoFineTolerance())
        lo -= period;
    if (lo > t1 + gTolerance || hi < t0 - gTolerance)
        return false;
    double from = std::min(t0, lo);
    double to = std::max(t1, hi);
    if (closed && to - from > period) {
        from = 0.0;
        to = period;
    }
    SetInterval(from, to);
    return true;
}

// ---- Consecutive pieces ----------------------------------------------------------------------

bool GeoSegTrimToEachOther(GeoSeg& a, GeoSeg& b) {
    const Crossings crossings = AllCrossings(a, b);
    const int k = crossings.count;
    if (k <= 0)
        return GeoSegBridgeGap(a, b);
    GeoSeg newA;
    GeoSeg newB;
    const std::vector<double>& u = crossings.onA;
    const std::vector<double>& v = crossings.onB;
    if (k == 1) {
        a.SubSegment(a.t0, u[0], newA);
        b.SubSegment(v[0], b.t1, newB);
    } else {
        a.SubSegment(u[0], u[k - 1], newA);
        b.SubSegment(v[k - 1], v[0], newB);
    }
    a = std::move(newA);
    b = std::move(newB);
    return true;
}

bool GeoSegBridgeGap(GeoSeg& a, GeoSeg& b) {
    const GeoVec3 endA = a.Curve().EvaluateAt(a.t1);
    const GeoVec3 startB = b.Curve().EvaluateAt(b.t0);
    // When the nearest point is the end itself the pieces do not overlap: they touch at their
    // ends or leave a gap, which this function does not close.
    if (GeoVec3Equal(a.NearestPoint(startB), endA) || GeoVec3Equal(b.NearestPoint(endA), startB))
        return false;
    const GeoVec3 middle = GeoVec3Midpoint(endA, startB);
    const double cutA = a.NearestParameter(middle);
    const double cutB = b.NearestParameter(middle);
    if (!(GeoVec3Distance(a.PointAt(cutA), b.PointAt(cutB)) < gTolerance))
        return false;
    a.SetInterval(a.t0, cutA);
    b.SetInterval(cutB, b.t1);
    return true;
}

// ---- Two picked segments ---------------------------------------------------------------------

bool GeoSegTrimToCorner(GeoSeg& a, GeoVec3& pickA, GeoSeg& b, GeoVec3& pickB) {
    if (!a.IsValid() || !b.IsValid() || a.Equals(b))
        return false;
    const GeoKrv& curveA = a.Curve();
    const GeoKrv& curveB = b.Curve();
    const double fine = GeoFineTolerance();

    if (curveA.IsSameCurve(curveB)) {
        const double s = curveA.ClosestParameter(b.StartPoint());
        const double e = curveA.ClosestParameter(b.EndPoint());
        const double lo = std::min({a.t0, s, e});
        const double hi = std::max({a.t1, s, e});
        const double middle = 0.5 * (lo + hi);
        // Both built before a is replaced: they copy a's curve.
        GeoSeg second(middle, hi, curveA);
        GeoSeg first(lo, middle, curveA);
        a = std::move(first);
        b = std::move(second);
        return true;
    }

    pickA = curveA.PointAt(curveA.ClosestParameterInRange(pickA, -gSearchRange, gSearchRange, fine));
    pickB = curveB.PointAt(curveB.ClosestParameterInRange(pickB, -gSearchRange, gSearchRange, fine));

    double a0 = 0.0;
    double a1 = 0.0;
    double b0 = 0.0;
    double b1 = 0.0;
    CornerSearchRange(curveA, a0, a1);
    CornerSearchRange(curveB, b0, b1);
    GeoVec3 start = GeoVec3Midpoint(pickA, pickB);
    double onA = 0.0;
    double onB = 0.0;
    const GeoVec3 corner = curveA.IntersectCurveNear(a0, a1, curveB, b0, b1, start, onA, onB);
    if (!GeoVec3IsValid(corner))
        return false;

    double cornerA = curveA.ClosestParameter(corner);
    double cornerB = curveB.ClosestParameter(corner);
    MoveOriginToCornerIfBehind(a, corner, cornerA);
    MoveOriginToCornerIfBehind(b, corner, cornerB);

    // The picks measured on the (possibly re-based) curves over a whole period either way.
    const double periodA = a.Curve().Period();
    const double periodB = b.Curve().Period();
    const double pickParamA = a.Curve().ClosestParameterInRange(pickA, -periodA, periodA, fine);
    const double pickParamB = b.Curve().ClosestParameterInRange(pickB, -periodB, periodB, fine);
    KeepPickedSide(a, cornerA, pickParamA);
    KeepPickedSide(b, cornerB, pickParamB);
    return true;
}

// ---- Single pieces ---------------------------------------------------------------------------

void GeoSegStretchEndTo(GeoSeg& segment, const GeoVec3& point) {
    const GeoVec3 start = segment.StartPoint();
    if (GeoVec3Equal(start, point)) {
        segment = GeoSeg();
        return;
    }
    if (GeoIsStraightType(segment.CurveType())) {
        segment = GeoSegMakeLine(start, point);
        return;
    }
    GeoSeg arc = GeoSegMakeArcStartDirEnd(start, segment.StartTangent(), point);
    segment = arc.IsValid() ? std::move(arc) : GeoSegMakeLine(start, point);
}

// ---- Timing ----------------------------------------------------------------------------------

double ClockDiffSeconds(int a, int b) {
    // In 64 bits: the difference of two 32-bit readings may not fit into 32 bits.
    return static_cast<double>(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b)) / 1000.0;
}
