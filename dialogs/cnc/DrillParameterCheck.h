// The parameter checks of the drilling and thread editor and of the carving editor, as plain
// data: the working copy (with the bore record for drilling), the configuration's spindle range
// and the editor's material give the ordered list of problem lines the warning shows.
#pragma once

#include <vector>

#include "dialogs/cnc/CncDialogTexts.h"
#include "dialogs/cnc/MillParameterCheck.h"

struct CNCBoreParams;
struct CNCMachiningParams;

// What the drilling check reads besides the working copy and the bore record. The processes are
// those of the working copy: bore = roughing on, thread = finishing on, edge = an edge type.
struct DrillCheckContext {
    MillCheckContext common;
    // The core diameter the thread's size and pitch call for.
    double recommendedCore = 0.0;
    // The drilling page shows its tool's XY feed: hidden for a drill and for a hole drilled in
    // pecks, where no feed across is asked for.
    bool coreFeedXyShown = true;
};

// Material, retreat height, the core hole (tool, counterbore, depths, pecks or infeeds), the
// thread (tool, core diameter against tools and recommendation, depths), the edge (tool, step,
// depth against the counterbore or thread) and the helix, in that order. A core or thread tool
// that only plunges (drill, tap, reamer; for the core also an unknown tool) needs no XY feed, nor
// does a core tool whose page hides that feed; a drill-like core tool needs the chip-break values,
// any other one an XY infeed.
std::vector<CncDialogStringId> DrillParameterProblems(const CNCMachiningParams& params,
                                                      const CNCBoreParams& bore,
                                                      const DrillCheckContext& context);

// Material, retreat height, the bottom and carving tools, the helix, the floor infeeds of the
// pocket patterns (the bottom's within the cutter's radius or diameter by pattern) and the
// depths and Z infeeds.
std::vector<CncDialogStringId> CarveParameterProblems(const CNCMachiningParams& params,
                                                      const MillCheckContext& context);
