// The steps that the outline builders of the toothed gears share: flanks fitted by lines and
// arcs, the mirrored half of a tooth, one pitch replicated round the circle, the tooth count of
// a handle radius and the transverse contact ratio of a pair.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/GeoPlane.h"
#include "kernel/GeoSeg.h"
#include "shapes/GearProfile.h"

// Appends the lines and arcs that replace the segment within the tolerance: biarcs (tangent
// continuous) whose test points (the thirds of each arc and the joint) lie within half the
// tolerance, halved where they do not, lines after fifteen halvings. The distance from an
// involute (a GeoEvo without radial shift or offset) is measured exactly at once (the
// involutes of one base circle are parallel curves), from a trochoid by the curve's local foot
// search; any other curve goes to the kernel's fit (GeoSegFitArcs).
void GearAppendFitted(std::vector<GeoSeg>& pieces, const GeoSeg& segment, double tolerance);

// The arc about the origin between the flanks of a tooth or space (a tip or root arc), from
// `from` to the point at the polar angle of `to`, turning about `normal` (+Z counter-clockwise,
// -Z clockwise); such an arc spans less than half a turn. None where the ends coincide within
// the fine tolerance or `to` lies behind `from`: the flanks of a pointed tooth or space meet
// before the circle, and an arc from one end to the other would wrap round the whole circle,
// over the gear's own outline.
GeoSeg GearArcBetweenFlanks(const GeoVec3& from, const GeoVec3& to, const GeoVec3& normal);

// Appends the pieces of the half, last first, each mirrored in the plane and reversed: the
// other flank of the tooth (or space), running on from where the half ends.
void GearAppendMirrored(std::vector<GeoSeg>& pieces, const std::vector<GeoSeg>& half, const GeoPlane& plane);

// The pieces of one pitch, followed by count - 1 copies turned about the z axis by step, 2
// step, ..., joined into one compound segment. The pieces are used up. The working array grows
// with the count: no tooth is ever cut off.
GeoSeg GearReplicatePitch(std::vector<GeoSeg>&& pitch, int32_t count, double step);

// The tooth count whose reference circle lies nearest to the radius: trunc(2 radius / m + 0.5),
// at least the minimum, and at most one above the count cap (a far-off drag point is refused
// by the build, never wrapped round).
int32_t GearCountForRadius(double radius, double module, int32_t minimum);

// The transverse contact ratio of a gear (base radius rb1, tip radius ra1) with a partner (rb2,
// ra2) whose centre lies d away, divided by the base pitch pi m cos a of the profile. External
// pair: (sqrt(ra1^2 - rb1^2) + sqrt(ra2^2 - rb2^2) - sqrt(d^2 - (rb1 + rb2)^2)) / pb. With an
// internal partner (ring gear 2, its tip inside): (sqrt(ra1^2 - rb1^2) - sqrt(ra2^2 - rb2^2) +
// sqrt(d^2 - (rb2 - rb1)^2)) / pb. A negative radicand (no line of action) gives NaN.
double GearTransverseContactRatio(const GearProfile& profile, double rb1, double ra1, double rb2, double ra2,
                                  double d, bool internal);
