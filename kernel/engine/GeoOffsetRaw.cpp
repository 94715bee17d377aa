// The raw offset of one loop: single-piece offsets and the corner rules between them (round and
// sharp convex corners, nearly straight joints, reversals, extensions at concave line corners).
#include "kernel/engine/GeoOffsetRaw.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "kernel/GeoBer.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoSegChainTrim.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/engine/GeoOffsetCornerJoin.h"

const double gOffsetMinPieceLength = 2.0 * gTolerance;

double GeoOffsetMinPieceLength() {
    return 2.0 * gTolerance;
}

namespace {

constexpr double kHalfPi = 0.5 * std::numbers::pi;
// The radius that stands for "no curvature" when a line meets an arc at a reversal.
constexpr double kLineRadius = 1e8;

// The slot at `index` of the raw array, created empty when the array is not that long yet.
GeoSeg& Slot(std::vector<GeoSeg>& out, int index) {
    if (static_cast<size_t>(index) >= out.size())
        out.resize(static_cast<size_t>(index) + 1);
    return out[static_cast<size_t>(index)];
}

// The first loop of the segment's own offset; the empty segment when it has none.
GeoSeg SinglePieceOffset(const GeoSeg& piece, const GeoVec3& normal, int cornerMode, double distance) {
    GeoBer offset;
    piece.Offset(offset, normal, cornerMode, distance);
    return offset.SegmentAt(0);
}

bool IsStraight(const GeoSeg& segment) {
    return segment.CurveType() == CURVE_STRAIGHT;
}

bool IsArc(const GeoSeg& segment) {
    return segment.CurveType() == CURVE_CIRCLE;
}

} // namespace

bool GeoOffsetArcIsShort(const GeoSeg& arc, const GeoVec3& p1, const GeoVec3& p2) {
    return arc.Length() < GeoVec3Distance(p1, p2) * kHalfPi;
}

void GeoOffsetNearStraightCorner(const GeoVec3& p1, const GeoVec3& p2, const GeoSeg& arc,
                                 std::vector<GeoSeg>& out, int& count) {
    const double gap = GeoVec3Distance(p1, p2);
    if (gap > 100.0 * gTolerance) {
        if (gap * kHalfPi > arc.Length()) {
            if (Slot(out, count).IsValid())
                ++count;
            Slot(out, count) = arc;
        }
        return;
    }
    // A gap this narrow is closed by bending the last piece onto the next one's start.
    if (Slot(out, count).IsValid()) {
        GeoSegStretchEndTo(out[static_cast<size_t>(count)], p2);
    } else if (count > 0) {
        GeoSegStretchEndTo(out[static_cast<size_t>(count - 1)], p2);
    }
}

bool GeoOffsetReversalTest(const GeoVec3& corner, const GeoSeg& arc, const GeoSeg& current, const GeoVec3& p1,
                           const GeoSeg& next, const GeoVec3& p2) {
    if (arc.Length() > kHalfPi * GeoVec3Distance(p1, p2) + GeoFineTolerance())
        return false;
    const double fine = GeoFineTolerance();
    const double r1 = IsArc(current) ? std::fabs(current.Radius()) : kLineRadius;
    const double r2 = IsArc(next) ? std::fabs(next.Radius()) : kLineRadius;
    // The offset point of the smaller curve, measured along the line from the corner through
    // that curve's centre: positive when the offset goes toward the centre.
    double s = 0.0;
    if (r2 - fine > r1) {
        const GeoGrd towardCentre = GeoGrd::ThroughPoints(corner, current.Center());
        s = towardCentre.ClosestParameter(p1);
    } else if (r1 - fine > r2) {
        const GeoGrd towardCentre = GeoGrd::ThroughPoints(corner, next.Center());
        s = towardCentre.ClosestParameter(p2);
    } else {
        return false;
    }
    return s > 0.0;
}

GeoOffsetPair GeoOffsetNextPair(std::span<const GeoSeg> pieces, int current) {
    const int n = static_cast<int>(pieces.size());
    GeoOffsetPair pair;
    if (n == 0)
        return pair;
    const double minLength = GeoOffsetMinPieceLength();
    auto isShort = [&](int index) { return pieces[static_cast<size_t>(index)].Length() < minLength; };

    // Short pieces are skipped, but never beyond the loop's last piece.
    int i = current;
    while (i < n - 1 && isShort(i))
        ++i;

    // The first piece the walk takes from the loop's start: where a wrapped walk has to arrive.
    int firstTaken = 0;
    while (firstTaken < n - 1 && isShort(firstTaken))
        ++firstTaken;

    int j = 0;
    for (int step = 1; step < n; ++step) {
        const int candidate = (i + step) % n;
        if (candidate > i) {
            if (candidate == n - 1 || !isShort(candidate)) {
                j = candidate;
                break;
            }
        } else if (firstTaken >= i || candidate >= firstTaken) {
            // Wrapped: the closing corner meets the first piece the walk took. When that is the
            // current piece itself (every other piece is short), the loop's first piece is taken
            // whatever its length, so that the walk never pairs a piece with itself.
            j = candidate;
            break;
        }
    }

    pair.current = i;
    pair.next = j;
    pair.currentPiece = pieces[static_cast<size_t>(i)];
    pair.nextPiece = pieces[static_cast<size_t>(j)];
    const GeoVec3 nextStart = pair.nextPiece.StartPoint();
    if (!GeoVec3Equal(pair.currentPiece.EndPoint(), nextStart))
        GeoSegStretchEndTo(pair.currentPiece, nextStart);
    pair.advances = j > i;
    return pair;
}

std::vector<GeoSeg> GeoSegOffsetPieces(std::span<const GeoSeg> pieces, const GeoVec3& normal, int cornerMode,
                                       double distance) {
    const int n = static_cast<int>(pieces.size());
    std::vector<GeoSeg> out;
    if (n == 0)
        return out;
    const double fine = GeoFineTolerance();
    if (std::fabs(distance) < fine) {
        out.assign(pieces.begin(), pieces.end());
        return out;
    }
    if (n == 1) {
        GeoSeg only = SinglePieceOffset(pieces[0], normal, cornerMode, distance);
        if (only.IsValid())
            out.push_back(std::move(only));
        return out;
    }

    GeoOffsetChainJoiner joiner(pieces.size(), normal, GeoCornerModeOf(cornerMode), distance);
    int i = 0;
    for (;;) {
        const GeoOffsetPair pair = GeoOffsetNextPair(pieces, i);
        const GeoSeg& cur = pair.currentPiece;
        const GeoSeg& nxt = pair.nextPiece;

        GeoOffsetCorner corner;
        corner.t1 = GeoVec3Normalized(cur.TangentAt(cur.t1));
        corner.t2 = GeoVec3Normalized(nxt.TangentAt(nxt.t0));
        corner.p1 = cur.EndPoint() + GeoVec3Cross(normal, corner.t1) * distance;
        corner.p2 = nxt.StartPoint() + GeoVec3Cross(normal, corner.t2) * distance;
        corner.bothLines = IsStraight(cur) && IsStraight(nxt);

        // An arc offset toward its centre by its radius or more has no offset of its own.
        joiner.AddOffset(GeoOffsetArcCollapses(cur, corner.p1, distance)
                             ? GeoSeg()
                             : SinglePieceOffset(cur, normal, 0, distance));
        joiner.JoinCorner(corner);
        joiner.FinishStep();
        if (!pair.advances)
            break;
        i = pair.next;
    }
    joiner.JoinSeam();
    return joiner.Take();
}
