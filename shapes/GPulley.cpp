// The toothed-belt pulley: profiles, outline, handles and guides.
#include "shapes/GPulley.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/LocalizedText.h"
#include "shapes/FormLimits.h"

int32_t gDefaultToothCount = 20;
double gDefaultPulleyPitch = 3.0;

namespace {

constexpr uint32_t kMinTeeth = 12;
// The circumference iteration settles in a few dozen rounds for every profile; a case that
// does not is ended here with its last radius rather than run on.
constexpr int kMaxOuterRadiusRounds = 200;

constexpr std::array<BeltProfile, 3> kBeltProfiles{{
    {3.0, 0.381, 0.34, 0.95, 0.3},
    {5.0, 0.57, 0.5, 1.5, 0.54},
    {8.0, 0.686, 0.75, 2.7, 0.7},
}};

GeoVec3 MirroredInX(const GeoVec3& point) {
    return {point.x, -point.y, point.z};
}

} // namespace

uint32_t SprocketTeethForPitch(double pitch, double radius) {
    if (radius <= GeoFineTolerance())
        return 0;
    // No chord of the pitch fits on a circle whose diameter is shorter.
    const double sine = pitch / (2.0 * radius);
    if (sine > 1.0)
        return 0;
    const double halfAngle = std::asin(std::max(sine, -1.0));
    if (halfAngle <= 0.0)
        return static_cast<uint32_t>(kMaxCreatedCount + 1);
    const double teeth = std::round(std::numbers::pi / halfAngle);
    return static_cast<uint32_t>(std::min(teeth, static_cast<double>(kMaxCreatedCount + 1)));
}

const BeltProfile& BeltProfileForPitch(double pitch) {
    if (pitch < 4.0)
        return kBeltProfiles[0];
    if (pitch < 6.5)
        return kBeltProfiles[1];
    return kBeltProfiles[2];
}

GPulley::GPulley(std::string_view name) : GObjectClass(name) {}

GPulley::GPulley(const GeoAxes& frame, std::string_view name)
    : GObjectClass(frame, name), z(static_cast<uint32_t>(std::max(gDefaultToothCount, 0))),
      p(gDefaultPulleyPitch) {
    BuildShape();
}

GPulley::GPulley(const GPulley& other) : GObjectClass(other), z(other.z), p(other.p) {
    BuildShape();
}

bool GPulley::SetParams(uint32_t toothCount, double pitch) {
    z = toothCount;
    p = pitch;
    BuildShape();
    return !CountRefused();
}

void GPulley::BuildShape() {
    MarkChanged();
    z = std::max(z, kMinTeeth);
    const BeltProfile& profile = BeltProfileForPitch(p);
    p = profile.pitch;
    rp = p * z / (2.0 * std::numbers::pi);
    if (!AcceptCount(z))
        return;
    const double u = profile.pitchLineOffset;
    const double a = profile.tipFilletRadius;
    const double h = profile.grooveRadius;
    const double e = profile.grooveCentreOffset;

    // The outer radius: the tip circle whose circumference, less what the grooves cut out of
    // it, equals the circumference of the pitch line.
    const double target = 2.0 * std::numbers::pi * (rp - u);
    const double c = 0.5 * a + h;
    double radius = rp - u;
    double alpha = 0.0;
    for (int round = 0; round < kMaxOuterRadiusRounds; ++round) {
        const double s = std::min(c / radius, 1.0);
        alpha = std::asin(s);
        const double circumference = 2.0 * std::numbers::pi * radius - 2.0 * z * (alpha - s);
        radius *= target / circumference;
        if (std::fabs(circumference - target) <= 1e-12 * target)
            break;
    }
    ro = radius;
    const GeoVec3 grooveCentre{ro * std::cos(alpha) - e, 0, 0};
    rr = grooveCentre.x - h;

    // The tip fillet lies inside the tip circle and outside the groove: its centre is at
    // ro - a from the origin and h + a from the groove centre, above the x axis.
    const double d = grooveCentre.x;
    const double r1 = ro - a;
    const double r2 = h + a;
    const double fx = (r1 * r1 - r2 * r2 + d * d) / (2.0 * d);
    const double fy = std::sqrt(std::max(0.0, r1 * r1 - fx * fx));
    const GeoVec3 filletCentre{fx, fy, 0};
    const GeoVec3 onTip = filletCentre * (ro / r1);
    const GeoVec3 onGroove = grooveCentre + (filletCentre - grooveCentre) * (h / r2);
    const double toothStep = 2.0 * std::numbers::pi / z;
    // The tip arc ends at the mirror image of its start in the middle of the tooth.
    GeoVec3 tipEnd = GeoVec3RotatedXY(MirroredInX(onTip), toothStep);
    GeoVec3 grooveEnd = onGroove;
    GeoVec3 upperEnd = onTip;
    GeoVec3 lowerEnd = MirroredInX(onGroove);
    const std::array<GeoSeg, 4> pitchPieces{
        GeoSegMakeArcCenterStartEndSnap(MirroredInX(filletCentre), MirroredInX(onTip), lowerEnd, gUnitZ),
        GeoSegMakeArcCenterStartEndSnap(grooveCentre, MirroredInX(onGroove), grooveEnd, -gUnitZ),
        GeoSegMakeArcCenterStartEndSnap(filletCentre, onGroove, upperEnd, gUnitZ),
        GeoSegMakeArcCenterStartEndSnap(gOrigin, onTip, tipEnd, gUnitZ)};
    std::vector<GeoSeg> chain;
    chain.reserve(4 * static_cast<size_t>(z));
    for (uint32_t k = 0; k < z; ++k) {
        for (const GeoSeg& piece : pitchPieces) {
            GeoSeg turned = piece;
            turned.RotateAboutZ(k * toothStep);
            chain.push_back(std::move(turned));
        }
    }
    SetRegionFromOutline(GeoSegMakeCompoundTaking(std::move(chain)));
}

int GPulley::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    if (out.size() < kHandleCount)
        return 0;
    const double half = z != 0 ? std::numbers::pi / z : 0.0;
    out[0] = gOrigin;
    out[1] = {rr, 0, 0};
    out[2] = GeoVec3FromAngle(half) * rr;
    out[3] = {rp, 0, 0};
    return kHandleCount;
}

void GPulley::Scale(const GeoVec3& centre, double factor) {
    if (IsLocked())
        return;
    p *= std::fabs(factor);
    GPosForm::Scale(centre, factor);
}

void GPulley::SetTeethForHandleRadius(double radius) {
    z = std::max<uint32_t>(SprocketTeethForPitch(p, radius), 9);
    BuildShape();
}
