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
// Fillet, corner cut-out and chamfer sizes (5, 5, 1 and 1 at program start).
extern double gFilletRadius;
extern double gCornerArcRadius;
extern double gChamferLength;
extern double gChamferSecondLength;

// The most objects one typed count may make at once (points on a contour, copies of a
// pattern): a larger count is refused with a message and nothing is made.
inline constexpr int kMaxToolObjectCount = 10000;

// Keeps every remembered value and puts it back at the end of the scope, on every path.
class ToolMemoryScope {
public:
    ToolMemoryScope();
    ~ToolMemoryScope();
    ToolMemoryScope(const ToolMemoryScope&) = delete;
    ToolMemoryScope& operator=(const ToolMemoryScope&) = delete;

private:
    static constexpr int kValueCount = 15;
    std::array<double, kValueCount> saved_{};
};
