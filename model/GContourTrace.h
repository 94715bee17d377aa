// Contour tracing: the closed outline around a point in a drawing whose curves are separate
// objects that touch and cross each other (the "click inside a shape" of the contour tools and
// the hatch tool), and the contour of an object as the tracer and the machining code see it.
#pragma once

#include <vector>

#include "kernel/GeoSeg.h"
#include "model/Fwd.h"

// The result of a trace. `pieces` run end to end, each starting where the previous one ends.
// A closed contour has the point on its left (counter-clockwise around it); when no closed
// contour exists, `pieces` is the open chain of curve objects that touch the picked one end to
// end (its own contour at least), in chain order. Empty when nothing was picked.
struct GContourTrace {
    std::vector<GeoSeg> pieces;
    bool closed = false;
    // gAbortRequested stopped the search: the pieces are what was found before (usually the
    // open chain, cut short).
    bool aborted = false;
};

// The most branch points on one search path; a search that reaches it gives up that path.
// Contours and chains have no limit on their number of pieces.
inline constexpr int kTraceMaxDepth = 420;

// Traces from the curve object (GSegment) nearest the point within the radius among the
// displayed curve objects of the list's tree (not inside paths or planes); the last one wins a
// tie, as the top-most does in a pick. Nothing within the radius gives an empty result.
GContourTrace GListTraceContourAt(GList& list, const GeoVec3& point, double pickRadius);
// Traces from the given object, which must be a curve object of the list's tree; any other
// object gives an empty result. Starts at the crossings around the point nearest to `point` on
// the object, runs so that `point` lies on the left, and at every crossing prefers the
// tightest left turn; guides, hidden objects and objects inside paths or planes never cross.
// The model is not changed.
GContourTrace GListTraceContourFrom(GList& list, GObject* object, const GeoVec3& point);

// The contour of an object as the tracer follows it, one segment of lines and arcs (the milling
// code has its own, GeoSegOfObjectContour, with the machining tolerance): a copy for lines and arcs; for a
// form group (GOF_UNIT) the only loop of its region, the empty segment when it has another
// number of loops; any other object's contour approximated by lines and arcs within
// gArcFitTolerance.
GeoSeg GeoSegOfTracedObject(const GObject& object);
