// The box operations the object model uses beyond those of the kernel's GBox2: the set test,
// building from four corner values and the point test with its edges included.
#pragma once

#include "kernel/GBox2.h"
#include "kernel/GeoVec3.h"

// False when all four values are exactly 1e8 (the empty box), else true.
inline bool GBox2IsSet(const GBox2& box) {
    return !box.IsEmpty();
}

// The smaller and the larger of x1, x2 and of y1, y2.
GBox2 GBox2FromCornerValues(double x1, double y1, double x2, double y2);

// False for the empty box; else xmin <= x <= xmax and ymin <= y <= ymax, edges included, the
// point's coordinates compared as doubles.
bool GBox2ContainsPoint(const GBox2& box, const GeoVec3& point);
