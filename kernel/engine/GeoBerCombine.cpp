// The loop combiner of region building: the cover boxes of a loop, the side of a simple loop
// seen from outside its box, and the combination step that sends only the loops near the new
// one through the boolean.
#include "kernel/engine/GeoBerCombine.h"
#include "kernel/GeoBox3.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <vector>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegWinding.h"

namespace {

// Clearance of the boxes that hold a curve: a flattening may lie inside a curved piece by up to
// the chord tolerance, so twice that plus gTolerance keeps every box around its curve, and two
// boxes that do not meet prove that their curves lie more than 2 gTolerance apart.
double CoverMargin() {
    return 2.0 * std::fabs(gChordTolerance) + gTolerance;
}

// Boxes that together hold the curve of a simple piece, each about `size` long at most, so that
// a long line or a large arc occupies only the grid cells it passes through.
void AddCoverBoxes(const GeoSeg& piece, double size, std::vector<GeoBox3>& boxes) {
    constexpr int kMaxSteps = 4096;
    const double margin = CoverMargin();
    const int type = piece.CurveType();
    if (GeoIsStraightType(type)) {
        const GeoVec3 a = piece.StartPoint();
        const GeoVec3 b = piece.EndPoint();
        const int steps =
            static_cast<int>(std::clamp(std::ceil(GeoVec3Distance(a, b) / size), 1.0, 1.0 * kMaxSteps));
        for (int k = 0; k < steps; ++k) {
            const GeoVec3 p = a + (b - a) * (static_cast<double>(k) / steps);
            const GeoVec3 q = a + (b - a) * (static_cast<double>(k + 1) / steps);
            boxes.push_back(GeoBox3Grown(GeoBox3FromPoints(p, q), margin));
        }
        return;
    }
    if (type == CURVE_CIRCLE) {
        // Parameter is arc length. A sub-arc of at most a quarter turn lies within its sagitta of
        // its chord, and between the chord's ends along it.
        const auto& circle = static_cast<const GeoKrs&>(piece.Curve());
        const double radius = std::fabs(circle.radius);
        const double span = piece.t1 - piece.t0;
        const double bySize = std::min(std::ceil(std::fabs(span) / size), 1.0 * kMaxSteps);
        const double byTurn =
            radius > 0.0 ? std::ceil(std::fabs(span) / (0.25 * std::numbers::pi * radius)) : 1.0;
        if (!(byTurn <= kMaxSteps)) {
            // An interval of many turns (or none that can be measured): the whole circle.
            const GeoVec3 reach(radius, radius, radius);
            boxes.push_back(
                GeoBox3Grown(GeoBox3FromPoints(circle.center - reach, circle.center + reach), margin));
            return;
        }
        const int steps = static_cast<int>(std::max({bySize, byTurn, 1.0}));
        const double angle = radius > 0.0 ? std::fabs(span) / steps / radius : 0.0;
        const double sagitta = radius * (1.0 - std::cos(0.5 * angle));
        for (int k = 0; k < steps; ++k) {
            const GeoVec3 p = piece.PointAt(piece.t0 + span * k / steps);
            const GeoVec3 q = piece.PointAt(k + 1 == steps ? piece.t1 : piece.t0 + span * (k + 1) / steps);
            boxes.push_back(GeoBox3Grown(GeoBox3FromPoints(p, q), sagitta + margin));
        }
        return;
    }
    // Other curves by runs of their flattening, which strays from the curve by at most its chord
    // tolerance.
    const double chord = std::max(std::fabs(gChordTolerance), gTolerance);
    std::vector<GeoVec3> points(256);
    int count = 0;
    for (;;) {
        const int capacity = static_cast<int>(points.size());
        count = piece.Polygonize(2, capacity, points.data(), chord);
        if (count < capacity)
            break;
        points.resize(points.size() * 4);
    }
    if (count < 1) {
        boxes.push_back(GeoBox3Grown(piece.BoundingBox(), margin));
        return;
    }
    GeoBox3 run = GeoBox3FromPoint(points[0]);
    for (int k = 1; k < count; ++k) {
        GeoBox3 extended = run;
        GeoBox3Extend(extended, points[k]);
        if (k > 1 && GeoBox3Diagonal(extended) > size) {
            boxes.push_back(GeoBox3Grown(run, chord + margin));
            run = GeoBox3FromPoints(points[k - 1], points[k]);
        } else {
            run = extended;
        }
    }
    boxes.push_back(GeoBox3Grown(run, chord + margin));
}

LoopCover CoverOf(const GeoSeg& loop, double size) {
    LoopCover cover;
    if (loop.CurveType() == CURVE_COMPOUND) {
        for (const GeoSeg& piece : loop.Explode())
            AddCoverBoxes(piece, size, cover.boxes);
    } else {
        AddCoverBoxes(loop, size, cover.boxes);
    }
    if (cover.boxes.empty())
        cover.boxes.push_back(GeoBox3Grown(loop.BoundingBox(), CoverMargin()));
    cover.box = cover.boxes.front();
    for (const GeoBox3& box : cover.boxes)
        cover.box = GeoBox3Union(cover.box, box);
    return cover;
}

// The side of every point outside the loop's box, when one side holds for all of them: true of
// a simple closed loop, flat about +Z, made of lines and circular arcs, whose chords near its
// start wrap round (it spans one period of its curve). The nearest point of such a loop seen
// from outside is a smooth point whose tangent has the point on its outer side, or a convex
// corner whose chord of 2 gTolerance has it there too; every piece is longer than that chord
// and no corner turns back (a cusp), so the chord spans at most one corner and never vanishes.
// 0 when the loop cannot be shown to be such a loop; its sides are then measured point by point.
int OuterSideOfSimpleLoop(const GeoSeg& loop, const GeoVec3& normal, const LoopCover& cover) {
    if (normal.x != 0.0 || normal.y != 0.0 || !(normal.z > 0.0))
        return 0;
    const GeoKrv& curve = loop.Curve();
    if (!curve.IsClosed() || std::fabs((loop.t1 - loop.t0) - curve.Period()) >= GeoFineTolerance())
        return 0;
    const std::vector<GeoSeg> pieces =
        loop.CurveType() == CURVE_COMPOUND ? loop.Explode() : std::vector<GeoSeg>{};
    const std::span<const GeoSeg> parts = pieces.empty() ? std::span<const GeoSeg>(&loop, 1) : pieces;
    const double z = parts.front().StartPoint().z;
    const double fine = GeoFineTolerance();
    std::vector<GeoBox3> boxes;
    for (const GeoSeg& part : parts) {
        const int type = part.CurveType();
        if (!GeoIsStraightType(type) && type != CURVE_CIRCLE)
            return 0;
        if (type == CURVE_CIRCLE) {
            const auto& circle = static_cast<const GeoKrs&>(part.Curve());
            if (std::fabs(circle.normal.x) > fine || std::fabs(circle.normal.y) > fine ||
                std::fabs(circle.center.z - z) > fine)
                return 0;
        }
        if (std::fabs(part.StartPoint().z - z) > fine || std::fabs(part.EndPoint().z - z) > fine)
            return 0;
        if (parts.size() > 1 && part.Length() <= 2.0 * gTolerance)
            return 0;
        std::vector<GeoBox3> partBoxes;
        AddCoverBoxes(part, gInfinite, partBoxes);
        GeoBox3 box = partBoxes.front();
        for (const GeoBox3& partBox : partBoxes)
            box = GeoBox3Union(box, partBox);
        boxes.push_back(box);
    }
    if (parts.size() == 1 && parts.front().CurveType() != CURVE_CIRCLE)
        return 0;
    const size_t count = parts.size();
    if (count > 1) {
        for (size_t i = 0; i < count; ++i) {
            const GeoVec3 incoming = parts[i].EndTangent();
            const GeoVec3 outgoing = parts[(i + 1) % count].StartTangent();
            if (1.0 + GeoVec3Dot(incoming, outgoing) <= 1e-6)
                return 0;
        }
        // Pieces may meet only at their shared joints: a sweep over the piece boxes in x.
        std::vector<size_t> byX(count);
        for (size_t i = 0; i < count; ++i)
            byX[i] = i;
        std::sort(byX.begin(), byX.end(), [&](size_t p, size_t q) { return boxes[p].xmin < boxes[q].xmin; });
        constexpr int kCapacity = 16;
        GeoVec3 points[kCapacity];
        double paramsA[kCapacity];
        double paramsB[kCapacity];
        for (size_t m = 0; m < count; ++m) {
            const size_t i = byX[m];
            for (size_t n = m + 1; n < count && boxes[byX[n]].xmin <= boxes[i].xmax; ++n) {
                const size_t j = byX[n];
                if (!GeoBox3Overlap(boxes[i], boxes[j]))
                    continue;
                const int found = parts[i].Intersections(parts[j], kCapacity, points, paramsA, paramsB);
                if (found >= kCapacity)
                    return 0;
                const bool iBeforeJ = (i + 1) % count == j;
                const bool jBeforeI = (j + 1) % count == i;
                for (int k = 0; k < found; ++k) {
                    const bool atJoint =
                        (iBeforeJ && GeoVec3Distance(points[k], parts[i].EndPoint()) < 2.0 * gTolerance) ||
                        (jBeforeI && GeoVec3Distance(points[k], parts[j].EndPoint()) < 2.0 * gTolerance);
                    if (!atJoint)
                        return 0;
                }
            }
        }
    }
    const double reach = std::max(1.0, cover.box.xmax - cover.box.xmin);
    const GeoVec3 outside(cover.box.xmax + reach, 0.5 * (cover.box.ymin + cover.box.ymax), z);
    return GeoBerLoopSide(loop, outside, normal).side;
}

} // namespace

bool BoxHoldsXY(const GeoBox3& box, const GeoVec3& p) {
    return box.xmin <= p.x && p.x <= box.xmax && box.ymin <= p.y && p.y <= box.ymax;
}

GeoBox3 GridExtent(const GeoBox3& box) {
    return GeoBox3Grown(box, 2.0 * CoverMargin() + 1e-6 * GeoBox3Diagonal(box));
}

void LoopCombiner::Reset(GeoBer region) {
    for (int index : order_)
        Kill(index);
    order_.clear();
    vanishing_.clear();
    normal_ = region.normal;
    for (GeoSeg& loop : region.segments) {
        LoopCover cover = loop.IsClosed() ? CoverOf(loop, grid_.CellSize()) : LoopCover{};
        Append(std::move(loop), std::move(cover));
    }
}

int LoopCombiner::Append(GeoSeg loop, LoopCover cover) {
    const int index = static_cast<int>(loops_.size());
    CombinedLoop& entry = loops_.emplace_back();
    entry.loop = std::move(loop);
    entry.closed = entry.loop.IsClosed();
    const double span = entry.loop.t1 - entry.loop.t0;
    entry.whole = span > gTolerance && entry.loop.IsValid();
    entry.position = static_cast<int>(order_.size());
    order_.push_back(index);
    ++aliveCount_;
    if (!entry.closed || !entry.whole) {
        // An open loop takes no part in the next boolean; a closed one that is no valid piece
        // takes part in its point tests but does not come out of it.
        vanishing_.push_back(index);
    }
    if (entry.closed) {
        ++closedCount_;
        entry.cover = std::move(cover);
        // The first of the samples of GeoBoolClassifyPiece.
        entry.sample = entry.loop.PointAt(entry.loop.t0 + 0.5 * (0.18694 * span));
        grid_.AddLoop(index, entry.cover.boxes);
        grid_.AddSample(index, entry.sample);
    }
    return index;
}

void LoopCombiner::Kill(int index) {
    CombinedLoop& entry = loops_[index];
    if (!entry.alive)
        return;
    entry.alive = false;
    --aliveCount_;
    if (entry.closed)
        --closedCount_;
    entry.loop = GeoSeg();
    entry.cover = LoopCover{};
}

GeoBer LoopCombiner::Take() {
    GeoBer region(normal_);
    for (int index : order_) {
        CombinedLoop& entry = loops_[index];
        if (entry.alive)
            region.segments.push_back(std::move(entry.loop));
        Kill(index);
    }
    order_.clear();
    vanishing_.clear();
    return region;
}

// The operands the combiner does not take apart (an open or empty new loop, an unknown mode)
// go through the boolean as a whole.
GeoBoolReport LoopCombiner::Fallback(const GeoSeg& loop, const GeoVec3& loopNormal, BoolMode mode) {
    GeoBoolResult result = GeoBerBooleanAsOriented(Take(), GeoBer(loop, loopNormal), mode);
    Reset(std::move(result.region));
    return result.report;
}

// GeoBerSideIndex::PointSide over the closed loops combined so far.
int LoopCombiner::SideOfCombined(const GeoVec3& point, const GeoVec3& normal) {
    if (closedCount_ == 0)
        return -1;
    GeoBerNearestLoop search(point);
    const unsigned stamp = ++visitStamp_;
    grid_.ForLoopsNearest(
        point, [&] { return search.Reach(); }, [&] { return search.OnBoundary(); },
        [&](const LoopGrid::Ref& ref) {
            CombinedLoop& entry = loops_[ref.loop];
            if (!entry.alive || !entry.closed || entry.visitStamp == stamp || search.OnBoundary())
                return;
            entry.visitStamp = stamp;
            if (GeoBox3Distance(entry.cover.box, point) <= search.Reach())
                search.Offer(ref.loop, GeoBerLoopSide(entry.loop, point, normal));
        });
    if (search.OnBoundary())
        return 0;
    return search.Ambiguous() ? WindingSideOfCombined(point, normal) : search.Answer();
}

// The nearest loop decides, the earlier one in the region's order on equal distances, and any
// loop within gTolerance answers 0 at once. A loop whose box lies farther than the best distance
// cannot decide. Open loops are not in the grid: while the region holds one, every loop is
// measured.
int LoopCombiner::PointSide(const GeoVec3& point) {
    double best = gInfinite;
    int bestPosition = std::numeric_limits<int>::max();
    int answer = -1;
    bool onBoundary = false;
    auto offer = [&](const CombinedLoop& entry) {
        const GeoLoopSide probe = GeoBerLoopSide(entry.loop, point, normal_);
        if (probe.distance < gTolerance) {
            onBoundary = true;
        } else if (probe.distance < best || (probe.distance == best && entry.position < bestPosition)) {
            best = probe.distance;
            bestPosition = entry.position;
            answer = probe.side;
        }
    };
    if (aliveCount_ != closedCount_) {
        for (int index : order_) {
            const CombinedLoop& entry = loops_[index];
            if (entry.alive && entry.loop.CurveType() != CURVE_VOID && !onBoundary)
                offer(entry);
        }
        return onBoundary ? 0 : answer;
    }
    const unsigned stamp = ++visitStamp_;
    grid_.ForLoopsNearest(
        point, [&] { return best; }, [&] { return onBoundary; },
        [&](const LoopGrid::Ref& ref) {
            CombinedLoop& entry = loops_[ref.loop];
            if (!entry.alive || entry.visitStamp == stamp || onBoundary)
                return;
            entry.visitStamp = stamp;
            if (GeoBox3Distance(entry.cover.box, point) <= best)
                offer(entry);
        });
    return onBoundary ? 0 : answer;
}

// The sum of the senses of the loops that enclose the point; rarely needed, so a plain scan.
int LoopCombiner::WindingSideOfCombined(const GeoVec3& point, const GeoVec3& normal) {
    int winding = 0;
    for (int index : order_) {
        CombinedLoop& entry = loops_[index];
        if (!entry.alive || !entry.closed || !BoxHoldsXY(entry.cover.box, point))
            continue;
        if (!GeoVec3InsideSegment(point, entry.loop))
            continue;
        if (entry.orientation == 2)
            entry.orientation = entry.loop.Orientation(normal);
        winding += entry.orientation;
    }
    return winding > 0 ? 1 : -1;
}

GeoBoolReport LoopCombiner::Add(const GeoSeg& loop, const GeoVec3& loopNormal, BoolMode mode) {
    GeoBoolReport report;
    // The cases GeoBerBoolean settles before its passes.
    if (aliveCount_ == 0 && mode == BOOL_UNION) {
        Reset(GeoBer(loop, loopNormal));
        return report;
    }
    if (!GeoVec3IsParallel(normal_, loopNormal))
        return report;
    // Every pass of the boolean polls the flag, the last one before it chains anything.
    if (GeoAbortRequested()) {
        Reset(GeoBer(gUnitZ));
        report.status = GeoBoolStatus::Aborted;
        return report;
    }
    // Both operands as the boolean sees them: about +Z, a region about another normal reversed.
    GeoSeg newLoop(loop);
    GeoVec3 normalB = loopNormal;
    if (!GeoVec3NearlyEqual(loopNormal, gUnitZ)) {
        newLoop.Reverse();
        normalB = -loopNormal;
    }
    const bool usualMode = mode == BOOL_UNION || mode == BOOL_INTERSECTION || mode == BOOL_DIFFERENCE;
    if (!usualMode || aliveCount_ == 0 || !newLoop.IsClosed() || newLoop.t1 - newLoop.t0 <= gTolerance ||
        !newLoop.IsValid())
        return Fallback(loop, loopNormal, mode);
    if (!GeoVec3NearlyEqual(normal_, gUnitZ)) {
        GeoBer region = Take();
        region.ReverseDirection();
        region.normal = -region.normal;
        Reset(std::move(region));
    }
    const GeoVec3 normalA = normal_;
    // Open loops take no part and do not come out of the boolean.
    std::vector<int> vanishing;
    vanishing.swap(vanishing_);
    for (int index : vanishing)
        if (!loops_[index].closed)
            Kill(index);

    // The loops whose curves come near the new loop's: only these can be cut or chained with it.
    LoopCover coverB = CoverOf(newLoop, grid_.CellSize());
    const unsigned nearStamp = ++nearStamp_;
    std::vector<int> near;
    for (const GeoBox3& box : coverB.boxes) {
        grid_.ForLoopsMeeting(box, [&](const LoopGrid::Ref& ref) {
            CombinedLoop& entry = loops_[ref.loop];
            if (!entry.alive || !entry.closed || entry.nearStamp == nearStamp ||
                !GeoBox3Overlap(entry.cover.boxes[ref.cover], box))
                return;
            entry.nearStamp = nearStamp;
            near.push_back(ref.loop);
        });
    }
    std::sort(near.begin(), near.end(),
              [&](int p, int q) { return loops_[p].position < loops_[q].position; });

    const GeoBer regionB(newLoop, normalB);
    const GeoBerSideIndex sideIndexB(regionB);
    const GeoBerSideTest sideOfB = [&](const GeoVec3& p) { return sideIndexB.PointSide(p); };
    const GeoBerSideTest sideOfA = [&](const GeoVec3& p) { return SideOfCombined(p, normalA); };

    // The new loop's pieces and the near loops, classified against the whole region as it is.
    bool keepNew = false;
    GeoBoolNearResult nearResult;
    if (near.empty()) {
        keepNew = GeoBoolModeKeeps(mode, false, GeoBoolClassifyPieceBy(newLoop, normalA, sideOfA, sideOfB));
    } else {
        GeoBer nearRegion(normalA);
        for (int index : near)
            nearRegion.segments.push_back(loops_[index].loop);
        nearResult = GeoBerBooleanNear(nearRegion, regionB, mode, sideOfA);
        report.Merge(nearResult.report);
        if (report.IsAborted()) {
            Reset(GeoBer(gUnitZ));
            return report;
        }
    }

    // Every other loop stays whole; it stays or goes by the side of the new loop it lies on.
    std::vector<int> dropped;
    auto judge = [&](int index) {
        const CombinedLoop& entry = loops_[index];
        const BoolPieceClass pieceClass = GeoBoolClassifyPieceBy(entry.loop, normalB, sideOfB, sideOfA);
        if (!GeoBoolModeKeeps(mode, true, pieceClass))
            dropped.push_back(index);
    };
    const int outerSide = OuterSideOfSimpleLoop(newLoop, normalB, coverB);
    const unsigned judgedStamp = ++judgeStamp_;
    if (outerSide != 0) {
        grid_.ForSamplesIn(coverB.box, [&](int index) {
            CombinedLoop& entry = loops_[index];
            if (!entry.alive || !entry.closed || entry.nearStamp == nearStamp ||
                entry.judgeStamp == judgedStamp || !BoxHoldsXY(coverB.box, entry.sample))
                return;
            entry.judgeStamp = judgedStamp;
            judge(index);
        });
        const bool outerKept = GeoBoolModeKeeps(mode, true, outerSide > 0 ? PIECE_INSIDE : PIECE_OUTSIDE);
        if (!outerKept) {
            for (int index : order_) {
                const CombinedLoop& entry = loops_[index];
                if (entry.alive && entry.closed && entry.nearStamp != nearStamp &&
                    entry.judgeStamp != judgedStamp)
                    dropped.push_back(index);
            }
        }
    } else {
        for (int index : order_) {
            const CombinedLoop& entry = loops_[index];
            if (entry.alive && entry.closed && entry.nearStamp != nearStamp)
                judge(index);
        }
    }

    // Apply: every judgement above was made on the region before the step.
    for (int index : dropped)
        Kill(index);
    for (int index : vanishing)
        Kill(index);
    normal_ = gUnitZ;
    if (near.empty()) {
        if (keepNew)
            Append(std::move(newLoop), std::move(coverB));
        return report;
    }
    if (!nearResult.crossed) {
        // Nothing was cut: each near loop and the new loop came out whole, or not at all.
        std::vector<bool> kept(near.size(), false);
        bool keptNew = false;
        for (int origin : nearResult.firstLoop) {
            if (origin < 0)
                keptNew = true;
            else
                kept[origin] = true;
        }
        for (size_t k = 0; k < near.size(); ++k)
            if (!kept[k])
                Kill(near[k]);
        if (keptNew)
            Append(std::move(newLoop), std::move(coverB));
        return report;
    }
    // The near loops are replaced by the result loops, each put where the boolean over the
    // whole region would have put it: at the loop whose piece started it, in the order found,
    // and those started by the new loop at the end.
    std::vector<int> slotOf(loops_.size(), -1);
    for (size_t k = 0; k < near.size(); ++k) {
        slotOf[near[k]] = static_cast<int>(k);
        Kill(near[k]);
    }
    std::vector<std::vector<int>> started(near.size() + 1);
    std::vector<int> oldOrder;
    oldOrder.swap(order_);
    for (size_t k = 0; k < nearResult.loops.size(); ++k) {
        LoopCover cover = CoverOf(nearResult.loops[k], grid_.CellSize());
        const int index = Append(std::move(nearResult.loops[k]), std::move(cover));
        const int origin = nearResult.firstLoop[k];
        started[origin < 0 ? near.size() : static_cast<size_t>(origin)].push_back(index);
    }
    order_.clear();
    for (int index : oldOrder) {
        if (index < static_cast<int>(slotOf.size()) && slotOf[index] >= 0) {
            for (int added : started[slotOf[index]])
                order_.push_back(added);
        } else if (loops_[index].alive) {
            order_.push_back(index);
        }
    }
    for (int added : started[near.size()])
        order_.push_back(added);
    for (size_t k = 0; k < order_.size(); ++k)
        loops_[order_[k]].position = static_cast<int>(k);
    return report;
}
