// Building regions from loosely ordered loops (containment tree, re-orientation, or combination
// loop by loop with the boolean, indexed so that loops that lie apart cost no boolean over the
// whole region), splitting a region into outer loops with their holes, replacing one loop, and
// the area, centroid and moments of a region.
#include "kernel/GeoBer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "kernel/GeoAbort.h"
#include "kernel/GeoBerBoolean.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegWinding.h"
#include "kernel/GeoVrbOffset.h"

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

// ---- Combining loops one at a time -----------------------------------------------------------
//
// The result of combining loops one by one is defined by a boolean per loop: each boolean cuts
// the loops combined so far where the new loop crosses them, classifies every piece of both
// against the other region, and chains the kept pieces. Run as such, every step handles every
// loop combined so far, and a plate with n holes costs n^2 piece classifications. The combiner
// below gives the same region step by step, but touches only what the new loop can change:
//  - loops that come near the new one (small boxes around their curves meet those around the
//    new loop's) go through the boolean, as the part of the region they are, classified
//    against the whole region;
//  - every other loop is neither cut nor chained; it stays or goes by the side of the new loop
//    its first sample lies on. For a simple closed loop every point outside its box lies on its
//    outer side, so only the loops with a sample inside the new loop's box need a point test;
//  - the new loop, when nothing is near, stays or goes by the side of the region its first
//    sample lies on, found in a grid of the combined loops.
// A spatial grid over the combined loops answers both the "near" and the point-side queries.

// Clearance of the boxes that hold a curve: a flattening may lie inside a curved piece by up to
// the chord tolerance, so twice that plus gTolerance keeps every box around its curve, and two
// boxes that do not meet prove that their curves lie more than 2 gTolerance apart.
double CoverMargin() {
    return 2.0 * std::fabs(gChordTolerance) + gTolerance;
}

bool BoxesMeet(const GeoBox3& p, const GeoBox3& q) {
    return p.xmin <= q.xmax && q.xmin <= p.xmax && p.ymin <= q.ymax && q.ymin <= p.ymax && p.zmin <= q.zmax &&
           q.zmin <= p.zmax;
}

bool BoxHoldsXY(const GeoBox3& box, const GeoVec3& p) {
    return box.xmin <= p.x && p.x <= box.xmax && box.ymin <= p.y && p.y <= box.ymax;
}

double BoxDistance(const GeoBox3& box, const GeoVec3& p) {
    const double dx = std::max({box.xmin - p.x, 0.0, p.x - box.xmax});
    const double dy = std::max({box.ymin - p.y, 0.0, p.y - box.ymax});
    const double dz = std::max({box.zmin - p.z, 0.0, p.z - box.zmax});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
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

// The boxes of a loop and their union.
struct LoopCover {
    std::vector<GeoBox3> boxes;
    GeoBox3 box;
};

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

// A uniform grid in XY over the loops of a combination. Every loop is entered in the cells its
// cover boxes meet, every loop's first sample in the cell that holds it. A box or point that
// does not lie within the grid's extent is kept aside and visited by every query.
class LoopGrid {
public:
    struct Ref {
        int loop;
        int cover; // index of the cover box
    };

    LoopGrid(const GeoBox3& extent, size_t loopCount) {
        constexpr double kMaxCellsPerAxis = 2048.0;
        const bool valid = extent.xmin <= extent.xmax && extent.ymin <= extent.ymax &&
                           std::isfinite(extent.xmin) && std::isfinite(extent.xmax) &&
                           std::isfinite(extent.ymin) && std::isfinite(extent.ymax);
        extent_ = valid ? extent : GeoBox3{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
        const double width = extent_.xmax - extent_.xmin;
        const double height = extent_.ymax - extent_.ymin;
        const double loops = std::max<double>(1.0, static_cast<double>(loopCount));
        // About one loop per cell; never so fine that an axis needs more than the maximum.
        double cell = std::sqrt(width * height / loops);
        cell = std::max({cell, width / kMaxCellsPerAxis, height / kMaxCellsPerAxis});
        if (!(cell > 0.0))
            cell = std::max({width, height, 1.0});
        cell_ = cell;
        columns_ = static_cast<int>(std::clamp(std::ceil(width / cell_), 1.0, kMaxCellsPerAxis));
        rows_ = static_cast<int>(std::clamp(std::ceil(height / cell_), 1.0, kMaxCellsPerAxis));
        loopCells_.resize(static_cast<size_t>(columns_) * rows_);
        sampleCells_.resize(loopCells_.size());
    }

    double CellSize() const { return cell_; }

    void AddLoop(int loop, const std::vector<GeoBox3>& cover) {
        for (size_t k = 0; k < cover.size(); ++k) {
            const Ref ref{loop, static_cast<int>(k)};
            if (!Holds(cover[k])) {
                outsideLoops_.push_back(ref);
                continue;
            }
            const int x0 = Column(cover[k].xmin), x1 = Column(cover[k].xmax);
            const int y0 = Row(cover[k].ymin), y1 = Row(cover[k].ymax);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x)
                    loopCells_[Index(x, y)].push_back(ref);
        }
    }

    void AddSample(int loop, const GeoVec3& point) {
        if (!HoldsXY(point)) {
            outsideSamples_.push_back(loop);
            return;
        }
        sampleCells_[Index(Column(point.x), Row(point.y))].push_back(loop);
    }

    // Every entry whose cover box may meet the box (a loop may come more than once).
    template <typename Visit> void ForLoopsMeeting(const GeoBox3& box, Visit visit) const {
        for (const Ref& ref : outsideLoops_)
            visit(ref);
        const int x0 = Column(box.xmin), x1 = Column(box.xmax);
        const int y0 = Row(box.ymin), y1 = Row(box.ymax);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (const Ref& ref : loopCells_[Index(x, y)])
                    visit(ref);
    }

    // Every loop whose sample may lie in the box in XY.
    template <typename Visit> void ForSamplesIn(const GeoBox3& box, Visit visit) const {
        for (int loop : outsideSamples_)
            visit(loop);
        const int x0 = Column(box.xmin), x1 = Column(box.xmax);
        const int y0 = Row(box.ymin), y1 = Row(box.ymax);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                for (int loop : sampleCells_[Index(x, y)])
                    visit(loop);
    }

    // Visits the entries ring by ring around the point, nearest cells first, until every entry
    // left lies farther than reach() or done() holds. A cell r rings away is at least (r - 1)
    // cells away from the point clamped into the grid, and no farther from the clamped point
    // than from the point itself, since the cell lies in the grid.
    template <typename Reach, typename Done, typename Visit>
    void ForLoopsNearest(const GeoVec3& point, Reach reach, Done done, Visit visit) const {
        for (const Ref& ref : outsideLoops_)
            visit(ref);
        const int cx = Column(point.x);
        const int cy = Row(point.y);
        const int rings = std::max({cx, columns_ - 1 - cx, cy, rows_ - 1 - cy});
        for (int r = 0; r <= rings && !done(); ++r) {
            if (r > 1 && (r - 1) * cell_ > reach())
                return;
            for (int y = cy - r; y <= cy + r; ++y) {
                if (y < 0 || y >= rows_)
                    continue;
                const bool edgeRow = y == cy - r || y == cy + r;
                for (int x = cx - r; x <= cx + r; x += edgeRow ? 1 : 2 * r) {
                    if (x >= 0 && x < columns_)
                        for (const Ref& ref : loopCells_[Index(x, y)])
                            visit(ref);
                    if (r == 0)
                        break;
                }
            }
        }
    }

private:
    bool Holds(const GeoBox3& box) const {
        return extent_.xmin <= box.xmin && box.xmax <= extent_.xmax && extent_.ymin <= box.ymin &&
               box.ymax <= extent_.ymax;
    }
    bool HoldsXY(const GeoVec3& p) const { return BoxHoldsXY(extent_, p); }
    int Column(double x) const {
        return static_cast<int>(std::clamp(std::floor((x - extent_.xmin) / cell_), 0.0, columns_ - 1.0));
    }
    int Row(double y) const {
        return static_cast<int>(std::clamp(std::floor((y - extent_.ymin) / cell_), 0.0, rows_ - 1.0));
    }
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * columns_ + x; }

    GeoBox3 extent_;
    double cell_ = 1.0;
    int columns_ = 1;
    int rows_ = 1;
    std::vector<std::vector<Ref>> loopCells_;
    std::vector<std::vector<int>> sampleCells_;
    std::vector<Ref> outsideLoops_;
    std::vector<int> outsideSamples_;
};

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
                if (!BoxesMeet(boxes[i], boxes[j]))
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

// The extent of a combination's grid for loops within the box: room for the clearance of the
// grid's boxes around them.
GeoBox3 GridExtent(const GeoBox3& box) {
    return GeoBox3Grown(box, 2.0 * CoverMargin() + 1e-6 * GeoBox3Diagonal(box));
}

// One loop of the combination. Loops are addressed by their index in the combiner's list, which
// never moves; a loop that goes is marked dead.
struct CombinedLoop {
    GeoSeg loop;
    LoopCover cover;
    GeoVec3 sample;      // where the boolean takes its first sample of the uncut loop
    bool closed = false; // takes part in the booleans; an open loop vanishes at the next one
    bool whole = false;  // survives a boolean uncut (valid and longer than gTolerance)
    bool alive = true;
    int position = 0;        // place in the combination's order
    int orientation = 2;     // sense about +Z for the winding rule, 2 until needed
    unsigned nearStamp = 0;  // marks the loops near the new loop of a step
    unsigned judgeStamp = 0; // marks the loops judged point by point in a step
    unsigned visitStamp = 0; // marks the loops measured by one point-side query
};

// The region built loop by loop, equal to GeoBerBoolean applied once per loop.
class LoopCombiner {
public:
    LoopCombiner(GeoBer start, const GeoBox3& extent, size_t loopCount) : grid_(extent, loopCount) {
        Reset(std::move(start));
    }

    // this := GeoBerBoolean(this, GeoBer(loop, loopNormal), mode).
    GeoBoolReport Add(const GeoSeg& loop, const GeoVec3& loopNormal, BoolMode mode);
    // this := GeoBerBoolean(this, part, mode); a part of several loops goes through the boolean
    // over the whole region.
    GeoBoolReport AddRegion(const GeoBer& part, BoolMode mode) {
        if (part.segments.size() == 1)
            return Add(part.segments.front(), part.normal, mode);
        GeoBoolResult result = GeoBerBoolean(Take(), part, mode);
        Reset(std::move(result.region));
        return result.report;
    }
    // GeoBer::PointSide and GeoBer::ContainsSegment of the region combined so far.
    int PointSide(const GeoVec3& point);
    bool ContainsSegment(const GeoSeg& segment) {
        const GeoKrv& curve = segment.Curve();
        return PointSide(curve.EvaluateAt(segment.t0)) != -1 &&
               PointSide(curve.EvaluateAt((segment.t0 + segment.t1) * 0.5)) != -1 &&
               PointSide(curve.EvaluateAt(segment.t1)) != -1;
    }
    // The region combined so far; the combiner is left empty.
    GeoBer Take();

private:
    void Reset(GeoBer region);
    int Append(GeoSeg loop, LoopCover cover);
    void Kill(int index);
    GeoBoolReport Fallback(const GeoSeg& loop, const GeoVec3& loopNormal, BoolMode mode);
    int SideOfCombined(const GeoVec3& point, const GeoVec3& normal);
    int WindingSideOfCombined(const GeoVec3& point, const GeoVec3& normal);

    LoopGrid grid_;
    std::vector<CombinedLoop> loops_;
    std::vector<int> order_;     // indices of the loops in region order; dead ones are skipped
    std::vector<int> vanishing_; // loops that do not come out of the next boolean
    size_t aliveCount_ = 0;
    size_t closedCount_ = 0;
    GeoVec3 normal_ = gUnitZ;
    unsigned nearStamp_ = 0;
    unsigned judgeStamp_ = 0;
    unsigned visitStamp_ = 0;
};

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
    GeoBoolResult result = GeoBerBoolean(Take(), GeoBer(loop, loopNormal), mode);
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
            if (BoxDistance(entry.cover.box, point) <= search.Reach())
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
            if (BoxDistance(entry.cover.box, point) <= best)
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
                !BoxesMeet(entry.cover.boxes[ref.cover], box))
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
        report.Merge(combiner.Add(*node->loop, buildNormal, static_cast<BoolMode>(node->orientation)));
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
        report.Merge(combined.AddRegion(part, static_cast<BoolMode>(orientation)));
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
