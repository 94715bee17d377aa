// Contour tests of segment chains and the orientation of a curve pair for joining.
#include "model/GSegmentChain.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

GeoVec3 StartOf(const GeoSeg& segment) {
    return segment.Curve().EvaluateAt(segment.t0);
}

GeoVec3 EndOf(const GeoSeg& segment) {
    return segment.Curve().EvaluateAt(segment.t1);
}

bool IsUsablePiece(const GeoSeg& segment) {
    return segment.curve && segment.curve->IsValid() && segment.t0 > -1e8 && segment.t1 < 1e8 &&
           std::fabs(segment.t1 - segment.t0) > gTolerance;
}

// Whether the two pieces meet anywhere within their intervals. Shared end points count: two
// pieces that are no neighbours must not touch at all in a simple contour.
bool PiecesMeet(const GeoSeg& a, const GeoSeg& b) {
    GeoVec3 point;
    return a.Intersections(b, 1, &point, nullptr, nullptr) > 0;
}

// Neighbours in the chain taken as a loop.
bool AreNeighbours(size_t i, size_t j, size_t count) {
    const size_t gap = i > j ? i - j : j - i;
    return gap <= 1 || gap == count - 1;
}

} // namespace

bool GeoSegChainIsContinuous(std::span<const GeoSeg> chain) {
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        if (!GeoVec3Equal(EndOf(chain[i]), StartOf(chain[i + 1])))
            return false;
    return true;
}

bool GeoSegChainSelfIntersects(std::span<const GeoSeg> chain) {
    const size_t count = chain.size();
    if (count < 4)
        return false;
    std::vector<GeoBox3> boxes(count);
    for (size_t i = 0; i < count; ++i) {
        GeoBox3 box = chain[i].BoundingBox();
        box.xmin -= gTolerance, box.ymin -= gTolerance, box.zmin -= gTolerance;
        box.xmax += gTolerance, box.ymax += gTolerance, box.zmax += gTolerance;
        boxes[i] = box;
    }
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return boxes[a].xmin < boxes[b].xmin; });
    // Sweep along x: a piece can only meet the pieces that start (in x) before it ends.
    for (size_t p = 0; p < count; ++p) {
        const size_t i = order[p];
        for (size_t q = p + 1; q < count && boxes[order[q]].xmin <= boxes[i].xmax; ++q) {
            const size_t j = order[q];
            if (AreNeighbours(i, j, count) || !GeoBox3Overlap(boxes[i], boxes[j]))
                continue;
            if (PiecesMeet(chain[i], chain[j]))
                return true;
        }
    }
    return false;
}

bool GeoSegChainIsValidContour(std::span<const GeoSeg> chain) {
    if (chain.empty())
        return false;
    if (!std::all_of(chain.begin(), chain.end(), IsUsablePiece))
        return false;
    if (chain.size() == 1) {
        const GeoSeg& only = chain.front();
        return std::fabs(only.t1 - only.t0) > 0.01 * gTolerance &&
               GeoVec3Equal(only.PointAt(only.t1), only.PointAt(only.t0));
    }
    return GeoVec3Equal(StartOf(chain.front()), EndOf(chain.back())) && GeoSegChainIsContinuous(chain) &&
           !GeoSegChainSelfIntersects(chain);
}

bool OrientCurvePairForJoin(GeoSeg& first, GeoSeg& second) {
    const GeoVec3 firstStart = StartOf(first);
    const GeoVec3 firstEnd = EndOf(first);
    const GeoVec3 secondStart = StartOf(second);
    const GeoVec3 secondEnd = EndOf(second);
    // GeoSeg::Reverse maps t to t0 + t1 - t on the curve and keeps the interval, which is the
    // reversal of any interval, not only of one that starts at 0.
    if (GeoVec3Equal(firstEnd, secondStart))
        return true;
    if (GeoVec3Equal(firstEnd, secondEnd)) {
        second.Reverse();
        return true;
    }
    if (GeoVec3Equal(firstStart, secondStart)) {
        first.Reverse();
        return true;
    }
    if (GeoVec3Equal(firstStart, secondEnd)) {
        first.Reverse();
        second.Reverse();
        return true;
    }
    return false;
}
