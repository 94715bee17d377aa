// The values the drawing tools remember between runs: what a starter offers as its first values
// and what the tracking texts show. They live for the whole program and are never saved. The
// computations of the tools take these values as parameters; only the tools' callbacks read and
// write the globals.
#pragma once

#include <array>

// Angles in radians, lengths in millimetres.
extern double gToolAngle;    // absolute direction of the last line
extern double gToolRelAngle; // direction relative to gToolRefAngle
extern double gToolRefAngle; // direction of the reference curve
extern double gToolLength;
extern double gToolWidth;
extern double gToolRadius;
extern double gToolRadius2;
extern double gToolDiameter;
extern double gToolAcrossFlats;
// The point tool's coordinates in the working plane.
extern double gToolPointX;
extern double gToolPointY;
// Fillet, corner cut-out and chamfer sizes (5, 5, 1 and 1 at program start), defined with the
// kernel's corner constructions, which read them.
extern double gFilletRadius;
extern double gCornerArcRadius;
extern double gChamferLength;
extern double gChamferSecondLength;
// The angle of the last rectangle by base line, ellipse or oblong (degrees), and the side the
// rectangles and oblongs take when every size is fixed: the rectangles' quadrant 0 (+x, +y),
// 1 (-x, +y), 2 (-x, -y), 3 (+x, -y); the oblongs' bits (see OblongTools.h).
extern double gShapeAngle;
extern int gShapeOrientation;
// The last distance of a base line, an offset or a parallel.
extern double gLastToolDistance;
// The corner count of the regular polygon (6 at program start, never below 3).
extern int gPolygonCorners;

// Keeps every remembered value and puts it back at the end of the scope, on every path.
class ToolMemoryScope {
public:
    ToolMemoryScope();
    ~ToolMemoryScope();
    ToolMemoryScope(const ToolMemoryScope&) = delete;
    ToolMemoryScope& operator=(const ToolMemoryScope&) = delete;

private:
    static constexpr int kValueCount = 17;
    std::array<double, kValueCount> saved_{};
    int savedOrientation_ = 0;
    int savedCorners_ = 6;
};
