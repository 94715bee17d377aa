// The ellipse tool (centre, first semi-axis, second semi-axis; each of angle and semi-axes can
// be fixed) and the oblong tools (two circles about the ends of a base line joined by their
// outer tangents, with one radius or a radius at each end), plain or as form objects.
#pragma once

#include <array>

#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

// Fields of the ellipse tool: axis angle (degrees), first and second semi-axis.
inline constexpr int kEllipseAngleField = 1;
inline constexpr int kEllipseRadius1Field = 2;
inline constexpr int kEllipseRadius2Field = 3;

struct EllipseRun : ToolRunState {
    int stage = 0; // 0 before the centre, 1 after it, 2 after the first semi-axis
    GeoVec3 centre = gUndefinedPoint;
    GeoVec3 major = gUndefinedPoint; // end of the first semi-axis
    GeoVec3 minor = gUndefinedPoint; // end of the second semi-axis
    GeoSeg segment;                  // the ellipse, or the line of the first axis
    GeoSeg axisLine;                 // before the centre with one semi-axis fixed: that axis
};

void StartEllipseTool(GKernova& modeler, ToolMode mode);
void EllipseToolPreview(EllipseRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);

// Fields of the oblong tools: base angle (degrees), base length, radius and (two radii) the
// second radius. gShapeOrientation bit 0 exchanges unequal radii (turns the base line round
// when they are equal), bit 1 turns the base line round.
inline constexpr int kOblongAngleField = 1;
inline constexpr int kOblongDistanceField = 2;
inline constexpr int kOblongRadiusField = 3;
inline constexpr int kOblongRadius2Field = 4;

// The outline of the oblong about p1 (radius r1) and p2 (r2), counter-clockwise: the tangent
// line B -> A, the arc about p1 from A to A', the tangent line A' -> B', the arc about p2 from B'
// to B. When one circle holds the other, only the larger circle (piece 1); when both radii are
// zero, no piece.
std::array<GeoSeg, 4> OblongOutline(const GeoVec3& p1, const GeoVec3& p2, double r1, double r2);

struct OblongRun : ToolRunState {
    bool twoRadii = false;
    int stage = 0; // clicks taken
    GeoVec3 p1 = gUndefinedPoint;
    GeoVec3 p2 = gUndefinedPoint;
    std::array<GeoSeg, 4> outline;
};

void StartOblongTool(GKernova& modeler, ToolMode mode);
void StartOblongTwoRadiiTool(GKernova& modeler, ToolMode mode);
void OblongToolPreview(OblongRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
// One radius: Tab mirrors the base angle. Two radii: Shift+Tab exchanges the radii, Tab flips
// which end takes which radius.
void OblongToolKey(GKernova& modeler, int key, const InputPoint& input, GDevice* device);
