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
    const double inner =
        std::sqrt(std::max(0.0, std::min(ss, GeoVec3Dot(b, b)) - std::fabs(GeoVec3Dot(s, b))));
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

// One point of the cascade and its distance from the pick line.
struct SnapCandidate {
    GeoVec3 point = gUndefinedPoint;
    double distance = 1e10;
};

SnapCandidate Measure(const GeoGrd& pickLine, const GeoVec3& point) {
    if (!IsDefined(point))
        return {};
    return {point, pickLine.DistanceTo(point)};
}

} // namespace

std::optional<ContourSnap> GObjectRateContourSnap(const GeoSeg& contour, GObject& object,
                                                  const GeoGrd& pickLine, double radius, const PickHit& head,
                                                  double allowance, const GDevice* device) {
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

    // The nearest curve point is searched for only where the answer needs it: an end within
    // reach already puts the curve within reach, and a snap point taken replaces it.
    GeoVec3 nearest = gUndefinedPoint;
    double curveDistance = 0.0;
    bool searched = false;
    const auto nearestPoint = [&]() -> const GeoVec3& {
        if (!searched) {
            curveDistance = contour.DistanceToCurve(pickLine, nearest);
            searched = true;
        }
        return nearest;
    };
    const bool closed = contour.IsClosed();
    const SnapCandidate start = Measure(pickLine, contour.StartPoint());
    const SnapCandidate end = closed ? SnapCandidate{} : Measure(pickLine, contour.EndPoint());
    if (!centreReachable && !(start.distance - allowance < r) && !(end.distance - allowance < r)) {
        nearestPoint();
        if (!(curveDistance - allowance < r))
            return std::nullopt;
    }

    ContourSnap snap;
    snap.object = &object;
    snap.kind = object.FilterBits();
    snap.categoryBits = object.FilterBits();
    snap.part = 3;
    const auto take = [&](const SnapCandidate& candidate, double bonus, uint64_t kind, const AppString& text,
                          uint32_t part) {
        snap.point = candidate.point;
        snap.distance = candidate.distance - bonus;
        snap.kind = kind;
        snap.text = &text;
        snap.part = part;
        return true;
    };
    // Rated by a point of the curve: the nearest one, or a grid point on the curve in its place.
    const auto onCurve = [&](const GeoVec3& point) {
        nearestPoint();
        snap.point = point;
        const double d = curveDistance - allowance;
        snap.distance = IsGuide(object) ? d : d - 0.1 * c;
        return true;
    };

    // The cascade takes the first snap in reach; the points other than the centre and the ends
    // are measured only when their turn comes. False when none answered.
    const auto cascade = [&]() -> bool {
        if ((filter & SNAP_CENTER) != 0 && IsCircleOrEllipse(contour) && centreDistance <= r) {
            return take({centre, centreDistance}, 0.8 * c, SNAP_CENTER, gTextSnapCenter, 3);
        }
        if ((filter & (SNAP_START | SNAP_END)) != 0) {
            if (start.distance <= 1.5 * r)
                return take(start, 0.7 * c, SNAP_START, gTextSnapStart, 1);
            if (!closed && end.distance <= 1.5 * r)
                return take(end, 0.7 * c, SNAP_END, gTextSnapEnd, 2);
        }
        // The constructions from the tool's references.
        const GeoVec3& R = head.referencePoint;
        const GeoVec3& Q = head.secondReferencePoint;
        const bool referenceCurve = head.referenceSegment.IsValid();
        const bool tangentCircle = IsDefined(Q) && (filter & SNAP_TANCIRCLE) != 0;
        const bool referenceDirection = GeoVec3Length(head.referenceDirection) > 0.0;
        GeoVec3 tangentPoint = gUndefinedPoint;
        GeoVec3 foot = gUndefinedPoint;
        GeoVec3 touching = gUndefinedPoint;
        GeoVec3 parallelTangent = gUndefinedPoint;
        GeoVec3 extreme = gUndefinedPoint;
        if (IsDefined(R)) {
            if (head.referenceCurveMode == 1 && referenceCurve) {
                GeoVec3 onThis = nearestPoint();
                GeoVec3 onOther = R;
                contour.CommonTangentPoints(onThis, head.referenceSegment, onOther);
                tangentPoint = onThis;
            } else {
                GeoVec3 estimate = nearestPoint();
                tangentPoint = contour.TangentPointFrom(estimate, R);
            }
            if (head.referenceCurveMode == 2 && referenceCurve) {
                GeoVec3 onOther = gUndefinedPoint;
                contour.ClosestPointsTo(head.referenceSegment, foot, onOther);
            } else {
                foot = contour.NearestPoint(R);
            }
            if (tangentCircle) {
                GeoVec3 estimate = nearestPoint();
                GeoKrsTwoPointsTangentEnd(R, Q, contour, estimate);
                touching = estimate;
            }
        } else if (tangentCircle) {
            touching = contour.NearestPoint(Q);
        }
        if (referenceDirection) {
            GeoVec3 estimate = nearestPoint();
            parallelTangent = contour.TangentPointWithDirection(estimate, head.referenceDirection);
            extreme = contour.ExtremePointInDirection(nearestPoint(), head.referenceDirection);
        }
        // Undefined points (measured 1e10) without the references.
        const auto takeConstructed = [&](uint64_t bit, const GeoVec3& point, uint64_t kind,
                                         const AppString& text) {
            if ((filter & bit) == 0)
                return false;
            const SnapCandidate candidate = Measure(pickLine, point);
            if (!(candidate.distance <= r))
                return false;
            return take(candidate, 0.6 * c, kind, text, 3);
        };
        if (takeConstructed(SNAP_TANGENT, tangentPoint, SNAP_TANGENT, gTextSnapTanpt) ||
            takeConstructed(SNAP_TANCIRCLE, touching, SNAP_TANGENT, gTextSnapTan) ||
            takeConstructed(SNAP_TANGENT, parallelTangent, SNAP_TANGENT, gTextSnapTan) ||
            takeConstructed(SNAP_PLUMB, foot, SNAP_PLUMB, gTextSnapPlumb) ||
            takeConstructed(SNAP_PLUMB, extreme, SNAP_PLUMB, gTextSnapPlumb))
            return true;
        if ((filter & SNAP_MID) != 0 && !closed) {
            if (const SnapCandidate middle = Measure(pickLine, contour.MidPoint()); middle.distance <= r)
                return take(middle, 0.6 * c, SNAP_MID, gTextSnapMid, contour.IsLine() ? 3 : 4);
        }
        if ((filter & SNAP_APEX) != 0) {
            // The quadrant point nearest the pick line among those in reach.
            SnapCandidate nearestApex;
            for (const GeoVec3& apex : ApexPoints(contour))
                if (const SnapCandidate candidate = Measure(pickLine, apex);
                    candidate.distance <= r && candidate.distance < nearestApex.distance)
                    nearestApex = candidate;
            if (IsDefined(nearestApex.point))
                return take(nearestApex, 0.7 * c, SNAP_APEX, gTextSnapApex, 3);
        }
        if ((filter & SNAP_ON) != 0) {
            snap.kind = SNAP_ON;
            snap.text = &gTextSnapOn;
            if (device && device->GetGridSnap() != 0) {
                const GeoVec3 gridPoint = GridSnapOnDevice(nearestPoint(), device);
                if (contour.DistanceTo(gridPoint) <= gTolerance)
                    return onCurve(gridPoint);
            }
        }
        return false;
    };
    if (!cascade())
        onCurve(nearestPoint());
    if ((object.SelectionMark() & object.SelectableMask()) != 0)
        snap.distance -= 100.0 * gTolerance;
    return snap;
}

PickHit ContourSnapHit(const ContourSnap& snap, const GeoSeg& contour) {
    GObject& object = *snap.object;
    PickHit hit = PickHitForObject(&object, snap.distance);
    hit.snapKind = snap.kind;
    hit.categoryBits = snap.categoryBits;
    hit.hitPoint = snap.point;
    hit.hitSegment = contour;
    hit.frame = object.GetFrame();
    if (snap.text)
        hit.infoText += std::string(snap.text->Text());
    return hit;
}

void IntersectionSnap(PickHitList& list, const GeoGrd& pickLine) {
    if (list.empty() || (list.front().filterMask & SNAP_SECT) == 0)
        return;
    const GeoVec3 planeCrossing = GeoPlaneIntersectLine(GeoPlaneFromPointNormal(gOrigin, gUnitZ), pickLine);
    const double c = list.front().catchRadius;
    // Two lines or arcs whose boxes lie apart do not cross: their crossing is not searched for.
    // The boxes of other curves are not sure to hold them whole.
    std::vector<std::optional<GeoBox3>> boxes(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        if (const GeoSeg& segment = list[i].hitSegment;
            segment.IsValid() &&
            (segment.CurveType() == CURVE_STRAIGHT || segment.CurveType() == CURVE_CIRCLE))
            boxes[i] = GeoBox3Grown(segment.BoundingBox(), 1000.0 * gTolerance);
    PickHitList found;
    for (size_t a = 0; a < list.size(); ++a) {
        for (size_t b = a + 1; b < list.size(); ++b) {
            const PickHit& first = list[a];
            const PickHit& second = list[b];
            if (!first.hitObject || !second.hitObject || first.hitObject == second.hitObject ||
                !first.hitSegment.IsValid() || !second.hitSegment.IsValid() ||
                first.hitObject->IsEmphasised() || second.hitObject->IsEmphasised())
                continue;
            if (boxes[a] && boxes[b] && !GeoBox3Overlap(*boxes[a], *boxes[b]))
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
