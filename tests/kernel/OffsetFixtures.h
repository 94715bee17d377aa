// Named region-offset cases for the tests of every region offset engine: the source region, the
// signed distance and corner mode, and the expected loop count and area, each derived by hand.
// The cases use only the segment factories and GeoBer, so any engine can run them.
#pragma once

#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"

// One case. Distances are about the normal +Z: a positive distance moves every loop to the left
// of its travel, so counter-clockwise outlines shrink and clockwise holes grow.
struct OffsetFixture {
    const char* name;
    GeoBer (*makeRegion)();
    double distance;
    int cornerMode; // 0 round outer corners, 1 sharp (offsets extended to their crossing)
    int expectedLoops;
    double expectedArea; // signed: counter-clockwise loops count positive, holes negative
    // Every point of the result lies |distance| from the source's boundary: true for round
    // corners, false where sharp corners put the corner points farther away.
    bool keepsDistance;
};

// Exact line-and-arc areas are compared this closely.
inline constexpr double kOffsetFixtureAreaTolerance = 1e-6;

// ---- Source regions ----------------------------------------------------------------------------

inline GeoBer OffsetFixtureRectangle(double x0, double y0, double x1, double y1) {
    return GeoBer(GeoSegMakeRectangle({x0, y0, 0.0}, {x1, y1, 0.0}));
}

// The square (0,0)-(10,10), counter-clockwise.
inline GeoBer OffsetFixtureSquare10() {
    return OffsetFixtureRectangle(0, 0, 10, 10);
}

// The rectangle (0,0)-(10,6), counter-clockwise.
inline GeoBer OffsetFixtureRectangle10x6() {
    return OffsetFixtureRectangle(0, 0, 10, 6);
}

// A counter-clockwise circle of radius 10 about the origin.
inline GeoBer OffsetFixtureCircle10() {
    return GeoBer(GeoSegMakeCircleXY(0, 0, 10));
}

// Two counter-clockwise circles of radius 10 about (0,0) and (25,0): 5 apart.
inline GeoBer OffsetFixtureTwoCircles() {
    const GeoSeg loops[] = {GeoSegMakeCircleXY(0, 0, 10), GeoSegMakeCircleXY(25, 0, 10)};
    return GeoBer(loops, gUnitZ, false);
}

// Two counter-clockwise squares of side 10, (0,0)-(10,10) and (12,0)-(22,10): 2 apart.
inline GeoBer OffsetFixtureTwoSquares() {
    const GeoSeg loops[] = {GeoSegMakeRectangle({0, 0, 0}, {10, 10, 0}),
                            GeoSegMakeRectangle({12, 0, 0}, {22, 10, 0})};
    return GeoBer(loops, gUnitZ, false);
}

// The square (0,0)-(20,20) with the clockwise square hole (5,5)-(15,15).
inline GeoBer OffsetFixtureFrame() {
    const GeoSeg loops[] = {GeoSegMakeRectangle({0, 0, 0}, {20, 20, 0}),
                            GeoSegReversed(GeoSegMakeRectangle({5, 5, 0}, {15, 15, 0}))};
    return GeoBer(loops, gUnitZ, false);
}

// Two 10 x 10 lobes, (0,0)-(10,10) and (14,0)-(24,10), joined by a neck (10,4)-(14,6) of width
// 2, as one counter-clockwise polyline loop.
inline GeoBer OffsetFixtureWaist() {
    const GeoVec3 points[] = {{0, 0, 0},   {10, 0, 0},  {10, 4, 0},  {14, 4, 0}, {14, 0, 0},
                              {24, 0, 0},  {24, 10, 0}, {14, 10, 0}, {14, 6, 0}, {10, 6, 0},
                              {10, 10, 0}, {0, 10, 0},  {0, 0, 0}};
    return GeoBer(GeoSegMakePolyline(points));
}

// ---- Expected areas ------------------------------------------------------------------------------

// The area common to two circles of radius r whose centres are c apart (c < 2r): twice the
// circular segment cut off by the common chord, 2 r^2 acos(c / 2r) - (c / 2) sqrt(4 r^2 - c^2).
inline double OffsetFixtureLensArea(double r, double c) {
    return 2.0 * r * r * std::acos(c / (2.0 * r)) - 0.5 * c * std::sqrt(4.0 * r * r - c * c);
}

// Grown by 5, the circles have radius 15 with centres 25 apart: they overlap and unite into one
// loop of area 2 (pi 15^2) - lens(15, 25).
inline double OffsetFixtureTwoCirclesArea() {
    return 2.0 * std::numbers::pi * 225.0 - OffsetFixtureLensArea(15.0, 25.0);
}

// Grown by 2 with round corners, each square covers 100 + 4 (10 x 2) + 4 pi. The two overlap in
// the gap strip [10,12] x [0,10] (area 20) and above and below it in half of the lens of the
// corner circles of radius 2 about (10,10) and (12,10) (and about (10,0) and (12,0)), whose
// centres are 2 apart: two halves make one lens. Union: 2 (180 + 4 pi) - 20 - lens(2, 2).
inline double OffsetFixtureTwoSquaresArea() {
    return 2.0 * (180.0 + 4.0 * std::numbers::pi) - 20.0 - OffsetFixtureLensArea(2.0, 2.0);
}

// Shrunk by 1.5 the neck (width 2 < 3) disappears and each lobe keeps the square
// [1.5, 8.5] x [1.5, 8.5] (area 49) plus a bump toward the neck: the points within 1.5 of
// neither neck corner (10,4) nor (10,6) beyond x = 8.5. For s = y - 4 in [0, 1] the bump reaches
// x = 10 - sqrt(2.25 - s^2), so one half of it has the area
//   I = integral_0^1 (1.5 - sqrt(2.25 - s^2)) ds = 1.5 - (0.5 sqrt(1.25) + 1.125 asin(1 / 1.5)),
// and the same for s in [1, 2] about (10,6). Two lobes: 2 (49 + 2 I).
inline double OffsetFixtureWaistArea() {
    const double half = 1.5 - (0.5 * std::sqrt(1.25) + 1.125 * std::asin(1.0 / 1.5));
    return 2.0 * (49.0 + 2.0 * half);
}

// ---- The table -----------------------------------------------------------------------------------

inline const std::vector<OffsetFixture>& OffsetFixtures() {
    constexpr double pi = std::numbers::pi;
    static const std::vector<OffsetFixture> fixtures = {
        // Each side moves 1 inward: the square (1,1)-(9,9).
        {"square shrunk by 1", OffsetFixtureSquare10, 1.0, 0, 1, 64.0, true},
        // Each side moves 1 outward (4 x 10 x 1) and each corner gets a quarter circle of
        // radius 1 (together pi): 100 + 40 + pi.
        {"square grown by 1, round", OffsetFixtureSquare10, -1.0, 0, 1, 140.0 + pi, true},
        // The sides extended to meet: the square (-1,-1)-(11,11).
        {"square grown by 1, sharp", OffsetFixtureSquare10, -1.0, 1, 1, 144.0, false},
        // 60 + 2 (10 + 6) x 2 for the sides + pi 2^2 for the four corner arcs.
        {"rectangle grown by 2, round", OffsetFixtureRectangle10x6, -2.0, 0, 1, 124.0 + 4.0 * pi, true},
        // The rectangle (-2,-2)-(12,8): 14 x 10.
        {"rectangle grown by 2, sharp", OffsetFixtureRectangle10x6, -2.0, 1, 1, 140.0, false},
        // The rectangle (2,2)-(8,4): 6 x 2.
        {"rectangle shrunk by 2", OffsetFixtureRectangle10x6, 2.0, 0, 1, 12.0, true},
        // Half the height is 3: shrunk by 4 nothing is left.
        {"rectangle shrunk by 4 vanishes", OffsetFixtureRectangle10x6, 4.0, 0, 0, 0.0, true},
        // A circle of radius 10 - 4 = 6.
        {"circle shrunk by 4", OffsetFixtureCircle10, 4.0, 0, 1, 36.0 * pi, true},
        // A circle of radius 10 shrunk by 12 leaves nothing.
        {"circle shrunk by 12 vanishes", OffsetFixtureCircle10, 12.0, 0, 0, 0.0, true},
        {"two circles grown by 5 unite", OffsetFixtureTwoCircles, -5.0, 0, 1, OffsetFixtureTwoCirclesArea(),
         true},
        {"two squares grown by 2 unite", OffsetFixtureTwoSquares, -2.0, 0, 1, OffsetFixtureTwoSquaresArea(),
         true},
        // The outline shrinks to (1,1)-(19,19) (324); the hole grows to the square (5,5)-(15,15)
        // grown by 1 with round corners (140 + pi): 324 - 140 - pi, in two loops.
        {"frame shrunk by 1", OffsetFixtureFrame, 1.0, 0, 2, 184.0 - pi, true},
        {"waist shrunk by 1.5 splits", OffsetFixtureWaist, 1.5, 0, 2, OffsetFixtureWaistArea(), true},
    };
    return fixtures;
}

// ---- Measures of a result ----------------------------------------------------------------------

// Twice the signed area swept by one simple piece about the origin (Green's theorem): a line
// gives x0 y1 - x1 y0; an arc of radius r about c turning by the signed angle a gives
// r^2 a + cx (y1 - y0) - cy (x1 - x0). Any other curve is taken as its flattened polygon.
inline double OffsetFixtureDoubledPieceArea(const GeoSeg& piece) {
    const GeoVec3 s = piece.StartPoint();
    const GeoVec3 e = piece.EndPoint();
    if (piece.CurveType() == CURVE_CIRCLE) {
        const auto& circle = static_cast<const GeoKrs&>(piece.Curve());
        const double r = std::fabs(circle.radius);
        const GeoVec3 c = circle.center;
        const double sense = GeoVec3Cross(s - c, piece.StartTangent()).z > 0.0 ? 1.0 : -1.0;
        const double angle = sense * std::fabs(piece.t1 - piece.t0) / r;
        return r * r * angle + c.x * (e.y - s.y) - c.y * (e.x - s.x);
    }
    if (piece.CurveType() == CURVE_STRAIGHT)
        return s.x * e.y - e.x * s.y;
    std::vector<GeoVec3> points(1 << 16);
    const int count = piece.Polygonize(2, static_cast<int>(points.size()), points.data(), 1e-6);
    double doubled = 0.0;
    for (int k = 0; k + 1 < count; ++k)
        doubled += points[k].x * points[k + 1].y - points[k + 1].x * points[k].y;
    return doubled;
}

// The signed area of the closed loops of a region (open loops enclose nothing).
inline double OffsetFixtureArea(const GeoBer& region) {
    double doubled = 0.0;
    for (const GeoSeg& loop : region.segments) {
        if (!loop.IsValid() || !loop.IsClosed())
            continue;
        for (const GeoSeg& piece : loop.Explode())
            doubled += OffsetFixtureDoubledPieceArea(piece);
    }
    return 0.5 * doubled;
}
