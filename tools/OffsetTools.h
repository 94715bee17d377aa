// The groove and offset-curve tools. The groove is the outline of the band of a radius on both
// sides of a picked element (a slot along it); the offset curve is the parallel at a distance
// on the cursor's side of a picked element or contour, with rounded corners or, with Shift,
// sharp ones. Both previews rebuild their regions only when the cursor (or what decides the
// result) has changed; a repaint reuses them. A kernel result that is not complete (aborted, or
// chains that could not be closed) is never made: the click makes nothing and says so.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoVec3.h"
#include "modeler/GKernova.h"

inline constexpr int kGrooveRadiusField = 1;
inline constexpr int kOffsetDistanceField = 1;

// What a preview was last built for: a repaint with the same key reuses the result.
struct PreviewKey {
    GeoVec3 cursor = gUndefinedPoint;
    double size = -1.0; // the radius or the signed distance
    int cornerMode = -1;
    bool operator==(const PreviewKey&) const = default;
};

struct GrooveRun : ToolRunState {
    bool picked = false;
    GeoSeg source;                          // the picked element as lines and arcs
    std::vector<std::vector<GeoSeg>> loops; // the band outline's pieces, per loop
    bool complete = true;
    bool stopped = false; // the last band was stopped by an Escape pressed while it was built
    PreviewKey key;
    int rebuilds = 0; // band computations so far (a repaint without a move adds none)
};

struct OffsetRun : ToolRunState {
    uint64_t sourceId = 0;
    GeoSeg source;       // the contour of a closed object, else the piece clicked
    GeoBer sourceRegion; // the source as lines and arcs where it is a free-form curve
    GeoSeg result;       // the offset curve to be made
    // The source is a construction guide: the preview is drawn in the guide pen, a straight
    // guide's as the whole line it stands for.
    enum class GuideSource { None, Straight, Circle };
    GuideSource guideSource = GuideSource::None;
    bool complete = true;
    bool stopped = false; // the last offset was stopped by an Escape pressed while it was built
    PreviewKey key;
    int rebuilds = 0;
};

// The loops of the band within the radius on both sides of the element, and whether the kernel
// built them completely. A closed element's band is its outward offset with the inward offset
// as holes: the inward offset lies inside the contour and the outward one around it, so their
// loops never cross and no boolean between them is needed. An open element's band is its
// slot with round ends.
struct GrooveBand {
    std::vector<GeoSeg> loops;
    bool complete = true;
};
GrooveBand GrooveBandOf(const GeoSeg& element, double radius);

void StartGrooveTool(GKernova& modeler, ToolMode mode);
void StartOffsetCurveTool(GKernova& modeler, ToolMode mode);
void GroovePreview(GrooveRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
void OffsetCurvePreview(OffsetRun& run, GKernova& modeler, const InputPoint& input, GDevice* device);
