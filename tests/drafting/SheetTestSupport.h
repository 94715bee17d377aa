// Helpers of the hatch, grid, frame and title block tests: regions of rectangles, and a device
// that keeps every line it is given together with the view frame it was drawn in.
#pragma once

#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"

// The rectangle with the given corners, with the rectangles as holes.
inline GeoBer RectangleRegion(const GeoVec3& low, const GeoVec3& high,
                              const std::vector<GeoSeg>& holes = {}) {
    std::vector<GeoSeg> loops{GeoSegMakeRectangle(low, high)};
    loops.insert(loops.end(), holes.begin(), holes.end());
    GeoBer region;
    region.SetLoops(loops);
    return region;
}

struct RecordedLine {
    GeoVec3 from;
    GeoVec3 to;
    GeoAxes viewFrame;
};

// Keeps the lines of MoveTo/LineTo as drawn (no mapping), the pixels and the crosses; its
// scale is the one a test sets.
class SheetRecordingDevice : public GDevice {
public:
    double scale = 1.0;
    std::vector<RecordedLine> lines;
    std::vector<GeoVec3> pixels;
    std::vector<GeoVec3> crosses;

    void MoveTo(const GeoVec3& point) override { current_ = point; }
    void LineTo(const GeoVec3& point) override {
        lines.push_back({current_, point, GetViewFrame()});
        current_ = point;
    }
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3& point) override { pixels.push_back(point); }
    void DrawCross(const GeoVec3& point, int) override { crosses.push_back(point); }
    double GetScale() const override { return scale; }

private:
    GeoVec3 current_;
};
