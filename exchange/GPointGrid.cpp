// The XY point grid of the contour healer.
#include "exchange/GPointGrid.h"

#include <algorithm>
#include <cmath>

GPointGrid::GPointGrid(double cellSize) : cell_(cellSize > 0.0 && std::isfinite(cellSize) ? cellSize : 1.0) {}

bool GPointGrid::IsFinite(const GeoVec3& point) {
    return std::isfinite(point.x) && std::isfinite(point.y);
}

int64_t GPointGrid::CellOf(double coordinate) const {
    constexpr double kOutermost = 1125899906842624.0; // 2^50
    return static_cast<int64_t>(std::clamp(std::floor(coordinate / cell_), -kOutermost, kOutermost));
}

void GPointGrid::Insert(size_t key, const GeoVec3& point) {
    if (IsFinite(point))
        cells_[Cell{CellOf(point.x), CellOf(point.y)}].push_back(Entry{key, point});
}

void GPointGrid::Remove(size_t key, const GeoVec3& point) {
    if (!IsFinite(point))
        return;
    const auto found = cells_.find(Cell{CellOf(point.x), CellOf(point.y)});
    if (found == cells_.end())
        return;
    std::vector<Entry>& entries = found->second;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        if (entry.key == key && entry.point.x == point.x && entry.point.y == point.y) {
            entries[i] = entries.back();
            entries.pop_back();
            break;
        }
    }
    if (entries.empty())
        cells_.erase(found);
}
