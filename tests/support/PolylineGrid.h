// Distances to densely sampled curves for judging fits and tool paths against the true curve:
// polylines kept in a grid of square cells, so that a query looks only at the segments near it.
#pragma once

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "kernel/GeoVec3.h"

class PolylineGrid {
public:
    // Queries answer exactly up to `reach` (mm); beyond it they answer `reach`.
    explicit PolylineGrid(double reach) : cell_(reach) {}

    // Adds the polyline through the points (in XY; z is left out of every distance).
    void Add(const std::vector<GeoVec3>& points) {
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const GeoVec3& a = points[i];
            const GeoVec3& b = points[i + 1];
            const size_t index = segments_.size();
            segments_.push_back({a, b});
            for (long cx = Cell(std::min(a.x, b.x)); cx <= Cell(std::max(a.x, b.x)); ++cx)
                for (long cy = Cell(std::min(a.y, b.y)); cy <= Cell(std::max(a.y, b.y)); ++cy)
                    cells_[Key(cx, cy)].push_back(index);
        }
    }

    // The XY distance from the point to the nearest segment, or the reach when none is nearer.
    double Distance(const GeoVec3& p) const {
        double best = cell_;
        for (long cx = Cell(p.x) - 1; cx <= Cell(p.x) + 1; ++cx)
            for (long cy = Cell(p.y) - 1; cy <= Cell(p.y) + 1; ++cy) {
                const auto found = cells_.find(Key(cx, cy));
                if (found == cells_.end())
                    continue;
                for (size_t i : found->second)
                    best = std::min(best, SegmentDistance(p, segments_[i].a, segments_[i].b));
            }
        return best;
    }

private:
    struct Segment {
        GeoVec3 a, b;
    };
    static double SegmentDistance(const GeoVec3& p, const GeoVec3& a, const GeoVec3& b) {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double squared = dx * dx + dy * dy;
        const double s =
            squared > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / squared, 0.0, 1.0) : 0.0;
        return std::hypot(p.x - (a.x + s * dx), p.y - (a.y + s * dy));
    }
    long Cell(double v) const { return static_cast<long>(std::floor(v / cell_)); }
    static long long Key(long x, long y) { return (static_cast<long long>(x) << 32) ^ (y & 0xffffffffLL); }

    double cell_;
    std::vector<Segment> segments_;
    std::unordered_map<long long, std::vector<size_t>> cells_;
};
