// Helpers of the operator tests: outline operands, operators built from them, and the measures
// of their results.
#pragma once

#include <cmath>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

#include "kernel/GeoBer.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArea.h"
#include "shapes/GOperator.h"

// An axis-parallel rectangle area from (x0, y0) to (x1, y1), counter-clockwise.
inline std::unique_ptr<GObject> RectArea(double x0, double y0, double x1, double y1) {
    return std::make_unique<GArea>(GeoBer(GeoSegMakeRectangle({x0, y0, 0}, {x1, y1, 0})), "rect");
}

// A free operator with the operands appended in order, evaluated once.
template <class Op, class... Operands>
std::unique_ptr<Op> MakeOperator(std::unique_ptr<Op> op, Operands&&... items) {
    (op->AppendOperand(std::forward<Operands>(items)), ...);
    op->Regenerate(nullptr);
    return op;
}

inline double RegionAreaOf(const GeoBer& region) {
    return region.AreaProperties().area;
}

// Loops of a region by sense: outer (counter-clockwise about +Z) and holes.
inline int OuterLoops(const GeoBer& region) {
    int count = 0;
    for (const GeoSeg& loop : region.segments)
        count += loop.Orientation(gUnitZ) > 0 ? 1 : 0;
    return count;
}

inline int HoleLoops(const GeoBer& region) {
    return static_cast<int>(region.Count()) - OuterLoops(region);
}

inline void ExpectBox(const GeoBer& region, double x0, double y0, double x1, double y1,
                      double tolerance = 1e-6) {
    const GeoBox3 box = region.BoundingBox3();
    EXPECT_NEAR(box.xmin, x0, tolerance);
    EXPECT_NEAR(box.ymin, y0, tolerance);
    EXPECT_NEAR(box.xmax, x1, tolerance);
    EXPECT_NEAR(box.ymax, y1, tolerance);
}

// True when the point lies on one of the region's loops.
inline bool OnOutline(const GeoBer& region, const GeoVec3& point, double tolerance = 1e-6) {
    return GeoBerDistanceXY(region, point) < tolerance;
}
