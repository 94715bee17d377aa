// Collecting loose geometry into one list: curve objects on the same curve are joined, points
// already present are dropped; and the search for machining sets in a list's tree.
//
// A collection looks up, for every piece it adds, the children that may lie on the same curve
// and the points near a point, through an index of the list's children kept beside the list for
// the length of the collection; the children found are then judged in list order by the very
// tests a walk over every child would make, so the index changes the time, not the result.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "kernel/GeoBz2.h"
#include "kernel/GeoEll.h"
#include "kernel/GeoGrd.h"
#include "kernel/GeoKrs.h"
#include "model/GGroup.h"
#include "model/GPoint.h"
#include "model/GSegment.h"

namespace {

// Coordinates from this magnitude on are invalid.
constexpr double kCoordinateLimit = 9e7;

bool IsBeyondLimit(const GeoVec3& p) {
    return std::fabs(p.x) >= kCoordinateLimit || std::fabs(p.y) >= kCoordinateLimit ||
           std::fabs(p.z) >= kCoordinateLimit;
}

// Takes the object out of whatever list holds it and deletes it.
void DeleteObject(GObject* object) {
    if (std::unique_ptr<GObject> detached = object->Detach())
        return; // destroyed here
    delete object;
}

// ---- The order of a list's children ------------------------------------------------------------

// Labels that grow along the list, so that two children compare by their place in O(1). A child
// placed between two others takes the middle of their labels; where they leave no room, the
// labels of a stretch around it, doubled until it has room for its children, are spread evenly.
class ListOrder {
public:
    explicit ListOrder(const GList& list) {
        uint64_t count = 0;
        for (const GObject* child = list.FirstChild(); child; child = child->Next())
            ++count;
        const uint64_t step = kTop / (count + 1);
        uint64_t label = 0;
        for (const GObject* child = list.FirstChild(); child; child = child->Next())
            labels_[child] = label += step;
    }

    uint64_t Of(const GObject* child) const { return labels_.at(child); }
    void Forget(const GObject* child) { labels_.erase(child); }

    // The child has just been linked in at its place.
    void Placed(const GObject* child) {
        labels_.erase(child);
        const uint64_t low = child->Previous() ? Of(child->Previous()) : 0;
        const uint64_t high = child->Next() ? Of(child->Next()) : kTop;
        if (high - low >= 2) {
            // Appended children step on by a fixed amount, so that a long run of appends does not
            // halve the room left each time.
            labels_[child] = child->Next() ? low + (high - low) / 2 : low + std::min((high - low) / 2, kAppendStep);
            return;
        }
        Spread(child);
    }

private:
    static constexpr uint64_t kTop = uint64_t{1} << 62;
    static constexpr uint64_t kAppendStep = uint64_t{1} << 32;

    void Spread(const GObject* child) {
        const GObject* first = child;
        const GObject* last = child;
        uint64_t count = 1;
        for (uint64_t wanted = 2;; wanted *= 2) {
            while (count < wanted && (first->Previous() || last->Next())) {
                if (first->Previous()) {
                    first = first->Previous();
                    ++count;
                }
                if (count < wanted && last->Next()) {
                    last = last->Next();
                    ++count;
                }
            }
            const uint64_t low = first->Previous() ? Of(first->Previous()) : 0;
            const uint64_t high = last->Next() ? Of(last->Next()) : kTop;
            const bool whole = !first->Previous() && !last->Next();
            if (whole || (high - low) / (count + 1) >= count) {
                const uint64_t step = (high - low) / (count + 1);
                uint64_t label = low;
                for (const GObject* at = first;; at = at->Next()) {
                    labels_[at] = label += step;
                    if (at == last)
                        break;
                }
                return;
            }
        }
    }

    std::unordered_map<const GObject*, uint64_t> labels_;
};

// ---- Cells of a grid ---------------------------------------------------------------------------

// The cell of a coordinate in a grid of the given cell size; values beyond the range of the
// cells share its last cell, which keeps values closer than one cell in the same or neighbouring
// cells.
int64_t CellOf(double value, double cellSize) {
    constexpr double kLastCell = 4.0e18;
    const double cell = std::floor(value / cellSize);
    if (!(cell > -kLastCell)) // NaN too
        return static_cast<int64_t>(-kLastCell);
    return static_cast<int64_t>(std::min(cell, kLastCell));
}

struct CellKey {
    int kind; // curve type code, or 0 for points
    int64_t x;
    int64_t y;
    int64_t r;
    bool operator==(const CellKey&) const = default;
};

struct CellKeyHash {
    size_t operator()(const CellKey& key) const {
        uint64_t h = static_cast<uint64_t>(key.kind) * 0x9E3779B97F4A7C15ull;
        for (const int64_t part : {key.x, key.y, key.r})
            h = (h ^ static_cast<uint64_t>(part)) * 0xBF58476D1CE4E5B9ull + (h >> 29);
        return static_cast<size_t>(h);
    }
};

// ---- Children that may lie on one curve --------------------------------------------------------

// Where a curve object of the list is filed, so that every child whose curve may be the same
// curve as a given one (either way round) is found among few others:
// - a straight line by the angle of its direction seen in the XY plane (modulo a half turn) and
//   its signed distance from the origin there; the lines are taken as the same within an angle
//   of about gTolerance and a distance of gTolerance at either line's origin, so the distance
//   is searched within that angle times the largest origin distance filed;
// - a circle by its centre and radius, an ellipse by its centre and a Bézier curve by its first
//   point, in cells twice gTolerance wide (the same curves agree there within gTolerance);
// - any other curve, and a line running steeply out of the XY plane, in a list of its kind.
class SameCurveIndex {
public:
    SameCurveIndex() {
        const double tolerance = std::max(gTolerance, 0.0);
        cellSize_ = std::max(2.0 * tolerance, 1e-300);
        // Directions within an angle b (sin b <= gTolerance) of each other, both less than
        // 0.6 out of the XY plane, are seen in the plane within less than 4 b.
        const double angle = std::asin(std::min(1.0, tolerance));
        angleCell_ = 5.0 * angle + 1e-12;
        angleCells_ = angleCell_ >= std::numbers::pi / 3.0
                          ? 1
                          : static_cast<int64_t>(std::ceil(std::numbers::pi / angleCell_));
        if (angleCells_ == 1)
            angleCell_ = std::numbers::pi;
        containsDistance_ = 2.0 * tolerance;
        // Under a tolerance this coarse, lines far out of parallel count as parallel: all of them
        // are searched.
        lineCells_ = tolerance <= 0.01;
    }

    void Add(GSegment* segment) {
        Filing filing = FilingOf(segment->GetContour());
        switch (filing.where) {
        case Where::Cell:
            cells_[filing.cell].push_back(segment);
            break;
        case Where::Line:
            lines_[filing.cell.x].emplace(filing.distance, segment);
            farthestOrigin_ = std::max(farthestOrigin_, filing.originDistance);
            break;
        case Where::Kind:
            kinds_[filing.cell.kind].push_back(segment);
            break;
        case Where::Nowhere:
            break;
        }
        if (filing.steep)
            kinds_[kSteepLines].push_back(segment);
        filed_[segment] = filing;
    }

    void Remove(GSegment* segment) {
        const auto found = filed_.find(segment);
        if (found == filed_.end())
            return;
        const Filing& filing = found->second;
        switch (filing.where) {
        case Where::Cell:
            Erase(cells_[filing.cell], segment);
            break;
        case Where::Line: {
            auto& byDistance = lines_[filing.cell.x];
            for (auto [at, end] = byDistance.equal_range(filing.distance); at != end; ++at) {
                if (at->second == segment) {
                    byDistance.erase(at);
                    break;
                }
            }
            break;
        }
        case Where::Kind:
            Erase(kinds_[filing.cell.kind], segment);
            break;
        case Where::Nowhere:
            break;
        }
        if (filing.steep)
            Erase(kinds_[kSteepLines], segment);
        filed_.erase(found);
    }

    // Every filed child whose curve may be the same as the segment's curve, either way round
    // (and perhaps some others).
    void Candidates(const GeoSeg& segment, std::vector<GSegment*>& out) const {
        out.clear();
        const Filing filing = FilingOf(segment);
        switch (filing.where) {
        case Where::Cell: {
            // Circles are also filed by their radius.
            const int64_t radiusReach = filing.cell.kind == CURVE_CIRCLE ? 1 : 0;
            for (int64_t dx = -1; dx <= 1; ++dx)
                for (int64_t dy = -1; dy <= 1; ++dy)
                    for (int64_t dr = -radiusReach; dr <= radiusReach; ++dr)
                        AppendCell({filing.cell.kind, filing.cell.x + dx, filing.cell.y + dy, filing.cell.r + dr},
                                   out);
            break;
        }
        case Where::Line: {
            const double window = containsDistance_ +
                                  angleCell_ * std::max(filing.originDistance, farthestOrigin_) * 1.000001 +
                                  1e-9 * (1.0 + std::fabs(filing.distance));
            for (int64_t step = -1; step <= 1; ++step) {
                int64_t cell = filing.cell.x + step;
                double distance = filing.distance;
                // Across a half turn the direction, and with it the side of the distance, flips.
                if (cell < 0 || cell >= angleCells_) {
                    cell = (cell + angleCells_) % angleCells_;
                    distance = -distance;
                }
                if (angleCells_ < 3 && step != 0 && cell == filing.cell.x && distance == filing.distance)
                    continue;
                AppendLines(cell, distance, window, out);
            }
            AppendKind(kSteepLines, out);
            break;
        }
        case Where::Kind:
            AppendKind(filing.cell.kind, out);
            break;
        case Where::Nowhere:
            break;
        }
        // A child may be found in two places (a line in the plane's band and among the steep
        // ones, or in neighbouring angle cells of a coarse grid).
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
    }

private:
    enum class Where { Nowhere, Cell, Line, Kind };
    static constexpr int kSteepLines = -1;

    struct Filing {
        Where where = Where::Nowhere;
        CellKey cell{0, 0, 0, 0}; // for a line: x is the angle cell
        double distance = 0.0;       // a line's signed distance from the origin in the XY plane
        double originDistance = 0.0; // a line's origin's distance from the Z axis
        bool steep = false;          // a line also (or only) in the list of steep lines
    };

    Filing FilingOf(const GeoSeg& segment) const {
        Filing filing;
        if (!segment.curve) {
            // A piece without a curve answers as the null line, which may take any line as its own.
            filing.where = Where::Kind;
            filing.cell.kind = kSteepLines;
            return filing;
        }
        const GeoKrv& curve = *segment.curve;
        const int type = curve.TypeCode();
        if (GeoIsStraightType(type)) {
            if (const auto* line = dynamic_cast<const GeoGrd*>(&curve))
                return LineFiling(*line);
        } else if (type == CURVE_CIRCLE) {
            if (const auto* circle = dynamic_cast<const GeoKrs*>(&curve)) {
                Filing byCentre = PointFiling(type, circle->center);
                byCentre.cell.r = CellOf(circle->radius, cellSize_);
                return byCentre;
            }
        } else if (type == CURVE_ELLIPSE) {
            if (const auto* ellipse = dynamic_cast<const GeoEll*>(&curve))
                return PointFiling(type, ellipse->frame.origin);
        } else if (type == CURVE_BEZIER2 || type == CURVE_BEZIER3) {
            if (const auto* bezier = dynamic_cast<const GeoBz2*>(&curve))
                return PointFiling(type, bezier->start);
        }
        filing.where = Where::Kind;
        filing.cell.kind = type;
        return filing;
    }

    Filing PointFiling(int type, const GeoVec3& point) const {
        Filing filing;
        filing.where = Where::Cell;
        filing.cell = {type, CellOf(point.x, cellSize_), CellOf(point.y, cellSize_), 0};
        return filing;
    }

    Filing LineFiling(const GeoGrd& line) const {
        Filing filing;
        const GeoVec3 d = GeoVec3Normalized(line.direction);
        const GeoVec3& o = line.origin;
        const bool finite = std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.z) &&
                            std::isfinite(o.x) && std::isfinite(o.y) && GeoVec3Length(d) > 0.5;
        if (!finite || std::fabs(d.z) >= 0.4 || !lineCells_) {
            // Parallel lines lean alike: a line near the band's edge is filed on both sides.
            filing.steep = true;
            if (!finite || std::fabs(d.z) > 0.6 || !lineCells_) {
                filing.where = Where::Kind;
                filing.cell.kind = kSteepLines;
                filing.steep = false;
                return filing;
            }
        }
        double angle = std::atan2(d.y, d.x);
        if (angle < 0.0)
            angle += std::numbers::pi;
        if (angle >= std::numbers::pi)
            angle -= std::numbers::pi;
        const double normalX = -std::sin(angle);
        const double normalY = std::cos(angle);
        filing.where = Where::Line;
        filing.cell.kind = CURVE_STRAIGHT;
        filing.cell.x = std::clamp<int64_t>(static_cast<int64_t>(angle / angleCell_), 0, angleCells_ - 1);
        filing.distance = normalX * o.x + normalY * o.y;
        filing.originDistance = std::hypot(o.x, o.y);
        return filing;
    }

    static void Erase(std::vector<GSegment*>& list, GSegment* segment) {
        const auto at = std::find(list.begin(), list.end(), segment);
        if (at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
    }

    void AppendCell(const CellKey& key, std::vector<GSegment*>& out) const {
        const auto found = cells_.find(key);
        if (found != cells_.end())
            out.insert(out.end(), found->second.begin(), found->second.end());
    }

    void AppendKind(int kind, std::vector<GSegment*>& out) const {
        const auto found = kinds_.find(kind);
        if (found != kinds_.end())
            out.insert(out.end(), found->second.begin(), found->second.end());
    }

    void AppendLines(int64_t cell, double distance, double window, std::vector<GSegment*>& out) const {
        const auto found = lines_.find(cell);
        if (found == lines_.end())
            return;
        const auto& byDistance = found->second;
        for (auto at = byDistance.lower_bound(distance - window); at != byDistance.end() && at->first <= distance + window;
             ++at)
            out.push_back(at->second);
    }

    double cellSize_ = 1.0;
    double angleCell_ = 1.0;
    int64_t angleCells_ = 1;
    double containsDistance_ = 0.0;
    double farthestOrigin_ = 0.0;
    bool lineCells_ = true;
    std::unordered_map<CellKey, std::vector<GSegment*>, CellKeyHash> cells_;
    std::unordered_map<int64_t, std::multimap<double, GSegment*>> lines_;
    std::unordered_map<int, std::vector<GSegment*>> kinds_;
    std::unordered_map<const GSegment*, Filing> filed_;
};

// ---- Points near a point -----------------------------------------------------------------------

// The points of the list in cells of gTolerance in x and y: a point within gTolerance of another
// in each coordinate lies in its cell or a neighbouring one.
class PointIndex {
public:
    PointIndex() : cellSize_(std::max(gTolerance, 1e-300)) {}

    void Add(GPoint* point) {
        if (filed_.insert(point).second)
            cells_[Key(point->GetPoint())].push_back(point);
    }

    void Remove(GPoint* point) {
        if (filed_.erase(point) == 0)
            return;
        std::vector<GPoint*>& cell = cells_[Key(point->GetPoint())];
        cell.erase(std::find(cell.begin(), cell.end(), point));
    }

    // A filed point other than `point` within gTolerance of p in x, y and z (strictly).
    bool HasNear(const GPoint* point, const GeoVec3& p) const {
        const CellKey key = Key(p);
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto found = cells_.find({0, key.x + dx, key.y + dy, 0});
                if (found == cells_.end())
                    continue;
                for (const GPoint* other : found->second) {
                    if (other == point)
                        continue;
                    const GeoVec3 q = other->GetPoint();
                    if (std::fabs(p.x - q.x) < gTolerance && std::fabs(p.y - q.y) < gTolerance &&
                        std::fabs(p.z - q.z) < gTolerance)
                        return true;
                }
            }
        }
        return false;
    }

private:
    CellKey Key(const GeoVec3& p) const { return {0, CellOf(p.x, cellSize_), CellOf(p.y, cellSize_), 0}; }

    double cellSize_;
    std::unordered_map<CellKey, std::vector<GPoint*>, CellKeyHash> cells_;
    std::unordered_set<const GPoint*> filed_;
};

// ---- One collection ----------------------------------------------------------------------------

// The collection into one list: its children's order, curves and points are filed once, and
// every change the collection makes to the list is made here, so they stay filed as they are.
class Collector {
public:
    explicit Collector(GList& list) : list_(list), order_(list) {
        for (GObject* child = list.FirstChild(); child; child = child->Next()) {
            if (auto* segment = dynamic_cast<GSegment*>(child))
                curves_.Add(segment);
            else if (auto* point = dynamic_cast<GPoint*>(child))
                points_.Add(point);
        }
    }

    bool AddSegment(GObject* object) {
        auto* segment = dynamic_cast<GSegment*>(object);
        if (!segment)
            return false;
        GeoSeg joined = segment->GetContour();
        if (!joined.IsValid()) {
            Delete(segment);
            return true;
        }
        const bool isGuide = segment->HasRole(GObjectRole::Guide);
        GObject* insertAfter = nullptr;
        // The children that may be on the same curve, in list order: the first that the piece
        // joins takes it, and the last on the same curve is where it goes otherwise.
        curves_.Candidates(joined, candidates_);
        placed_.clear();
        for (GSegment* candidate : candidates_)
            placed_.emplace_back(order_.Of(candidate), candidate);
        std::sort(placed_.begin(), placed_.end());
        candidates_.clear();
        for (const auto& [place, candidate] : placed_)
            candidates_.push_back(candidate);
        for (GSegment* other : candidates_) {
            if (other == segment)
                continue;
            const bool sameKind = other->HasRole(GObjectRole::Guide) == isGuide;
            if (sameKind && joined.UniteOnSameCurve(other->GetContour())) {
                curves_.Remove(other);
                other->SetContour(joined);
                curves_.Add(other);
                Delete(segment);
                // Offered again from its place in the list, so that a chain of touching pieces
                // ends as one piece whatever the order in which they came.
                AddSegment(other);
                return true;
            }
            if (other->GetContour().Curve().IsSameCurve(joined.Curve()))
                insertAfter = other;
        }
        if (list_.MoveChildAfter(segment, insertAfter ? insertAfter : list_.LastChild())) {
            order_.Placed(segment);
            curves_.Remove(segment);
            curves_.Add(segment);
        }
        return false;
    }

    bool AddPoint(GObject* object) {
        auto* point = dynamic_cast<GPoint*>(object);
        if (!point)
            return false;
        const GeoVec3 p = point->GetPoint();
        if (IsBeyondLimit(p) || points_.HasNear(point, p)) {
            Delete(point);
            return true;
        }
        if (list_.MoveChildAfter(point)) {
            order_.Placed(point);
            points_.Add(point);
        }
        return false;
    }

    bool Collect(GObject* object) {
        if (!object || !object->IsDisplayed())
            return false;
        if (object->HasRole(GObjectRole::Path))
            return false;
        if (object->HasRole(GObjectRole::Group)) {
            bool changed = false;
            for (GObject* child = object->FirstChild(); child;) {
                GObject* next = child->Next(); // taken before the child moves
                changed = Collect(child) || changed;
                child = next;
            }
            return changed;
        }
        if (dynamic_cast<GSegment*>(object))
            return AddSegment(object);
        if (dynamic_cast<GPoint*>(object))
            return AddPoint(object);
        return false;
    }

private:
    // Deletes a piece or point, which may be a child of the list (a joined piece offered again).
    void Delete(GObject* object) {
        if (object->Parent() == &list_) {
            if (auto* segment = dynamic_cast<GSegment*>(object))
                curves_.Remove(segment);
            else if (auto* point = dynamic_cast<GPoint*>(object))
                points_.Remove(point);
            order_.Forget(object);
        }
        DeleteObject(object);
    }

    GList& list_;
    ListOrder order_;
    SameCurveIndex curves_;
    PointIndex points_;
    // Scratch of AddSegment, which calls itself only after its walk.
    std::vector<GSegment*> candidates_;
    std::vector<std::pair<uint64_t, GSegment*>> placed_;
};

} // namespace

bool GListAddSegmentMerged(GList& list, GObject* object) {
    return Collector(list).AddSegment(object);
}

bool GListAddPointUnique(GList& list, GObject* object) {
    return Collector(list).AddPoint(object);
}

bool GListCollectGeometry(GList* target, GObject* object) {
    if (!target || !object || !object->IsDisplayed())
        return false;
    return Collector(*target).Collect(object);
}

bool GListContainsCNCSet(const GObject* list) {
    for (const GObject* child = list ? list->FirstChild() : nullptr; child; child = child->Next()) {
        if (child->HasRole(GObjectRole::MachiningSet))
            return true;
        if (dynamic_cast<const GList*>(child) && GListContainsCNCSet(child))
            return true;
    }
    return false;
}
