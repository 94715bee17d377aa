// Helpers of the drawing-symbol tests: a device that keeps the polylines, polygons, lines,
// segments and end marks it is given, in the order they came.
#pragma once

#include <vector>

#include "kernel/GeoSeg.h"
#include "model/GDevice.h"

// Records what a symbol draws so that a test can compare the coordinates afterwards. Each kind of
// call fills its own list, so the order between different kinds is lost. Drawings add up until
// Clear is called.
class SymbolDevice : public GDevice {
public:
    struct EndMark {
        GeoVec3 tip;
        // An offset, not a point: the tests take the base as tip - back, so tip (0, 0) with back
        // (0, -3) puts it at (0, 3).
        GeoVec3 back;
        int type = 0;
    };
    std::vector<std::vector<GeoVec3>> polylines;
    std::vector<std::vector<GeoVec3>> polygons;
    std::vector<std::pair<GeoVec3, GeoVec3>> lines;
    std::vector<GeoSeg> segments;
    std::vector<EndMark> endMarks;
    std::vector<GeoVec3> markers;

    // Strokes drawn with MoveTo and LineTo leave no trace, so empty lists do not prove that
    // nothing was drawn.
    void MoveTo(const GeoVec3&) override {}
    void LineTo(const GeoVec3&) override {}
    void DrawPointMark(const GeoVec3&) override {}
    void DrawPixel(const GeoVec3&) override {}
    void DrawMarker(const GeoVec3& point) override { markers.push_back(point); }
    void DrawPolyline(int count, const GeoVec3* points) override {
        // Copies the points, so the record outlives the caller's array; a count of 0 still adds an
        // empty entry.
        polylines.emplace_back(points, points + count);
    }
    void DrawPolygon(int count, const GeoVec3* points) override {
        polygons.emplace_back(points, points + count);
    }
    void DrawLine(const GeoVec3& p, const GeoVec3& q) override { lines.emplace_back(p, q); }
    void DrawSegment(const GeoSeg& segment) override { segments.push_back(segment); }
    void DrawEndMark(const GeoVec3& tip, const GeoVec3& back, int type, const GeoAxes&) override {
        endMarks.push_back({tip, back, type});
    }
    // A new list must be emptied here too, or its old entries would survive into the next drawing.
    void Clear() {
        polylines.clear();
        polygons.clear();
        lines.clear();
        segments.clear();
        endMarks.clear();
        markers.clear();
    }
};
