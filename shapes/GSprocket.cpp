// The roller-chain sprocket: the tooth built once and turned z times, handles and guides.
#include "shapes/GSprocket.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "kernel/GeoSegCompound.h"
#include "kernel/GeoSegFactory.h"
#include "model/LocalizedText.h"
#include "shapes/GPulley.h"

double gDefaultSprocketPitch = 12.7;

namespace {

// The point of the circle about the origin of radius r that lies on the circle about c of
// radius s, on the clockwise side of c as seen from the origin.
GeoVec3 CircleCrossingBeforeCentre(double r, const GeoVec3& c, double s) {
    const double d = GeoVec3Length(c);
    const GeoVec3 along = c * (1.0 / d);
    const GeoVec3 across{along.y, -along.x, 0.0};
    const double a = (r * r - s * s + d * d) / (2.0 * d);
    const double h = std::sqrt(std::max(0.0, r * r - a * a));
    return along * a + across * h;
}

// The reflection of the point in the line through the origin along the unit direction.
GeoVec3 MirroredIn(const GeoVec3& point, const GeoVec3& direction) {
    return direction * (2.0 * GeoVec3Dot(point, direction)) - point;
}

} // namespace

GSprocket::GSprocket(std::string_view name) : GObjectClass(name) {}

GSprocket::GSprocket(const GeoAxes& frame, double rollerRadius, std::string_view name)
    : GObjectClass(frame, name), z(gDefaultToothCount), p(gDefaultSprocketPitch), rr(rollerRadius),
      ha(rollerRadius) {
    BuildShape();
}

GSprocket::GSprocket(const GSprocket& other)
    : GObjectClass(other), z(other.z), p(other.p), rr(other.rr), sc(other.sc), ha(other.ha), rk(other.rk) {
    BuildShape();
}

bool GSprocket::SetParams(const SprocketParams& params) {
    z = params.z;
    p = params.p;
    rr = params.rr;
    sc = params.sc;
    ha = params.ha;
    rk = params.rk;
    BuildShape();
    return !CountRefused();
}

void GSprocket::BuildShape() {
    MarkChanged();
    z = std::max(z, kMinTeeth);
    // Negative sizes, and sizes that are no number, count as 0.
    for (double* size : {&sc, &ha, &rk})
        *size = *size > 0.0 ? *size : 0.0;
    const double phi = std::numbers::pi / z;
    pitchRadius = p > 0.0 && std::isfinite(p) ? 0.5 * p / std::sin(phi) : 0.0;
    if (!AcceptCount(z))
        return;
    // Neighbouring rollers must leave room for a tooth between them; the seating arc must be
    // a circle.
    if (!(p > gTolerance) || !std::isfinite(p) || !(rr > 0.0) || rr >= 0.5 * p - gTolerance) {
        SetEmptyRegion();
        return;
    }
    sc = std::min(sc, 0.5 * p - rr);
    const double rho = rr + sc;
    ha = std::min(ha, p - rho);
    rk = std::min(rk, 0.5 * p - rho);
    if (rho <= gTolerance) {
        SetEmptyRegion();
        return;
    }

    // Rollers 0 and 1 on the pitch circle, exactly p apart; Q is where the seating arc of
    // roller 0 meets the chord towards roller 1, and the flank about roller 1 starts there.
    const double rp = pitchRadius;
    const GeoVec3 p0{rp, 0.0, 0.0};
    const GeoVec3 p1 = GeoVec3FromAngle(2.0 * phi) * rp;
    const GeoVec3 q = p0 + (p1 - p0) * (rho / p);
    const GeoVec3 qBelow{q.x, -q.y, 0.0};
    const GeoVec3 toothAxis = GeoVec3FromAngle(phi);
    // The mirror image of Q in the tooth's axis lies on the chord at rho from roller 1: the
    // start of the next tooth space.
    GeoVec3 qNext = MirroredIn(q, toothAxis);
    const double flankRadius = p - rho;

    std::vector<GeoSeg> tooth;
    if (rho >= 0.5 * p - gTolerance) {
        // The play fills the pitch: neighbouring seating arcs meet in the chord's middle and
        // leave no flank between them; the outline is the seating arcs alone.
        GeoVec3 middle = toothAxis * (rp * std::cos(phi));
        tooth.push_back(GeoSegMakeArcCenterStartEndSnap(p0, {middle.x, -middle.y, 0.0}, middle, -gUnitZ));
    } else {
        GeoVec3 qEnd = q;
        tooth.push_back(GeoSegMakeArcCenterStartEndSnap(p0, qBelow, qEnd, -gUnitZ));
        // The tooth lies inside both flank circles and inside the tip circle, so a rounding of
        // radius rk touches them from inside: its centre lies rk closer to their centres.
        const bool rounded = rk > 0.01 * gTolerance;
        GeoVec3 tip = CircleCrossingBeforeCentre(rp + ha, p1, flankRadius);
        if (GeoVec3Cross(toothAxis, tip).z < -GeoFineTolerance()) {
            // The flank reaches the tip circle before the tooth's axis: a tip land. A rounding
            // too large for the land leaves the corners sharp.
            GeoVec3 flankEnd = tip;
            GeoVec3 roundingCentre;
            bool roundCorners = false;
            if (rounded) {
                roundingCentre = CircleCrossingBeforeCentre(rp + ha - rk, p1, flankRadius - rk);
                tip = roundingCentre * ((rp + ha) / GeoVec3Length(roundingCentre));
                roundCorners = GeoVec3Cross(toothAxis, tip).z < -GeoFineTolerance();
                if (roundCorners)
                    flankEnd = p1 + (roundingCentre - p1) * (flankRadius / (flankRadius - rk));
                else
                    tip = flankEnd;
            }
            GeoVec3 tipMirror = MirroredIn(tip, toothAxis);
            tooth.push_back(GeoSegMakeArcCenterStartEndSnap(p1, q, flankEnd, gUnitZ));
            if (roundCorners)
                tooth.push_back(GeoSegMakeArcCenterStartEndSnap(roundingCentre, flankEnd, tip, gUnitZ));
            tooth.push_back(GeoSegMakeArcCenterStartEndSnap(gOrigin, tip, tipMirror, gUnitZ));
            GeoVec3 flankStart = MirroredIn(flankEnd, toothAxis);
            if (roundCorners)
                tooth.push_back(GeoSegMakeArcCenterStartEndSnap(MirroredIn(roundingCentre, toothAxis),
                                                                tipMirror, flankStart, gUnitZ));
            tooth.push_back(GeoSegMakeArcCenterStartEndSnap(p0, flankStart, qNext, gUnitZ));
        } else {
            // The flanks meet on the tooth's axis before they reach the tip circle: a pointed
            // tooth. Both flank circles have the radius p - rho, about rollers 1 and 0, and
            // the rounding's centre lies on the axis.
            const double reach = flankRadius - (rounded ? rk : 0.0);
            const double rise = std::sqrt(std::max(0.0, reach * reach - 0.25 * p * p));
            const GeoVec3 apex = toothAxis * (rp * std::cos(phi) + rise);
            GeoVec3 flankEnd = rounded ? p1 + (apex - p1) * (flankRadius / reach) : apex;
            GeoVec3 flankStart = MirroredIn(flankEnd, toothAxis);
            tooth.push_back(GeoSegMakeArcCenterStartEndSnap(p1, q, flankEnd, gUnitZ));
            if (rounded)
                tooth.push_back(GeoSegMakeArcCenterStartEndSnap(apex, flankEnd, flankStart, gUnitZ));
            tooth.push_back(GeoSegMakeArcCenterStartEndSnap(p0, flankStart, qNext, gUnitZ));
        }
    }
    // Tooth i is tooth 0 turned by i 2 pi/z counter-clockwise.
    std::vector<GeoSeg> chain;
    chain.reserve(tooth.size() * static_cast<size_t>(z));
    for (int32_t i = 0; i < z; ++i) {
        for (const GeoSeg& piece : tooth) {
            GeoSeg turned = piece;
            turned.RotateAboutZ(2.0 * phi * i);
            chain.push_back(std::move(turned));
        }
    }
    SetRegionFromOutline(GeoSegMakeCompoundTaking(std::move(chain)));
}

int GSprocket::GetCharacteristicPoints(std::span<GeoVec3> out) const {
    if (out.size() < kHandleCount)
        return 0;
    const double reach = 0.9 * (pitchRadius - rr);
    out[0] = gOrigin;
    out[1] = {reach, 0, 0};
    out[2] = GeoVec3FromAngle(z != 0 ? std::numbers::pi / z : 0.0) * reach;
    out[3] = {pitchRadius, 0, 0};
    return kHandleCount;
}

void GSprocket::Scale(const GeoVec3& centre, double factor) {
    if (IsLocked())
        return;
    const double f = std::fabs(factor);
    p *= f;
    rr *= f;
    sc *= f;
    ha *= f;
    rk *= f;
    GPosForm::Scale(centre, factor);
}

void GSprocket::SetTeethForHandleRadius(double radius) {
    z = static_cast<int32_t>(std::clamp<uint32_t>(SprocketTeethForPitch(p, radius), kMinTeeth, INT32_MAX));
    BuildShape();
}
