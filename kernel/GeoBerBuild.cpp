// Building regions from loosely ordered loops (containment tree, re-orientation or boolean
// combination), splitting a region into outer loops with their holes, replacing one loop, and
// the area, centroid and moments of a region.
#include "kernel/GeoBer.h"

#include <cmath>
#include <memory>
#include <vector>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoVrbOffset.h"

namespace {

// ---- Containment tree ------------------------------------------------------------------------

// One loop in a first-child / next-sibling tree: following `next` from the root visits the
// outermost loops, following `inner` from a node the loops it directly contains.
struct LoopTreeNode {
    const GeoSeg* loop = nullptr;
    int orientation = 0; // +1, -1 about the tree's normal; 0 for a loop without area
    GeoVec3 start;       // the loop's start point, which decides where it is contained
    GeoBox3 box;         // holds the loop
    std::unique_ptr<LoopTreeNode> next;
    std::unique_ptr<LoopTreeNode> inner;

    LoopTreeNode(const GeoSeg& source, int sense)
        : loop(&source), orientation(sense), start(source.Curve().EvaluateAt(source.t0)),
          box(GeoBox3Grown(source.BoundingBox(), std::fabs(gChordTolerance) + gTolerance)) {}
    LoopTreeNode(const LoopTreeNode&) = delete;
    LoopTreeNode& operator=(const LoopTreeNode&) = delete;
    // Sibling chains can be as long as the number of loops (a plate with many holes): unlink
    // them iteratively rather than through one destructor call per sibling.
    ~LoopTreeNode() {
        while (next) {
            std::unique_ptr<LoopTreeNode> following = std::move(next->next);
            next = std::move(following);
        }
    }
};

using LoopTree = std::unique_ptr<LoopTreeNode>;

// The tree of one build; `normal` is the one the orientations were measured about.
class ContainmentTree {
public:
    explicit ContainmentTree(const GeoVec3& normal) : normal_(normal) {}

    void Add(const GeoSeg& loop) {
        Insert(root_, std::make_unique<LoopTreeNode>(loop, loop.Orientation(normal_)));
    }
    void Add(const GeoSeg& loop, int orientation) {
        Insert(root_, std::make_unique<LoopTreeNode>(loop, orientation));
    }
    bool IsEmpty() const { return !root_; }

    // The loops in tree order: a node, then the loops inside it, then its next siblings.
    void CopyOut(std::vector<const LoopTreeNode*>& order) const { CopyOut(root_.get(), order); }
    // Copies in tree order, reversing every loop whose orientation differs from the sign its
    // depth calls for: outermost +1, the next level -1, and so on.
    void CopyOutAlternating(std::vector<GeoSeg>& loops) const { CopyOutAlternating(root_.get(), 1, loops); }

private:
    // The start of `inner`'s loop lies on the inner side of `outer`'s loop: where SideOfPoint
    // (measured about +Z) agrees with the outer loop's sense. Containment is decided by that
    // one point, within SideOfPoint's tolerance.
    bool StartLiesInside(const LoopTreeNode& inner, const LoopTreeNode& outer) const {
        // Outside the outer loop's box the start cannot lie inside it; the box test spares the
        // projection for the many siblings of a level (the holes of a plate, the letters of a
        // text).
        const GeoVec3& p = inner.start;
        const GeoBox3& box = outer.box;
        if (p.x < box.xmin || p.x > box.xmax || p.y < box.ymin || p.y > box.ymax || p.z < box.zmin ||
            p.z > box.zmax)
            return false;
        const int senseAboutZ = normal_.z < 0.0 ? -outer.orientation : outer.orientation;
        return outer.loop->SideOfPoint(p) == senseAboutZ;
    }

    // Inserts a single node (no siblings) into the level that starts at `slot`.
    void Insert(LoopTree& slot, LoopTree node) {
        LoopTree* at = &slot;
        for (;;) {
            LoopTreeNode* current = at->get();
            if (!current) {
                *at = std::move(node);
                return;
            }
            if (current->orientation != 0) {
                if (StartLiesInside(*node, *current)) {
                    at = &current->inner;
                    continue;
                }
                if (StartLiesInside(*current, *node)) {
                    // The new loop encloses this one: it takes this place and this loop moves
                    // inside it. The siblings that followed are placed again one by one from
                    // the new loop on, so that only those it encloses move inside it.
                    LoopTree siblings = std::move(current->next);
                    LoopTree enclosed = std::move(*at);
                    Insert(node->inner, std::move(enclosed));
                    *at = std::move(node);
                    while (siblings) {
                        LoopTree sibling = std::move(siblings);
                        siblings = std::move(sibling->next);
                        Insert(*at, std::move(sibling));
                    }
                    return;
                }
            }
            at = &current->next;
        }
    }

    static void CopyOut(const LoopTreeNode* node, std::vector<const LoopTreeNode*>& order) {
        for (; node; node = node->next.get()) {
            order.push_back(node);
            CopyOut(node->inner.get(), order);
        }
    }

    static void CopyOutAlternating(const LoopTreeNode* node, int expected, std::vector<GeoSeg>& loops) {
        for (; node; node = node->next.get()) {
            loops.push_back(*node->loop);
            if (node->orientation != expected)
                loops.back().Reverse();
            CopyOutAlternating(node->inner.get(), -expected, loops);
        }
    }

    GeoVec3 normal_;
    LoopTree root_;
};

// A loop bounds an area when it is closed, has a sense, and is on average wider than
// gTolerance: its area, flattened and projected along the normal, exceeds gTolerance times its
// perimeter. A slot traced out and back along one line, or a sliver left by rounding, does not;
// its sense (+1 or -1 from the probes beside it) means nothing, and combining it would cut or
// intersect the whole region along its degenerate boundary.
bool BoundsArea(const GeoSeg& loop, int orientation, const GeoVec3& normal) {
    if (orientation == 0)
        return false;
    std::vector<GeoVec3> points(1024);
    int count = 0;
    for (;;) {
        const int capacity = static_cast<int>(points.size());
        // At least 64 points, so that a small circle is not flattened into a flat polygon.
        count = loop.Polygonize(64, capacity, points.data(), gChordTolerance);
        if (count < capacity)
            break;
        points.resize(points.size() * 4);
    }
    const GeoVec3 unitNormal = GeoVec3Normalized(normal);
    double doubledArea = 0.0;
    double perimeter = 0.0;
    for (int k = 0; k + 1 < count; ++k) {
        doubledArea += GeoVec3Dot(GeoVec3Cross(points[k] - points[0], points[k + 1] - points[0]), unitNormal);
        perimeter += GeoVec3Distance(points[k], points[k + 1]);
    }
    return std::fabs(doubledArea) * 0.5 > gTolerance * perimeter;
}

// The loops of a chain of simple pieces: a chain that crosses itself is split at its crossings
// into simple loops; an open chain gives none.
std::vector<GeoSeg> ChainLoops(const std::vector<GeoSeg>& pieces) {
    std::vector<GeoSeg> loops;
    GeoVrbSplitChainLoops(pieces, loops);
    return loops;
}

} // namespace

// ---- Building --------------------------------------------------------------------------------

GeoBoolReport GeoBer::BuildFromSegments(std::span<const GeoSeg> loops, const GeoVec3& buildNormal) {
    GeoBoolReport report;
    segments.clear();
    // Loops without area (open chains, slivers, out-and-back slots) are left out: combined by
    // their orientation (0, or a meaningless +-1) they would intersect the result away or cut
    // it along their degenerate boundary.
    ContainmentTree tree(buildNormal);
    for (const GeoSeg& loop : loops) {
        if (!loop.IsValid())
            continue;
        const int orientation = loop.Orientation(buildNormal);
        if (BoundsArea(loop, orientation, buildNormal))
            tree.Add(loop, orientation);
    }
    if (tree.IsEmpty())
        return report;

    std::vector<const LoopTreeNode*> order;
    tree.CopyOut(order);
    const LoopTreeNode* first = nullptr;
    for (const LoopTreeNode* node : order) {
        if (node->orientation == 1) {
            first = node;
            break;
        }
    }
    GeoBer combined = first ? GeoBer(*first->loop, buildNormal) : GeoBer(1u);
    for (const LoopTreeNode* node : order) {
        if (node == first)
            continue;
        GeoBoolResult step = GeoBerBoolean(combined, GeoBer(*node->loop, buildNormal),
                                           static_cast<BoolMode>(node->orientation));
        combined = std::move(step.region);
        report.Merge(step.report);
        if (report.IsAborted())
            break;
    }
    // The booleans hand back loops about +Z; about the opposite normal the same area is bounded
    // by the reversed loops.
    if (GeoVec3NearlyEqual(combined.normal, -normal))
        combined.ReverseDirection();
    for (GeoSeg& loop : combined.segments)
        if (AcceptsSegment(loop))
            segments.push_back(std::move(loop));
    return report;
}

void GeoBer::SetLoops(std::span<const GeoSeg> loops) {
    segments.clear();
    ContainmentTree tree(gUnitZ);
    for (const GeoSeg& loop : loops)
        if (loop.IsValid())
            tree.Add(loop);
    std::vector<GeoSeg> ordered;
    tree.CopyOutAlternating(ordered);
    segments = std::move(ordered);
}

GeoBoolStatus GeoBer::SetLoopsFromRegions(std::span<const GeoBer> regions) {
    segments.clear();
    if (regions.empty() || regions.front().segments.empty() || !regions.front().segments.front().IsValid())
        return GeoBoolStatus::Ok;
    GeoBoolStatus status = GeoBoolStatus::Ok;
    ContainmentTree tree(gUnitZ);
    for (const GeoBer& region : regions) {
        for (const GeoSeg& loop : region.segments) {
            if (GeoAbortRequested()) {
                status = GeoBoolStatus::Aborted;
                break;
            }
            if (loop.IsValid())
                tree.Add(loop);
        }
        if (status == GeoBoolStatus::Aborted)
            break;
    }
    std::vector<GeoSeg> ordered;
    tree.CopyOutAlternating(ordered);
    segments = std::move(ordered);
    return status;
}

// ---- Splitting and replacing loops -----------------------------------------------------------

GeoBerSplitResult GeoBerSplitIntoRegions(const GeoBer& region) {
    GeoBerSplitResult split;
    std::vector<int> orientation(region.Count());
    for (unsigned j = 0; j < region.Count(); ++j) {
        orientation[j] = region.segments[j].Orientation(region.normal);
        if (orientation[j] > 0)
            split.regions.emplace_back(region.segments[j], region.normal);
    }
    const size_t outerCount = split.regions.size();
    for (unsigned j = 0; j < region.Count(); ++j) {
        if (orientation[j] >= 0)
            continue;
        const GeoSeg& hole = region.segments[j];
        for (size_t k = outerCount; k-- > 0;) {
            if (!split.regions[k].ContainsSegment(hole))
                continue;
            GeoBoolResult cut = GeoBerBoolean(split.regions[k], GeoBer(hole, region.normal), BOOL_DIFFERENCE);
            split.regions[k] = std::move(cut.region);
            split.report.Merge(cut.report);
            break;
        }
    }
    for (const GeoSeg& loop : region.segments)
        if (!loop.IsClosed())
            split.regions.emplace_back(loop);
    return split;
}

GeoBer GeoBer::SegmentLoopsWithOrientation(const GeoSeg& segment, int orientation) const {
    GeoBer result(gUnitZ);
    if (segment.PieceCount() == 0)
        return result;
    for (GeoSeg& loop : ChainLoops(segment.Explode()))
        if (loop.Orientation(normal) == orientation)
            result.segments.push_back(std::move(loop));
    return result;
}

GeoBoolReport GeoBer::ReplaceLoop(unsigned k, const GeoSeg& outline) {
    GeoBoolReport report;
    if (segments.empty())
        return report;
    // Orientations are measured about this region's normal, so every part is seen about it;
    // the booleans turn the combination to +Z.
    GeoBer combined = k == 0 ? SegmentLoopsWithOrientation(outline, segments.front().Orientation(normal))
                             : GeoBer(segments.front());
    combined.normal = normal;
    for (unsigned i = 1; i < Count(); ++i) {
        const int orientation = segments[i].Orientation(normal);
        // A loop without area would be intersected with everything combined so far, or cut it
        // along its degenerate boundary.
        if (i != k && !BoundsArea(segments[i], orientation, normal))
            continue;
        if (orientation == 0)
            continue;
        GeoBer part = i == k ? SegmentLoopsWithOrientation(outline, orientation) : GeoBer(segments[i]);
        part.normal = normal;
        GeoBoolResult step = GeoBerBoolean(combined, part, static_cast<BoolMode>(orientation));
        combined = std::move(step.region);
        report.Merge(step.report);
        if (report.IsAborted())
            break;
    }
    *this = std::move(combined);
    return report;
}

// ---- Area properties -------------------------------------------------------------------------

// Green's theorem over the flattened loops. Every sum runs over all loops together, so
// clockwise holes subtract. Coordinates are taken relative to the centre of the region's box,
// which keeps the products small and the sums accurate far from the origin.
GeoAreaProperties GeoBer::AreaProperties() const {
    GeoAreaProperties result;
    if (segments.empty())
        return result;
    const GeoVec3 centre = GeoBox3Centre(BoundingBox3());

    double area = 0.0, jx = 0.0, jy = 0.0, jxy = 0.0;
    double u1 = 0.0, u2 = 0.0, v1 = 0.0, v2 = 0.0;
    std::vector<GeoVec3> points(kCurveSampleCapacity);
    for (const GeoSeg& loop : segments) {
        int count = 0;
        for (;;) {
            const int capacity = static_cast<int>(points.size());
            count = loop.Polygonize(2, capacity, points.data(), gChordTolerance);
            if (count < capacity)
                break;
            // A full buffer may have cut the loop short: flatten again with more room.
            points.resize(points.size() * 2);
        }
        const int edges = count - 1;
        if (edges < 1)
            continue;
        auto x = [&](int k) { return points[(k + edges) % edges].x - centre.x; };
        auto y = [&](int k) { return points[(k + edges) % edges].y - centre.y; };
        for (int k = 0; k < edges; ++k) {
            const double xp = x(k - 1), xk = x(k), xn = x(k + 1);
            const double yp = y(k - 1), yk = y(k), yn = y(k + 1);
            const double d = xk * yn - xn * yk;
            area += (yk + yn) * 0.5 * (xk - xn);
            jx += (yk * yk + yk * yn + yn * yn) * d;
            jy += (xk * xk + xk * xn + xn * xn) * d;
            jxy += (2.0 * xk * yk + xk * yn + xn * yk + 2.0 * xn * yn) * d;
            u1 += (xp + xk + xn) * yk * (xp - xn);
            u2 += yk * (xp - xn);
            v1 += (yp + yk + yn) * xk * (yn - yp);
            v2 += xk * (yn - yp);
        }
    }
    // Loops that enclose no area have no centroid: it is then put at the box centre.
    const double u = u2 != 0.0 ? u1 / (3.0 * u2) : 0.0;
    const double v = v2 != 0.0 ? v1 / (3.0 * v2) : 0.0;

    result.area = area;
    result.ix = jx / 12.0 - area * v * v;
    result.iy = jy / 12.0 - area * u * u;
    result.ixy = jxy / -24.0 + area * u * v;
    result.ip = result.ix + result.iy;
    result.sx = area * (v + centre.y);
    result.sy = area * (u + centre.x);
    const double spread = result.ix - result.iy;
    const double theta = std::fabs(spread) > GeoFineTolerance() ? std::atan(2.0 * result.ixy / spread) : 0.0;
    const double mean = (result.ix + result.iy) * 0.5;
    const double swing = spread * 0.5 * std::cos(theta) + result.ixy * std::sin(theta);
    result.i1 = mean + swing;
    result.i2 = mean - swing;
    result.principalFrame = GeoAxesFromAngle({u + centre.x, v + centre.y, centre.z}, theta * 0.5);
    return result;
}
