/*
 * Judges region results by sampling rather than by comparing loops. Each region's loops are
 * flattened once into straight edges, and the two grid checks then walk sample points over the
 * operands' box. At each point they work out from the operands alone whether it should be covered,
 * and compare that with an inside test on the result. The distance check instead samples the
 * result's own loops and measures back to the source. All three stop at the first point that
 * disagrees and name it in the failure.
 */
#include "tests/support/GeoOffsetOracle.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "kernel/GeoBer.h"

namespace {

// The loops flattened finely, for a crossing-count inside test that is free of the nearest-loop
// rule, so that touching loops cannot turn the answer.
class FlatRegion {
public:
    // Invalid and open loops add no edges, so a region made only of such loops counts as empty and
    // Inside is false everywhere. One buffer serves all loops; only the first `count` points
    // belong to the current one.
    explicit FlatRegion(const GeoBer& region) {
        std::vector<GeoVec3> points(static_cast<size_t>(kCurveSampleCapacity));
        for (const GeoSeg& loop : region.segments) {
            if (!loop.IsValid() || !loop.IsClosed())
                continue;
            const int count = loop.Polygonize(2, static_cast<int>(points.size()), points.data(), 1e-4);
            // The closing edge too: the flattening's last point repeats the first only nearly.
            for (int k = 0; k < count; ++k)
                edges_.push_back(
                    {points[static_cast<size_t>(k)], points[static_cast<size_t>((k + 1) % count)]});
        }
    }

    // Counts the edges crossed by a ray from p towards +x; an odd count is inside. In the square
    // from 0 to 4, the point (1, 2) meets only the edge at x = 4, so it is inside. A hole adds a
    // second crossing whichever way its loop runs. The strict and non-strict halves of the height
    // test count a vertex level with p once where the outline passes through it, and reject
    // horizontal edges, so b.y - a.y is never zero in the division.
    bool Inside(const GeoVec3& p) const {
        int crossings = 0;
        for (const auto& [a, b] : edges_)
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
                ++crossings;
        return crossings % 2 == 1;
    }

private:
    std::vector<std::pair<GeoVec3, GeoVec3>> edges_;
};

} // namespace

::testing::AssertionResult GeoOffsetMatchesRoundOffset(const GeoBer& source, const GeoBer& result,
                                                       double distance, double step, double margin) {
    // Starts inverted so that the first loop sets every limit. A source without loops leaves it
    // inverted, the grid loops do not run, and the check fails for want of judged points.
    GeoBox3 box{1e300, -1e300, 1e300, -1e300, 0, 0};
    for (const GeoSeg& loop : source.segments) {
        const GeoBox3 b = loop.BoundingBox();
        box.xmin = std::min(box.xmin, b.xmin);
        box.xmax = std::max(box.xmax, b.xmax);
        box.ymin = std::min(box.ymin, b.ymin);
        box.ymax = std::max(box.ymax, b.ymax);
    }
    // The extra unit puts samples outside even a fully grown region, where surplus area in the
    // result would show.
    const double reach = std::fabs(distance) + 1.0;
    const bool grows = distance < 0.0;
    const FlatRegion flatSource(source);
    const FlatRegion flatResult(result);
    int judged = 0;
    // The grid is shifted by odd fractions of the step, off the round coordinates of drawings.
    for (double x = box.xmin - reach + 0.3819 * step; x <= box.xmax + reach; x += step)
        for (double y = box.ymin - reach + 0.2871 * step; y <= box.ymax + reach; y += step) {
            const GeoVec3 p{x, y, 0.0};
            const double toBoundary = GeoBerDistanceTo(source, p);
            // Two bands are skipped: around the offset boundary and around the source boundary
            // itself, where the flattened edges may put a point on the other side of the true
            // curve. With distance 2 and margin 0.01, points 1.995 or 0.005 from the source
            // boundary are both passed over.
            if (std::fabs(toBoundary - std::fabs(distance)) < margin || toBoundary < margin)
                continue;
            const bool inSource = flatSource.Inside(p);
            // The distance carries no side, so the inside test supplies it. For distance -2, an
            // outside point 1.5 from the boundary must be covered and one at 2.5 must not; for
            // distance 2, an inside point at 1.5 must be gone and one at 2.5 must remain.
            const bool expected = grows ? (inSource || toBoundary < std::fabs(distance))
                                        : (inSource && toBoundary > std::fabs(distance));
            ++judged;
            if (flatResult.Inside(p) != expected)
                return ::testing::AssertionFailure()
                       << "the point (" << x << ", " << y << "), " << toBoundary
                       << " from the source boundary, " << (expected ? "is missing from" : "lies wrongly in")
                       << " the offset region of " << result.segments.size() << " loops";
        }
    // Without this, a step or margin too large for the shape would pass with nothing compared.
    if (judged == 0)
        return ::testing::AssertionFailure() << "no sample point was judged";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult GeoOffsetKeepsDistance(const GeoBer& source, const GeoBer& result,
                                                  double minimum) {
    std::vector<GeoVec3> points(static_cast<size_t>(kCurveSampleCapacity));
    for (const GeoSeg& loop : result.segments) {
        // Open loops are sampled here too, unlike in FlatRegion, since a distance needs no inside.
        if (!loop.IsValid())
            continue;
        const int count = loop.Polygonize(64, static_cast<int>(points.size()), points.data(), 1e-3);
        for (int k = 0; k < count; ++k) {
            const double d = GeoBerDistanceTo(source, points[static_cast<size_t>(k)]);
            if (d < minimum - 1e-6)
                return ::testing::AssertionFailure()
                       << "the offset point (" << points[static_cast<size_t>(k)].x << ", "
                       << points[static_cast<size_t>(k)].y << ") lies " << d
                       << " from the source, nearer than " << minimum;
        }
    }
    // A result without loops also passes: this check limits only the loops that are present.
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult GeoBooleanMatchesPointwise(const GeoBer& a, const GeoBer& b, const GeoBer& result,
                                                      BoolMode mode, double step, double margin) {
    GeoBox3 box{1e300, -1e300, 1e300, -1e300, 0, 0};
    for (const GeoBer* region : {&a, &b})
        for (const GeoSeg& loop : region->segments) {
            const GeoBox3 lb = loop.BoundingBox();
            box.xmin = std::min(box.xmin, lb.xmin);
            box.xmax = std::max(box.xmax, lb.xmax);
            box.ymin = std::min(box.ymin, lb.ymin);
            box.ymax = std::max(box.ymax, lb.ymax);
        }
    const FlatRegion flatA(a);
    const FlatRegion flatB(b);
    const FlatRegion flatResult(result);
    int judged = 0;
    for (double x = box.xmin - 1.0 + 0.3819 * step; x <= box.xmax + 1.0; x += step)
        for (double y = box.ymin - 1.0 + 0.2871 * step; y <= box.ymax + 1.0; y += step) {
            const GeoVec3 p{x, y, 0.0};
            // The boundary of a boolean result is made of pieces of the operands' boundaries, so
            // keeping clear of a and b keeps clear of the result's edges as well.
            if (GeoBerDistanceTo(a, p) < margin || GeoBerDistanceTo(b, p) < margin)
                continue;
            const bool inA = flatA.Inside(p);
            const bool inB = flatB.Inside(p);
            // Any mode other than union and intersection is judged as a minus b, so the order of
            // the operands matters there.
            const bool expected = mode == BOOL_UNION          ? (inA || inB)
                                  : mode == BOOL_INTERSECTION ? (inA && inB)
                                                              : (inA && !inB);
            ++judged;
            if (flatResult.Inside(p) != expected)
                return ::testing::AssertionFailure()
                       << "the point (" << x << ", " << y << ") "
                       << (expected ? "is missing from" : "lies wrongly in") << " the result of "
                       << result.segments.size() << " loops";
        }
    if (judged == 0)
        return ::testing::AssertionFailure() << "no sample point was judged";
    return ::testing::AssertionSuccess();
}
