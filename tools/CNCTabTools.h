// The holding-tab tools: one tab at a clicked point of a set's contour (1154), a group of evenly
// spaced tabs around it (1155, at most 100) and the grouping of the selected tabs (1157). The
// value fields offer the drawing's remembered tab dimensions of the kind the set takes: width,
// height and form for milling tabs, width, overhang and radius for beam tabs.
#pragma once

#include "modeler/GKernova.h"
#include "tools/CNCToolMemory.h"

// The most tabs the multiple-tab tool places at once.
inline constexpr int kMaxTabsPerGroup = 100;

void StartTabTool(GKernova& modeler, ToolMode mode);
void StartMultiTabTool(GKernova& modeler, ToolMode mode);
void StartGroupTabsTool(GKernova& modeler, ToolMode mode);

// The value fields of the tab tools for the kind, from the drawing's remembered dimensions (the
// multiple-tab tool adds the number); the drawing's tab kind becomes `kind`. Nothing when the
// fields already show that kind, which keeps values just entered.
void TabToolSetValues(GKernova& modeler, CNCTabKind kind, bool withCount);
// The number of tabs a typed count gives: 1 below 1, else its whole part, at most 100.
int TabCountOf(double typed);
