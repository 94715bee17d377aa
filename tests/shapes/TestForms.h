// Two small forms for the tests of the form base: a placed square and a bar between two model
// points, each with handles on and away from its outline.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <string_view>

#include "kernel/GeoSegCompound.h"
#include "shapes/GFormObj.h"
#include "shapes/GPosForm.h"

// A square of half size `half` about the local origin. Handles: 0 the centre, 1 the corner
// (half, half), 2 a size handle at (2 half, 0) away from the outline. Dragging the corner sets
// the half size to the larger local coordinate of the input point.
class TestSquare : public GPosForm {
public:
    TestSquare(const GeoAxes& frame, double halfSize) : GPosForm(frame, "square"), half(halfSize) {
        BuildShape();
    }

    void BuildShape() override {
        ++builds;
        const std::array<GeoVec3, 5> corners{GeoVec3{-half, -half, 0}, GeoVec3{half, -half, 0},
                                             GeoVec3{half, half, 0}, GeoVec3{-half, half, 0},
                                             GeoVec3{-half, -half, 0}};
        const GeoSeg outline = GeoSegMakePolyline(corners);
        SetRegionFromOutlines(std::span<const GeoSeg>(&outline, 1));
    }
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override {
        const std::array<GeoVec3, 3> points{GeoVec3{0, 0, 0}, GeoVec3{half, half, 0},
                                            GeoVec3{2 * half, 0, 0}};
        const size_t count = std::min(out.size(), points.size());
        for (size_t i = 0; i < count; ++i)
            out[i] = points[i];
        return static_cast<int>(count);
    }
    void TrackHandle(const GHandleDrag& drag) override {
        if (activeHandle != kFormHandleDrag + 1)
            return;
        const GeoVec3 local = GeoVec3ToLocal(drag.inputPoint, placement);
        half = std::max(std::fabs(local.x), std::fabs(local.y));
        BuildShape();
    }
    std::unique_ptr<GObject> Clone() const override {
        auto copy = std::unique_ptr<TestSquare>(new TestSquare(*this));
        copy->BuildShape();
        return copy;
    }

    double half = 1.0;
    int builds = 0;

protected:
    TestSquare(const TestSquare& other) = default;
};

// A bar of half width 1 from a to b in model coordinates. Handles: 0 a, 1 b.
class TestBar : public GFormObj {
public:
    TestBar(const GeoVec3& start, const GeoVec3& end) : GFormObj("bar"), a(start), b(end) { BuildShape(); }

    void BuildShape() override {
        const GeoVec3 side = GeoVec3Cross(gUnitZ, GeoVec3Normalized(b - a));
        const std::array<GeoVec3, 5> corners{a - side, b - side, b + side, a + side, a - side};
        const GeoSeg outline = GeoSegMakePolyline(corners);
        SetRegionFromOutlines(std::span<const GeoSeg>(&outline, 1));
    }
    int GetCharacteristicPoints(std::span<GeoVec3> out) const override {
        if (out.size() < 2)
            return 0;
        out[0] = a;
        out[1] = b;
        return 2;
    }
    void TrackHandle(const GHandleDrag& drag) override {
        if (activeHandle == kFormHandleDrag)
            a = drag.inputPoint;
        else if (activeHandle == kFormHandleDrag + 1)
            b = drag.inputPoint;
        BuildShape();
    }
    std::unique_ptr<GObject> Clone() const override { return std::unique_ptr<GObject>(new TestBar(*this)); }

    GeoVec3 a;
    GeoVec3 b;

protected:
    TestBar(const TestBar& other) = default;
};
