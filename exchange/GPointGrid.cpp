// The XY point grid of the contour healer.
#include "exchange/GPointGrid.h"

#include <algorithm>
#include <cmath>

// Hashes points by their XY cell; insertion and removal compute the cell alike, so a removal must
// pass the very coordinates that were inserted.
GPointGrid::GPointGrid(double cellSize) : cell_(cellSize > 0.0 && std::isfinite(cellSize) ? cellSize : 1.0) {}

bool GPointGrid::IsFinite(const GeoVec3& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

int64_t GPointGrid::CellOf(double coordinate) const {
    constexpr double kOutermost = 1125899906842624.0; // 2^50
    // Floor, not truncation, keeps the cells equally wide across zero: with an edge of 2, -0.5
    // falls in cell -1 and 0.5 in cell 0.
    return static_cast<int64_t>(std::clamp(std::floor(coordinate / cell_), -kOutermost, kOutermost));
}

void GPointGrid::Bucket::Add(const Entry& entry) {
    if (count_ < kInPlace)
        inPlace_[count_] = entry;
    else
        more_.push_back(entry);
    ++count_;
}

bool GPointGrid::Bucket::Remove(size_t key, const GeoVec3& point) {
    for (size_t i = 0; i < count_; ++i) {
        const Entry& entry = At(i);
        if (entry.key == key && entry.point.x == point.x && entry.point.y == point.y) {
            // The last entry fills the gap, so order is not kept: of three entries, removing the
            // first copies more_[0] into inPlace_[0], then drops more_[0].
            At(i) = At(count_ - 1);
            if (count_ > kInPlace)
                more_.pop_back();
            --count_;
            break;
        }
    }
    return count_ == 0;
}

void GPointGrid::Insert(size_t key, const GeoVec3& point) {
    if (IsFinite(point))
        cells_[Cell{CellOf(point.x), CellOf(point.y)}].Add(Entry{key, point});
}

void GPointGrid::Remove(size_t key, const GeoVec3& point) {
    if (!IsFinite(point))
        return;
    const auto found = cells_.find(Cell{CellOf(point.x), CellOf(point.y)});
    if (found == cells_.end())
        return;
    // An emptied cell leaves the table, so every cell in it holds a point.
    if (found->second.Remove(key, point))
        cells_.erase(found);
}
