// Grouping the selected holding tabs of a model, so that they share one set of dimensions.
#pragma once

class GKernova;

// One undoable edit: every selected tab (and every tab inside a selected list) moves into the
// first milling tab group of its set, which is created, unnamed and with the default dimensions,
// when the set has none; tabs outside a set stay. Beam tabs are grouped the same way. Then every
// selected tab group left without members (or found inside a selected list) is deleted. The
// model is marked modified when anything changed.
void GroupSelectedTabs(GKernova& modeler);
