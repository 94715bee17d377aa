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
