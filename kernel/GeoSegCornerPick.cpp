// Corner operations between two picked segments: relief corner arc, chamfer with two lengths
// and fillet of a radius, with the settings of the interactive corner tools.
#include "kernel/GeoSegCornerPick.h"

#include <cmath>
#include <memory>

#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "kernel/GeoSegFactory.h"

double gCornerArcRadius = 5.0;
double gChamferLength = 1.0;
double gChamferSecondLength = 1.0;
double gFilletRadius = 5.0;

namespace {

// The common refusals of the three constructions.
bool CanBuildCorner(const GeoSeg& a, const GeoSeg& b) {
    return a.IsValid() && b.IsValid() && !a.Equals(b);
}

// The parameter range in which a segment's curve is searched: one period of a closed curve,
// the whole unbounded range of an open one (whose period reads 1e8).
struct SearchRange {
    double lo;
    double hi;
};

SearchRange WholeCurveRange(const GeoKrv& curve) {
    if (curve.IsClosed())
        return {0.0, curve.Period()};
    return {-gInfinite, gInfinite};
}

// Keeps the part of the segment on the far side of the cut parameter from the corner
// parameter: the part before the cut when the corner lies beyond it, else the part after it.
void KeepAwayFromCorner(GeoSeg& segment, double cornerParameter, double cut) {
    if (cornerParameter > cut)
        segment.SetInterval(segment.t0, cut);
    else
        segment.SetInterval(cut, segment.t1);
}

// On a closed curve a corner parameter beyond the segment's end may belong before its start:
// when the segment's end lies farther from the reference than its start, the curve's origin is
// moved to the corner (keeping the segment's points), so that the corner reads as parameter 0,
// before the segment.
void MoveOriginToCornerBehind(GeoSeg& segment, double& cornerParameter, const GeoVec3& reference) {
    if (!segment.Curve().IsClosed() || !(cornerParameter > segment.t1))
        return;
    if (GeoVec3Distance(segment.EndPoint(), reference) > GeoVec3Distance(segment.StartPoint(), reference)) {
        segment.ShiftCurveOrigin(cornerParameter);
        cornerParameter = 0.0;
    }
}

} // namespace

GeoSeg GeoSegMakeCornerArcBetween(GeoSeg& a, GeoVec3& pickA, GeoSeg& b, GeoVec3& pickB) {
    const double radius = gCornerArcRadius;
    if (!CanBuildCorner(a, b) || std::fabs(radius) < GeoFineTolerance())
        return GeoSeg();

    GeoSeg extendedA(a);
    GeoSeg extendedB(b);
    extendedA.ExtendBothEnds(gSearchRange);
    extendedB.ExtendBothEnds(gSearchRange);
    GeoVec3 guess = GeoVec3Midpoint(pickA, pickB);
    const GeoVec3 corner = extendedA.IntersectionPoint(extendedB, guess);
    if (!GeoVec3IsValid(corner))
        return GeoSeg();

    // Both directions point from the corner toward the picked parts.
    GeoVec3 directionA = a.TangentNearPoint(corner);
    GeoVec3 directionB = b.TangentNearPoint(corner);
    if (GeoVec3Dot(directionA, pickA - corner) < 0.0)
        directionA = -directionA;
    if (GeoVec3Dot(directionB, pickB - corner) < 0.0)
        directionB = -directionB;

    const GeoVec3 centre = corner + GeoVec3Normalized(directionA + directionB) * radius;
    const GeoSeg circle = GeoSegMakeCircleCenterPoint(centre, centre + (centre - corner));
    GeoVec3 guessA = corner + directionA * radius;
    GeoVec3 guessB = corner + directionB * radius;
    const GeoVec3 cutA = a.IntersectionPoint(circle, guessA);
    const GeoVec3 cutB = b.IntersectionPoint(circle, guessB);
    // A circle that misses a segment within its interval leaves no cut to trim to (the search
    // then finds nothing, or only the corner itself when the segment reaches it): nothing is
    // changed.
    auto isCut = [&corner](const GeoVec3& cut) { return GeoVec3IsValid(cut) && !GeoVec3Equal(cut, corner); };
    if (!isCut(cutA) || !isCut(cutB))
        return GeoSeg();
    pickA = cutA;
    pickB = cutB;

    // The part beyond the cut remains when the cut lies after the corner; otherwise (also for
    // a cut at the corner's own parameter) the part before it.
    auto keepPickedPart = [&corner](GeoSeg& segment, const GeoVec3& cut) {
        const double cornerParameter = segment.NearestParameter(corner);
        const double cutParameter = segment.NearestParameter(cut);
        if (cutParameter > cornerParameter)
            segment.SetInterval(cutParameter, segment.t1);
        else
            segment.SetInterval(segment.t0, cutParameter);
    };
    keepPickedPart(a, cutA);
    keepPickedPart(b, cutB);
    return GeoSegMakeArc3P(cutA, corner, cutB);
}

// E1 is where a meets the parallel of b at the first length, E2 where b meets the parallel of
// a at the second length. The corner only tells which side of each cut remains.
GeoSeg GeoSegMakeChamferBetween(GeoSeg& a, GeoVec3& pickA, GeoSeg& b, GeoVec3& pickB) {
    const double lengthA = gChamferLength;
    const double lengthB = gChamferSecondLength;
    const double fine = GeoFineTolerance();
    if (!CanBuildCorner(a, b) || std::fabs(lengthA) < fine || std::fabs(lengthB) < fine)
        return GeoSeg();

    const GeoKrv& curveA = a.Curve();
    const GeoKrv& curveB = b.Curve();
    const std::unique_ptr<GeoKrv> parallelA = curveA.OffsetTowardPointCurve(lengthB, pickB);
    const std::unique_ptr<GeoKrv> parallelB = curveB.OffsetTowardPointCurve(lengthA, pickA);
    if (!parallelA || !parallelB)
        return GeoSeg();
    const double reach = gSearchRange;
    const GeoVec3 cutA =
        curveA.IntersectionPoint(a.t0 - reach, a.t1 + reach, *parallelB, b.t0 - reach, b.t1 + reach, pickA);
    const GeoVec3 cutB =
        curveB.IntersectionPoint(b.t0 - reach, b.t1 + reach, *parallelA, a.t0 - reach, a.t1 + reach, pickB);
    if (!GeoVec3IsValid(cutA) || !GeoVec3IsValid(cutB))
        return GeoSeg();

    GeoVec3 guess = GeoVec3Midpoint(pickA, pickB);
    GeoVec3 corner = a.IntersectionPoint(b, guess);
    if (!GeoVec3IsValid(corner)) {
        // Segments that do not reach each other meet where their extensions do. The corner only
        // tells which side of each cut remains, and a stand-in between the segment ends can lie
        // on the wrong side of a cut that was found on an extension.
        GeoSeg extendedA(a);
        GeoSeg extendedB(b);
        extendedA.ExtendBothEnds(gSearchRange);
        extendedB.ExtendBothEnds(gSearchRange);
        guess = GeoVec3Midpoint(pickA, pickB);
        corner = extendedA.IntersectionPoint(extendedB, guess);
    }
    if (!GeoVec3IsValid(corner)) {
        // Curves that do not meet at all: the middle of the segments' nearest points stands in
        // for the corner.
        GeoVec3 nearestA = pickA;
        GeoVec3 nearestB = pickB;
        curveA.ClosestPointsToCurve(a.t0, a.t1, curveB, b.t0, b.t1, nearestA, nearestB);
        corner = GeoVec3Midpoint(nearestA, nearestB);
    }
    double cornerA = curveA.ClosestParameter(corner);
    double cornerB = curveB.ClosestParameter(corner);
    MoveOriginToCornerBehind(a, cornerA, cutA);
    MoveOriginToCornerBehind(b, cornerB, cutB);

    const double period = a.Curve().Period();
    const double cutParameterA = a.Curve().ClosestParameterInRange(cutA, -period, period, fine);
    const double periodB = b.Curve().Period();
    const double cutParameterB = b.Curve().ClosestParameterInRange(cutB, -periodB, periodB, fine);
    KeepAwayFromCorner(a, cornerA, cutParameterA);
    KeepAwayFromCorner(b, cornerB, cutParameterB);
    pickA = cutA;
    pickB = cutB;
    return GeoSegMakeLine(cutA, cutB);
}

GeoFilletCenterResult GeoSegFilletCenter(GeoVec3& pickA, const GeoSeg& b, double radiusB, GeoVec3& pickB,
                                         const GeoSeg& a, double radiusA) {
    const GeoKrv& curveA = a.Curve();
    const GeoKrv& curveB = b.Curve();
    GeoFilletCenterResult result;
    result.centre = GeoVec3Midpoint(pickA, pickB);
    result.corner = curveA.IntersectionPoint(-gSearchRange, gSearchRange, curveB, -gSearchRange, gSearchRange,
                                             result.centre);

    // A point at the distance r from a curve lies on the tangent line of the curve's parallel
    // at r through the foot's moved point; where the two tangent lines cross is the next
    // estimate of the centre (a Newton step on both distance conditions at once).
    constexpr int kMaxSteps = 11;
    for (int step = 0; step < kMaxSteps; ++step) {
        const double footA = curveA.ClosestParameter(result.centre);
        const double footB = curveB.ClosestParameter(result.centre);
        pickA = curveA.PointAt(footA);
        pickB = curveB.PointAt(footB);
        const GeoVec3 tangentA = curveA.TangentAt(footA);
        const GeoVec3 tangentB = curveB.TangentAt(footB);
        const GeoVec3 movedA = pickA + GeoVec3Normalized(result.centre - pickA) * radiusA;
        const GeoVec3 movedB = pickB + GeoVec3Normalized(result.centre - pickB) * radiusB;
        if (GeoVec3Distance(movedA, movedB) < 0.1 * gTolerance)
            break;
        result.centre = GeoGrd(movedA, tangentA).IntersectionWith(GeoGrd(movedB, tangentB));
        // Parallel tangent lines give no next estimate; further steps would start from the
        // undefined point.
        if (!GeoVec3IsValid(result.centre))
            break;
    }
    return result;
}

GeoSeg GeoSegMakeFilletRadius(GeoSeg& a, GeoVec3& pickA, GeoSeg& b, GeoVec3& pickB, double radius) {
    const double fine = GeoFineTolerance();
    if (!CanBuildCorner(a, b) || std::fabs(radius) < fine)
        return GeoSeg();
    const GeoFilletCenterResult found = GeoSegFilletCenter(pickA, b, radius, pickB, a, radius);
    if (!GeoVec3IsValid(found.centre))
        return GeoSeg();
    const GeoVec3 centre = found.centre;

    GeoVec3 cornerOnA = found.corner;
    GeoVec3 cornerOnB = found.corner;
    if (!GeoVec3IsValid(found.corner)) {
        cornerOnA = pickA;
        cornerOnB = pickB;
        a.ClosestPointsTo(b, cornerOnA, cornerOnB);
    }
    const SearchRange rangeA = WholeCurveRange(a.Curve());
    const SearchRange rangeB = WholeCurveRange(b.Curve());
    double cornerA = a.Curve().ClosestParameterInRange(cornerOnA, rangeA.lo, rangeA.hi, fine);
    double cornerB = b.Curve().ClosestParameterInRange(cornerOnB, rangeB.lo, rangeB.hi, fine);
    MoveOriginToCornerBehind(a, cornerA, cornerOnA);
    MoveOriginToCornerBehind(b, cornerB, cornerOnB);

    const double touchA = a.Curve().ClosestParameterInRange(pickA, rangeA.lo, rangeA.hi, fine);
    const double touchB = b.Curve().ClosestParameterInRange(pickB, rangeB.lo, rangeB.hi, fine);
    const GeoVec3 tangentA = a.Curve().TangentAt(touchA);

    // Starting at the touching point on a along a's direction there: the normal
    // T x (C - p) turns the circle toward its centre.
    auto circle = std::make_unique<GeoKrs>(centre, GeoVec3Cross(tangentA, centre - pickA), pickA - centre);
    if (cornerA > touchA) {
        a.SetInterval(a.t0, touchA);
    } else {
        a.SetInterval(touchA, a.t1);
        circle->Reverse();
    }
    KeepAwayFromCorner(b, cornerB, touchB);
    const double arcEnd = circle->ClosestParameter(pickB);
    return GeoSeg(0.0, arcEnd, std::move(circle));
}
