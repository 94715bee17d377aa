// The k-d tree of CNCPointIndex: split at the median of the widest axis down to small leaves;
// every node counts the points still present below it, so emptied branches are never entered.
#include "cnc/CNCPointIndex.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace {

// Answers nearest-point, radius and box queries over a fixed point set from which points can be
// taken out one by one. The constructor builds the whole tree once; points, boxes and order_ then
// stay as they are, and Remove only clears a presence flag and lowers the counts from a leaf up to
// the root. Queries read those flags and counts, so a removal shows in the next query without a
// rebuild. Nearest descends recursively, while the two Append queries share one stack walk with
// different tests.
constexpr uint32_t kLeafSize = 8;

// The box distance is a lower bound of every point's distance inside the box; the slack keeps
// a rounding difference between the two formulas from pruning a branch that holds the answer.
double Loosened(double distance) {
    // The absolute term still gives slack at distance 0, where the relative one vanishes; at 1000
    // the relative term dominates with 1e-9. Infinity stays infinity, so nothing is pruned before
    // a first point is found.
    return distance * (1.0 + 1e-12) + 1e-12;
}

double Coordinate(const GeoVec3& point, int axis) {
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}

} // namespace

CNCPointIndex::CNCPointIndex(std::vector<GeoVec3> points)
    : points_(std::move(points)), order_(points_.size()), leafOf_(points_.size()),
      present_(points_.size(), 1) {
    std::iota(order_.begin(), order_.end(), 0u);
    if (!points_.empty()) {
        nodes_.reserve(2 * (points_.size() / kLeafSize + 1));
        Build(0, static_cast<uint32_t>(points_.size()), 0);
    }
}

uint32_t CNCPointIndex::Build(uint32_t first, uint32_t count, uint32_t parent) {
    const auto index = static_cast<uint32_t>(nodes_.size());
    GeoBox3 box = GeoBox3Empty();
    for (uint32_t k = first; k < first + count; ++k)
        GeoBox3Extend(box, points_[order_[k]]);
    Node node;
    node.box = box;
    node.first = first;
    node.count = count;
    node.remaining = count;
    node.parent = parent;
    // Stored before the children are built, so the root gets index 0, on which Remove's stop and
    // the leaf test left == 0 both rely.
    nodes_.push_back(node);
    if (count <= kLeafSize) {
        for (uint32_t k = first; k < first + count; ++k)
            leafOf_[order_[k]] = index;
        return index;
    }
    const double width[] = {box.xmax - box.xmin, box.ymax - box.ymin, box.zmax - box.zmin};
    const int axis =
        static_cast<int>(std::max_element(std::begin(width), std::end(width)) - std::begin(width));
    // Splitting by position leaves both halves non-empty (9 points give 4 and 5), so the recursion
    // ends even when all points coincide.
    const uint32_t half = count / 2;
    std::nth_element(
        order_.begin() + first, order_.begin() + first + half, order_.begin() + first + count,
        [&](uint32_t a, uint32_t b) { return Coordinate(points_[a], axis) < Coordinate(points_[b], axis); });
    const uint32_t left = Build(first, half, index);
    const uint32_t right = Build(first + half, count - half, index);
    // Written through the index because the recursion may have reallocated nodes_: 100 points
    // reserve 26 nodes but need 31.
    nodes_[index].left = left;
    nodes_[index].right = right;
    return index;
}

void CNCPointIndex::Remove(size_t index) {
    // kNone fails the range test. A repeated removal must stop here, or the unsigned counts would
    // fall below the points really present.
    if (index >= present_.size() || !present_[index])
        return;
    present_[index] = 0;
    for (uint32_t node = leafOf_[index];; node = nodes_[node].parent) {
        --nodes_[node].remaining;
        // Tested after the decrement so that the root is counted too; its parent is itself, so the
        // walk would not end otherwise.
        if (node == 0)
            break;
    }
}

size_t CNCPointIndex::Nearest(const GeoVec3& at, double& distance) const {
    size_t best = kNone;
    distance = std::numeric_limits<double>::infinity();
    if (!nodes_.empty())
        NearestBelow(0, at, best, distance);
    return best;
}

void CNCPointIndex::NearestBelow(uint32_t index, const GeoVec3& at, size_t& best,
                                 double& bestDistance) const {
    const Node& node = nodes_[index];
    if (node.remaining == 0 || GeoBox3Distance(node.box, at) > Loosened(bestDistance))
        return;
    if (node.left == 0) {
        for (uint32_t k = node.first; k < node.first + node.count; ++k) {
            const uint32_t point = order_[k];
            if (!present_[point])
                continue;
            const double distance = GeoVec3Distance(at, points_[point]);
            if (distance < bestDistance) {
                bestDistance = distance;
                best = point;
            }
        }
        return;
    }
    // The nearer child first: its answer prunes the other.
    uint32_t near = node.left;
    uint32_t far = node.right;
    if (GeoBox3Distance(nodes_[far].box, at) < GeoBox3Distance(nodes_[near].box, at))
        std::swap(near, far);
    NearestBelow(near, at, best, bestDistance);
    NearestBelow(far, at, best, bestDistance);
}

template <class Enters, class Takes>
void CNCPointIndex::AppendWhere(Enters enters, Takes takes, std::vector<size_t>& found) const {
    if (nodes_.empty())
        return;
    std::vector<uint32_t> stack{0};
    while (!stack.empty()) {
        // Refers into nodes_, not into the stack, so it stays valid through the pop and the
        // pushes.
        const Node& node = nodes_[stack.back()];
        stack.pop_back();
        if (node.remaining == 0 || !enters(node.box))
            continue;
        if (node.left != 0) {
            stack.push_back(node.left);
            stack.push_back(node.right);
            continue;
        }
        for (uint32_t k = node.first; k < node.first + node.count; ++k) {
            const uint32_t point = order_[k];
            if (present_[point] && takes(points_[point]))
                found.push_back(point);
        }
    }
}

void CNCPointIndex::AppendWithinDistance(const GeoVec3& at, double radius, std::vector<size_t>& found) const {
    // Only the box test gets the slack: it may open a leaf too many, but the points there are held
    // to the exact radius.
    const double reach = Loosened(radius);
    AppendWhere([&](const GeoBox3& box) { return GeoBox3Distance(box, at) <= reach; },
                [&](const GeoVec3& p) { return GeoVec3Distance(at, p) <= radius; }, found);
}

void CNCPointIndex::AppendInBox(const GeoBox3& box, std::vector<size_t>& found) const {
    if (GeoBox3IsEmpty(box))
        return;
    // A point is tested as a box of zero size, so leaves and points follow the same overlap rule
    // at the border.
    AppendWhere([&](const GeoBox3& nodeBox) { return GeoBox3Overlap(nodeBox, box); },
                [&](const GeoVec3& p) { return GeoBox3Overlap(GeoBox3FromPoint(p), box); }, found);
}
