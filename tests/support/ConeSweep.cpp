// Sweeping a cutter's shape along interpreter moves.
#include "tests/support/ConeSweep.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Measures how low a V-shaped cutter cuts over a point in XY, given the moves the interpreter
// reports. ConeMoveIndex passes the moves to the Rs274MoveIndex constructor, which turns them into
// points, lines and arcs, each with a box grown by the cone's reach, and files them in a square
// grid. ConeCutHeight then looks up the point's cell, gets an XY distance for each item whose box
// holds the point, and adds the rise HeightAt gives there to the item's height. Rs274LevelDistance
// does the same distance geometry straight from a move, without an index.
std::optional<double> VCone::HeightAt(double distance) const {
    if (distance > radius)
        return std::nullopt;
    return distance <= tipRadius ? 0.0 : (distance - tipRadius) / flankRun;
}

std::optional<double> Rs274LevelDistance(const Rs274Move& move, double x, double y) {
    if (std::fabs(move.from.z - move.to.z) > 1e-9)
        return std::nullopt;
    if (move.kind != Rs274Move::Kind::Arc) {
        const double dx = move.to.x - move.from.x;
        const double dy = move.to.y - move.from.y;
        const double length2 = dx * dx + dy * dy;
        // The point is projected onto the segment as a fraction of its length. A move of zero
        // length takes 0, which avoids dividing by zero and measures to its start.
        double t = length2 > 0.0 ? ((x - move.from.x) * dx + (y - move.from.y) * dy) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(x - (move.from.x + t * dx), y - (move.from.y + t * dy));
    }
    // An arc with any other turn count is refused, because the single sweep below cannot describe
    // it.
    if (std::abs(move.turn) != 1)
        return std::nullopt;
    const double cx = move.centerX;
    const double cy = move.centerY;
    const double radius = std::hypot(move.from.x - cx, move.from.y - cy);
    const auto angleOf = [&](double px, double py) { return std::atan2(py - cy, px - cx); };
    const auto ccwSpan = [](double from, double to) {
        // fmod keeps the sign of its dividend, so a negative span is lifted by a full turn: from 3
        // to -3 gives -6, then about 0.283.
        double span = std::fmod(to - from, 2.0 * std::numbers::pi);
        return span < 0.0 ? span + 2.0 * std::numbers::pi : span;
    };
    const double a0 = angleOf(move.from.x, move.from.y);
    const double a1 = angleOf(move.to.x, move.to.y);
    const double ap = angleOf(x, y);
    // A clockwise arc covers the same points as the counter-clockwise one from its end to its
    // start, so swapping the angles leaves one case to handle.
    double sweep = move.turn > 0 ? ccwSpan(a0, a1) : ccwSpan(a1, a0);
    // Equal start and end angles mean a full circle. Left at zero, the sweep would match almost no
    // direction.
    if (sweep < 1e-12)
        sweep = 2.0 * std::numbers::pi;
    const double along = move.turn > 0 ? ccwSpan(a0, ap) : ccwSpan(ap, a0);
    // Within the sweep the nearest point lies on the ray from the centre through (x, y); outside
    // it, the nearer end of the arc counts.
    if (along <= sweep)
        return std::fabs(std::hypot(x - cx, y - cy) - radius);
    return std::min(std::hypot(x - move.from.x, y - move.from.y), std::hypot(x - move.to.x, y - move.to.y));
}

namespace {

double CounterClockwiseSpan(double from, double to) {
    const double span = std::fmod(to - from, 2.0 * std::numbers::pi);
    return span < 0.0 ? span + 2.0 * std::numbers::pi : span;
}

} // namespace

// Works in two passes: the first collects the items and their grown boxes, the second sizes the
// grid from the union of those boxes and files each item. The grid is not extended afterwards.
Rs274MoveIndex::Rs274MoveIndex(std::span<const Rs274Move> moves, double below, double sampleStep,
                               const std::function<double(double)>& reach) {
    const auto add = [&](Item item) {
        const double r = reach(item.z);
        // Written as a negation so that a NaN reach is dropped along with a negative one.
        if (!(r >= 0.0))
            return;
        item.x0 = std::min(item.from.x, item.to.x);
        item.x1 = std::max(item.from.x, item.to.x);
        item.y0 = std::min(item.from.y, item.to.y);
        item.y1 = std::max(item.from.y, item.to.y);
        if (item.kind == Item::Kind::Arc) {
            // The box takes in the whole circle, even for a short arc. That only costs extra
            // visits, since Distance still measures to the arc itself.
            item.x0 = std::min(item.x0, item.centerX - item.radius);
            item.x1 = std::max(item.x1, item.centerX + item.radius);
            item.y0 = std::min(item.y0, item.centerY - item.radius);
            item.y1 = std::max(item.y1, item.centerY + item.radius);
        }
        item.x0 -= r;
        item.y0 -= r;
        item.x1 += r;
        item.y1 += r;
        items_.push_back(item);
    };
    for (const Rs274Move& move : moves) {
        // A move is skipped only when both ends are above the limit; one that crosses it stays,
        // and its samples are filtered one by one below.
        if (std::min(move.from.z, move.to.z) > below)
            continue;
        const bool level = std::fabs(move.from.z - move.to.z) <= 1e-9;
        if (level && move.kind != Rs274Move::Kind::Arc) {
            add({Item::Kind::Line, move.from, move.to, move.from.z});
            continue;
        }
        if (level && std::abs(move.turn) == 1) {
            Item arc{Item::Kind::Arc, move.from, move.to, move.from.z, move.centerX, move.centerY};
            arc.radius = std::hypot(move.from.x - move.centerX, move.from.y - move.centerY);
            const double a0 = std::atan2(move.from.y - move.centerY, move.from.x - move.centerX);
            const double a1 = std::atan2(move.to.y - move.centerY, move.to.x - move.centerX);
            // Stored counter-clockwise whichever way the move turns, as Distance expects; from and
            // to keep the move's own order, which does not matter for the end distances.
            arc.startAngle = move.turn > 0 ? a0 : a1;
            arc.sweep = move.turn > 0 ? CounterClockwiseSpan(a0, a1) : CounterClockwiseSpan(a1, a0);
            if (arc.sweep < 1e-12)
                arc.sweep = 2.0 * std::numbers::pi;
            add(arc);
            continue;
        }
        // Sloping moves and level arcs of another turn count become separate points, so their
        // accuracy depends on the sample step.
        for (const GeoVec3& p : Rs274Sample(move, sampleStep))
            if (p.z <= below)
                add({Item::Kind::Point, p, p, p.z});
    }
    // With no items the grid stays empty, and CellAt answers nothing for every query.
    if (items_.empty())
        return;
    double maxX = items_.front().x1;
    double maxY = items_.front().y1;
    minX_ = items_.front().x0;
    minY_ = items_.front().y0;
    for (const Item& item : items_) {
        minX_ = std::min(minX_, item.x0);
        minY_ = std::min(minY_, item.y0);
        maxX = std::max(maxX, item.x1);
        maxY = std::max(maxY, item.y1);
    }
    // The extra column holds the far edge: a width of 10 with cells of 0.5 puts that edge in
    // column 20, which needs 21 columns.
    columns_ = static_cast<long>(std::floor((maxX - minX_) / cell_)) + 1;
    rows_ = static_cast<long>(std::floor((maxY - minY_) / cell_)) + 1;
    cells_.resize(static_cast<size_t>(columns_ * rows_));
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        // An item is filed in every cell its grown box touches, so a query reads one cell and
        // meets each item at most once.
        const auto c0 = static_cast<long>(std::floor((item.x0 - minX_) / cell_));
        const auto c1 = static_cast<long>(std::floor((item.x1 - minX_) / cell_));
        const auto r0 = static_cast<long>(std::floor((item.y0 - minY_) / cell_));
        const auto r1 = static_cast<long>(std::floor((item.y1 - minY_) / cell_));
        for (long row = r0; row <= r1; ++row)
            for (long column = c0; column <= c1; ++column)
                cells_[static_cast<size_t>(row * columns_ + column)].push_back(static_cast<int>(i));
    }
}

std::optional<size_t> Rs274MoveIndex::CellAt(double x, double y) const {
    if (cells_.empty())
        return std::nullopt;
    // floor, not a plain cast: 0.2 left of the grid must give column -1 and be refused, where
    // truncation would give column 0.
    const auto column = static_cast<long>(std::floor((x - minX_) / cell_));
    const auto row = static_cast<long>(std::floor((y - minY_) / cell_));
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
        return std::nullopt;
    return static_cast<size_t>(row * columns_ + column);
}

double Rs274MoveIndex::Distance(const Item& item, double x, double y) {
    switch (item.kind) {
    case Item::Kind::Point:
        return std::hypot(x - item.from.x, y - item.from.y);
    case Item::Kind::Line: {
        const double dx = item.to.x - item.from.x;
        const double dy = item.to.y - item.from.y;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0.0 ? ((x - item.from.x) * dx + (y - item.from.y) * dy) / length2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        return std::hypot(x - (item.from.x + t * dx), y - (item.from.y + t * dy));
    }
    case Item::Kind::Arc:
        break;
    }
    // Arcs leave the switch to here; their angles are already counter-clockwise, so the turn
    // direction is no longer needed.
    const double along = CounterClockwiseSpan(item.startAngle, std::atan2(y - item.centerY, x - item.centerX));
    if (along <= item.sweep)
        return std::fabs(std::hypot(x - item.centerX, y - item.centerY) - item.radius);
    return std::min(std::hypot(x - item.from.x, y - item.from.y), std::hypot(x - item.to.x, y - item.to.y));
}

Rs274MoveIndex ConeMoveIndex(std::span<const Rs274Move> moves, const VCone& cone, double top) {
    // Above `top` the cone cuts nothing that matters: a tip at z reaches as far as its flank
    // stays below the top.
    return Rs274MoveIndex(moves, top, 0.005, [cone, top](double z) {
        // With a tip radius of 0.1, a flank run of 0.5 and a tip 1 below the top, the reach is 0.1
        // + 1 * 0.5 = 0.6. The cutter's radius caps it, and a tip at the top still reaches its
        // flat.
        return std::min(cone.radius, cone.tipRadius + std::max(0.0, top - z) * cone.flankRun);
    });
}

// The index must be built with the same cone and top, or moves that cut here may not be visited. A
// surface exactly at the top does not count as a cut.
std::optional<double> ConeCutHeight(const Rs274MoveIndex& index, const VCone& cone, double top, double x, double y) {
    std::optional<double> lowest;
    index.ForEachNear(x, y, [&](double z, double distance) {
        if (const std::optional<double> rise = cone.HeightAt(distance))
            if (z + *rise < top)
                lowest = std::min(lowest.value_or(z + *rise), z + *rise);
    });
    return lowest;
}
