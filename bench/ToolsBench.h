// What the tool benchmarks share: a device that draws nothing, and a closed contour of 2,000
// lines and arcs round a circle of radius 500.
#pragma once

#include <cmath>
#include <vector>

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"

inline constexpr int kToolsBenchPieceCount = 2000;
inline constexpr double kToolsBenchRadius = 500.0;

class NullDevice : public GDevice {
public:
    void MoveTo(const GeoVec3&) override {}
    void LineTo(const GeoVec3&) override {}
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
};

// Round a circle of radius 500: pieces alternately a line and an arc bulging slightly outward.
inline GeoSeg ToolsBenchContour() {
    std::vector<GeoSeg> pieces;
    const double step = 2.0 * 3.141592653589793 / kToolsBenchPieceCount;
    const auto at = [](double angle, double r) {
        return GeoVec3{r * std::cos(angle), r * std::sin(angle), 0.0};
    };
    for (int k = 0; k < kToolsBenchPieceCount; ++k) {
        const GeoVec3 a = at(k * step, kToolsBenchRadius);
        const GeoVec3 b = at((k + 1) * step, kToolsBenchRadius);
        if (k % 2 == 0)
            pieces.push_back(GeoSegMakeLine(a, b));
        else
            pieces.push_back(GeoSegMakeArc3P(a, at((k + 0.5) * step, kToolsBenchRadius + 0.05), b));
    }
    return GeoSegMakeCompound(pieces);
}
