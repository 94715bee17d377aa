// The milling set's parallel-line and edge passes as moves: axis-parallel pockets, exposing a part
// from the stock, face milling, and the chamfer and fillet passes along a contour's top edge.
// The geometry comes from CNCLineFill and CNCEdgePasses; these functions add the entries, the
// rapid approaches and the wall passes, and emit everything into the code list.
#pragma once

#include "cnc/GCNCMill.h"
#include "kernel/GeoBer.h"

// ---- Parallel lines ---------------------------------------------------------------------------

// The zig-zag cuts that cover the region (at the cutting level), each sequence with an entry from
// the current tool position. With a stock outline the turns of cuts that end on it become half
// circles beyond it. A step that is undefined or not above the tolerance cuts nothing.
void FillRegionByLines(GCNCMill& set, GCNCCode& list, const GeoBer& region, const GeoVec3& d, double step,
                       CNCPassKind kind, const GeoBer* stock);
// The tool-centre region shrunk by a tenth of the tool diameter (the cuts stay clear of the walls
// that the contour pass cuts) and filled.
void AxisPassesOverRegion(GCNCMill& set, GCNCCode& list, const GeoBer& toolCentreRegion, double angle,
                          CNCPassKind kind, double step, const GeoBer* stock);
// The pocket of path type 6 at one level: each separate area filled, then (roughing with
// `contour`, or floor finishing with a lateral allowance or `contour`) a wall pass inside it.
void GCNCMillAxisPasses(GCNCMill& set, GCNCCode& list, const GeoBer& region, double angle, CNCPassKind kind,
                        bool contour, const GeoBer* stock);
// The stock `boundary` minus the tool-centre region grown by a tenth of the tool diameter,
// filled; the zig-zag turns beyond the stock where the cuts reach it.
void FillOutsideRegion(GCNCMill& set, GCNCCode& list, const GeoBer& boundary, const GeoBer& toolCentreRegion,
                       double angle, double step, CNCPassKind kind);
// The expose of path type 7 at one level: the area between the stock `boundary` and the contour
// grown by the tool radius and a tenth of its diameter filled (always with the roughing offset and
// step), then a pass around the contour.
void GCNCMillLinePasses(GCNCMill& set, GCNCCode& list, const GeoBer& region, const GeoBer& boundary,
                        double angle, CNCPassKind kind);

// ---- Face milling -----------------------------------------------------------------------------

// The face grown by a tenth of the tool diameter and run over in a zig-zag.
void FacePassesOverRegion(GCNCMill& set, GCNCCode& list, const GeoBer& region, CNCPassKind kind, double step,
                          double angle);
// Path type 8 at one level: roughing with the roughing step, floor finishing with the finishing
// step when the allowance is on (else the roughing step).
void GCNCMillLoopPasses(GCNCMill& set, GCNCCode& list, const GeoBer& region, double angle, CNCPassKind kind);

// ---- Edge processing --------------------------------------------------------------------------

// One closed pass around the loop offset by `offset` at height `depth`: started nearest the tool,
// linked to the previous pass while the tool is still down at the edge, else with an entry.
void GCNCMillEdgePass(GCNCMill& set, GCNCCode& list, const GeoSeg& loop, double offset, double depth);
// The chamfer or fillet of the region's top edge with the edge tool, after the object's other
// passes; nothing for edge type 0.
void GCNCMillEdgePasses(GCNCMill& set, GCNCCode& list, const GeoBer& region);
