// The passes that chamfer or round the top edge of a contour with the edge tool: each pass is the
// contour offset sideways and lowered, and a series of them approximates the chamfer's slope or
// the fillet's quarter circle with the profile of the tool in use. Only the offsets and depths:
// the milling set offsets the loops and emits the moves.
#pragma once

#include <vector>

#include "kernel/GeoBer.h"

// One closed pass: the side offset of the loop (positive: left of its travel) and the depth.
struct CNCEdgePass {
    double offset = 0.0;
    double depth = 0.0;
};

// Passes cut one after the other from one feed start height.
struct CNCEdgeSeries {
    double feedStartZ = 0.0;
    std::vector<CNCEdgePass> passes;
};

// What every edge series shares.
struct CNCEdgeSetup {
    double top = 0.0;      // the top of the edge (z)
    double mstart = 0.5;   // the feed start above a level
    double stepOver = 0.1; // lateral step of the passes (see EdgeStepOver)
    int dirz = 2;          // 2 bottom-up, 1 top-down; other values cut nothing
    double side = 1.0;     // -1 when the tool runs right of the contour, else +1
    double reduce = 0.0;   // how far the loops were already offset toward the tool side
};

// Series are capped at this many passes (twenty lateral passes per level of a V-shaped tool).
inline constexpr int kCNCEdgeMaxPasses = 100;
inline constexpr int kCNCEdgeMaxLateralPasses = 20;

// The lateral step, at least 0.01 (an undefined, zero or negative step included).
double EdgeStepOver(double stepxy);

// The smallest radius of the region's pieces: 1e8 without loops, 0 when a loop has a corner.
double RegionMinCurvatureRadius(const GeoBer& region);

// A chamfer of width W and height H with a flat or rounded tool (flat half width f, corner
// radius c): passes at the lateral positions v = e, 2e, ... W (bottom-up) or W, W - e, ... e
// (top-down), each lowered along the slope. A chamfer of 0.01 or less in width or height has
// none.
CNCEdgeSeries EdgeProfileSeries(const CNCEdgeSetup& setup, double f, double c, double width, double height);

// A V-shaped tool: the tool half diameter h0 and tip half width t0 (0 when not set), its cone
// angle in degrees (undefined or 0: one level of the chamfer height), the lowest level the tool
// may reach (`lowest`: the milling depth, or below the chamfer when that is undefined). One
// series per level, each with its lateral passes; none for a chamfer of 0.01 or less. The levels
// step down by the depth the usable flank reaches; together they cut the whole face, down to its
// foot, and leave no more than `accuracy` of it standing (normal to the face): a tool steeper
// than the chamfer gets levels close enough together for that (at most kCNCEdgeMaxPasses).
std::vector<CNCEdgeSeries> EdgeChamferVToolSeries(const CNCEdgeSetup& setup, double h0, double t0,
                                                  double angle, double width, double height, double lowest,
                                                  double accuracy);

// A fillet of radius R with a flat or rounded tool: passes at angles o, 2o, ... pi/2 of the
// quarter circle (bottom-up) or back from pi/2 (top-down), o the angle whose arc is at most
// the step over.
CNCEdgeSeries EdgeFilletSeries(const CNCEdgeSetup& setup, double f, double c, double radius);

// A fillet of radius R with a fillet cutter: along the 45-degree line in steps no larger than
// the step over, ending R below the top.
CNCEdgeSeries EdgeRadiusCutterSeries(const CNCEdgeSetup& setup, double flat, double radius);
