// What a machining set looks up once per contour, from tables built once: its leads by position
// while code is generated, and its contours by box while its leads and tabs snap onto them.
// A lookup answers exactly as the walk over the set's children that it replaces.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "cnc/CNCPointIndex.h"
#include "kernel/GeoBer.h"

class GCNCLead;
class GCNCSet;
class GCNCTab;
class GList;

// The displayed leads of a list and of its displayed sub-lists, in depth-first order, indexed by
// position. The leads must neither move nor go while the table is used.
class GCNCLeadTable {
public:
    explicit GCNCLeadTable(const GList& list);

    bool IsEmpty() const { return leads_.empty(); }
    // As GCNCSetLeadForLoop over the list.
    GCNCLead* ForLoop(const GeoBer& contour, double onContour, const GeoBer& loops, size_t index,
                      double reach) const;
    // As GCNCSetLeadNearPath over the list.
    GCNCLead* NearPath(const GeoSeg& path, double reach) const;

private:
    // The leads whose position lies in the XY box of the curves grown by `margin`, by their
    // depth-first order; a lead within `margin` of the curves in XY is among them.
    std::vector<size_t> CandidatesNear(const GeoBox3& curveBox, double margin) const;

    std::vector<GCNCLead*> leads_;
    std::optional<CNCPointIndex> positions_;
};

// The tabs among the children of a flat list (a set's tab copies), indexed by position. The tabs
// must neither move nor go while the table is used.
class GCNCTabTable {
public:
    explicit GCNCTabTable(const GList& tabs);

    bool IsEmpty() const { return tabs_.empty(); }
    // The tabs whose XY position lies within `margin` of the curves with the box `curveBox` (the
    // kernel's box of the curves), by list order; some farther ones may be among them. For an
    // empty box (no curves, or curves with a coordinate that is not a number) every tab.
    std::vector<GCNCTab*> Near(const GeoBox3& curveBox, double margin) const;

private:
    std::vector<GCNCTab*> tabs_;
    std::optional<CNCPointIndex> positions_;
};

// The regions of the contours of a list (its children with a region, and the children of its
// sub-lists without one, depth first), indexed by the centres of their boxes. The contours must
// not change while the table is used.
class GCNCContourTable {
public:
    explicit GCNCContourTable(const GList& list);

    // As GCNCSetNearestContourSegment over the list, starting from `distance`.
    GeoSeg NearestSegment(const GeoVec3& point, double& distance) const;

private:
    struct Contour {
        GeoBer region;
        GeoBox3 box;
        double halfDiagonal = 0.0;
    };
    std::vector<Contour> contours_;
    std::optional<CNCPointIndex> centres_;
    double largestHalfDiagonal_ = 0.0;
};

// The tables of a set and the scopes that allow them; built at the first lookup inside a scope,
// dropped when the outermost scope of their kind closes.
struct GCNCSetLookups {
    int leadScopes = 0;
    int contourScopes = 0;
    std::optional<GCNCLeadTable> leads;
    std::optional<GCNCContourTable> contours;
    // Of the set's tab copies while code is generated; dropped whenever they are refilled.
    std::optional<GCNCTabTable> tabs;
};

// While it lives, the set finds the leads of its contours in a lead table (code generation:
// the leads stand still and nothing is added to the set).
class GCNCSetLeadScope {
public:
    explicit GCNCSetLeadScope(GCNCSet& set);
    ~GCNCSetLeadScope();
    GCNCSetLeadScope(const GCNCSetLeadScope&) = delete;
    GCNCSetLeadScope& operator=(const GCNCSetLeadScope&) = delete;

private:
    GCNCSet& set_;
};

// While it lives, the set's leads and tabs snap onto its contours through a contour table
// (their rebuilds change no contour).
class GCNCSetContourScope {
public:
    explicit GCNCSetContourScope(GCNCSet& set);
    ~GCNCSetContourScope();
    GCNCSetContourScope(const GCNCSetContourScope&) = delete;
    GCNCSetContourScope& operator=(const GCNCSetContourScope&) = delete;

private:
    GCNCSet& set_;
};
