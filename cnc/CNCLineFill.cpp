// Scan-line fills and the face zig-zag.
#include "cnc/CNCLineFill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/GeoAbort.h"
#include "kernel/GeoSegFactory.h"

namespace {

// Turns d a quarter turn counter-clockwise in XY: (1, 0, 0) gives (0, 1, 0). For a unit d in the
// XY plane the result is a unit vector too, so positions across the lines are true lengths.
GeoVec3 AcrossOf(const GeoVec3& d) {
    return GeoVec3Cross(gUnitZ, d);
}

// The scan counts divide by the step and the zig-zag loops advance by it, so a NaN, infinite, zero
// or negative step must be turned away before either starts.
bool UsableStep(double step) {
    return std::isfinite(step) && step > gTolerance && step < gInfinite;
}

// The extent of one loop along the unit vector n: exact for lines and arcs (their ends and the
// arc points farthest along n), other curves by their flattening.
bool LoopExtent(const GeoSeg& loop, const GeoVec3& n, double& lo, double& hi) {
    if (!loop.IsValid())
        return false;
    // Starting inverted lets the final lo <= hi tell whether any point was taken. An invalid loop
    // returns before this, leaving the caller's values untouched; CNCScanRegionByLines relies on
    // that to keep such a loop out of its scan.
    lo = gInfinite;
    hi = -gInfinite;
    const auto take = [&](const GeoVec3& p) {
        const double s = GeoVec3Dot(p, n);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
    };
    for (const GeoSeg& piece : loop.Explode()) {
        if (piece.IsLine()) {
            take(piece.StartPoint());
            take(piece.EndPoint());
        } else if (piece.CurveType() == CURVE_CIRCLE) {
            take(piece.StartPoint());
            take(piece.EndPoint());
            const GeoVec3 c = piece.Center();
            const double r = piece.Radius();
            for (double sign : {1.0, -1.0}) {
                const GeoVec3 extreme = c + n * (sign * r);
                // The circle's extreme point counts only if the arc really passes through it. For
                // an upper half circle of radius 5 about the origin and n = +Y, (0, 5) is taken
                // and (0, -5) is not, so the extent is 0 to 5.
                if (piece.DistanceTo(extreme) < GeoFineTolerance())
                    take(extreme);
            }
        } else {
            for (const GeoVec3& p : piece.Flattened(0, gChordTolerance))
                take(p);
        }
    }
    return lo <= hi;
}

// Every crossing of the unbounded line with the loop, by the parameter along the line.
std::vector<GeoSeg::Crossing> LineCrossings(const GeoSeg& line, const GeoSeg& loop) {
    return line.IntersectionList(loop);
}

// The parameter of `a` on a closed loop moved to the loop end nearer `b` when it sits at the
// loop's start or end (both name the same point), so the piece between them is the short one.
double NearerLoopEnd(const GeoSeg& loop, double a, double b) {
    const double fine = GeoFineTolerance();
    // The exact seam is ambiguous, any other parameter is not. On a loop running 0 to 10, a = 0
    // with b = 9 becomes 10, so the piece spans 1 instead of 9.
    if (std::fabs(a - loop.t0) > fine && std::fabs(a - loop.t1) > fine)
        return a;
    return std::fabs(b - loop.t0) < std::fabs(b - loop.t1) ? loop.t0 : loop.t1;
}

// The piece of the loop between two of its parameters, in the order given; the empty segment
// for a loop the region does not have.
GeoSeg LoopPiece(const GeoBer& region, int32_t loopIndex, double from, double to) {
    if (loopIndex < 0 || static_cast<size_t>(loopIndex) >= region.segments.size())
        return GeoSeg();
    const GeoSeg& loop = region.segments[static_cast<size_t>(loopIndex)];
    if (loop.IsClosed()) {
        // The second call must use the already moved start. With 0 and 10 on a loop running 0 to
        // 10, the start becomes 10 and the end stays 10, which the length test below turns into an
        // empty piece instead of a full lap.
        const double a = NearerLoopEnd(loop, from, to);
        to = NearerLoopEnd(loop, to, a);
        from = a;
    }
    if (std::fabs(to - from) <= GeoFineTolerance())
        return GeoSeg();
    GeoSeg piece;
    loop.SubSegment(from, to, piece);
    return piece;
}

} // namespace

// Angle 0 gives +X and 90 gives +Y. The result has unit length, which the extents and the
// parameters along the lines depend on.
GeoVec3 CNCScanDirection(double angleDegrees) {
    const double a = angleDegrees * std::numbers::pi / 180.0;
    return {std::cos(a), std::sin(a), 0.0};
}

// Merges the loops' extents measured along the normal of d. Loops without an extent are skipped,
// and min and max are written only when at least one loop had one.
bool RegionExtentAcross(const GeoBer& region, const GeoVec3& d, double& min, double& max) {
    const GeoVec3 n = AcrossOf(d);
    bool found = false;
    double lo = 0.0;
    double hi = 0.0;
    for (const GeoSeg& loop : region.segments) {
        double a = 0.0;
        double b = 0.0;
        if (!LoopExtent(loop, n, a, b))
            continue;
        lo = found ? std::min(lo, a) : a;
        hi = found ? std::max(hi, b) : b;
        found = true;
    }
    if (found) {
        min = lo;
        max = hi;
    }
    return found;
}

// Extends the line without bounds both ways, after flattening its direction into XY, and takes the
// lowest and highest crossing over all loops. Holes and gaps between those two are part of the
// span. The values are distances from the line's start point, negative behind it; without a
// crossing min and max keep what they held.
bool LineSpanInRegion(const GeoSeg& line, const GeoBer& region, double& min, double& max) {
    const GeoVec3 origin = line.StartPoint();
    GeoVec3 direction = line.StartTangent();
    direction.z = 0.0;
    if (GeoVec3Length(direction) < GeoFineTolerance())
        return false;
    const GeoSeg through = GeoSegMakeInfiniteLine(origin, direction);
    bool found = false;
    for (const GeoSeg& loop : region.segments) {
        if (!loop.IsValid())
            continue;
        for (const GeoSeg::Crossing& crossing : LineCrossings(through, loop)) {
            min = found ? std::min(min, crossing.thisParam) : crossing.thisParam;
            max = found ? std::max(max, crossing.thisParam) : crossing.thisParam;
            found = true;
        }
    }
    return found;
}

int CompareScanHits(const ScanHit& a, const ScanHit& b) {
    if (a.lineParam < b.lineParam)
        return -1;
    return a.lineParam > b.lineParam ? 1 : 0;
}

// Greedy matching: each round takes the pair with the smallest parameter gap along a shared loop,
// moves that cut into a sequence and removes it from the list. A cut without a partner opens a new
// sequence. The list is therefore empty on return, and the caller can reuse it for the next line.
void ChainLineSegments(CNCAxisSeqList& sequences, CNCLineList& lines, const GeoBer& region,
                       const GeoSeg& guard) {
    while (!lines.empty()) {
        // The best continuation over all pairs of a sequence and a cut of this line.
        GCNCAxisSeq* best = nullptr;
        size_t bestLine = 0;
        double bestGap = gInfinite;
        for (const std::unique_ptr<GCNCAxisSeq>& sequence : sequences) {
            const CNCPassNode* last = sequence->Tail();
            if (!last)
                continue;
            for (size_t k = 0; k < lines.size(); ++k) {
                const ScanHit& start = lines[k]->start;
                // Only a sequence that ended on the line just before can go on, and only along the
                // loop it ended on. Cuts appended in this call carry the current line's index, so
                // two cuts of one line are never joined.
                if (start.loopIndex != last->endLoopIndex || start.lineIndex != last->lineIndex + 1)
                    continue;
                const double gap = std::fabs(last->endLoopParam - start.loopParam);
                if (gap < bestGap) {
                    bestGap = gap;
                    best = sequence.get();
                    bestLine = k;
                }
            }
        }
        std::unique_ptr<GCNCLine> line = std::move(lines[best ? bestLine : 0]);
        // The cut leaves the list before the guard test, which may reset best; the index worked
        // out from best would no longer be the same afterwards.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(best ? bestLine : 0));
        auto node = std::make_unique<CNCPassNode>();
        if (best) {
            // Must be read before the node is appended, while the tail is still the cut on the
            // previous line. An empty link, as when both parameters coincide, does not break the
            // sequence: the node is appended without one.
            node->link =
                LoopPiece(region, line->start.loopIndex, best->Tail()->endLoopParam, line->start.loopParam);
            if (node->link.IsValid()) {
                if (!node->link.IntersectionList(guard).empty()) {
                    // The link would sweep past the current line: the cut starts afresh.
                    node->link = GeoSeg();
                    best = nullptr;
                }
            }
        }
        if (!best) {
            sequences.push_back(std::make_unique<GCNCAxisSeq>());
            best = sequences.back().get();
        }
        node->pass = GeoSegMakeLine(line->start.point, line->end.point);
        node->endLoopParam = line->end.loopParam;
        node->endLoopIndex = line->end.loopIndex;
        node->lineIndex = line->start.lineIndex;
        best->Append(std::move(node));
    }
}

// Picks by lowest first line, then by the start nearest to where the previous sequence ended, so
// position is both input and output and finishes at the last sequence's end. Each sequence needs a
// head; ChainLineSegments provides it by appending a node to every sequence it opens.
void OrderAxisSequences(CNCAxisSeqList& sequences, GeoVec3& position) {
    CNCAxisSeqList ordered;
    ordered.reserve(sequences.size());
    while (!sequences.empty()) {
        size_t pick = 0;
        for (size_t k = 1; k < sequences.size(); ++k) {
            const int32_t line = sequences[k]->Head()->lineIndex;
            const int32_t pickLine = sequences[pick]->Head()->lineIndex;
            if (line < pickLine ||
                (line == pickLine && GeoVec3Distance(sequences[k]->startPoint, position) <
                                         GeoVec3Distance(sequences[pick]->startPoint, position)))
                pick = k;
        }
        position = sequences[pick]->endPoint;
        ordered.push_back(std::move(sequences[pick]));
        sequences.erase(sequences.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    sequences = std::move(ordered);
}

// Walks parallel lines across the region, cuts each at its loop crossings and chains the cuts as
// it goes. The region is changed: a loop that gets crossed has its start point moved. An abort
// request ends the scan early, and what was chained so far is still ordered and returned.
CNCAxisSeqList CNCScanRegionByLines(GeoBer& region, const GeoVec3& d, double step, const GeoVec3& position) {
    CNCAxisSeqList sequences;
    double s0 = 0.0;
    double s1 = 0.0;
    if (!UsableStep(step) || !RegionExtentAcross(region, d, s0, s1))
        return sequences;
    const GeoVec3 n = AcrossOf(d);
    // The base lies at x = y = 0, so base + n * s has exactly the coordinate s that LoopExtent
    // measures. The first loop's z serves all the lines.
    const GeoVec3 base{0.0, 0.0, region.segments.front().StartPoint().z};
    // Each loop's extent across the lines, so that a line asks only the loops it can meet.
    const size_t loopCount = region.segments.size();
    std::vector<double> loopLo(loopCount, gInfinite);
    std::vector<double> loopHi(loopCount, -gInfinite);
    for (size_t k = 0; k < loopCount; ++k)
        LoopExtent(region.segments[k], n, loopLo[k], loopHi[k]);
    std::vector<bool> touched(loopCount, false);
    std::vector<ScanHit> hits;
    CNCLineList lines;
    // For an extent of 10, a step of 4 and an inset below 2 this gives 3 lines, at the inset plus
    // 0, 4 and 8. A region narrower than the inset gives none.
    const auto count = static_cast<int32_t>(std::ceil((s1 - s0 - kCNCFirstLineInset) / step));
    for (int32_t i = 0; i < count && !GeoAbortRequested(); ++i) {
        const double s = s0 + kCNCFirstLineInset + i * step;
        if (s >= s1)
            break;
        // Alternate lines run in opposite directions, the first against d. Hits are sorted along
        // this direction, so the cuts come out already zig-zagging.
        const GeoVec3 along = (i % 2 == 1) ? d : d * -1.0;
        const GeoVec3 axisPoint = base + n * s;
        const GeoSeg scanLine = GeoSegMakeInfiniteLine(axisPoint, along);
        hits.clear();
        for (size_t k = 0; k < loopCount && !GeoAbortRequested(); ++k) {
            if (s < loopLo[k] - gTolerance || s > loopHi[k] + gTolerance)
                continue;
            std::vector<GeoSeg::Crossing> crossings = LineCrossings(scanLine, region.segments[k]);
            if (!touched[k] && !crossings.empty()) {
                touched[k] = true;
                // Links never run across a loop's seam, since LoopPiece spans directly between two
                // parameters. Putting the seam on the first line that crosses the loop keeps it
                // out of the way of links between later lines. The move changes the loop's
                // parameters, so the crossings have to be computed again.
                region.segments[k].SetClosedStart(crossings.front().point);
                crossings = LineCrossings(scanLine, region.segments[k]);
            }
            // The parameter on the scan line orders the hits; the one on the loop later finds the
            // link to the next cut.
            for (const GeoSeg::Crossing& crossing : crossings)
                hits.push_back(
                    {crossing.point, crossing.thisParam, crossing.otherParam, static_cast<int32_t>(k), i});
        }
        std::sort(hits.begin(), hits.end(),
                  [](const ScanHit& a, const ScanHit& b) { return CompareScanHits(a, b) < 0; });
        for (size_t k = 0; k + 1 < hits.size() && !GeoAbortRequested(); ++k) {
            // Coincident crossings (a line through a vertex) make no cut.
            if (hits[k + 1].lineParam - hits[k].lineParam <= GeoFineTolerance())
                continue;
            // Each gap is judged by its own midpoint instead of pairing hits as in and out, so a
            // line that merely touches a loop cannot shift the cuts after it.
            if (region.PointSide(GeoVec3Midpoint(hits[k].point, hits[k + 1].point)) >= 0)
                lines.push_back(std::make_unique<GCNCLine>(hits[k], hits[k + 1]));
        }
        // Lines advance along n, so the guard lies a tenth of a step ahead of the current one:
        // with a step of 5, a link may bulge 0.5 past the line before it is rejected.
        const GeoSeg guard = GeoSegMakeInfiniteLine(axisPoint + n * (0.1 * step), along);
        ChainLineSegments(sequences, lines, region, guard);
    }
    // Ordering advances the position it is given, so it works on a copy.
    GeoVec3 at = position;
    OrderAxisSequences(sequences, at);
    return sequences;
}

// ---- Face zig-zag ---------------------------------------------------------------------------

CNCFacePath CNCFaceZigZag(const GeoBer& region, const GeoVec3& d, double step) {
    // Builds one continuous path: a straight run along each line, then a turn outside the face
    // onto the next, with the direction reversed. The path stays empty when the step is unusable
    // or no line meets the face.
    CNCFacePath path;
    double s0 = 0.0;
    double s1 = 0.0;
    if (!UsableStep(step) || !RegionExtentAcross(region, d, s0, s1))
        return path;
    const double h = 0.5 * step;
    const GeoVec3 n = AcrossOf(d);
    const GeoVec3 base{0.0, 0.0, region.segments.front().StartPoint().z};
    const auto axisAt = [&](double s) { return base + n * s; };
    const auto span = [&](double s, const GeoVec3& along, double& lo, double& hi) {
        return LineSpanInRegion(GeoSegMakeLineByVector(axisAt(s), along), region, lo, hi);
    };
    // The first line that meets the face.
    double c = s0 + kCNCFirstLineInset;
    double t0 = 0.0;
    double t1 = 0.0;
    while (c < s1 && !span(c, d, t0, t1))
        c += step;
    if (c >= s1)
        return path;
    // The current line P: its position across, direction and the far end e of its cut.
    double p = c;
    GeoVec3 dir = d;
    // Captures dir by reference, so u is measured along whichever way the current line runs, and
    // its sign flips when dir does.
    const auto pointOn = [&](double s, double u) { return axisAt(s) + dir * u; };
    // The path begins a full step ahead of the face's near edge.
    path.start = pointOn(p, t0 - step);
    path.direction = d;
    GeoVec3 tool = path.start;
    double e = t1;
    GeoSeg last;
    // Keeps tool and last in step with the path. A dropped piece changes neither, so the next arc
    // is tangent to the last piece that was really added.
    const auto emit = [&](GeoSeg piece) {
        if (!piece.IsValid() || piece.Length() <= GeoFineTolerance())
            return;
        tool = piece.EndPoint();
        last = piece;
        path.pieces.push_back(std::move(piece));
    };
    double l = c + step;
    // Going half a step beyond the extent covers a remaining strip. With an extent of 0 to 26, a
    // step of 10 and the inset left aside, the line at 30 misses the face, but the one at 25 meets
    // it, so a pass at 30 is made with the span found at 25.
    for (; l <= s1 + h && !GeoAbortRequested(); l += step) {
        double u0 = 0.0;
        double u1 = 0.0;
        if (!span(l, dir, u0, u1) && !span(l - h, dir, u0, u1))
            continue;
        if (std::fabs(l - p - step) <= GeoFineTolerance()) {
            // Neighbouring lines: a half circle of diameter step beyond the farther end.
            const double u = std::max(e, u1);
            emit(GeoSegMakeLine(tool, pointOn(p, u)));
            emit(GeoSegMakeTangentArcFrom(last, pointOn(l, u)));
        } else {
            // Lines in between missed the face: out beyond the far end, across and back in.
            const GeoVec3 a = pointOn(p, e);
            const GeoVec3 end = pointOn(l, u1);
            const GeoVec3 p1Base = a + n * h;
            const GeoVec3 p2Base = end - n * h;
            // w flips with dir, so q points out the way the tool is heading on either kind of
            // line. With a step of 10, dir +X, a at (40, 0) and end at (40, 30), q is (5, 0): an
            // arc to (45, 5), a straight to (45, 25) and an arc to (40, 30).
            const GeoVec3 w = GeoVec3Cross(dir, n);
            const GeoVec3 q = GeoVec3Cross(GeoVec3Normalized(p2Base - p1Base), w) * h;
            emit(GeoSegMakeLine(tool, a));
            emit(GeoSegMakeTangentArcFrom(last, p1Base + q));
            emit(GeoSegMakeLine(p1Base + q, p2Base + q));
            emit(GeoSegMakeTangentArcFrom(last, end));
        }
        p = l;
        dir = dir * -1.0;
        // The span was measured along the old direction. A cut from 2 to 30 reads -30 to -2 once
        // reversed, so its far end is -2, that is -u0.
        e = -u0;
    }
    // The last line runs half a step past its far end.
    double u0 = 0.0;
    double u1 = 0.0;
    // The second try covers a last line that lies just outside the face, as the loop above allows.
    if (span(p, dir, u0, u1) || span(p - h, dir, u0, u1))
        emit(GeoSegMakeLine(tool, pointOn(p, std::max(e, u1) + h)));
    return path;
}
