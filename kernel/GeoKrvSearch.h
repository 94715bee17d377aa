// The crossing of a chord with a plane, the step the generic plane intersection of curves is
// built on; the generic curve searches themselves are members of GeoKrv.
#pragma once

#include <optional>

#include "kernel/GeoPlane.h"
#include "kernel/GeoVec3.h"

// The point where the chord from a to b meets the plane (unit normal), or nothing when the
// chord runs parallel to the plane (|n . (b - a)| below the fine tolerance) or the crossing
// lies outside the chord by gTolerance or more of its parameter s in a + s (b - a). The small
// slack beyond both ends lets neighbouring chords both see a crossing at their common point.
std::optional<GeoVec3> GeoChordPlaneIntersection(const GeoVec3& a, const GeoVec3& b, const GeoPlane& plane);
