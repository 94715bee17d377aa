// Helpers of the single-stroke tests: a device that keeps every polyline it is given.
#pragma once

#include <vector>

#include "model/GDevice.h"

class PolylineDevice : public GDevice {
public:
    std::vector<std::vector<GeoVec3>> polylines;
    int markers = 0;

    void MoveTo(const GeoVec3&) override {}
    void LineTo(const GeoVec3&) override {}
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
    void DrawMarker(const GeoVec3&) override { ++markers; }
    void DrawPolyline(int count, const GeoVec3* points) override {
        polylines.emplace_back(points, points + count);
    }
};
