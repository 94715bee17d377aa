// The passes that chamfer or round the top edge of a contour with the edge tool: each pass is the
// contour offset sideways and lowered, and a series of them approximates the chamfer's slope or
// the fillet's quarter circle with the profile of the tool in use. Only the offsets and depths:
// the milling set offsets the loops and emits the moves.
#pragma once

#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"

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
    // How much faster than along a side a pass's cone rises across the sharpest convex corner of
    // the part (1 / cos of half its turn; 1 for none; see EdgeConvexCornerFactor): the passes
    // keep a sharp corner there, and a point on its bisector lies that much farther from them.
    double cornerFactor = 1.0;
};

// Series are capped at this many passes (twenty lateral passes per level of a V-shaped tool).
inline constexpr int kCNCEdgeMaxPasses = 100;
inline constexpr int kCNCEdgeMaxLateralPasses = 20;

// The lateral step, at least 0.01 (an undefined, zero or negative step included).
double EdgeStepOver(double stepxy);

// The sharpest corners of the region's loops (turn angles in radians, 0 for none): where they
// turn toward the material (a convex corner of the part), which lies left of their travel when
// `materialLeft`, and where they turn away from it (an inner corner).
struct CNCEdgeCorners {
    double convexTurn = 0.0;
    double innerTurn = 0.0;
};
CNCEdgeCorners EdgeSharpestCorners(const GeoBer& region, bool materialLeft);

// The corner factor (see CNCEdgeSetup) of a convex corner that turns by `turn`.
double EdgeConvexCornerFactor(double turn);

// How much of a chamfer's face (normal to it) a V tool's flat tip of radius t0 leaves along the
// bisector of an inner corner that turns by `turn`, where the contour's own tool left a rounding
// of radius `rounding` (0 when not known): the tip's centre stays (t0 - rounding) / cos(turn / 2)
// from the rounding's centre, (t0 - rounding) (1 / cos(turn / 2) - 1) farther out than along a
// side, and so does the whole surface the levels cut there. 0 where the tip fits the rounding.
double EdgeInnerCornerLeftOver(double t0, double rounding, double turn, double width, double height);

// The smallest radius of the region's pieces: 1e8 without loops, 0 when a loop has a corner.
double RegionMinCurvatureRadius(const GeoBer& region);

// A chamfer of width W and height H with a flat or rounded tool (flat half width f, corner
// radius c): passes at the lateral positions v = e, 2e, ... W (bottom-up) or W, W - e, ... e
// (top-down), each lowered along the slope. A chamfer of 0.01 or less in width or height has
// none.
CNCEdgeSeries EdgeProfileSeries(const CNCEdgeSetup& setup, double f, double c, double width, double height);

// Whether a V-shaped tool of the cone angle (degrees) can cut a chamfer of the width and height
// without cutting into the part. Its flank must be at least as steep as the chamfer's face: a
// flank shallower than the face, with its tip on the face, lies below the face above the tip.
// A tool without an angle (undefined, 0 or less) cannot be placed on the face at all. A chamfer
// of 0.01 or less in width or height is not cut, so any tool fits it.
enum class CNCVToolFit { Fits, NoAngle, WiderThanChamfer };
CNCVToolFit EdgeVToolFit(double angleDeg, double width, double height);

// The cone angle (degrees) of the V-shaped tool whose flank lies along the face of a chamfer of
// the width and height: 2 atan(width / height).
double EdgeChamferAngleDeg(double width, double height);

// A V-shaped tool: the tool half diameter h0 and tip half width t0 (0 when not set), its cone
// angle in degrees, the lowest level the tool may reach (`lowest`: the milling depth, or below
// the chamfer when that is undefined). One series per level, each with its lateral passes; none
// for a chamfer of 0.01 or less, nor for a tool that does not fit it (EdgeVToolFit: the set
// refuses such a tool before it cuts). The levels step down by the depth the usable flank
// reaches; together they cut the whole face, down to its foot, and leave no more than `accuracy`
// of it standing (normal to the face, across the setup's sharpest convex corner too): a tool
// steeper than the chamfer gets levels close enough together for that (at most
// kCNCEdgeMaxPasses).
std::vector<CNCEdgeSeries> EdgeChamferVToolSeries(const CNCEdgeSetup& setup, double h0, double t0,
                                                  double angle, double width, double height, double lowest,
                                                  double accuracy);
// How much of the face those levels leave standing, normal to it: above `accuracy` only where
// the level count is capped (or the lowest level stays above the chamfer's foot: infinite);
// 0 for a tool that does not fit or a chamfer that is not cut.
double EdgeChamferVToolLeftOver(const CNCEdgeSetup& setup, double h0, double t0, double angle, double width,
                                double height, double lowest, double accuracy);

// The closed pass with no piece shorter than `shortest` (the shortest move a program writes),
// moved only away from the material, which lies left of its travel when `materialLeft`, else
// right. A program leaves a shorter piece out and runs the next move from where it began: across
// a corner the pass turns toward the material (a convex corner of the part), that cuts into it.
// Such a short piece becomes the corner where its neighbours, extended along their lines or
// circles, meet (outside the turn); one where the pass turns away from the material is cut off
// by a chord from its neighbours (inside the turn). A piece whose neighbours give neither stays.
GeoSeg EdgePassWithoutShortPieces(const GeoSeg& pass, double shortest, bool materialLeft);

// A fillet of radius R with a flat or rounded tool: passes at angles o, 2o, ... pi/2 of the
// quarter circle (bottom-up) or back from pi/2 (top-down), o the angle whose arc is at most
// the step over.
CNCEdgeSeries EdgeFilletSeries(const CNCEdgeSetup& setup, double f, double c, double radius);

// A fillet of radius R with a fillet cutter: along the 45-degree line in steps no larger than
// the step over, ending R below the top.
CNCEdgeSeries EdgeRadiusCutterSeries(const CNCEdgeSetup& setup, double flat, double radius);
