// The free-form curve tools: the interpolating cubic spline (1092) and the approximating
// quadratic spline (1094) through up to 30 clicked points, the cubic Bézier curve of four
// clicked points (1091) and the tangential connection (1090), a cubic Bézier curve that leaves
// one contour and meets another along their own directions.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

// The most points one spline drawn with the tool takes; the click that reaches it finishes it.
inline constexpr int kSplineToolMaxPoints = 30;

struct SplineRun : ToolRunState {
    uint8_t type = 2; // 2 interpolating cubic, 1 approximating quadratic
    std::vector<GeoVec3> points;
    GeoSeg curve; // the curve of the last preview
};

struct BezierRun : ToolRunState {
    std::vector<GeoVec3> points; // the clicked control points, at most four
    GeoSeg curve;
};

struct ConnectionRun : ToolRunState {
    bool started = false;
    bool done = false; // a second point on the first made nothing: further clicks do nothing
    std::array<GeoVec3, 4> p{gUndefinedPoint, gUndefinedPoint, gUndefinedPoint, gUndefinedPoint};
    GeoSeg first; // the contour under the first point
    GeoSeg curve;
};

// The control points of the connection from p1 (on `first`) to p4 (on `second`): each inner
// point 0.4 of the chord from its end, along the contour's direction there (leaving at an end
// point in the contour's own sense, elsewhere along the tangent towards the other end); without
// a contour on the chord.
std::array<GeoVec3, 4> TangentialConnection(const GeoSeg& first, const GeoVec3& p1, const GeoSeg& second,
                                            const GeoVec3& p4);

void StartInterpolatingSplineTool(GKernova& modeler, ToolMode mode);
void StartApproximatingSplineTool(GKernova& modeler, ToolMode mode);
void StartBezierTool(GKernova& modeler, ToolMode mode);
void StartTangentialConnectionTool(GKernova& modeler, ToolMode mode);
void SplinePreview(SplineRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
void BezierPreview(BezierRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
void ConnectionPreview(ConnectionRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
