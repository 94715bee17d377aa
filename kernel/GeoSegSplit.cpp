// Splitting, trimming and merging segments: cuts at a parameter, a point or a crossing cutter,
// sub-ranges (also across the seam of a closed loop), re-limiting between two points, moving
// the start of a closed loop, merging two segments into one; and the sorting helpers they use.
#include "kernel/GeoSegSplit.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

#include "kernel/GeoSeg.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoVrb.h"

namespace {

// A segment that runs once round a closed curve: its ends coincide, its curve is closed and
// it spans one period. Only such a loop can have its start moved by re-basing the curve; a
// segment whose ends merely meet on an open curve (a loop inside a longer polyline, a Bezier
// with equal end points) is treated as an open piece, since moving the origin of an open
// curve would slide the segment along it.
bool IsWholeLoop(const GeoSeg& seg) {
    if (!seg.IsClosed())
        return false;
    const GeoKrv& curve = seg.Curve();
    return curve.IsClosed() && std::fabs(std::fabs(seg.t1 - seg.t0) - curve.Period()) <= gTolerance;
}

// Re-bases a whole loop so that it starts at the point of its old parameter s. The interval
// is kept when it starts at 0; a loop stored from another start becomes [0, span], because a
// compound's parameter does not wrap round (its pieces cover [0, L] only).
void RestartLoopAt(GeoSeg& seg, double s) {
    const double span = seg.t1 - seg.t0;
    seg.curve->MoveStartTo(s);
    if (std::fabs(seg.t0) >= GeoFineTolerance()) {
        seg.t0 = 0.0;
        seg.t1 = span;
    }
}

// The value of u modulo the period that lies in [from, from + period); u itself when the
// period is not positive.
double WrapIntoPeriod(double u, double from, double period) {
    if (!(period > 0.0))
        return u;
    double w = from + std::fmod(u - from, period);
    if (w < from)
        w += period;
    if (w >= from + period)
        w -= period;
    return w;
}

double ClampToInterval(double t, double a, double b) {
    return std::clamp(t, std::min(a, b), std::max(a, b));
}

// The split of SplitAt, reporting whether it happened (a parameter within gTolerance of either
// end, or outside the interval, leaves the segment whole).
bool SplitIfInside(GeoSeg& seg, double t, GeoSeg& out) {
    if (!(seg.t0 + gTolerance < t && t < seg.t1 - gTolerance)) {
        out = GeoSeg();
        return false;
    }
    GeoSeg rest(t, seg.t1, seg.Curve()); // the interval rule re-bases it to [0, t1 - t]
    seg.SetInterval(seg.t0, t);
    out = std::move(rest);
    return true;
}

// ---- Merging on one carrier --------------------------------------------------------------

// Both segments lie on the same carrier. The other segment's ends are taken in this segment's
// running direction (a piece that runs against it contributes the same stretch of carrier).
// When the other's first end lies on this segment, this segment's end moves forward to cover
// the other; when this segment's start lies on the other, its start moves back to the other's
// first end as well. On a closed curve parameters are read going forward round the loop, and
// the union never exceeds one period.
bool MergeOnSameCarrier(GeoSeg& seg, const GeoSeg& other) {
    const GeoKrv& curve = seg.Curve();
    const bool periodic = curve.IsClosed();
    const double period = curve.Period();
    const double fine = GeoFineTolerance();
    const double searchLo = std::min(-gSearchRange, seg.t0);
    const double searchHi = std::max(gSearchRange, seg.t1);
    auto parameterOf = [&](const GeoVec3& p) {
        return periodic ? curve.ClosestParameterInRange(p, 0.0, period, fine)
                        : curve.ClosestParameterInRange(p, searchLo, searchHi, fine);
    };
    // On a closed curve: the value of u (mod period) in [base - slack, base - slack + period).
    auto wrapFrom = [&](double base, double u, double slack) {
        return periodic ? WrapIntoPeriod(u, base - slack, period) : u;
    };

    GeoVec3 first = other.StartPoint();
    GeoVec3 last = other.EndPoint();
    if (GeoVec3Dot(curve.TangentAt(parameterOf(first)), other.StartTangent()) < 0.0)
        std::swap(first, last);

    if (seg.DistanceTo(first) <= gTolerance) {
        if (periodic && IsWholeLoop(other)) {
            seg.t1 = seg.t0 + period;
            return true;
        }
        const double from = wrapFrom(seg.t0, parameterOf(first), gTolerance);
        // The other is longer than gTolerance, so its far end lies strictly ahead of `from`.
        const double to = wrapFrom(from, parameterOf(last), -fine);
        double end = std::max(seg.t1, to);
        if (periodic)
            end = std::min(end, seg.t0 + period);
        seg.t1 = end;
        return true;
    }
    if (other.DistanceTo(seg.StartPoint()) <= gTolerance) {
        if (periodic && IsWholeLoop(other)) {
            seg.t1 = seg.t0 + period;
            return true;
        }
        // The other starts before this segment: its first end lies within one period behind.
        double from = parameterOf(first);
        if (periodic)
            from = wrapFrom(seg.t0 - period, from, -gTolerance);
        const double to = wrapFrom(from, parameterOf(last), -fine);
        double end = std::max(seg.t1, to);
        if (periodic) {
            end = std::min(end, from + period);
            // SetInterval re-bases the curve at `from`; keep that inside [0, period), where a
            // compound's pieces are.
            const double length = end - from;
            from = wrapFrom(0.0, from, 0.0);
            end = from + length;
        }
        seg.SetInterval(from, end);
        return true;
    }
    return false;
}

// ---- Merging at crossings ----------------------------------------------------------------

// Of n crossings (tA ascending, tB the paired parameters on the other segment), the pair
// (m, j) that encloses the longest loop: this segment from crossing m to crossing j, then the
// other segment from crossing j forward to crossing m. For each j the candidate m is the last
// of the crossings that follow j along the other segment and come before j along this one.
// False when no pair forms a loop.
bool FindLargestLoop(const std::vector<double>& tA, const std::vector<double>& tB, int n, int& bestM,
                     int& bestJ) {
    const std::vector<int> order = GeoSortParameterIndex(tB.data(), n);
    const int listed = static_cast<int>(order.size());
    double bestLength = 0.0;
    bool found = false;
    for (int j = n - 1; j >= 0; --j) {
        const auto it = std::find(order.begin(), order.end(), j);
        if (it == order.end())
            continue; // a crossing sharing its parameter on the other segment with an earlier one
        int p = static_cast<int>(it - order.begin());
        while (p < listed - 1 && order[p + 1] < j)
            ++p;
        const int m = order[p];
        if (m == j)
            continue;
        const double length = (tA[j] - tA[m]) + (tB[m] - tB[j]);
        if (length > bestLength) {
            bestLength = length;
            bestM = m;
            bestJ = j;
            found = true;
        }
    }
    return found;
}

// Different carriers: this segment up to a crossing, the other from it (or, with `loop`, the
// closed loop the two enclose), chained into one compound segment.
bool MergeAtCrossings(GeoSeg& seg, const GeoSeg& other, bool loop) {
    // All crossings are needed (the last one, or the widest loop), in order along this segment.
    const std::vector<GeoSeg::Crossing> crossings = seg.IntersectionList(other);
    const int n = static_cast<int>(crossings.size());
    if (n == 0)
        return false;
    std::vector<double> tA(crossings.size());
    std::vector<double> tB(crossings.size());
    for (size_t k = 0; k < crossings.size(); ++k) {
        tA[k] = crossings[k].thisParam;
        tB[k] = crossings[k].otherParam;
    }

    GeoSeg partA;
    GeoSeg partB;
    if (n == 1) {
        seg.SubSegment(seg.t0, tA[0], partA);
        other.SubSegment(tB[0], other.t1, partB);
    } else if (!loop) {
        // Joined at the last crossing along this segment.
        const int k = n - 1;
        seg.SubSegment(seg.t0, tA[k], partA);
        other.SubSegment(tB[k], other.t1, partB);
    } else if (n == 2) {
        // This segment from crossing 0 to crossing 1, then the other back from crossing 1 to
        // crossing 0 (run backwards when the other meets crossing 0 first), so the loop closes.
        seg.SubSegment(tA[0], tA[1], partA);
        other.SubSegment(tB[1], tB[0], partB);
    } else {
        int m = 0;
        int j = 0;
        if (!FindLargestLoop(tA, tB, n, m, j))
            return false;
        seg.SubSegment(tA[m], tA[j], partA);
        other.SubSegment(tB[j], tB[m], partB);
    }

    std::vector<GeoSeg> pieces = partA.Explode();
    std::vector<GeoSeg> piecesB = partB.Explode();
    pieces.insert(pieces.end(), std::make_move_iterator(piecesB.begin()),
                  std::make_move_iterator(piecesB.end()));
    GeoSeg joined = GeoSegMakeCompound(pieces);
    // Both parts degenerate (crossings only at the far ends): nothing to merge.
    if (!joined.IsValid())
        return false;
    seg = std::move(joined);
    return true;
}

} // namespace

// ---- Free functions ----------------------------------------------------------------------

// Equivalent to a bubble sort that swaps only strictly greater neighbours, which is stable;
// a stable sort of the index order gives the same result in n log n.
void GeoSortIntersections(int n, GeoVec3* points, double* params, double* params2) {
    if (n < 2 || params == nullptr)
        return;
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [params](int a, int b) { return params[a] < params[b]; });

    auto permute = [&order, n](auto* values) {
        if (values == nullptr)
            return;
        using Value = std::remove_pointer_t<decltype(values)>;
        std::vector<Value> sorted(n);
        for (int i = 0; i < n; ++i)
            sorted[i] = values[order[i]];
        std::copy(sorted.begin(), sorted.end(), values);
    };
    permute(points);
    permute(params2);
    permute(params);
}

// Selection of the next value above the previous one, repeated: values within the fine
// tolerance above the previous choice are taken as the same parameter and skipped.
std::vector<int> GeoSortParameterIndex(const double* params, int n) {
    std::vector<int> order;
    if (params == nullptr || n <= 0)
        return order;
    const double fine = GeoFineTolerance();
    double previous = -gInfinite;
    for (int j = 0; j < n; ++j) {
        double best = gInfinite;
        int bestIndex = -1;
        for (int i = 0; i < n; ++i) {
            if (params[i] > previous + fine && params[i] < best - fine) {
                best = params[i];
                bestIndex = i;
            }
        }
        if (bestIndex < 0)
            break;
        order.push_back(bestIndex);
        previous = best;
    }
    return order;
}

int GeoAddUniquePoint(int count, const GeoVec3& point, int max, GeoVec3* list, double* paramsA,
                      double* paramsB, double va, double vb) {
    if (list == nullptr || count >= max)
        return count;
    for (int i = 0; i < count; ++i) {
        if (GeoVec3Equal(list[i], point))
            return count;
    }
    list[count] = point;
    if (paramsA != nullptr)
        paramsA[count] = va;
    if (paramsB != nullptr)
        paramsB[count] = vb;
    return count + 1;
}

GeoVec3 GeoSegCrossPointNear(const GeoSeg& segment, const GeoSeg& other, const GeoVec3& guess) {
    return segment.IntersectionPointNear(other, guess);
}

GeoVec3 GeoSegCrossPoint(const GeoSeg& segment, const GeoSeg& other, GeoVec3& guess) {
    return segment.IntersectionPoint(other, guess);
}

GeoVec3 GeoSegTangentPointFrom(const GeoVec3& through, GeoVec3& nearPoint, const GeoSeg& segment) {
    return segment.Curve().TangentPointFrom(nearPoint, through, segment.t0, segment.t1);
}

// ---- Splitting ---------------------------------------------------------------------------

void GeoSeg::SplitAt(double t, GeoSeg& out) {
    SplitIfInside(*this, t, out);
}

void GeoSeg::SplitAtPoint(const GeoVec3& point, GeoSeg& out) {
    const double t = Curve().ClosestParameterInRange(point, t0, t1, GeoFineTolerance());
    SplitIfInside(*this, ClampToInterval(t, t0, t1), out);
}

void GeoSeg::SplitBetween(double a, double b, GeoSeg& out) {
    if (IsWholeLoop(*this)) {
        // Restart the loop at b, then cut at the point of a: this runs from b to a, out from a
        // round to b. Worked on a copy, so that a failed cut (a and b at the same point) leaves
        // this segment as it was.
        const GeoVec3 cutPoint = PointAt(a);
        GeoSeg work(*this);
        RestartLoopAt(work, b);
        const double t = work.Curve().ClosestParameterInRange(cutPoint, work.t0, work.t1, GeoFineTolerance());
        if (SplitIfInside(work, ClampToInterval(t, work.t0, work.t1), out))
            *this = std::move(work);
        return;
    }
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    auto inside = [this](double t) { return t0 + gTolerance < t && t < t1 - gTolerance; };
    if (!inside(lo)) {
        out = GeoSeg();
        return;
    }
    // The part between lo and hi is dropped; a hi beyond the end makes this a plain split.
    GeoSeg rest(inside(hi) ? hi : lo, t1, Curve());
    t1 = lo;
    out = std::move(rest);
}

void GeoSeg::CutBy(GeoSeg cutter, GeoSeg& out) {
    GeoVec3 points[2];
    double onThis[2];
    double onCutter[2];
    int n = Intersections(cutter, 2, points, onThis, onCutter);
    // A cutter that stops short of this segment still cuts where its extension would.
    auto searchExtended = [&] {
        cutter.ExtendBothEnds(gSearchRange);
        return Intersections(cutter, 2, points, onThis, onCutter);
    };
    if (IsWholeLoop(*this)) {
        if (n == 1)
            n = searchExtended();
        if (n == 2) {
            SplitBetween(onThis[0], onThis[1], out);
            return;
        }
    } else {
        if (n == 0)
            n = searchExtended();
        if (n >= 1) {
            SplitAt(onThis[0], out);
            return;
        }
    }
    out = GeoSeg();
}

void GeoSeg::SubSegment(double a, double b, GeoSeg& out) const {
    const bool swapped = a > b;
    if (swapped)
        std::swap(a, b);
    GeoSeg result;

    if (IsWholeLoop(*this) && b > t1) {
        // The piece runs across the seam: restart a copy of the loop at the point of a.
        GeoSeg work(*this);
        work.SetClosedStart(PointAt(a));
        work.SubSegment(work.t0, std::min(work.t1, work.t0 + (b - a)), result);
    } else {
        const double lo = std::max(t0, std::min(t1, a));
        const double hi = b < t0 ? t0 : std::min(t1, b);
        const auto* compound = dynamic_cast<const GeoVrb*>(curve.get());
        if (compound != nullptr) {
            if (!compound->IsEmpty()) {
                const double shift = compound->parameterShift;
                const int first = compound->PieceIndexAt(lo + shift);
                const int last = compound->PieceIndexAt(hi + shift);
                std::vector<GeoSeg> pieces;
                for (int i = first; i <= last; ++i) {
                    const double pieceStart = compound->PieceStart(i);
                    const double from = i == first ? lo + shift - pieceStart : 0.0;
                    const double to =
                        i == last ? hi + shift - pieceStart : compound->PieceEnd(i) - pieceStart;
                    if (std::fabs(to - from) <= GeoFineTolerance())
                        continue;
                    // Re-based explicitly: a stretch before the compound's start (an extended
                    // open chain) has a negative local start, which the interval rule would keep,
                    // and the chain constructor needs every piece to start at 0.
                    std::unique_ptr<GeoKrv> member = compound->pieces[i]->Clone();
                    member->MoveStartTo(from);
                    pieces.emplace_back(0.0, to - from, std::move(member));
                }
                if (pieces.size() > 1)
                    result = GeoSegMakeCompound(pieces);
                else if (pieces.size() == 1)
                    result = std::move(pieces.front());
            }
        } else {
            result = *this;
            result.SetInterval(lo, hi);
        }
    }
    if (swapped)
        result.Reverse();
    out = std::move(result);
}

// ---- Re-limiting -------------------------------------------------------------------------

GeoSeg& GeoSeg::SetEndPoints(const GeoVec3& p, const GeoVec3& q) {
    GeoKrv& c = *curve;
    const bool periodic = c.IsClosed();
    const double period = c.Period();
    const double lo = periodic ? 0.0 : -gSearchRange;
    const double hi = periodic ? period : gSearchRange;
    const double fine = GeoFineTolerance();
    if (!GeoVec3Equal(c.EvaluateAt(t0), p)) {
        // The start found in [0, period] is moved to directly; on a periodic curve stepping back
        // a period first would change nothing, and on a closed compound it would leave its pieces.
        c.MoveStartTo(c.ClosestParameterInRange(p, lo, hi, fine));
        t0 = 0.0;
    }
    if (!GeoVec3Equal(c.EvaluateAt(t1), q))
        t1 = c.ClosestParameterInRange(q, lo, hi, fine);
    if (t1 < t0) {
        if (periodic) {
            // Round the loop forward from P to Q; a Q found just behind P is P itself.
            t1 = t1 < t0 - fine ? t1 + period : t0;
        } else {
            // Q lies behind P: reverse the curve (new P(t) = old P(-t)), so the segment runs
            // from P forward to Q.
            c.Reverse();
            t0 = -t0;
            t1 = -t1;
        }
    }
    return *this;
}

GeoSeg& GeoSeg::SetClosedStart(const GeoVec3& point) {
    if (!IsWholeLoop(*this))
        return *this;
    // A periodic curve is searched over its natural period, which the loop covers whatever its
    // stored interval (a shifted origin may have moved that beyond one period); a compound's
    // parameter does not wrap, so it is searched over the loop's own interval.
    const GeoKrv& c = Curve();
    const bool periodic = CurveType() != CURVE_COMPOUND;
    const double lo = periodic ? 0.0 : t0;
    const double hi = periodic ? c.Period() : t1;
    RestartLoopAt(*this, c.ClosestParameterInRange(point, lo, hi, GeoFineTolerance()));
    return *this;
}

GeoSeg& GeoSeg::ShiftCurveOrigin(double s) {
    const bool loop = IsClosed();
    const bool wholeLoop = IsWholeLoop(*this);
    const GeoKrv& c = Curve();
    const bool closedCurve = c.IsClosed();
    const bool compound = CurveType() == CURVE_COMPOUND;
    const double period = c.Period();
    curve->MoveStartTo(s);
    if (!closedCurve) {
        // Every point keeps its place when both ends move back by s.
        t0 -= s;
        t1 -= s;
    } else if (!compound) {
        // A periodic curve: a loop is found one period on, which keeps t0 >= 0.
        const double shift = loop ? period - s : -s;
        t0 += shift;
        t1 += shift;
    } else if (wholeLoop) {
        // A closed compound's parameter does not wrap round: its pieces cover [0, L] only. The
        // loop can then only be [0, span] from the new origin: the same points, now starting
        // at the old point of s.
        t1 -= t0;
        t0 = 0.0;
    } else {
        // A piece of a closed compound: the same points lie at t - s taken modulo L.
        const double span = t1 - t0;
        t0 = WrapIntoPeriod(t0 - s, 0.0, period);
        t1 = t0 + span;
    }
    return *this;
}

void GeoSeg::ExtendedCopy(GeoSeg& out) const {
    GeoSeg copy(*this);
    copy.ExtendBothEnds(gSearchRange);
    out = std::move(copy);
}

// ---- Merging -----------------------------------------------------------------------------

bool GeoSeg::MergeWith(const GeoSeg& other, bool loop) {
    if (this == &other)
        return false;
    // Nothing valid to merge: both invalid leaves this as it is.
    if (!other.IsValid())
        return false;
    if (!IsValid()) {
        *this = other;
        return false;
    }
    if (Curve().IsSameCurve(other.Curve()))
        return MergeOnSameCarrier(*this, other);
    return MergeAtCrossings(*this, other, loop);
}
