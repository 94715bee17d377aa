// Curve objects for the tests of groups, trimming and tracing: lines, full circles and the
// named shapes built of them.
#pragma once

#include <cmath>
#include <memory>

#include "kernel/GeoKrs.h"
#include "kernel/GeoSeg.h"
#include "model/GArc.h"
#include "model/GLine.h"
#include "model/GList.h"

inline GLine* AddLine(GList& list, const GeoVec3& p, const GeoVec3& q) {
    return static_cast<GLine*>(list.InsertOwnedAfter(std::make_unique<GLine>(p, q, "")));
}

// The full circle about the centre, counter-clockwise, starting on its +X side.
inline GeoSeg CircleSegment(const GeoVec3& centre, double radius) {
    return GeoSeg(0.0, 2.0 * M_PI * radius, GeoKrs(centre, gUnitZ, {radius, 0.0, 0.0}));
}

inline GArc* AddCircle(GList& list, const GeoVec3& centre, double radius) {
    return static_cast<GArc*>(
        list.InsertOwnedAfter(std::make_unique<GArc>(CircleSegment(centre, radius), "")));
}
