// Building regions from loosely ordered loops (containment tree, re-orientation, or combination
// loop by loop through the loop combiner), splitting a region into outer loops with their holes,
// replacing one loop, and the area, centroid and moments of a region.
#include "kernel/GeoBer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoVrbOffset.h"
#include "kernel/engine/GeoBerCombine.h"

namespace {

// ---- Containment tree ------------------------------------------------------------------------

// One loop in the containment tree: the loops directly inside it are its children, in order.
// The loops of the outermost level have no parent.
struct LoopTreeNode {
    const GeoSeg* loop = nullptr;
    int orientation = 0; // +1, -1 about the tree's normal; 0 for a loop without area
    GeoVec3 start;       // the loop's start point, which decides where it is contained
    GeoBox3 box;         // holds the loop
    int parent = -1;     // the node whose children hold it; -1 for the outermost level
    int slot = -1;       // its place among them
    bool wide = false;   // its box spans too many grid cells to be entered in each
    std::vector<int> children;

    LoopTreeNode(const GeoSeg& source, int sense)
        : loop(&source), orientation(sense), start(source.Curve().EvaluateAt(source.t0)),
          box(GeoBox3Grown(source.BoundingBox(), std::fabs(gChordTolerance) + gTolerance)) {}
};

// The loops sorted by containment. Loops are placed one after the other, each by walking a level
// of the tree in order: it goes inside the first loop of the level that holds its start point,
// or takes the place of the first loop whose start point it holds (that loop moves inside it and
// the loops after it are placed again, from the new loop on, so that only those it holds move
// inside it), or it is appended to the level; a loop without a sense is passed by. Containment is
// decided by one start point each, within SideOfPoint's tolerance, so loops that cross each other
// are placed by that point alone.
//
// A loop can only be placed by a loop whose box holds its start or whose start lies in its box;
// a grid of the boxes and start points finds those, so that placing a hole among a thousand
// others costs no walk past all of them. The tree is built once all loops are known.
class ContainmentTree {
public:
    explicit ContainmentTree(const GeoVec3& normal) : normal_(normal) {}

    void Add(const GeoSeg& loop) { nodes_.emplace_back(loop, loop.Orientation(normal_)); }
    void Add(const GeoSeg& loop, int orientation) { nodes_.emplace_back(loop, orientation); }
    bool IsEmpty() const { return nodes_.empty(); }

    // The loops in tree order: a node, then the loops inside it, then its next siblings.
    void CopyOut(std::vector<const LoopTreeNode*>& order) {
        Build();
        for (int root : roots_)
            CopyOut(root, order);
    }
    // Copies in tree order, reversing every loop whose orientation differs from the sign its
    // depth calls for: outermost +1, the next level -1, and so on.
    void CopyOutAlternating(std::vector<GeoSeg>& loops) {
        Build();
        for (int root : roots_)
            CopyOutAlternating(root, 1, loops);
    }

private:
    static constexpr int kWideCells = 64;

    // The start of `inner`'s loop lies on the inner side of `outer`'s loop: where SideOfPoint
    // (measured about +Z) agrees with the outer loop's sense. Outside the outer loop's box the
    // start cannot lie inside it.
    bool StartLiesInside(const LoopTreeNode& inner, const LoopTreeNode& outer) const {
        const GeoVec3& p = inner.start;
        const GeoBox3& box = outer.box;
        if (p.x < box.xmin || p.x > box.xmax || p.y < box.ymin || p.y > box.ymax || p.z < box.zmin ||
            p.z > box.zmax)
            return false;
        const int senseAboutZ = normal_.z < 0.0 ? -outer.orientation : outer.orientation;
        return outer.loop->SideOfPoint(p) == senseAboutZ;
    }

    std::vector<int>& Level(int parent) { return parent < 0 ? roots_ : nodes_[parent].children; }
    std::vector<int>& WideAt(int parent) { return wideAt_[parent + 1]; }

    void Build() {
        if (built_ || nodes_.empty())
            return;
        built_ = true;
        GeoBox3 extent = nodes_.front().box;
        for (const LoopTreeNode& node : nodes_)
            extent = GeoBox3Union(extent, node.box);
        extent_ = extent;
        const double width = extent.xmax - extent.xmin;
        const double height = extent.ymax - extent.ymin;
        double cell = std::sqrt(width * height / static_cast<double>(nodes_.size()));
        cell = std::max({cell, width / 1024.0, height / 1024.0});
        cell_ = cell > 0.0 && std::isfinite(cell) ? cell : 1.0;
        columns_ = static_cast<int>(std::clamp(std::ceil(width / cell_), 1.0, 1024.0));
        rows_ = static_cast<int>(std::clamp(std::ceil(height / cell_), 1.0, 1024.0));
        boxCells_.resize(static_cast<size_t>(columns_) * rows_);
        startCells_.resize(boxCells_.size());
        wideAt_.resize(nodes_.size() + 1);
        for (int index = 0; index < static_cast<int>(nodes_.size()); ++index) {
            LoopTreeNode& node = nodes_[index];
            startCells_[Cell(Column(node.start.x), Row(node.start.y))].push_back(index);
            const int x0 = Column(node.box.xmin), x1 = Column(node.box.xmax);
            const int y0 = Row(node.box.ymin), y1 = Row(node.box.ymax);
            node.wide = (x1 - x0 + 1) * (y1 - y0 + 1) > kWideCells;
            if (node.wide)
                continue;
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    boxCells_[Cell(x, y)].push_back(index);
        }
        for (int index = 0; index < static_cast<int>(nodes_.size()); ++index)
            Insert(-1, 0, index);
    }

    // Puts the node into slot `slot` of the parent's level (the slot must exist).
    void Place(int parent, int slot, int index) {
        LoopTreeNode& node = nodes_[index];
        if (node.wide && (node.slot < 0 || node.parent != parent)) {
            if (node.slot >= 0) {
                std::vector<int>& old = WideAt(node.parent);
                old.erase(std::find(old.begin(), old.end(), index));
            }
            WideAt(parent).push_back(index);
        }
        node.parent = parent;
        node.slot = slot;
        Level(parent)[slot] = index;
    }

    bool Holds(int parent, int index) {
        const LoopTreeNode& node = nodes_[index];
        const std::vector<int>& level = Level(parent);
        return node.parent == parent && node.slot >= 0 && node.slot < static_cast<int>(level.size()) &&
               level[node.slot] == index;
    }

    // The loops of the level, from slot `lowest` on, that may place the new loop: a loop with a
    // sense whose box holds the new loop's start, or whose start the new loop's box holds. In
    // the order of the level.
    std::vector<int> Candidates(int parent, int lowest, int index) {
        const LoopTreeNode& node = nodes_[index];
        std::vector<int> found;
        auto consider = [&](int other) {
            if (other != index && nodes_[other].orientation != 0 && Holds(parent, other) &&
                nodes_[other].slot >= lowest)
                found.push_back(other);
        };
        for (int other : boxCells_[Cell(Column(node.start.x), Row(node.start.y))])
            consider(other);
        for (int other : WideAt(parent))
            consider(other);
        const int x0 = Column(node.box.xmin), x1 = Column(node.box.xmax);
        const int y0 = Row(node.box.ymin), y1 = Row(node.box.ymax);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (int other : startCells_[Cell(x, y)])
                    consider(other);
        std::sort(found.begin(), found.end(), [&](int p, int q) { return nodes_[p].slot < nodes_[q].slot; });
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

    // Places a node (with the loops inside it) into the level of `parent`, walking it from slot
    // `lowest` on.
    void Insert(int parent, int lowest, int index) {
        for (;;) {
            int into = -2;
            for (int other : Candidates(parent, lowest, index)) {
                if (StartLiesInside(nodes_[index], nodes_[other])) {
                    into = other;
                    break;
                }
                if (StartLiesInside(nodes_[other], nodes_[index])) {
                    // The new loop encloses this one: it takes this place and this loop moves
                    // inside it; the loops that followed are placed again from the new loop on.
                    const int slot = nodes_[other].slot;
                    std::vector<int>& level = Level(parent);
                    std::vector<int> following(level.begin() + slot + 1, level.end());
                    level.resize(slot + 1);
                    Place(parent, slot, index);
                    Insert(index, 0, other);
                    for (int sibling : following)
                        Insert(parent, slot, sibling);
                    return;
                }
            }
            if (into == -2) {
                Level(parent).push_back(-1);
                Place(parent, static_cast<int>(Level(parent).size()) - 1, index);
                return;
            }
            parent = into;
            lowest = 0;
        }
    }

    void CopyOut(int index, std::vector<const LoopTreeNode*>& order) const {
        order.push_back(&nodes_[index]);
        for (int child : nodes_[index].children)
            CopyOut(child, order);
    }

    void CopyOutAlternating(int index, int expected, std::vector<GeoSeg>& loops) const {
        const LoopTreeNode& node = nodes_[index];
        loops.push_back(*node.loop);
        if (node.orientation != expected)
            loops.back().Reverse();
        for (int child : node.children)
            CopyOutAlternating(child, -expected, loops);
    }

    int Column(double x) const {
        return static_cast<int>(std::clamp(std::floor((x - extent_.xmin) / cell_), 0.0, columns_ - 1.0));
    }
    int Row(double y) const {
        return static_cast<int>(std::clamp(std::floor((y - extent_.ymin) / cell_), 0.0, rows_ - 1.0));
    }
    size_t Cell(int x, int y) const { return static_cast<size_t>(y) * columns_ + x; }

    GeoVec3 normal_;
    std::vector<LoopTreeNode> nodes_;
    std::vector<int> roots_;
    bool built_ = false;
    GeoBox3 extent_;
    double cell_ = 1.0;
    int columns_ = 1;
    int rows_ = 1;
    std::vector<std::vector<int>> boxCells_;   // nodes whose (narrow) box meets the cell
    std::vector<std::vector<int>> startCells_; // nodes whose start lies in the cell
    std::vector<std::vector<int>> wideAt_;     // wide nodes by level (index parent + 1)
};

// A loop bounds an area when it is closed, has a sense, and is on average wider than
// gTolerance: its area, flattened and projected along the normal, exceeds gTolerance times its
// perimeter. A slot traced out and back along one line, or a sliver left by rounding, does not;
// its sense (+1 or -1 from the probes beside it) means nothing, and combining it would cut or
// intersect the whole region along its degenerate boundary.
bool BoundsArea(const GeoSeg& loop, int orientation, const GeoVec3& normal) {
    if (orientation == 0)
        return false;
    const GeoVec3 unitNormal = GeoVec3Normalized(normal);
    // A full circle square to the normal needs no flattening: any polygon of 64 or more points
    // on it has an area over perimeter of at least r cos(pi / 63) / 2, above gTolerance for a
    // radius of 4 gTolerance and more (a hole pattern is mostly such circles).
    if (loop.CurveType() == CURVE_CIRCLE &&
        std::fabs((loop.t1 - loop.t0) - loop.Curve().Period()) < GeoFineTolerance()) {
        const auto& circle = static_cast<const GeoKrs&>(loop.Curve());
        if (std::fabs(circle.radius) > 4.0 * gTolerance &&
            std::fabs(std::fabs(GeoVec3Dot(circle.normal, unitNormal)) - 1.0) < 1e-9)
            return true;
    }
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
    GeoBox3 extent = order.front()->box;
    for (const LoopTreeNode* node : order)
        extent = GeoBox3Union(extent, node->box);
    LoopCombiner combiner(first ? GeoBer(*first->loop, buildNormal) : GeoBer(1u), GridExtent(extent),
                          order.size());
    for (const LoopTreeNode* node : order) {
        if (node == first)
            continue;
        report.Merge(combiner.Add(*node->loop, buildNormal, GeoBoolModeOfOrientation(node->orientation)));
        if (report.IsAborted())
            break;
    }
    GeoBer combined = combiner.Take();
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
    std::vector<GeoBox3> boxes(region.Count());
    std::vector<unsigned> outerLoops;
    for (unsigned j = 0; j < region.Count(); ++j) {
        orientation[j] = region.segments[j].Orientation(region.normal);
        if (orientation[j] != 0)
            boxes[j] = region.segments[j].BoundingBox();
        if (orientation[j] > 0)
            outerLoops.push_back(j);
    }
    // Each outer loop takes its holes one by one; a plate with many holes is cut in about linear
    // time. A grid sized for the holes whose start lies in the outer loop's box.
    std::vector<LoopCombiner> outers;
    outers.reserve(outerLoops.size());
    for (unsigned j : outerLoops) {
        size_t holes = 0;
        for (unsigned i = 0; i < region.Count(); ++i)
            if (orientation[i] < 0 && BoxHoldsXY(boxes[j], region.segments[i].StartPoint()))
                ++holes;
        outers.emplace_back(GeoBer(region.segments[j], region.normal), GridExtent(boxes[j]), holes + 1);
    }
    for (unsigned j = 0; j < region.Count(); ++j) {
        if (orientation[j] >= 0)
            continue;
        const GeoSeg& hole = region.segments[j];
        for (size_t k = outers.size(); k-- > 0;) {
            if (!outers[k].ContainsSegment(hole))
                continue;
            split.report.Merge(outers[k].Add(hole, region.normal, BOOL_DIFFERENCE));
            break;
        }
    }
    for (LoopCombiner& outer : outers)
        split.regions.push_back(outer.Take());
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
    GeoBer start = k == 0 ? SegmentLoopsWithOrientation(outline, segments.front().Orientation(normal))
                          : GeoBer(segments.front());
    start.normal = normal;
    GeoBox3 extent = segments.front().BoundingBox();
    for (const GeoSeg& loop : segments)
        if (loop.IsValid())
            extent = GeoBox3Union(extent, loop.BoundingBox());
    if (outline.IsValid())
        extent = GeoBox3Union(extent, outline.BoundingBox());
    LoopCombiner combined(std::move(start), GridExtent(extent), Count());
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
        report.Merge(combined.AddRegion(part, GeoBoolModeOfOrientation(orientation)));
        if (report.IsAborted())
            break;
    }
    *this = combined.Take();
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
    for (const GeoSeg& loop : segments) {
        const std::vector<GeoVec3> points = loop.Flattened(2, gChordTolerance);
        const int edges = static_cast<int>(points.size()) - 1;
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
