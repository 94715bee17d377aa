// Box operations of the object model.
#include "model/GBox2Values.h"

#include <algorithm>

GBox2 GBox2FromCornerValues(double x1, double y1, double x2, double y2) {
    GBox2 box;
    // The corners may come in any order; narrowing to float follows the comparison in double.
    box.xmin = static_cast<float>(std::min(x1, x2));
    box.xmax = static_cast<float>(std::max(x1, x2));
    box.ymin = static_cast<float>(std::min(y1, y2));
    box.ymax = static_cast<float>(std::max(y1, y2));
    return box;
}

bool GBox2ContainsPoint(const GBox2& box, const GeoVec3& point) {
    // An empty box has all four edges at 1e8, so the comparisons alone would accept the point
    // (1e8, 1e8).
    if (box.IsEmpty())
        return false;
    return box.xmin <= point.x && point.x <= box.xmax && box.ymin <= point.y && point.y <= box.ymax;
}
