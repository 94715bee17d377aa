// Points and vectors of a plane parallel to XY, for the engine's shortcuts that work on the
// corners of small polygons of lines directly: the few operations they need, inline.
#pragma once

#include <cmath>

struct GeoPointXY {
    double x = 0.0;
    double y = 0.0;
};

inline GeoPointXY operator+(GeoPointXY a, GeoPointXY b) {
    return {a.x + b.x, a.y + b.y};
}
inline GeoPointXY operator-(GeoPointXY a, GeoPointXY b) {
    return {a.x - b.x, a.y - b.y};
}
inline GeoPointXY operator*(GeoPointXY a, double s) {
    return {a.x * s, a.y * s};
}
inline double GeoXYDot(GeoPointXY a, GeoPointXY b) {
    return a.x * b.x + a.y * b.y;
}
// The z component of a x b: positive when b turns counter-clockwise from a.
inline double GeoXYCross(GeoPointXY a, GeoPointXY b) {
    return a.x * b.y - a.y * b.x;
}
inline double GeoXYLength(GeoPointXY a) {
    return std::sqrt(GeoXYDot(a, a));
}
// Distance from p to the segment from a to b (to a when the two coincide).
inline double GeoXYDistanceToSegment(GeoPointXY p, GeoPointXY a, GeoPointXY b) {
    const GeoPointXY ab = b - a;
    const double squared = GeoXYDot(ab, ab);
    const double t = squared > 0.0 ? std::fmax(0.0, std::fmin(1.0, GeoXYDot(p - a, ab) / squared)) : 0.0;
    return GeoXYLength(p - (a + ab * t));
}
