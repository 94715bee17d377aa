// The two-dimensional box of floats: the cached extent of model objects and the pick and view
// rectangles, with its construction, extension, union, moves and tests.
#pragma once

#include <span>

#include "kernel/GeoVec3.h"

// The value 1e8 (exact as a float) marks an unset field; the empty box holds it in all four.
inline constexpr float gBoxUnset = 1e8f;

// An axis-parallel box in the XY plane; z coordinates are ignored everywhere. A field that
// holds exactly 1e8 counts as unset when the box is extended, so the first point sets all
// four fields. Coordinates are compared in double precision and stored as floats.
struct GBox2 {
    float xmin = gBoxUnset;
    float xmax = gBoxUnset;
    float ymin = gBoxUnset;
    float ymax = gBoxUnset;

    // All four fields 1e8. A default-constructed box is empty.
    void SetEmpty();
    // True when all four fields hold 1e8.
    bool IsEmpty() const;
    // The square p.x -+ |halfSize|, p.y -+ |halfSize|.
    void AroundPoint(double halfSize, const GeoVec3& p);
    // xmin = ymin = -r, xmax = ymax = r.
    void SetSymmetric(double r);
    // Takes in the other box: a field of this box that is unset takes the other's field; any
    // other field is lowered (minimum) or raised (maximum) by an other field below 1e8. An
    // empty other box changes nothing. Returns a copy of the result.
    GBox2 Union(const GBox2& other);
    // Widens each side by |margin|. An empty box stays empty.
    void Grow(double margin);
    // Moves each bound to centre + (bound - centre) * factor, per axis. An empty box stays
    // empty.
    void ScaleAboutCentre(float factor);
    // True when the interiors overlap: false for an empty box and for boxes that only touch.
    bool Intersects(const GBox2& other) const;
};

// xmin = xmax = p.x, ymin = ymax = p.y (no validity test).
GBox2 GBox2FromPoint(const GeoVec3& p);
// The box spanned by two corners given in any order.
GBox2 GBox2FromCorners(const GeoVec3& a, const GeoVec3& b);
// The box of the valid points (GeoVec3IsValid); empty when there is none. Invalid points,
// such as gUndefinedPoint, are skipped wherever they stand.
GBox2 GBox2FromPoints(std::span<const GeoVec3> points);

// Extends the box by a point when the point is valid; returns a copy of the result.
GBox2 GBox2ExtendByPoint(GBox2& box, const GeoVec3& p);
// Extends the box by a float point when |p.x| and |p.y| are below 9e7; returns a copy.
GBox2 GBox2ExtendByVec2f(GBox2& box, const GVec2f& p);
// Moves the box by d. An empty box stays empty.
void GBox2Offset(GBox2& box, const GVec2f& d);
// ((xmin + xmax) / 2, (ymin + ymax) / 2).
GVec2f GBox2Centre(const GBox2& box);
// True when the box is not empty and the other box lies within it (shared edges allowed).
bool GBox2ContainsBox(const GBox2& box, const GBox2& other);
