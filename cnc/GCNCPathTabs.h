// The holding tabs that interrupt one path: copies of a set's tabs, placed by their parameter on
// the path and thinned out so that every lifted stretch has room and never runs backwards.
#pragma once

#include <vector>

#include "kernel/GeoBer.h"
#include "kernel/GeoSeg.h"
#include "model/GList.h"

class GCNCTabTable;

// Appends to `out` a copy (new id) of every displayed tab among the list's children, sub-lists
// included. A copy stands outside its group, so it carries the effective dimensions (the
// group's where the tab has one) as its own.
void GCNCCollectTabs(const GList& list, GList& out);

// Refills `pathTabs` with copies of the tabs of `tabs` that lie on the path, by ascending path
// parameter (`pathParam`). A tab lies on the path when the XY distance from its position to the
// nearest path point is below |distance| + gTolerance: 0 for a path on the contour the tabs were
// placed on, the tool offset for a path offset from it. Then, with the tool diameter D and each
// tab's Length, the lifted stretches are made to fit:
// - on an open path a tab nearer an end than (Length + D) / 2 is dropped (on a closed path the
//   ends are no ends);
// - of two tabs whose parameters differ by no more than D plus their two Lengths the second is
//   dropped, so the stretch cut between them is never negative.
// A path counts as closed when its span is not zero and its ends agree within gTolerance.
void GCNCCollectPathTabs(GList& pathTabs, const GList& tabs, const GeoSeg& path, double distance,
                         double toolDiameter);
// The same from a table of the tabs, measuring only the tabs near the path.
void GCNCCollectPathTabs(GList& pathTabs, const GCNCTabTable& tabs, const GeoSeg& path, double distance,
                         double toolDiameter);

class GCNCTab;

// One stretch of a path cut with tabs: at full depth (no tab), or lifted over a tab.
struct CNCPathStretch {
    GeoSeg piece;
    const GCNCTab* tab = nullptr; // not owned: an entry of the path's tab list
};

// The path cut into stretches in its own direction: the lifted stretch of a tab is its Length
// plus the tool diameter long, centred on the tab's path parameter; the stretches cut at depth
// lie between them. Stretches never overlap and never run backwards: where two lifted stretches
// overlap, the later one begins where the earlier ends (and is dropped when nothing is left of
// it), so the cut between them is empty rather than negative. On a closed path a lifted stretch
// that reaches over the path's start or end goes on at the other end.
std::vector<CNCPathStretch> GCNCSplitPathAtTabs(const GeoSeg& path, const GList& pathTabs,
                                                double toolDiameter);

// Sets the top of every milling tab of `tabs` that lies on a loop of the region (its XY position
// within gTolerance of the loop's nearest point) to depth + the tab's effective height.
void GCNCSetTabTops(GList& tabs, double depth, const GeoBer& region);
// The same from a table of the tabs, measuring only the tabs near each loop.
void GCNCSetTabTops(const GCNCTabTable& tabs, double depth, const GeoBer& region);
