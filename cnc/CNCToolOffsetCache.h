// The preview of where a milling set's tools go: the band swept along a contour or the outline
// left in a pocket, the far edge of the ring a pass clears and the contour of the edge tool.
// Offsets are expensive, so a set keeps the finished contours and recomputes them only after
// they were invalidated.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"

class GDevice;
class GObject;
class GCNCMill;

// The largest number of simple pieces of a region whose contours the preview computes; the
// preview command lifts it for its own run. It limits only the preview, never a toolpath.
extern size_t gToolContourPieceLimit;

struct CNCToolOffsetCache {
    std::vector<GeoSeg> toolContours;
    std::vector<GeoSeg> passContours;
    std::vector<GeoSeg> edgeContours;
    bool valid = false;
    bool enabled = true;

    // The clock that times a computation; replaceable in tests.
    static std::function<std::chrono::steady_clock::time_point()> clock;

    // Recomputes for the set when the preview option is on, updating is enabled and the contours
    // are stale. A computation longer than a second disables further automatic updates (the
    // contours stay).
    void Update(GCNCMill& set);
    void EnableAndUpdate(GCNCMill& set);
    void Reset() { *this = CNCToolOffsetCache(); }
    // In the dimmed colour: the tool contours at -z1 (and at -z2 with showPass), the pass
    // contours at -z1 and -z2 with showPass, the edge contours at -z3 with showEdge.
    void Draw(GDevice& device, bool showPass, bool showEdge, double z1, double z2, double z3) const;
};

// The contours of the object's region (or of the regions of its children, groups recursed),
// appended to the cache's lists; false when some region had no pieces or too many.
bool CNCToolOffsetContours(GObject& object, int pathType, double toolRadius, bool showPass, double edgeRadius,
                           CNCToolOffsetCache& out);
bool CNCToolOffsetRegion(const GeoBer& region, int pathType, double toolRadius, bool showPass,
                         double edgeRadius, CNCToolOffsetCache& out);
