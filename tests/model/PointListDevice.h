// A device for tests that keeps every point a drawing ends in (MoveTo and LineTo, in order),
// so that two drawings can be compared point for point.
#pragma once

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/GeoBer.h"
#include "model/GDevice.h"

class PointListDevice : public GDevice {
public:
    std::vector<GeoVec3> points;
    void MoveTo(const GeoVec3& point) override { points.push_back(point); }
    void LineTo(const GeoVec3& point) override { points.push_back(point); }
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
};

// The points of the region filled at the chord tolerance by a device that never drew it before.
inline std::vector<GeoVec3> RegionFlattenedAfresh(const GeoBer& region, double tolerance) {
    PointListDevice device;
    device.SetChordTolerance(tolerance);
    device.FillRegion(region);
    return device.points;
}

// The drawings point for point, each coordinate within the tolerance (0: bit for bit).
inline ::testing::AssertionResult SamePoints(const std::vector<GeoVec3>& drawn,
                                             const std::vector<GeoVec3>& expected, double tolerance) {
    if (drawn.size() != expected.size())
        return ::testing::AssertionFailure()
               << drawn.size() << " points drawn, " << expected.size() << " expected";
    for (size_t i = 0; i < drawn.size(); ++i)
        if (std::fabs(drawn[i].x - expected[i].x) > tolerance ||
            std::fabs(drawn[i].y - expected[i].y) > tolerance ||
            std::fabs(drawn[i].z - expected[i].z) > tolerance)
            return ::testing::AssertionFailure()
                   << "point " << i << " (" << drawn[i].x << ", " << drawn[i].y << ") drawn, ("
                   << expected[i].x << ", " << expected[i].y << ") expected";
    return ::testing::AssertionSuccess();
}
