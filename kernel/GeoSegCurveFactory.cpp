// Ellipse, helix and involute segment factories, the tangent helix, ramps of flat segments and
// the whole circle of an arc.
#include "kernel/GeoSegCurveFactory.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "kernel/GeoEll.h"
#include "kernel/GeoEvo.h"
#include "kernel/GeoHlx.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"

double gArcFitTolerance = 0.01;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

GeoVec3 AtHeight(const GeoVec3& p, double z) {
    return {p.x, p.y, z};
}

// A circle or helix about a vertical axis, lifted so that it runs from z0 to z1 (Algorithms of
// the ramp): a helix, or at equal heights a flat arc (a flat full circle when the segment
// covers a whole turn, whose start and end points coincide).
GeoSeg RampAboutVerticalAxis(const GeoSeg& segment, const GeoVec3& normal, double z0, double z1) {
    const GeoVec3 start = AtHeight(segment.StartPoint(), z0);
    GeoVec3 end = AtHeight(segment.EndPoint(), z1);
    const GeoVec3 centre = AtHeight(segment.Center(), z0);
    const double rise = GeoSignTol(normal.z) * (z1 - z0);
    const double length = segment.Length();
    const double radius = segment.Radius();
    const double pitch = rise / (length / (radius * kTwoPi));
    if (std::fabs(pitch) >= GeoFineTolerance())
        return GeoSegMakeHelix(centre, normal, start, pitch, rise);
    if (length >= kTwoPi * radius - GeoFineTolerance())
        return GeoSegMakeCircleCenterNormalStart(centre, normal, start - centre);
    return GeoSegMakeArcCenterStartEndSnap(centre, start, end, normal);
}

} // namespace

// ---- Ellipses --------------------------------------------------------------------------------

GeoSeg GeoSegMakeEllipse(const GeoVec3& centre, const GeoVec3& majorPoint, const GeoVec3& minorPoint,
                         const GeoVec3& normal) {
    auto ellipse = std::make_unique<GeoEll>(centre, majorPoint, minorPoint, normal);
    const double period = ellipse->Period();
    return GeoSeg(0.0, period, std::move(ellipse));
}

GeoSeg GeoSegMakeEllipseXY(double cx, double cy, double phi, double a, double b) {
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    return GeoSegMakeEllipse({cx, cy, 0.0}, {cx + a * c, cy + a * s, 0.0}, {cx - b * s, cy + b * c, 0.0},
                             gUnitZ);
}

GeoSeg GeoSegMakeEllipseAt(const GeoVec3& centre, double phi, double a, double b) {
    return GeoSegMakeEllipseXY(centre.x, centre.y, phi, a, b);
}

GeoSeg GeoSegMakeEllipseArcXY(double cx, double cy, double phi, double a, double b, double d, double u0,
                              double u1) {
    const GeoSeg whole = GeoSegMakeEllipseXY(cx, cy, phi, a, b);
    const GeoEll offsetCopy(static_cast<const GeoEll&>(*whole.curve), d);
    return GeoSeg(u0, u1, offsetCopy);
}

// ---- Helices ---------------------------------------------------------------------------------

GeoSeg GeoSegMakeHelix(const GeoVec3& p, const GeoVec3& d, const GeoVec3& s, double pitch, double rise) {
    if (std::fabs(pitch) < GeoFineTolerance())
        return GeoSegMakeCircleCenterNormalStart(p, d, s - p);
    GeoHlx helix(p, d, s, pitch);
    // The length of the projection that climbs `rise`: rise / pitch turns of 2 pi r each.
    const double length = helix.Radius() * (rise / pitch * kTwoPi);
    if (length > 0.0)
        return GeoSeg(0.0, length, helix);
    // Climbing against the turning sense: the helix starts `length` back and ends at s.
    helix.MoveStartTo(length);
    return GeoSeg(0.0, -length, helix);
}

GeoSeg GeoSegMakeTangentHelix(const GeoVec3& s, const GeoVec3& d, const GeoVec3& e) {
    const GeoVec3 flatEnd = GeoPlaneProjectPoint(GeoPlaneFromPointNormal(s, gUnitZ), e);
    GeoSeg arc = GeoSegMakeArcStartDirEnd(s, d, flatEnd);
    if (GeoIsStraightType(arc.CurveType()))
        return GeoSegMakeLine(s, e);
    const GeoVec3 normal = arc.CarrierPlane().normal;
    const double rise = GeoVec3Dot(normal, e - flatEnd);
    if (std::fabs(rise) < GeoFineTolerance())
        return arc;
    const double length = arc.Length();
    const double pitch = std::fabs(length) < GeoFineTolerance() ? 0.0 : arc.Radius() * kTwoPi * rise / length;
    return GeoSegMakeHelix(arc.Center(), normal, s, pitch, rise);
}

// ---- Involutes -------------------------------------------------------------------------------

GeoSeg GeoSegMakeInvolute(const GeoVec3& centre, const GeoVec3& normal, const GeoVec3& startVector,
                          double start, double end, double k, double L) {
    const GeoEvo involute(centre, normal, startVector, k, L, 0.0);
    return GeoSeg(start, end, involute);
}

// ---- Ramps and whole circles -----------------------------------------------------------------

GeoSeg GeoSegMakeRamp(const GeoSeg& segment, double z0, double z1) {
    if (!segment.IsValid())
        return GeoSeg();
    if (std::fabs(segment.t1 - segment.t0) < GeoFineTolerance()) {
        const GeoVec3 start = segment.StartPoint();
        return GeoSegMakeLine(AtHeight(start, z0), AtHeight(start, z1));
    }

    const int type = segment.CurveType();
    if (GeoIsStraightType(type))
        return GeoSegMakeLine(AtHeight(segment.StartPoint(), z0), AtHeight(segment.EndPoint(), z1));

    if (type == CURVE_CIRCLE || type == CURVE_HELIX) {
        const GeoVec3 normal = segment.CarrierPlane().normal;
        if (GeoVec3IsParallel(normal, gUnitZ))
            return RampAboutVerticalAxis(segment, normal, z0, z1);
        return GeoSegMakeRamp(segment.ToPolyline(), z0, z1);
    }

    if (type == CURVE_COMPOUND) {
        const int count = segment.PieceCount();
        if (count == 0)
            return GeoSeg();
        if (count == 1)
            return GeoSegMakeRamp(segment.PieceByIndex(0), z0, z1);
        // The height difference is shared out by the parameter span of each piece.
        std::vector<GeoSeg> pieces = segment.ExplodeOneLevel();
        const double rise = z1 - z0;
        const double span = segment.t1 - segment.t0;
        double z = z0;
        for (GeoSeg& piece : pieces) {
            const double next = z + rise * (piece.t1 - piece.t0) / span;
            piece = GeoSegMakeRamp(piece, z, next);
            z = next;
        }
        return GeoSegMakeCompound(pieces);
    }

    // Free-form curves (ellipse, cubic, Bezier, involute, NURBS): first replaced by lines and
    // arcs within the arc-fit tolerance, which ramp piece by piece. The approximation holds
    // only lines, arcs and compounds of them, so this recursion ends there.
    const GeoSeg approximation = GeoSegApproximateArcs(segment, gArcFitTolerance);
    const int approximationType = approximation.CurveType();
    if (approximationType != CURVE_COMPOUND && approximationType != CURVE_CIRCLE &&
        !GeoIsStraightType(approximationType))
        return GeoSeg();
    return GeoSegMakeRamp(approximation, z0, z1);
}

GeoSeg GeoSegWholeCircle(const GeoSeg& segment) {
    const GeoKrv& curve = segment.Curve();
    if (curve.TypeCode() != CURVE_CIRCLE)
        return GeoSeg();
    return GeoSeg(0.0, curve.Period(), curve);
}
