// The three-dimensional box of curves and regions.
#pragma once

struct GeoBox3 {
    double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0, zmin = 0.0, zmax = 0.0;
};
