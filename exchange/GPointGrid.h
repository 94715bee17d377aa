// A uniform grid over the XY plane that finds the stored points within a distance of a query
// point without scanning them all: the healer's end points and used points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "kernel/GeoVec3.h"

// Each point is stored with a key of the caller's (an index). Distances are measured in the XY
// plane; z is ignored. Points with a coordinate that is not finite are not stored and a query
// at one finds nothing: no distance to them is ever within reach.
class GPointGrid {
public:
    // The cell edge; a query whose radius is at most the edge visits at most nine cells.
    // A cell edge that is not positive is taken as 1.
    explicit GPointGrid(double cellSize);

    // Room for about this many points, in cells of their own, without growing the table.
    void Reserve(size_t points) { cells_.reserve(points); }
    void Insert(size_t key, const GeoVec3& point);
    // Removes the entry stored with exactly this key and point (nothing when there is none).
    void Remove(size_t key, const GeoVec3& point);
    // A fresh table: clearing the old one would walk all the buckets it ever grew to, so emptying
    // a grid that once held many points (the healer's used points, emptied at every removal)
    // costs what it holds, not what it held.
    void Clear() { cells_ = {}; }

    // Calls visit(key, point) for every stored point whose XY distance to the query is at most
    // the radius, in no particular order.
    template <class Visit> void ForEachWithin(const GeoVec3& query, double radius, Visit visit) const {
        if (!IsFinite(query))
            return;
        const int64_t xLow = CellOf(query.x - radius), xHigh = CellOf(query.x + radius);
        const int64_t yLow = CellOf(query.y - radius), yHigh = CellOf(query.y + radius);
        const double radiusSquared = radius * radius;
        for (int64_t cx = xLow; cx <= xHigh; ++cx) {
            for (int64_t cy = yLow; cy <= yHigh; ++cy) {
                const auto found = cells_.find(Cell{cx, cy});
                if (found == cells_.end())
                    continue;
                found->second.ForEach([&](const Entry& entry) {
                    const double dx = entry.point.x - query.x;
                    const double dy = entry.point.y - query.y;
                    if (dx * dx + dy * dy <= radiusSquared)
                        visit(entry.key, entry.point);
                });
            }
        }
    }

private:
    struct Cell {
        int64_t x;
        int64_t y;
        bool operator==(const Cell&) const = default;
    };
    struct CellHash {
        size_t operator()(const Cell& cell) const {
            return static_cast<size_t>(static_cast<uint64_t>(cell.x) * 0x9E3779B97F4A7C15ull ^
                                       static_cast<uint64_t>(cell.y));
        }
    };
    struct Entry {
        size_t key;
        GeoVec3 point;
    };
    // The entries of one cell: most cells hold one or two points, which are kept in place
    // (a grid of many points would otherwise make an allocation of its own for every cell).
    class Bucket {
    public:
        void Add(const Entry& entry);
        // Removes the entry of the key and point; true when the cell is empty then.
        bool Remove(size_t key, const GeoVec3& point);
        template <class Visit> void ForEach(Visit visit) const {
            for (size_t i = 0; i < count_ && i < kInPlace; ++i)
                visit(inPlace_[i]);
            for (const Entry& entry : more_)
                visit(entry);
        }

    private:
        static constexpr size_t kInPlace = 2;
        Entry& At(size_t i) { return i < kInPlace ? inPlace_[i] : more_[i - kInPlace]; }
        Entry inPlace_[kInPlace]{};
        size_t count_ = 0;
        std::vector<Entry> more_;
    };

    static bool IsFinite(const GeoVec3& point);
    // Coordinates beyond ±2^50 cells share the outermost cells: a query there still finds them
    // by distance, and the conversion to an integer stays defined.
    int64_t CellOf(double coordinate) const;

    double cell_;
    std::unordered_map<Cell, Bucket, CellHash> cells_;
};
