// The point rows of the "SPLINE", "POLYLINE" and "POINTLIST" record bodies: "x" and "y" keys,
// each "y" completing one point.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "kernel/GeoVec3.h"

// Collects the points of a labelled body as ReadRecordSection hands over its keys. The points
// lie at z = 0; a "y" without its "x" takes x = 0. At most `capacity` points are kept, further
// rows are read and dropped, so that no count from the file sizes anything.
class GPointRowReader {
public:
    explicit GPointRowReader(size_t capacity = SIZE_MAX) : capacity_(capacity) {}

    // Reads the value of an "x" or "y" key; false (nothing read) for any other key.
    bool Take(const std::string& key, std::FILE* file);
    // The points read, cut to the declared count when that is smaller.
    std::vector<GeoVec3> Points(uint64_t declared) const;

private:
    size_t capacity_;
    GeoVec3 pending_{0.0, 0.0, 0.0};
    std::vector<GeoVec3> points_;
};

// The compact row of the older versions: up to `declared` pairs of x and y, as long as numbers
// follow (a row cut short ends at the next token that is no number, which stays in the stream).
// At most `capacity` points are kept; the other pairs are read and dropped.
std::vector<GeoVec3> ReadCompactPointRow(std::FILE* file, int64_t declared, size_t capacity);

// The labelled body of "POLYLINE" and "POINTLIST": "num", the rigid flag ("rigid" or "fig") and
// the point rows. The points are those actually read, cut to "num" when that is smaller (a body
// without "num" has none), so that no count from the file sizes anything.
struct GPointRowBody {
    std::vector<GeoVec3> points;
    bool rigid = false;
};
GPointRowBody ReadPointRowBody(std::FILE* file);
