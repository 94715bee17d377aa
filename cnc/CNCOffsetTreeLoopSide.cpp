// The side of points against one loop: the plain test of a region of one loop, with the nearest
// foot on a compound loop searched only on the pieces that can hold it.
#include "cnc/CNCOffsetTreeLoopSide.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoVrb.h"

namespace {

// GeoBer::PointSide's answer for a region of this one loop.
int SideOfLoop(const GeoLoopSide& probe) {
    if (probe.distance < gTolerance)
        return 0;
    return probe.distance < gInfinite ? probe.side : -1;
}

} // namespace

int CNCLoopPointSide(const GeoSeg& loop, const GeoVec3& point) {
    if (loop.CurveType() == CURVE_VOID)
        return -1;
    return SideOfLoop(GeoBerLoopSide(loop, point, gUnitZ));
}

CNCLoopSideProbe::CNCLoopSideProbe(const GeoSeg& loop) : loop_(loop) {
    if (loop.CurveType() != CURVE_COMPOUND)
        return;
    const GeoKrv& loopCurve = loop.Curve();
    if (typeid(loopCurve) != typeid(GeoVrb))
        return;
    const auto& compound = static_cast<const GeoVrb&>(loopCurve);
    // One piece is searched as the compound itself searches it.
    if (compound.IsEmpty() || compound.pieceCount < 2 ||
        compound.pieces.size() < static_cast<size_t>(compound.pieceCount))
        return;
    compound_ = &compound;
    const double tol = GeoFineTolerance();
    const size_t count = static_cast<size_t>(compound.pieceCount);
    reaches_.resize(count);
    blocks_.assign((count + kBlock - 1) / kBlock, GeoBox3Empty());
    for (size_t j = 0; j < count; ++j) {
        const GeoKrv& piece = *compound.pieces[j];
        PieceReach& reach = reaches_[j];
        GeoBox3& block = blocks_[j / kBlock];
        const int index = static_cast<int>(j);
        const double length = compound.PieceEnd(index) - compound.PieceStart(index);
        if (typeid(piece) == typeid(GeoGrd)) {
            // A straight piece searched within its interval stays on its chord; the tolerance
            // on either side is slack.
            reach.kind = PieceReach::Kind::Segment;
            reach.a = piece.PointAt(-tol);
            reach.b = piece.PointAt(length + tol);
            block = GeoBox3Union(block, GeoBox3Union(GeoBox3FromPoint(reach.a), GeoBox3FromPoint(reach.b)));
        } else if (typeid(piece) == typeid(GeoKrs)) {
            // The circle's points are c + s cos + (n x s) sin, whatever parameter the search lands
            // on; s and n x s are perpendicular, so their distance from c lies between the
            // smaller and the larger length of the two.
            const auto& arc = static_cast<const GeoKrs&>(piece);
            reach.kind = PieceReach::Kind::Ring;
            reach.a = arc.center;
            if (std::fabs(arc.radius) >= tol) {
                const double s = GeoVec3Length(arc.startVector);
                const double t = GeoVec3Length(GeoVec3Cross(arc.normal, arc.startVector));
                reach.inner = std::min(s, t);
                reach.outer = std::max(s, t);
            }
            block = GeoBox3Union(block, GeoBox3Grown(GeoBox3FromPoint(arc.center), reach.outer));
        } else {
            const double all = std::numeric_limits<double>::infinity();
            block = GeoBox3{-all, all, -all, all, -all, all};
        }
    }
    // Rounding in the boxes is far below the slack the search allows.
    for (GeoBox3& block : blocks_)
        block = GeoBox3Grown(block, gTolerance);
}

double CNCLoopSideProbe::LowerBound(int j, const GeoVec3& point) const {
    const PieceReach& reach = reaches_[static_cast<size_t>(j)];
    switch (reach.kind) {
    case PieceReach::Kind::Segment: {
        const GeoVec3 d = reach.b - reach.a;
        const double squared = GeoVec3Dot(d, d);
        const double s = squared > 0.0 ? std::clamp(GeoVec3Dot(point - reach.a, d) / squared, 0.0, 1.0) : 0.0;
        return GeoVec3Distance(point, reach.a + d * s);
    }
    case PieceReach::Kind::Ring: {
        const double r = GeoVec3Distance(point, reach.a);
        return std::max({0.0, r - reach.outer, reach.inner - r});
    }
    case PieceReach::Kind::Always:
        break;
    }
    return 0.0;
}

// The compound's own search (every piece under the loop's interval projected onto, the first of
// the nearest winning) over the pieces that can win: a piece that cannot come as near as some
// piece already measured is passed over, as it could neither be nearer nor tie.
double CNCLoopSideProbe::CompoundFoot(const GeoVec3& point) const {
    const GeoVrb& compound = *compound_;
    const double tol = GeoFineTolerance();
    const double u0 = loop_.t0 + compound.parameterShift;
    const double u1 = loop_.t1 + compound.parameterShift;
    const int first = compound.PieceIndexAt(u0);
    const int last = compound.PieceIndexAt(u1);
    if (first >= last)
        return compound.ClosestParameterInRange(point, loop_.t0, loop_.t1, tol);
    const auto measure = [&](int j, double& local) {
        const double start = compound.PieceStart(j);
        const double a = (j == first) ? u0 - start : 0.0;
        const double b = (j == last) ? u1 - start : compound.PieceEnd(j) - start;
        const GeoKrv& piece = *compound.pieces[static_cast<size_t>(j)];
        local = piece.ClosestParameterInRange(point, a, b, tol);
        return GeoVec3DistanceSquared(point, piece.PointAt(local));
    };
    // The end pieces may be searched beyond their joints: they are always measured. The
    // nearest block gives the piece that may come nearest, whose measure bounds the search.
    const auto interior = [&](int j) { return j > first && j < last; };
    const size_t firstBlock = static_cast<size_t>(first / kBlock);
    const size_t lastBlock = static_cast<size_t>(last / kBlock);
    std::vector<double> blockDistances(lastBlock - firstBlock + 1);
    size_t nearestBlock = firstBlock;
    for (size_t b = firstBlock; b <= lastBlock; ++b) {
        blockDistances[b - firstBlock] = GeoBox3Distance(blocks_[b], point);
        if (blockDistances[b - firstBlock] < blockDistances[nearestBlock - firstBlock])
            nearestBlock = b;
    }
    int seed = first;
    double seedBound = gInfinite;
    for (int j = static_cast<int>(nearestBlock) * kBlock; j < (static_cast<int>(nearestBlock) + 1) * kBlock;
         ++j) {
        if (!interior(j))
            continue;
        const double bound = LowerBound(j, point);
        if (bound < seedBound) {
            seedBound = bound;
            seed = j;
        }
    }
    double local = 0.0;
    // Rounding is far below gTolerance: a piece whose bound exceeds the measured distance by
    // that much is surely farther.
    const double reach = std::sqrt(measure(seed, local)) + gTolerance;
    bool found = false;
    double bestDistance = 0.0;
    double bestParameter = gInfinite;
    for (int j = first; j <= last; ++j) {
        if (interior(j)) {
            if (blockDistances[static_cast<size_t>(j / kBlock) - firstBlock] > reach) {
                // The rest of the block is out of reach too; the last piece, in it or beyond,
                // is still measured.
                j = std::min((j / kBlock + 1) * kBlock, last) - 1;
                continue;
            }
            if (LowerBound(j, point) > reach)
                continue;
        }
        const double distance = measure(j, local);
        if (!found || distance < bestDistance) {
            found = true;
            bestDistance = distance;
            bestParameter = local + compound.PieceStart(j) - compound.parameterShift;
        }
    }
    return bestParameter;
}

double CNCLoopSideProbe::Foot(const GeoVec3& point) const {
    const double t =
        compound_ ? CompoundFoot(point)
                  : loop_.Curve().ClosestParameterInRange(point, loop_.t0, loop_.t1, GeoFineTolerance());
    return std::clamp(t, std::min(loop_.t0, loop_.t1), std::max(loop_.t0, loop_.t1));
}

int CNCLoopSideProbe::Side(const GeoVec3& point) const {
    if (!compound_)
        return CNCLoopPointSide(loop_, point);
    return SideOfLoop(GeoBerLoopSideAtFoot(loop_, Foot(point), point, gUnitZ));
}

bool CNCLoopSideProbe::ContainsSegment(const GeoSeg& segment) const {
    const GeoKrv& curve = segment.Curve();
    return Side(curve.EvaluateAt(segment.t0)) != -1 &&
           Side(curve.EvaluateAt((segment.t0 + segment.t1) * 0.5)) != -1 &&
           Side(curve.EvaluateAt(segment.t1)) != -1;
}
