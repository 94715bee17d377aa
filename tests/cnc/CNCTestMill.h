// The milling set of the generated-program tests: a 6 mm end mill (tool 3), vertical entry, feed
// start 0.5 above the top, cutting from the top down to the depth in steps of 2.
#pragma once

#include <memory>

#include "cnc/GCNCMill.h"
#include "model/GList.h"

inline GCNCMill& AddTestMill(GList& plane, int pathType, double depth) {
    auto* set = static_cast<GCNCMill*>(plane.InsertOwnedAfter(std::make_unique<GCNCMill>("mill")));
    CNCMachiningParams& p = set->params;
    p.roughTool.number = 3;
    p.roughTool.name = "Mill6";
    p.roughTool.dia = 6.0;
    p.roughTool.rev = 12000.0;
    p.roughTool.feedxy = 10.0;
    p.roughTool.feedz = 5.0;
    p.pathType = pathType;
    p.bstep = 10.0;
    p.mstart = 0.5;
    p.entryMode = 1;
    p.rough.start = 0.0;
    p.rough.depth = depth;
    p.rough.stepz = 2.0;
    return *set;
}
