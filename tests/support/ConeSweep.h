// The surface a tool leaves, found by sweeping its shape along the moves the interpreter reports:
// a V-shaped cutter's cone with its flat tip, or an end mill's disc, over points of the XY plane.
// Moves that keep their height are measured exactly (lines and arcs in XY); the others are
// sampled along their true path. A grid over the moves keeps each query to the moves within reach.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "tests/support/Rs274.h"

// A V-shaped cutter: the height of its cutting surface above the tip at a distance from its axis.
struct VCone {
    double tipRadius = 0.0;
    double flankRun = 1.0; // tan(angle / 2): the flank's run per unit of rise
    double radius = 5.0;   // the cutter's radius: nothing beyond it cuts

    // None beyond the radius.
    std::optional<double> HeightAt(double distance) const;
};

// The XY distance from (x, y) to a move that keeps its height: a straight move, or an arc of at
// most one turn; nothing for any other move.
std::optional<double> Rs274LevelDistance(const Rs274Move& move, double x, double y);

// The moves of one tool below a height, indexed by where they pass in XY.
class Rs274MoveIndex {
public:
    // Only the moves (or samples of moves, every `sampleStep`) at or below `below`; each is found
    // by the points within `reach(z)` of its path in XY, z its height.
    Rs274MoveIndex(std::span<const Rs274Move> moves, double below, double sampleStep,
                   const std::function<double(double)>& reach);

    // Calls `visit(z, distance)` for every indexed move (or sample) that may lie within its reach
    // of (x, y): z the move's height, distance its XY distance from the point.
    template <typename Visit>
    void ForEachNear(double x, double y, Visit visit) const {
        const std::optional<size_t> cell = CellAt(x, y);
        if (!cell)
            return;
        for (const int index : cells_[*cell]) {
            const Item& item = items_[static_cast<size_t>(index)];
            if (x >= item.x0 && x <= item.x1 && y >= item.y0 && y <= item.y1)
                visit(item.z, Distance(item, x, y));
        }
    }

private:
    // A move at one height (a line, an arc about its centre), or a point sampled from another;
    // its box grown by its reach.
    struct Item {
        enum class Kind { Point, Line, Arc } kind = Kind::Point;
        GeoVec3 from;
        GeoVec3 to;
        double z = 0.0;
        double centerX = 0.0;
        double centerY = 0.0;
        double radius = 0.0;
        double startAngle = 0.0; // the arc from here, counter-clockwise through `sweep`
        double sweep = 0.0;
        double x0 = 0.0;
        double y0 = 0.0;
        double x1 = 0.0;
        double y1 = 0.0;
    };
    std::optional<size_t> CellAt(double x, double y) const;
    static double Distance(const Item& item, double x, double y);

    std::vector<Item> items_;
    std::vector<std::vector<int>> cells_;
    double minX_ = 0.0;
    double minY_ = 0.0;
    double cell_ = 0.5;
    long columns_ = 0;
    long rows_ = 0;
};

// The lowest height the cone's cutting surface reaches over (x, y), swept along the moves
// indexed for it (see ConeMoveIndex); nothing where it never comes below `top`.
std::optional<double> ConeCutHeight(const Rs274MoveIndex& index, const VCone& cone, double top, double x, double y);

// The moves of a V-shaped cutter indexed for ConeCutHeight: what lies below `top`.
Rs274MoveIndex ConeMoveIndex(std::span<const Rs274Move> moves, const VCone& cone, double top);
