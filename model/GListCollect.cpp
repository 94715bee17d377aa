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
    // Where the child's label is kept: it stays there, whatever label the child gets, until the
    // child is forgotten.
    const uint64_t* Slot(const GObject* child) const { return &labels_.at(child); }
    void Forget(const GObject* child) { labels_.erase(child); }

    // The child has just been linked in at its place.
    void Placed(const GObject* child) {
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
// A filed curve object and where its place in the list is kept.
struct FiledCurve {
    GSegment* segment;
    const uint64_t* place;
    bool operator<(const FiledCurve& other) const { return segment < other.segment; }
    bool operator==(const FiledCurve& other) const { return segment == other.segment; }
};

class SameCurveIndex {
public:
    explicit SameCurveIndex(const ListOrder& order) : order_(order) {
        const double tolerance = std::max(gTolerance, 0.0);
        cellSize_ = std::max(2.0 * tolerance, 1e-300);
        // Directions within an angle b (sin b <= gTolerance) of each other, both less than
        // 0.6 out of the XY plane, are seen in the plane within less than 4 b. The angle cells are
        // much finer than that, so that the lines of one direction are searched within a narrow
        // distance however far out they lie; the cells within 4 b are searched.
        const double angle = std::asin(std::min(1.0, tolerance));
        angleCell_ = std::max(angle / 16.0, 1e-15);
        angleCells_ = static_cast<int64_t>(std::ceil(std::numbers::pi / angleCell_));
        angleReach_ = static_cast<int64_t>(std::ceil(4.0 * angle / angleCell_)) + 1;
        containsDistance_ = 2.0 * tolerance;
        // Under a tolerance this coarse, lines far out of parallel count as parallel: all of them
        // are searched.
        lineCells_ = tolerance <= 0.01;
    }

    void Add(GSegment* segment) {
        Filing filing = FilingOf(segment->GetContour());
        const FiledCurve filed{segment, order_.Slot(segment)};
        switch (filing.where) {
        case Where::Cell:
            cells_[filing.cell].push_back(filed);
            break;
        case Where::Line: {
            LineCell& cell = lines_[filing.cell.x];
            cell.byDistance.emplace(filing.distance, filed);
            cell.farthestOrigin = std::max(cell.farthestOrigin, filing.originDistance);
            break;
        }
        case Where::Kind:
            kinds_[filing.cell.kind].push_back(filed);
            break;
        case Where::Nowhere:
            break;
        }
        if (filing.steep)
            kinds_[kSteepLines].push_back(filed);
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
            auto& byDistance = lines_[filing.cell.x].byDistance;
            for (auto [at, end] = byDistance.equal_range(filing.distance); at != end; ++at) {
                if (at->second.segment == segment) {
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
    void Candidates(const GeoSeg& segment, std::vector<FiledCurve>& out) const {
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
            // The cells within reach, and across the half turn (where the direction, and with it
            // the side of the distance, flips) those beyond it.
            const int64_t from = filing.cell.x - angleReach_;
            const int64_t to = filing.cell.x + angleReach_;
            AppendLineCells(filing, std::max<int64_t>(from, 0), std::min(to, angleCells_ - 1), 0, out);
            if (from < 0)
                AppendLineCells(filing, from + angleCells_, angleCells_ - 1, -angleCells_, out);
            if (to >= angleCells_)
                AppendLineCells(filing, 0, to - angleCells_, angleCells_, out);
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

    static void Erase(std::vector<FiledCurve>& list, GSegment* segment) {
        const auto at = std::find_if(list.begin(), list.end(),
                                     [segment](const FiledCurve& filed) { return filed.segment == segment; });
        if (at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
    }

    void AppendCell(const CellKey& key, std::vector<FiledCurve>& out) const {
        const auto found = cells_.find(key);
        if (found != cells_.end())
            out.insert(out.end(), found->second.begin(), found->second.end());
    }

    void AppendKind(int kind, std::vector<FiledCurve>& out) const {
        const auto found = kinds_.find(kind);
        if (found != kinds_.end())
            out.insert(out.end(), found->second.begin(), found->second.end());
    }

    // The lines of the angle cells first..last (`shift` added to a cell's index gives it on the
    // side of the query's cell; a shifted cell lies across the half turn) whose distance may be
    // that of a line the same as the query's: within twice gTolerance at either line's origin,
    // the normals of the two lines apart by at most the cells between them and one more.
    void AppendLineCells(const Filing& query, int64_t first, int64_t last, int64_t shift,
                         std::vector<FiledCurve>& out) const {
        if (first > last)
            return;
        const double distance = shift == 0 ? query.distance : -query.distance;
        for (auto at = lines_.lower_bound(first); at != lines_.end() && at->first <= last; ++at) {
            const double apart = static_cast<double>(std::llabs(at->first + shift - query.cell.x) + 1) * angleCell_;
            const double window = containsDistance_ +
                                  apart * std::max(query.originDistance, at->second.farthestOrigin) * 1.000001 +
                                  1e-9 * (1.0 + std::fabs(distance));
            const auto& byDistance = at->second.byDistance;
            for (auto line = byDistance.lower_bound(distance - window);
                 line != byDistance.end() && line->first <= distance + window; ++line)
                out.push_back(line->second);
        }
    }

    double cellSize_ = 1.0;
    double angleCell_ = 1.0;
    int64_t angleCells_ = 1;
    int64_t angleReach_ = 1;
    double containsDistance_ = 0.0;
    bool lineCells_ = true;
    const ListOrder& order_;
    std::unordered_map<CellKey, std::vector<FiledCurve>, CellKeyHash> cells_;
    // A cell of lines of one direction, by their distance, and the farthest of their origins
    // from the Z axis (never lowered).
    struct LineCell {
        std::multimap<double, FiledCurve> byDistance;
        double farthestOrigin = 0.0;
    };
    std::map<int64_t, LineCell> lines_;
    std::unordered_map<int, std::vector<FiledCurve>> kinds_;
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

// False only where uniting the piece with the child cannot succeed: both straight, and the
// child's ends, seen along the piece's line as UniteOnSameCurve sees them, lie both before or
// both after the piece by more than the tolerance.
bool MayJoin(const GeoSeg& piece, const GSegment& child) {
    const GeoSeg& other = child.GetContour();
    // The straight types are lines (GeoGrd), as the kernel's own comparisons take them.
    if (!piece.curve || !other.curve || !GeoIsStraightType(piece.curve->TypeCode()) ||
        !GeoIsStraightType(other.curve->TypeCode()))
        return true;
    const auto* line = static_cast<const GeoGrd*>(piece.curve.get());
    const auto along = [line](const GeoVec3& point) {
        return std::clamp(GeoVec3Dot(point - line->origin, line->direction), -gSearchRange, gSearchRange);
    };
    const double a = along(other.StartPoint());
    const double b = along(other.EndPoint());
    const double margin =
        gTolerance + 1e-9 * (1.0 + std::fabs(a) + std::fabs(b) + std::fabs(piece.t0) + std::fabs(piece.t1));
    return std::min(a, b) <= piece.t1 + margin && std::max(a, b) >= piece.t0 - margin;
}

// The collection into one list: its children's order, curves and points are filed once, and
// every change the collection makes to the list is made here, so they stay filed as they are.
class Collector {
public:
    explicit Collector(GList& list) : list_(list), order_(list), curves_(order_) {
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
        // The children that may be on the same curve. The first of them in list order that the
        // piece joins takes it; without a join it goes after the last of them on the same curve.
        curves_.Candidates(joined, candidates_);
        placed_.clear();
        for (const FiledCurve& other : candidates_)
            if (other.segment != segment && other.segment->HasRole(GObjectRole::Guide) == isGuide &&
                MayJoin(joined, *other.segment))
                placed_.emplace_back(*other.place, other.segment);
        std::sort(placed_.begin(), placed_.end());
        for (const auto& [place, other] : placed_) {
            if (joined.UniteOnSameCurve(other->GetContour())) {
                curves_.Remove(other);
                other->SetContour(joined);
                curves_.Add(other);
                Delete(segment);
                // Offered again from its place in the list, so that a chain of touching pieces
                // ends as one piece whatever the order in which they came.
                AddSegment(other);
                return true;
            }
        }
        placed_.clear();
        for (const FiledCurve& other : candidates_)
            if (other.segment != segment)
                placed_.emplace_back(*other.place, other.segment);
        // Latest first: the search ends at the first on the same curve.
        std::make_heap(placed_.begin(), placed_.end());
        GObject* insertAfter = nullptr;
        while (!placed_.empty() && !insertAfter) {
            std::pop_heap(placed_.begin(), placed_.end());
            GSegment* other = placed_.back().second;
            placed_.pop_back();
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
    std::vector<FiledCurve> candidates_;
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
