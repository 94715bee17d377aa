// What the machining tools remember for one drawing: the kind of holding tab the tab tools offer
// next and the diameter the drilling tool offers. The drawing keeps them for its life (they are
// not saved), so two open drawings never see each other's choices.
#pragma once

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
};

inline CNCToolMemory& CNCToolMemoryOf(GKernova& modeler) {
    return modeler.DocumentToolMemory<CNCToolMemory>();
}
