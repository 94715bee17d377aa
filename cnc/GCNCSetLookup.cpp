// The lead and contour tables of a machining set and the scopes that allow them.
#include "cnc/GCNCSetLookup.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cnc/GCNCLead.h"
#include "cnc/GCNCSet.h"
#include "cnc/GCNCTab.h"
#include "model/GList.h"

namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The box of curves as the kernel gives it, grown to hold every point of the curves: the kernel
// boxes the curves' polylines, which keep within the chord tolerance of the curves only while
// their sample buffer suffices; the hundredth of the diagonal covers a coarser polyline.
GeoBox3 CurvesBox(const GeoBox3& sampledBox) {
    if (GeoBox3IsEmpty(sampledBox))
        return sampledBox;
    return GeoBox3Grown(sampledBox, gTolerance + 2.0 * gChordTolerance + 0.01 * GeoBox3Diagonal(sampledBox));
}

// A distance bound loosened by the rounding of the two formulas compared with it.
double Loosened(double distance) {
    return distance * (1.0 + 1e-12) + 1e-12;
}

// The points of the index in the XY box of curves grown by `margin`, by ascending index; a point
// within `margin` of the curves in XY is among them.
std::vector<size_t> PointsNearCurves(const std::optional<CNCPointIndex>& index, const GeoBox3& curveBox,
                                     double margin) {
    std::vector<size_t> found;
    if (!index || GeoBox3IsEmpty(curveBox))
        return found;
    GeoBox3 box = GeoBox3Grown(CurvesBox(curveBox), Loosened(margin));
    // Matched in XY: any height.
    box.zmin = -kUnbounded;
    box.zmax = kUnbounded;
    index->AppendInBox(box, found);
    std::sort(found.begin(), found.end());
    return found;
}

// The index of the objects' positions; none for no objects, so a set without them pays nothing.
template <class Placed> std::optional<CNCPointIndex> PositionIndex(const std::vector<Placed*>& objects) {
    if (objects.empty())
        return std::nullopt;
    std::vector<GeoVec3> positions;
    positions.reserve(objects.size());
    for (const Placed* object : objects)
        positions.push_back(object->position);
    return CNCPointIndex(std::move(positions));
}

void CollectDisplayedLeads(const GList& list, std::vector<GCNCLead*>& leads) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        if (!child->IsDisplayed())
            continue;
        if (auto* lead = GObjectAs<GCNCLead>(child))
            leads.push_back(lead);
        else if (const auto* sub = GObjectAs<GList>(child))
            CollectDisplayedLeads(*sub, leads);
    }
}

} // namespace

// ---- Leads --------------------------------------------------------------------------------------

GCNCLeadTable::GCNCLeadTable(const GList& list) {
    CollectDisplayedLeads(list, leads_);
    positions_ = PositionIndex(leads_);
}

std::vector<size_t> GCNCLeadTable::CandidatesNear(const GeoBox3& curveBox, double margin) const {
    return PointsNearCurves(positions_, curveBox, margin);
}

GCNCLead* GCNCLeadTable::ForLoop(const GeoBer& contour, double onContour, const GeoBer& loops, size_t index,
                                 double reach) const {
    if (leads_.empty())
        return nullptr;
    for (size_t k : CandidatesNear(contour.BoundingBox3(), onContour)) {
        if (GCNCLeadMatchesLoop(*leads_[k], contour, onContour, loops, index, reach))
            return leads_[k];
    }
    return nullptr;
}

GCNCLead* GCNCLeadTable::NearPath(const GeoSeg& path, double reach) const {
    if (leads_.empty() || !path.IsValid() || !path.IsClosed())
        return nullptr;
    for (size_t k : CandidatesNear(path.BoundingBox(), reach + 0.01 * gTolerance)) {
        if (GCNCLeadLiesNearPath(*leads_[k], path, reach))
            return leads_[k];
    }
    return nullptr;
}

// ---- Tabs ---------------------------------------------------------------------------------------

GCNCTabTable::GCNCTabTable(const GList& tabs) {
    for (GObject* child = tabs.FirstChild(); child; child = child->Next()) {
        if (auto* tab = GObjectAs<GCNCTab>(child))
            tabs_.push_back(tab);
    }
    positions_ = PositionIndex(tabs_);
}

std::vector<GCNCTab*> GCNCTabTable::Near(const GeoBox3& curveBox, double margin) const {
    if (GeoBox3IsEmpty(curveBox))
        return tabs_;
    std::vector<GCNCTab*> near;
    for (size_t k : PointsNearCurves(positions_, curveBox, margin))
        near.push_back(tabs_[k]);
    return near;
}

// ---- Contours -----------------------------------------------------------------------------------

namespace {

template <class Visit> void ForEachContourRegion(const GList& list, Visit&& visit) {
    for (GObject* child = list.FirstChild(); child; child = child->Next()) {
        // A copy: the shared region of the next child's query would overwrite it.
        GeoBer region = child->GetRegion();
        if (!region.segments.empty())
            visit(std::move(region));
        else if (const auto* sub = GObjectAs<GList>(child))
            ForEachContourRegion(*sub, visit);
    }
}

} // namespace

GCNCContourTable::GCNCContourTable(const GList& list) {
    ForEachContourRegion(list, [&](GeoBer region) {
        Contour contour;
        contour.box = CurvesBox(region.BoundingBox3());
        contour.halfDiagonal = 0.5 * GeoBox3Diagonal(contour.box);
        contour.region = std::move(region);
        largestHalfDiagonal_ = std::max(largestHalfDiagonal_, contour.halfDiagonal);
        contours_.push_back(std::move(contour));
    });
    if (contours_.empty())
        return;
    std::vector<GeoVec3> centres;
    centres.reserve(contours_.size());
    for (const Contour& contour : contours_)
        centres.push_back(GeoBox3Centre(contour.box));
    centres_.emplace(std::move(centres));
}

GeoSeg GCNCContourTable::NearestSegment(const GeoVec3& point, double& distance) const {
    GeoSeg nearest;
    if (contours_.empty())
        return nearest;
    // The walk keeps the first contour of the least distance below `distance`. A contour nearer
    // than the bound lies, with its box, within the bound of the point, so its box centre lies
    // within the bound plus its half diagonal: only those contours are measured.
    std::vector<size_t> candidates;
    double bound = distance;
    double centreDistance = 0.0;
    const size_t first = centres_->Nearest(point, centreDistance);
    if (first != CNCPointIndex::kNone) {
        const GeoBerSegmentHit hit = GeoBerNearestSegment(contours_[first].region, point);
        if (hit.index >= 0 && hit.segment.IsValid())
            bound = std::min(bound, hit.distance);
    }
    if (std::isfinite(bound) && std::isfinite(largestHalfDiagonal_) && GeoVec3IsValid(point)) {
        centres_->AppendWithinDistance(point, Loosened(bound + largestHalfDiagonal_), candidates);
        std::sort(candidates.begin(), candidates.end());
    } else {
        candidates.resize(contours_.size());
        for (size_t k = 0; k < candidates.size(); ++k)
            candidates[k] = k;
    }
    for (size_t k : candidates) {
        const Contour& contour = contours_[k];
        if (std::isfinite(bound) && GeoBox3Distance(contour.box, point) > Loosened(bound))
            continue;
        const GeoBerSegmentHit hit = GeoBerNearestSegment(contour.region, point);
        if (hit.index >= 0 && hit.segment.IsValid() && hit.distance < distance) {
            nearest = hit.segment;
            distance = hit.distance;
        }
    }
    return nearest;
}

// ---- Scopes -------------------------------------------------------------------------------------

GCNCSetLeadScope::GCNCSetLeadScope(GCNCSet& set) : set_(set) {
    ++set_.Lookups().leadScopes;
}

GCNCSetLeadScope::~GCNCSetLeadScope() {
    GCNCSetLookups& lookups = set_.Lookups();
    if (--lookups.leadScopes == 0)
        lookups.leads.reset();
}

GCNCSetContourScope::GCNCSetContourScope(GCNCSet& set) : set_(set) {
    ++set_.Lookups().contourScopes;
}

GCNCSetContourScope::~GCNCSetContourScope() {
    GCNCSetLookups& lookups = set_.Lookups();
    if (--lookups.contourScopes == 0)
        lookups.contours.reset();
}
