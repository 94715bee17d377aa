// What the machining tools remember for one drawing: the kind of holding tab the tab tools offer
// next, the diameter the drilling tool offers and the tools of the last milling, engraving and
// drilling sets made. The drawing keeps them for its life (they are not saved), so two open
// drawings never see each other's choices.
#pragma once

#include <array>
#include <optional>

#include "cncconfig/CNCMachiningParams.h"
#include "modeler/GKernova.h"

// The kinds of holding tab: a milling tab (width, height, form) or a beam tab (width, overhang,
// radius).
enum class CNCTabKind { Mill = 0, Beam = 1 };

struct CNCToolMemory : ToolDocumentMemory {
    // Set by the set tools that create a milling, engraving or beam set, by the lead tool and by
    // the tab tools' previews as the cursor passes over sets of either kind.
    CNCTabKind tabKind = CNCTabKind::Mill;
    // The diameter the drilling tool offers and draws, in mm.
    double boreDiameter = 5.0;

    // The tool blocks (tool, speed, feeds, direction) of the last set a set tool made, one per
    // kind of set that cuts with a spindle tool: a new set of that kind starts with them.
    struct UsedTools {
        CNCToolParams rough;
        CNCToolParams finish;
        CNCToolParams edge;
    };
    // By CNCSetKind: milling, engraving, drilling.
    std::array<std::optional<UsedTools>, 3> lastTools;
};

inline CNCToolMemory& CNCToolMemoryOf(GKernova& modeler) {
    return modeler.DocumentToolMemory<CNCToolMemory>();
}
