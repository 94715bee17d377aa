// Helpers shared by the kernel benchmarks and the kernel's comparison with Clipper: the exact
// area of line-and-arc loops, regions flattened into Clipper paths in integer nanometres, and
// the plate with holes and slots both compare on, with its exact areas.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <polyclipping/clipper.hpp>

#include "kernel/GeoBer.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"

inline constexpr double kNanometresPerMm = 1e6;

// Twice the signed area of a loop of lines and arcs, exact: (P0 x P1).z per line and
// (c x (P1 - P0)).z + r L n.z per arc of radius r and length L about c with normal n.
inline double DoubledLoopArea(const GeoSeg& loop) {
    double sum = 0.0;
    for (const GeoSeg& piece : loop.Explode()) {
        const GeoVec3 p0 = piece.StartPoint();
        const GeoVec3 p1 = piece.EndPoint();
        if (const auto* circle = dynamic_cast<const GeoKrs*>(piece.curve.get()))
            sum +=
                GeoVec3Cross(circle->center, p1 - p0).z + circle->radius * piece.Length() * circle->normal.z;
        else
            sum += GeoVec3Cross(p0, p1).z;
    }
    return sum;
}

// Every loop flattened within the tolerance (each piece of a loop refined to it on its own), as
// one closed Clipper path each.
inline ClipperLib::Paths RegionToClipperPaths(const GeoBer& region, double flatteningTolerance) {
    ClipperLib::Paths paths;
    for (const GeoSeg& loop : region.segments) {
        const std::vector<GeoVec3> points = loop.Flattened(2, flatteningTolerance);
        ClipperLib::Path path;
        // The last point repeats the first on a closed loop; Clipper closes paths itself.
        for (size_t k = 0; k + 1 < points.size(); ++k)
            path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(points[k].x * kNanometresPerMm)),
                              static_cast<ClipperLib::cInt>(std::llround(points[k].y * kNanometresPerMm)));
        paths.push_back(std::move(path));
    }
    return paths;
}

// ---- The plate with holes and slots ----------------------------------------------------------

inline GeoSeg BenchSquare(double x0, double y0, double x1, double y1) {
    return GeoSegMakeRectangle({x0, y0, 0.0}, {x1, y1, 0.0});
}

// An oblong slot of half-width r whose centre line runs from (x0, y) to (x1, y), counter-clockwise.
inline GeoSeg BenchSlot(double x0, double x1, double y, double r) {
    constexpr double kQuarter = 0.5 * 3.14159265358979323846;
    const std::vector<GeoSeg> sides = {
        GeoSegMakeLineXY(x0, y - r, x1, y - r), GeoSegMakeArcXY(x1, y, r, -kQuarter, kQuarter),
        GeoSegMakeLineXY(x1, y + r, x0, y + r), GeoSegMakeArcXY(x0, y, r, kQuarter, 3.0 * kQuarter)};
    return GeoSegMakeCompound(sides);
}

inline constexpr double kBenchHoleRadius = 2.0;
inline constexpr double kBenchSlotHalfWidth = 2.0;
inline constexpr double kBenchSlotX0 = 12.0;
inline constexpr double kBenchSlotX1 = 188.0;

inline double BenchHolePitch(int n) {
    return 200.0 / n;
}

inline double BenchSlotY(int k) {
    return 20.0 * k + 7.0;
}

// A 200 x 200 plate with an n x n grid of holes of radius 2, one in the middle of every cell.
inline GeoBer BenchPlate(int n) {
    GeoBer plate(BenchSquare(0.0, 0.0, 200.0, 200.0));
    const double pitch = BenchHolePitch(n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            plate.segments.push_back(
                GeoSegMakeCircleXY(pitch * (i + 0.5), pitch * (j + 0.5), -kBenchHoleRadius));
    return plate;
}

// Ten horizontal slots 4 wide across the plate, placed so that they cut into rows of holes.
inline GeoBer BenchSlotPattern() {
    GeoBer slots;
    for (int k = 0; k < 10; ++k)
        slots.segments.push_back(BenchSlot(kBenchSlotX0, kBenchSlotX1, BenchSlotY(k), kBenchSlotHalfWidth));
    return slots;
}

// The area that a hole of the plate (centre cx, cy) shares with the slot about y: the length
// of the vertical line through x that lies in both, integrated over x by Simpson's rule on
// steps of 1e-5 mm (the square-root ends of the chords leave an error far below 1e-6 mm^2).
inline double BenchHoleSlotOverlap(double cx, double cy, double y) {
    const double r = kBenchHoleRadius;
    const double w = kBenchSlotHalfWidth;
    auto slotHalfHeight = [&](double x) {
        if (x >= kBenchSlotX0 && x <= kBenchSlotX1)
            return w;
        const double end = x < kBenchSlotX0 ? kBenchSlotX0 : kBenchSlotX1;
        const double dx = x - end;
        return std::fabs(dx) < w ? std::sqrt(w * w - dx * dx) : -1.0;
    };
    auto shared = [&](double x) {
        const double dx = x - cx;
        if (std::fabs(dx) >= r)
            return 0.0;
        const double h = std::sqrt(r * r - dx * dx);
        const double s = slotHalfHeight(x);
        if (s < 0.0)
            return 0.0;
        return std::max(0.0, std::min(cy + h, y + s) - std::max(cy - h, y - s));
    };
    if (std::fabs(cy - y) >= r + w || cx + r <= kBenchSlotX0 - w || cx - r >= kBenchSlotX1 + w)
        return 0.0;
    const int steps = 400000;
    const double a = cx - r;
    const double step = 2.0 * r / steps;
    double sum = shared(a) + shared(cx + r);
    for (int i = 1; i < steps; ++i)
        sum += (i % 2 == 1 ? 4.0 : 2.0) * shared(a + i * step);
    return sum * step / 3.0;
}

// The area of the boolean of a and b in the mode, given the areas of a, of b and of the part
// they share.
inline double BenchAreaByMode(BoolMode mode, double areaA, double areaB, double shared) {
    switch (mode) {
    case BOOL_UNION:
        return areaA + areaB - shared;
    case BOOL_INTERSECTION:
        return shared;
    case BOOL_DIFFERENCE:
        return areaA - shared;
    }
    return 0.0;
}

// The exact areas of the plate with n x n holes, of the slot pattern, and of the boolean of the
// two in each mode (a the plate, b the slots; the slots lie inside the plate).
struct BenchPlateAreas {
    double plate = 0.0;
    double slots = 0.0;
    double shared = 0.0; // the slots' area that lies on the plate's material

    double Of(BoolMode mode) const { return BenchAreaByMode(mode, plate, slots, shared); }
};

// The plate of n x n holes alone.
inline double BenchPlateArea(int n) {
    constexpr double kPi = 3.14159265358979323846;
    return 200.0 * 200.0 - n * n * kPi * kBenchHoleRadius * kBenchHoleRadius;
}

inline BenchPlateAreas BenchPlateSlotAreas(int n) {
    constexpr double kPi = 3.14159265358979323846;
    const double w = kBenchSlotHalfWidth;
    BenchPlateAreas areas;
    areas.plate = BenchPlateArea(n);
    areas.slots = 10.0 * ((kBenchSlotX1 - kBenchSlotX0) * 2.0 * w + kPi * w * w);
    double inHoles = 0.0;
    const double pitch = BenchHolePitch(n);
    for (int k = 0; k < 10; ++k)
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                inHoles += BenchHoleSlotOverlap(pitch * (i + 0.5), pitch * (j + 0.5), BenchSlotY(k));
    areas.shared = areas.slots - inHoles;
    return areas;
}
