// The two-dimensional float box: construction, extension, union, moves and tests.
#include "kernel/GBox2.h"

#include <algorithm>
#include <cmath>

namespace {

// The extend rule for one axis. An unset field takes the coordinate; a set one is widened by
// a coordinate below the unset marker. Compared in double precision, stored as float.
void ExtendAxis(float& minField, float& maxField, double coordinate) {
    if (minField == gBoxUnset)
        minField = static_cast<float>(coordinate);
    else if (coordinate < gBoxUnset)
        minField = static_cast<float>(std::min(static_cast<double>(minField), coordinate));
    if (maxField == gBoxUnset)
        maxField = static_cast<float>(coordinate);
    else if (coordinate < gBoxUnset)
        maxField = static_cast<float>(std::max(static_cast<double>(maxField), coordinate));
}

// Union rule for one field of a minimum (isMin) or maximum.
void UniteField(float& field, float otherField, bool isMin) {
    if (field == gBoxUnset)
        field = otherField;
    else if (otherField < gBoxUnset)
        field = isMin ? std::min(field, otherField) : std::max(field, otherField);
}

} // namespace

void GBox2::SetEmpty() {
    xmin = xmax = ymin = ymax = gBoxUnset;
}

bool GBox2::IsEmpty() const {
    return xmin == gBoxUnset && xmax == gBoxUnset && ymin == gBoxUnset && ymax == gBoxUnset;
}

void GBox2::AroundPoint(double halfSize, const GeoVec3& p) {
    const double r = std::fabs(halfSize);
    xmin = static_cast<float>(p.x - r);
    xmax = static_cast<float>(p.x + r);
    ymin = static_cast<float>(p.y - r);
    ymax = static_cast<float>(p.y + r);
}

void GBox2::SetSymmetric(double r) {
    xmin = ymin = static_cast<float>(-r);
    xmax = ymax = static_cast<float>(r);
}

GBox2 GBox2::Union(const GBox2& other) {
    if (!other.IsEmpty()) {
        UniteField(xmin, other.xmin, true);
        UniteField(xmax, other.xmax, false);
        UniteField(ymin, other.ymin, true);
        UniteField(ymax, other.ymax, false);
    }
    return *this;
}

// Growing, moving or scaling the unset marker would turn the empty box into a bogus box of
// about 1e8, so these three leave an empty box alone.
void GBox2::Grow(double margin) {
    if (IsEmpty())
        return;
    const double m = std::fabs(margin);
    xmin = static_cast<float>(xmin - m);
    ymin = static_cast<float>(ymin - m);
    xmax = static_cast<float>(xmax + m);
    ymax = static_cast<float>(ymax + m);
}

void GBox2::ScaleAboutCentre(float factor) {
    if (IsEmpty())
        return;
    const GVec2f centre = GBox2Centre(*this);
    xmin = centre.x + (xmin - centre.x) * factor;
    xmax = centre.x + (xmax - centre.x) * factor;
    ymin = centre.y + (ymin - centre.y) * factor;
    ymax = centre.y + (ymax - centre.y) * factor;
}

bool GBox2::Intersects(const GBox2& other) const {
    if (IsEmpty())
        return false;
    return !(xmax <= other.xmin || ymax <= other.ymin || xmin >= other.xmax || ymin >= other.ymax);
}

GBox2 GBox2FromPoint(const GeoVec3& p) {
    GBox2 box;
    box.xmin = box.xmax = static_cast<float>(p.x);
    box.ymin = box.ymax = static_cast<float>(p.y);
    return box;
}

GBox2 GBox2FromCorners(const GeoVec3& a, const GeoVec3& b) {
    GBox2 box;
    box.xmin = static_cast<float>(std::min(a.x, b.x));
    box.xmax = static_cast<float>(std::max(a.x, b.x));
    box.ymin = static_cast<float>(std::min(a.y, b.y));
    box.ymax = static_cast<float>(std::max(a.y, b.y));
    return box;
}

GBox2 GBox2FromPoints(std::span<const GeoVec3> points) {
    // Every point goes through the validity test, the first one included: an undefined first
    // point would otherwise put 1e10 into the box and make it cover the whole model.
    GBox2 box;
    for (const GeoVec3& p : points)
        GBox2ExtendByPoint(box, p);
    return box;
}

GBox2 GBox2ExtendByPoint(GBox2& box, const GeoVec3& p) {
    if (GeoVec3IsValid(p)) {
        ExtendAxis(box.xmin, box.xmax, p.x);
        ExtendAxis(box.ymin, box.ymax, p.y);
    }
    return box;
}

GBox2 GBox2ExtendByVec2f(GBox2& box, const GVec2f& p) {
    if (std::fabs(p.x) < gInvalidCoordinate && std::fabs(p.y) < gInvalidCoordinate) {
        ExtendAxis(box.xmin, box.xmax, p.x);
        ExtendAxis(box.ymin, box.ymax, p.y);
    }
    return box;
}

void GBox2Offset(GBox2& box, const GVec2f& d) {
    if (box.IsEmpty())
        return;
    box.xmin += d.x;
    box.xmax += d.x;
    box.ymin += d.y;
    box.ymax += d.y;
}

GVec2f GBox2Centre(const GBox2& box) {
    return {static_cast<float>((static_cast<double>(box.xmin) + box.xmax) * 0.5),
            static_cast<float>((static_cast<double>(box.ymin) + box.ymax) * 0.5)};
}

bool GBox2ContainsBox(const GBox2& box, const GBox2& other) {
    return !box.IsEmpty() && box.xmin <= other.xmin && box.xmax >= other.xmax && box.ymin <= other.ymin &&
           box.ymax >= other.ymax;
}
