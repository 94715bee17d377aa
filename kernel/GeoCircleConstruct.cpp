// Circles from points and tangency conditions: the circumcentre, the three-point and
// centre-start circles, and the fixed-point fits for circles touching picked segments.
#include "kernel/GeoCircleConstruct.h"

#include <array>
#include <cmath>
#include <cstddef>

#include "kernel/GeoGrd.h"
#include "kernel/GeoSeg.h"

namespace {

constexpr int kMaxFitIterations = 21;

// The all-zero circle the tangency constructions start from: every field is overwritten.
GeoKrs ZeroCircle() {
    GeoKrs circle(gOrigin, gZeroVector, gZeroVector);
    circle.radius = 0.0;
    circle.center = gOrigin;
    circle.normal = gZeroVector;
    circle.startVector = gZeroVector;
    return circle;
}

// One touching condition of a fit: the segment and the caller's pick, which becomes the
// touching point.
struct Touch {
    const GeoSeg* segment;
    GeoVec3* point;
};

// The fixed-point iteration shared by all tangency fits. Each pick is moved onto its segment;
// then the centre is the circumcentre of the current points (centreOf) and is projected back
// onto every segment, the previous touching point choosing between the two feet of a circle
// (ProjectPointInRange). It stops once no point moved by more than 0.1 gTolerance, or after
// 21 rounds with the last values. Returns the last centre. A round whose points are
// collinear gives gUndefinedPoint as the centre; the projection then lands on a segment end
// and the next round may recover.
template <std::size_t N, typename CentreOf>
GeoVec3 SettleTouchingPoints(const std::array<Touch, N>& touches, CentreOf centreOf) {
    for (const Touch& touch : touches)
        *touch.point = touch.segment->NearestPoint(*touch.point);
    GeoVec3 centre = gUndefinedPoint;
    for (int iteration = 0; iteration < kMaxFitIterations; ++iteration) {
        centre = centreOf();
        bool settled = true;
        for (const Touch& touch : touches) {
            const GeoVec3 previous = *touch.point;
            touch.segment->ProjectPointInRange(centre, *touch.point);
            if (GeoVec3Distance(*touch.point, previous) > 0.1 * gTolerance)
                settled = false;
        }
        if (settled)
            break;
    }
    return centre;
}

// The unit normal of a circle about `centre` through `start` and `second`; `third` stands in
// for `second` when the first two are in line with the centre (a half circle).
GeoVec3 PlaneNormal(const GeoVec3& centre, const GeoVec3& start, const GeoVec3& second,
                    const GeoVec3& third) {
    GeoVec3 normal = GeoVec3Cross(start - centre, second - centre);
    if (GeoVec3NearlyEqual(normal, gZeroVector))
        normal = GeoVec3Cross(start - centre, third - centre);
    return GeoVec3Normalized(normal);
}

// Negates the normal when `second` comes after `third` on the circle, so that a walk from
// the start point meets them in the given order.
void OrientThrough(GeoKrs& circle, const GeoVec3& second, const GeoVec3& third) {
    if (circle.ClosestParameter(second) > circle.ClosestParameter(third))
        circle.normal = -circle.normal;
}

} // namespace

GeoVec3 GeoCircumcenter(const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& p3) {
    if (GeoPointsCollinear(p1, p2, p3))
        return gUndefinedPoint;
    const GeoVec3 side12 = p2 - p1;
    const GeoVec3 side23 = p3 - p2;
    // The plane normal, scaled up so that the bisector directions of tiny triangles are not
    // mistaken for zero vectors by the line constructor.
    const GeoVec3 normal = 1e8 * GeoVec3Cross(side12, side23);
    const GeoGrd bisector12(GeoVec3Midpoint(p1, p2), GeoVec3Cross(normal, side12));
    const GeoGrd bisector23(GeoVec3Midpoint(p2, p3), GeoVec3Cross(normal, side23));
    return bisector12.IntersectionWith(bisector23);
}

GeoKrs GeoKrsFromThreePoints(const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& p3) {
    GeoKrs circle = ZeroCircle();
    if (GeoPointsCollinear(p1, p2, p3)) {
        circle.center = gUndefinedPoint;
        return circle;
    }
    circle.normal = GeoVec3Normalized(1e8 * GeoVec3Cross(p2 - p1, p3 - p2));
    circle.center = GeoCircumcenter(p1, p2, p3);
    circle.startVector = p1 - circle.center;
    circle.radius = GeoVec3Length(circle.startVector);
    OrientThrough(circle, p2, p3);
    return circle;
}

GeoKrs GeoKrsFromCenterStartDir(const GeoVec3& c, const GeoVec3& p, const GeoVec3& q, const GeoVec3& v) {
    GeoKrs circle = ZeroCircle();
    circle.center = c;
    circle.startVector = p - c;
    circle.normal = GeoVec3Normalized(GeoVec3Cross(p - c, q - c));
    const double side = GeoVec3Dot(circle.normal, v);
    if (std::abs(side) < gTolerance) {
        // q on the line through c and p (or a plane perpendicular to v): the reference normal
        // alone fixes the plane and the sense. It is normalised so that the circle keeps a
        // unit normal whatever length the caller gave it.
        circle.normal = GeoVec3Normalized(v);
    } else if (side < 0.0) {
        circle.normal = -circle.normal;
    }
    circle.radius = GeoVec3Length(circle.startVector);
    return circle;
}

void GeoKrsFitTwoPointsTangent(GeoKrs& circle, const GeoVec3& a, const GeoVec3& b, const GeoSeg& segment,
                               GeoVec3& pickC) {
    const std::array<Touch, 1> touches{Touch{&segment, &pickC}};
    const GeoVec3 centre = SettleTouchingPoints(touches, [&] { return GeoCircumcenter(a, b, pickC); });
    circle.center = centre;
    circle.startVector = a - centre;
    circle.normal = PlaneNormal(centre, a, b, pickC);
    circle.radius = GeoVec3Length(a - centre);
}

void GeoKrsFitTwoTangentsPoint(GeoKrs& circle, const GeoVec3& q, const GeoSeg& segment1, GeoVec3& pick1,
                               const GeoSeg& segment2, GeoVec3& pick2) {
    const std::array<Touch, 2> touches{Touch{&segment1, &pick1}, Touch{&segment2, &pick2}};
    const GeoVec3 centre = SettleTouchingPoints(touches, [&] { return GeoCircumcenter(q, pick1, pick2); });
    circle.center = centre;
    circle.startVector = q - centre;
    circle.normal = PlaneNormal(centre, q, pick1, pick2);
    circle.radius = GeoVec3Length(q - centre);
}

GeoKrs GeoKrsTwoPointsTangentEnd(const GeoVec3& a, const GeoVec3& b, const GeoSeg& segment, GeoVec3& pickC) {
    GeoKrs circle = ZeroCircle();
    GeoKrsFitTwoPointsTangent(circle, a, b, segment, pickC);
    OrientThrough(circle, b, pickC);
    return circle;
}

GeoKrs GeoKrsTwoPointsTangentMid(const GeoVec3& a, const GeoSeg& segment, GeoVec3& pickB, const GeoVec3& c) {
    GeoKrs circle = ZeroCircle();
    GeoKrsFitTwoPointsTangent(circle, a, c, segment, pickB);
    OrientThrough(circle, pickB, c);
    return circle;
}

GeoKrs GeoKrsTangentStartTwoPoints(const GeoSeg& segment, GeoVec3& pickT, const GeoVec3& b,
                                   const GeoVec3& c) {
    GeoKrs circle = ZeroCircle();
    GeoKrsFitTwoPointsTangent(circle, b, c, segment, pickT);
    // Start at the touching point; the radius stays the distance of b from the centre.
    circle.startVector = pickT - circle.center;
    OrientThrough(circle, b, c);
    return circle;
}

GeoKrs GeoKrsTwoTangentsPoint(const GeoSeg& segment1, GeoVec3& pick1, const GeoSeg& segment2, GeoVec3& pick2,
                              const GeoVec3& q) {
    GeoKrs circle = ZeroCircle();
    GeoKrsFitTwoTangentsPoint(circle, q, segment1, pick1, segment2, pick2);
    circle.startVector = pick1 - circle.center;
    OrientThrough(circle, pick2, q);
    return circle;
}

GeoKrs GeoKrsThreeTangents(const GeoSeg& segment1, GeoVec3& pick1, const GeoSeg& segment2, GeoVec3& pick2,
                           const GeoSeg& segment3, GeoVec3& pick3) {
    const std::array<Touch, 3> touches{Touch{&segment1, &pick1}, Touch{&segment2, &pick2},
                                       Touch{&segment3, &pick3}};
    const GeoVec3 centre =
        SettleTouchingPoints(touches, [&] { return GeoCircumcenter(pick1, pick2, pick3); });
    GeoKrs circle = ZeroCircle();
    circle.center = centre;
    circle.startVector = pick1 - centre;
    circle.normal = PlaneNormal(centre, pick1, pick2, pick3);
    circle.radius = GeoVec3Length(circle.startVector);
    OrientThrough(circle, pick2, pick3);
    return circle;
}
