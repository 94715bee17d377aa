// The shared steps of the gear outline builders.
#include "shapes/GearOutline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kernel/GeoSegApproximate.h"
#include "kernel/GeoSegCompound.h"
#include "shapes/FormLimits.h"

void GearAppendFitted(std::vector<GeoSeg>& pieces, const GeoSeg& segment, double tolerance) {
    if (!segment.IsValid())
        return;
    for (GeoSeg& piece : GeoSegFitArcs(segment, tolerance, false))
        pieces.push_back(std::move(piece));
}

void GearAppendMirrored(std::vector<GeoSeg>& pieces, const std::vector<GeoSeg>& half, const GeoPlane& plane) {
    for (auto it = half.rbegin(); it != half.rend(); ++it) {
        GeoSeg mirrored = *it;
        mirrored.MirrorInPlane(plane);
        mirrored.Reverse();
        pieces.push_back(std::move(mirrored));
    }
}

GeoSeg GearReplicatePitch(std::vector<GeoSeg>&& pitch, int32_t count, double step) {
    const size_t perPitch = pitch.size();
    std::vector<GeoSeg> chain = std::move(pitch);
    chain.reserve(perPitch * static_cast<size_t>(std::max(count, 1)));
    for (int32_t k = 1; k < count; ++k) {
        for (size_t i = 0; i < perPitch; ++i) {
            GeoSeg turned = chain[i];
            turned.RotateAboutZ(k * step);
            chain.push_back(std::move(turned));
        }
    }
    return GeoSegMakeCompoundTaking(std::move(chain));
}

int32_t GearCountForRadius(double radius, double module, int32_t minimum) {
    const double count = std::trunc(2.0 * radius / module + 0.5);
    const double capped = std::min(count, static_cast<double>(kMaxCreatedCount + 1));
    return std::max(minimum, static_cast<int32_t>(std::max(capped, 0.0)));
}

double GearTransverseContactRatio(const GearProfile& profile, double rb1, double ra1, double rb2, double ra2,
                                  double d, bool internal) {
    const double basePitch = std::numbers::pi * profile.m * std::cos(profile.a);
    const double first = std::sqrt(ra1 * ra1 - rb1 * rb1);
    const double second = std::sqrt(ra2 * ra2 - rb2 * rb2);
    if (internal) {
        const double line = std::sqrt(d * d - (rb2 - rb1) * (rb2 - rb1));
        return (first - second + line) / basePitch;
    }
    const double line = std::sqrt(d * d - (rb1 + rb2) * (rb1 + rb2));
    return (first + second - line) / basePitch;
}
