// The milling set the program tests start from, and the program texts the interpreter reads.
#pragma once

#include <memory>
#include <string_view>

#include "cnc/GCNCMill.h"
#include "cncconfig/CNCConfig.h"
#include "model/GList.h"

// A milling set in the plane with a 6 mm end mill as tool 3, vertical entry, retract height 10,
// feed start 0.5 above each level, start depth 0 and the given depth and depth step.
inline GCNCMill& AddMill6Set(GList& plane, std::string_view name, int pathType, double depth, double stepz) {
    auto* set = static_cast<GCNCMill*>(plane.InsertOwnedAfter(std::make_unique<GCNCMill>(name)));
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
    p.rough.stepz = stepz;
    return *set;
}

// Tool changes, comments and the program end as the interpreter reads them.
inline void SetInterpreterProgramTexts() {
    gCNCConfig.cmd_toolchange = "M6";
    gCNCConfig.comment_begin = "(";
    gCNCConfig.comment_end = ")";
    gCNCConfig.footer = "M2";
}
