// Line, circle and arc segment factories, the reversed copy, the parallel on the side of a
// point and the axis-parallel rectangle.
#include "kernel/GeoSegFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

#include "kernel/GeoCircleConstruct.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegCompound.h"

double gParallelDistance = 0.0;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Half the extent of the quasi-infinite line: far beyond any drawing, yet well inside the
// parameter range a segment accepts as valid.
constexpr double kInfiniteLineHalfLength = 20000.0;

bool IsZeroVector(const GeoVec3& v) {
    return GeoVec3NearlyEqual(v, gZeroVector);
}

// A full circle on the given curve: [0, 2 pi radius] with the radius the circle holds.
GeoSeg FullCircle(const GeoKrs& circle) {
    return GeoSeg(0.0, kTwoPi * circle.radius, std::make_unique<GeoKrs>(circle));
}

// The arc from the circle's start point to the point of `end` (its parameter on the circle).
GeoSeg ArcToPoint(const GeoKrs& circle, const GeoVec3& end) {
    return GeoSeg(0.0, circle.ClosestParameter(end), std::make_unique<GeoKrs>(circle));
}

} // namespace

// ---- Straight lines ------------------------------------------------------------------------

GeoSeg GeoSegMakeLine(const GeoVec3& p, const GeoVec3& q) {
    auto line = std::make_unique<GeoGrd>(GeoGrd::ThroughPoints(p, q));
    const double end = line->ClosestParameter(q);
    return GeoSeg(0.0, end, std::move(line));
}

GeoSeg GeoSegMakeLineXY(double x1, double y1, double x2, double y2) {
    return GeoSegMakeLine(GeoVec3(x1, y1, 0.0), GeoVec3(x2, y2, 0.0));
}

GeoSeg GeoSegMakeLineByVector(const GeoVec3& p, const GeoVec3& v) {
    auto line = std::make_unique<GeoGrd>(p, v);
    const double end = line->ClosestParameter(p + v);
    return GeoSeg(0.0, end, std::move(line));
}

GeoSeg GeoSegMakeInfiniteLine(const GeoVec3& p, const GeoVec3& d) {
    if (IsZeroVector(d))
        return GeoSeg();
    // The start is negative and a line is open, so the interval rule keeps the interval and
    // parameter 0 stays at p.
    return GeoSeg(-kInfiniteLineHalfLength, kInfiniteLineHalfLength, std::make_unique<GeoGrd>(p, d));
}

GeoSeg GeoSegMakeInfiniteLine2P(const GeoVec3& p, const GeoVec3& q) {
    if (GeoVec3Equal(p, q))
        return GeoSeg();
    return GeoSeg(-kInfiniteLineHalfLength, kInfiniteLineHalfLength,
                  std::make_unique<GeoGrd>(GeoGrd::ThroughPoints(p, q)));
}

GeoSeg GeoSegMakePerpendicularBisector(const GeoVec3& p, const GeoVec3& q) {
    return GeoSegMakeInfiniteLine(GeoVec3Midpoint(p, q), GeoVec3Cross(q - p, gUnitZ));
}

GeoSeg GeoSegMakeShortestLine(const GeoSeg& a, const GeoSeg& b) {
    GeoVec3 onA = gUndefinedPoint;
    GeoVec3 onB = gUndefinedPoint;
    a.Curve().ClosestPointsToCurve(a.t0, a.t1, b.Curve(), b.t0, b.t1, onA, onB);
    return GeoSegMakeLine(onA, onB);
}

GeoSeg GeoSegMakeTangentLine(const GeoSeg& a, GeoVec3& pickA, const GeoSeg& b, GeoVec3& pickB) {
    a.CommonTangentPoints(pickA, b, pickB);
    return GeoSegMakeLine(pickA, pickB);
}

GeoSeg GeoSegMakeParallelDefault(const GeoSeg& segment, const GeoVec3& sidePoint) {
    return GeoSegMakeParallel(segment, gParallelDistance, sidePoint);
}

GeoVec3 GeoSegNearestPointOf(const GeoVec3& point, const GeoSeg& segment) {
    return segment.NearestPoint(point);
}

// ---- Full circles --------------------------------------------------------------------------

GeoSeg GeoSegMakeCircle(const GeoVec3& c, double r) {
    // The start vector carries the sign of r; the interval [0, 2 pi r] is negative for a
    // negative r, so the interval rule reverses the circle.
    auto circle = std::make_unique<GeoKrs>(c, gUnitZ, GeoVec3(r, 0.0, 0.0));
    return GeoSeg(0.0, kTwoPi * r, std::move(circle));
}

GeoSeg GeoSegMakeCircleXY(double cx, double cy, double r) {
    return GeoSegMakeCircle(GeoVec3(cx, cy, 0.0), r);
}

GeoSeg GeoSegMakeCircleRadius(const GeoVec3& c, double r) {
    if (std::abs(r) < GeoFineTolerance())
        return GeoSeg();
    return FullCircle(GeoKrs(c, gUnitZ, r * gUnitX));
}

GeoSeg GeoSegMakeCircleCenterPoint(const GeoVec3& c, const GeoVec3& p) {
    if (GeoVec3Equal(c, p))
        return GeoSeg();
    return FullCircle(GeoKrs(c, gUnitZ, p - c));
}

GeoSeg GeoSegMakeCircleCenterPointNormal(const GeoVec3& c, const GeoVec3& p, const GeoVec3& n) {
    if (GeoVec3Equal(c, p) || IsZeroVector(n))
        return GeoSeg();
    return FullCircle(GeoKrs(c, n, p - c));
}

GeoSeg GeoSegMakeCircleCenterNormalStart(const GeoVec3& c, const GeoVec3& n, const GeoVec3& s) {
    if (IsZeroVector(n) || IsZeroVector(s))
        return GeoSeg();
    return FullCircle(GeoKrs(c, n, s));
}

GeoSeg GeoSegMakeCircleDiameter(const GeoVec3& p, const GeoVec3& q) {
    const GeoVec3 centre = GeoVec3Midpoint(p, q);
    return GeoSegMakeCircleCenterNormalStart(centre, gUnitZ, p - centre);
}

GeoSeg GeoSegMakeCircle3P(const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& p3) {
    // Caught here: the constructor would leave an undefined centre for collinear points.
    if (GeoPointsCollinear(p1, p2, p3))
        return GeoSegMakeInfiniteLine2P(p1, p3);
    return FullCircle(GeoKrsFromThreePoints(p1, p2, p3));
}

GeoSeg GeoSegMakeCircleTan3(const GeoSeg& segment1, GeoVec3& pick1, const GeoSeg& segment2, GeoVec3& pick2,
                            const GeoSeg& segment3, GeoVec3& pick3) {
    return FullCircle(GeoKrsThreeTangents(segment1, pick1, segment2, pick2, segment3, pick3));
}

GeoSeg GeoSegMakeCircleTan2P(const GeoSeg& segment1, GeoVec3& pick1, const GeoSeg& segment2, GeoVec3& pick2,
                             const GeoVec3& point) {
    return FullCircle(GeoKrsTwoTangentsPoint(segment1, pick1, segment2, pick2, point));
}

GeoSeg GeoSegMakeCircleTanStart2P(const GeoSeg& segment, GeoVec3& pick, const GeoVec3& b, const GeoVec3& c) {
    return FullCircle(GeoKrsTangentStartTwoPoints(segment, pick, b, c));
}

GeoSeg GeoSegMakeCircleTanMid(const GeoVec3& a, const GeoSeg& segment, GeoVec3& pick, const GeoVec3& c) {
    return FullCircle(GeoKrsTwoPointsTangentMid(a, segment, pick, c));
}

GeoSeg GeoSegMakeCircleTanEnd(const GeoVec3& a, const GeoVec3& b, const GeoSeg& segment, GeoVec3& pick) {
    return FullCircle(GeoKrsTwoPointsTangentEnd(a, b, segment, pick));
}

// ---- Arcs ----------------------------------------------------------------------------------

GeoSeg GeoSegMakeArc(const GeoVec3& c, double r, double a0, double a1) {
    // The circle is closed, so the interval rule re-bases it at r a0 and reverses it when
    // r a0 > r a1 (a0 > a1 for a positive radius, a0 < a1 for a negative one).
    auto circle = std::make_unique<GeoKrs>(c, gUnitZ, GeoVec3(r, 0.0, 0.0));
    return GeoSeg(r * a0, r * a1, std::move(circle));
}

GeoSeg GeoSegMakeArcXY(double cx, double cy, double r, double a0, double a1) {
    return GeoSegMakeArc(GeoVec3(cx, cy, 0.0), r, a0, a1);
}

GeoSeg GeoSegMakeArc3P(const GeoVec3& p1, const GeoVec3& p2, const GeoVec3& p3) {
    if (GeoVec3IsParallel(p3 - p2, p1 - p2))
        return GeoSegMakeLine(p1, p3);
    return ArcToPoint(GeoKrsFromThreePoints(p1, p2, p3), p3);
}

GeoSeg GeoSegMakeArcCenterStartEnd(const GeoVec3& c, const GeoVec3& s, const GeoVec3& e, const GeoVec3& v) {
    const GeoKrs circle = GeoKrsFromCenterStartDir(c, s, e, v);
    return GeoSeg(circle.ClosestParameter(s), circle.ClosestParameter(e), std::make_unique<GeoKrs>(circle));
}

GeoSeg GeoSegMakeArcCenterStartEndSnap(const GeoVec3& c, const GeoVec3& s, GeoVec3& e, const GeoVec3& v) {
    const GeoKrs circle = GeoKrsFromCenterStartDir(c, s, e, v);
    e = circle.ClosestPoint(e);
    return GeoSeg(circle.ClosestParameter(s), circle.ClosestParameter(e), std::make_unique<GeoKrs>(circle));
}

GeoSeg GeoSegMakeArcTan3(const GeoSeg& segment1, GeoVec3& pick1, const GeoSeg& segment2, GeoVec3& pick2,
                         const GeoSeg& segment3, GeoVec3& pick3) {
    const GeoKrs circle = GeoKrsThreeTangents(segment1, pick1, segment2, pick2, segment3, pick3);
    return ArcToPoint(circle, pick3);
}

GeoSeg GeoSegMakeArcTan2P(const GeoSeg& segment1, GeoVec3& pick1, const GeoSeg& segment2, GeoVec3& pick2,
                          const GeoVec3& point) {
    const GeoKrs circle = GeoKrsTwoTangentsPoint(segment1, pick1, segment2, pick2, point);
    return ArcToPoint(circle, point);
}

GeoSeg GeoSegMakeArcTanStart2P(const GeoSeg& segment, GeoVec3& pick, const GeoVec3& b, const GeoVec3& c) {
    return ArcToPoint(GeoKrsTangentStartTwoPoints(segment, pick, b, c), c);
}

GeoSeg GeoSegMakeArcTanMid(const GeoVec3& a, const GeoSeg& segment, GeoVec3& pick, const GeoVec3& c) {
    return ArcToPoint(GeoKrsTwoPointsTangentMid(a, segment, pick, c), c);
}

GeoSeg GeoSegMakeArcStartDirEnd(const GeoVec3& s, const GeoVec3& d, const GeoVec3& e) {
    const GeoVec3 along = GeoVec3Normalized(d);
    const GeoVec3 chord = GeoVec3Normalized(e - s);
    // The arc's plane normal: a left turn about +Z when e lies left of d.
    const GeoVec3 normal = GeoVec3Cross(along, chord);
    if (IsZeroVector(normal))
        return GeoSegMakeLine(s, e);
    // The centre lies on the chord's bisector (in the arc's plane) and on the perpendicular
    // to the start direction through s. The unit chord and start directions are used, so a
    // short chord or a short d still gives well-defined line directions.
    const GeoGrd bisector(GeoVec3Midpoint(s, e), GeoVec3Cross(chord, normal));
    const GeoGrd radial(s, GeoVec3Cross(along, normal));
    const GeoVec3 centre = bisector.IntersectionWith(radial);
    GeoVec3 end = e;
    return GeoSegMakeArcCenterStartEndSnap(centre, s, end, normal);
}

GeoSeg GeoSegMakeArcFromTangent(const GeoVec3& s, const GeoVec3& e, const GeoVec3& d) {
    const GeoVec3 along = GeoVec3Normalized(d);
    const GeoVec3 chord = GeoVec3Normalized(e - s);
    const GeoVec3 normal = GeoVec3Cross(chord, along);
    if (IsZeroVector(normal))
        return GeoSegMakeLine(s, e);
    // The same construction with the direction given at the end point: the centre lies on
    // the bisector and on the perpendicular to d through e. No snapping: the healing of
    // imported contours relies on the arc ending where e projects.
    const GeoGrd bisector(GeoVec3Midpoint(s, e), GeoVec3Cross(chord, normal));
    const GeoGrd radial(e, GeoVec3Cross(along, normal));
    const GeoVec3 centre = bisector.IntersectionWith(radial);
    return GeoSegMakeArcCenterStartEnd(centre, s, e, normal);
}

GeoSeg GeoSegMakeTangentArcFrom(const GeoSeg& segment, const GeoVec3& e) {
    return GeoSegMakeArcStartDirEnd(segment.EndPoint(), segment.TangentAt(segment.t1), e);
}

// ---- Copies and other shapes ---------------------------------------------------------------

GeoSeg GeoSegReversed(const GeoSeg& segment) {
    GeoSeg reversed(segment);
    reversed.Reverse();
    return reversed;
}

GeoSeg GeoSegMakeParallel(const GeoSeg& segment, double d, const GeoVec3& point) {
    double start = segment.t0;
    double end = segment.t1;
    std::unique_ptr<GeoKrv> parallel = segment.Curve().OffsetTowardPoint(d, point, start, end);
    // A null curve gives the empty segment; otherwise the interval rule adopts the mapped
    // interval.
    return GeoSeg(start, end, std::move(parallel));
}

GeoSeg GeoSegMakeRectangle(const GeoVec3& corner1, const GeoVec3& corner2) {
    const double xmin = std::min(corner1.x, corner2.x);
    const double xmax = std::max(corner1.x, corner2.x);
    const double ymin = std::min(corner1.y, corner2.y);
    const double ymax = std::max(corner1.y, corner2.y);
    const std::array<GeoVec3, 5> corners{GeoVec3(xmin, ymin, 0.0), GeoVec3(xmax, ymin, 0.0),
                                         GeoVec3(xmax, ymax, 0.0), GeoVec3(xmin, ymax, 0.0),
                                         GeoVec3(xmin, ymin, 0.0)};
    return GeoSegMakePolylineChain(corners);
}
