// Nearest-point search shared by the curves that are polynomial over their natural parameter
// range and continue as straight lines along their end tangents beyond it (Bézier curves and
// cubics).
#pragma once

#include "kernel/GeoKrv.h"

struct GeoContinuedSearch {
    // Secant refinement steps at most.
    int refinementLimit = 10;
    // The secant step is min(range / 100, 0.1 * gTolerance) instead of 0.1 * gTolerance.
    bool stepFollowsRange = false;
    // A range whose tenth is not longer than gTolerance is sampled at its start only.
    bool oneSampleOnShortRange = false;
};

// Parameter in [t0, t1] of the point of the curve nearest `point`. Beyond the natural range
// (ParameterRange) the feet on the continuation lines come in closed form; inside it 11 samples
// pick the nearest one, which secant steps on f = T . (Q - P) refine. The nearest candidate
// wins; the seed receives its point. A continuation along a zero tangent is the end point
// itself, which the scan covers.
double GeoClosestOnContinuedCurve(const GeoKrv& curve, const GeoVec3& point, GeoVec3& seed, double t0,
                                  double t1, double tol, const GeoContinuedSearch& options);
