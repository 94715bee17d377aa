// Grouping the selected holding tabs of a model, so that they share one set of dimensions.
#pragma once

class GKernova;

// One undoable edit: every selected tab (and every tab inside a selected list) moves into the
// first tab group of its kind in its set: a beam tab into a beam tab group, any other tab into a
// milling tab group; a group is created, unnamed and with the default dimensions, when the set
// has none of that kind. Tabs outside a set stay. Then every selected tab group left without
// members (or found inside a selected list) is deleted. The model is marked modified when
// anything changed.
void GroupSelectedTabs(GKernova& modeler);
