// The internal ring gear: region, meshing around a spur gear, contact ratio, handles, guides,
// drawing and pitch snaps.
#include "shapes/GRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "kernel/GeoEvo.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegFactory.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "shapes/GSpur.h"
#include "shapes/GearOutline.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The involute of the base circle that leaves it at the angle and unwinds clockwise (its polar
// angle falls as its radius grows), over the rolled lengths [from, to].
GeoSeg ClockwiseInvolute(double baseRadius, double angle, double from, double to) {
    return GeoSeg(from, to, GeoEvo(gOrigin, -gUnitZ, GeoVec3FromAngle(angle) * baseRadius, 0.0, 0.0, 0.0));
}

// The inner end of the teeth, raised to the base circle where the involute starts.
double RingTipRadius(const GearProfile& p, int32_t z) {
    return std::max(p.m * (0.5 * (z - 2) - p.x + p.k), 0.5 * z * p.m * std::cos(p.a));
}

double RingRootRadius(const GearProfile& p, int32_t z) {
    return p.m * (0.5 * (z + 2) - p.x + p.c);
}

} // namespace

GRing::GRing(std::string_view name) : GObjectClass(name) {
    z = kMinCreatedTeeth;
    R = RootRadius() + 0.5 * profile.m;
    BuildShape();
}

GRing::GRing(const GearProfile& given, int32_t count, const GeoAxes& frame, std::string_view name,
             double rimRadius)
    : GObjectClass(given, count, frame, name), R(std::fabs(rimRadius)) {
    z = std::max(count, kMinCreatedTeeth);
    BuildShape();
}

GRing::GRing(const GRing& other) : GObjectClass(other), R(other.R) {
    BuildShape();
}

double GRing::BaseRadius() const {
    return 0.5 * z * profile.m * std::cos(profile.a);
}

double GRing::RootRadius() const {
    return RingRootRadius(profile, z);
}

void GRing::SetParameters(int32_t count, const GearProfile& given, double rimRadius) {
    z = count;
    profile = given;
    R = std::fabs(rimRadius);
    BuildShape();
}

GeoSeg GearRingTeeth(const GearProfile& p, int32_t z) {
    const double m = p.m;
    const double t = std::tan(p.a);
    const double cosA = std::cos(p.a);
    const double rb = 0.5 * z * m * cosA;
    const double ra = RingTipRadius(p, z);
    const double rf = RingRootRadius(p, z);

    // The angle at which the flank leaves the base circle: half the space at the reference
    // circle (widened by the backlash, narrowed by the shift) plus inv a.
    const double psi = (2.0 / z) * (p.f * cosA / (2.0 * m) + 0.25 * kPi - p.x * t) + t - p.a;
    const double ta = std::sqrt(std::max(0.0, ra * ra - rb * rb));
    const double tf = std::sqrt(std::max(0.0, rf * rf - rb * rb));
    GeoSeg flank = ClockwiseInvolute(rb, psi, ta, tf);
    const double halfTooth = kPi / z;
    const GeoSeg spaceLine = GeoSegMakeLineByVector(gOrigin, {rf, 0.0, 0.0});

    GeoSeg rounding;
    if (p.rk > 0.0) {
        // Centres of circles of radius rk touching the flank from the tooth's side.
        const GeoSeg centres = ClockwiseInvolute(rb, psi + p.rk / rb, ta, tf);
        const GeoSeg tipCentres = GeoSegMakeArcXY(0.0, 0.0, ra + p.rk, 0.0, 2.0 * halfTooth);
        const GeoVec3 k = centres.IsValid() && tipCentres.IsValid()
                              ? centres.IntersectionPointNear(tipCentres, tipCentres.MidPoint())
                              : gUndefinedPoint;
        if (GeoVec3IsValid(k)) {
            flank.SetInterval(flank.NearestParameter(k), flank.t1);
            rounding = GeoSegMakeArcCenterStartEnd(k, flank.StartPoint(), gOrigin, -gUnitZ);
            rounding.Reverse();
        }
    }

    // The bottom of the space at the root circle, and the root fillets that the flanks end in.
    bool pointedSpace = false;
    GeoSeg fillet;
    if (p.r > 0.0) {
        const GeoSeg centres = ClockwiseInvolute(rb, psi - p.r / rb, ta, tf);
        const GeoSeg rootCentres = GeoSegMakeArc(gOrigin, rf - p.r, halfTooth, -halfTooth);
        GeoVec3 q = centres.IsValid() && rootCentres.IsValid()
                        ? rootCentres.IntersectionPointNear(centres, centres.EndPoint())
                        : gUndefinedPoint;
        if (GeoVec3IsValid(q) && q.y < 0.0) {
            // The fillets of the two flanks would overlap: they meet on the space's centre line.
            q = centres.IntersectionPointNear(spaceLine, centres.EndPoint());
            // On the line to rounding, so that the fillet ends where its mirror image starts.
            if (GeoVec3IsValid(q))
                q.y = 0.0;
            pointedSpace = true;
        }
        if (GeoVec3IsValid(q)) {
            flank.SetInterval(flank.t0, flank.NearestParameter(q));
            // The fillet ends where its circle touches the root circle, radially outside q.
            fillet = GeoSegMakeArcCenterStartEnd(q, flank.EndPoint(), q + GeoVec3Normalized(q), -gUnitZ);
        } else {
            pointedSpace = false;
        }
    } else {
        // The flank's polar angle at the pressure angle b is psi - inv b: it reaches the
        // space's centre line at the radius rb / cos b where inv b = psi. Found in closed
        // form, the apex lies on the line to rounding and the mirrored flank starts where this
        // one ends.
        const GeoVec3 apex{rb / std::cos(GeoInverseInvolute(psi)), 0.0, 0.0};
        if (psi > 0.0 && apex.x < GeoVec3Length(flank.EndPoint())) {
            flank.SetInterval(flank.t0, flank.NearestParameter(apex));
            pointedSpace = true;
        }
    }
    GeoSeg root;
    if (!pointedSpace) {
        GeoVec3 from = fillet.IsValid() ? fillet.EndPoint() : flank.EndPoint();
        GeoVec3 to{from.x, -from.y, 0.0};
        root = GearArcBetweenFlanks(from, to, -gUnitZ);
    }

    // One pitch, clockwise: the tooth's inner end, the rounding, the flank outward, the fillet,
    // the space's bottom, then the mirror image of the fillet, flank and rounding.
    std::vector<GeoSeg> half;
    if (rounding.IsValid())
        half.push_back(rounding);
    GearAppendFitted(half, flank, p.tol);
    if (fillet.IsValid())
        half.push_back(fillet);
    std::vector<GeoSeg> pieces;
    GeoVec3 tipStart = rounding.IsValid() ? rounding.StartPoint() : flank.StartPoint();
    GeoVec3 tipFrom = tipStart;
    GeoVec3MirrorInPlane(tipFrom, GeoPlane{gOrigin, GeoVec3FromAngle(halfTooth + 0.5 * kPi)});
    GeoSeg tip = GearArcBetweenFlanks(tipFrom, tipStart, -gUnitZ);
    if (tip.IsValid())
        pieces.push_back(std::move(tip));
    pieces.insert(pieces.end(), half.begin(), half.end());
    if (root.IsValid())
        pieces.push_back(std::move(root));
    GearAppendMirrored(pieces, half, GeoPlane{gOrigin, gUnitY});
    return GearReplicatePitch(std::move(pieces), z, -2.0 * halfTooth);
}

void GRing::BuildShape() {
    MarkChanged();
    if (!AcceptToothCount(kMinTeeth))
        return;
    const double m = profile.m;
    refRadius = 0.5 * z * m;
    tipRadius = RingTipRadius(profile, z);
    R = std::max(R, RootRadius() + 0.5 * m);
    GeoSeg teeth = GearRingTeeth(profile, z);
    if (!teeth.IsValid()) {
        SetEmptyRegion();
        return;
    }
    // The rim and the toothed hole as they are built (lines and arcs: no loop to reject), the
    // teeth moved in rather than copied.
    GeoBer region(gUnitZ);
    region.segments.push_back(GeoSegMakeCircle(gOrigin, R));
    region.segments.push_back(std::move(teeth));
    SetRegion(PlacedRegion(std::move(region)));
}

int GRing::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    const int count = std::min<int>(static_cast<int>(out.size()), kHandleCount);
    const double half = z != 0 ? kPi / z : 0.0;
    const GeoVec3 points[kHandleCount] = {gOrigin,
                                          {0.9 * tipRadius, 0.0, 0.0},
                                          GeoVec3FromAngle(half) * (0.9 * tipRadius),
                                          {refRadius, 0.0, 0.0},
                                          GeoVec3FromAngle(2.0 * half) * (refRadius - profile.x * profile.m),
                                          {R, 0.0, 0.0}};
    std::copy_n(points, count, out.begin());
    return count;
}

void GRing::TrackHandle(const GHandleDrag& drag) {
    GeoVec3 v = drag.inputPoint - placement.origin;
    switch (activeHandle) {
    case kFormHandleDrag:
        Move(v);
        placement.origin = drag.inputPoint;
        return;
    case kFormHandleDrag + 2:
        if (z != 0)
            v = TurnedInPlacement(v, -kPi / z);
        [[fallthrough]];
    case kFormHandleDrag + 1:
        TurnXAxisTo(v);
        return;
    case kFormHandleDrag + 3:
        z = GearCountForRadius(GeoVec3Length(v), profile.m, kMinCreatedTeeth);
        break;
    case kFormHandleDrag + 4:
        profile.x = (refRadius - GeoVec3Length(v)) / profile.m;
        break;
    case kFormHandleDrag + 5:
        R = GeoVec3Length(v);
        break;
    default:
        return;
    }
    profile.x = std::clamp(profile.x, -1.0, 1.0);
    BuildShape();
}

void GRing::BuildGuides(GEditGuideContext& context) {
    if (!context.container || IsLocked())
        return;
    GModelContainer& container = *context.container;
    auto* modeler = dynamic_cast<GKernova*>(&container);
    auto circle = [&](double radius) {
        if (modeler)
            modeler->AddGuideCircle(radius, placement.origin, gTextNameGear.Text());
    };
    switch (activeHandle) {
    case kFormHandleDrag + 1:
    case kFormHandleDrag + 2:
        AddTurnGuides(container, z != 0 ? kPi / z : 0.0);
        break;
    case kFormHandleDrag + 3:
        circle(refRadius);
        break;
    case kFormHandleDrag + 4:
        circle(refRadius - profile.x * profile.m);
        circle(refRadius);
        break;
    case kFormHandleDrag + 5:
        circle(R);
        break;
    default:
        container.AddGuidesAtInput(context);
        break;
    }
    ClearGuideToolValues(container);
}

std::string_view GRing::HandleSuffix(int index) const {
    switch (index) {
    case 0:
        return gTextSnapCenter.Text();
    case 1:
    case 2:
        return gTextSnapAngle.Text();
    case 3:
        return gTextSnapTeeth.Text();
    case 4:
        return gTextSnapProfile.Text();
    case 5:
        return gTextSnapRadius2.Text();
    default:
        return GPosForm::HandleSuffix(index);
    }
}

void GRing::Draw(GDevice& device) {
    DrawRollingCircles(device, refRadius, refRadius - profile.x * profile.m);
    GPosForm::Draw(device);
    DrawHandleMarker(device, 2, 5);
}

void GRing::Scale(const GeoVec3& centre, double factor) {
    if (IsLocked())
        return;
    const double size = std::fabs(factor);
    profile.m *= size;
    profile.f *= size;
    profile.r *= size;
    profile.rk *= size;
    R *= size;
    GPosForm::Scale(centre, factor);
}

GObject* GRing::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    GObject* const result = GPosForm::Pick(pickLine, tolerance, record);
    if (this == record.excludedFirst || this == record.excludedSecond || SelectedBits() != 0)
        return result;
    if (activeHandle >= kFormHandleDrag && record.hitObject == this)
        return result;
    PickPitchPoints(pickLine, tolerance, record, refRadius, refRadius - profile.x * profile.m,
                    record.pickUnit);
    return result;
}

bool GRing::MeshWith(const GGear& other, const GeoVec3& point) {
    if (!GearProfileSameBasis(profile, other.Profile()))
        return false;
    const GeoAxes& theirs = other.GetPlacement();
    GeoAxes frame = GeoAxesFromXY(placement.origin, theirs.xAxis, theirs.yAxis);
    const double m = profile.m;
    const double r1 = 0.5 * z * m;
    const double rw1 = (0.5 * z - profile.x) * m;
    GeoVec3 p = point;
    double s = 0.0;
    if (const auto* spur = dynamic_cast<const GSpur*>(&other)) {
        const int32_t z2 = spur->ToothCount();
        const double x2 = spur->Profile().x;
        if (!GearRingPairAccepted(profile, z, z2, x2))
            return false;
        const double distance = GearCentreDistance(profile, -z, z2, x2, profile.x);
        const GeoVec3 o2 = theirs.origin;
        const GeoVec3 u = GeoVec3Normalized(point - o2);
        // The ring's centre lies beyond the pinion, away from the point: the reference circles
        // touch towards the point.
        frame.origin = o2 - u * distance;
        s = CircleParameter(theirs, 0.5 * z2 * m, point);
        p = o2 + u * (1.2 * ((0.5 * z2 + x2) * m + rw1));
    }
    SetPlacement(frame);
    const double s1 = CircleParameter(placement, r1, p);
    TurnPlacement((s1 - 0.5 * m * kPi - s) / r1);
    BuildShape();
    return true;
}

double GRing::ContactRatio(const GGear& other) const {
    const auto* spur = dynamic_cast<const GSpur*>(&other);
    if (!spur)
        return 0.0;
    const double d = GeoVec3Length(other.GetPlacement().origin - placement.origin);
    return GearTransverseContactRatio(profile, spur->BaseRadius(), spur->TipRadius(), BaseRadius(), tipRadius,
                                      d, true);
}
