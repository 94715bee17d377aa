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

// The first and the last raw piece lie on one carrier: the seam of the loop fell inside one
// piece of the offset (the middle of a side, or a circle cut into arcs). They become one piece
// that starts where the last one starts and ends where the first one ends.
void JoinSeamOnOneCurve(std::vector<GeoSeg>& out, int& count) {
    const GeoSeg& last = out[static_cast<size_t>(count - 1)];
    GeoSeg& first = out[0];
    const GeoVec3 start = last.StartPoint();
    if (count == 2 && GeoVec3Equal(first.EndPoint(), start) && first.Curve().IsClosed()) {
        // The two pieces cover the whole closed carrier: re-limiting by end points alone would
        // find a zero-length piece, so the whole period from the last piece's start is taken.
        GeoSeg whole = last;
        whole.SetInterval(last.t0, last.t0 + last.Period());
        first = std::move(whole);
    } else {
        const GeoVec3 end = first.EndPoint();
        first.SetEndPoints(start, end);
    }
    --count;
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

    const bool sharp = GeoCornerIsSharp(cornerMode);
    out.resize(3 * static_cast<size_t>(n));
    int i = 0;
    int k = 0;
    bool extend = false;
    bool merge = false;
    double extension = 0.0;
    GeoVec3 cornerPoint = gUndefinedPoint;
    for (;;) {
        GeoOffsetPair pair = GeoOffsetNextPair(pieces, i);
        const GeoSeg& cur = pair.currentPiece;
        const GeoSeg& nxt = pair.nextPiece;

        const GeoVec3 t1 = GeoVec3Normalized(cur.TangentAt(cur.t1));
        const GeoVec3 t2 = GeoVec3Normalized(nxt.TangentAt(nxt.t0));
        const GeoVec3 end = cur.EndPoint();
        const GeoVec3 p1 = end + GeoVec3Cross(normal, t1) * distance;
        const GeoVec3 p2 = nxt.StartPoint() + GeoVec3Cross(normal, t2) * distance;
        const bool bothLines = IsStraight(cur) && IsStraight(nxt);

        // An arc offset toward its centre by its radius or more has no offset of its own.
        if (!GeoOffsetArcCollapses(cur, p1, distance)) {
            Slot(out, k) = SinglePieceOffset(cur, normal, 0, distance);
            GeoSeg& piece = out[static_cast<size_t>(k)];
            if (merge && IsStraight(piece)) {
                // The bridging line of the last sharp corner and this line lie on one carrier.
                const GeoVec3 pieceEnd = piece.EndPoint();
                --k;
                out[static_cast<size_t>(k)] = GeoSegMakeLine(cornerPoint, pieceEnd);
                out[static_cast<size_t>(k) + 1] = GeoSeg();
            } else if (extend && IsStraight(piece)) {
                piece.SetInterval(piece.t0 - extension, piece.t1);
            }
        }
        extend = false;
        merge = false;

        if (!GeoVec3Equal(p1, p2)) {
            const GeoSeg arc = GeoSegMakeArcStartDirEnd(p1, t1, p2);
            const double turn = GeoOffsetCornerTurn(distance, t1, t2, normal);
            const double along = GeoVec3Dot(t1, t2);
            if (GeoOffsetCornerOpens(turn)) {
                // Convex: the offsets leave a gap.
                if (Slot(out, k).IsValid())
                    ++k;
                cornerPoint = GeoGrd(p1, t1).IntersectionWith(GeoGrd(p2, t2));
                if (sharp && GeoVec3IsValid(cornerPoint) && k != 0) {
                    GeoSeg& previous = out[static_cast<size_t>(k - 1)];
                    if (IsStraight(previous)) {
                        const GeoVec3 previousStart = previous.StartPoint();
                        previous.SetEndPoints(previousStart, cornerPoint);
                    } else {
                        Slot(out, k) = GeoSegMakeLine(p1, cornerPoint);
                        ++k;
                    }
                    Slot(out, k) = GeoSegMakeLine(cornerPoint, p2);
                    merge = true;
                } else if (GeoOffsetArcIsShort(arc, p1, p2)) {
                    Slot(out, k) = arc;
                }
            } else if (bothLines) {
                // A slightly convex, straight or concave corner between two lines: both lines are
                // lengthened by the same amount so that they surely cross.
                extension = std::fabs(turn * distance);
                GeoSeg& piece = Slot(out, k);
                piece.SetInterval(piece.t0, piece.t1 + extension);
                extend = true;
            } else if (turn < 0.0 && along > -0.5) {
                GeoOffsetNearStraightCorner(p1, p2, arc, out, k);
            } else if (std::fabs(along + 1.0) < 100.0 * gTolerance) {
                if (GeoOffsetReversalTest(end, arc, cur, p1, nxt, p2)) {
                    if (Slot(out, k).IsValid())
                        ++k;
                    Slot(out, k) = arc;
                }
            } else if (turn < kOffsetNearStraightSine) {
                GeoOffsetNearStraightCorner(p1, p2, arc, out, k);
            }
            // Otherwise a concave corner away from two lines: the offsets overlap and the
            // crossing search trims them.
        }

        const GeoSeg& written = Slot(out, k);
        if (written.IsValid() && written.Length() > gTolerance)
            ++k;
        if (!pair.advances)
            break;
        i = pair.next;
    }

    // Pieces on one carrier that run against each other at the seam (a slit traced out and
    // back) are not one piece.
    if (k > 1 && out[0].Curve().IsSameCurve(out[static_cast<size_t>(k - 1)].Curve()) &&
        GeoVec3Dot(out[static_cast<size_t>(k - 1)].EndTangent(), out[0].StartTangent()) > 0.0)
        JoinSeamOnOneCurve(out, k);

    if (k > 1 && IsStraight(out[0]) && IsStraight(out[static_cast<size_t>(k - 1)]) &&
        !GeoVec3Equal(out[0].StartPoint(), out[static_cast<size_t>(k - 1)].EndPoint())) {
        GeoSeg& first = out[0];
        GeoSeg& last = out[static_cast<size_t>(k - 1)];
        const double turn = GeoOffsetCornerTurn(distance, GeoVec3Normalized(last.TangentAt(last.t1)),
                                                GeoVec3Normalized(first.TangentAt(first.t0)), normal);
        if (std::fabs(turn) < kOffsetNearStraightSine) {
            const double e = std::fabs(turn * distance);
            first.SetInterval(first.t0 - e, first.t1);
            last.SetInterval(last.t0, last.t1 + e);
        }
    }

    out.resize(static_cast<size_t>(k));
    return out;
}
