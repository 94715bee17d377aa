// The contour healer: pair joining at a common point, the used points, the removal of short
// pieces, and the walks over pairs that visit only the pairs that can act.
#include "exchange/GContourHealer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "kernel/GeoAbort.h"
#include "kernel/GeoSeg.h"
#include "kernel/GeoSegFactory.h"
#include "model/GArc.h"
#include "model/GGroup.h"
#include "model/GLine.h"
#include "model/GList.h"
#include "model/GPolyline.h"
#include "modeler/GKernovaServices.h"

namespace {

enum class ItemKind { Other, Segment, Group };

ItemKind KindOf(const GObject* object) {
    if (!object)
        return ItemKind::Other;
    if (GObjectAs<GGroup>(object))
        return ItemKind::Group;
    if (GObjectAs<GSegment>(object))
        return ItemKind::Segment;
    return ItemKind::Other;
}

std::vector<GObject*> ChildrenOf(const GObject& list) {
    std::vector<GObject*> children;
    for (GObject* child = list.FirstChild(); child; child = child->Next())
        children.push_back(child);
    return children;
}

// The order in which two curve objects are joined: the line before the arc before the
// polyline; -1 for the curves the healer does not move.
int JoinRank(const GSegment& object) {
    if (GObjectAs<GPolyline>(&object))
        return 2;
    if (GObjectAs<GArc>(&object))
        return 1;
    if (GObjectAs<GLine>(&object))
        return 0;
    return -1;
}

// Rounding slack of the grid searches: they find a superset of the pairs, which the healer's
// own tests then judge.
double WithSlack(double radius) {
    return radius * (1.0 + 1e-9) + 1e-12;
}

} // namespace

// ---- The end points of one walk -------------------------------------------------------------

// The items of one walk over pairs with the end points of their curve objects in a grid. Every
// visit that may have moved ends is followed by Refresh of the items it touched, so the grid
// always holds the current ends. Items inside a group that is itself an item (a selection that
// holds a group and one of its members) are refreshed after every visit of a group.
class GContourHealer::PairWalk {
public:
    PairWalk(const std::vector<GObject*>& items, double reach)
        : items_(items), kinds_(items.size()), ends_(items.size()), grid_(reach), reach_(reach) {
        std::unordered_set<const GObject*> groups;
        for (size_t i = 0; i < items.size(); ++i) {
            kinds_[i] = KindOf(items[i]);
            if (kinds_[i] == ItemKind::Group) {
                groupIndices_.push_back(i);
                groups.insert(items[i]);
            }
        }
        for (size_t i = 0; i < items.size(); ++i) {
            if (kinds_[i] != ItemKind::Segment)
                continue;
            indexOf_[items[i]] = i;
            ends_[i] = CurrentEnds(i);
            for (size_t e = 0; e < 2; ++e)
                grid_.Insert(2 * i + e, ends_[i][e]);
            if (!groups.empty())
                for (const GObject* parent = items[i]->Parent(); parent; parent = parent->Parent())
                    if (groups.count(parent)) {
                        nestedInGroups_.push_back(i);
                        break;
                    }
        }
    }

    bool IsSegment(size_t i) const { return items_[i] && kinds_[i] == ItemKind::Segment; }
    bool IsGroup(size_t i) const { return items_[i] && kinds_[i] == ItemKind::Group; }
    bool HasGroups() const { return !groupIndices_.empty(); }

    // After a visit of items i and j (j may be the same as i).
    void Refresh(size_t i, size_t j) {
        RefreshOne(i);
        RefreshOne(j);
        if (kinds_[i] == ItemKind::Group || kinds_[j] == ItemKind::Group)
            for (size_t nested : nestedInGroups_)
                RefreshOne(nested);
    }

    // The item (a curve object) is gone: its ends leave the grid.
    void Forget(size_t i) {
        if (kinds_[i] != ItemKind::Segment)
            return;
        for (size_t e = 0; e < 2; ++e)
            grid_.Remove(2 * i + e, ends_[i][e]);
        kinds_[i] = ItemKind::Other;
    }

    // The index of the curve object among the items, or the item count.
    size_t IndexOf(const GObject* object) const {
        const auto found = indexOf_.find(object);
        return found != indexOf_.end() && kinds_[found->second] == ItemKind::Segment ? found->second
                                                                                     : items_.size();
    }

    // Whether an end of item i lies within reach of an end of item j (both curve objects).
    bool EndsWithinReach(size_t i, size_t j) const {
        for (const GeoVec3& a : ends_[i])
            for (const GeoVec3& b : ends_[j]) {
                const double dx = a.x - b.x;
                const double dy = a.y - b.y;
                if (dx * dx + dy * dy <= reach_ * reach_)
                    return true;
            }
        return false;
    }

    // Adds the curve objects after `after` with an end within reach of an end of item i.
    void AddNearAfter(size_t i, size_t after, std::set<size_t>& pending) const {
        for (const GeoVec3& end : ends_[i])
            grid_.ForEachWithin(end, reach_, [&](size_t key, const GeoVec3&) {
                const size_t k = key / 2;
                if (k > after && IsSegment(k))
                    pending.insert(k);
            });
    }

    void AddGroupsAfter(size_t i, std::set<size_t>& pending) const {
        for (auto group = std::upper_bound(groupIndices_.begin(), groupIndices_.end(), i);
             group != groupIndices_.end(); ++group)
            if (items_[*group])
                pending.insert(*group);
    }

    const std::vector<size_t>& Groups() const { return groupIndices_; }

    // The curve objects with an end within the radius of the point, in item order.
    std::vector<size_t> SegmentsNear(const GeoVec3& point, double radius) const {
        std::vector<size_t> found;
        grid_.ForEachWithin(point, radius, [&](size_t key, const GeoVec3&) {
            if (IsSegment(key / 2))
                found.push_back(key / 2);
        });
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

private:
    std::array<GeoVec3, 2> CurrentEnds(size_t i) const {
        const GeoSeg& contour = items_[i]->GetContour();
        return {contour.StartPoint(), contour.EndPoint()};
    }

    void RefreshOne(size_t i) {
        if (kinds_[i] != ItemKind::Segment)
            return;
        if (!items_[i]) {
            Forget(i);
            return;
        }
        const std::array<GeoVec3, 2> now = CurrentEnds(i);
        for (size_t e = 0; e < 2; ++e) {
            if (now[e] == ends_[i][e])
                continue;
            grid_.Remove(2 * i + e, ends_[i][e]);
            grid_.Insert(2 * i + e, now[e]);
            ends_[i][e] = now[e];
        }
    }

    const std::vector<GObject*>& items_;
    std::vector<ItemKind> kinds_;
    std::vector<std::array<GeoVec3, 2>> ends_;
    std::vector<size_t> groupIndices_;
    std::vector<size_t> nestedInGroups_;
    std::unordered_map<const GObject*, size_t> indexOf_;
    GPointGrid grid_;
    double reach_;
};

// ---- Construction and used points -----------------------------------------------------------

GContourHealer::GContourHealer(double tolerance)
    : tolerance_(std::fabs(tolerance)), usedPointGrid_(WithSlack(std::fabs(tolerance))) {}

bool GContourHealer::IsNear(const GeoVec3& a, const GeoVec3& b) const {
    return GeoDistanceXY(a, b) <= tolerance_;
}

const GeoVec3* GContourHealer::UsedPointNear(const GeoVec3& point) const {
    size_t first = usedPoints_.size();
    usedPointGrid_.ForEachWithin(point, WithSlack(tolerance_), [&](size_t index, const GeoVec3& used) {
        if (index < first && IsNear(used, point))
            first = index;
    });
    return first < usedPoints_.size() ? &usedPoints_[first] : nullptr;
}

void GContourHealer::AddUsedPoint(const GeoVec3& point) {
    if (UsedPointNear(point))
        return;
    usedPointGrid_.Insert(usedPoints_.size(), point);
    usedPoints_.push_back(point);
}

void GContourHealer::ClearUsedPoints() {
    usedPoints_.clear();
    usedPointGrid_.Clear();
}

bool GContourHealer::Aborted() {
    if (GeoAbortRequested())
        report_.aborted = true;
    return report_.aborted;
}

// ---- Moving ends ----------------------------------------------------------------------------

GeoVec3 GContourHealer::CommonPoint(const GSegment& a, const GSegment& b, const GeoVec3& hint) {
    GeoSeg extendedA(a.GetContour());
    extendedA.ExtendBothEnds(2.0 * tolerance_);
    GeoSeg extendedB(b.GetContour());
    extendedB.ExtendBothEnds(2.0 * tolerance_);
    GeoVec3 point = extendedA.IntersectionPointNear(extendedB, hint);
    if (!GeoVec3IsValid(point))
        point = hint;
    if (const GeoVec3* used = UsedPointNear(point))
        return *used;
    AddUsedPoint(point);
    return point;
}

// A polyline's vertex is set in place; the polyline then tells its group as SetContour does.
void GContourHealer::MoveStart(GSegment& object, const GeoVec3& point) {
    const GeoSeg& contour = object.GetContour();
    if (auto* polyline = GObjectAs<GPolyline>(&object)) {
        polyline->SetPoint(0, point);
        polyline->SetModified(true);
        if (GObject* group = GObjectParentGroup(polyline))
            group->ChildChanged(polyline);
    } else if (GObjectAs<GArc>(&object)) {
        // The arc keeps its end and arrives there along the old end tangent.
        object.SetContour(GeoSegMakeArcFromTangent(point, contour.EndPoint(), contour.EndTangent()));
    } else if (GObjectAs<GLine>(&object)) {
        object.SetContour(GeoSegMakeLine(point, contour.EndPoint()));
    } else {
        return;
    }
    report_.healed = true;
    ++moveCount_;
}

void GContourHealer::MoveEnd(GSegment& object, const GeoVec3& point) {
    const GeoSeg& contour = object.GetContour();
    if (auto* polyline = GObjectAs<GPolyline>(&object)) {
        polyline->SetPoint(polyline->PointCount() - 1, point);
        polyline->SetModified(true);
        if (GObject* group = GObjectParentGroup(polyline))
            group->ChildChanged(polyline);
    } else if (GObjectAs<GArc>(&object)) {
        // The arc keeps its start and leaves it along the old start tangent.
        object.SetContour(GeoSegMakeArcStartDirEnd(contour.StartPoint(), contour.StartTangent(), point));
    } else if (GObjectAs<GLine>(&object)) {
        object.SetContour(GeoSegMakeLine(contour.StartPoint(), point));
    } else {
        return;
    }
    report_.healed = true;
    ++moveCount_;
}

void GContourHealer::MoveEndsNear(GObject& object, const GeoVec3& point) {
    auto* segment = GObjectAs<GSegment>(&object);
    if (!segment || JoinRank(*segment) < 0)
        return;
    const GeoVec3 start = segment->GetContour().StartPoint();
    if (IsNear(start, point)) {
        if (GeoVec3Equal(start, point))
            AddUsedPoint(start);
        else
            MoveStart(*segment, point);
    }
    const GeoVec3 end = segment->GetContour().EndPoint();
    if (IsNear(end, point)) {
        if (GeoVec3Equal(end, point))
            AddUsedPoint(end);
        else
            MoveEnd(*segment, point);
    }
}

void GContourHealer::JoinSegments(GSegment& a, GSegment& b) {
    const GeoSeg& contourA = a.GetContour();
    if (contourA.Length() <= tolerance_) {
        MoveEndsNear(b, contourA.MidPoint());
        return;
    }
    const GeoSeg& contourB = b.GetContour();
    if (contourB.Length() <= tolerance_) {
        MoveEndsNear(a, contourB.MidPoint());
        return;
    }
    if (JoinRank(a) < 0 || JoinRank(b) < 0)
        return;
    GSegment& first = JoinRank(a) <= JoinRank(b) ? a : b;
    GSegment& second = &first == &a ? b : a;
    // The four pairings use the ends as they were before the first move, so one pair can be
    // joined at both of its ends.
    const GeoVec3 firstStart = first.GetContour().StartPoint();
    const GeoVec3 firstEnd = first.GetContour().EndPoint();
    const GeoVec3 secondStart = second.GetContour().StartPoint();
    const GeoVec3 secondEnd = second.GetContour().EndPoint();
    struct Pairing {
        GeoVec3 firstPoint;
        GeoVec3 secondPoint;
        bool firstAtStart;
        bool secondAtStart;
    };
    const Pairing pairings[] = {{firstEnd, secondStart, false, true},
                                {firstStart, secondStart, true, true},
                                {firstStart, secondEnd, true, false},
                                {firstEnd, secondEnd, false, false}};
    for (const Pairing& pairing : pairings) {
        if (!IsNear(pairing.firstPoint, pairing.secondPoint))
            continue;
        if (GeoVec3Equal(pairing.firstPoint, pairing.secondPoint)) {
            AddUsedPoint(pairing.firstPoint);
            continue;
        }
        const GeoVec3 common =
            CommonPoint(first, second, GeoVec3Midpoint(pairing.firstPoint, pairing.secondPoint));
        if (pairing.firstAtStart)
            MoveStart(first, common);
        else
            MoveEnd(first, common);
        if (pairing.secondAtStart)
            MoveStart(second, common);
        else
            MoveEnd(second, common);
    }
}

// ---- Pairs and their descent ----------------------------------------------------------------

// The group cases exclude each other: a group a meets b through its children, which descend
// into b when b is a group too.
void GContourHealer::HealPair(GObject& a, GObject* b) {
    if (GObjectAs<GGroup>(&a)) {
        std::vector<GObject*> children = ChildrenOf(a);
        for (GObject* child : children)
            HealPair(*child, b);
        HealPairs(children, LoneVisits::None);
    } else if (b && GObjectAs<GGroup>(b)) {
        std::vector<GObject*> children = ChildrenOf(*b);
        for (GObject* child : children)
            HealPair(a, child);
        HealPairs(children, LoneVisits::None);
    } else if (b) {
        auto* segmentA = GObjectAs<GSegment>(&a);
        auto* segmentB = GObjectAs<GSegment>(b);
        if (segmentA && segmentB)
            JoinSegments(*segmentA, *segmentB);
    }
}

void GContourHealer::MoveEndsTo(GObject& a, GObject* b, const GeoVec3& point) {
    if (GObjectAs<GGroup>(&a)) {
        std::vector<GObject*> children = ChildrenOf(a);
        for (GObject* child : children)
            MoveEndsTo(*child, b, point);
        MoveEndsToPairs(children, point, LoneVisits::None);
    } else if (b && GObjectAs<GGroup>(b)) {
        std::vector<GObject*> children = ChildrenOf(*b);
        for (GObject* child : children)
            MoveEndsTo(a, child, point);
        MoveEndsToPairs(children, point, LoneVisits::None);
    } else if (b) {
        auto* segmentA = GObjectAs<GSegment>(&a);
        auto* segmentB = GObjectAs<GSegment>(b);
        if (!segmentA || !segmentB)
            return;
        auto hasEndNear = [&](const GSegment& object) {
            const GeoSeg& contour = object.GetContour();
            return IsNear(contour.StartPoint(), point) || IsNear(contour.EndPoint(), point);
        };
        if (hasEndNear(*segmentA) && hasEndNear(*segmentB))
            JoinSegments(*segmentA, *segmentB);
    }
}

// ---- The walks ------------------------------------------------------------------------------

// A skipped pair of curve objects has no ends within reach of each other, so JoinSegments
// would not have acted on it: a piece no longer than the tolerance moves ends within the
// tolerance of its middle, and its middle lies within its length of its ends, so within twice
// the tolerance covers every pair that acts.
void GContourHealer::HealPairs(std::vector<GObject*>& items, LoneVisits lone) {
    PairWalk walk(items, WithSlack(2.0 * tolerance_) + gTolerance);
    std::set<size_t> pending;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i])
            continue;
        if (Aborted())
            return;
        if (walk.IsGroup(i)) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                if (!items[j])
                    continue;
                HealPair(*items[i], items[j]);
                walk.Refresh(i, j);
            }
        } else {
            pending.clear();
            walk.AddGroupsAfter(i, pending);
            if (walk.IsSegment(i))
                walk.AddNearAfter(i, i, pending);
            while (!pending.empty() && !Aborted()) {
                const size_t j = *pending.begin();
                pending.erase(pending.begin());
                if (walk.IsSegment(j) && !walk.EndsWithinReach(i, j))
                    continue;
                HealPair(*items[i], items[j]);
                walk.Refresh(i, j);
                if (walk.IsSegment(i))
                    walk.AddNearAfter(i, j, pending);
            }
        }
        if (lone == LoneVisits::AfterEach) {
            HealPair(*items[i], nullptr);
            walk.Refresh(i, i);
        }
    }
}

size_t GContourHealer::MoveEndsToPairs(PairWalk& walk, std::vector<GObject*>& items, const GeoVec3& point,
                                       LoneVisits lone) {
    size_t firstChanged = items.size();
    auto visit = [&](size_t i, GObject* b, size_t j) {
        const size_t before = moveCount_;
        MoveEndsTo(*items[i], b, point);
        walk.Refresh(i, j);
        if (moveCount_ != before)
            firstChanged = std::min(firstChanged, i);
    };
    if (lone == LoneVisits::FirstAll)
        for (size_t group : walk.Groups())
            if (walk.IsGroup(group))
                visit(group, nullptr, group);
    // Only curve objects with an end near the point can be joined, and only they move: the
    // set found now is the set for the whole walk. A pair with a group is always visited.
    const std::vector<size_t> near = walk.SegmentsNear(point, WithSlack(tolerance_));
    std::vector<size_t> rows;
    if (walk.HasGroups()) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i])
                rows.push_back(i);
    } else {
        rows = near;
    }
    std::set<size_t> pending;
    for (size_t i : rows) {
        if (!items[i])
            continue;
        if (Aborted())
            break;
        if (walk.IsGroup(i)) {
            for (size_t j = i + 1; j < items.size(); ++j)
                if (items[j])
                    visit(i, items[j], j);
        } else {
            pending.clear();
            walk.AddGroupsAfter(i, pending);
            if (std::binary_search(near.begin(), near.end(), i))
                pending.insert(std::upper_bound(near.begin(), near.end(), i), near.end());
            for (size_t j : pending)
                if (items[j])
                    visit(i, items[j], j);
        }
        if (lone == LoneVisits::AfterEach && walk.IsGroup(i))
            visit(i, nullptr, i);
    }
    return firstChanged;
}

void GContourHealer::MoveEndsToPairs(std::vector<GObject*>& items, const GeoVec3& point, LoneVisits lone) {
    PairWalk walk(items, WithSlack(2.0 * tolerance_) + gTolerance);
    MoveEndsToPairs(walk, items, point, lone);
}

GSegment* GContourHealer::FindShortSegment(GObject& object) const {
    if (GObjectAs<GGroup>(&object)) {
        for (GObject* child = object.FirstChild(); child; child = child->Next())
            if (GSegment* found = FindShortSegment(*child))
                return found;
        return nullptr;
    }
    auto* segment = GObjectAs<GSegment>(&object);
    if (!segment || !GObjectAs<GList>(segment->Parent()))
        return nullptr;
    return segment->GetContour().Length() < tolerance_ ? segment : nullptr;
}

bool GContourHealer::RemoveShortSegment(GObject*& object) {
    GSegment* victim = object ? FindShortSegment(*object) : nullptr;
    if (!victim)
        return false;
    removedMiddle_ = victim->GetContour().MidPoint();
    if (victim == object)
        object = nullptr;
    victim->Detach().reset();
    report_.healed = true;
    return true;
}

// Objects before the resume point were found to hold no short piece and have not changed
// since, so the search that the removal loop starts again from the first object may start
// there: the result is the same.
void GContourHealer::RemoveShortPieces(std::vector<GObject*>& items, LoneVisits lone) {
    PairWalk walk(items, WithSlack(2.0 * tolerance_) + gTolerance);
    size_t resume = 0;
    for (;;) {
        ClearUsedPoints();
        if (Aborted())
            return;
        size_t removedAt = resume;
        GSegment* victim = nullptr;
        for (; removedAt < items.size() && !victim; ++removedAt)
            if (items[removedAt])
                victim = FindShortSegment(*items[removedAt]);
        if (!victim)
            return;
        --removedAt;
        // The piece may also be an item of its own (a selected member of a selected group).
        const size_t victimIndex = walk.IndexOf(victim);
        GObject* reference = victim;
        RemoveShortSegment(reference);
        if (victimIndex < items.size()) {
            walk.Forget(victimIndex);
            items[victimIndex] = nullptr;
        }
        const size_t firstChanged = MoveEndsToPairs(walk, items, removedMiddle_, lone);
        resume = std::min(removedAt, firstChanged);
    }
}

// ---- Whole runs -----------------------------------------------------------------------------

// The list itself takes the place of the group through which its pairs near a removed piece
// are joined.
GHealReport GContourHealer::HealList(GList& list) {
    report_ = {};
    std::vector<GObject*> children = ChildrenOf(list);
    HealPairs(children, LoneVisits::None);
    if (!report_.aborted)
        RemoveShortPieces(children, LoneVisits::FirstAll);
    return report_;
}

GHealReport GContourHealer::HealObjects(std::vector<GObject*>& objects) {
    report_ = {};
    HealPairs(objects, LoneVisits::AfterEach);
    if (!report_.aborted)
        RemoveShortPieces(objects, LoneVisits::AfterEach);
    return report_;
}

void ContourHealerRegister(GKernovaServices& services) {
    services.SetContourHealerFactory([](double tolerance) -> std::unique_ptr<GContourHealing> {
        return std::make_unique<GContourHealer>(tolerance);
    });
}
