// Nearest-point search on curves continued by straight lines beyond their natural range.
#include "kernel/GeoContinuedCurve.h"

#include <algorithm>
#include <cmath>

#include "kernel/GeoGrd.h"

// Finds the parameter in [t0, t1] nearest to a point by letting up to three candidates compete on
// one running best distance: the foot on each end's continuation line, then the nearest sample of
// the natural range. Secant steps refine the sample only if it beat both feet. Clamping comes
// last, so the candidates themselves may lie outside [t0, t1].
double GeoClosestOnContinuedCurve(const GeoKrv& curve, const GeoVec3& point, GeoVec3& seed, double t0,
                                  double t1, double tol, const GeoContinuedSearch& options) {
    double best = 0.0;
    double bestDistance = gInfinite;
    double r0 = 0.0;
    double r1 = 0.0;
    curve.ParameterRange(r0, r1);
    if (t0 == t1)
        return t0;

    if (t0 < r0) {
        const GeoVec3 direction = curve.TangentAt(r0);
        if (GeoVec3Length(direction) > 0.0) {
            const GeoGrd line(curve.PointAt(r0), direction);
            const double g = line.ClosestParameter(point);
            // A foot at g >= 0 lies on the natural range's side of the end, where the curve itself
            // counts and the samples take over.
            if (g < 0.0) {
                best = r0 + g;
                bestDistance = GeoVec3Distance(point, line.PointAt(g));
            }
        }
    }
    if (t1 > r1) {
        const GeoVec3 direction = curve.TangentAt(r1);
        if (GeoVec3Length(direction) > 0.0) {
            const GeoGrd line(curve.PointAt(r1), direction);
            const double h = line.ClosestParameter(point);
            const double distance = GeoVec3Distance(point, line.PointAt(h));
            if (h > 0.0 && distance < bestDistance) {
                best = r1 + h;
                bestDistance = distance;
            }
        }
    }

    r0 = std::max(r0, t0);
    r1 = std::min(r1, t1);
    const double step = (r1 - r0) / 10.0;
    const int sampleCount = options.oneSampleOnShortRange && !(step > gTolerance) ? 1 : 11;
    bool sampled = false;
    double candidate = 0.0;
    for (int i = 0; i < sampleCount; ++i) {
        // The last sample takes r1 itself, so rounding in r0 + 10 * step cannot miss the end.
        const double s = i == 10 ? r1 : r0 + i * step;
        const double distance = GeoVec3Distance(point, curve.PointAt(s));
        if (distance < bestDistance) {
            best = s;
            bestDistance = distance;
            candidate = s;
            sampled = true;
        }
    }

    if (sampled) {
        const double h =
            options.stepFollowsRange ? std::min((r1 - r0) * 0.01, 0.1 * gTolerance) : 0.1 * gTolerance;
        GeoVec3 foot = curve.PointAt(candidate);
        double f = GeoVec3Dot(curve.TangentAt(candidate), point - foot);
        for (int refinement = 0; std::fabs(f) > tol && refinement < options.refinementLimit; ++refinement) {
            const double g = GeoVec3Dot(curve.TangentAt(candidate + h), point - curve.PointAt(candidate + h));
            // Nearly equal values would make the division below blow up.
            if (std::fabs(f - g) <= GeoLengthFloor())
                break;
            // Zero of the straight line through f and g: with f = 2, g = 1.5 and h = 0.1 the
            // candidate moves by +0.4.
            candidate -= f * h / (g - f);
            foot = curve.PointAt(candidate);
            f = GeoVec3Dot(curve.TangentAt(candidate), point - foot);
        }
        // The steps may run to a farther foot or stop unsettled, so the sample stays unless the
        // refined point is strictly nearer.
        if (GeoVec3Distance(point, foot) < bestDistance)
            best = candidate;
    }

    const double result = best < t0 ? t0 : std::min(t1, best);
    seed = curve.PointAt(result);
    return result;
}
