// The involute spur gear: the generated outline, meshing, contact ratio, handles, guides,
// drawing and pitch snaps.
#include "shapes/GSpur.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "kernel/GeoEvo.h"
#include "kernel/GeoPlane.h"
#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/GDevice.h"
#include "model/GInteraction.h"
#include "model/GModelContainer.h"
#include "model/LocalizedText.h"
#include "modeler/GKernova.h"
#include "shapes/FormLimits.h"
#include "shapes/GRack.h"
#include "shapes/GRing.h"
#include "shapes/GearOutline.h"

namespace {

constexpr double kPi = std::numbers::pi;

// The curve of the centres of the rounding circles touching the flank from inside the tooth
// crosses the tooth's centre line (Q1) and the circle of centres of a rounding that ends on the
// tip circle (Q2). Of two the one met first along that curve counts: the one whose distance
// from the centre differs more from the tip radius; on equal differences Q2.
GeoVec3 PickRoundingCentre(const GeoVec3& q1, const GeoVec3& q2, double tipRadius) {
    const bool valid1 = GeoVec3IsValid(q1);
    const bool valid2 = GeoVec3IsValid(q2);
    if (!valid1 || !valid2)
        return valid1 ? q1 : q2;
    const double floor = 1e-4 * gTolerance;
    auto off = [&](const GeoVec3& q) {
        const double d = std::fabs(GeoVec3Length(q) - tipRadius);
        return d < floor ? 0.0 : d;
    };
    return off(q1) > off(q2) ? q1 : q2;
}

// The parameter next to the given one at which the fillet lies on the x axis (the centre line
// of the first tooth space), by bisection where the fillet passes from below the axis to above
// it: the crossing that the kernel's search gives may lie off the axis by its tolerance, and
// the mirrored fillet must end exactly where this one starts.
double OnSpaceCentreLine(const GeoSeg& fillet, double near) {
    const double reach = 1e-3 * (fillet.t1 - fillet.t0);
    double below = std::max(fillet.t0, near - reach);
    double above = std::min(fillet.t1, near + reach);
    if (fillet.PointAt(below).y > 0.0 || fillet.PointAt(above).y < 0.0)
        return near;
    for (int i = 0; i < 64; ++i) {
        const double middle = 0.5 * (below + above);
        (fillet.PointAt(middle).y < 0.0 ? below : above) = middle;
    }
    return above;
}

} // namespace

bool GearRingPairAccepted(const GearProfile& ring, int32_t ringTeeth, int32_t pinionTeeth,
                          double pinionShift) {
    if (pinionTeeth >= ringTeeth)
        return false;
    const double t = std::tan(ring.a);
    const double inv =
        2.0 * (ring.x + pinionShift) * t / static_cast<double>(pinionTeeth - ringTeeth) + (t - ring.a);
    return inv > 0.01 * gTolerance;
}

GSpur::GSpur(std::string_view name) : GObjectClass(name) {
    BuildShape();
}

GSpur::GSpur(const GearProfile& given, int32_t count, const GeoAxes& frame, std::string_view name)
    : GObjectClass(given, count, frame, name) {
    BuildShape();
}

GSpur::GSpur(const GSpur& other) : GObjectClass(other) {
    BuildShape();
}

double GSpur::BaseRadius() const {
    return 0.5 * z * profile.m * std::cos(profile.a);
}

double GSpur::TipRadius() const {
    return profile.m * (0.5 * z + 1.0 + profile.x - profile.k);
}

void GSpur::SetParameters(int32_t count, const GearProfile& given) {
    z = count;
    profile = given;
    BuildShape();
}

GeoSeg GearSpurOutline(const GearProfile& p, int32_t z) {
    const double m = p.m;
    const double t = std::tan(p.a);
    const double cosA = std::cos(p.a);
    const double r0 = 0.5 * z * m;
    const double rb = r0 * cosA;
    const double ra = m * (0.5 * z + 1.0 + p.x - p.k);
    const double rf = m * (0.5 * z - 1.0 - p.c + p.x);
    // A root circle of negative radius: no gear of these teeth exists.
    if (rf < 0.0)
        return GeoSeg();

    // The angle at which the flank's involute leaves the base circle: half the tooth space at
    // the reference circle, widened by the backlash and narrowed by the shift, less inv a.
    const double thetaB = (0.5 * kPi + p.f * cosA / m - 2.0 * p.x * t) / z - (t - p.a);
    // The generating rack's tip fillet: its centre lies hc above the reference circle (the
    // rack's rolling line) and L from the tooth space's centre line along that line.
    const double hc = (p.x - 1.0 - p.c) * m + p.r;
    const double along = 0.25 * m * kPi + 0.5 * p.f * cosA - ((1.0 + p.c) * m - p.r) * t - p.r / cosA;
    const GeoVec3 p1 = GeoVec3FromAngle(along / r0) * r0;
    // The trochoid that the fillet centre describes as the reference circle rolls on the rack's
    // line, offset by the fillet radius; it starts on the root circle.
    GeoSeg fillet(0.0, std::sqrt(std::max(0.0, ra * ra - rf * rf)),
                  GeoEvo(gOrigin, hc > 0.0 ? gUnitZ : -gUnitZ, p1, hc, hc < 0.0 ? p.r : -p.r, 0.0));
    double te = std::sqrt(std::max(0.0, ra * ra - rb * rb));
    const GeoEvo involute(gOrigin, gUnitZ, GeoVec3FromAngle(thetaB) * rb, 0.0, 0.0, 0.0);
    GeoSeg flank(0.0, te, involute);

    // A flank that passes the tooth's centre line below the tip circle ends on it: the tooth
    // is pointed. The flank's polar angle at the pressure angle b is thetaB + inv b, so it
    // meets the centre line at the radius rb / cos b where inv b = pi / z - thetaB. Found in
    // closed form, the apex lies on the line to rounding and the mirrored flank starts where
    // this one ends (an apex found by intersecting the curves lay up to 1e-5 rad past the
    // line, and the tip arc from it to its mirror image ran backwards).
    const double halfTooth = kPi / z;
    const GeoSeg centreLine = GeoSegMakeLineByVector(gOrigin, GeoVec3FromAngle(halfTooth) * (1.1 * ra));
    if (halfTooth > thetaB) {
        const double apexRadius = rb / std::cos(GeoInverseInvolute(halfTooth - thetaB));
        if (apexRadius < ra) {
            te = flank.NearestParameter(GeoVec3FromAngle(halfTooth) * apexRadius);
            flank.SetInterval(0.0, te);
        }
    }
    GeoVec3 meet = fillet.IntersectionPointNear(flank, flank.EndPoint());
    if (!GeoVec3IsValid(meet)) {
        // Without undercut the fillet does not cross the flank: it touches it where the
        // straight flank of the rack ends, hc - r sin a below the rolling line. That point of
        // contact lies on the line of action, depth / sin a before the pitch point.
        const double depth = p.r * std::sin(p.a) - hc;
        const double lean = std::max(0.0, r0 * std::sin(p.a) - depth / std::sin(p.a));
        const double rolled = std::min(lean, flank.t1);
        const GeoVec3 touch = flank.PointAt(rolled);
        if (fillet.DistanceTo(touch) <= p.tol)
            meet = touch;
    }
    if (!GeoVec3IsValid(meet))
        return GeoSeg();
    fillet.SetInterval(0.0, fillet.NearestParameter(meet));
    flank.SetInterval(flank.NearestParameter(meet), flank.t1);
    if (along < 0.0) {
        // A backlash below 0 can leave the rack tooth no tip land between its rounded corners:
        // they overlap, and the fillets they cut on either side of the space cross its centre
        // line above the root circle. The space then ends where they meet on that line, without a
        // root arc; none where the fillet never reaches the line.
        const GeoSeg spaceLine = GeoSegMakeLineByVector(gOrigin, {1.1 * ra, 0.0, 0.0});
        double onLine = -1.0;
        for (const GeoSeg::Crossing& crossing : fillet.IntersectionList(spaceLine))
            onLine = std::max(onLine, crossing.thisParam);
        if (onLine < 0.0)
            return GeoSeg();
        fillet.SetInterval(OnSpaceCentreLine(fillet, onLine), fillet.t1);
    }

    GeoSeg rounding;
    if (p.rk > 0.0) {
        // The centres of circles of radius rk touching the flank from inside the tooth lie on
        // the involute that starts rk later on the base circle.
        const double startAngle = thetaB + p.rk / rb;
        const GeoSeg centres(0.0, te,
                             GeoEvo(gOrigin, gUnitZ, GeoVec3FromAngle(startAngle) * rb, 0.0, 0.0, 0.0));
        const GeoSeg tipCentres = GeoSegMakeArcXY(0.0, 0.0, ra - p.rk, 0.0, 2.0 * halfTooth);
        if (halfTooth > startAngle) {
            const GeoVec3 q1 = centres.IntersectionPointNear(centreLine, centreLine.EndPoint());
            const GeoVec3 q2 = centres.IntersectionPointNear(tipCentres, tipCentres.MidPoint());
            GeoVec3 k = PickRoundingCentre(q1, q2, ra);
            // A centre on the centre line is put on it to rounding: the rounding then ends
            // where its mirror image starts, and the tooth closes without a tip arc.
            if (GeoVec3IsValid(k) && GeoVec3IsValid(q1) && GeoVec3Equal(k, q1))
                k = GeoVec3FromAngle(halfTooth) * GeoVec3Dot(k, GeoVec3FromAngle(halfTooth));
            if (GeoVec3IsValid(k)) {
                flank.SetInterval(flank.t0, flank.NearestParameter(k));
                GeoVec3 towardsTip = GeoVec3Normalized(k) * ra;
                rounding = GeoSegMakeArcCenterStartEndSnap(k, flank.EndPoint(), towardsTip, gUnitZ);
            }
        }
    }

    // One tooth pitch: root arc, fillet, flank, rounding, tip arc, and the mirror image of the
    // rounding, flank and fillet in the tooth's centre plane.
    std::vector<GeoSeg> half;
    GearAppendFitted(half, fillet, p.tol);
    // Few teeth and a negative shift: the rack's tip undercuts the tooth so deeply from both
    // sides that the fillets of its two flanks cross the tooth's centre line, each other, and
    // meet again above; the rack cuts the tooth off its foot. No outline holds such a tooth
    // (joined where the fillets meet, the gear would lose its teeth), so there is none. The
    // fitted fillet is asked, which is what the outline is made of: it reaches the centre line
    // exactly where it would cross its mirror image.
    for (const GeoSeg& piece : half)
        if (!piece.IntersectionList(centreLine).empty())
            return GeoSeg();
    GearAppendFitted(half, flank, p.tol);
    if (rounding.IsValid())
        half.push_back(rounding);
    std::vector<GeoSeg> pieces;
    const GeoVec3 filletStart = fillet.StartPoint();
    GeoSeg root = GearArcBetweenFlanks({filletStart.x, -filletStart.y, 0.0}, filletStart, gUnitZ);
    if (root.IsValid())
        pieces.push_back(std::move(root));
    const GeoPlane centrePlane{gOrigin, GeoVec3FromAngle(halfTooth + 0.5 * kPi)};
    const GeoVec3 tipStart = half.empty() ? flank.EndPoint() : half.back().EndPoint();
    GeoVec3 tipEnd = tipStart;
    GeoVec3MirrorInPlane(tipEnd, centrePlane);
    pieces.insert(pieces.end(), half.begin(), half.end());
    GeoSeg tip = GearArcBetweenFlanks(tipStart, tipEnd, gUnitZ);
    if (tip.IsValid())
        pieces.push_back(std::move(tip));
    GearAppendMirrored(pieces, half, centrePlane);
    return GearReplicatePitch(std::move(pieces), z, 2.0 * kPi / z);
}

void GSpur::BuildShape() {
    MarkChanged();
    GearProfileClamp(profile);
    if (!AcceptToothCount(kMinTeeth))
        return;
    refRadius = 0.5 * z * profile.m;
    rootRadius = profile.m * (0.5 * z - 1.0 - profile.c + profile.x);
    SetRegionFromOutline(GearSpurOutline(profile, z));
}

int GSpur::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    const int count = std::min<int>(static_cast<int>(out.size()), kHandleCount);
    const double half = z != 0 ? kPi / z : 0.0;
    const GeoVec3 points[kHandleCount] = {gOrigin,
                                          {0.9 * rootRadius, 0.0, 0.0},
                                          GeoVec3FromAngle(half) * (0.9 * rootRadius),
                                          {refRadius, 0.0, 0.0},
                                          GeoVec3FromAngle(2.0 * half) * (refRadius + profile.x * profile.m)};
    std::copy_n(points, count, out.begin());
    return count;
}

void GSpur::TrackHandle(const GHandleDrag& drag) {
    GeoVec3 v = drag.inputPoint - placement.origin;
    switch (activeHandle) {
    case kFormHandleDrag:
        Move(v);
        placement.origin = drag.inputPoint;
        return;
    case kFormHandleDrag + 2:
        // Handle 2 lies half a tooth past the x axis.
        if (z != 0)
            v = TurnedInPlacement(v, -kPi / z);
        [[fallthrough]];
    case kFormHandleDrag + 1:
        TurnXAxisTo(v);
        return;
    case kFormHandleDrag + 3:
        z = GearCountForRadius(GeoVec3Length(v), profile.m, kMinTeeth);
        break;
    case kFormHandleDrag + 4:
        profile.x = (GeoVec3Length(v) - refRadius) / profile.m;
        break;
    default:
        return;
    }
    // Fewer than 10 teeth allow less negative shift: a 3-tooth gear none, each further tooth
    // a seventh of a module more.
    const double lowest = z >= 10 ? -1.0 : -(z - 3) / 7.0;
    profile.x = std::clamp(profile.x, lowest, 1.0);
    BuildShape();
}

void GSpur::BuildGuides(GEditGuideContext& context) {
    if (!context.container || IsLocked())
        return;
    GModelContainer& container = *context.container;
    auto* modeler = dynamic_cast<GKernova*>(&container);
    switch (activeHandle) {
    case kFormHandleDrag + 1:
    case kFormHandleDrag + 2:
        AddTurnGuides(container, z != 0 ? kPi / z : 0.0);
        break;
    case kFormHandleDrag + 3:
        if (modeler)
            modeler->AddGuideCircle(refRadius, placement.origin, gTextNameGear.Text());
        break;
    case kFormHandleDrag + 4:
        if (modeler) {
            modeler->AddGuideCircle(refRadius + profile.x * profile.m, placement.origin,
                                    gTextNameGear.Text());
            modeler->AddGuideCircle(refRadius, placement.origin, gTextNameGear.Text());
        }
        break;
    default:
        container.AddGuidesAtInput(context);
        break;
    }
    ClearGuideToolValues(container);
}

std::string_view GSpur::HandleSuffix(int index) const {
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
    default:
        return GPosForm::HandleSuffix(index);
    }
}

void GSpur::Draw(GDevice& device) {
    DrawRollingCircles(device, refRadius, refRadius + profile.x * profile.m);
    GPosForm::Draw(device);
    DrawHandleMarker(device, 2, 4);
}

void GSpur::Scale(const GeoVec3& centre, double factor) {
    if (IsLocked())
        return;
    const double size = std::fabs(factor);
    profile.m *= size;
    profile.f *= size;
    profile.r *= size;
    profile.rk *= size;
    GPosForm::Scale(centre, factor);
}

GObject* GSpur::Pick(const GeoGrd& pickLine, double tolerance, PickHit& record) {
    GObject* const result = GPosForm::Pick(pickLine, tolerance, record);
    if (this == record.excludedFirst || this == record.excludedSecond || SelectedBits() != 0)
        return result;
    // A handle hit names the handle and takes the pick.
    if (activeHandle >= kFormHandleDrag && record.hitObject == this)
        return result;
    PickPitchPoints(pickLine, tolerance, record, refRadius, refRadius + profile.x * profile.m,
                    record.pickUnit);
    return result;
}

bool GSpur::MeshWith(const GGear& other, const GeoVec3& point) {
    if (!GearProfileSameBasis(profile, other.Profile()))
        return false;
    const GeoAxes& theirs = other.GetPlacement();
    GeoAxes frame = GeoAxesFromXY(placement.origin, theirs.xAxis, theirs.yAxis);
    const double m = profile.m;
    const double r1 = 0.5 * z * m;
    const double rw1 = (0.5 * z + profile.x) * m;
    const GeoVec3 o2 = theirs.origin;
    GeoVec3 p = point;
    double s = 0.0;
    if (const auto* spur = dynamic_cast<const GSpur*>(&other)) {
        const int32_t z2 = spur->ToothCount();
        const double x2 = spur->Profile().x;
        const double distance = GearCentreDistance(profile, z, z2, profile.x, x2);
        const GeoVec3 u = GeoVec3Normalized(point - o2);
        frame.origin = o2 + u * distance;
        s = -CircleParameter(theirs, 0.5 * z2 * m, point);
        p = o2 + u * ((0.5 * z2 + x2) * m);
    } else if (const auto* rack = dynamic_cast<const GRack*>(&other)) {
        const GeoVec3 local = GeoVec3ToLocal(point, theirs);
        frame.origin =
            o2 + theirs.xAxis * local.x + theirs.yAxis * (rack->Height() + rw1) + theirs.zAxis * local.z;
        s = local.x;
        p = o2 + theirs.xAxis * local.x;
    } else if (const auto* ring = dynamic_cast<const GRing*>(&other)) {
        const int32_t z2 = ring->ToothCount();
        const double x2 = ring->Profile().x;
        if (!GearRingPairAccepted(ring->Profile(), z2, z, profile.x))
            return false;
        const double distance = GearCentreDistance(profile, z, -z2, profile.x, x2);
        const GeoVec3 u = GeoVec3Normalized(point - o2);
        frame.origin = o2 + u * distance;
        s = CircleParameter(theirs, 0.5 * z2 * m, point);
        p = o2 + u * (1.2 * (0.5 * z2 * m - x2 * m + rw1));
    }
    SetPlacement(frame);
    const double s1 = CircleParameter(placement, r1, p);
    TurnPlacement((s1 + 0.5 * m * kPi - s) / r1);
    BuildShape();
    return true;
}

double GSpur::ContactRatio(const GGear& other) const {
    const double d = GeoVec3Length(other.GetPlacement().origin - placement.origin);
    const GearProfile& theirs = other.Profile();
    const double rb2 = 0.5 * other.ToothCount() * profile.m * std::cos(profile.a);
    if (const auto* ring = dynamic_cast<const GRing*>(&other))
        return GearTransverseContactRatio(profile, BaseRadius(), TipRadius(), rb2, ring->TipRadius(), d,
                                          true);
    if (dynamic_cast<const GSpur*>(&other) == nullptr)
        return 0.0;
    const double ra2 = profile.m * (0.5 * other.ToothCount() + 1.0 + theirs.x - theirs.k);
    return GearTransverseContactRatio(profile, BaseRadius(), TipRadius(), rb2, ra2, d, false);
}
