// The contour snap and the intersection snap.
#include "modeler/GSnap.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>
#include <vector>

#include "kernel/GeoCircleConstruct.h"
#include "kernel/GeoEll.h"
#include "kernel/GeoKrs.h"
#include "model/GDevice.h"
#include "model/GObject.h"
#include "model/LocalizedText.h"

double RoundToStep(double value, double step) {
    return std::floor((value + step / 2.0) / step) * step;
}

GeoVec3 GridSnapOnDevice(const GeoVec3& point, const GDevice* device) {
    if (!device || device->GetGridSnap() == 0 || !(device->GetGridSpacing() >= 0.01))
        return point;
    const double step = device->GetGridSpacing();
    return {RoundToStep(point.x, step), RoundToStep(point.y, step), point.z};
}

namespace {

bool IsDefined(const GeoVec3& point) {
    return point != gUndefinedPoint;
}

bool IsGuide(const GObject& object) {
    return object.HasRole(GObjectRole::Guide);
}

// The quadrant points: the centre plus and minus the radius along both axes of a circle, or
// both semi-axis vectors of an ellipse.
std::vector<GeoVec3> ApexPoints(const GeoSeg& contour) {
    const GeoKrv& curve = contour.Curve();
    GeoVec3 centre;
    GeoVec3 u;
    GeoVec3 v;
    if (const auto* circle = dynamic_cast<const GeoKrs*>(&curve)) {
        centre = circle->center;
        u = GeoVec3Normalized(circle->startVector) * circle->radius;
        v = GeoVec3Normalized(GeoVec3Cross(circle->normal, circle->startVector)) * circle->radius;
    } else if (const auto* ellipse = dynamic_cast<const GeoEll*>(&curve)) {
        centre = ellipse->frame.origin;
        u = GeoVec3Normalized(ellipse->frame.xAxis) * ellipse->semiAxisA;
        v = GeoVec3Normalized(ellipse->frame.yAxis) * ellipse->semiAxisB;
    } else {
        return {};
    }
    return {centre + u, centre - u, centre + v, centre - v};
}

// True when every point of a circle or arc lies farther than `reach` from the pick line whose
// distance from the centre is `centreDistance`; false where that is not sure. The points are
// c + s cos t + (n x s) sin t, whose distance from c is at most
// rho = sqrt(max(|s|^2, |n x s|^2) + |s . (n x s)|) and at least sqrt(min(..) - |s . (n x s)|)
// (both |s| for a unit normal at right angles to s),
// so they lie at least centreDistance - rho from the line. A pick line at right angles to the
// plane of an arc meets the plane in a point whose nearest point on the arc is the circle's
// point towards it where the arc passes that side, else the nearer end. The margins keep the
// answer exact where the nearest point would be found within rounding of the reach.
bool CircleBeyondReach(const GeoSeg& contour, const GeoGrd& pickLine, double centreDistance, double reach) {
    const GeoKrv& curve = contour.Curve();
    if (typeid(curve) != typeid(GeoKrs))
        return false;
    const auto& circle = static_cast<const GeoKrs&>(curve);
    const GeoVec3& n = circle.normal;
    const GeoVec3& s = circle.startVector;
    const GeoVec3 b = GeoVec3Cross(n, s);
    const double ss = GeoVec3Dot(s, s);
    const double rho = std::sqrt(std::max(ss, GeoVec3Dot(b, b)) + std::fabs(GeoVec3Dot(s, b)));
    const double margin = 1e-9 * (1.0 + centreDistance + rho + GeoVec3Length(circle.center) +
                                  GeoVec3Length(pickLine.origin - circle.center) + std::fabs(reach));
    if (centreDistance - rho > reach + margin)
        return true;

    constexpr double kSquare = 1e-12;
    constexpr double kTurn = 2.0 * std::numbers::pi;
    const bool rightAngled = std::fabs(GeoVec3Length(n) - 1.0) <= kSquare &&
                             std::fabs(GeoVec3Dot(s, n)) <= kSquare * std::sqrt(ss) &&
                             GeoVec3Length(GeoVec3Cross(pickLine.direction, n)) <= kSquare;
    if (!rightAngled || !(std::fabs(circle.radius) >= GeoFineTolerance()) || !(ss > 0.0))
        return false;
    // The points lie at least this far from the centre.
    const double inner = std::sqrt(std::max(0.0, std::min(ss, GeoVec3Dot(b, b)) - std::fabs(GeoVec3Dot(s, b))));
    GeoVec3 toLine = pickLine.origin - circle.center;
    toLine = toLine - n * GeoVec3Dot(toLine, n);
    const double angle = std::atan2(GeoVec3Dot(toLine, b), GeoVec3Dot(toLine, s));
    double a0 = contour.t0 / circle.radius;
    double a1 = contour.t1 / circle.radius;
    if (a1 < a0)
        std::swap(a0, a1);
    // The sides within a small angle of the arc's count as passed: there only the bound by the
    // whole circle (inside it) is taken.
    constexpr double kSlack = 1e-6;
    double past = std::fmod(angle - a0, kTurn);
    if (past < 0.0)
        past += kTurn;
    if (!(a1 - a0 < kTurn - kSlack) || past <= a1 - a0 + kSlack || past >= kTurn - kSlack)
        return inner - GeoVec3Length(toLine) > reach + margin;
    return std::min(pickLine.DistanceTo(contour.StartPoint()), pickLine.DistanceTo(contour.EndPoint())) >
           reach + margin;
}

bool IsCircleOrEllipse(const GeoSeg& contour) {
    const int type = contour.CurveType();
    return type == CURVE_CIRCLE || type == CURVE_ELLIPSE;
}

// One candidate of the cascade: a point, its rating and what it is.
struct SnapCandidate {
    GeoVec3 point = gUndefinedPoint;
    double distance = 1e10;
};

SnapCandidate Measure(const GeoGrd& pickLine, const GeoVec3& point) {
    if (!IsDefined(point))
        return {};
    return {point, pickLine.DistanceTo(point)};
}

void TakePoint(PickHit& hit, const SnapCandidate& candidate, double bonus, uint64_t kind,
               const LocalizedText& text) {
    hit.hitPoint = candidate.point;
    hit.hitDistance = candidate.distance - bonus;
    hit.snapKind = kind;
    hit.infoText += std::string(text.Text());
}

} // namespace

std::optional<PickHit> GObjectSnapOnContour(uint32_t& partIndex, const GeoSeg& contour, GObject& object,
                                            const GeoGrd& pickLine, double radius, const PickHit& head,
                                            double allowance, const GDevice* device) {
    partIndex = 0;
    const GObject* parent = object.Parent();
    const bool parentIsPlane = parent && parent->HasRole(GObjectRole::Plane);
    if (!object.IsDisplayed() || !(parentIsPlane || GObjectIsShownAndDrawable(&object)) ||
        !object.HasFlag(GOF_PICKABLE) || object.HasDisplay(GDF_EMPHASISED))
        return std::nullopt;
    if (head.pickBox.IsEmpty() || !head.pickBox.Intersects(object.GetCachedBox()))
        return std::nullopt;

    const double r = radius;
    const double c = head.catchRadius;
    const uint64_t filter = head.filterMask;
    const GeoVec3 centre = contour.Center();
    const double centreDistance = IsDefined(centre) ? pickLine.DistanceTo(centre) : 1e10;
    const bool centreReachable = (filter & SNAP_CENTER) != 0 && IsDefined(centre) && centreDistance < r;
    // Most objects near the cursor are out of reach: a circle's are told by its centre before
    // its nearest point is searched for.
    if (!centreReachable && CircleBeyondReach(contour, pickLine, centreDistance, r + allowance))
        return std::nullopt;
    GeoVec3 nearest = gUndefinedPoint;
    const double curveDistance = contour.DistanceToCurve(pickLine, nearest);
    const double d = curveDistance - allowance;
    if (!(d < r) && !centreReachable)
        return std::nullopt;

    PickHit hit = PickHitForObject(&object, IsGuide(object) ? d : d - 0.1 * c);
    hit.snapKind = object.FilterBits();
    hit.categoryBits = object.FilterBits();
    hit.hitPoint = nearest;
    hit.hitSegment = contour;
    hit.frame = object.GetFrame();
    partIndex = 3;

    // The constructions from the tool's references.
    const GeoVec3& R = head.referencePoint;
    const GeoVec3& Q = head.secondReferencePoint;
    const bool referenceCurve = head.referenceSegment.IsValid();
    GeoVec3 tangentPoint = gUndefinedPoint;
    GeoVec3 foot = gUndefinedPoint;
    GeoVec3 touching = gUndefinedPoint;
    GeoVec3 parallelTangent = gUndefinedPoint;
    GeoVec3 extreme = gUndefinedPoint;
    if (IsDefined(R)) {
        if (head.referenceCurveMode == 1 && referenceCurve) {
            GeoVec3 onThis = nearest;
            GeoVec3 onOther = R;
            contour.CommonTangentPoints(onThis, head.referenceSegment, onOther);
            tangentPoint = onThis;
        } else {
            GeoVec3 estimate = nearest;
            tangentPoint = contour.TangentPointFrom(estimate, R);
        }
        if (head.referenceCurveMode == 2 && referenceCurve) {
            GeoVec3 onOther = gUndefinedPoint;
            contour.ClosestPointsTo(head.referenceSegment, foot, onOther);
        } else {
            foot = contour.NearestPoint(R);
        }
        if (IsDefined(Q) && (filter & SNAP_TANCIRCLE) != 0) {
            GeoVec3 estimate = nearest;
            GeoKrsTwoPointsTangentEnd(R, Q, contour, estimate);
            touching = estimate;
        }
    } else if (IsDefined(Q) && (filter & SNAP_TANCIRCLE) != 0) {
        touching = contour.NearestPoint(Q);
    }
    if (GeoVec3Length(head.referenceDirection) > 0.0) {
        GeoVec3 estimate = nearest;
        parallelTangent = contour.TangentPointWithDirection(estimate, head.referenceDirection);
        extreme = contour.ExtremePointInDirection(nearest, head.referenceDirection);
    }

    // The cascade takes the first snap in reach; each point is measured only when its turn comes.
    const bool ends = (filter & (SNAP_START | SNAP_END)) != 0;
    const auto cascade = [&] {
        if ((filter & SNAP_CENTER) != 0 && IsCircleOrEllipse(contour) && centreDistance <= r) {
            TakePoint(hit, {centre, centreDistance}, 0.8 * c, SNAP_CENTER, gTextSnapCenter);
            partIndex = 3;
            return;
        }
        if (ends) {
            if (const SnapCandidate start = Measure(pickLine, contour.StartPoint()); start.distance <= 1.5 * r) {
                TakePoint(hit, start, 0.7 * c, SNAP_START, gTextSnapStart);
                partIndex = 1;
                return;
            }
            if (!contour.IsClosed()) {
                if (const SnapCandidate end = Measure(pickLine, contour.EndPoint()); end.distance <= 1.5 * r) {
                    TakePoint(hit, end, 0.7 * c, SNAP_END, gTextSnapEnd);
                    partIndex = 2;
                    return;
                }
            }
        }
        // The constructions from the references: undefined points (measured 1e10) without them.
        const auto take = [&](uint64_t bit, const GeoVec3& point, uint64_t kind, const LocalizedText& text) {
            if ((filter & bit) == 0)
                return false;
            const SnapCandidate candidate = Measure(pickLine, point);
            if (!(candidate.distance <= r))
                return false;
            TakePoint(hit, candidate, 0.6 * c, kind, text);
            return true;
        };
        if (take(SNAP_TANGENT, tangentPoint, SNAP_TANGENT, gTextSnapTanpt) ||
            take(SNAP_TANCIRCLE, touching, SNAP_TANGENT, gTextSnapTan) ||
            take(SNAP_TANGENT, parallelTangent, SNAP_TANGENT, gTextSnapTan) ||
            take(SNAP_PLUMB, foot, SNAP_PLUMB, gTextSnapPlumb) || take(SNAP_PLUMB, extreme, SNAP_PLUMB, gTextSnapPlumb))
            return;
        if ((filter & SNAP_MID) != 0 && !contour.IsClosed()) {
            if (const SnapCandidate middle = Measure(pickLine, contour.MidPoint()); middle.distance <= r) {
                TakePoint(hit, middle, 0.6 * c, SNAP_MID, gTextSnapMid);
                partIndex = contour.IsLine() ? 3 : 4;
                return;
            }
        }
        if ((filter & SNAP_APEX) != 0) {
            const std::vector<GeoVec3> apexes = ApexPoints(contour);
            if (std::any_of(apexes.begin(), apexes.end(),
                            [&](const GeoVec3& apex) { return pickLine.DistanceTo(apex) <= r; })) {
                for (const GeoVec3& apex : apexes)
                    if (pickLine.DistanceTo(apex) <= r)
                        TakePoint(hit, Measure(pickLine, apex), 0.7 * c, SNAP_APEX, gTextSnapApex);
                return;
            }
        }
        if ((filter & SNAP_ON) != 0) {
            hit.snapKind = SNAP_ON;
            hit.infoText += std::string(gTextSnapOn.Text());
            if (device && device->GetGridSnap() != 0) {
                const GeoVec3 gridPoint = GridSnapOnDevice(nearest, device);
                if (contour.DistanceTo(gridPoint) <= gTolerance)
                    hit.hitPoint = gridPoint;
            }
        }
    };
    cascade();

    if ((object.SelectionMark() & object.SelectableMask()) != 0)
        hit.hitDistance -= 100.0 * gTolerance;
    return hit;
}

void IntersectionSnap(PickHitList& list, const GeoGrd& pickLine) {
    if (list.empty() || (list.front().filterMask & SNAP_SECT) == 0)
        return;
    const GeoVec3 planeCrossing = GeoPlaneIntersectLine(GeoPlaneFromPointNormal(gOrigin, gUnitZ), pickLine);
    const double c = list.front().catchRadius;
    PickHitList found;
    for (size_t a = 0; a < list.size(); ++a) {
        for (size_t b = a + 1; b < list.size(); ++b) {
            const PickHit& first = list[a];
            const PickHit& second = list[b];
            if (!first.hitObject || !second.hitObject || first.hitObject == second.hitObject ||
                !first.hitSegment.IsValid() || !second.hitSegment.IsValid() ||
                first.hitObject->IsEmphasised() || second.hitObject->IsEmphasised())
                continue;
            GeoVec3 guess = IsDefined(planeCrossing) ? planeCrossing : first.hitPoint;
            const GeoVec3 crossing = first.hitSegment.IntersectionPoint(second.hitSegment, guess);
            if (!IsDefined(crossing))
                continue;
            const bool swap = IsGuide(*first.hitObject) && !IsGuide(*second.hitObject);
            const PickHit& lead = swap ? second : first;
            const PickHit& other = swap ? first : second;
            PickHit hit = PickHitForObject(lead.hitObject, pickLine.DistanceTo(crossing) - 0.6 * c);
            PickHitCopyContext(hit, list.front());
            hit.infoText = std::string(gTextSnapSect.Text()) + " " + first.hitObject->GetName() + "-" +
                           second.hitObject->GetName();
            hit.hitPoint = crossing;
            hit.secondObject = other.hitObject;
            hit.hitSegment = lead.hitSegment;
            hit.secondSegment = other.hitSegment;
            hit.snapKind = SNAP_SECT;
            hit.frame = lead.hitObject->GetFrame();
            HitListInsert(found, std::move(hit));
        }
    }
    if (found.size() == 1)
        found.front().infoText = std::string(gTextSnapSect.Text());
    for (PickHit& hit : found)
        HitListInsert(list, std::move(hit));
}
