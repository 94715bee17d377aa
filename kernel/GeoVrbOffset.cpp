// The offset of a compound curve: the range taken apart into pieces, each piece offset on its
// own, neighbouring offsets joined at their corners, the raw chain trimmed into one chain, and a
// closed chain split at its self-crossings into loops that become a curve or a region.
#include "kernel/GeoVrbOffset.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kernel/GeoGrd.h"
#include "kernel/GeoKVoid.h"
#include "kernel/GeoSegChainTrim.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "kernel/engine/GeoOffsetCorner.h"
#include "kernel/engine/GeoOffsetCornerJoin.h"
#include "kernel/engine/GeoOffsetWinding.h"
#include "kernel/engine/GeoVrbRunMerger.h"

namespace {

// Room of the first crossing search between two chain pieces; it grows when filled.
constexpr int kCrossingRoom = 256;

GeoVec3 UnitStartTangent(const GeoSeg& piece) {
    return GeoVec3Normalized(piece.TangentAt(piece.t0));
}

GeoVec3 UnitEndTangent(const GeoSeg& piece) {
    return GeoVec3Normalized(piece.TangentAt(piece.t1));
}

bool IsStraight(const GeoSeg& segment) {
    return segment.CurveType() == CURVE_STRAIGHT;
}

// The corner after each piece is formed with the piece that `next` names (-1: none, at the end of
// an open chain); pieces `passedOver` take no part at all.
struct JointPlan {
    int next = -1;
    bool passedOver = false;
};

// Normally every piece is followed by the next one. In sharp mode an arc whose offset collapses
// (it would shrink through its centre) and that has outer corners at both ends is passed over, and
// the nearest pieces before and after it that keep an offset are mitred to each other, when that
// is sound: the two meet at an outer corner whose mitre point lies ahead of the first offset's end
// E and behind the second offset's start S, and every arc passed over lies behind both mitre
// lines (no farther out than E's foot across the line through E, nor than S's foot across the
// line through S), so that the mitre keeps |d| from the arcs.
// Left in the chain, such an arc has both its corners mitred toward the offset it does not have:
// the corner line at its start ends |d| from the start beyond the arc's centre, the one at its end
// starts |d| from the end beyond it, and the two need not meet. The chain then breaks into runs
// that cross each other two or three times, and merging the runs keeps the small loops between
// those crossings: the offset is lost, or keeps spikes along the corner lines. (Round corners are
// safe: the circles of radius |d| about the arc's two ends cut each other off.) Where the mitre
// would not be sound the arcs stay in the chain; so does an arc with an inner corner at one end,
// whose single corner line the neighbouring offset at that end cuts off.
std::vector<JointPlan> PlanJoints(std::span<const GeoSeg> pieces, const GeoVec3& normal, bool closed,
                                  int cornerMode, double distance) {
    const size_t n = pieces.size();
    std::vector<JointPlan> plan(n);
    std::vector<bool> collapses(n, false);
    for (size_t e = 0; e < n; ++e) {
        if (closed || e + 1 < n)
            plan[e].next = static_cast<int>((e + 1) % n);
        const GeoSeg& piece = pieces[e];
        collapses[e] = GeoOffsetArcCollapses(
            piece, piece.EndPoint() + GeoVec3Cross(normal, UnitEndTangent(piece)) * distance, distance);
    }
    if (!GeoCornerIsSharp(cornerMode))
        return plan;
    auto isOuter = [&](const GeoSeg& from, const GeoSeg& to) {
        return GeoOffsetCornerOpens(
            GeoOffsetCornerTurn(distance, UnitEndTangent(from), UnitStartTangent(to), normal));
    };
    for (size_t e = 0; e < n; ++e) {
        if (collapses[e] || plan[e].next < 0 || !collapses[static_cast<size_t>(plan[e].next)])
            continue;
        // The collapsing arcs first .. last, then the piece `after` that keeps an offset.
        const int first = plan[e].next;
        int last = first;
        int after = plan[static_cast<size_t>(first)].next;
        while (after >= 0 && after != static_cast<int>(e) && collapses[static_cast<size_t>(after)]) {
            last = after;
            after = plan[static_cast<size_t>(after)].next;
        }
        if (after < 0 || after == static_cast<int>(e))
            continue;
        const GeoSeg& piece = pieces[e];
        const GeoSeg& next = pieces[static_cast<size_t>(after)];
        if (!isOuter(piece, pieces[static_cast<size_t>(first)]) ||
            !isOuter(pieces[static_cast<size_t>(last)], next))
            continue;
        const GeoVec3 endTangent = UnitEndTangent(piece);
        const GeoVec3 startTangent = UnitStartTangent(next);
        const GeoVec3 endOffset = piece.EndPoint() + GeoVec3Cross(normal, endTangent) * distance;
        const GeoVec3 startOffset = next.StartPoint() + GeoVec3Cross(normal, startTangent) * distance;
        // Every arc passed over lies no farther out along `outward` than `foot`: its ends, and the
        // point of its circle farthest out when the arc reaches it.
        auto arcsBehind = [&](const GeoVec3& foot, const GeoVec3& outward) {
            for (int c = first;; c = plan[static_cast<size_t>(c)].next) {
                const GeoSeg& arc = pieces[static_cast<size_t>(c)];
                const GeoVec3 farthest = arc.Center() + outward * std::fabs(arc.Radius());
                if (GeoVec3Dot(arc.StartPoint() - foot, outward) > gTolerance ||
                    GeoVec3Dot(arc.EndPoint() - foot, outward) > gTolerance ||
                    (arc.DistanceTo(farthest) < gTolerance &&
                     GeoVec3Dot(farthest - foot, outward) > gTolerance))
                    return false;
                if (c == last)
                    return true;
            }
        };
        const GeoVec3 corner =
            GeoGrd(endOffset, endTangent).IntersectionWith(GeoGrd(startOffset, startTangent));
        if (isOuter(piece, next) && GeoVec3IsValid(corner) &&
            GeoVec3Dot(corner - endOffset, endTangent) > -gTolerance &&
            GeoVec3Dot(startOffset - corner, startTangent) > -gTolerance &&
            arcsBehind(piece.EndPoint(), GeoVec3Normalized(endOffset - piece.EndPoint())) &&
            arcsBehind(next.StartPoint(), GeoVec3Normalized(startOffset - next.StartPoint()))) {
            for (int skipped = first; skipped != after; skipped = plan[static_cast<size_t>(skipped)].next)
                plan[static_cast<size_t>(skipped)].passedOver = true;
            plan[e].next = after;
        }
    }
    return plan;
}

// Piece `index` of the compound over its local range [from, to], re-based to start at 0 by the
// interval rule, appended as its simple pieces.
void AppendPiece(const GeoVrb& compound, int index, double from, double to, std::vector<GeoSeg>& out) {
    GeoSeg piece(from, to, *compound.pieces[index]);
    if (piece.CurveType() != CURVE_COMPOUND) {
        out.push_back(std::move(piece));
        return;
    }
    // A nested compound is offset through its simple pieces, so that every corner inside it is
    // joined like the corners of the outer chain.
    for (GeoSeg& simple : piece.Explode())
        out.push_back(std::move(simple));
}

// Both the curve route and the region route reduce a range inside one piece to that piece's
// own offset; the interval it reports is the piece's mapping of [t0, t1].
std::unique_ptr<GeoKrv> OffsetInsidePiece(const GeoVrb& compound, int index, const GeoVec3& normal,
                                          double& t0, double& t1, double distance) {
    const double start = compound.PieceStart(index);
    t0 -= start;
    t1 -= start;
    return compound.pieces[index]->OffsetCurve(distance, normal, t0, t1);
}

// The loop chosen when a closed offset falls apart: nearest the pick point, else the longest.
const GeoSeg* ChooseLoop(const std::vector<GeoSeg>& loops, const GeoVec3* pickPoint) {
    if (loops.empty())
        return nullptr;
    return &loops[static_cast<size_t>(GeoSegPickLoop(loops, pickPoint))];
}

// The chain-offset steps shared by the curve and the region route: the pieces of [u0, u1]
// offset, joined and trimmed.
std::vector<GeoSeg> OffsetChainOfRange(const GeoVrb& compound, int first, int last, double u0, double u1,
                                       const GeoVec3& normal, bool closed, const GeoVec3* pickPoint,
                                       int cornerMode, double distance) {
    const std::vector<GeoSeg> pieces = GeoVrbChainPieces(compound, first, last, u0, u1);
    return GeoVrbBuildOffsetChain(pieces, normal, closed, pickPoint, cornerMode, distance);
}

// Runs: maximal groups of entries in which each starts where the previous one ends. Entries
// left without length by the trimming take no part (an empty segment would sit at the origin).
std::vector<GeoSeg> GroupIntoRuns(const std::vector<GeoSeg>& entries) {
    std::vector<std::vector<GeoSeg>> groups;
    for (const GeoSeg& entry : entries) {
        if (!entry.IsValid())
            continue;
        if (groups.empty() || !GeoVec3Equal(groups.back().back().EndPoint(), entry.StartPoint()))
            groups.emplace_back();
        groups.back().push_back(entry);
    }
    std::vector<GeoSeg> runs;
    runs.reserve(groups.size());
    for (const std::vector<GeoSeg>& group : groups)
        runs.push_back(GeoSegMakeCompound(group));
    return runs;
}

} // namespace

// ---- Offsets of a compound range -----------------------------------------------------------

GeoBoolResult GeoVrbOffsetToRegion(const GeoVrb& compound, const GeoVec3& normal, double& t0, double& t1,
                                   int cornerMode, double distance) {
    GeoBoolResult result;
    result.region = GeoBer(normal);
    if (std::fabs(distance) < GeoFineTolerance()) {
        GeoSeg itself;
        itself.curve = compound.Clone();
        itself.t0 = t0;
        itself.t1 = t1;
        result.region.segments.push_back(std::move(itself));
        return result;
    }
    if (compound.IsEmpty()) {
        t0 = 0.0;
        t1 = 0.0;
        return result;
    }
    const bool closed = GeoVec3Equal(compound.EvaluateAt(t0), compound.EvaluateAt(t1));
    const double u0 = t0 + compound.parameterShift;
    const double u1 = t1 + compound.parameterShift;
    const int first = compound.PieceIndexAt(u0);
    const int last = compound.PieceIndexAt(u1);

    if (first >= last) {
        // A range inside one piece (a range given backwards is taken as its first piece's).
        double start = u0;
        double end = u1;
        std::unique_ptr<GeoKrv> offset = OffsetInsidePiece(compound, first, normal, start, end, distance);
        if (!offset || !offset->IsValid()) {
            result.region = GeoBer();
            t0 = 0.0;
            t1 = 0.0;
            return result;
        }
        GeoSeg loop;
        loop.curve = std::move(offset);
        loop.t0 = start;
        loop.t1 = end;
        t0 = start;
        t1 = end;
        result.region.segments.push_back(std::move(loop));
        return result;
    }

    if (closed) {
        // The loops of a closed range are the boundary of the points its raw offset winds
        // around: trimming the chain and splitting it at its crossings loses loops where the
        // offset pinches bays off into holes or keeps loops nearer than the distance.
        const std::vector<GeoSeg> pieces[] = {GeoVrbChainPieces(compound, first, last, u0, u1)};
        GeoWindingOffset offset = GeoOffsetLoopsByWinding(pieces, normal, cornerMode, distance);
        GeoOffsetMendLoops(offset.loops, offset.report);
        result.report = offset.report;
        if (!offset.loops.empty())
            result.report.Merge(result.region.BuildFromSegments(offset.loops, normal));
    } else {
        const std::vector<GeoSeg> chain =
            OffsetChainOfRange(compound, first, last, u0, u1, normal, closed, nullptr, cornerMode, distance);
        if (!chain.empty())
            result.region = GeoBer(GeoSegMakeCompound(chain));
    }
    t0 = 0.0;
    t1 = 0.0;
    if (!result.region.segments.empty()) {
        t0 = result.region.segments.front().t0;
        t1 = result.region.segments.front().t1;
    }
    return result;
}

std::unique_ptr<GeoKrv> GeoVrbOffsetCurve(const GeoVrb& compound, const GeoVec3& normal, double& t0,
                                          double& t1, int cornerMode, double distance) {
    return GeoVrbOffsetPieces(compound, normal, t0, t1, nullptr, cornerMode, distance);
}

std::unique_ptr<GeoKrv> GeoVrbOffsetPieces(const GeoVrb& compound, const GeoVec3& normal, double& t0,
                                           double& t1, const GeoVec3* pickPoint, int cornerMode,
                                           double distance) {
    if (compound.IsEmpty())
        return std::make_unique<GeoKVoid>();
    if (std::fabs(distance) < GeoFineTolerance())
        return compound.Clone();
    const double u0 = t0 + compound.parameterShift;
    const double u1 = t1 + compound.parameterShift;
    const int first = compound.PieceIndexAt(u0);
    const int last = compound.PieceIndexAt(u1);
    if (first >= last) {
        double start = u0;
        double end = u1;
        std::unique_ptr<GeoKrv> offset = OffsetInsidePiece(compound, first, normal, start, end, distance);
        if (!offset) {
            t0 = 0.0;
            t1 = 0.0;
            return std::make_unique<GeoKVoid>();
        }
        t0 = start;
        t1 = end;
        return offset;
    }

    // Only the whole of a closed compound is a loop: a part of it is an open chain, whose ends
    // must not be joined to each other.
    const bool closed = compound.closed && GeoVec3Equal(compound.EvaluateAt(t0), compound.EvaluateAt(t1));
    const std::vector<GeoSeg> chain =
        OffsetChainOfRange(compound, first, last, u0, u1, normal, closed, pickPoint, cornerMode, distance);
    t0 = 0.0;
    t1 = 0.0;
    if (!closed) {
        if (chain.empty())
            return std::make_unique<GeoKVoid>();
        auto open = std::make_unique<GeoVrb>(std::span<const GeoSeg>(chain));
        t1 = open->TotalLength();
        return open;
    }
    std::vector<GeoSeg> loops;
    GeoVrbSplitChainLoops(chain, loops);
    const GeoSeg* chosen = ChooseLoop(loops, pickPoint);
    if (chosen == nullptr)
        return std::make_unique<GeoKVoid>();
    // A compound loop runs over [0, total length]; a loop of a single simple curve (a circle
    // made of arcs of one circle) keeps the interval it has on that curve.
    t0 = chosen->t0;
    t1 = chosen->t1;
    return chosen->curve->Clone();
}

std::unique_ptr<GeoKrv> GeoVrbParallelThroughPointInPlane(const GeoVrb& compound, const GeoVec3& point,
                                                          const GeoVec3& normal, double& t0, double& t1) {
    if (compound.IsEmpty())
        return std::make_unique<GeoKVoid>();
    const double t = compound.ClosestParameterInRange(point, t0, t1, gTolerance);
    const GeoVec3 foot = compound.EvaluateAt(t);
    const double distance = GeoVec3Distance(point, foot);
    if (distance < GeoFineTolerance())
        return compound.Clone();
    // The side of the point: left of the travel about the normal is the positive side.
    const GeoVec3 left = GeoVec3Cross(normal, compound.TangentAt(t));
    const double signedDistance = GeoVec3Dot(point - foot, left) < 0.0 ? -distance : distance;
    return GeoVrbOffsetPieces(compound, normal, t0, t1, &point, 0, signedDistance);
}

// ---- Chain operations ----------------------------------------------------------------------

std::vector<GeoSeg> GeoVrbChainPieces(const GeoVrb& compound, int first, int last, double u0, double u1) {
    std::vector<GeoSeg> pieces;
    if (compound.IsEmpty() || first < 0 || last >= compound.pieceCount || first >= last)
        return pieces;
    const double minimum = 2.0 * gTolerance;
    const double firstStart = compound.PieceStart(first);
    const double firstEnd = compound.PieceEnd(first) - firstStart;
    if (firstEnd - (u0 - firstStart) > minimum)
        AppendPiece(compound, first, u0 - firstStart, firstEnd, pieces);
    for (int j = first + 1; j < last; ++j) {
        const double length = compound.PieceEnd(j) - compound.PieceStart(j);
        if (length > minimum)
            AppendPiece(compound, j, 0.0, length, pieces);
    }
    const double lastLength = u1 - compound.PieceStart(last);
    if (lastLength > minimum)
        AppendPiece(compound, last, 0.0, lastLength, pieces);
    return pieces;
}

std::vector<GeoSeg> GeoVrbBuildOffsetChain(std::span<const GeoSeg> pieces, const GeoVec3& normal, bool closed,
                                           const GeoVec3* pickPoint, int cornerMode, double distance) {
    const size_t n = pieces.size();
    if (n == 0)
        return {};
    GeoOffsetChainJoiner joiner(n, normal, GeoCornerModeOf(cornerMode), distance);
    const std::vector<JointPlan> plan = PlanJoints(pieces, normal, closed, cornerMode, distance);

    for (size_t e = 0; e < n; ++e) {
        if (plan[e].passedOver)
            continue;
        const bool hasNext = plan[e].next >= 0;
        const GeoSeg& piece = pieces[e];
        const GeoSeg& next = pieces[hasNext ? static_cast<size_t>(plan[e].next) : 0];
        GeoOffsetCorner corner;
        corner.t1 = UnitEndTangent(piece);
        corner.t2 = UnitStartTangent(next);
        // p1: where the offset of this piece ends; p2: where the offset of the next one starts.
        corner.p1 = piece.EndPoint() + GeoVec3Cross(normal, corner.t1) * distance;
        corner.p2 = next.StartPoint() + GeoVec3Cross(normal, corner.t2) * distance;
        corner.bothLines = IsStraight(piece) && IsStraight(next);

        joiner.AddOffset(GeoOffsetArcCollapses(piece, corner.p1, distance) ? GeoSeg()
                                                                           : piece.ParallelCopy(corner.p1));
        if (hasNext)
            joiner.JoinCorner(corner);
        joiner.FinishStep();
    }
    if (closed)
        joiner.JoinSeam();

    const GeoOffsetTrim trimmed = GeoVrbTrimOffsetChain(joiner.Take(), closed, pickPoint);
    if (!trimmed.chain.IsValid())
        return {};
    return trimmed.chain.Explode();
}

GeoOffsetTrim GeoVrbTrimOffsetChain(std::vector<GeoSeg> raw, bool closed, const GeoVec3* pickPoint) {
    GeoOffsetTrim result;
    const size_t n = raw.size();
    if (n == 0)
        return result;

    // Neighbours whose ends do not meet are cut at their crossing or bridged. The last entry is
    // trimmed against the first only on a closed chain: the two ends of an open offset are
    // free and must keep their length.
    auto trimPair = [&raw](size_t a, size_t b) {
        if (!GeoVec3Equal(raw[a].EndPoint(), raw[b].StartPoint()))
            GeoSegTrimToEachOther(raw[a], raw[b]);
    };
    for (size_t e = 0; e + 1 < n; ++e)
        trimPair(e, e + 1);
    if (closed && n > 2)
        trimPair(n - 1, 0);

    std::vector<GeoSeg> runs = GroupIntoRuns(raw);
    if (runs.size() > 1 && GeoVec3Equal(runs.front().StartPoint(), runs.back().EndPoint())) {
        // The chain's start falls inside a run that the end of the chain continues.
        GeoSeg merged = std::move(runs.back());
        merged.MergeWith(runs.front(), false);
        runs.pop_back();
        runs.front() = std::move(merged);
    }
    result.runCount = static_cast<int>(runs.size());
    if (runs.empty())
        return result;
    if (runs.size() == 1) {
        result.chain = std::move(runs.front());
        return result;
    }
    if (runs.size() == 2) {
        GeoSeg candidate(runs[0]);
        if (candidate.MergeWith(runs[1], closed) && candidate.IsClosed() == closed) {
            result.chain = std::move(candidate);
            return result;
        }
        // Split the run with more pieces (the second on a tie) in the middle, so that a third
        // run gives the merging below a further order to try. The halves stay in chain order.
        const size_t split = runs[0].PieceCount() > runs[1].PieceCount() ? 0 : 1;
        const int pieces = runs[split].CountSimplePieces();
        if (pieces >= 2) {
            GeoSeg secondHalf = runs[split].SplitAtPiece(pieces / 2);
            runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(split) + 1, std::move(secondHalf));
        }
    }

    // Every run in turn merged with the others in chain order. A candidate qualifies when all
    // merges succeeded, when it closes, or (open chain) when it spans the whole chain; the
    // qualifying candidate with the most pieces wins.
    result.chain = GeoVrbMergeRuns(runs, closed, pickPoint);
    return result;
}

bool GeoVrbSplitChainLoops(std::span<const GeoSeg> chain, std::vector<GeoSeg>& loops) {
    const int count = static_cast<int>(chain.size());
    // Pieces whose boxes lie apart cannot cross; the boxes come from flattened points, so they
    // are grown by the chord tolerance of the flattening and by gTolerance.
    std::vector<GeoBox3> boxes;
    boxes.reserve(chain.size());
    const double margin = std::fabs(gChordTolerance) + gTolerance;
    for (const GeoSeg& piece : chain)
        boxes.push_back(GeoBox3Grown(piece.BoundingBox(), margin));
    auto boxesMeet = [&boxes](int a, int b) {
        const GeoBox3& p = boxes[static_cast<size_t>(a)];
        const GeoBox3& q = boxes[static_cast<size_t>(b)];
        return p.xmin <= q.xmax && q.xmin <= p.xmax && p.ymin <= q.ymax && q.ymin <= p.ymax &&
               p.zmin <= q.zmax && q.zmin <= p.zmax;
    };
    for (int j = 0; j < count; ++j) {
        for (int i = count - 1; i > j; --i) {
            if (!boxesMeet(j, i))
                continue;
            const std::optional<GeoVec3> crossing = GeoVrbChainSelfHit(chain, j, i);
            if (!crossing)
                continue;
            std::vector<GeoSeg> loop(chain.begin(), chain.end());
            const std::vector<GeoSeg> rest = GeoVrbCutLoop(loop, *crossing, j, i);
            GeoVrbSplitChainLoops(loop, loops);
            GeoVrbSplitChainLoops(rest, loops);
            return true;
        }
    }
    if (GeoSegChainIsClosed(chain))
        loops.push_back(GeoSegMakeCompound(chain));
    return false;
}

std::vector<GeoSeg> GeoVrbCutLoop(std::vector<GeoSeg>& chain, const GeoVec3& cut, int j, int i) {
    const int count = static_cast<int>(chain.size());
    std::vector<GeoSeg> rest;
    if (j < 0 || i <= j || i >= count)
        return rest;
    rest.reserve(static_cast<size_t>(count - i + j + 1));
    for (int k = i; k < count; ++k)
        rest.push_back(chain[k]);
    for (int k = 0; k <= j; ++k)
        rest.push_back(chain[k]);

    int loopFirst = j;
    int loopLast = i;
    if (GeoVec3Equal(cut, chain[j].EndPoint())) {
        loopFirst = j + 1;
    } else {
        const GeoVec3 end = chain[j].EndPoint();
        chain[j].SetEndPoints(cut, end);
        const GeoVec3 restStart = rest.back().StartPoint();
        rest.back().SetEndPoints(restStart, cut);
    }
    if (GeoVec3Equal(cut, chain[i].StartPoint())) {
        loopLast = i - 1;
    } else {
        const GeoVec3 start = chain[i].StartPoint();
        chain[i].SetEndPoints(start, cut);
        const GeoVec3 restEnd = rest.front().EndPoint();
        rest.front().SetEndPoints(cut, restEnd);
    }

    // Pieces that the cut left without length would only add crossings at X.
    auto lengthless = [](const GeoSeg& piece) { return std::fabs(piece.t1 - piece.t0) < GeoFineTolerance(); };
    std::vector<GeoSeg> loop;
    for (int k = loopFirst; k <= loopLast; ++k)
        if (!lengthless(chain[k]))
            loop.push_back(std::move(chain[k]));
    chain = std::move(loop);
    std::erase_if(rest, lengthless);
    return rest;
}

std::optional<GeoVec3> GeoVrbChainSelfHit(std::span<const GeoSeg> chain, int j, int i) {
    const int count = static_cast<int>(chain.size());
    if (j < 0 || i <= j || i >= count)
        return std::nullopt;
    const GeoSeg& a = chain[j];
    const GeoSeg& b = chain[i];
    std::vector<GeoVec3> points;
    std::vector<double> onA;
    std::vector<double> onB;
    int found = 0;
    for (int room = kCrossingRoom;; room *= 2) {
        points.resize(static_cast<size_t>(room));
        onA.resize(static_cast<size_t>(room));
        onB.resize(static_cast<size_t>(room));
        found = a.Intersections(b, room, points.data(), onA.data(), onB.data());
        if (found < room)
            break;
    }
    const bool neighbours = i == j + 1;
    const bool closingPair = j == 0 && i == count - 1;
    std::optional<GeoVec3> nearest;
    double bestParameter = gInfinite;
    for (int c = 0; c < found; ++c) {
        const GeoVec3& p = points[c];
        if (neighbours && (GeoVec3Equal(p, a.EndPoint()) || GeoVec3Equal(p, b.StartPoint())))
            continue;
        if (closingPair && (GeoVec3Equal(p, a.StartPoint()) || GeoVec3Equal(p, b.EndPoint())))
            continue;
        if (onA[c] < bestParameter) {
            bestParameter = onA[c];
            nearest = p;
        }
    }
    return nearest;
}

bool GeoSegChainIsClosed(std::span<const GeoSeg> chain) {
    const size_t count = chain.size();
    if (count == 0)
        return false;
    for (size_t k = 0; k < count; ++k)
        if (!GeoVec3Equal(chain[k].EndPoint(), chain[(k + 1) % count].StartPoint()))
            return false;
    return true;
}

int GeoSegPickLoop(std::span<const GeoSeg> segments, const GeoVec3* point) {
    if (segments.size() < 2)
        return 0;
    int chosen = 0;
    if (point != nullptr) {
        double nearest = gInfinite;
        for (size_t k = 0; k < segments.size(); ++k) {
            const double d = segments[k].DistanceTo(*point);
            if (d < nearest) {
                nearest = d;
                chosen = static_cast<int>(k);
            }
        }
    } else {
        double longest = -1.0;
        for (size_t k = 0; k < segments.size(); ++k) {
            const double length = segments[k].Length();
            if (length > longest) {
                longest = length;
                chosen = static_cast<int>(k);
            }
        }
    }
    return chosen;
}

double GeoVrbTotalLength(const GeoKrv& curve) {
    if (curve.TypeCode() != CURVE_COMPOUND)
        return 0.0;
    const auto* compound = dynamic_cast<const GeoVrb*>(&curve);
    if (compound == nullptr || compound->IsEmpty())
        return 0.0;
    return compound->TotalLength();
}
