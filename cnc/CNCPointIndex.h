// A k-d tree over a fixed set of points from which points can be taken out: the nearest point
// that is left, the points within a distance and the points in a box, without a walk over all
// of them. The drilling set orders its holes with it and the machining sets find their leads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/GeoBox3.h"
#include "kernel/GeoVec3.h"

class CNCPointIndex {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // Indexes a copy of the points; a point is named by its index in `points`. Every point is
    // present at first.
    explicit CNCPointIndex(std::vector<GeoVec3> points);

    const GeoVec3& Point(size_t index) const { return points_[index]; }
    size_t Size() const { return points_.size(); }
    size_t RemainingCount() const { return nodes_.empty() ? 0 : nodes_.front().remaining; }
    // Takes the point out of every later query; taking it out twice does nothing.
    void Remove(size_t index);

    // The remaining point nearest to `at` (GeoVec3Distance, x, y and z) and its distance; kNone
    // and +infinity when none is left. Of equally near points any one may come back.
    size_t Nearest(const GeoVec3& at, double& distance) const;
    // Appends every remaining point whose GeoVec3Distance from `at` is at most `radius`, in no
    // particular order.
    void AppendWithinDistance(const GeoVec3& at, double radius, std::vector<size_t>& found) const;
    // Appends every remaining point inside the closed box, in no particular order.
    void AppendInBox(const GeoBox3& box, std::vector<size_t>& found) const;

private:
    struct Node {
        GeoBox3 box;        // of all points below, taken out or not
        uint32_t first = 0; // the node's run of order_
        uint32_t count = 0;
        uint32_t remaining = 0;
        uint32_t parent = 0; // the root's is 0, itself
        uint32_t left = 0;   // the children; 0 for a leaf (the root is nobody's child)
        uint32_t right = 0;
    };

    uint32_t Build(uint32_t first, uint32_t count, uint32_t parent);
    void NearestBelow(uint32_t node, const GeoVec3& at, size_t& best, double& bestDistance) const;
    // The points left in the branches whose box `enters` accepts, for which `takes` holds.
    template <class Enters, class Takes>
    void AppendWhere(Enters enters, Takes takes, std::vector<size_t>& found) const;

    std::vector<GeoVec3> points_;
    std::vector<uint32_t> order_;  // point indexes, grouped by leaf
    std::vector<uint32_t> leafOf_; // the leaf holding each point
    std::vector<uint8_t> present_;
    std::vector<Node> nodes_;
};
