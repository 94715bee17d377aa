// Outlines the engraving tests carve, and the rule every carving point must keep: the V cutter
// standing there stays inside the outline and cuts no wider than the outline allows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "cncconfig/CNCMachiningParams.h"
#include "kernel/GeoBer.h"
#include "kernel/GeoSegCompound.h"

// A closed polyline through the corners, turned counter-clockwise.
inline GeoSeg CarveOutline(std::vector<GeoVec3> corners) {
    corners.push_back(corners.front());
    GeoSeg outline = GeoSegMakePolyline(corners);
    outline.MakeCounterClockwise();
    return outline;
}

// A 30 x 10 plate.
inline GeoBer CarveRectangle() {
    return GeoBer(CarveOutline({{0, 0, 0}, {30, 0, 0}, {30, 10, 0}, {0, 10, 0}}));
}

// A letter T: a stem 4 wide under a bar 3 high; two reflex corners where they meet, at (0, 10)
// and (4, 10).
inline GeoBer CarveLetterT() {
    return GeoBer(CarveOutline(
        {{0, 0, 0}, {4, 0, 0}, {4, 10, 0}, {9, 10, 0}, {9, 13, 0}, {-5, 13, 0}, {-5, 10, 0}, {0, 10, 0}}));
}

// A square letter O: strokes 3 wide around a 6 x 8 counter.
inline GeoBer CarveLetterO() {
    GeoSeg hole = CarveOutline({{3, 3, 0}, {9, 3, 0}, {9, 11, 0}, {3, 11, 0}});
    hole.Reverse();
    GeoBer letter(CarveOutline({{0, 0, 0}, {12, 0, 0}, {12, 14, 0}, {0, 14, 0}}));
    letter.segments.push_back(hole);
    return letter;
}

// Every point below the top (z < 0) lies inside the outline (or within 0.001 of it), no deeper
// than `depth`, and at least as far from the outline as the V cutter is wide at its height
// there: min(-z tan(angle / 2), half width) plus the tip's half width, less the chord tolerance
// and the checks' slack.
inline ::testing::AssertionResult CarvePointsSafe(std::span<const GeoVec3> points, const GeoBer& outline,
                                                  const CNCVCutter& cutter, double tip, double tolerance,
                                                  double depth) {
    const double halfAngleTan = std::tan(0.5 * cutter.angle * std::numbers::pi / 180.0);
    for (const GeoVec3& p : points) {
        if (p.z >= 0.0)
            continue;
        if (p.z < -depth - 1e-6)
            return ::testing::AssertionFailure()
                   << "(" << p.x << ", " << p.y << ", " << p.z << ") lies below " << -depth;
        if (outline.PointSide(p) < 0 && GeoBerDistanceXY(outline, p) > 0.001)
            return ::testing::AssertionFailure()
                   << "(" << p.x << ", " << p.y << ", " << p.z << ") lies outside the outline";
        const double need = std::min(-p.z * halfAngleTan, cutter.halfWidth) + 0.5 * tip - (tolerance + 0.001);
        const double have = GeoBerDistanceXY(outline, p);
        if (have < need)
            return ::testing::AssertionFailure()
                   << "(" << p.x << ", " << p.y << ", " << p.z << ") is " << have
                   << " from the outline; the cutter there needs " << need;
    }
    return ::testing::AssertionSuccess();
}
