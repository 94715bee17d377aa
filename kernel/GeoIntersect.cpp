// Closed-form crossings of straight lines and circles, the parameter solve of two crossing
// lines, and the point-on-curve test.
#include "kernel/GeoIntersect.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoPlane.h"

double GeoSolveLineParameter(const GeoVec3& u, const GeoVec3& v, const GeoVec3& w) {
    // w = s u + t v crossed with v gives w x v = s (u x v): any component of u x v that is
    // clearly non-zero yields s. z first, because drawings lie in z = 0 planes.
    const GeoVec3 c = GeoVec3Cross(u, v);
    const GeoVec3 e = GeoVec3Cross(w, v);
    const double fine = GeoFineTolerance();
    if (std::fabs(c.z) > fine)
        return e.z / c.z;
    if (std::fabs(c.x) > fine)
        return e.x / c.x;
    if (std::fabs(c.y) > fine)
        return e.y / c.y;
    return 1e10;
}

namespace {

// Stores one crossing of a line and a circle at the given line parameter.
void AddLineCircleHit(GeoLineCircleHits& hits, const GeoGrd& line, const GeoKrs& circle, double lineParam) {
    const GeoVec3 point = line.PointAt(lineParam);
    const int index = hits.count++;
    hits.points[index] = point;
    hits.lineParams[index] = lineParam;
    hits.circleParams[index] = circle.ClosestParameter(point);
}

// The crossings of the line with the circle in ascending line parameter.
GeoLineCircleHits LineCircleCrossings(const GeoGrd& line, const GeoKrs& circle) {
    GeoLineCircleHits hits;
    const double fine = GeoFineTolerance();
    const double radius = circle.radius;
    const GeoVec3& centre = circle.center;

    if (std::fabs(GeoVec3Dot(line.direction, circle.normal)) >= fine) {
        // The line pierces the circle's plane in one point, which is a crossing only when it
        // lies on the circle.
        const GeoVec3 pierce = GeoPlaneIntersectLine(GeoPlaneFromPointNormal(centre, circle.normal), line);
        if (GeoVec3IsValid(pierce) && std::fabs(GeoVec3Distance(pierce, centre) - radius) < fine) {
            hits.points[0] = pierce;
            hits.lineParams[0] = line.ClosestParameter(pierce);
            hits.circleParams[0] = circle.ClosestParameter(pierce);
            hits.count = 1;
        }
        return hits;
    }

    // The line runs parallel to the plane. Work from the foot of the centre on the line.
    const double footParam = line.ClosestParameter(centre);
    const GeoVec3 foot = line.PointAt(footParam);
    // A parallel line above or below the plane passes the circle by, even when it passes
    // within the radius of the centre (it would only meet the sphere through the circle).
    const double height = std::fabs(GeoVec3Dot(foot - centre, GeoVec3Normalized(circle.normal)));
    if (height >= gTolerance)
        return hits;
    const double offset = GeoVec3Distance(foot, centre);
    if (offset > radius + gTolerance + fine)
        return hits;
    if (std::fabs(offset - radius) < fine) {
        AddLineCircleHit(hits, line, circle, footParam);
        return hits;
    }
    // Half chord. A line passing just outside the circle (by up to gTolerance + fine) has a
    // negative or tiny square here and yields its foot point twice.
    const double square = radius * radius - offset * offset;
    const double halfChord = square <= GeoLengthFloor() ? 0.0 : std::sqrt(square);
    AddLineCircleHit(hits, line, circle, footParam - halfChord);
    AddLineCircleHit(hits, line, circle, footParam + halfChord);
    return hits;
}

// Wraps a parameter once into [-margin, period + margin].
double WrapOnce(double t, double period, double margin) {
    if (t < -margin)
        t += period;
    if (t > period + margin)
        t -= period;
    return t;
}

// Crossings of two circles whose normals are parallel or opposite.
GeoCircleCircleHits CoplanarCircleCrossings(const GeoKrs& c1, const GeoKrs& c2) {
    GeoCircleCircleHits hits;
    const double fine = GeoFineTolerance();
    const GeoPlane plane1 = GeoPlaneFromPointNormal(c1.center, c1.normal);
    if (GeoPlaneDistanceToPoint(plane1, c2.center) >= fine)
        return hits; // parallel planes apart
    if (GeoVec3Equal(c1.center, c2.center))
        return hits; // concentric: no point or the whole circle

    const double r1 = c1.radius;
    const double r2 = c2.radius;
    const GeoVec3 toCentre2 = c2.center - c1.center;
    const double distance = std::sqrt(GeoVec3Dot(toCentre2, toCentre2));
    const GeoVec3 axis = toCentre2 * (1.0 / distance);

    if (std::fabs(r1 + r2 - distance) < fine) {
        // Touching from outside: the point on the centre line.
        const GeoVec3 point = c1.center + axis * r1;
        hits.points[0] = point;
        hits.params1[0] = c1.ClosestParameter(point);
        hits.params2[0] = c2.ClosestParameter(point);
        hits.count = 1;
        return hits;
    }
    if (r1 + r2 < distance - fine || std::fabs(r1 - r2) > distance + fine)
        return hits; // apart, or one inside the other
    if (std::fabs(r1) < fine)
        return hits; // a point circle that does not touch the other (the law below divides by r1)

    // Law of cosines in the triangle C1, C2, X: the half-angle at C1 between the centre line
    // and the crossing points, cos(alpha) = (r1^2 + d^2 - r2^2) / (2 r1 d).
    const double alpha = GeoAcosClamped((distance / r1 + r1 / distance - r2 * r2 / (r1 * distance)) * 0.5);
    const double towardCentre2 = c1.ClosestParameter(c1.center + axis * r1);
    const double period = 2.0 * std::numbers::pi * r1;
    double params[2] = {WrapOnce(towardCentre2 - alpha * r1, period, fine),
                        WrapOnce(towardCentre2 + alpha * r1, period, fine)};
    if (params[0] > params[1])
        std::swap(params[0], params[1]);
    for (int i = 0; i < 2; ++i) {
        const GeoVec3 point = c1.PointAt(params[i]);
        hits.points[i] = point;
        hits.params1[i] = params[i];
        hits.params2[i] = c2.ClosestParameter(point);
    }
    hits.count = 2;
    return hits;
}

// Crossings of two circles in planes that meet: both circles cross the common line of the
// planes, and the circles meet where their crossings with that line coincide.
GeoCircleCircleHits SkewCircleCrossings(const GeoKrs& c1, const GeoKrs& c2) {
    GeoCircleCircleHits hits;
    const GeoGrd common = GeoPlaneIntersectPlane(GeoPlaneFromPointNormal(c1.center, c1.normal),
                                                 GeoPlaneFromPointNormal(c2.center, c2.normal));
    if (!GeoVec3IsValid(common.origin))
        return hits;
    const GeoLineCircleHits on1 = GeoLineCircleIntersect(common, c1);
    if (on1.count == 0)
        return hits;
    const GeoLineCircleHits on2 = GeoLineCircleIntersect(common, c2);
    const double fine = GeoFineTolerance();
    // Each agreeing pair keeps the point of c1 once. A line touching both circles can give a
    // two-fold point on each, so the pairs are capped at the two places of the result.
    for (int i = 0; i < on1.count; ++i) {
        for (int j = 0; j < on2.count && hits.count < 2; ++j) {
            if (std::fabs(on1.lineParams[i] - on2.lineParams[j]) >= fine)
                continue;
            const GeoVec3 point = on1.points[i];
            hits.points[hits.count] = point;
            hits.params1[hits.count] = c1.ClosestParameter(point);
            hits.params2[hits.count] = c2.ClosestParameter(point);
            ++hits.count;
        }
    }
    return hits;
}

} // namespace

GeoLineCircleHits GeoLineCircleIntersect(const GeoGrd& line, const GeoKrs& circle) {
    GeoLineCircleHits hits = LineCircleCrossings(line, circle);
    if (hits.count == 2 && hits.circleParams[1] < hits.circleParams[0]) {
        std::swap(hits.points[0], hits.points[1]);
        std::swap(hits.lineParams[0], hits.lineParams[1]);
        std::swap(hits.circleParams[0], hits.circleParams[1]);
    }
    return hits;
}

GeoLineCircleHits GeoLineCircleIntersectByLine(const GeoGrd& line, const GeoKrs& circle) {
    return LineCircleCrossings(line, circle);
}

GeoCircleCircleHits GeoCircleCircleIntersect(const GeoKrs& c1, const GeoKrs& c2) {
    if (c1.IsSameCurve(c2))
        return {};
    if (GeoVec3IsParallel(c1.normal, c2.normal))
        return CoplanarCircleCrossings(c1, c2);
    return SkewCircleCrossings(c1, c2);
}

bool GeoVec3OnCurve(const GeoVec3& point, const GeoKrv& curve) {
    if (curve.TypeCode() == CURVE_STRAIGHT)
        return curve.DistanceTo(point) < GeoFineTolerance();
    return GeoVec3Distance(point, curve.ClosestPoint(point)) < GeoFineTolerance();
}
